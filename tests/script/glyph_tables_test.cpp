// The glyph tables: consonant forms, ligatures, sign combinations, vowels
// and marks, and how the shaper uses the state-dependent rows.

#include <gtest/gtest.h>

#include "script/glyph_tables.h"
#include "script/shaper.h"
#include "shaper_test_support.h"

namespace morvena {
namespace {

using glyphs::GlyphSeq;
using test::bytes;
using test::dec;
using test::roman;

// The returned string owns its bytes, so a TableCase can hold it whatever becomes of the GlyphSeq.
// A sequence without glyphs gives the empty string, which the cases use for "no such form".
std::string str(const GlyphSeq& g) { return std::string(g.view()); }

// The lookup in `actual` runs while the case array is being built, before the first comparison;
// `what` serves only to name the row in a failure.
struct TableCase {
    const char* what;
    std::string actual;
    std::string expected;
};

TEST(ShaperGlyphTables, ConsonantForms) {
    const auto* k = glyphs::consonantRow(183);
    const auto* kNukta = glyphs::consonantRow(184);
    // Both pointers are dereferenced below, so a missing row has to end the test here instead of
    // merely being recorded.
    ASSERT_TRUE(k && kNukta);
    // The tails are kept apart from the form's own glyphs: the full form of 183 is 105 242, and
    // the shaper adds 192 after it for "ka", or 204 after the half form when another consonant
    // follows.
    EXPECT_EQ(k->fullTail, 192);
    EXPECT_EQ(k->halfTail, 204);
    EXPECT_EQ(kNukta->nukta, 93);
    bool lig = false;
    // Argument order counts: 225 197 218 has a ligature and 218 197 225 has none. A nukta letter
    // does not share its plain letter's ligatures, so 183 225 gives 35 242 while 184 225 is empty.
    // Code 229 is a consonant with a half and an r form but no full form, and 182, 230 and 253 are
    // not consonants at all; both situations read as empty.
    const TableCase cases[] = {
        {"full 183", str(glyphs::fullFormGlyphs(183)), bytes({105, 242})},
        {"full 184", str(kNukta->full), bytes({105, 242})},
        {"half 183", str(glyphs::halfFormGlyphs(183)), bytes({105, 242})},
        {"half 198", str(glyphs::halfFormGlyphs(198)), bytes({34})},
        {"ra 197", str(glyphs::raFormGlyphs(197)), bytes({236, 94})},
        {"ra 218", str(glyphs::raFormGlyphs(218)), ""},
        {"ra 190", str(glyphs::raFormGlyphs(190)), ""},
        {"full 229", str(glyphs::fullFormGlyphs(229)), ""},
        {"half 229", str(glyphs::halfFormGlyphs(229)), bytes({100})},
        {"ra 229", str(glyphs::raFormGlyphs(229)), bytes({94})},
        {"full 182", str(glyphs::fullFormGlyphs(182)), ""},
        {"half 230", str(glyphs::halfFormGlyphs(230)), ""},
        {"ra 253", str(glyphs::raFormGlyphs(253)), ""},
        {"conjFull 183 225", str(glyphs::conjFullGlyphs(183, 225)), bytes({35, 242})},
        {"conjFull 183 224", str(glyphs::conjFullGlyphs(183, 224)), ""},
        {"conjFull 184 225", str(glyphs::conjFullGlyphs(184, 225)), ""},
        {"conjFull 197 198", str(glyphs::conjFullGlyphs(197, 198)), ""},
        {"conjHalf 204 204", str(glyphs::conjHalfGlyphs(204, 204)), bytes({202})},
        {"conjFull 204 204", str(glyphs::conjFullGlyphs(204, 204)), bytes({202, 242})},
        {"conjFull 223 215", str(glyphs::conjFullGlyphs(223, 215)), bytes({74, 242, 100, 99, 242})},
        {"conj3 225 197 218", str(glyphs::conj3Glyphs(225, 197, 218)), bytes({228, 94})},
        {"conj3 218 197 225", str(glyphs::conj3Glyphs(218, 197, 225)), ""},
        {"conjFull 182 183", str(glyphs::conjFullGlyphs(182, 183)), ""},
        {"conjHalf 230 204", str(glyphs::conjHalfGlyphs(230, 204)), ""},
        {"conjFull 253 225", str(glyphs::conjFullGlyphs(253, 225)), ""},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong row under its
    // label.
    for (const TableCase& c : cases) EXPECT_EQ(dec(c.actual), dec(c.expected)) << c.what;

    EXPECT_EQ(str(glyphs::conjFullGlyphs(197, 205, &lig)), bytes({249}));
    EXPECT_TRUE(lig);
    // The flag is still true from the call before. The check after this line therefore shows that
    // the lookup also writes false for an unmarked ligature, so a caller may reuse one variable.
    EXPECT_EQ(str(glyphs::conjFullGlyphs(201, 201, &lig)), bytes({182}));
    EXPECT_FALSE(lig);
    // For these codes the row pointer is null although the glyph lookups above return empty
    // sequences, so code that takes the row itself must test it first.
    for (int code : {182, 230, 253}) EXPECT_EQ(glyphs::consonantRow(code), nullptr) << code;
}

// Runs the rows through convertToDvn, which has to put the parts in the right order. For "kta"
// that is the half form 105 242, its tail 204, then the full t, 106 242. For "ýthu" the ligature
// 249 is marked, so the u sign comes from the L variant as 167; after the unmarked 182 it stays
// 102.
TEST(ShaperGlyphTables, ConsonantFormsInTheShaper) {
    const struct {
        const char* roman;
        std::string glyphs;
    } cases[] = {
        // The half form of k takes its hook at once; the full form at the end.
        {"kta", bytes({105, 242, 204, 106, 242})},
        // A nukta letter (byte 184 passes through) writes its nukta first.
        {"\xB8", bytes({93, 105, 242, 192})},
        // The r stroke of ṭ combines with a u or ū sign.
        {"ýra", bytes({236, 94})},
        {"ýru", bytes({236, 229})},
        {"ýrí", bytes({236, 166})},
        // The ligature L of ṭ th sets the u glyph after it; ḍh ḍh does not.
        {"ýthu", bytes({249, 167})},
        {"ðhðhu", bytes({182, 102})},
        // The entry of v with m writes full v, virama and full m.
        {"vma", bytes({74, 242, 100, 99, 242})},
    };
    for (const auto& c : cases) {
        // Byte B8 on its own is not valid UTF-8, which is what roman() expects, so this one case
        // goes to the shaper as a raw byte.
        const std::string text = c.roman[0] == '\xB8' ? std::string(c.roman) : roman(c.roman);
        EXPECT_EQ(dec(convertToDvn(text)), dec(c.glyphs)) << c.roman;
    }
}

TEST(ShaperGlyphTables, SignCombinationsVowelsAndMarks) {
    // An empty result does not by itself mean an index beyond the table: 4 is empty although 1 and
    // 108 on either side have glyphs. The L variant changes the sign and leaves the bindu alone,
    // as in 112 98 against 232 98. A bindu is not always appended to a vowel either: 168 is 70 38,
    // but with anusvara it becomes 70 165.
    const TableCase cases[] = {
        {"combo 4", str(glyphs::signComboGlyphs(4)), ""},
        {"combo 0", str(glyphs::signComboGlyphs(0)), ""},
        {"combo 109", str(glyphs::signComboGlyphs(109)), ""},
        {"combo 1", str(glyphs::signComboGlyphs(1)), bytes({38})},
        {"combo 108", str(glyphs::signComboGlyphs(108)), bytes({242, 64})},
        {"combo 50", str(glyphs::signComboGlyphs(50)), bytes({221, 38, 98})},
        {"combo 51", str(glyphs::signComboGlyphs(51)), bytes({221, 38, 98})},
        {"combo 28", str(glyphs::signComboGlyphs(28)), bytes({102})},
        {"combo 28 L", str(glyphs::signComboGlyphs(28, true)), bytes({167})},
        {"combo 36", str(glyphs::signComboGlyphs(36)), bytes({112, 98})},
        {"combo 36 L", str(glyphs::signComboGlyphs(36, true)), bytes({232, 98})},
        {"u, anusvara", str(glyphs::signComboGlyphs(glyphs::signComboIndex(233, false, 162))), bytes({102, 98})},
        {"e, reph, candrabindu", str(glyphs::signComboGlyphs(glyphs::signComboIndex(239, true, 161))), bytes({88})},
        {"i, reph", str(glyphs::signComboGlyphs(glyphs::signComboIndex(231, true, 0))), bytes({242, 120})},
        {"visarga only", str(glyphs::signComboGlyphs(glyphs::signComboIndex(0, false, 163))), ""},
        {"mark 247", str(glyphs::markGlyphs(247)), ""},
        {"mark 252", str(glyphs::markGlyphs(252)), ""},
        {"mark 249", str(glyphs::markGlyphs(249)), bytes({231})},
        {"vowel 166", str(glyphs::vowelGlyphs(166)), bytes({68, 242, 242})},
        {"vowel 167, anusvara", str(glyphs::vowelGlyphs(167, 162)), bytes({70, 98})},
        {"vowel 168, anusvara", str(glyphs::vowelGlyphs(168, 162)), bytes({70, 165})},
        {"vowel 168", str(glyphs::vowelGlyphs(168)), bytes({70, 38})},
        {"vowel 177", str(glyphs::vowelGlyphs(177)), bytes({83, 110})},
        {"vowel 179", str(glyphs::vowelGlyphs(179)), bytes({68, 242, 242, 110})},
        {"vowel 174", str(glyphs::vowelGlyphs(174)), bytes({201, 247})},
        {"vowel 174, anusvara", str(glyphs::vowelGlyphs(174, 162)), bytes({201, 247, 98})},
        {"combo 57", str(glyphs::signComboGlyphs(glyphs::signComboIndex(238, false, 0))), bytes({221, 247})},
        {"vowel 164", str(glyphs::vowelGlyphs(164)), ""},
        {"vowel 183", str(glyphs::vowelGlyphs(183)), ""},
    };
    for (const TableCase& c : cases) EXPECT_EQ(dec(c.actual), dec(c.expected)) << c.what;
    // The index is pinned as a number because glyphs alone cannot tell all rows apart; 50 and 51,
    // for example, both hold 221 38 98.
    EXPECT_EQ(glyphs::signComboIndex(233, false, 162), 30);
    EXPECT_EQ(glyphs::signComboIndex(239, true, 161), 62);
    // 164 and 183 are the codes just outside the vowels, 165 to 182, so an off-by-one in either
    // bound shows here.
    EXPECT_EQ(glyphs::vowelRow(164), nullptr);
    EXPECT_EQ(glyphs::vowelRow(183), nullptr);
}

// The shaper must choose the vowel's glyphs again once a bindu follows. For "åš" the result is 70
// 165; simply adding the anusvara to å would leave 70 38 98.
TEST(ShaperGlyphTables, IndependentVowelsWithBindus) {
    const struct {
        const char* roman;
        std::string glyphs;
    } cases[] = {
        {"á", bytes({68, 242, 242})},
        {"áš", bytes({68, 242, 242, 98})},
        {"iš", bytes({70, 98})},
        {"å", bytes({70, 38})},
        {"åš", bytes({70, 165})},
        {"ai", bytes({83, 110})},
        {"o", bytes({68, 242, 242, 110})},
        {"au", bytes({68, 242, 242, 115})},
        {"ø", bytes({36, 242, 43})},
        {"ó", bytes({201})},
    };
    for (const auto& c : cases) EXPECT_EQ(dec(convertToDvn(roman(c.roman))), dec(c.glyphs)) << c.roman;

    // Driven code by code, the vowel stays open after the first call, so the candrabindu can still
    // join it and the output is read only after both.
    ShaperState shaper;
    shaper.shapeCode(167);
    shaper.shapeCode(161);  // i with candrabindu
    EXPECT_EQ(dec(shaper.dvnOutput()), dec(bytes({70, 66})));
    // Output accumulates over calls. Without this the 70 66 from above would stand in front of the
    // glyphs expected next.
    shaper.clearOutput();
    shaper.shapeCode(174);  // ḹ
    shaper.shapeCode(162);
    EXPECT_EQ(dec(shaper.dvnOutput()), dec(bytes({201, 247, 98})));
}

}  // namespace
}  // namespace morvena
