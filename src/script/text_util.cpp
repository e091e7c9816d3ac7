/*
 * Trims, folds, compares and splits 8-bit text one byte at a time. Case folding comes in two
 * strengths: the ASCII functions shift A to Z by arithmetic, while the Roman ones look bytes up in
 * a 256-entry table computed at compile time. The trimming and view-splitting functions return
 * views into the caller's buffer, which must outlive them; the folding functions and splitAt
 * return strings of their own.
 */
#include "script/text_util.h"

#include <algorithm>
#include <array>

namespace morvena {

namespace {

constexpr std::array<unsigned char, 256> makeLowerTable()
{
    // Each byte first maps to itself, so the steps after this need to name only the capitals.
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = static_cast<unsigned char>(c - 'A' + 'a');
    // Latin-1 capitals: À..Þ -> à..þ, except the multiplication sign.
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            t[c] = static_cast<unsigned char>(c + 0x20);
    // These pairs do not lie 0x20 apart, so the range loop cannot cover them: 0x8A moves up by
    // 0x10, 0x9F by 0x60 and 0xBA by just 1.
    t[0x8A] = 0x9A; // Š -> š (ṃ)
    t[0x8C] = 0x9C; // Œ -> œ
    t[0x8E] = 0x9E; // Ž -> ž
    t[0x9F] = 0xFF; // Ÿ -> ÿ (ś)
    t[0xBA] = 0xBB; // capital ḹ -> ḹ
    t[0xBC] = 0xBD; // capital ṝ -> ṝ
    return t;
}

constexpr std::array<unsigned char, 256> kLower = makeLowerTable();

} // namespace

std::string_view trimStart(std::string_view text, std::string_view bytes)
{
    // A set of one byte is looked for as that byte: the search for a set of bytes costs several
    // times as much, and the lexicon tables trim every field of every record of blanks.
    const std::size_t first = bytes.size() == 1 ? text.find_first_not_of(bytes[0]) : text.find_first_not_of(bytes);
    return text.substr(first == std::string_view::npos ? text.size() : first);
}

std::string_view trimEnd(std::string_view text, std::string_view bytes)
{
    const std::size_t last = bytes.size() == 1 ? text.find_last_not_of(bytes[0]) : text.find_last_not_of(bytes);
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view trimEnds(std::string_view text, std::string_view bytes)
{
    return trimEnd(trimStart(text, bytes), bytes);
}

std::string_view trimBlanks(std::string_view text)
{
    return trimEnds(text, kBlanks);
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

bool equalNoCaseAscii(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

unsigned char lowerRomanByte(unsigned char c)
{
    return kLower[c];
}

std::string lowerRoman(std::string_view text)
{
    std::string out(text);
    // Plain char may be signed, so a byte such as 0xC1 would become a negative index without the
    // cast to unsigned char.
    for (char& c : out)
        c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    // Checked first because the loop indexes `text` by positions of `prefix`; an empty prefix
    // passes and matches any text.
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (kLower[static_cast<unsigned char>(text[i])] != kLower[static_cast<unsigned char>(prefix[i])])
            return false;
    return true;
}

int compareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = kLower[static_cast<unsigned char>(a[i])];
        const unsigned char y = kLower[static_cast<unsigned char>(b[i])];
        // Unsigned values are compared after folding, so bytes from 0x80 up sort after ASCII.
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // The shared part is equal, so the shorter text comes first: "ab" before "abc".
    return a.size() < b.size() ? -1 : 1;
}

std::vector<std::string_view> splitViewsAt(std::string_view text, char separator)
{
    // The separators are counted first (a search, as the split itself does), so that the list
    // is allocated once.
    std::size_t count = 1;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, at + 1))
        ++count;
    std::vector<std::string_view> fields;
    // Two separators make three fields: "a,,b" needs room for "a", an empty field and "b".
    fields.reserve(count);
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest is added even when empty, so "a," yields "a" and an empty field.
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // With "a\nb\n", `start` reaches 4, the size, after "b" and the loop ends without adding an
    // empty line; a last line lacking LF leaves `start` one past the size, which ends it too.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> splitAt(std::string_view text, char separator)
{
    const std::vector<std::string_view> views = splitViewsAt(text, separator);
    return {views.begin(), views.end()};
}

} // namespace morvena
