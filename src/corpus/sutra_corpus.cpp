/*
 * Reads a sūtra file into memory, checks its directory, and serves records and index lists by
 * sūtra number. open fills bytes_, readDirectory notes where each record lies, and buildLists
 * makes the two plain lists and the notes from which the other lists are made on first request.
 * File positions count from 1, so one is subtracted before indexing. Edited records are held
 * beside the file's bytes and win over them. A failed open leaves the corpus closed and empty. The
 * loading functions at the end separate reading a file from taking it over, and add the conversion
 * question and the word index.
 */
#include "corpus/sutra_corpus.h"

#include "corpus/prompter.h"
#include "corpus/sutra_writer.h"
#include "script/sort_key.h"
#include "script/text_util.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace morvena {

namespace {

constexpr std::string_view kDamagedTitle = "Damaged File";
constexpr std::string_view kReportBug = "Kindly Report this bug to author.";
constexpr std::size_t kRomanCaptionLimit = 35;
constexpr std::size_t kDvnCaptionLimit = 55;

// Capitals lie 32 below their small letters: 0x61 gives 0x41 and 0xE9 gives 0xC9. Without the
// exception for 0xF7, the sign ÷ would fold onto × (0xD7).
constexpr unsigned char foldCase(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // Windows-1252 letters with a capital form: à..þ (not ÷) fold onto À..Þ, š ž œ ÿ onto Š Ž Œ Ÿ.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

// foldCase of every byte, looked up while sorting.
constexpr std::array<unsigned char, 256> kFolded = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = foldCase(static_cast<unsigned char>(c));
    return t;
}();

// The order of a sorted list control: case-insensitive text order.
bool lessCaseInsensitive(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast to unsigned char comes first because a plain char may be signed, and a byte
        // above 0x7F would then give a negative index.
        const unsigned char x = kFolded[static_cast<unsigned char>(a[i])];
        const unsigned char y = kFolded[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

// Sorts the entries' positions, then moves each entry once to its place: the entries themselves
// are not shuffled through every pass of the sort.
void sortList(std::vector<IndexEntry>& list)
{
    std::vector<std::uint32_t> order(list.size());
    std::iota(order.begin(), order.end(), 0U);
    // The sort is stable, so entries with equal text keep the order in which they were added.
    std::stable_sort(order.begin(), order.end(),
                     [&list](std::uint32_t a, std::uint32_t b) { return lessCaseInsensitive(list[a].text, list[b].text); });
    std::vector<IndexEntry> sorted;
    sorted.reserve(list.size());
    // Each position occurs once in order, so no entry is moved from twice.
    for (std::uint32_t i : order)
        sorted.push_back(std::move(list[i]));
    list = std::move(sorted);
}

std::string_view upToNoBreakSpace(std::string_view text)
{
    // Without a no-break space, find returns npos and substr keeps the whole text.
    return text.substr(0, text.find(kNoBreakSpace));
}

std::string_view separatorFor(std::string_view reference)
{
    // A seven-character reference such as 1.1.001 is followed by three characters, an
    // eight-character one by two, so the caption starts in the same column either way.
    return reference.size() <= 7 ? " - " : "- ";
}

std::string fileErrorMessage(int err)
{
    return std::string(std::strerror(err)) + "\r\n" + std::string(kReportBug);
}

// What the loader keeps of one sūtra while it builds the lists.
} // namespace

std::string cutAtWord(std::string_view text)
{
    // Searches backwards for the last blank or hyphen and drops it with all that follows: "abc
    // def" becomes "abc". A break at index 0 would leave nothing, so such a text comes back whole,
    // as does one without any break.
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == ' ' || text[i] == '-') {
            if (i == 0)
                break;
            return std::string(text.substr(0, i));
        }
    }
    return std::string(text);
}

std::string makeIndexCaption(std::string_view sutraView, bool devanagari)
{
    // Only the first line of the view is used. The limits count bytes: a Roman line of 35 bytes
    // stays whole, while one of 36 is cut to 35, shortened to its last word break and given "
    // ...". The dots come on top of the limit.
    const std::size_t cr = sutraView.find('\r');
    std::string_view line = cr == std::string_view::npos ? sutraView : sutraView.substr(0, cr);
    const std::size_t limit = devanagari ? kDvnCaptionLimit : kRomanCaptionLimit;
    std::string caption = line.size() > limit ? cutAtWord(line.substr(0, limit)) + " ..." : std::string(line);
    return std::string(trimStart(caption));
}

std::string right5(std::uint32_t n)
{
    // Padding makes text order agree with number order, since a blank sorts below the digits: "
    // 45" comes before "  123". Numbers of more than five digits are left unpadded.
    std::string digits = std::to_string(n);
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), ' ');
    return digits;
}

// Slot 0 is unused, so a sūtra number is its own index. The slot table has its full size from the
// start. Members are initialised in the order of their declaration, so slots_ has to be declared
// before captions_, which is computed from it.
SutraCorpus::SutraCorpus()
    : captions_(dvnViewCaptionsFor(slots_))
    , sutras_(kMaxSutras + 1)
    , lists_(kIndexListCount)
{
}

std::string_view SutraCorpus::rtfHeader()
{
    return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times Orvel Roman Extended;}"
           "{\\f2\\fnil Zarnik Sanskrit 10;}{\\f3\\fnil\\fcharset2 Wingdings;}{\\f4\\froman Times Orvel Roman Extended;}}";
}

// Puts back the state of a new corpus, except that path_ and wordIndex_ are left alone;
// loadSutraFile clears the word index itself. bytes_ gets a new empty string instead of a null
// pointer, so it can still be dereferenced, and any other holder of the old bytes keeps them.
void SutraCorpus::close()
{
    isOpen_ = false;
    bytes_ = std::make_shared<const std::string>();
    version_ = kDefaultSutraFileVersion;
    hdrByte8_ = kDefaultHdrByte8;
    slots_ = ViewSlots::olderOrder();
    captions_ = dvnViewCaptionsFor(slots_);
    sutraCount_ = 0;
    for (auto& s : sutras_)
        s = SutraSlot{};
    for (auto& l : lists_)
        l.clear();
    listed_.clear();
    // With no notes left there is nothing to build, so indexList hands out the empty lists
    // directly.
    otherListsBuilt_ = true;
}

// The other corpus must be a different object, because this one is closed before anything is
// taken.
void SutraCorpus::takeOver(SutraCorpus&& other)
{
    // Every member open() sets, taken from `other`; the list vectors keep their place, since a
    // list model may still point at one until the browser refills it.
    close();
    isOpen_ = std::exchange(other.isOpen_, false);
    path_ = std::move(other.path_);
    bytes_ = std::exchange(other.bytes_, std::make_shared<const std::string>());
    version_ = other.version_;
    hdrByte8_ = other.hdrByte8_;
    slots_ = other.slots_;
    captions_ = other.captions_;
    sutraCount_ = std::exchange(other.sutraCount_, 0);
    std::swap(sutras_, other.sutras_);
    for (std::size_t i = 0; i < lists_.size() && i < other.lists_.size(); ++i)
        std::swap(lists_[i], other.lists_[i]);
    std::swap(listed_, other.listed_);
    otherListsBuilt_ = other.otherListsBuilt_;
    std::swap(wordIndex_, other.wordIndex_);
    // The swaps gave the other corpus this one's emptied parts, and closing it also resets the
    // copied version, slots and captions. It keeps the word index that this corpus held before.
    other.close();
}

// Closing first means that a caller who gets one of these outcomes holds an empty corpus, not a
// half-read one. path_ still names the file that was tried.
LoadOutcome SutraCorpus::fail(LoadStatus status, std::string title, std::string message)
{
    close();
    LoadOutcome out;
    out.status = status;
    out.title = std::move(title);
    out.message = std::move(message);
    return out;
}

LoadOutcome SutraCorpus::open(const std::filesystem::path& sutraFilePath, std::uint64_t sizeLimit)
{
    close();
    path_ = sutraFilePath;

    // A file far beyond what the format can hold is refused before a byte of it is read, so a
    // huge or sparse file cannot exhaust memory.
    std::error_code sizeError;
    const std::uintmax_t fileSize = std::filesystem::file_size(sutraFilePath, sizeError);
    if (!sizeError && fileSize > sizeLimit)
        return fail(LoadStatus::Damaged, std::string(kDamagedTitle),
                    "The sūtra file " + sutraFilePath.string() + " is damaged and cannot be read:\nit is "
                        + std::to_string(fileSize) + " bytes long, more than a sūtra file can be ("
                        + std::to_string(sizeLimit) + " bytes).");

    // Only a regular file is read: a pipe or a device by the name would hold the program up.
    std::error_code typeError;
    // A missing file passes this test and the size test before it, so that fopen fails and the
    // system's own reason reaches the user as a read error instead of a damage report.
    const auto type = std::filesystem::status(sutraFilePath, typeError).type();
    if (!typeError && type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found)
        return fail(LoadStatus::Damaged, std::string(kDamagedTitle),
                    "The sūtra file " + sutraFilePath.string() + " is damaged and cannot be read:\nit is not a regular file.");

    std::FILE* f = std::fopen(sutraFilePath.c_str(), "rb");
    if (!f) {
        // errno is saved at once, since building the message strings may change it.
        const int err = errno;
        return fail(LoadStatus::ReadError, "Error: " + std::to_string(err), fileErrorMessage(err));
    }
    std::string bytes;
    char buf[1 << 16];
    std::size_t got = 0;
    // The size found here only reserves memory. The loop below reads until the end whatever it
    // says, so a wrong or unknown size does no harm.
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size > 0)
            bytes.reserve(static_cast<std::size_t>(size));
        std::fseek(f, 0, SEEK_SET);
    }
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // The file may grow while it is read; never hold more than the limit.
        if (bytes.size() + got > sizeLimit) {
            std::fclose(f);
            return fail(LoadStatus::Damaged, std::string(kDamagedTitle),
                        "The sūtra file " + sutraFilePath.string()
                            + " is damaged and cannot be read:\nit is longer than a sūtra file can be.");
        }
        bytes.append(buf, got);
    }
    // The stream has to be asked before fclose ends it. EIO stands in when errno is 0, because 0
    // means success in the test that follows.
    const int readErr = std::ferror(f) ? (errno ? errno : EIO) : 0;
    std::fclose(f);
    if (readErr)
        return fail(LoadStatus::ReadError, "Error: " + std::to_string(readErr), fileErrorMessage(readErr));

    // This comes before the header length test, so a short file of another kind is reported as
    // having the wrong signature, not as damaged.
    if (bytes.size() < kSutraSignature.size() || std::string_view(bytes).substr(0, kSutraSignature.size()) != kSutraSignature)
        return fail(LoadStatus::WrongSignature, std::string(kWrongSignatureTitle), std::string(kWrongSignatureText));

    auto damaged = [&](const std::string& why) {
        return fail(LoadStatus::Damaged, std::string(kDamagedTitle),
                    "The sūtra file " + sutraFilePath.string() + " is damaged and cannot be read:\n" + why);
    };
    if (bytes.size() < static_cast<std::size_t>(kSutraHeaderSize))
        return damaged("its header is cut short.");

    // From here on the bytes are shared and constant; the directory offsets refer to this string.
    // The version byte has to be read before the slots are chosen, and buildLists needs the slots
    // to find the Sutra view.
    bytes_ = std::make_shared<const std::string>(std::move(bytes));
    version_ = static_cast<std::uint8_t>((*bytes_)[5]);
    hdrByte8_ = static_cast<std::uint8_t>((*bytes_)[7]);
    slots_ = ViewSlots::forVersion(version_);
    captions_ = dvnViewCaptionsFor(slots_);

    std::string why;
    if (!readDirectory(why))
        return damaged(why);
    // Runs only on a checked directory, since it cuts records out of the file without testing
    // their bounds again.
    buildLists();
    isOpen_ = true;
    LoadOutcome out;
    out.status = LoadStatus::Ok;
    return out;
}

namespace {

// The writers lay the records down one after the other from the first record position to the
// directory, and give every record a directory entry. A file whose entries leave part of that
// space uncovered (a directory cut short, entries lost) or make two records share bytes (which
// would multiply one record's text) is damaged. Entries of other kinds, which readers skip, may
// cover bytes but are not records.
bool recordsTileDirectory(std::string_view file, std::int64_t dirPos, std::string& why)
{
    struct Span {
        std::int64_t position;
        std::int64_t length;
        bool record;
    };
    std::vector<Span> spans;
    // The directory runs from dirPos to the last byte, both counted from 1. With 120 bytes and
    // dirPos 109 that is 12 bytes, or two entries.
    spans.reserve(static_cast<std::size_t>((static_cast<std::int64_t>(file.size()) + 1 - dirPos) / 6));
    for (std::int64_t at = dirPos; at <= static_cast<std::int64_t>(file.size()); at += 6) {
        const SutraDirEntry e = decodeDirEntry(file.substr(static_cast<std::size_t>(at - 1), 6));
        // Position 0 marks an entry without a record, which covers no bytes.
        if (e.position == 0)
            continue;
        const bool record = e.kind == static_cast<std::uint8_t>(RecordKind::Roman)
            || e.kind == static_cast<std::uint8_t>(RecordKind::Devanagari);
        spans.push_back({static_cast<std::int64_t>(e.position), static_cast<std::int64_t>(e.length), record});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.position != b.position ? a.position < b.position : a.record > b.record;
    });
    // Example of the sweep: with covered at 100, a record at 100 of 50 bytes moves it to 150 and
    // one at 150 of 30 bytes to 180. A next entry at 200 leaves 180 to 199 unclaimed and fails,
    // while a record at 170 overlaps the one before and fails too.
    std::int64_t covered = kFirstRecordPosition; // first byte not yet covered
    std::int64_t recordEnd = kFirstRecordPosition; // first byte after the last record
    for (const Span& s : spans) {
        if (s.position > covered) {
            why = "the bytes from position " + std::to_string(covered) + " to " + std::to_string(s.position - 1)
                + " belong to no directory entry; the directory is incomplete.";
            return false;
        }
        // Only records move recordEnd, so an entry of another kind may overlap a record without
        // being taken for a second one. A record of length 0 is refused here as well.
        if (s.record) {
            if (s.position < recordEnd || s.length == 0) {
                why = "two directory entries share the record at position " + std::to_string(s.position) + ".";
                return false;
            }
            recordEnd = s.position + s.length;
        }
        covered = std::max(covered, s.position + s.length);
    }
    // The end must match exactly. Too small a value means unclaimed bytes before the directory;
    // too large a one comes from an entry of another kind that runs into it.
    if (covered != dirPos) {
        why = "the records end at position " + std::to_string(covered - 1) + " but the directory starts at "
            + std::to_string(dirPos) + "; the directory is incomplete.";
        return false;
    }
    return true;
}

} // namespace

bool SutraCorpus::readDirectory(std::string& why)
{
    const std::string_view file(*bytes_);
    const std::int64_t size = static_cast<std::int64_t>(file.size());
    const std::int64_t dirPos = readNum3(file, 10);
    // A position of size + 1 is allowed and stands for a directory without entries.
    // recordsTileDirectory then accepts the file only if it has no record bytes either.
    if (dirPos < static_cast<std::int64_t>(kFirstRecordPosition) || dirPos > size + 1) {
        why = "the directory position " + std::to_string(dirPos) + " lies outside the file of " + std::to_string(size)
            + " bytes.";
        return false;
    }
    // The loops step through six-byte entries, and this check makes sure that the last one is
    // whole.
    if ((size + 1 - dirPos) % 6 != 0) {
        why = "the directory does not end with a whole entry.";
        return false;
    }

    // The sum is the position just after the record, so it may equal dirPos: with the directory at
    // 200, a record at 150 may have 50 bytes but not 51. The 64-bit sum cannot wrap round.
    auto recordFits = [&](const SutraDirEntry& e) {
        return e.position >= kFirstRecordPosition
            && static_cast<std::int64_t>(e.position) + static_cast<std::int64_t>(e.length) <= dirPos;
    };

    // The sūtra number is not read from an entry; it is the count of Roman entries so far. A
    // Devanagari entry belongs to the Roman one before it. The kinds Roman, Devanagari, Roman,
    // Roman thus give the numbers 1, 1, 2, 3, and a Roman entry with position 0 still uses up its
    // number.
    int n = 0;
    for (std::int64_t at = dirPos; at <= size; at += 6) {
        const SutraDirEntry e = decodeDirEntry(file.substr(static_cast<std::size_t>(at - 1), 6));
        if (e.kind == static_cast<std::uint8_t>(RecordKind::Roman)) {
            if (++n > kMaxSutras) {
                why = "it holds more than " + std::to_string(kMaxSutras) + " sūtras.";
                return false;
            }
            SutraSlot& s = sutras_[n];
            if (e.position == 0)
                continue; // a number without a record
            if (!recordFits(e)) {
                why = "the Roman record of sūtra " + std::to_string(n) + " (position " + std::to_string(e.position)
                    + ", " + std::to_string(e.length) + " bytes) lies outside the records.";
                return false;
            }
            const std::string_view rec = file.substr(e.position - 1, e.length);
            // The final loop here and buildLists cut the reference out of each Roman record
            // without asking again.
            if (!romanRecordHasReference(rec)) {
                why = "the Roman record of sūtra " + std::to_string(n) + " has no reference.";
                return false;
            }
            s.offsetE = e.position;
            s.lenE = e.length;
        } else if (e.kind == static_cast<std::uint8_t>(RecordKind::Devanagari)) {
            if (n == 0) {
                why = "a Devanagari record comes before the first Roman record.";
                return false;
            }
            SutraSlot& s = sutras_[n];
            // offsetD is set only by an entry with a position, so an empty Devanagari entry before
            // the real one is no duplicate.
            if (s.offsetD != 0) {
                why = "sūtra " + std::to_string(n) + " has two Devanagari records.";
                return false;
            }
            if (e.position == 0)
                continue;
            if (!recordFits(e)) {
                why = "the Devanagari record of sūtra " + std::to_string(n) + " (position " + std::to_string(e.position)
                    + ", " + std::to_string(e.length) + " bytes) lies outside the records.";
                return false;
            }
            s.offsetD = e.position;
            s.lenD = e.length;
        }
        // Any other kind is skipped.
    }
    // Slots may already be filled when a check fails. open then goes through fail, whose close
    // blanks them and the count.
    sutraCount_ = n;
    if (!recordsTileDirectory(file, dirPos, why))
        return false;
    // refNumbers holds the number block first and the reference behind it. buildLists and
    // kaumudiNumbers decode its first kKaumudiBlockSize bytes, so this order must stay.
    for (int i = 1; i <= n; ++i) {
        SutraSlot& s = sutras_[i];
        if (s.offsetE == 0)
            continue;
        const std::string_view rec = file.substr(s.offsetE - 1, s.lenE);
        const std::string_view block = romanRecordField(rec, kKaumudiBlockField);
        const std::string_view ref = romanRecordField(rec, 0);
        s.refNumbers.reserve(block.size() + ref.size());
        s.refNumbers.assign(block).append(ref);
    }
    return true;
}

// Expects empty lists, as close leaves them. The entries are added in sūtra order and need no
// sorting. Captions come from the file's records, and the setters for edited records do not touch
// the lists.
void SutraCorpus::buildLists()
{
    const std::string_view file(*bytes_);
    // Element 0 is unused, so the notes are indexed by sūtra number like the slots.
    listed_.assign(static_cast<std::size_t>(sutraCount_) + 1, Listed{});
    auto& E0 = lists_[static_cast<int>(IndexListId::E0)];
    auto& D0 = lists_[static_cast<int>(IndexListId::D0)];
    E0.reserve(sutraCount_);
    D0.reserve(sutraCount_);

    for (int n = 1; n <= sutraCount_; ++n) {
        const SutraSlot& s = sutras_[n];
        Listed& l = listed_[n];
        if (s.offsetE != 0) {
            const std::string_view rec = file.substr(s.offsetE - 1, s.lenE);
            l.roman = true;
            l.reference = std::string(romanRecordField(rec, 0));
            l.numbers = decodeKaumudiNumbers(std::string_view(s.refNumbers).substr(0, kKaumudiBlockSize));
            l.captionE = makeIndexCaption(romanRecordField(rec, slots_.idxSutra), false);
            E0.push_back({concat({" ", l.reference, separatorFor(l.reference), l.captionE}), n});
        }
        // A Devanagari record is listed with its own sūtra's reference and numbers; a sūtra that has
        // no Roman record has no reference to show and is not listed.
        if (s.offsetD != 0 && l.roman) {
            l.dvn = true;
            l.captionD = makeIndexCaption(dvnRecordField(file.substr(s.offsetD - 1, s.lenD), slots_.idxSutra), true);
            D0.push_back({concat({" ", l.reference, separatorFor(l.reference), l.captionD}), n});
        }
    }
    // Marks the remaining lists as owed; indexList builds them when one is first asked for.
    otherListsBuilt_ = false;
}

// Makes every list except E0 and D0 from the notes in listed_, then drops the notes, so it can do
// its work once per opened file. It is const but fills members, so two threads must not ask one
// corpus for its lists at the same time.
void SutraCorpus::buildOtherLists() const
{
    otherListsBuilt_ = true;
    const int count = static_cast<int>(listed_.size()) - 1;
    if (count <= 0)
        return;
    // Keys are kept by sūtra number because pairDvn uses the Roman key again for the Devanagari
    // entry of the same sūtra.
    std::vector<std::string> sortKeys(listed_.size());
    auto& E3 = lists_[static_cast<int>(IndexListId::E3)];
    auto& Ey0 = lists_[static_cast<int>(IndexListId::Ey0)];
    auto& Ey1 = lists_[static_cast<int>(IndexListId::Ey1)];
    auto& Ey2 = lists_[static_cast<int>(IndexListId::Ey2)];
    auto& Ey3 = lists_[static_cast<int>(IndexListId::Ey3)];
    auto& D0 = lists_[static_cast<int>(IndexListId::D0)];
    auto& D3 = lists_[static_cast<int>(IndexListId::D3)];
    auto& Dy1 = lists_[static_cast<int>(IndexListId::Dy1)];
    auto& Dy2 = lists_[static_cast<int>(IndexListId::Dy2)];
    Ey0.reserve(count);

    // Divides the visible part of a hidden entry from the reference behind it; numbered cuts at
    // this character.
    const std::string nb(1, kNoBreakSpace);
    for (int n = 1; n <= count; ++n) {
        const Listed& l = listed_[n];
        if (l.roman) {
            std::string keyText = l.captionE;
            sortKeys[n] = makeSortKey(keyText, false);
            const std::string& sortKey = sortKeys[n];
            // The whole text is compared, so entries with equal keys are ordered by caption and
            // then by reference.
            Ey0.push_back({concat({sortKey, "  ", l.captionE, nb, l.reference}), n});
            // A number of 0 keeps the sūtra out of that Kaumudī's lists.
            if (l.numbers.siddhanta > 0)
                Ey1.push_back({concat({right5(l.numbers.siddhanta), " - ", l.captionE, nb, l.reference}), n});
            if (l.numbers.laghu > 0) {
                Ey2.push_back({concat({right5(l.numbers.laghu), " - ", l.captionE, nb, l.reference}), n});
                // Added in sūtra order and therefore never sorted; the same holds for D3.
                E3.push_back({concat({" ", l.reference, separatorFor(l.reference), l.captionE}), n});
                Ey3.push_back({concat({sortKey, "  ", l.captionE, nb, l.reference}), n});
            }
        }
        if (l.dvn) {
            if (l.numbers.siddhanta > 0)
                Dy1.push_back({concat({right5(l.numbers.siddhanta), " - ", l.captionD, nb, l.reference}), n});
            if (l.numbers.laghu > 0) {
                Dy2.push_back({concat({right5(l.numbers.laghu), " - ", l.captionD, nb, l.reference}), n});
                D3.push_back({concat({" ", l.reference, separatorFor(l.reference), l.captionD}), n});
            }
        }
    }

    // Derived lists. The hidden lists are sorted; each shown list is filled from its twin in one pass.
    auto alphabetical = [&](IndexListId from, IndexListId to, bool dvn) {
        // Entry i of the target always belongs to the same sūtra as entry i of the source. The
        // text is made anew from the notes, which leaves the sort key out of what is shown.
        auto& src = lists_[static_cast<int>(from)];
        auto& dst = lists_[static_cast<int>(to)];
        dst.reserve(src.size());
        for (const IndexEntry& e : src) {
            const Listed& l = listed_[e.sutra];
            dst.push_back({concat({" ", l.reference, " - ", dvn ? l.captionD : l.captionE}), e.sutra});
        }
    };
    // Drops the reference but keeps the padded number: "   12 - caption", no-break space,
    // "1.1.001" becomes "   12 - caption".
    auto numbered = [&](IndexListId from, IndexListId to) {
        auto& src = lists_[static_cast<int>(from)];
        auto& dst = lists_[static_cast<int>(to)];
        dst.reserve(src.size());
        for (const IndexEntry& e : src)
            dst.push_back({std::string(upToNoBreakSpace(e.text)), e.sutra});
    };
    // The Devanagari alphabetical twins pair with the Roman ones by sūtra number.
    auto pairDvn = [&](IndexListId romanTwin, IndexListId to) {
        // Takes over only the sūtras that have a Devanagari record, so the result may be shorter
        // than its Roman twin. It is sorted again because equal keys are now decided by the
        // Devanagari caption.
        auto& src = lists_[static_cast<int>(romanTwin)];
        auto& dst = lists_[static_cast<int>(to)];
        dst.reserve(src.size());
        for (const IndexEntry& e : src) {
            const Listed& l = listed_[e.sutra];
            if (l.dvn)
                dst.push_back({concat({sortKeys[e.sutra], " ", l.captionD, nb, l.reference}), e.sutra});
        }
        sortList(dst);
    };

    // Sorting has to come before the shown lists are filled, since they copy the order of their
    // source.
    sortList(Ey0);
    sortList(Ey1);
    sortList(Ey2);
    sortList(Ey3);
    alphabetical(IndexListId::Ey0, IndexListId::Ex0, false);
    numbered(IndexListId::Ey1, IndexListId::E1);
    numbered(IndexListId::Ey2, IndexListId::E2);
    alphabetical(IndexListId::Ey3, IndexListId::Ex3, false);
    // Without Devanagari records every list on that side stays empty. Dy0 and Dy3 must exist
    // before Dx0 and Dx3 are filled from them.
    if (!D0.empty()) {
        pairDvn(IndexListId::Ey0, IndexListId::Dy0);
        alphabetical(IndexListId::Dy0, IndexListId::Dx0, true);
        sortList(Dy1);
        sortList(Dy2);
        numbered(IndexListId::Dy1, IndexListId::D1);
        numbered(IndexListId::Dy2, IndexListId::D2);
        pairDvn(IndexListId::Ey3, IndexListId::Dy3);
        alphabetical(IndexListId::Dy3, IndexListId::Dx3, true);
    }
    // Every list is made: what they were made from is no longer needed.
    listed_ = {};
}

// Tests against the size of the table, not the number of sūtras loaded. A number above the count
// but within kMaxSutras gives a blank slot, and anything else gives null, which the accessors
// answer with 0 or empty text.
const SutraCorpus::SutraSlot* SutraCorpus::slot(int n) const
{
    return n >= 1 && n <= kMaxSutras ? &sutras_[n] : nullptr;
}

SutraCorpus::SutraSlot* SutraCorpus::slot(int n)
{
    return n >= 1 && n <= kMaxSutras ? &sutras_[n] : nullptr;
}

std::uint32_t SutraCorpus::recOffsetE(int n) const
{
    const SutraSlot* s = slot(n);
    return s ? s->offsetE : 0;
}

std::uint32_t SutraCorpus::recLenE(int n) const
{
    const SutraSlot* s = slot(n);
    return s ? s->lenE : 0;
}

std::uint32_t SutraCorpus::recOffsetD(int n) const
{
    const SutraSlot* s = slot(n);
    return s ? s->offsetD : 0;
}

std::uint32_t SutraCorpus::recLenD(int n) const
{
    const SutraSlot* s = slot(n);
    return s ? s->lenD : 0;
}

// Returns a copy of the bytes as they stand in the file, whatever edits exist. Offset 0 means no
// record and must be caught first, because subtracting one from it gives no valid index.
std::string SutraCorpus::fileRecordE(int n) const
{
    const SutraSlot* s = slot(n);
    if (!s || s->offsetE == 0)
        return {};
    return bytes_->substr(s->offsetE - 1, s->lenE);
}

std::string SutraCorpus::fileRecordD(int n) const
{
    const SutraSlot* s = slot(n);
    if (!s || s->offsetD == 0)
        return {};
    return bytes_->substr(s->offsetD - 1, s->lenD);
}

std::string SutraCorpus::romanRecord(int n) const
{
    const SutraSlot* s = slot(n);
    if (!s)
        return {};
    // An empty string means "not edited", so storing one brings the file's record back, and a
    // record cannot be edited to nothing.
    return s->editedE.empty() ? fileRecordE(n) : s->editedE;
}

std::string SutraCorpus::dvnRecord(int n) const
{
    const SutraSlot* s = slot(n);
    if (!s)
        return {};
    return s->editedD.empty() ? fileRecordD(n) : s->editedD;
}

SutraFields SutraCorpus::romanFields(int n) const
{
    // Goes through romanRecord, so the fields show an edit where there is one.
    return romanRecordToFields(romanRecord(n));
}

SutraFields SutraCorpus::dvnFields(int n) const
{
    return dvnRecordToFields(dvnRecord(n));
}

const std::string& SutraCorpus::editedRecE(int n) const
{
    // The function returns a reference, so the answer for a bad number needs an object that
    // outlives the call.
    static const std::string empty;
    const SutraSlot* s = slot(n);
    return s ? s->editedE : empty;
}

const std::string& SutraCorpus::editedRecD(int n) const
{
    static const std::string empty;
    const SutraSlot* s = slot(n);
    return s ? s->editedD : empty;
}

void SutraCorpus::setEditedRecE(int n, std::string record)
{
    if (SutraSlot* s = slot(n))
        s->editedE = std::move(record);
}

void SutraCorpus::setEditedRecD(int n, std::string record)
{
    if (SutraSlot* s = slot(n))
        s->editedD = std::move(record);
}

// Two empty strings undo the edits of both records.
void SutraCorpus::setEditedRecords(int n, std::string roman, std::string devanagari)
{
    setEditedRecE(n, std::move(roman));
    setEditedRecD(n, std::move(devanagari));
}

bool SutraCorpus::hasEdits() const
{
    // Looks through the whole slot table, so an edit stored above the loaded count is found too.
    for (const auto& s : sutras_)
        if (!s.editedE.empty() || !s.editedD.empty())
            return true;
    return false;
}

const std::string& SutraCorpus::sutraRefNumbers(int n) const
{
    static const std::string empty;
    const SutraSlot* s = slot(n);
    return s ? s->refNumbers : empty;
}

void SutraCorpus::setSutraRefNumbers(int n, std::string value)
{
    // The new value must again begin with the number block, or kaumudiNumbers decodes the wrong
    // bytes.
    if (SutraSlot* s = slot(n))
        s->refNumbers = std::move(value);
}

KaumudiNumbers SutraCorpus::kaumudiNumbers(int n) const
{
    return decodeKaumudiNumbers(std::string_view(sutraRefNumbers(n)).substr(0, kKaumudiBlockSize));
}

std::string SutraCorpus::reference(int n) const
{
    const SutraSlot* s = slot(n);
    if (!s || s->offsetE == 0)
        return {};
    // Taken from the file's record, so an edited reference does not show here. The reference ends
    // at the first NUL.
    const std::string_view rec = std::string_view(*bytes_).substr(s->offsetE - 1, s->lenE);
    return std::string(rec.substr(0, rec.find('\0')));
}

const std::vector<IndexEntry>& SutraCorpus::indexList(IndexListId id) const
{
    static const std::vector<IndexEntry> none;
    const int i = static_cast<int>(id);
    if (i < 0 || i >= kIndexListCount)
        return none;
    // E0 and D0 are ready after open, so showing only these never costs the sorting. The first
    // request for any other list builds all of them.
    if (!otherListsBuilt_ && id != IndexListId::E0 && id != IndexListId::D0)
        buildOtherLists();
    return lists_[i];
}

SutraFileRead readSutraFile(const std::filesystem::path& sutraFilePath, bool loadWordIndex)
{
    // Works only on the object it returns and asks no question, so a file can be read in full
    // before the corpus in use is touched.
    SutraFileRead read;
    read.path = sutraFilePath;
    read.outcome = read.corpus.open(sutraFilePath);
    // For an older file the word index is left unread, because loadSutraFile may convert the file
    // first. wordIndexRead stays unset and tells it to load the index afterwards.
    if (read.outcome.ok() && loadWordIndex && !read.corpus.isOlderVersion()) {
        read.wordIndexRead = true;
        const auto idx = sutraFilePath.parent_path() / std::string(kWordIndexFileName);
        read.wordIndexLoaded = morvena::loadWordIndex(idx, read.wordIndex, &read.wordIndexError);
    }
    return read;
}

LoadOutcome loadSutraFile(SutraCorpus& corpus, const std::filesystem::path& sutraFilePath, const LoadOptions& options)
{
    return loadSutraFile(corpus, readSutraFile(sutraFilePath, options.loadWordIndex), options);
}

LoadOutcome loadSutraFile(SutraCorpus& corpus, SutraFileRead&& read, const LoadOptions& options)
{
    const std::filesystem::path& sutraFilePath = read.path;
    LoadOutcome outcome = std::move(read.outcome);
    // Runs for a failed read too: the corpus then ends up empty instead of still holding the file
    // before.
    corpus.takeOver(std::move(read.corpus));
    corpus.wordIndex().clear();
    if (!outcome.ok())
        return outcome;

    // Without a prompter nobody can agree to the conversion, so the older file is used as it was
    // read.
    if (corpus.isOlderVersion() && options.prompter) {
        PromptRequest q;
        q.title = std::string(kUpgradeQuestionTitle);
        q.text = std::string(kUpgradeQuestionText);
        q.buttons = PromptButtons::YesNo;
        q.icon = PromptIcon::Question;
        if (options.prompter->ask(q) == PromptAnswer::Yes) {
            const WriteOutcome w = convertSutraFile(corpus);
            if (w.ok()) {
                outcome.converted = true;
            } else {
                PromptRequest e;
                e.text = w.error;
                e.icon = PromptIcon::Critical;
                options.prompter->ask(e);
                // The file could not be rewritten; go on with it as it was read.
                if (!corpus.isOpen())
                    return corpus.open(sutraFilePath);
            }
        }
    }

    if (options.loadWordIndex) {
        // An index that was read ahead is moved in; otherwise it is loaded now, after any
        // conversion, from the folder of the sūtra file.
        if (read.wordIndexRead) {
            corpus.wordIndex() = std::move(read.wordIndex);
            outcome.wordIndexLoaded = read.wordIndexLoaded;
            outcome.wordIndexError = std::move(read.wordIndexError);
        } else {
            const auto idx = sutraFilePath.parent_path() / std::string(kWordIndexFileName);
            outcome.wordIndexLoaded = loadWordIndex(idx, corpus.wordIndex(), &outcome.wordIndexError);
        }
        // A word index that cannot be loaded brings only a warning. The outcome stays Ok and the
        // corpus remains usable; without a prompter the reason is found in wordIndexError.
        if (!outcome.wordIndexLoaded && options.prompter) {
            PromptRequest e;
            e.text = outcome.wordIndexError;
            e.icon = PromptIcon::Warning;
            options.prompter->ask(e);
        }
    }
    return outcome;
}

} // namespace morvena
