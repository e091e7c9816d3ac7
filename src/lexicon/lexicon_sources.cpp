/*
 * Turns plain-text sources into the bytes that LexiconTable::parse reads: a names line, a widths
 * line and records, all ending in CR LF. Both builders convert IAST text to the Roman script first
 * and derive the Devanagari text and the sort key from that result. They stop at the first fault
 * through fail, which can leave a partly written table behind, so the output counts as a table
 * when the return value is true. The optional counts are written on success alone.
 */
#include "lexicon/lexicon_sources.h"

#include "lexicon/amarakosha.h"
#include "lexicon/ganapatha.h"
#include "lexicon/lexicon_table.h"
#include "script/display_codec.h"
#include "script/shaper.h"
#include "script/sort_key.h"
#include "script/text_util.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <vector>

namespace morvena {

namespace {

// Returns false so that a caller can report and leave in one statement; a null error drops the
// text.
bool fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

// A text for a field of a U+00A0 record: no separator, no line end inside it.
bool cleanField(std::string_view field)
{
    // Compares single bytes: an A0 byte inside a field would shift the fields after it, and a line
    // end could cut the record in two.
    return field.find_first_of(std::string_view("\xA0\r\n", 3)) == std::string_view::npos;
}

bool toRoman(std::string_view iast, std::string& out)
{
    // iastToRoman reports through the flag whether the text converted exactly. The output is
    // filled either way, so callers must check the result before using it.
    bool exact = true;
    out = iastToRoman(iast, &exact);
    return exact;
}

std::string sortKeyOf(std::string roman)
{
    return makeSortKey(roman, false);
}

bool parseInt(std::string_view s, int& value)
{
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be the number: an empty text, "5a", "+5" or a value too large for int
    // fails. After "5a" the value is already set to 5, so it means nothing on failure.
    return ec == std::errc() && end == s.data() + s.size();
}

std::string pad(int value, int width)
{
    std::string s = std::to_string(value);
    // A longer number is not cut: 7 at width 3 gives 007, but 1234 stays 1234. Codes keep their
    // fixed length through the range checks of the callers.
    return s.size() < static_cast<std::size_t>(width) ? std::string(static_cast<std::size_t>(width) - s.size(), '0') + s : s;
}

// "1.1.27" -> "1.1.027", the form of the browser's references.
bool sutraReference(std::string_view number, std::string& out)
{
    const std::vector<std::string> parts = splitAt(number, '.');
    int a = 0, p = 0, s = 0;
    // Exactly three whole numbers are required. The output is untouched on failure.
    if (parts.size() != 3 || !parseInt(parts[0], a) || !parseInt(parts[1], p) || !parseInt(parts[2], s))
        return false;
    out = std::to_string(a) + "." + std::to_string(p) + "." + pad(s, 3);
    return true;
}

std::string join(const std::vector<std::string>& fields)
{
    std::string line;
    // Empty fields get their separators too, so the field count of a record does not depend on its
    // content.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += kLexiconNbsp;
        line += fields[i];
    }
    return line;
}

// Rows of a tab-separated table after its header line; blank lines are skipped.
bool tsvRows(std::string_view text, std::size_t columns, const char* name,
             std::vector<std::pair<int, std::vector<std::string>>>& rows, std::string* error)
{
    const std::vector<std::string_view> lines = splitViewsAt(text, '\n');
    for (std::size_t n = 1; n < lines.size(); ++n) {
        std::string_view line = lines[n];
        // Just the CR is removed here. Trimming tabs as well would drop empty fields at the end of
        // the line and make the count below fail.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (trimEnds(line, kBlanksTabsCr).empty())
            continue;
        std::vector<std::string> fields = splitAt(line, '\t');
        if (fields.size() != columns)
            return fail(error, std::string(name) + ":" + std::to_string(n + 1) + ": " + std::to_string(fields.size()) +
                                   " fields where " + std::to_string(columns) + " belong");
        // The line number, counted from 1, stays with the fields so that later checks can name the
        // line.
        rows.emplace_back(static_cast<int>(n + 1), std::move(fields));
    }
    return true;
}

} // namespace

bool buildAmarakoshaTable(std::string_view source, std::string& table, std::string* error, int* headwords, int* groups)
{
    table = std::string(kAmaraDefaultColumns) + "\r\n" + std::string(kAmaraDefaultWidths) + "\r\n";
    // The position in the source carries over from line to line: "@" sets kanda and varga, "="
    // opens a group, and a headword line uses both. The serial number runs through the whole
    // table, while group restarts with a section and member with a group.
    int kanda = 0, varga = 0, group = 0, member = 0, serial = 0, groupCount = 0;
    std::string ref;
    std::string meaning;
    const std::vector<std::string_view> lines = splitViewsAt(source, '\n');
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string at = "line " + std::to_string(n + 1) + ": ";
        const std::string_view line = trimEnds(lines[n], kBlanksTabsCr);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '@') {
            const std::string_view rest = trimEnds(line.substr(1), kBlanksTabsCr);
            // The name after the number is not stored or checked.
            const std::string_view number = rest.substr(0, rest.find(' '));
            const std::vector<std::string> parts = splitAt(number, '.');
            if (parts.size() != 2 || !parseInt(parts[0], kanda) || !parseInt(parts[1], varga) || kanda < 1 ||
                kanda > 9 || varga < 1 || varga > 99)
                return fail(error, at + "a section reads \"@ kanda.varga name\" (1..9, 1..99)");
            ref = std::to_string(kanda) + "." + std::to_string(varga);
            // Group 0 makes a headword fail until the new section has its first "=" line.
            group = 0;
            member = 0;
            meaning.clear();
            continue;
        }
        if (line.front() == '=') {
            if (ref.empty())
                return fail(error, at + "a group before the first section");
            if (!toRoman(trimEnds(line.substr(1), kBlanksTabsCr), meaning))
                return fail(error, at + "the meaning has a character the Roman script cannot hold");
            if (meaning.empty())
                return fail(error, at + "a group without its meaning");
            // The limit keeps the group within the three digits it has in the code.
            if (++group > 999)
                return fail(error, at + "more than 999 groups in one varga");
            member = 0;
            ++groupCount;
            continue;
        }
        if (group == 0)
            return fail(error, at + "a headword before the first group");
        // Splitting at the last blank or tab lets a headword contain blanks itself.
        const std::size_t blank = line.find_last_of(" \t");
        if (blank == std::string_view::npos)
            return fail(error, at + "a headword needs its genders after it");
        std::string word;
        if (!toRoman(trimEnds(line.substr(0, blank), kBlanksTabsCr), word) || word.empty())
            return fail(error, at + "the headword has a character the Roman script cannot hold");
        const std::string_view genders = line.substr(blank + 1);
        if (genders.empty() || genders.size() > 3 || genders.find_first_not_of("mfn") != std::string_view::npos)
            return fail(error, at + "genders are one to three of the letters m, f, n");
        if (++member > 99)
            return fail(error, at + "more than 99 headwords in one group");
        const std::string dvn = convertToDvn(word);
        if (!cleanField(dvn) || !cleanField(word) || !cleanField(meaning))
            return fail(error, at + "a field holds a separator or a line end");
        // Section 1.1, group 2, headword 3 gives 1 + 01 + 002 + 03 = 10100203. The range checks
        // above hold the code at eight digits.
        const std::string code = std::to_string(kanda) + pad(varga, 2) + pad(group, 3) + pad(member, 2);
        ++serial;
        // The meaning goes to the group's first headword alone. The first field is ten characters
        // long, so no comma can fall within the first nine and make lexiconSeparator split the
        // record at commas.
        table += join({"Amarakosha", std::to_string(serial), code, word, dvn, std::string(genders),
                       member == 1 ? meaning : std::string(), ref, "", "", sortKeyOf(word)});
        table += "\r\n";
    }
    if (serial == 0)
        return fail(error, "the source holds no headword");
    if (headwords)
        *headwords = serial;
    if (groups)
        *groups = groupCount;
    return true;
}

bool buildGanapathaTable(std::string_view ganas, std::string_view numbers, std::string_view sutras,
                         std::string& table, std::string* error, int* ganaCount, int* wordCount)
{
    std::vector<std::pair<int, std::vector<std::string>>> ganaRows, numberRows, sutraRows;
    if (!tsvRows(ganas, 5, "ganapatha.tsv", ganaRows, error) ||
        !tsvRows(numbers, 3, "kaumudi_numbers.tsv", numberRows, error) ||
        !tsvRows(sutras, 2, "sutrapatha.tsv", sutraRows, error))
        return false;

    std::map<std::string, std::pair<int, int>> kaumudi;
    for (const auto& [line, f] : numberRows) {
        int sk = 0, lk = 0;
        if (!parseInt(f[1], sk) || !parseInt(f[2], lk) || sk < 0 || lk < 0)
            return fail(error, "kaumudi_numbers.tsv:" + std::to_string(line) + ": the numbers are not whole numbers");
        // Keyed by the number as written in the file, so both files must spell a sūtra alike; a
        // repeated number overwrites the earlier entry.
        kaumudi[f[0]] = {sk, lk};
    }
    std::map<std::string, std::string> texts;
    for (const auto& [line, f] : sutraRows)
        texts[f[0]] = f[1];

    // The widths line fits the numbers and sūtra texts of this table.
    table = std::string(kGanaDefaultColumns) + "\r\n" + "1100,2000,2000,1100,1350,4200,4200,0" + "\r\n";
    int words = 0;
    int expected = 0;
    for (const auto& [line, f] : ganaRows) {
        const std::string at = "ganapatha.tsv:" + std::to_string(line) + ": ";
        int number = 0;
        if (!parseInt(f[0], number) || number < 1 || number > 9999)
            return fail(error, at + "the gana number is not 1 to 9999");
        // Numbers without gaps or repeats give each gaṇa a prefix of its own, which buildGanaGrid
        // needs to tell neighbouring gaṇas apart. The last value of expected is also the gaṇa
        // count.
        if (number != ++expected)
            return fail(error, at + "the ganas are not numbered 1, 2, 3 ... in order");
        std::string name, ref, sutraRoman;
        if (!toRoman(f[1], name))
            return fail(error, at + "the name has a character the Roman script cannot hold");
        if (!sutraReference(f[2], ref))
            return fail(error, at + "the sutra is not written a.p.s");
        const auto text = texts.find(f[2]);
        if (text == texts.end())
            return fail(error, at + "the sutra " + f[2] + " is not in the sutra table");
        if (!toRoman(text->second, sutraRoman))
            return fail(error, at + "the sutra text has a character the Roman script cannot hold");
        std::string sk;
        // Two zeros count as no number. The pair 1012 and 34 gives "1012/34", 1012 and 0 gives
        // "1012", and 0 and 34 gives "0/34".
        if (const auto k = kaumudi.find(f[2]); k != kaumudi.end() && (k->second.first || k->second.second)) {
            sk = std::to_string(k->second.first);
            if (k->second.second)
                sk += concat({"/", std::to_string(k->second.second)});
        }

        std::vector<std::string> items = ganaWords(f[4]);
        if (items.empty())
            items.emplace_back(); // a gaṇa whose words are not listed still has its row
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::string word;
            if (!toRoman(items[i], word))
                return fail(error, at + "the word \"" + items[i] + "\" has a character the Roman script cannot hold");
            // Gaṇa 12, word 3 gives 00120003. The first four digits group the records in the grid,
            // and the eight digits plus the separator keep any comma in the sūtra text beyond the
            // positions lexiconSeparator looks at.
            const std::string code = pad(number, 4) + pad(static_cast<int>(i) + 1, 4);
            std::vector<std::string> fields;
            if (i == 0) {
                // A gaṇa without words sorts by its name instead.
                const std::string keySource = word.empty() ? name : word;
                fields = {code, convertToDvn(name), word, sk, ref, convertToDvn(sutraRoman), sutraRoman,
                          sortKeyOf(keySource)};
            } else {
                // The empty fields keep their places, and the grid build skips them, so the first
                // record's values remain.
                fields = {code, "", word, "", "", "", "", ""};
            }
            // Checked after conversion, because these are the bytes that reach the table.
            for (const std::string& field : fields)
                if (!cleanField(field))
                    return fail(error, at + "a field holds a separator or a line end");
            table += join(fields);
            table += "\r\n";
            // The placeholder of a wordless gaṇa is not counted as a word.
            if (!word.empty())
                ++words;
        }
    }
    if (expected == 0)
        return fail(error, "ganapatha.tsv holds no gana");
    if (ganaCount)
        *ganaCount = expected;
    if (wordCount)
        *wordCount = words;
    return true;
}

} // namespace morvena
