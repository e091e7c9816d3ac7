/*
 * Converts two text sources, a tab-separated list of roots and a list of their meanings with
 * upasargas, into two lexicon tables with CR LF line ends. The parsers fill plain structs that
 * keep the source spelling, and stop at the first bad line with a numbered message. The builders
 * then convert the text to Roman bytes; the first table needs only the roots, while the second
 * joins both lists by root code and checks that they agree before writing anything.
 */
#include "lexicon/dhatu_source.h"

#include "lexicon/upasarga.h"
#include "script/display_codec.h"
#include "script/shaper.h"
#include "script/sort_key.h"
#include "script/text_util.h"

#include <map>

namespace morvena {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr char kNbsp = '\xA0';

// Column names and widths of the Dhātupāṭha table (Roman bytes: á, ý).
constexpr std::string_view kDhatuColumns =
    "Code,Anta,Dh\xE1tu,Root,Dh\xE1tu1,Root1,Dh\xE1tup\xE1\xFDha,Text,Meaning,Pada,It,IdxAnta,IdxRoot";
// One width for each of the thirteen names above. The field list in buildDhatupathaTable follows
// the same order, so a new column has to be added in all three places; the two sort keys at the
// end have width 0.
constexpr std::string_view kDhatuWidths = "700,700,1200,1300,1400,1500,2400,2400,2400,700,700,0,0";

constexpr std::string_view kUpadhatuHeader = "Code,Upadesa,Root,Upasarga,Sl,English,Reference,Hindi,Ref";

// Blanks and tabs at the start; blanks, tabs and a CR left by a CR LF line at the end.
std::string_view trimmed(std::string_view s)
{
    return trimEnd(trimStart(s, kBlanksTabs), kBlanksTabsCr);
}


// Accepts exactly 1000000 to 1999999. The length is tested first, so s[0] is not read from an
// empty view.
bool isCode(std::string_view s)
{
    if (s.size() != 7 || s[0] != '1')
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string lineError(int line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

// The match is exact: a small "p" or any unknown value gives an empty field, not an error.
std::string padaLetter(std::string_view pada)
{
    if (pada == "P") return "p";
    if (pada == "A") return "a";
    if (pada == "U") return "u";
    return std::string();
}

// Compares with the source's own spelling, so the class must be passed before any conversion to
// Roman bytes.
std::string itLetter(std::string_view itClass)
{
    if (itClass == "seṭ") return "s";
    if (itClass == "aniṭ") return "a";
    if (itClass == "veṭ") return "v";
    return std::string();
}

// One separator serves the whole record: a comma in any field switches every border to the
// no-break space. The fields "a" and "b,c" thus stay two fields, while "a" and "b" are joined by a
// comma.
std::string joinRecord(const std::vector<std::string>& fields)
{
    bool comma = false;
    for (const std::string& f : fields)
        comma = comma || f.find(',') != std::string::npos;
    const char sep = comma ? kNbsp : ',';
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line.push_back(sep);
        line.append(fields[i]);
    }
    return line;
}

std::string sortKeyOf(std::string text)
{
    return makeSortKey(text, false);
}

// A field of the upasarga table: quoted when it holds a comma.
std::string quoted(const std::string& text)
{
    return text.find(',') == std::string::npos ? text : "\"" + text + "\"";
}

// 7 becomes "007", so numbers up to 999 sort the same as text and as numbers; 1000 and above keep
// their full length.
std::string entryNumber(int n)
{
    std::string s = std::to_string(n);
    while (s.size() < 3)
        s.insert(s.begin(), '0');
    return s;
}

} // namespace

bool parseDhatuSource(std::string_view tsv, std::vector<DhatuSourceRow>* rows, std::string* error)
{
    // After a failure the rows read before the bad line remain here, so the result has to be
    // tested before they are used.
    rows->clear();
    const std::vector<std::string_view> lines = splitLines(tsv);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (trimmed(lines[i]).empty())
            continue;
        // The line is split untrimmed because trimming would also remove tabs at its ends, losing
        // empty outer fields and shifting or shortening the rest. The code field is not trimmed
        // later either, so a blank beside it is refused.
        const std::vector<std::string_view> f = splitViewsAt(lines[i], '\t');
        const int lineNo = static_cast<int>(i) + 1;
        if (f.size() < 8) {
            *error = lineError(lineNo, "fewer than eight fields");
            return false;
        }
        if (!isCode(f[0])) {
            *error = lineError(lineNo, "the code is not seven digits beginning with 1");
            return false;
        }
        rows->push_back({std::string(f[0]), std::string(trimmed(f[3])), std::string(trimmed(f[4])),
                         std::string(trimmed(f[5])), std::string(trimmed(f[6])), std::string(trimmed(f[7]))});
    }
    if (rows->empty()) {
        *error = "no roots";
        return false;
    }
    return true;
}

bool parseUpasargaSource(std::string_view text, std::vector<RootSenses>* roots, std::string* error)
{
    roots->clear();
    const std::vector<std::string_view> lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view raw = lines[i];
        const std::string_view line = trimmed(raw);
        const int lineNo = static_cast<int>(i) + 1;
        if (line.empty() || line.starts_with('#'))
            continue;
        // Only the first bar divides the line; "x | y | z" has the meaning "y | z".
        const std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) {
            *error = lineError(lineNo, "no \"|\" between the name and its meaning");
            return false;
        }
        const std::string_view name = trimmed(line.substr(0, bar));
        const std::string_view meaning = trimmed(line.substr(bar + 1));
        if (name.empty() || meaning.empty()) {
            *error = lineError(lineNo, "an empty name or meaning");
            return false;
        }
        // Indentation decides the kind of line and must be read from `raw`, since trimming has
        // removed it from `line`. `raw` has a first character here because its trimmed form is not
        // empty.
        const bool indented = raw.front() == ' ' || raw.front() == '\t';
        if (!indented) {
            const std::size_t blank = name.find(' ');
            if (blank == std::string_view::npos || !isCode(name.substr(0, blank))) {
                *error = lineError(lineNo, "a root line must begin with a seven-digit code and the root");
                return false;
            }
            roots->push_back({std::string(name.substr(0, blank)), std::string(trimmed(name.substr(blank + 1))),
                              std::string(meaning), {}});
        } else {
            if (roots->empty()) {
                *error = lineError(lineNo, "an upasarga line before the first root");
                return false;
            }
            // An indented line belongs to the latest root line above it, so the order of lines in
            // the source carries meaning.
            roots->back().forms.push_back({std::string(name), std::string(meaning)});
        }
    }
    // A text without any root is accepted here, unlike in parseDhatuSource; the table then has
    // just the Dhātupāṭha gloss for each root.
    return true;
}

std::string sourceToRoman(std::string_view iast)
{
    std::string plain;
    plain.reserve(iast.size());
    for (std::size_t i = 0; i < iast.size(); ++i) {
        // The mark takes two UTF-8 bytes: this ++i skips one and the loop's own the other. Near
        // the end compare uses only the bytes left, so a single last byte cannot match.
        if (iast.compare(i, 2, "\xCC\x90") == 0) { // U+0310, the anunāsika mark
            ++i;
            continue;
        }
        plain.push_back(iast[i]);
    }
    return iastToRoman(plain);
}

// Expects Roman bytes, one byte a letter; in UTF-8 the last byte could be half a letter. "budh"
// gives "dh", "gai" gives "ai" and "pac" gives "c".
std::string rootEnding(std::string_view r)
{
    if (r.empty())
        return std::string();
    const std::size_t n = r.size();
    if (n >= 2) {
        const std::string_view two = r.substr(n - 2);
        if (two == "ai" || two == "au")
            return std::string(two);
        // An h counts as part of an aspirate only after one of these letters, so "grah" ends in
        // plain "h". A hex digit placed directly behind an escape would be read as part of it.
        static constexpr std::string_view kAspirable = "kgcj\xFD\xF0tdpb";
        if (two[1] == 'h' && kAspirable.find(two[0]) != std::string_view::npos)
            return std::string(two);
    }
    return std::string(r.substr(n - 1));
}

std::string buildDhatupathaTable(const std::vector<DhatuSourceRow>& rows)
{
    std::string out;
    out.reserve(rows.size() * 160);
    out.append(kDhatuColumns);
    out.append(kCrLf);
    out.append(kDhatuWidths);
    out.append(kCrLf);
    for (const DhatuSourceRow& row : rows) {
        const std::string root = sourceToRoman(row.root);
        const std::string root1 = sourceToRoman(row.upadesha);
        const std::string meaning = sourceToRoman(row.meaning);
        const std::string text = root1 + " " + meaning;
        // The ending and both sort keys come from the converted root, not from the upadesha form
        // or the Devanagari glyphs.
        const std::string anta = rootEnding(root);
        std::vector<std::string> fields = {
            row.code,
            anta,
            convertToDvn(root),
            root,
            convertToDvn(root1),
            root1,
            convertToDvn(text),
            text,
            meaning,
            padaLetter(row.pada),
            itLetter(row.itClass),
            sortKeyOf(anta),
            sortKeyOf(root),
        };
        // The separator is chosen anew for each record, so comma lines and no-break-space lines
        // can stand side by side below the two comma-separated header lines.
        out.append(joinRecord(fields));
        out.append(kCrLf);
    }
    return out;
}

bool buildUpadhatuTable(const std::vector<DhatuSourceRow>& rows, const std::vector<RootSenses>& senses,
                        std::string* table, std::string* error)
{
    // Both maps hold pointers into the caller's vectors, which must not change while this runs.
    std::map<std::string, const RootSenses*> byCode;
    std::map<std::string, const DhatuSourceRow*> rowByCode;
    for (const DhatuSourceRow& row : rows)
        rowByCode[row.code] = &row;
    // All checks come before the first output, and *table is assigned only at the end, so a
    // failure leaves the caller's table as it was.
    for (const RootSenses& s : senses) {
        const auto it = rowByCode.find(s.code);
        if (it == rowByCode.end()) {
            *error = "the meanings name the code " + s.code + ", which is no root of the Dhātupāṭha";
            return false;
        }
        // Compared in source spelling and byte for byte, so both sources must write the root
        // identically.
        if (it->second->root != s.root) {
            *error = "the meanings give " + s.code + " as " + s.root + ", the Dhātupāṭha as " + it->second->root;
            return false;
        }
        // emplace does not replace an existing entry; it reports false when the code is already
        // there.
        if (!byCode.emplace(s.code, &s).second) {
            *error = "the meanings give the code " + s.code + " twice";
            return false;
        }
        for (const UpasargaSense& f : s.forms) {
            if (!upasargaIndex(sourceToRoman(f.upasarga))) {
                *error = "the upasarga \"" + f.upasarga + "\" under " + s.code + " is not one of the 22";
                return false;
            }
        }
    }

    std::string out;
    out.reserve(rows.size() * 80 + senses.size() * 400);
    out.append(kUpadhatuHeader);
    out.append(kCrLf);
    for (const DhatuSourceRow& row : rows) {
        const std::string root = sourceToRoman(row.root);
        const std::string gloss = "Dh\xE1tup\xE1\xFDha: " + sourceToRoman(row.meaning);
        const auto it = byCode.find(row.code);
        int n = 1;
        auto line = [&out](std::string_view code, std::string_view upadesha, std::string_view rootName,
                           std::string_view upasarga, int number, const std::string& english) {
            out.append(code);
            out.push_back(',');
            out.append(upadesha);
            out.push_back(',');
            out.append(rootName);
            out.push_back(',');
            out.append(upasarga);
            out.push_back(',');
            out.append(entryNumber(number));
            out.push_back(',');
            out.append(quoted(english));
            // These commas leave Reference, Hindi and Ref empty and bring the line to the nine
            // fields of the header.
            out.append(",,,");
            out.append(kCrLf);
        };
        // A root without listed meanings still gets one line, numbered 001, with the Dhātupāṭha
        // gloss as its English text.
        if (it == byCode.end()) {
            line(row.code, sourceToRoman(row.upadesha), root, "", n, gloss);
            continue;
        }
        // Numbering restarts for each root: with two upasargas the lines are 001 for the meaning,
        // 002 for the gloss, then 003 and 004. Only the first names the code and root, so the
        // others depend on standing directly below it.
        line(row.code, sourceToRoman(row.upadesha), root, "", n++, sourceToRoman(it->second->meaning));
        line("", "", "", "", n++, gloss);
        for (const UpasargaSense& f : it->second->forms)
            line("", "", "", sourceToRoman(f.upasarga), n++, sourceToRoman(f.meaning));
    }
    *table = std::move(out);
    return true;
}

} // namespace morvena
