#pragma once

// Small jobs on 8-bit text that many readers share: trimming the ends of a field, small letters of
// Roman bytes, splitting at one separator byte and joining parts. Everything works on bytes as the
// files hold them; nothing here knows a file format.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// The sets of bytes the readers trim. A file format decides which one it uses: the no-break space
// (byte 0xA0) is a field separator in the lexicon tables and is never trimmed.
inline constexpr std::string_view kBlanks = " ";
inline constexpr std::string_view kBlanksTabs = " \t";
// Blanks, tabs and carriage returns: a CR left at a line's end must not change a name or value.
inline constexpr std::string_view kBlanksTabsCr = " \t\r";

// `text` without the bytes of `bytes` at its start, at its end, or at both ends: always a view into
// `text` (an all-trimmed text gives an empty view at its end, or at its start for trimEnd).
std::string_view trimStart(std::string_view text, std::string_view bytes = kBlanks);
std::string_view trimEnd(std::string_view text, std::string_view bytes = kBlanks);
std::string_view trimEnds(std::string_view text, std::string_view bytes = kBlanks);

// Blanks (byte 32) only, at both ends.
std::string_view trimBlanks(std::string_view text);

// A to Z as a to z; every other byte unchanged.
char lowerAscii(char c);
std::string lowerAscii(std::string_view text);
// Whether two texts are equal when A to Z count as a to z.
bool equalNoCaseAscii(std::string_view a, std::string_view b);

// One byte of Roman text in small letters: ASCII letters and the Latin-1 letters that stand for the
// diacritic letters (Á -> á, Ÿ -> ÿ, Š -> š, ¼ -> ½ ...). Other bytes are returned unchanged.
unsigned char lowerRomanByte(unsigned char c);
std::string lowerRoman(std::string_view text);
// Whether `text` begins with `prefix`, Roman letters compared without regard to case.
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// -1, 0 or 1 as std::string_view::compare, Roman letters compared without regard to case.
int compareNoCase(std::string_view a, std::string_view b);

// Splits at every `separator`: two separators in a row give an empty field, and a text without
// one is a single field (an empty text is one empty field).
std::vector<std::string> splitAt(std::string_view text, char separator);
// The same, as views into `text`.
std::vector<std::string_view> splitViewsAt(std::string_view text, char separator);

// The lines of a text as views into it, each without its line end (LF, or CR LF: one CR before
// the LF is dropped). A line end closes a line: a text that ends with one has no empty line after
// it, and an empty text has no line.
std::vector<std::string_view> splitLines(std::string_view text);

// The parts written one after the other, in one allocation. Used also where a one-byte literal
// would stand before a string made on the spot (`"x" + f()`): GCC 12 at -O3 takes the insert at
// the front that operator+ does there for an overlapping copy and warns (-Wrestrict), wrongly;
// appending raises no such warning. A one-byte literal assigned to a string (`s = "x"`) draws the
// same warning, so those places write s.assign(1, 'x').
inline std::string concat(std::initializer_list<std::string_view> parts)
{
    std::size_t size = 0;
    for (std::string_view p : parts)
        size += p.size();
    std::string out;
    out.reserve(size);
    for (std::string_view p : parts)
        out.append(p);
    return out;
}

} // namespace morvena
