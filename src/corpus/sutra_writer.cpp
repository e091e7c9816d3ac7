/*
 * Turns a loaded corpus and its pending edits back into a sūtra file on disk, converting older
 * files to the current layout. Both saveSutraFile and convertSutraFile gather one record pair per
 * sūtra, have buildSutraFileBytes make the image, hand it to writeSutraFileWithBackup and then
 * reload the corpus from the result. Saving writes the edits into the file; converting writes only
 * the file's own records and puts the edits back after the reload. The corpus must stay loaded
 * until the write is done, since its bytes serve as the backup and as the test for outside
 * changes.
 */
#include "corpus/sutra_writer.h"

#include "corpus/atomic_write.h"
#include "corpus/ini_file.h"
#include "corpus/prompter.h"

#include <system_error>

namespace morvena {

namespace {

std::vector<std::string> splitAtNul(std::string_view record, std::size_t atLeast)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    // Text after the last byte 0 counts as a part only when it is not empty, so "a", 0, "b", 0
    // gives two parts, not three.
    while (pos <= record.size()) {
        const std::size_t end = record.find('\0', pos);
        if (end == std::string_view::npos) {
            if (pos < record.size())
                parts.emplace_back(record.substr(pos));
            break;
        }
        parts.emplace_back(record.substr(pos, end - pos));
        pos = end + 1;
    }
    if (parts.size() < atLeast)
        parts.resize(atLeast);
    return parts;
}

// Carries the edit caches over a reload of the corpus.
struct PendingEdits {
    std::vector<std::pair<int, std::pair<std::string, std::string>>> edits;
};

} // namespace

WriteOutcome writeSutraFileWithBackup(const std::filesystem::path& sutraFile, std::string_view bytes,
                                      std::optional<std::string_view> loaded)
{
    WriteOutcome out;
    // A link named sutra.pni is written through: its target is replaced and the link stays.
    const std::filesystem::path target = writeTarget(sutraFile);
    std::string why;
    const std::optional<FolderLock> lock = FolderLock::acquire(target.parent_path(), &why);
    if (!lock) {
        out.error = why;
        return out;
    }

    std::error_code ec;
    const bool exists = std::filesystem::exists(target, ec);
    if (exists && isReadOnlyFile(target)) {
        out.error = "The sūtra file " + sutraFile.string() + " is read-only. Nothing was written.";
        return out;
    }
    std::string old;
    if (loaded) {
        // A file that has vanished also counts as changed, unless nothing was loaded from it. The
        // check runs under the folder lock and before the first write.
        if (exists ? !fileStillHolds(target, *loaded) : !loaded->empty()) {
            out.error = "The sūtra file " + sutraFile.string()
                + " was changed by another program since it was loaded. Nothing was written; start Morvena "
                  "again to load the file as it is now.";
            return out;
        }
        old.assign(*loaded);
    } else if (exists && !readFileBytes(target, old, &why)) {
        out.error = "Cannot read " + sutraFile.string() + " to back it up: " + why;
        return out;
    }

    removeStaleTemporaries(target.parent_path()); // what a killed writer left behind
    const std::filesystem::path tmp = sutraWorkingCopyPath(target);
    std::error_code ignored;
    if (!writeFileBytes(tmp, bytes, &why)) {
        std::filesystem::remove(tmp, ignored);
        out.error = "Cannot write the working copy: " + why;
        return out;
    }
    if (exists) {
        copyModeAndOwner(target, tmp);
        // The backup is written before the rename, while the sūtra file is still untouched, so a
        // failure here costs only the working copy.
        if (!writeFileAtomically(sutraBackupPath(sutraFile), old, &why)) {
            std::filesystem::remove(tmp, ignored);
            out.error = "Cannot write the backup: " + why;
            return out;
        }
    }
    // Up to this point the sūtra file holds its old contents. The finished working copy takes its
    // place by rename, so it is never seen half written.
    std::filesystem::rename(tmp, target, ec);
    if (ec) {
        std::filesystem::remove(tmp, ignored);
        out.error = "Cannot replace " + sutraFile.string() + ": " + ec.message();
        return out;
    }
    syncFolder(target.parent_path());
    out.status = WriteStatus::Ok;
    return out;
}

std::string convertRomanRecord(std::string_view oldRecord, std::string_view refNumbers)
{
    const std::vector<std::string> p = splitAtNul(oldRecord, 11);
    std::string joined;
    joined.reserve(oldRecord.size() + 16);
    // Part 8, AnuVritti in the older order, moves to place 3, and parts 3 to 7 each move up one.
    // splitAtNul has padded the list to 11 parts, so each index exists.
    for (int i : {0, 1, 2, 8, 3, 4, 5, 6, 7, 9, 10}) {
        joined += p[i];
        joined.push_back('\0');
    }
    // The code page conversion comes before the number block is added, because digits of 192 and
    // above would be changed as if they were letters.
    std::string out = convertCodePage(joined);
    std::string block(refNumbers.substr(0, kKaumudiBlockSize));
    block.resize(kKaumudiBlockSize, '\0');
    out += block;
    // The first byte 0 ends the block; the other five are the empty fields 12 to 16, making 17 in
    // total.
    out.append(6, '\0');
    return out;
}

std::string convertDvnRecord(std::string_view oldRecord)
{
    const std::vector<std::string> q = splitAtNul(oldRecord, 8);
    std::string out;
    out.reserve(oldRecord.size() + 8);
    // Index 7 is field 8, which becomes field 3 as in the Roman record. The text bytes are not
    // converted.
    for (int i : {0, 1, 7, 2, 3, 4, 5, 6}) {
        out += q[i];
        out.push_back('\0');
    }
    return out;
}

std::string convertEditedRomanRecord(std::string_view edited, std::string_view fileRecord)
{
    RomanRecordFields e = splitRomanRecord(edited);
    const RomanRecordFields old = splitRomanRecord(fileRecord);
    // A field equal to the one in the file still has the older byte assignment and is converted. A
    // field that differs is kept as edited, since converting text already in the new assignment
    // would change its letters again.
    for (int f = 0; f <= 10; ++f)
        if (e[f] == old[f])
            e[f] = convertCodePage(e[f]);
    // The move reads from e and writes to a copy; done in place, field 3 would be overwritten
    // before it reached field 4.
    RomanRecordFields out = e;
    out[3] = e[8];
    for (int f = 4; f <= 8; ++f)
        out[f] = e[f - 1];
    return joinRomanRecord(out);
}

std::string normalizeDvnRecordForSave(std::string_view record)
{
    std::string out;
    out.reserve(record.size());
    for (std::size_t i = 0; i < record.size(); ++i) {
        const auto b = static_cast<unsigned char>(record[i]);
        // Only the blank directly before a 'z' is dropped, so two blanks before it leave one.
        if (b == ' ' && i + 1 < record.size() && record[i + 1] == 'z')
            continue;
        out.push_back(b == 176 || b == 173 ? static_cast<char>(179) : record[i]);
    }
    return out;
}

// The edits of an older file in the current layout, to be put back after its conversion.
static PendingEdits takeConvertedEdits(const SutraCorpus& corpus)
{
    PendingEdits p;
    // Runs to kMaxSutras, not to the sūtra count, because edits may exist for sūtras beyond the
    // end of the file.
    for (int n = 1; n <= kMaxSutras; ++n) {
        const std::string& e = corpus.editedRecE(n);
        const std::string& d = corpus.editedRecD(n);
        if (!e.empty() || !d.empty())
            p.edits.push_back({n, {e.empty() ? std::string() : convertEditedRomanRecord(e, corpus.fileRecordE(n)),
                                   d.empty() ? std::string() : convertDvnRecord(d)}});
    }
    return p;
}

static void restorePendingEdits(SutraCorpus& corpus, const PendingEdits& p)
{
    for (const auto& [n, recs] : p.edits)
        corpus.setEditedRecords(n, recs.first, recs.second);
}

// Expects a corpus loaded from an older file, as the reordering is applied whatever the version.
// When only the reload fails, the result is Failed although the converted file is already in
// place.
WriteOutcome convertSutraFile(SutraCorpus& corpus)
{
    WriteOutcome out;
    if (!corpus.isOpen()) {
        out.error = "No sūtra file is loaded.";
        return out;
    }
    std::vector<SutraRecordPair> records(static_cast<std::size_t>(corpus.sutraCount()));
    for (int n = 1; n <= corpus.sutraCount(); ++n) {
        SutraRecordPair& r = records[n - 1];
        if (corpus.recOffsetE(n) > 0)
            r.roman = convertRomanRecord(corpus.fileRecordE(n), corpus.sutraRefNumbers(n));
        if (corpus.recOffsetD(n) > 0)
            r.devanagari = convertDvnRecord(corpus.fileRecordD(n));
    }
    std::string bytes;
    if (!buildSutraFileBytes(records, kCurrentSutraFileVersion, corpus.hdrByte8(), bytes, &out.error))
        return out;
    const PendingEdits pending = takeConvertedEdits(corpus);
    out = writeSutraFileWithBackup(corpus.sutraFilePath(), bytes, corpus.fileBytes());
    if (!out.ok())
        return out;
    const std::filesystem::path path = corpus.sutraFilePath();
    const LoadOutcome reloaded = corpus.open(path);
    if (!reloaded.ok()) {
        out.status = WriteStatus::Failed;
        out.error = "The converted file could not be read back: " + reloaded.message;
        return out;
    }
    restorePendingEdits(corpus, pending);
    return out;
}

// An edit takes precedence over the file's record. For an older file the two need different
// conversions, because an edited Roman record already has its number block and may mix both byte
// assignments.
static SutraRecordPair recordsForSave(const SutraCorpus& corpus, int n)
{
    const bool older = corpus.isOlderVersion();
    SutraRecordPair r;
    if (!corpus.editedRecE(n).empty())
        r.roman = older ? convertEditedRomanRecord(corpus.editedRecE(n), corpus.fileRecordE(n)) : corpus.editedRecE(n);
    else if (corpus.recOffsetE(n) >= 1)
        r.roman = older ? convertRomanRecord(corpus.fileRecordE(n), corpus.sutraRefNumbers(n)) : corpus.fileRecordE(n);
    std::string dvn;
    if (!corpus.editedRecD(n).empty())
        dvn = older ? convertDvnRecord(corpus.editedRecD(n)) : corpus.editedRecD(n);
    else if (corpus.recOffsetD(n) >= 1)
        dvn = older ? convertDvnRecord(corpus.fileRecordD(n)) : corpus.fileRecordD(n);
    if (!dvn.empty())
        r.devanagari = normalizeDvnRecordForSave(dvn);
    return r;
}

static int lastSutraToSave(const SutraCorpus& corpus)
{
    int last = corpus.sutraCount();
    // Searching downwards, the first hit is the highest edited sūtra. With 3980 in the file and an
    // edit at 3985, the result is 3985, and 3981 to 3984 become placeholder entries if they have
    // no edits.
    for (int n = kMaxSutras; n > last; --n) {
        if (!corpus.editedRecE(n).empty() || !corpus.editedRecD(n).empty()) {
            last = n;
            break;
        }
    }
    return last;
}

std::vector<SutraRecordPair> collectRecordsForSave(const SutraCorpus& corpus)
{
    const int last = lastSutraToSave(corpus);
    std::vector<SutraRecordPair> records(static_cast<std::size_t>(last));
    for (int n = 1; n <= last; ++n)
        records[n - 1] = recordsForSave(corpus, n);
    return records;
}

WriteOutcome saveSutraFile(SutraCorpus& corpus, const SaveOptions& options)
{
    WriteOutcome out;
    if (!corpus.isOpen()) {
        out.error = "No sūtra file is loaded.";
        return out;
    }
    const int last = lastSutraToSave(corpus);
    std::vector<SutraRecordPair> records(static_cast<std::size_t>(last));
    for (int n = 1; n <= last; ++n) {
        records[n - 1] = recordsForSave(corpus, n);
        // Asked after each sūtra, while nothing has been written, so aborting leaves the disk
        // untouched. Without a prompter the request counts as confirmed.
        if (options.takeAbortRequest && options.takeAbortRequest()) {
            PromptAnswer answer = PromptAnswer::Yes;
            if (options.prompter) {
                PromptRequest q;
                q.title = "Abort";
                q.text = "Terminate Saving the File: " + corpus.sutraFilePath().string();
                q.buttons = PromptButtons::YesNo;
                q.icon = PromptIcon::Information;
                answer = options.prompter->ask(q);
            }
            if (answer == PromptAnswer::Yes) {
                out.status = WriteStatus::Aborted;
                return out;
            }
        }
    }
    // An older file is converted on the way: its records are written in the current layout.
    const std::uint8_t version = corpus.isOlderVersion() ? kCurrentSutraFileVersion : corpus.sutraFileVersion();
    std::string bytes;
    if (!buildSutraFileBytes(records, version, corpus.hdrByte8(), bytes, &out.error))
        return out;
    out = writeSutraFileWithBackup(corpus.sutraFilePath(), bytes, corpus.fileBytes());
    if (!out.ok())
        return out;
    if (options.colors) {
        const std::string value = options.colors->userColorValue();
        if (!value.empty())
            writeProfileString(corpus.sutraFilePath().parent_path() / std::string(kColorFileName), kSettingsSection,
                               kColorKey, value);
    }

    // Reload the new file; the edits are in it now, so the caches start empty.
    LoadOptions load;
    load.prompter = options.prompter;
    const std::filesystem::path path = corpus.sutraFilePath();
    const LoadOutcome reloaded = loadSutraFile(corpus, path, load);
    // The new file is already in place at this point; Failed here means that the corpus could not
    // be reloaded from it.
    if (!reloaded.ok()) {
        out.status = WriteStatus::Failed;
        out.error = "The saved file could not be read back: " + reloaded.message;
    }
    return out;
}

} // namespace morvena
