#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvena {

// The display codec: the only place where the program's 8-bit Sanskrit texts meet Unicode.
// Stored text stays in its bytes; these functions turn it into UTF-8 for the screen and turn
// what the user types on screen back into bytes.

// RomanEncoding bytes -> UTF-8 IAST, one character per byte for all 256 byte values. The
// diacritic letters show as their transliteration letters (á -> ā, ÿ -> ś, Ÿ -> Ś ...), byte 135
// shows as "→", every other byte as its Windows-1252 character (an unassigned slot as the C1
// control character of the same value), so every byte has its own character.
std::string romanToIast(std::string_view romanBytes);

// The same text as UTF-16, written to `out`: every character lies in the Basic Multilingual Plane,
// so there is one unit per byte and `out` must hold romanBytes.size() units. For a screen text
// made without going through UTF-8.
void romanToIastUtf16(std::string_view romanBytes, char16_t* out);

// The exact inverse of romanToIast. Letters typed decomposed (a base letter followed by combining
// marks) are composed first. A character that no byte shows becomes '?', and *exact (when given)
// is set to false; otherwise it is set to true.
std::string iastToRoman(std::string_view utf8, bool* exact = nullptr);

// IAST typed by the user into a box whose text is a Sanskrit word (the word boxes of the tools, the
// index beside them): iastToRoman, but ṁ (U+1E41, capital U+1E40), the anusvāra as ISO 15919 and
// many keyboards write it, is read as ṃ. iastToRoman keeps ṁ as the sign of its own byte, which
// stored texts use for the anunāsika mark.
std::string typedIastToRoman(std::string_view utf8, bool* exact = nullptr);

// A word typed into a word box or given on the command line, read as every word box reads it:
// typedIastToRoman, with the blanks (U+0020) at both ends trimmed. A character that no byte shows, and
// a control character (a line end, a tab ...), which no word holds, leave the word unread: `roman`
// is then empty, `badAt` the 1-based number of the first such character among the Unicode
// characters of the text as given, and `badCharacter` that character. The iastToRoman above keeps
// every byte, control bytes included, for stored texts that hold them.
struct TypedWord {
    std::string roman;
    std::size_t badAt = 0; // 0: read
    char32_t badCharacter = 0;
    bool read() const { return badAt == 0; }
};
TypedWord readTypedWord(std::string_view utf8);

// U+0000 to U+001F and U+007F to U+009F.
bool isControlCharacter(char32_t cp);

// DvnCode letter codes -> Unicode Devanagari (UTF-8): consonants, nukta letters, virama, vowel
// signs, independent vowels, bindus, avagraha and danda. Script switches write nothing; any other
// byte is the glyph byte the shaper copies unchanged and reads as that glyph.
std::string dvnCodesToUnicode(std::string_view dvnCodes);

// DvnEncoding glyph bytes (visual order) -> Unicode Devanagari (UTF-8, logical order). The reverse
// map is derived from the shaper's own glyph tables. A byte that is no glyph decodes to U+FFFD.
std::string dvnGlyphsToUnicode(std::string_view glyphBytes);

// Typed Unicode Devanagari -> RomanEncoding bytes, through the letter codes, written so that the
// shaper reads back the same letters. Characters the Roman encoding cannot hold become '?'.
std::string unicodeDvnToRoman(std::string_view utf8);

// Typed Unicode Devanagari -> DvnEncoding glyph bytes: convertToDvn(unicodeDvnToRoman(utf8)).
std::string unicodeDvnToGlyphs(std::string_view utf8);

} // namespace morvena
