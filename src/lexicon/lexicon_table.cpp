/*
 * Parses the bytes of a lexicon table into column names, widths and records, and loads such tables
 * from disk with a status and a message for the user. Parsing does not fail: a names or widths
 * line that does not qualify is replaced by the layout's defaults, and flags remember which came
 * from the file. For a layout that names a packed file, loading adds shape checks before and after
 * the parse, and the second relies on those flags.
 */
#include "lexicon/lexicon_table.h"

#include "corpus/atomic_write.h"

#include <algorithm>
#include <array>
#include <limits>
#include <system_error>

namespace morvena {

namespace {

std::vector<std::string> splitDefaults(std::string_view list)
{
    return splitAt(list, ',');
}

} // namespace

// Chooses the separator line by line: "Code,Devnagari" has its comma at index 4 and splits at
// commas, while a record whose first comma comes later splits at U+00A0 and keeps its commas as
// text.
char lexiconSeparator(std::string_view line)
{
    const std::size_t comma = line.find(',');
    // Position counted from 1: an index of 0..8 is position 1..9.
    return comma != std::string_view::npos && comma < 9 ? ',' : kLexiconNbsp;
}

std::vector<std::string> splitLexiconLine(std::string_view line)
{
    return splitAt(line, lexiconSeparator(line));
}

std::vector<std::string_view> splitCrLfLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find("\r\n", start);
        // The rest after the last CR LF is a line too, so text that ends in CR LF yields a final
        // empty one. A lone LF does not end a line. The views point into the caller's text.
        if (at == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
}

// Reads the number at the start of a text and ignores what follows: " -1 2.5x" gives -12.5,
// "1100,2000" gives 1100, and text without a leading number gives 0. Callers use that 0 to tell
// words from numbers.
double lexiconNumericValue(std::string_view line)
{
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && line[i] == ' ')
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
        negative = line[i] == '-';
        ++i;
    }
    double value = 0;
    double scale = 0; // 0 before the decimal point, then 0.1, 0.01 ...
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ')
            continue; // blanks inside a number are skipped
        // A second point fails this test and ends the number, so "1.1.027" reads as 1.1.
        if (c == '.' && scale == 0) {
            scale = 0.1;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        if (scale == 0) {
            value = value * 10 + (c - '0');
        } else {
            value += (c - '0') * scale;
            scale /= 10;
        }
    }
    return negative ? -value : value;
}

std::string_view fieldAt(const std::vector<std::string>& fields, int n)
{
    // Lets callers read short records without checking their length. The view is valid as long as
    // the fields are.
    if (n < 0 || static_cast<std::size_t>(n) >= fields.size())
        return {};
    return fields[static_cast<std::size_t>(n)];
}

LexiconTable LexiconTable::parse(std::string_view bytes, const LexiconLayout& layout)
{
    LexiconTable t;
    // Empty bytes give no lines at all, so line0 and line1 are empty and the defaults apply.
    const std::vector<std::string_view> lines = bytes.empty() ? std::vector<std::string_view>{}
                                                              : splitCrLfLines(bytes);
    const std::string_view line0 = lines.size() > 0 ? trimBlanks(lines[0]) : std::string_view{};
    const std::string_view line1 = lines.size() > 1 ? trimBlanks(lines[1]) : std::string_view{};
    std::size_t firstRecord = 2;

    if (layout.rule == LexiconHeaderRule::ShortLine) {
        // Under this rule a line shorter than two characters counts as not given, but it keeps its
        // place: records start at the third line either way.
        t.namesFromFile_ = line0.size() >= 2;
        t.names_ = t.namesFromFile_ ? splitLexiconLine(line0) : splitDefaults(layout.defaultColumns);
        t.widthsFromFile_ = line1.size() >= 2;
        t.widths_ = t.widthsFromFile_ ? splitLexiconLine(line1) : splitDefaults(layout.defaultWidths);
    } else {
        // Here the content decides: "Code,..." reads as 0 and names the columns, and a second line
        // that starts with a number above 10 gives widths. Without widths the second line is
        // already data. The first line is not kept as a record in either case.
        t.namesFromFile_ = !lines.empty() && lexiconNumericValue(line0) == 0;
        t.names_ = t.namesFromFile_ ? splitLexiconLine(line0) : splitDefaults(layout.defaultColumns);
        t.widthsFromFile_ = lexiconNumericValue(line1) > 10;
        t.widths_ = t.widthsFromFile_ ? splitLexiconLine(line1) : splitDefaults(layout.defaultWidths);
        if (!t.widthsFromFile_)
            firstRecord = 1; // line 1 is the first record (skipped below when empty)
    }

    for (std::size_t n = firstRecord; n < lines.size(); ++n) {
        const std::string_view record = trimBlanks(lines[n]);
        if (record.empty())
            continue;
        t.records_.emplace_back(record);
        // The index from 0 in the file, blank lines included, so a message can name the real line.
        t.recordLines_.push_back(static_cast<int>(n));
    }
    return t;
}

std::optional<int> LexiconTable::findColumn(std::initializer_list<std::string_view> names) const
{
    std::optional<int> found;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        // The header is lowered and trimmed before comparing, so callers must pass lower-case
        // names. The scan does not stop at a match: of two matching columns the last wins.
        const std::string name = lowerRoman(trimBlanks(names_[i]));
        if (std::find(names.begin(), names.end(), std::string_view(name)) != names.end())
            found = static_cast<int>(i);
    }
    return found;
}

std::optional<int> LexiconTable::widthOf(int i) const
{
    // No value means the file gave no width, which callers fill in; a width of 0 or below comes
    // back as 0 and hides the column.
    if (i < 0 || static_cast<std::size_t>(i) >= widths_.size())
        return std::nullopt;
    const double v = lexiconNumericValue(widths_[static_cast<std::size_t>(i)]);
    // A width beyond what a window can show is no width: clamp to a sane range of twips.
    if (v <= 0)
        return 0;
    return static_cast<int>(std::min(v, 1.0e6));
}

const LexiconLimits* lexiconLimitsFor(std::string_view name)
{
    // Names are compared without the extension, cut at the last point; a name that fits none gives
    // null.
    for (const LexiconLimits* l : {&kDhatupathaLimits, &kUpadhatuLimits, &kGanapathaLimits, &kAmarakoshaLimits})
        if (l->packedName.substr(0, l->packedName.rfind('.')) == name)
            return l;
    return nullptr;
}

namespace {

// Why a shipped table's bytes are not a table of its kind; empty when they are. Counted before
// anything is built: the records, then the header, the widths and every record's fields.
std::string shapeProblem(std::string_view bytes, const LexiconTable* table, const LexiconLayout& layout)
{
    // Called without a table first, so a file with too many lines is refused before parse copies
    // its records.
    if (!table) {
        std::size_t lines = bytes.ends_with("\r\n") ? 0 : 1; // the last line may lack its end
        for (std::size_t at = bytes.find("\r\n"); at != std::string_view::npos; at = bytes.find("\r\n", at + 2))
            ++lines;
        // The two extra lines are the names and the widths; a maxRecords of 0 sets no limit.
        if (layout.limits.maxRecords > 0 && lines > layout.limits.maxRecords + 2)
            return "it holds " + std::to_string(lines) + " lines, more than such a table can have ("
                + std::to_string(layout.limits.maxRecords) + " records)";
        return {};
    }
    // Parse has already put defaults in place of a missing line, so only the flag still shows that
    // the file lacked it.
    if (!table->namesFromFile())
        return "its first line names no columns";
    if (!table->widthsFromFile())
        return "its second line gives no column widths";
    const std::size_t columns = table->columnNames().size();
    if (table->columnWidths().size() != columns)
        return "its widths line gives " + std::to_string(table->columnWidths().size()) + " widths for "
            + std::to_string(columns) + " columns";
    for (std::size_t i = 0; i < table->records().size(); ++i) {
        // Counted, not split: a record has one field more than separators.
        const std::string_view record = table->records()[i];
        // Uses the same separator choice as splitLexiconLine, so the count agrees with the later
        // split; empty fields count as well.
        const std::size_t fields = static_cast<std::size_t>(std::count(record.begin(), record.end(), lexiconSeparator(record))) + 1;
        if (fields != columns)
            return "line " + std::to_string(table->recordLines()[i] + 1) + " has " + std::to_string(fields)
                + " fields where " + std::to_string(columns) + " belong";
    }
    return {};
}

} // namespace

LexiconFileLoad loadLexiconFile(const std::filesystem::path& path, const LexiconLayout& layout,
                                std::string_view title)
{
    LexiconFileLoad out;
    // Every failure below returns this table: default columns and no records, which a caller can
    // still display.
    out.table = LexiconTable::parse({}, layout);
    const std::string name = std::string(title);
    const bool shipped = !layout.limits.packedName.empty();
    const std::string packed(layout.limits.packedName);
    std::error_code ec;
    // The error code keeps exists from throwing; a path that cannot be examined is reported as
    // missing.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        out.status = LexiconFileStatus::Missing;
        out.message = "The " + name + " table is missing" + (path.empty() ? std::string(".") : ":\n" + path.string());
        if (shipped)
            out.message = "The " + name + " table could not be unpacked from " + packed
                + ": the file is missing or damaged. Install the program again to restore it.";
        return out;
    }
    std::string bytes;
    std::string error;
    // A maxBytes of 0 means no limit.
    const std::uint64_t limit = layout.limits.maxBytes > 0 ? layout.limits.maxBytes : std::numeric_limits<std::uint64_t>::max();
    if (!readFileBytes(path, bytes, &error, limit)) {
        out.status = LexiconFileStatus::Unreadable;
        out.message = "The " + name + " table could not be read:\n" + path.string() +
                      (error.empty() ? std::string() : "\n" + error);
        return out;
    }
    if (bytes.empty()) {
        out.status = LexiconFileStatus::Empty;
        out.message = "The " + name + " table is empty:\n" + path.string();
        return out;
    }
    if (shipped) {
        // The parse goes into a local table, so a damaged file leaves the default one in the
        // result.
        std::string problem = shapeProblem(bytes, nullptr, layout);
        LexiconTable table;
        if (problem.empty()) {
            table = LexiconTable::parse(bytes, layout);
            problem = shapeProblem(bytes, &table, layout);
        }
        if (!problem.empty()) {
            out.status = LexiconFileStatus::Damaged;
            out.message = "The " + name + " table in " + packed + " is damaged: " + problem
                + ". Install the program again to restore " + packed + ".";
            return out;
        }
        out.status = LexiconFileStatus::Ok;
        out.table = std::move(table);
        return out;
    }
    // Without a packed name there is no shape check: missing header lines take defaults, and
    // records may differ in length.
    out.status = LexiconFileStatus::Ok;
    out.table = LexiconTable::parse(bytes, layout);
    return out;
}

} // namespace morvena
