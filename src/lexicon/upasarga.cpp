/*
 * Turns the bytes of the upasarga table into data for trees, a meanings grid, captions and a
 * references pop-up. readUpasargaFile delivers trimmed lines; from them loadDBranch builds tree
 * nodes, while findRootBlock cuts out one root's block, which must pass through unquoteBlock
 * before meaningEntries or blockRootName split it at commas. Commas from quoted fields travel as
 * kHeldComma through that split and are restored field by field afterwards. Apart from the file
 * reading, the functions depend on their arguments and fixed tables alone; VerseTicker is the one
 * object that keeps state between calls.
 */
#include "lexicon/upasarga.h"

#include "corpus/atomic_write.h"
#include "lexicon/ganapatha.h"
#include "script/text_util.h"

#include <cmath>
#include <cstdlib>

namespace morvena {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// A short line reads as if its absent fields were empty. The result is a view into `fields`, so it
// must not outlive that vector; callers that keep the text copy it into a string.
std::string_view fieldOf(const std::vector<std::string>& fields, std::size_t n)
{
    return n < fields.size() ? std::string_view(fields[n]) : std::string_view();
}

// Numeric value of the digits a text begins with (blanks skipped); 0 for none.
long leadingValue(std::string_view s)
{
    // Signs are not read: "-5" gives 0, as does text that begins with a letter. Leading zeros
    // vanish, so "0023" gives 23.
    s = trimBlanks(s);
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
        if (v > 1'000'000'000)
            break;
    }
    return v;
}

} // namespace

const std::array<std::string_view, kUpasargaCount>& upasargaRoman()
{
    // Position is the only link between this list and upasargaDvn: entry i of one must be the same
    // upasarga as entry i of the other. Inserting or reordering here without doing the same there
    // would show wrong glyphs in the trees.
    static const std::array<std::string_view, kUpasargaCount> list = {
        "pra", "par\xE1", "apa", "sam", "anu", "ava", "nis", "nir", "dus", "dur", "vi",
        "\xE1\xFE", "ni", "adhi", "api", "ati", "su", "ud", "abhi", "prati", "pari", "upa",
    };
    return list;
}

const std::array<std::string_view, kUpasargaCount>& upasargaDvn()
{
    // Some strings are cut into adjacent literals because a \x escape takes in every hex digit
    // that follows it. Written as one piece, "\xF2" "d" would be read as the escape \xF2d instead
    // of a byte and the letter d. Keep the cuts before a to f, A to F and digits when editing.
    static const std::array<std::string_view, kUpasargaCount> list = {
        "\xD2\xF2",
        "g\xF2h\xF2",
        "D\xF2g\xF2",
        "k\xF2" "c\xF2" "d",
        "D\xF2r\xF2" "f",
        "D\xF2J\xF2",
        "\xF2" "er\xF2k\xF2" "d",
        "\xF2" "er\xF2hd",
        "ofk\xF2" "d",
        "ofhd",
        "\xF2" "eJ\xF2",
        "D\xF2\xF2*d",
        "\xF2" "er\xF2",
        "D\xF2\xF2" "eO\xF2",
        "D\xF2\xF2" "eg\xF2",
        "D\xF2\xF2" "ej\xF2",
        "k\xF2" "f",
        "God",
        "D\xF2\xF2" "eY\xF2",
        "\xD2\xF2\xF2" "ej\xF2",
        "g\xF2\xF2" "eh",
        "Gg\xF2",
    };
    return list;
}

std::optional<int> upasargaIndex(std::string_view roman)
{
    const auto& list = upasargaRoman();
    for (int i = 0; i < kUpasargaCount; ++i) {
        if (list[i] == roman)
            return i;
    }
    return std::nullopt;
}

std::string restoreCommas(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Near the end of the text compare looks only at the characters that remain, so a final
        // "." cannot match or read past the end.
        if (text.compare(i, kHeldComma.size(), kHeldComma) == 0) {
            out.push_back(',');
            // The loop's own ++i covers the last character of the mark, so only the rest of its
            // length is added here.
            i += kHeldComma.size() - 1;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// As an example, 1,"a,b",c becomes 1,a.\b,c, which splitAt then cuts into three fields instead of
// four. restoreCommas turns the middle one back into a,b. The result holds at least one line, even
// for an empty block.
std::vector<std::string> unquoteBlock(std::string_view block)
{
    std::string text;
    text.reserve(block.size() + 16);
    // A quote opens a field only directly after a comma. One at the very start of the block, or in
    // the middle of a field, is ordinary text.
    std::size_t open = block.find(",\"");
    if (open == std::string_view::npos) {
        text.assign(block);
    } else {
        // The copied part includes the comma but not the quote after it, so the field boundary
        // survives while the quote is dropped.
        text.append(block.substr(0, open + 1));
        while (true) {
            const std::size_t fieldStart = open + 2; // after the opening quote
            std::size_t close = block.find('"', fieldStart);
            // A quote directly followed by two more stays in the field with them.
            while (close != std::string_view::npos && block.compare(close, 3, "\"\"\"") == 0)
                close = block.find('"', close + 3);
            const std::size_t fieldEnd = close == std::string_view::npos ? block.size() : close;
            for (char c : block.substr(fieldStart, fieldEnd - fieldStart)) {
                if (c == ',')
                    text.append(kHeldComma);
                else
                    text.push_back(c);
            }
            if (close == std::string_view::npos)
                break; // an unclosed quote holds the rest of the block
            // The search starts after the closing quote, so each round moves forward and a comma
            // inside the field just handled cannot open another one.
            const std::size_t next = block.find(",\"", close + 1);
            if (next == std::string_view::npos) {
                text.append(block.substr(close + 1));
                break;
            }
            text.append(block.substr(close + 1, next + 1 - (close + 1)));
            open = next;
        }
    }

    // One pass: every doubled line break becomes one.
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Pairs are taken from left to right and the result is not scanned again: three breaks in
        // a row become two, which leaves one blank line. meaningEntries skips such lines.
        if (text.compare(i, 4, "\r\n\r\n") == 0) {
            joined.append(kCrLf);
            i += 4;
        } else {
            joined.push_back(text[i++]);
        }
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = joined.find(kCrLf, start);
        if (end == std::string::npos) {
            lines.emplace_back(joined.substr(start));
            break;
        }
        lines.emplace_back(joined.substr(start, end - start));
        start = end + kCrLf.size();
    }
    return lines;
}

std::vector<std::string> upasargaLines(std::string_view fileBytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test is <= so that the empty piece after a final line break is also produced, then
    // removed below. "a\r\n" thus gives one line, and empty input gives one empty line.
    while (start <= fileBytes.size()) {
        std::size_t end = fileBytes.find(kCrLf, start);
        if (end == std::string_view::npos)
            end = fileBytes.size();
        lines.emplace_back(trimBlanks(fileBytes.substr(start, end - start)));
        start = end + kCrLf.size();
    }
    // A file that ends with its line break has no line after it.
    if (!lines.empty() && lines.back().empty() && fileBytes.size() >= 2 && fileBytes.ends_with(kCrLf))
        lines.pop_back();
    return lines;
}

bool readUpasargaFile(const std::filesystem::path& path, std::vector<std::string>* lines, std::string* message)
{
    // Cleared before any check, so a failed read leaves the caller with no lines from an earlier
    // table. Both pointers must be valid; *message is written on failure only.
    lines->clear();
    std::string bytes;
    std::string error;
    std::error_code ec;
    // The error_code form of exists does not throw on a file system error; such an error counts as
    // a missing file.
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        *message = "The upasarga table \"" + path.filename().string() + "\" is missing: it could not be unpacked from "
            + std::string(kUpadhatuLimits.packedName) + ", which is missing or damaged.";
        return false;
    }
    // The size limit goes along with the read, so the line count below is taken from text already
    // held to kUpadhatuLimits.maxBytes.
    if (!readFileBytes(path, bytes, &error, kUpadhatuLimits.maxBytes)) {
        *message = "The upasarga table \"" + path.filename().string() + "\" could not be read: " + error;
        return false;
    }
    if (bytes.empty()) {
        *message = "The upasarga table \"" + path.filename().string() + "\" is empty.";
        return false;
    }
    std::vector<std::string> read = upasargaLines(bytes);
    // The count takes in the header and blank lines. Lines are collected in a local vector first,
    // so a table over the limit never reaches the caller.
    if (read.size() > kUpadhatuLimits.maxRecords) {
        *message = "The upasarga table in " + std::string(kUpadhatuLimits.packedName) + " is damaged: it holds "
            + std::to_string(read.size()) + " lines, more than such a table can have.";
        return false;
    }
    *lines = std::move(read);
    return true;
}

std::optional<std::string> findRootBlock(const std::vector<std::string>& lines, std::string_view code)
{
    // Every string starts with the empty string, so without this test an empty code would match
    // the first line.
    if (code.empty())
        return std::nullopt;
    std::size_t i = 0;
    while (i < lines.size() && !std::string_view(lines[i]).starts_with(code))
        ++i;
    if (i == lines.size())
        return std::nullopt;
    std::string block = lines[i];
    // Starting one past the root's line keeps that line, which itself begins with "1", from ending
    // its own block at once.
    for (++i; i < lines.size() && !lines[i].starts_with('1'); ++i) {
        block.append(kCrLf);
        block.append(lines[i]);
    }
    return block;
}

// Lines are gathered into one pending block, and each block is unquoted and turned into nodes when
// the next one starts or the table ends. Nodes therefore come out in file order, grouped under
// their root.
std::vector<UpasargaNode> loadDBranch(const std::vector<std::string>& lines, std::string_view dCode)
{
    std::vector<UpasargaNode> nodes;
    // Only a bare "1" asks for all roots; a gaṇa code such as "101" has the value 101 and selects
    // by its three characters.
    const bool allRoots = leadingValue(dCode) == 1 && trimBlanks(dCode).size() <= 1;
    auto process = [&nodes](const std::string& block) {
        std::string code;
        int n = 0;
        for (const std::string& line : unquoteBlock(block)) {
            const std::vector<std::string> fields = splitAt(trimBlanks(line), ',');
            const std::string_view f0 = fieldOf(fields, 0);
            if (!f0.empty()) {
                code.assign(trimBlanks(f0));
                n = 0; // a new root line starts its own numbering
                continue;
            }
            const std::string_view f3 = fieldOf(fields, 3);
            // A line without an upasarga continues the entry above and makes no node. With no root
            // code seen yet there is no parent key to give, so text before the first root is
            // dropped.
            if (f3.empty() || code.empty())
                continue;
            ++n;
            UpasargaNode node;
            node.parentKey = "P" + code;
            // The number follows the code directly: the second upasarga line of root 1010023 gets
            // "C10100232". An upasarga named twice in a block gives two nodes, kept apart by n.
            node.key = "C" + code + std::to_string(n);
            node.roman.assign(trimBlanks(f3));
            const std::optional<int> idx = upasargaIndex(node.roman);
            node.dvn = idx ? std::string(upasargaDvn()[*idx]) : node.roman;
            node.tag = node.roman;
            nodes.push_back(std::move(node));
        }
    };

    std::string pending;
    bool inside = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // In gaṇa mode the first three characters must equal dCode exactly, so a code of another
        // length does not select a gaṇa.
        const bool starts = allRoots ? line.starts_with('1') : std::string_view(line).substr(0, 3) == dCode;
        if (starts) {
            if (!pending.empty())
                process(pending);
            pending = line;
            inside = true;
        } else if (allRoots || (inside && line.starts_with(",,,"))) {
            // With all roots wanted, every line up to the next root belongs to the block. In gaṇa
            // mode only ",,," lines directly following the chosen root or its continuations are
            // taken.
            pending.append(kCrLf);
            pending.append(line);
        } else {
            // A line of another gaṇa closes the run, so the ",,," lines after it are not added to
            // the last chosen root.
            inside = false;
        }
    }
    // No later root line triggers the final block, so it is handled here.
    if (!pending.empty())
        process(pending);
    return nodes;
}

// Accepts an optional leading sign, digits and at most one point; for other text the argument
// comes back untrimmed and without the added ".". Blank input gives an empty string.
std::string formatSerial(std::string_view lastThree)
{
    const std::string_view t = trimBlanks(lastThree);
    if (t.empty())
        return std::string();
    std::size_t digits = 0;
    bool point = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else if (!((c == '-' || c == '+') && i == 0))
            return std::string(lastThree);
    }
    // A lone sign or point passes the character test but is no number.
    if (digits == 0)
        return std::string(lastThree);
    const double v = std::strtod(std::string(t).c_str(), nullptr);
    // llround takes halves away from zero, unlike roundHalfEven: "2.5" gives "3.".
    return std::to_string(static_cast<long long>(std::llround(v))) + ".";
}

std::string blockRootName(const std::vector<std::string>& blockLines)
{
    if (blockLines.empty())
        return std::string();
    const std::vector<std::string> fields = splitAt(trimBlanks(blockLines.front()), ',');
    return std::string(trimBlanks(fieldOf(fields, 2)));
}

// Expects lines from unquoteBlock; raw lines would be split at the commas inside quoted fields,
// shifting every later field.
std::vector<MeaningEntry> meaningEntries(const std::vector<std::string>& blockLines, std::string_view upasarga,
                                         bool child)
{
    std::vector<MeaningEntry> entries;
    bool open = false;
    for (const std::string& raw : blockLines) {
        const std::string_view line = trimBlanks(raw);
        if (line.empty())
            continue; // blank lines are no part of a block
        const std::vector<std::string> fields = splitAt(line, ',');
        const std::string_view f3 = fieldOf(fields, 3);
        if (!child) {
            // The first upasarga line ends the root's own entries, and nothing after it can belong
            // to them.
            if (!f3.empty())
                break;
        } else if (!f3.empty()) {
            // Each named upasarga reopens or closes the group. With lines vi, (empty), pra,
            // (empty), vi and a request for "vi", the first, second and fifth are taken. The root
            // line comes before any name and is skipped.
            open = f3 == upasarga;
            if (!open)
                continue;
        } else if (!open) {
            continue;
        }
        MeaningEntry e;
        const std::string_view f4 = trimBlanks(fieldOf(fields, 4));
        // A longer entry number is cut to its tail before formatting: "1010023005" gives "005",
        // then "5.".
        e.serial = formatSerial(f4.size() > 3 ? f4.substr(f4.size() - 3) : f4);
        // Commas are restored only now, after the split; done earlier they would break the field
        // apart.
        e.english = restoreCommas(trimBlanks(fieldOf(fields, 5)));
        e.englishRefs = restoreCommas(trimBlanks(fieldOf(fields, 6)));
        e.hindi = restoreCommas(trimBlanks(fieldOf(fields, 7)));
        e.hindiRefs = restoreCommas(fieldOf(fields, 8));
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string referencesCell(std::string_view englishRefs, std::string_view hindiDvn)
{
    const std::string_view en = trimBlanks(englishRefs);
    if (en.empty())
        return std::string();
    std::string cell(en);
    // The two lists are joined by the held mark, not a plain comma, since the commas within them
    // have been restored already. An empty Hindi list leaves the mark at the end.
    cell.append(kHeldComma);
    cell.append(hindiDvn);
    return cell;
}

std::string referenceOfKey(std::string_view key)
{
    // The gaṇa takes characters 2 and 3 and the serial starts at 4, so five characters are the
    // least that yield both parts.
    if (key.size() < 5)
        return std::string();
    return std::to_string(leadingValue(key.substr(2, 2))) + "." + std::to_string(leadingValue(key.substr(4)));
}

RootCaptions rootCaptions(std::string_view nodeText, std::string_view key, std::string_view tag, int tree)
{
    const std::vector<std::string> f = splitAt(tag, ',');
    auto field = [&f](std::size_t n) { return std::string(fieldOf(f, n)); };
    std::string r, r1;
    // r is the name shown first and r1 the one in brackets. The node's own text supplies r in tree
    // 0 and r1 in tree 2; in trees 1 and 3 both come from the Tag, whose fields 4 and 5 change
    // places between the two. Any other tree number is treated as 0.
    switch (tree) {
    case 1: r = field(4); r1 = field(5); break;
    case 2: r = field(4); r1 = std::string(nodeText); break;
    case 3: r = field(5); r1 = field(4); break;
    default: r = std::string(nodeText); r1 = field(4); break;
    }
    RootCaptions c;
    c.rootName = r;
    // For key "P1010023" with names R and S this gives " R (S)  1.23".
    c.info = " " + r + " (" + r1 + ")  " + referenceOfKey(key);
    c.vikarana.assign(trimBlanks(fieldOf(f, 2)));
    const std::string_view pada = trimBlanks(fieldOf(f, 0));
    c.pada = pada == "p" ? "Parasmaipada" : pada == "a" ? "Atmanepada" : pada == "u" ? "Ubhayapada" : std::string(pada);
    const std::string_view it = trimBlanks(fieldOf(f, 1));
    c.it = (it == "a" ? std::string("Ani\xFD") : it == "s" ? std::string("Se\xFD")
            : it == "v" ? std::string("Ve\xFD") : std::string(it)) + "  ";
    return c;
}

// For example, "1.2,3.4,RV 1.2,5" gives "1.2,3.4", a line break, then "RV 1.2, 5". Commas before
// the first break get no blank, but when no item starts a line, every comma gets one: "1,2"
// becomes "1, 2".
std::string breakRefLines(std::string_view text)
{
    if (text.empty() || text.back() == ',')
        return std::string(text);
    const std::vector<std::string> items = splitAt(text, ',');
    auto startsLine = [](std::string_view item) {
        std::size_t i = 0;
        while (i < item.size() && item[i] == ' ')
            ++i;
        // The cast matters: accented Roman letters are bytes above 0x7F, which are negative where
        // char is signed and would then compare below '9'.
        return i < item.size() && static_cast<unsigned char>(item[i]) > '9';
    };
    std::size_t firstBreak = 0;
    // Item 0 has no comma before it and cannot be a break, which leaves 0 free to mean that none
    // was found.
    for (std::size_t k = 1; k < items.size(); ++k) {
        if (startsLine(items[k])) {
            firstBreak = k;
            break;
        }
    }
    std::string out;
    std::size_t from = 0;
    if (firstBreak > 0) {
        // Everything before the first break stays as written.
        for (std::size_t k = 0; k < firstBreak; ++k) {
            if (k > 0)
                out.push_back(',');
            out.append(items[k]);
        }
        from = firstBreak;
    }
    for (std::size_t k = from; k < items.size(); ++k) {
        // The first item of the whole text gets no separator; the item at firstBreak gets its line
        // break here, as the copied part before it ends without one.
        if (k > from || firstBreak > 0) {
            if (k == from || startsLine(items[k]))
                out.append(kCrLf);
            else
                out.append(", ");
        }
        out.append(trimBlanks(items[k]));
    }
    return out;
}

PopupPlace placeRefPopup(int refX, int refY, int boxWidth, int boxHeight, int gridRight, int gridBottom)
{
    // Each axis is decided alone, and a box that just touches the edge stays. With refX 5000,
    // width 3000 and gridRight 7000, 8000 passes the edge and left becomes 1880. The result is not
    // held at 0, so it can be negative.
    PopupPlace p{refX, refY};
    if (refX + boxWidth > gridRight)
        p.left = refX - boxWidth - 120;
    if (refY + boxHeight > gridBottom)
        p.top = refY - boxHeight - 120;
    return p;
}

int zoomPointSize(int step)
{
    // Steps outside the range take the nearest end: -1 gives 12 points and 7 gives 18.
    if (step < 0)
        step = 0;
    if (step >= kZoomSteps)
        step = kZoomSteps - 1;
    return roundHalfEven(12 + 1.5 * step);
}

int treeIndexFor(bool devanagari, bool withItMarker)
{
    // Script and marker act as two bits, matching the tree numbers rootCaptions expects:
    // Devanagari with the marker is 1 + 2 = 3.
    return (devanagari ? 1 : 0) + (withItMarker ? 2 : 0);
}

namespace {

// Indexed by page, then by line; kDevanagari has the same shape because tick uses one page index
// for both.
constexpr std::string_view kEnglish[2][2] = {
    {"The upasargas forcibly alter the meanings of roots",
     "As for example: prah\xE1ra, \xE1h\xE1ra, sa\x9Ah\xE1ra, vih\xE1ra and parih\xE1ra"},
    {"Some upasargas contradict the meaning of a dh\xE1tu",
     "Some endorse, some intensify, yet others are superfluous."},
};

constexpr std::string_view kDevanagari[2][2] = {
    {"Gg\xF2k\xF2|\xF2tC\xF2 O\xF2\xF2jJ\xF2L\xF2\xF2t u\xF2q\xF2\xF2or\xB3\xF2$\xF2 r\xF2\xF2m\xB3\xF2j\xF2nz",
     "\xD2\xF2}\xF2h\xF2}\xF2hk\xF2" "b}\xF2h\xF2" "eJ\xF2}\xF2hg\xF2\xF2" "eh}\xF2hJ\xF2j\xF2" "dzz"},
    {"O\xF2\xF2jJ\xF2L\xF2\xA5 u\xF2\xF2O\xF2j\xF2n i\xF2\xC0\xF2" "eM\xAE\xF2j\xF2" "d, i\xF2\xC0\xF2"
     "eM\xAE\xF2j\xF2" "d j\xF2" "c\xF2r\xF2" "fJ\xF2j\xF2&&j\xF2nz",
     "j\xF2" "c\xF2nJ\xF2 \xF2" "eJ\xF2\xF2" "eM\xF2r\xF2\xE4\xEE\xF2r\xB3\xF2\xF2n\xE7r\xF2L\xF2&i\xF2\xC0\xF2n\xE7r\xB3"
     "\xF2\xEB \xD2\xF2\xB3\xF2" "fl\xB3\xF2j\xF2nzz"},
};

} // namespace

TickerLines VerseTicker::initial()
{
    // Leaves the object's state alone, so the first tick still starts with English page 1.
    return {false, std::string(kDevanagari[0][0]), std::string(kDevanagari[0][1])};
}

TickerLines VerseTicker::tick()
{
    // Covers both the starting value 0 and the 3 reached after English page 2.
    if (page_ < 1 || page_ > 2)
        page_ = 1;
    english_ = !english_;
    const int p = page_ - 1;
    if (english_) {
        // The page moves on only after an English showing, so the Devanagari that follows is
        // already the next page. p was taken before this step, so the English lines still come
        // from the current one.
        ++page_;
        return {true, std::string(kEnglish[p][0]), std::string(kEnglish[p][1])};
    }
    return {false, std::string(kDevanagari[p][0]), std::string(kDevanagari[p][1])};
}

} // namespace morvena
