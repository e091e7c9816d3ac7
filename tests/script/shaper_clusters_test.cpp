// Conversions from Roman text to glyph bytes: ligatures, half forms, the reph,
// r forms, the vowel signs and the bindus around a cluster.

#include <gtest/gtest.h>

#include "script/shaper.h"
#include "shaper_test_support.h"

namespace morvena {
namespace {

using test::bytes;
using test::dec;
using test::roman;

struct GlyphCase {
    const char* roman;
    std::string glyphs;
};

TEST(ShaperClusters, ConversionsOfShortTexts) {
    const GlyphCase cases[] = {
        // Hook of k last; vowel signs after the cluster.
        {"ka", bytes({105, 242, 192})},
        {"k", bytes({105, 242, 100, 192})},
        {"ká", bytes({105, 242, 192, 242})},
        {"ko", bytes({105, 242, 192, 242, 110})},
        {"kai", bytes({105, 242, 115, 192})},
        // Ligatures and half forms.
        {"kúa", bytes({35, 242})},
        {"kúma", bytes({35, 99, 242})},
        {"tra", bytes({36, 242})},
        {"ntra", bytes({114, 36, 242})},
        {"strå", bytes({240, 242, 242, 109})},
        {"ddha", bytes({254})},
        {"hma", bytes({239, 242})},
        // Reph.
        {"arka", bytes({68, 242, 105, 242, 38, 192})},
        {"karma", bytes({105, 242, 192, 99, 242, 38})},
        {"kárya", bytes({105, 242, 192, 242, 179, 242, 38})},
        // The i sign in front of its consonants.
        {"kiš", bytes({242, 69, 105, 242, 192})},
        {"kki", bytes({242, 101, 105, 242, 204, 105, 242, 192})},
        {"sti", bytes({242, 101, 107, 106, 242})},
        {"dvi", bytes({242, 101, 220})},
        {"kri", bytes({242, 101, 172, 242, 192})},
        {"rkiš", bytes({242, 92, 105, 242, 192})},
        // ... and behind a whole-drawn first consonant.
        {"ýki", bytes({236, 100, 242, 101, 105, 242, 192})},
        // u and ū after a ligature marked L, and without one.
        {"þku", bytes({185, 167})},
        {"ýýu", bytes({198, 167})},
        {"kku", bytes({105, 242, 204, 105, 242, 102, 192})},
        // r with u and ū.
        {"ru", bytes({169})},
        {"rí", bytes({170})},
        {"kru", bytes({172, 242, 102, 192})},
        {"dru", bytes({234, 102})},
        {"ÿru", bytes({222, 242, 102})},
        {"ýru", bytes({236, 229})},
        {"ýrí", bytes({236, 166})},
        // ṛ sign.
        {"dø", bytes({162})},
        {"hø", bytes({203})},
        {"kø", bytes({105, 242, 61, 192})},
        {"køš", bytes({105, 242, 61, 98, 192})},
        // Independent vowels and bindus.
        {"a", bytes({68, 242})},
        {"aš", bytes({68, 242, 98})},
        {"kaò", bytes({105, 242, 192, 235})},
        {"kášš", bytes({105, 242, 192, 242, 98, 98})},
        // Across words.
        {"vák kim", bytes({74, 242, 242, 242, 101, 105, 242, 204, 105, 242, 192, 99, 242, 100})},
        {"tat api", bytes({106, 242, 106, 242, 242, 101, 103, 242})},
    };
    for (const GlyphCase& c : cases) {
        EXPECT_EQ(dec(convertToDvn(roman(c.roman))), dec(c.glyphs)) << c.roman;
    }
}

}  // namespace
}  // namespace morvena
