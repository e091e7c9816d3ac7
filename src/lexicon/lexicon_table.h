#pragma once

// The common layout of the lexicon working copies (the Amarakośa, Dhātupāṭha and Gaṇapāṭha tables):
// 8-bit text of CR LF lines; line 0 names the columns, line 1 gives their widths in twips, every
// later non-empty line is one record.
//
// Each line picks its own field separator: a comma when the line's first comma stands at
// character position 1 to 9 (counted from 1), otherwise (a later comma, or none) the no-break space
// U+00A0, byte 0xA0. There is no quoting: in a U+00A0 line a field may hold commas.
//
// Columns have roles by name: a name is trimmed of blanks and lower-cased before it is compared,
// and when two columns carry one name the later one counts.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/text_util.h"

namespace morvena {

inline constexpr char kLexiconNbsp = '\xA0';

// Trimming, small letters and splitting of Roman bytes (trimBlanks, lowerRoman, compareNoCase,
// splitAt ...) come from script/text_util.h; U+00A0 is never trimmed.

// The separator of one line by the rule above: ',' or kLexiconNbsp.
char lexiconSeparator(std::string_view line);

// Splits one line by its own separator.
std::vector<std::string> splitLexiconLine(std::string_view line);

// Splits a whole file at CR LF. A lone CR or LF stays inside its line.
std::vector<std::string_view> splitCrLfLines(std::string_view text);

// The number a line begins with: blanks skipped, an optional sign, digits with at most one decimal
// point, read up to the first character that cannot belong to the number; 0 when there is none.
double lexiconNumericValue(std::string_view line);

// Field `n` of a split record, or an empty field when the record has fewer fields.
std::string_view fieldAt(const std::vector<std::string>& fields, int n);

// How a table of one kind treats its first two lines.
enum class LexiconHeaderRule {
    // Gaṇapāṭha, Dhātupāṭha: line 0 (line 1), trimmed, shorter than two characters gives the
    // default names (widths); line 1 is never a record.
    ShortLine,
    // Amarakośa: line 0 is the header unless its numeric value is not 0, then the default names are
    // taken and line 0 is no record; line 1 is the widths line when its numeric value is greater than
    // 10, otherwise the default widths are taken and line 1, when not empty, is the first record.
    NumericValue,
};

// What one lexicon file may hold: a limit that fits its data, checked before anything is built
// from it, and the packed file it is unpacked from, named when it turns out damaged.
struct LexiconLimits {
    std::string_view packedName;     // "amarakosha.cse"; empty for a table that is not shipped
    std::uint64_t maxBytes = 0;      // 0: no limit
    std::size_t maxRecords = 0;      // 0: no limit
};

// The shipped lexicon files. The largest real tables hold some 280 KB and 5,600 records; the
// limits leave room for fuller editions many times that size, and no more.
inline constexpr LexiconLimits kDhatupathaLimits{"dhatupatha.cse", 4u << 20, 20'000};
inline constexpr LexiconLimits kUpadhatuLimits{"upadhatu.cse", 4u << 20, 40'000};
inline constexpr LexiconLimits kGanapathaLimits{"ganapatha.cse", 4u << 20, 40'000};
inline constexpr LexiconLimits kAmarakoshaLimits{"amarakosha.cse", 8u << 20, 60'000};
// The limits of a shipped lexicon by its name ("amarakosha"); nothing for another name.
const LexiconLimits* lexiconLimitsFor(std::string_view name);

struct LexiconLayout {
    std::string_view defaultColumns; // comma list
    std::string_view defaultWidths;  // comma list
    LexiconHeaderRule rule = LexiconHeaderRule::ShortLine;
    // A shipped table's limits. With a packed name, loadLexiconFile also checks the table's shape:
    // its own header and widths lines, and every record with as many fields as the header names.
    LexiconLimits limits{};
};

class LexiconTable {
public:
    // Reads a whole table from its bytes. Never fails: a text without lines gives the defaults
    // and no records.
    static LexiconTable parse(std::string_view bytes, const LexiconLayout& layout);

    // Column names and widths as the items stand (untrimmed), from the file or the defaults.
    const std::vector<std::string>& columnNames() const { return names_; }
    const std::vector<std::string>& columnWidths() const { return widths_; }
    bool namesFromFile() const { return namesFromFile_; }
    bool widthsFromFile() const { return widthsFromFile_; }

    // The records: every line that is not a header or widths line and is not empty after trimming,
    // trimmed, in file order, still unsplit.
    const std::vector<std::string>& records() const& { return records_; }
    // The records taken out of a table that is not kept.
    std::vector<std::string> records() && { return std::move(records_); }
    // The number of the line (from 0) each record came from.
    const std::vector<int>& recordLines() const { return recordLines_; }

    // The column of a role: the last column whose trimmed, lower-cased name equals one of `names`
    // (given in small letters); nothing when no column carries them.
    std::optional<int> findColumn(std::initializer_list<std::string_view> names) const;

    // Width of column `i` in twips: the whole number its width item begins with; nothing when the
    // widths line has no item for the column.
    std::optional<int> widthOf(int i) const;

private:
    std::vector<std::string> names_;
    std::vector<std::string> widths_;
    std::vector<std::string> records_;
    std::vector<int> recordLines_;
    bool namesFromFile_ = false;
    bool widthsFromFile_ = false;
};

enum class LexiconFileStatus { Ok, Missing, Empty, Unreadable, Damaged };

struct LexiconFileLoad {
    LexiconFileStatus status = LexiconFileStatus::Missing;
    std::string message; // empty when Ok; a sentence for the user otherwise (UTF-8)
    LexiconTable table;  // the defaults and no records when not Ok
    bool ok() const { return status == LexiconFileStatus::Ok; }
};

// Reads a working copy. The file is only ever opened for reading: a missing or empty file is
// reported (naming `title`, e.g. "Amarakosha") and gives an empty table; nothing is created or
// deleted. A file beyond the layout's limits is refused before it is read, and a shipped table
// whose shape is wrong is Damaged: the message names the packed file it came from, and the table
// is empty.
LexiconFileLoad loadLexiconFile(const std::filesystem::path& path, const LexiconLayout& layout,
                                std::string_view title);

} // namespace morvena
