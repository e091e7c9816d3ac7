// Roman text to letter codes: which letters make one consonant, when a vowel
// becomes a vowel sign, where a virama goes, and how blanks, digits and
// punctuation between words are carried over.

#include <gtest/gtest.h>

#include "script/shaper.h"
#include "shaper_test_support.h"

namespace morvena {
namespace {

using test::bytes;
using test::dec;
using test::roman;

struct CodeCase {
    const char* roman;  // UTF-8 of the Windows-1252 characters
    std::string codes;
};

TEST(ShaperParse, CodeStringsOfShortTexts) {
    const CodeCase cases[] = {
        {"ka", bytes({183})},
        {"k", bytes({183, 247})},
        {"kha", bytes({185})},
        {"Kha", bytes({185})},
        {"kHa", bytes({185})},
        {"kúa", bytes({183, 247, 225})},
        {"rája", bytes({218, 230, 193})},
        {"ai", bytes({177})},
        {"kai", bytes({183, 241})},
        {"kau", bytes({183, 245})},
        {"AI", bytes({177})},
        {"tat api", bytes({204, 204, 210, 231})},
        {"tat ca", bytes({204, 204, 247, 191})},
        {"tat  ca", bytes({204, 204, 247, 32, 191})},
        {"1.2", bytes({49, 46, 50})},
        {"ka.", bytes({183, 251})},
        {"k.", bytes({183, 247, 251})},
        {"so'ham", bytes({226, 243, 249, 227, 215, 247})},
        {"rámaò", bytes({218, 230, 215, 163})},
        {"k ", bytes({183, 247, 247})},
        {"", ""},
        // A blank between a consonant and a consonant joins the two words.
        {"k ha", bytes({183, 247, 227})},
        // Capitals of ś and ṃ are the bytes 159 and 138.
        {"Ÿaš", bytes({224, 162})},
        {"ÿaŠ", bytes({224, 162})},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(dec(romanToDvn(roman(c.roman))), dec(c.codes)) << c.roman;
    }
    // An empty text has no codes and no output.
    EXPECT_EQ(convertToDvn(""), "");
}

TEST(ShaperParse, CapitalsShapeLikeSmallLetters) {
    // K followed by ú is the two bytes 75 250 and converts like kú.
    EXPECT_EQ(roman("Kú"), bytes({75, 250}));
    EXPECT_EQ(roman("ka"), bytes({107, 97}));
    const std::pair<const char*, const char*> pairs[] = {
        {"Kú", "kú"}, {"ŸIVÁYA", "ÿiváya"}, {"RÁMAŠ", "rámaš"}, {"ÞÑÝÐÕ", "þñýðõ"}, {"AUÌÃØ¼Ó", "auìãø½ó"},
    };
    for (const auto& [upper, lower] : pairs) {
        EXPECT_EQ(dec(romanToDvn(roman(upper))), dec(romanToDvn(roman(lower)))) << lower;
        EXPECT_EQ(dec(convertToDvn(roman(upper))), dec(convertToDvn(roman(lower)))) << lower;
    }
}

TEST(ShaperParse, OtherBytesPassThroughAndTheRephIsTheAmpersand) {
    // A byte that is no letter passes into the code stream and, unless it is a
    // code of its own, into the glyph bytes.
    EXPECT_EQ(dec(romanToDvn(",-")), dec(bytes({44, 45})));
    EXPECT_EQ(dec(convertToDvn(",-")), dec(bytes({44, 45})));
    EXPECT_EQ(dec(convertToDvn("+")), dec(bytes({163})));
    // The reph of "arka" is byte 38, the access-key marker of a label.
    EXPECT_NE(convertToDvn("arka").find('&'), std::string::npos);
}

}  // namespace
}  // namespace morvena
