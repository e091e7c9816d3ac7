#pragma once

// Writing the sūtra file: the upgrade of an older file (`convertSutraFile`) and the save of edited
// records (`saveSutraFile`). Both build a complete new file, write it as the working copy
// (`.morvena-tmp-<process id>-sutra.tmp`), copy the old file to the backup `sutra.pn~` and then put the
// working copy in place by a rename. A failure at any step leaves `sutra.pni`, and everything in memory, as it was.

#include "corpus/settings.h"
#include "corpus/sutra_corpus.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morvena {

class Prompter;

enum class WriteStatus { Ok, Failed, Aborted };

struct WriteOutcome {
    WriteStatus status = WriteStatus::Failed;
    std::string error; // UTF-8 text of the failure, for the message box
    bool ok() const { return status == WriteStatus::Ok; }
};

// Writes `bytes` as the sūtra file at `sutraFile` through the working copy, keeping a backup of
// the old file (when there is one) as `sutra.pn~`. The data folder is locked for the write, so a
// second running copy of the program says so and writes nothing. `loaded` is the file as the
// caller read it: when the file on disk differs from it (another program changed it since), the
// write is refused, so the backup always holds the file as it was before this write.
WriteOutcome writeSutraFileWithBackup(const std::filesystem::path& sutraFile, std::string_view bytes,
                                      std::optional<std::string_view> loaded = std::nullopt);

// The records of a sūtra converted from the older layout (version 11 or less): AnuVritti moved
// from slot 8 to slot 3, the Roman texts mapped to `RomanEncoding`, the number block from
// `sutraRefNumbers`, fields 12 to 16 empty.
std::string convertRomanRecord(std::string_view oldRecord, std::string_view refNumbers);
std::string convertDvnRecord(std::string_view oldRecord);

// An edited Roman record of an older file, brought into the current layout. The pane commits an
// edit in the file's own view order, so AnuVritti moves from slot 8 to slot 3 as in
// convertRomanRecord. A field still equal to the same field of `fileRecord` (the record as the
// file holds it) is mapped from the older byte assignment; a changed field keeps the bytes that
// were typed, which are `RomanEncoding` already. The record's own number block and fields 12 to
// 16 are kept.
std::string convertEditedRomanRecord(std::string_view edited, std::string_view fileRecord);

// `convertSutraFile`: rewrites an older file in the current layout (version 12). On success the
// corpus is loaded again from the new file; pending edits stay in the caches, converted to the
// current layout as well.
WriteOutcome convertSutraFile(SutraCorpus& corpus);

// The Devanagari clean-up the saver applies to every Devanagari record it writes: bytes 176 and
// 173 become 179, and a blank directly before "z" is dropped.
std::string normalizeDvnRecordForSave(std::string_view record);

struct SaveOptions {
    // Polled after every sūtra; returns true (and clears the request) when the user pressed
    // Terminate. The saver then asks "Terminate Saving the File: <path>" through the prompter.
    std::function<bool()> takeAbortRequest;
    Prompter* prompter = nullptr;
    // The user colours, written back as "Color" to `rurire.clr` beside the sūtra file once the
    // file is saved (nothing is written when the list is empty; a failure there is ignored).
    const ColorSettings* colors = nullptr;
};

// `saveSutraFile`: writes every sūtra again, the edited records from the edit caches and the
// others from the file. A file of version 11 or less is converted on the way: its records and
// the edits made on it (which are in its older view order, see convertEditedRomanRecord) are
// written in the current layout as version 12. On success the corpus is reloaded
// (edit caches empty). On failure or abort nothing changes: the file, the backup and the caches
// are as they were.
WriteOutcome saveSutraFile(SutraCorpus& corpus, const SaveOptions& options = {});

// The records the saver would write, in sūtra order (exposed for tests and tools).
std::vector<SutraRecordPair> collectRecordsForSave(const SutraCorpus& corpus);

} // namespace morvena
