// RomanEncoding bytes <-> IAST in UTF-8.

#include "script/display_codec.h"
#include "script/display_codec_utf8.h"
#include "script/text_util.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace morvena {
namespace {

using codec_detail::appendUtf8;
using codec_detail::nextUtf8;

// The screen character of every byte. Built from Windows-1252; the letters of the Roman
// encoding then get their transliteration letters. ã / Ã (the letter after e) show as ē / Ē and
// ì / Ì (the letter after o) as ō / Ō, as in the Dravidian orders where ē and ō follow e and o;
// the sign after ṃ (° / ¯) shows as ṁ / Ṁ, the sign after h (¿ / ¾) as ḻ / Ḻ. None of these
// letters is the Windows-1252 character of another byte, so the table stays one-to-one.
constexpr std::array<char32_t, 256> buildRomanTable() {
    std::array<char32_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        t[b] = static_cast<char32_t>(b); // ASCII, C0 and C1 controls, Latin-1
    }
    constexpr char32_t cp1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
    };
    for (int i = 0; i < 32; ++i) {
        t[0x80 + i] = cp1252[i];
    }

    struct Letter {
        unsigned char byte;
        char32_t shown;
    };
    constexpr Letter letters[] = {
        {225, 0x0101}, {193, 0x0100}, // á Á -> ā Ā
        {229, 0x012B}, {197, 0x012A}, // å Å -> ī Ī
        {237, 0x016B}, {205, 0x016A}, // í Í -> ū Ū
        {248, 0x1E5B}, {216, 0x1E5A}, // ø Ø -> ṛ Ṛ
        {189, 0x1E5D}, {188, 0x1E5C}, // ½ ¼ -> ṝ Ṝ
        {243, 0x1E37}, {211, 0x1E36}, // ó Ó -> ḷ Ḷ
        {187, 0x1E39}, {186, 0x1E38}, // » º -> ḹ Ḹ
        {227, 0x0113}, {195, 0x0112}, // ã Ã -> ē Ē
        {236, 0x014D}, {204, 0x014C}, // ì Ì -> ō Ō
        {154, 0x1E43}, {138, 0x1E42}, // š Š -> ṃ Ṃ
        {176, 0x1E41}, {175, 0x1E40}, // ° ¯ -> ṁ Ṁ
        {242, 0x1E25}, {210, 0x1E24}, // ò Ò -> ḥ Ḥ
        {254, 0x1E45}, {222, 0x1E44}, // þ Þ -> ṅ Ṅ
        {253, 0x1E6D}, {221, 0x1E6C}, // ý Ý -> ṭ Ṭ
        {240, 0x1E0D}, {208, 0x1E0C}, // ð Ð -> ḍ Ḍ
        {245, 0x1E47}, {213, 0x1E46}, // õ Õ -> ṇ Ṇ
        {255, 0x015B}, {159, 0x015A}, // ÿ Ÿ -> ś Ś
        {250, 0x1E63}, {218, 0x1E62}, // ú Ú -> ṣ Ṣ
        {191, 0x1E3B}, {190, 0x1E3A}, // ¿ ¾ -> ḻ Ḻ
        {135, 0x2192},                // the arrow that stands for a rule operator
    };
    for (const Letter& l : letters) {
        t[l.byte] = l.shown;
    }
    return t;
}

constexpr std::array<char32_t, 256> kRomanTable = buildRomanTable();

const std::unordered_map<char32_t, unsigned char>& reverseTable() {
    static const std::unordered_map<char32_t, unsigned char> reverse = [] {
        std::unordered_map<char32_t, unsigned char> m;
        for (int b = 0; b < 256; ++b) {
            m.emplace(kRomanTable[b], static_cast<unsigned char>(b));
        }
        return m;
    }();
    return reverse;
}

// Canonical compositions of the transliteration letters, for text typed or pasted decomposed
// (base letter + combining marks). Marks are applied one at a time, so r + dot below + macron
// gives ṛ and then ṝ.
struct Composition {
    char32_t base;
    char32_t mark;
    char32_t composed;
};
constexpr Composition kCompositions[] = {
    {U'a', 0x0304, 0x0101}, {U'A', 0x0304, 0x0100}, {U'i', 0x0304, 0x012B}, {U'I', 0x0304, 0x012A},
    {U'u', 0x0304, 0x016B}, {U'U', 0x0304, 0x016A}, {U'e', 0x0304, 0x0113}, {U'E', 0x0304, 0x0112},
    {U'o', 0x0304, 0x014D}, {U'O', 0x0304, 0x014C}, {U'r', 0x0323, 0x1E5B}, {U'R', 0x0323, 0x1E5A},
    {0x1E5B, 0x0304, 0x1E5D}, {0x1E5A, 0x0304, 0x1E5C}, {U'l', 0x0323, 0x1E37}, {U'L', 0x0323, 0x1E36},
    {0x1E37, 0x0304, 0x1E39}, {0x1E36, 0x0304, 0x1E38}, {U'm', 0x0323, 0x1E43}, {U'M', 0x0323, 0x1E42},
    {U'm', 0x0307, 0x1E41}, {U'M', 0x0307, 0x1E40}, {U'h', 0x0323, 0x1E25}, {U'H', 0x0323, 0x1E24},
    {U'n', 0x0307, 0x1E45}, {U'N', 0x0307, 0x1E44}, {U'n', 0x0303, 0x00F1}, {U'N', 0x0303, 0x00D1},
    {U't', 0x0323, 0x1E6D}, {U'T', 0x0323, 0x1E6C}, {U'd', 0x0323, 0x1E0D}, {U'D', 0x0323, 0x1E0C},
    {U'n', 0x0323, 0x1E47}, {U'N', 0x0323, 0x1E46}, {U's', 0x0301, 0x015B}, {U'S', 0x0301, 0x015A},
    {U's', 0x0323, 0x1E63}, {U'S', 0x0323, 0x1E62}, {U'l', 0x0331, 0x1E3B}, {U'L', 0x0331, 0x1E3A},
};

bool isCombiningMark(char32_t cp) {
    return cp >= 0x0300 && cp <= 0x036F;
}

char32_t compose(char32_t base, char32_t mark) {
    for (const Composition& c : kCompositions) {
        if (c.base == base && c.mark == mark) {
            return c.composed;
        }
    }
    return 0;
}

} // namespace

std::string romanToIast(std::string_view romanBytes) {
    std::string out;
    out.reserve(romanBytes.size() * 2);
    for (char c : romanBytes) {
        appendUtf8(out, kRomanTable[static_cast<unsigned char>(c)]);
    }
    return out;
}

void romanToIastUtf16(std::string_view romanBytes, char16_t* out) {
    static_assert(std::all_of(kRomanTable.begin(), kRomanTable.end(),
                              [](char32_t cp) { return cp < 0xD800 || (cp > 0xDFFF && cp <= 0xFFFF); }),
                  "every byte shows as one UTF-16 unit");
    for (std::size_t i = 0; i < romanBytes.size(); ++i) {
        out[i] = static_cast<char16_t>(kRomanTable[static_cast<unsigned char>(romanBytes[i])]);
    }
}

namespace {

// Reads `utf8` one character at a time, folding following combining marks into a letter while a
// composition exists, and hands each character to `take` with the 1-based number of its first
// code point in the text.
template <typename Take>
void readCharacters(std::string_view utf8, Take take) {
    std::size_t pos = 0;
    std::size_t number = 0;
    while (pos < utf8.size()) {
        char32_t cp = nextUtf8(utf8, pos);
        const std::size_t at = ++number;
        while (pos < utf8.size()) {
            std::size_t peek = pos;
            const char32_t mark = nextUtf8(utf8, peek);
            if (!isCombiningMark(mark)) {
                break;
            }
            const char32_t composed = compose(cp, mark);
            if (composed == 0) {
                break;
            }
            cp = composed;
            pos = peek;
            ++number;
        }
        take(cp, at);
    }
}

// A letter typed by the user, as the word boxes read it: ṁ (U+1E41, capital U+1E40), the anusvāra
// as ISO 15919 and many keyboards write it, is ṃ. Stored texts keep ṁ as the sign of its own byte
// (the anunāsika mark of the sūtra texts), so only typed words read it so.
char32_t typedLetter(char32_t cp) {
    if (cp == 0x1E41)
        return 0x1E43;
    if (cp == 0x1E40)
        return 0x1E42;
    return cp;
}

// The bytes of `utf8`, each character taken as `letter` reads it; '?' for one no byte shows.
template <typename Letter>
std::string toRoman(std::string_view utf8, bool* exact, Letter letter) {
    const auto& reverse = reverseTable();
    std::string out;
    out.reserve(utf8.size());
    bool allKnown = true;
    readCharacters(utf8, [&](char32_t cp, std::size_t) {
        const auto it = reverse.find(letter(cp));
        if (it != reverse.end()) {
            out.push_back(static_cast<char>(it->second));
        } else {
            out.push_back('?');
            allKnown = false;
        }
    });
    if (exact != nullptr) {
        *exact = allKnown;
    }
    return out;
}

} // namespace

std::string iastToRoman(std::string_view utf8, bool* exact) {
    return toRoman(utf8, exact, [](char32_t cp) { return cp; });
}

std::string typedIastToRoman(std::string_view utf8, bool* exact) {
    return toRoman(utf8, exact, typedLetter);
}

TypedWord readTypedWord(std::string_view utf8) {
    const auto& reverse = reverseTable();
    TypedWord word;
    word.roman.reserve(utf8.size());
    readCharacters(utf8, [&](char32_t cp, std::size_t at) {
        if (word.badAt != 0) {
            return;
        }
        const auto it = reverse.find(typedLetter(cp));
        if (it == reverse.end() || isControlCharacter(cp)) {
            word.badAt = at;
            word.badCharacter = cp;
            return;
        }
        word.roman.push_back(static_cast<char>(it->second));
    });
    if (word.badAt != 0) {
        word.roman.clear();
        return word;
    }
    word.roman = std::string(trimBlanks(word.roman));
    return word;
}

bool isControlCharacter(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

} // namespace morvena
