/*
 * Builds the sūtra file and its word index from hand-written text sources and optional
 * tab-separated tables. buildSampleDataFolder() drives it: the sources and tables are parsed into
 * SampleSutra values, merged, checked for order, turned into Roman and Devanagari records, and
 * written. Text is converted to the 8-bit encodings while parsing, so the later steps compare,
 * shape and index encoded bytes. Parsers stop at the first error and report it with file name and
 * line number, and what they appended to their output before it stays there.
 */
#include "corpus/sample_source.h"

#include "corpus/atomic_write.h"
#include "script/display_codec.h"
#include "script/shaper.h"
#include "script/sort_key.h"
#include "script/text_util.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace morvena {

namespace {

// Maps a key of the source text to its slot, the index into the roman array of SampleSutra. Slots
// 1 to 8 also index dvn and hasDvn; translation and explanation have Roman text only.
struct ViewKey {
    std::string_view name;
    int slot; // current order
};
constexpr ViewKey kViewKeys[] = {
    {"sutra", 1},     {"pada", 2},   {"anuvritti", 3}, {"vartika", 4},      {"kashika", 5},
    {"siddhanta", 6}, {"madhya", 7}, {"laghu", 8},     {"translation", 9}, {"explanation", 10},
};

struct MarkupToken {
    std::string_view name;
    unsigned char byte;
};
constexpr MarkupToken kMarkup[] = {
    {"b", 149}, {"i", 150}, {"-", 151}, {"=", 152}, {"+", 153}, {"<", 130},
    {">", 131}, {"en", 178}, {"fr", 179}, {"de", 180}, {"kn", 181},
};

// Must cover the same bytes as kMarkup. A byte missing here would be handed to the shaper as text
// by shapeRomanView() and could become part of an indexed word.
bool isMarkupByte(unsigned char b)
{
    return b == 130 || b == 131 || (b >= 149 && b <= 153) || (b >= 178 && b <= 181);
}

// Converts a value with markup: `convert` turns a run of text into bytes (false when it cannot).
template <typename Convert>
bool convertWithMarkup(std::string_view value, std::string& out, std::string* error, Convert convert)
{
    out.clear();
    std::size_t i = 0;
    std::string run;
    // Text is collected and converted in whole runs, because a letter may take several UTF-8 bytes
    // and a mark may depend on the letter before it. "a{b}c" converts "a", adds byte 149, then
    // converts "c".
    auto flush = [&]() {
        if (run.empty())
            return true;
        std::string bytes;
        if (!convert(run, bytes)) {
            if (error)
                *error = "text that the encoding cannot hold: \"" + run + "\"";
            return false;
        }
        out += bytes;
        run.clear();
        return true;
    };
    while (i < value.size()) {
        if (value[i] != '{') {
            run.push_back(value[i++]);
            continue;
        }
        const std::size_t close = value.find('}', i);
        if (close == std::string_view::npos) {
            if (error)
                *error = "a markup token is not closed with '}'";
            return false;
        }
        const std::string_view token = value.substr(i + 1, close - i - 1);
        int byte = -1;
        for (const auto& m : kMarkup)
            if (token == m.name)
                byte = m.byte;
        // A token of one to three digits names a byte directly, so {160} gives byte 160. The
        // length limit keeps the number far from overflow; {0}, {256} and {} leave byte at -1 and
        // are refused below.
        if (byte < 0 && !token.empty() && token.size() <= 3
            && std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            int n = 0;
            std::from_chars(token.data(), token.data() + token.size(), n);
            if (n >= 1 && n <= 255)
                byte = n;
        }
        if (byte < 0) {
            if (error)
                *error = "unknown markup {" + std::string(token) + "}";
            return false;
        }
        // The text before the token has to reach the output before the token's byte, or the two
        // would change places.
        if (!flush())
            return false;
        out.push_back(static_cast<char>(byte));
        i = close + 1;
    }
    return flush();
}

// Splits at line ends so each line is converted on its own, with CR LF kept between them.
template <typename Convert>
bool convertLines(std::string_view text, std::string& out, Convert convert)
{
    out.clear();
    std::size_t pos = 0;
    while (true) {
        const std::size_t cr = text.find("\r\n", pos);
        const std::string_view line = text.substr(pos, cr == std::string_view::npos ? std::string_view::npos : cr - pos);
        std::string bytes;
        // Empty lines are not converted but keep their CR LF, so "a\r\n\r\nb" still has three
        // lines afterwards.
        if (!line.empty() && !convert(line, bytes))
            return false;
        out += bytes;
        if (cr == std::string_view::npos)
            return true;
        out += "\r\n";
        pos = cr + 2;
    }
}

// Values stay raw until the whole source has been read, since continuation lines may still extend
// them. The line numbers let an error found in the later conversion point at the key.
struct RawEntry {
    SampleSutra sutra;
    std::map<std::string, std::string> values; // key -> raw UTF-8 value
    std::map<std::string, int> lines;          // key -> line of the key
};

// Bytes from 128 up count as letters of the Roman encoding, except the markup bytes and 160 and
// 135, which separate words.
bool isWordByte(unsigned char b)
{
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= 128 && !isMarkupByte(b) && b != 160 && b != 135);
}

// Words of a Roman view text: runs of letters, markup and punctuation left out. An apostrophe
// between letters is the avagraha of an elided a and stays inside its word (aco'ntyādi).
void romanWords(std::string_view text, std::set<std::string>& out)
{
    // The bounds test is part of the helper, so the loops below may ask about i + 1 at the end of
    // the text.
    const auto letterAt = [&](std::size_t k) { return k < text.size() && isWordByte(static_cast<unsigned char>(text[k])); };
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !letterAt(i))
            ++i;
        const std::size_t start = i;
        while (letterAt(i) || (i < text.size() && text[i] == '\'' && i > start && letterAt(i + 1)))
            ++i;
        if (i > start)
            out.emplace(text.substr(start, i - start));
    }
}

// Turns a reference into six numbers, a value and a letter suffix for each part, which compare in
// sūtra order. "1.1.001a" gives 1, 0, 1, 0, 1, 97 and so falls between 1.1.001 and 1.1.002. The
// result is empty when there are not exactly three parts or one does not start with a number.
std::vector<int> referenceOrder(const std::string& reference)
{
    std::vector<int> parts;
    std::size_t pos = 0;
    // The loop also runs at pos == size, so a trailing dot yields an empty part and the reference
    // is refused.
    while (pos <= reference.size()) {
        const std::size_t dot = reference.find('.', pos);
        const std::string_view part = std::string_view(reference).substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
        int n = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        if (ec != std::errc() || part.empty())
            return {};
        // A letter after the number (an inserted sūtra such as 1.1.001a) sorts after the number.
        int suffix = 0;
        for (const char* p = end; p < part.data() + part.size(); ++p) {
            // Checked before the multiplication: the largest suffix let through, 8388607, gives at
            // most 8388607 * 256 + 255 = 2147483647, which still fits a 32-bit int.
            if (suffix > (std::numeric_limits<int>::max() >> 8))
                return {}; // letters that no sūtra number carries
            suffix = suffix * 256 + static_cast<unsigned char>(*p);
        }
        parts.push_back(n);
        parts.push_back(suffix);
        if (dot == std::string::npos)
            break;
        pos = dot + 1;
    }
    return parts.size() == 6 ? parts : std::vector<int>{};
}


// The sign ṁ (byte 176, capital 175) stands for the anunāsika in the Roman text; the shaper takes the
// candrabindu from its own code 161, so the sign is handed to it as that code.
std::string withCandrabinduCode(std::string_view roman)
{
    std::string out(roman);
    for (char& c : out)
        if (c == '\xB0' || c == '\xAF')
            c = '\xA1';
    return out;
}

// The lines of a table, each without its line end, numbered from 1; a BOM before the first is
// dropped. `each(line, lineNo)` returns false to stop.
template <typename Each>
bool forEachTableLine(std::string_view text, Each each)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    int lineNo = 0;
    for (const std::string_view line : splitLines(text))
        if (!each(line, ++lineNo))
            return false;
    return true;
}

// Accepts digits only, so signs, blanks and trailing text are refused. Nine digits fit a 32-bit
// long, and leading zeros are allowed. `value` is not changed when the digits are refused.
bool parseWhole(std::string_view digits, long& value)
{
    if (digits.empty() || digits.size() > 9
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size();
}

// A table's sūtra number (1.1.1) as the reference of the sūtra file (1.1.001); "" when it is not
// three whole numbers with the last below 1000.
std::string tableReference(std::string_view number)
{
    long parts[3] = {};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t dot = number.find('.', pos);
        if ((dot == std::string_view::npos) != (i == 2))
            return {};
        const std::string_view part = number.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        if (!parseWhole(part, parts[i]) || parts[i] < 1 || parts[i] > (i == 2 ? 999 : 99))
            return {};
        pos = dot + 1;
    }
    // The limit of 999 above keeps the padding count from going below zero: 4 becomes "004", and
    // "1.2.34" becomes "1.2.034".
    std::string last = std::to_string(parts[2]);
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::string(3 - last.size(), '0') + last;
}

} // namespace

bool sampleValueToRoman(std::string_view value, std::string& out, std::string* error)
{
    // No error target is passed on, because convertWithMarkup() words the message itself with the
    // run that failed.
    return convertWithMarkup(value, out, error, [](std::string_view run, std::string& bytes) {
        return sampleIastToRoman(run, bytes, nullptr);
    });
}

bool sampleValueToDvn(std::string_view value, std::string& out, std::string* error)
{
    return convertWithMarkup(value, out, error, [](std::string_view run, std::string& bytes) {
        // Lines are converted one at a time so that the CR LF between paragraphs stays out of the
        // glyph conversion. A zero byte among the glyphs counts as failure.
        return convertLines(run, bytes, [](std::string_view line, std::string& glyphs) {
            glyphs = unicodeDvnToGlyphs(line);
            return glyphs.find('\0') == std::string::npos;
        });
    });
}

// Rewrites the signs that need special treatment before iastToRoman() converts the text: a vowel
// with U+0310 becomes the vowel followed by ṁ, and ẖ and ḫ both become ḥ. `out` may hold a partial
// result when the function returns false.
bool sampleIastToRoman(std::string_view iast, std::string& out, std::string* error)
{
    static constexpr std::string_view kAnunasika = "\xCC\x90";     // U+0310 COMBINING CANDRABINDU
    static constexpr std::string_view kJihvamuliya = "\xE1\xBA\x96"; // U+1E96 ẖ
    static constexpr std::string_view kUpadhmaniya = "\xE1\xB8\xAB"; // U+1E2B ḫ
    static constexpr std::string_view kVisarga = "\xE1\xB8\xA5";     // U+1E25 ḥ
    static constexpr std::string_view kSignM = "\xE1\xB9\x81";       // U+1E41 ṁ, shown for byte 176
    std::string text;
    text.reserve(iast.size());
    for (std::size_t i = 0; i < iast.size();) {
        const std::string_view rest = iast.substr(i);
        if (rest.substr(0, kAnunasika.size()) == kAnunasika) {
            // The mark belongs to the vowel before it, written as one letter of the Roman encoding.
            static constexpr std::string_view kVowels =
                "aiueoAIUEO\xE1\xC1\xE5\xC5\xED\xCD\xF8\xD8\xBD\xBC\xF3\xD3\xBB\xBA\xE3\xC3\xEC\xCC";
            // The text so far is converted because a vowel such as ā takes several bytes in UTF-8
            // but one in the Roman encoding; only then can the last byte be looked up in kVowels.
            const std::string before = iastToRoman(text);
            const bool afterVowel = !before.empty() && kVowels.find(before.back()) != std::string_view::npos;
            if (!afterVowel) {
                if (error)
                    *error = "the anunāsika mark (U+0310) follows no vowel";
                return false;
            }
            text += kSignM;
            i += kAnunasika.size();
        } else if (rest.substr(0, 3) == kJihvamuliya || rest.substr(0, 3) == kUpadhmaniya) {
            text += kVisarga;
            i += 3;
        } else {
            // Copying single bytes is enough: the signs looked for begin with UTF-8 lead bytes, so
            // a match cannot start in the middle of another letter.
            text.push_back(iast[i++]);
        }
    }
    bool exact = false;
    out = iastToRoman(text, &exact);
    if (!exact || out.find('\0') != std::string::npos) {
        if (error)
            *error = "text that the encoding cannot hold: \"" + std::string(iast) + "\"";
        return false;
    }
    return true;
}

// Appends one SampleSutra per row, with only reference, Roman sūtra text and source filled in. The
// reference is padded by tableReference() so that it equals the spelling used in the written
// sources, which the merge relies on.
bool parseSutraTable(std::string_view text, const std::string& name, std::vector<SampleSutra>& out, std::string* error)
{
    const std::size_t before = out.size();
    std::string why;
    int failedAt = 0;
    const bool ok = forEachTableLine(text, [&](std::string_view line, int lineNo) {
        auto fail = [&](std::string message) {
            why = std::move(message);
            failedAt = lineNo;
            return false;
        };
        // The header must match exactly, so a table of another kind or with other columns is
        // refused before its rows are read.
        if (lineNo == 1)
            return line == "number\ttext_iast" ? true : fail("the first line must be \"number<TAB>text_iast\"");
        if (line.empty())
            return true;
        const std::vector<std::string_view> fields = splitViewsAt(line, '\t');
        if (fields.size() != 2)
            return fail("a row is a number and a text separated by one tab");
        SampleSutra s;
        s.reference = tableReference(fields[0]);
        if (s.reference.empty())
            return fail("\"" + std::string(fields[0]) + "\" is not chapter.quarter.sūtra");
        if (fields[1].empty())
            return fail(s.reference + " has no text");
        if (!sampleIastToRoman(fields[1], s.roman[1], &why))
            return fail(why);
        s.source = name + ":" + std::to_string(lineNo);
        out.push_back(std::move(s));
        return true;
    });
    if (!ok) {
        if (error)
            *error = name + ":" + std::to_string(failedAt) + ": " + why;
        return false;
    }
    // Compares with the count at entry, because `out` may already hold sūtras. A table with just
    // its header line ends here.
    if (out.size() == before) {
        if (error)
            *error = name + ": the table holds no sūtra";
        return false;
    }
    return true;
}

bool applyKaumudiNumbers(std::string_view text, const std::string& name, std::vector<SampleSutra>& sutras,
                         std::string* error)
{
    // The map points into the vector, so `sutras` must not grow or be reordered while it is in
    // use. The same holds for the map in mergeWrittenRecords().
    std::map<std::string, SampleSutra*> byReference;
    for (SampleSutra& s : sutras)
        byReference.emplace(s.reference, &s);
    std::string why;
    int failedAt = 0;
    const bool ok = forEachTableLine(text, [&](std::string_view line, int lineNo) {
        auto fail = [&](std::string message) {
            why = std::move(message);
            failedAt = lineNo;
            return false;
        };
        if (lineNo == 1)
            return line == "number\tsk\tlk" ? true : fail("the first line must be \"number<TAB>sk<TAB>lk\"");
        if (line.empty())
            return true;
        const std::vector<std::string_view> fields = splitViewsAt(line, '\t');
        if (fields.size() != 3)
            return fail("a row is a number and two Kaumudī numbers separated by tabs");
        const std::string reference = tableReference(fields[0]);
        if (reference.empty())
            return fail("\"" + std::string(fields[0]) + "\" is not chapter.quarter.sūtra");
        long sk = -1, lk = -1;
        // Zero is allowed and later means that there is no number to compare:
        // mergeWrittenRecords() skips its check for a written 0.
        if (!parseWhole(fields[1], sk) || !parseWhole(fields[2], lk) || sk > kMaxNum2 || lk > kMaxNum2)
            return fail("the Kaumudī numbers are whole numbers from 0 to 32767");
        const auto it = byReference.find(reference);
        if (it == byReference.end())
            return fail(reference + " is not a sūtra of the sūtra table");
        it->second->numbers.siddhanta = static_cast<std::uint32_t>(sk);
        it->second->numbers.laghu = static_cast<std::uint32_t>(lk);
        return true;
    });
    if (!ok && error)
        *error = name + ":" + std::to_string(failedAt) + ": " + why;
    return ok;
}

// Lays the written records over the table, which stays the authority for the sūtra text and the
// Siddhānta and Laghu numbers. A written record may leave these out or repeat them, but a
// different value is an error. Records merged before a failure stay merged.
bool mergeWrittenRecords(std::vector<SampleSutra>& table, const std::vector<SampleSutra>& written, std::string* error)
{
    std::map<std::string, SampleSutra*> byReference;
    for (SampleSutra& s : table)
        byReference.emplace(s.reference, &s);
    auto fail = [&](const SampleSutra& w, const std::string& why) {
        if (error)
            *error = w.source + ": " + why;
        return false;
    };
    for (const SampleSutra& w : written) {
        const auto it = byReference.find(w.reference);
        if (it == byReference.end())
            return fail(w, w.reference + " is not in the sūtra table");
        SampleSutra& t = *it->second;
        if (!w.roman[1].empty() && w.roman[1] != t.roman[1])
            return fail(w, "the sūtra text of " + w.reference + " is \"" + romanToIast(t.roman[1]) + "\" in the sūtra table ("
                               + t.source + "), not \"" + romanToIast(w.roman[1]) + "\"");
        // With 47 in the numbers table, a written 0 or 47 passes and 48 is refused.
        if ((w.numbers.siddhanta != 0 && w.numbers.siddhanta != t.numbers.siddhanta)
            || (w.numbers.laghu != 0 && w.numbers.laghu != t.numbers.laghu))
            return fail(w, "the Kaumudī numbers of " + w.reference + " are " + std::to_string(t.numbers.siddhanta) + " and "
                               + std::to_string(t.numbers.laghu) + " in the numbers table, not "
                               + std::to_string(w.numbers.siddhanta) + " and " + std::to_string(w.numbers.laghu));
        // Slot 1 is left out because it was just found to be absent or equal. An empty view leaves
        // the table's value alone.
        for (int slot = 2; slot <= 10; ++slot)
            if (!w.roman[slot].empty())
                t.roman[slot] = w.roman[slot];
        // The flag decides, not the text, so a Devanagari value that was given but is empty still
        // replaces the shaped one.
        for (int slot = 1; slot <= 8; ++slot)
            if (w.hasDvn[slot]) {
                t.dvn[slot] = w.dvn[slot];
                t.hasDvn[slot] = true;
            }
        // The numbers table has no columns for these two, so they come from the written record
        // even when they are 0.
        t.numbers.kashika = w.numbers.kashika;
        t.numbers.madhya = w.numbers.madhya;
        // Later messages, such as those of the order check, then point at the written source
        // instead of the table row.
        t.source = w.source;
    }
    return true;
}

// Shapes the text between markup bytes and line ends run by run and copies those bytes unchanged,
// so the shaper sees letters without markup and formatting keeps its place. With keepWordsApart
// each blank is doubled before shaping: "a b" is handed over as "a  b".
std::string shapeRomanView(std::string_view roman, bool keepWordsApart)
{
    std::string out;
    out.reserve(roman.size() + roman.size() / 2);
    std::size_t start = 0;
    auto shapeRun = [&](std::size_t end) {
        if (end <= start)
            return;
        const std::string run = withCandrabinduCode(roman.substr(start, end - start));
        if (!keepWordsApart) {
            out += convertToDvn(run);
            return;
        }
        std::string doubled;
        doubled.reserve(run.size() + 8);
        for (const char c : run) {
            doubled.push_back(c);
            if (c == ' ')
                doubled.push_back(' ');
        }
        out += convertToDvn(doubled);
    };
    for (std::size_t i = 0; i < roman.size(); ++i) {
        const auto b = static_cast<unsigned char>(roman[i]);
        if (isMarkupByte(b) || b == '\r' || b == '\n') {
            shapeRun(i);
            out.push_back(roman[i]);
            start = i + 1;
        }
    }
    // The last run has no separator after it, so it is shaped here.
    shapeRun(roman.size());
    return out;
}

// Works in two passes: the first collects raw values for each "@ reference", the second converts
// them and fills the SampleSutra. Values can therefore span lines, and markup may be split over a
// line end.
bool parseSampleSource(std::string_view text, const std::string& name, std::vector<SampleSutra>& out, std::string* error)
{
    std::vector<RawEntry> entries;
    std::string currentKey;
    bool paragraphBreak = false;
    int lineNo = 0;
    auto fail = [&](int line, const std::string& why) {
        if (error)
            *error = name + ":" + std::to_string(line) + ": " + why;
        return false;
    };

    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // Only the end is trimmed, since two leading blanks are what marks a continuation line.
        line = trimEnd(line, kBlanksTabsCr);
        if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF")
            line.remove_prefix(3);
        // Skipped without touching currentKey or paragraphBreak, so a comment may stand in the
        // middle of a value. An indented "#" is ordinary continuation text.
        if (!line.empty() && line.front() == '#')
            continue;
        if (line.empty()) {
            paragraphBreak = !currentKey.empty(); // a continuation line after it starts a paragraph
            continue;
        }
        // "sutra: a" followed by "  b" gives "a b"; with an empty line between them it gives "a",
        // CR LF, "b". Blanks beyond the first two are kept.
        if (line.substr(0, 2) == "  ") {
            if (currentKey.empty() || entries.empty())
                return fail(lineNo, "a continuation line without a key before it");
            // Lines of one paragraph are joined with a blank, so the text reflows with the pane.
            entries.back().values[currentKey] += (paragraphBreak ? "\r\n" : " ") + std::string(line.substr(2));
            paragraphBreak = false;
            continue;
        }
        // A line that is neither indented, empty nor a comment ends the current value; an indented
        // line right after "@ reference" is thus an error.
        currentKey.clear();
        paragraphBreak = false;
        if (line.front() == '@') {
            const std::string_view ref = trimStart(line.substr(1), kBlanksTabs);
            if (ref.empty() || ref.find_first_of(" \t") != std::string_view::npos)
                return fail(lineNo, "a reference is one word, such as 1.1.001");
            RawEntry e;
            e.sutra.reference = std::string(ref);
            e.sutra.source = name + ":" + std::to_string(lineNo);
            entries.push_back(std::move(e));
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return fail(lineNo, "expected '@ reference' or 'key: value'");
        if (entries.empty())
            return fail(lineNo, "a value before the first '@ reference'");
        const std::string key(trimEnd(line.substr(0, colon), kBlanksTabsCr));
        RawEntry& e = entries.back();
        if (e.values.count(key))
            return fail(lineNo, "'" + key + "' given twice for " + e.sutra.reference);
        e.values[key] = std::string(trimStart(line.substr(colon + 1), kBlanksTabs));
        e.lines[key] = lineNo;
        currentKey = key;
    }

    for (RawEntry& e : entries) {
        SampleSutra& s = e.sutra;
        // The map is ordered by key, so when several values of one record are bad, the one
        // reported is the first by name and not by line.
        for (const auto& [key, value] : e.values) {
            const int line = e.lines[key];
            if (key == "numbers") {
                std::uint32_t n[4] = {};
                std::string_view rest = value;
                // Each round skips blanks, reads one number and moves `rest` past it. Preset to
                // -1, v fails the range test unless a number was read, and anything left after the
                // fourth is an error.
                for (int i = 0; i < 4; ++i) {
                    rest = trimStart(rest, kBlanksTabs);
                    long v = -1;
                    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
                    if (ec != std::errc() || v < 0 || v > kMaxNum2)
                        return fail(line, "numbers: four whole numbers from 0 to 32767");
                    n[i] = static_cast<std::uint32_t>(v);
                    rest = rest.substr(static_cast<std::size_t>(end - rest.data()));
                }
                if (!trimStart(rest, kBlanksTabs).empty())
                    return fail(line, "numbers: four whole numbers from 0 to 32767");
                s.numbers = {n[0], n[1], n[2], n[3]};
                continue;
            }
            // "sutra.dvn" gives the Devanagari text of slot 1 in place of the shaped one. The
            // length test keeps a bare ".dvn" from yielding an empty view name.
            const bool dvn = key.size() > 4 && key.compare(key.size() - 4, 4, ".dvn") == 0;
            const std::string viewName = dvn ? key.substr(0, key.size() - 4) : key;
            int slot = 0;
            for (const auto& v : kViewKeys)
                if (viewName == v.name)
                    slot = v.slot;
            // Slots 9 and 10 have no Devanagari field, so "translation.dvn" is refused like an
            // unknown key.
            if (slot == 0 || (dvn && slot > 8))
                return fail(line, "unknown key '" + key + "'");
            std::string why;
            if (dvn) {
                if (!sampleValueToDvn(value, s.dvn[slot], &why))
                    return fail(line, why);
                s.hasDvn[slot] = true;
            } else if (!sampleValueToRoman(value, s.roman[slot], &why)) {
                return fail(line, why);
            }
        }
        out.push_back(std::move(s));
    }
    return true;
}

// Lays out one sūtra as its pair of records. Roman fields use the slot number, with the reference
// in field 0; Devanagari fields start at 0 and so use slot - 1. A Devanagari text given in the
// source is taken as it is, otherwise it is shaped from the Roman view.
SutraRecordPair makeSampleRecords(const SampleSutra& sutra)
{
    RomanRecordFields e;
    e[0] = sutra.reference;
    for (int slot = 1; slot <= 10; ++slot)
        e[slot] = sutra.roman[slot];
    e[kKaumudiBlockField] = encodeKaumudiNumbers(sutra.numbers);
    DvnRecordFields d;
    for (int slot = 1; slot <= 8; ++slot)
        // Slots 2 and 3 (Pada-Patha, AnuVritti) list separate words.
        d[slot - 1] = sutra.hasDvn[slot] ? sutra.dvn[slot] : shapeRomanView(sutra.roman[slot], slot == 2 || slot == 3);
    return {joinRomanRecord(e), joinDvnRecord(d)};
}

WordIndexSource makeSampleWordIndex(const std::vector<SampleSutra>& sutras)
{
    // Topics: Sutra, Vartika, Kashika, Siddhanta Kaumudi, Madhya Kaumudi, Laghu Kaumudi.
    constexpr int kTopicSlots[kWordTopicCount] = {1, 4, 5, 6, 7, 8};
    WordIndexSource out;
    for (int t = 0; t < kWordTopicCount; ++t) {
        // The set drops repeated words within a topic; the same word may still appear under
        // several topics.
        std::set<std::string> words;
        for (const SampleSutra& s : sutras)
            romanWords(s.roman[kTopicSlots[t]], words);
        std::vector<std::pair<std::string, std::string>> keyed;
        for (const std::string& w : words) {
            std::string text = w;
            keyed.emplace_back(makeSortKey(text, false), w);
        }
        // Orders by sort key and, where two keys are equal, by the bytes of the word, so the
        // result does not depend on the order of the sūtras.
        std::sort(keyed.begin(), keyed.end());
        std::set<std::string> seenDvn;
        for (const auto& [key, w] : keyed) {
            out.wordsE[t].push_back(w);
            std::string d = shapeRomanView(w);
            // Different Roman words can shape to the same Devanagari text, and only the first is
            // kept. wordsD may therefore be shorter than wordsE, and equal positions in the two
            // lists need not belong together.
            if (!d.empty() && seenDvn.insert(d).second)
                out.wordsD[t].push_back(std::move(d));
        }
    }
    return out;
}

bool buildSampleDataFolder(const SampleDataInputs& inputs, const std::filesystem::path& folder, std::string* error,
                           int* sutraCount)
{
    std::vector<std::filesystem::path> files = inputs.sources;
    // Without a sūtra table the records keep the order of the files, so sorting by name makes the
    // result independent of the order in which the caller lists them.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    std::vector<SampleSutra> written;
    for (const auto& file : files) {
        std::string text;
        if (!readFileBytes(file, text, error))
            return false;
        if (!parseSampleSource(text, file.filename().string(), written, error))
            return false;
    }
    std::vector<SampleSutra> sutras;
    if (inputs.sutraTable.empty()) {
        if (!inputs.numbersTable.empty()) {
            if (error)
                *error = "the Kaumudī numbers need the sūtra table";
            return false;
        }
        // Without a table the written records are the whole data set, and the order check below
        // applies to them directly.
        sutras = std::move(written);
    } else {
        std::string text;
        if (!readFileBytes(inputs.sutraTable, text, error))
            return false;
        if (!parseSutraTable(text, inputs.sutraTable.filename().string(), sutras, error))
            return false;
        // The numbers must be in place before the merge, which compares the written ones with
        // them.
        if (!inputs.numbersTable.empty()) {
            if (!readFileBytes(inputs.numbersTable, text, error))
                return false;
            if (!applyKaumudiNumbers(text, inputs.numbersTable.filename().string(), sutras, error))
                return false;
        }
        if (!mergeWrittenRecords(sutras, written, error))
            return false;
    }
    std::vector<int> previous;
    std::string previousRef;
    for (const SampleSutra& s : sutras) {
        const std::vector<int> order = referenceOrder(s.reference);
        if (order.empty()) {
            if (error)
                *error = s.source + ": the reference " + s.reference + " is not chapter.quarter.number";
            return false;
        }
        // The comparison is strict, so a repeated reference fails as well as one out of order.
        // Parts compare as numbers: 1.1.9 comes before 1.1.10 even without padding.
        if (!previous.empty() && !(previous < order)) {
            if (error)
                *error = s.source + ": " + s.reference + " does not come after " + previousRef
                    + " (sūtras must be in Aṣṭādhyāyī order, each once)";
            return false;
        }
        previous = order;
        previousRef = s.reference;
    }
    if (sutras.size() > static_cast<std::size_t>(kMaxSutras)) {
        if (error)
            *error = "more than " + std::to_string(kMaxSutras) + " sūtras";
        return false;
    }

    // The complete sūtra file is built in memory first, so an error in parsing, ordering or
    // building returns before the folder is created or a file is replaced.
    std::vector<SutraRecordPair> records;
    records.reserve(sutras.size());
    for (const SampleSutra& s : sutras)
        records.push_back(makeSampleRecords(s));
    std::string bytes;
    if (!buildSutraFileBytes(records, kCurrentSutraFileVersion, kDefaultHdrByte8, bytes, error))
        return false;
    std::error_code ec;
    // The result is not tested here; if the folder could not be made, the write that follows fails
    // and reports it.
    std::filesystem::create_directories(folder, ec);
    if (!writeFileAtomically(folder / std::string(kSutraFileName), bytes, error))
        return false;
    if (!writeWordIndexFile(folder / std::string(kWordIndexFileName), makeSampleWordIndex(sutras), error))
        return false;
    // Set only after both files are written; on failure the caller's count keeps its old value.
    if (sutraCount)
        *sutraCount = static_cast<int>(sutras.size());
    return true;
}

} // namespace morvena
