#pragma once

// The Sandhi Results File (*.srf): the results of one Sandhi window with the Rupa-Siddhi rows of
// each, as one text of RomanEncoding and DvnEncoding bytes without line ends. Each result is one
// record:
//
//   check flag ("1" or "0"), result, "//",
//   every detail row followed by "\\", "\-\",
//   every brief row followed by "\\", "\~\"
//
// The rows are packed step rows (fields joined by byte 0xA0). The file holds no pair and no
// number: reading numbers the results in file order and takes the pair from the Samyoga of the
// first detail row, the check flag and the result from the record's head.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// One item of a Sandhi window's result list with the packed rows of its derivation.
struct SandhiResultItem {
    bool checked = false;
    std::string pair;   // the two words joined by " + "; empty when the file does not tell them
    std::string result; // the joined form; empty when no sandhi was found
    std::vector<std::string> detailRows; // packed detail rows, step 1 first
    std::vector<std::string> briefRows;  // packed brief rows, step 1 first
    bool operator==(const SandhiResultItem&) const = default;
};

// A pair the engine refused, or gave no form for, keeps the engine's reason ("Sorry! Sandhi Not
// Found: a final nasal after a short vowel is doubled before a vowel (8.3.32) ...", or the pass
// limit's message) in a step of its own that closes both its detail and its brief rows: its label
// follows the last one, its Samyoga is the pair and its Rupa-Siddhi the reason. So the step grids
// show it, and a results file keeps it in its rows with no field of its own: a file written before
// reads as it always did. The plain "Sorry! Sandhi Not Found", a found form and an empty reason
// add nothing. `reason` is RomanEncoding bytes.
void addRefusalStep(SandhiResultItem& item, std::string_view reason);
// The reason such a step holds, empty when the item has none (a form, an item read from a file
// written without it).
std::string refusalReason(const SandhiResultItem& item);

inline constexpr char kSandhiRowSeparator[] = "\\\\";
inline constexpr char kSandhiPartSeparator[] = "\\-\\";
inline constexpr char kSandhiRecordSeparator[] = "\\~\\";

// The text of a results file: one record per item, in order. Each part's rows end at the first
// empty row.
std::string formatSandhiResults(const std::vector<SandhiResultItem>& items);

// Reads the text of a results file. Records, parts and rows made of blanks only are skipped;
// every other row is kept byte for byte, so a file the program wrote is written again unchanged
// (blanks before a record's check flag are dropped). The first part of a record holds its detail
// rows, the second its brief rows, and any further part is ignored. A record whose first detail
// row holds "//A1" from its second byte on gives the item its check flag, result and pair; any
// other record gives an item that has only its rows. The head ("1" result "//") is removed from
// the first detail row.
std::vector<SandhiResultItem> parseSandhiResults(std::string_view text);

// The largest results file that is read or written: thousands of results with every step of
// their derivations stay far below it.
inline constexpr std::uint64_t kMaxSandhiResultsFileSize = 16u << 20;

// Opens `path` read-only and reads it. False when the file is missing, is no regular file, cannot
// be read, is larger than `sizeLimit`, holds at most one byte, ends inside a record (it was cut
// short, or is no results file) or holds no result: nothing is then created, deleted or changed,
// and `error` says why in a sentence the window shows below "Unable to Open" and the path.
bool readSandhiResultsFile(const std::filesystem::path& path, std::vector<SandhiResultItem>& items,
                           std::string* error = nullptr, std::uint64_t sizeLimit = kMaxSandhiResultsFileSize);

// Writes the items to `path` through a temporary file renamed over the old one. False, with
// `error` set, when that fails, when the text would be larger than `sizeLimit` (no file larger
// than the reader takes is written) or when `path` is a read-only file; the old file is then as
// it was.
bool writeSandhiResultsFile(const std::filesystem::path& path, const std::vector<SandhiResultItem>& items,
                            std::string* error = nullptr, std::uint64_t sizeLimit = kMaxSandhiResultsFileSize);

} // namespace morvena
