// Clusters the shaper once lost, doubled or misplaced letters in, and state
// that once leaked from one conversion into the next. Each case gives the
// glyphs written now; the comment gives what was written before and why it
// was wrong.

#include <gtest/gtest.h>

#include <vector>

#include "script/display_codec.h"
#include "script/shaper.h"
#include "shaper_test_support.h"

namespace morvena {
namespace {

using test::bytes;
using test::dec;
using test::roman;

struct MendCase {
    const char* roman;
    std::string glyphs;
};

TEST(ShaperMends, EveryLetterOfTheClusterIsWrittenOnce) {
    const MendCase cases[] = {
        // r at the head of three consonants is the reph over the other two
        // (was 74 242 106 106 242 180: "vatra", m and the reph lost).
        {"vartma", bytes({74, 242, 106, 99, 242, 38})},
        // (was 84 79 79 242 180: dh written as "dhr", v lost).
        {"írdhva", bytes({84, 79, 74, 242, 38})},
        // Five consonants: the oldest one used to leave the window
        // (was ... 106 107 114 179 242 ...: the reph lost).
        {"kártsnyam", bytes({105, 242, 192, 242, 106, 107, 114, 179, 242, 38, 99, 242, 100})},
        // Consonant + r + consonant (was 172 242 192: "kra", y lost).
        {"krya", bytes({105, 242, 204, 104, 100, 179, 242})},
        // Four consonants after a half-form ligature (was 113 242 35 179 242 242: m lost).
        {"lakúmyá", bytes({113, 242, 35, 99, 179, 242, 242})},
        // A middle r (was 71 105 242 204 104 100 106 179 242 38: r written
        // with a virama and again as a reph).
        {"ukrtya", bytes({71, 105, 242, 204, 104, 100, 106, 179, 242})},
        // An r form with a vowel sign and anusvara (was 104 242 98 210 242 ...:
        // "rāṃ" written in front of "pr").
        {"prášÿu", bytes({210, 242, 242, 98, 77, 242, 102})},
        // A full ligature in front of a further consonant has no virama
        // between them: half forms instead (was 37 242 179 242 242, read "jña yā").
        {"jñyá", bytes({108, 95, 179, 242, 242})},
        {"buddhyá", bytes({117, 242, 102, 111, 100, 79, 179, 242, 242})},
        // A whole-drawn consonant without an r form before r keeps its virama
        // (was 42 104, read "ṅa ra").
        {"þra", bytes({42, 100, 104})},
        // A bindu after a sign drawn by the r glyph keeps the sign (was 104 98).
        {"ruš", bytes({169, 98})},
        // A three-consonant cluster keeps its i sign under a bindu (was 240 242 98).
        {"striš", bytes({242, 69, 240, 242})},
        // A bindu after a blank stands alone (was 68 68 242 98 and
        // 105 242 192 32 105 242 98 192: the earlier vowel or cluster written again).
        {"a š", bytes({68, 242, 32, 98})},
        {"ka š", bytes({105, 242, 192, 32, 98})},
        // A bindu after a final virama follows the virama (was 106 242 98 100,
        // the bindu drawn on the consonant before its virama).
        {"t š", bytes({106, 242, 100, 98})},
        // A mark before the first consonant is kept (was 105 242 192 242 in the
        // first conversion after start-up: the danda trimmed with the cluster).
        {".ká", bytes({122, 105, 242, 192, 242})},
        // An avagraha between a consonant and the next one is kept (was
        // 105 242 204 106 242: the avagraha trimmed when t joined the cluster).
        {"k'ta", bytes({105, 242, 100, 192, 231, 106, 242})},
    };
    for (const MendCase& c : cases) EXPECT_EQ(dec(convertToDvn(roman(c.roman))), dec(c.glyphs)) << c.roman;
}

// ḹ has its own letter and vowel sign (it was a glyph byte copied unchanged, read as ग, so the
// expansions of ac, ak and al showed a g among the vowels).
TEST(ShaperMends, LongVocalicLHasItsOwnLetterAndSign) {
    struct LCase {
        const char* roman;
        const char* unicode;
    };
    const LCase cases[] = {
        {"»", "ॡ"},           {"º", "ॡ"},           {"ó", "ऌ"},       {"k»", "कॣ"},
        {"kó", "कॢ"},         {"»š", "ॡं"},         {"k»š", "कॣं"},   {"rk»", "र्कॣ"},
        {"ó, »", "ऌ, ॡ"},     {"½, »", "ॠ, ॡ"},     {"k» ka", "कॣ क"},
    };
    for (const LCase& c : cases) {
        const std::string text = roman(c.roman);
        EXPECT_EQ(dvnGlyphsToUnicode(convertToDvn(text)), c.unicode) << c.roman;
        EXPECT_EQ(dvnCodesToUnicode(romanToDvn(text)), c.unicode) << c.roman;
    }
    EXPECT_EQ(dec(convertToDvn(roman("»"))), dec(bytes({201, 247})));
    EXPECT_EQ(dec(convertToDvn(roman("k»"))), dec(bytes({105, 242, 221, 247, 192})));
    // Typed Devanagari comes back as the Roman letter.
    EXPECT_EQ(unicodeDvnToRoman("ॡ"), "\xBB");
    EXPECT_EQ(unicodeDvnToRoman("कॣ"), "k\xBB");
    // The length mark with no ḷ before it is no letter.
    EXPECT_EQ(dvnGlyphsToUnicode(bytes({247})), "\uFFFD");
    EXPECT_EQ(dvnGlyphsToUnicode(bytes({105, 242, 247})), "क\uFFFD");
}

TEST(ShaperMends, ConversionsDoNotDependOnEachOther) {
    const char* const texts[] = {"a", "š", "ka", "k", "ká", "rámaò", "tat", "š", "a ", "kúa", ".", "Š", "i", "åš"};
    std::vector<std::string> alone;
    for (const char* t : texts) alone.push_back(convertToDvn(roman(t)));

    // convertToDvn one after another, and one shaper driven directly in the
    // callers' order: clear the output, reset, convert, read.
    ShaperState shaper;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            EXPECT_EQ(dec(convertToDvn(roman(texts[i]))), dec(alone[i])) << texts[i];
            shaper.clearOutput();
            shaper.resetShaperState();
            shaper.shapeRoman(roman(texts[i]));
            EXPECT_EQ(dec(shaper.dvnOutput()), dec(alone[i])) << texts[i] << " after " << (i ? texts[i - 1] : "");
        }
    }
    // An anusvara converted on its own after a vowel is not drawn on that
    // vowel (was 68 242 98).
    EXPECT_EQ(dec(convertToDvn(roman("š"))), dec(bytes({98})));
}

}  // namespace
}  // namespace morvena
