// Driving the shaper code by code: the glyphs of the open cluster are written
// again as the cluster grows, and what is finished stays in the output.

#include <gtest/gtest.h>

#include <vector>

#include "script/letters.h"
#include "script/shaper.h"
#include "shaper_test_support.h"

namespace morvena {
namespace {

using test::bytes;
using test::dec;

struct StepCase {
    std::vector<int> codes;
    std::vector<std::string> outputs;  // dvnOutput after each code
};

TEST(ShaperDriver, OutputAfterEachCode) {
    const StepCase cases[] = {
        {{183}, {bytes({105, 242, 192})}},
        {{183, 247, 225}, {bytes({105, 242, 192}), bytes({105, 242, 100, 192}), bytes({35, 242})}},
        {{183, 247, 204, 247, 218},
         {bytes({105, 242, 192}), bytes({105, 242, 100, 192}), bytes({105, 242, 204, 106, 242}),
          bytes({105, 242, 204, 106, 242, 100}), bytes({105, 242, 204, 36, 242})}},
        {{183, 230}, {bytes({105, 242, 192}), bytes({105, 242, 192, 242})}},
        {{165, 162}, {bytes({68, 242}), bytes({68, 242, 98})}},
        {{183, 163}, {bytes({105, 242, 192}), bytes({105, 242, 192, 235})}},
        {{247}, {""}},
        {{130}, {""}},
        {{32}, {bytes({32})}},
        {{43}, {bytes({163})}},
        {{252}, {bytes({242, 101, 222, 242})}},
        {{183, 252}, {bytes({105, 242, 192}), bytes({105, 242, 192, 242, 101, 222, 242})}},
        {{253}, {bytes({105, 242, 204, 77, 242})}},
        // A script switch ends the open cluster: the next consonant starts anew.
        {{183, 247, 130, 204}, {bytes({105, 242, 192}), bytes({105, 242, 100, 192}), bytes({105, 242, 100, 192}),
                                bytes({105, 242, 100, 192, 106, 242})}},
        // A vowel sign with no consonant is dropped.
        {{230, 165}, {"", bytes({68, 242})}},
    };
    for (const StepCase& c : cases) {
        ShaperState shaper;
        std::string trace;
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            shaper.shapeCode(c.codes[i]);
            trace += " " + std::to_string(c.codes[i]);
            EXPECT_EQ(dec(shaper.dvnOutput()), dec(c.outputs[i])) << "after codes" << trace;
        }
    }
}

TEST(ShaperDriver, ClusterWindowAndResets) {
    ShaperState shaper;
    for (int code : {183, 247, 204, 247, 218}) shaper.shapeCode(code);
    EXPECT_EQ(shaper.cons(0), 218);
    EXPECT_EQ(shaper.cons(1), 204);
    EXPECT_EQ(shaper.cons(2), 183);
    EXPECT_EQ(shaper.cons(3), 0);
    EXPECT_EQ(shaper.clusterGlyphCount(), 5u);

    // Closing the cluster keeps its glyphs; the next consonant starts a new one.
    shaper.resetShaperState();
    EXPECT_EQ(dec(shaper.dvnOutput()), dec(bytes({105, 242, 204, 36, 242})));
    EXPECT_FALSE(shaper.consonantOpen());
    shaper.shapeCode(183);
    EXPECT_EQ(dec(shaper.dvnOutput()), dec(bytes({105, 242, 204, 36, 242, 105, 242, 192})));
    EXPECT_EQ(shaper.clusterGlyphCount(), 3u);

    // The trim takes the glyphs of the last step off the end of the output.
    shaper.resetShaperState();
    shaper.shapeCode(251);
    EXPECT_EQ(dec(shaper.dvnOutput()), dec(bytes({105, 242, 204, 36, 242, 105, 242, 192, 122})));
    shaper.trimPendingOutput();
    EXPECT_EQ(dec(shaper.dvnOutput()), dec(bytes({105, 242, 204, 36, 242, 105, 242, 192})));
    shaper.trimPendingOutput();
    EXPECT_EQ(shaper.dvnOutput().size(), 8u);  // nothing left of the step: nothing removed

    shaper.clearOutput();
    EXPECT_EQ(shaper.dvnOutput(), "");
}

TEST(ShaperDriver, TrimTakesOffOnlyTheLastStep) {
    // Two blanks, then the vowel ā (three glyph bytes): the trim leaves the two blanks.
    ShaperState shaper;
    for (int code : {32, 32, 166}) shaper.shapeCode(code);
    ASSERT_EQ(dec(shaper.dvnOutput()), dec(bytes({32, 32, 68, 242, 242})));
    EXPECT_EQ(shaper.clusterGlyphCount(), 3u);
    shaper.trimPendingOutput();
    EXPECT_EQ(dec(shaper.dvnOutput()), dec(bytes({32, 32})));
    EXPECT_EQ(shaper.clusterGlyphCount(), 0u);
    shaper.trimPendingOutput();
    EXPECT_EQ(dec(shaper.dvnOutput()), dec(bytes({32, 32})));
}

TEST(ShaperDriver, CodeClassesEndWhereTheNextBegins) {
    const struct {
        const char* what;
        bool (*test)(int);
        int first;
        int last;
    } classes[] = {
        {"bindu", dvn::isBinduCode, 161, 163},
        {"vowel", dvn::isVowelCode, 165, 182},
        {"consonant", dvn::isConsonantCode, 183, 229},
        {"vowel sign", dvn::isVowelSignCode, 230, 246},
        {"virama", dvn::isViramaCode, 247, 247},
        {"mark", dvn::isMarkCode, 248, 251},
        {"script switch", dvn::isScriptSwitchCode, 128, 143},
        {"śri key", dvn::isShriCode, 252, 252},
        {"kś key", dvn::isKshaCode, 253, 253},
    };
    for (const auto& k : classes) {
        for (int code = 0; code < 256; ++code)
            EXPECT_EQ(k.test(code), code >= k.first && code <= k.last) << k.what << " " << code;
    }
}

}  // namespace
}  // namespace morvena
