/*
 * Checks the functions that turn derivation steps into what the step grids show, and the column
 * widths that go with them, on plain strings and numbers without a window. Steps are packed with
 * packDetailRow, packBriefRow or packFinalBriefRow and read back with siddhiGridRow or
 * siddhiGridRows, so a change to the stored form has to keep both sides in agreement. The detail
 * and the brief grid number their columns differently, so an index means something only together
 * with its SiddhiGridKind. Escapes such as \xE1 are single bytes of the stored text, not UTF-8.
 */
#include <gtest/gtest.h>

#include "engine/siddhi_step.h"
#include "tools/siddhi/siddhi_text.h"

using namespace morvena;

namespace {
// Sets nothing but the label, which is enough where a test looks only at how many rows are read.
SiddhiStep labelled(const char* label)
{
    SiddhiStep s;
    s.sl = label;
    return s;
}
} // namespace

TEST(SiddhiText, BriefGridIsFoundByName)
{
    // The name counts as brief if it holds "short" in any mix of cases, at any place. Everything
    // else is detail, including the empty name and "fgShor", which lacks the last letter.
    EXPECT_EQ(siddhiGridKindOf("fgSandhiShort"), SiddhiGridKind::Brief);
    EXPECT_EQ(siddhiGridKindOf("fgSHORTsteps"), SiddhiGridKind::Brief);
    EXPECT_EQ(siddhiGridKindOf("sHoRt"), SiddhiGridKind::Brief);
    EXPECT_EQ(siddhiGridKindOf("fgSandhiDetails"), SiddhiGridKind::Detail);
    EXPECT_EQ(siddhiGridKindOf(""), SiddhiGridKind::Detail);
    EXPECT_EQ(siddhiGridKindOf("fgShor"), SiddhiGridKind::Detail);
}

TEST(SiddhiText, SutraColumnWidthsFollowTheScript)
{
    // The two sūtra columns share one place: the one for the script in use gets 5000 twips and the
    // other 0, which hides it.
    EXPECT_EQ(sutraColumnWidths(SiddhiGridKind::Detail, false).roman, 5000);
    EXPECT_EQ(sutraColumnWidths(SiddhiGridKind::Detail, false).devanagari, 0);
    EXPECT_EQ(sutraColumnWidths(SiddhiGridKind::Detail, true).roman, 0);
    EXPECT_EQ(sutraColumnWidths(SiddhiGridKind::Detail, true).devanagari, 5000);
    EXPECT_EQ(sutraColumnWidths(SiddhiGridKind::Brief, true).devanagari, 5000);
    EXPECT_EQ(siddhiColumns(SiddhiGridKind::Detail).sutraD, 9);
    EXPECT_EQ(siddhiColumns(SiddhiGridKind::Brief).sutraD, 8);
    EXPECT_EQ(siddhiDefaultWidth(SiddhiGridKind::Detail, 1), 450);
    EXPECT_EQ(siddhiDefaultWidth(SiddhiGridKind::Brief, 2), 0); // Rule starts hidden
    // The brief grid's columns run from 0 to 8, so 9 lies past the end and gives 0.
    EXPECT_EQ(siddhiDefaultWidth(SiddhiGridKind::Brief, 9), 0);
}

TEST(SiddhiText, BracketEquation)
{
    // Signs at either end are dropped first; then the terms are grouped from the left, with square
    // brackets for the outermost pair. Three signs, as in "a + b + c + d", give two round pairs
    // inside the square one. Without a spaced sign the text stays as it is ("a+b"), but beside a
    // spaced one a bare sign counts too, as in "a + b+c".
    const std::pair<const char*, const char*> cases[] = {
        {"a + b", "[a + b]"},
        {"a + b + c", "[(a + b) + c]"},
        {"a + b + c + d", "[((a + b) + c) + d]"},
        {"+ a + b", "[a + b]"},
        {"  a + b +  ", "[a + b]"},
        {"ab", "ab"},
        {"a+b", "a+b"},
        {"a + b+c", "[(a + b)+c]"},
        {"", ""},
        {"+", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(bracketEquation(in), out) << in;
}

TEST(SiddhiText, ExpandStarText)
{
    // A name directly before a star is replaced, star included, by its sounds with commas and no
    // blanks; the text around it stays. In "(ec*)" the bracket is not part of the name.
    const std::pair<std::string, std::string> cases[] = {
        {"ik*", "i,\xE5,u,\xED,\xF8,\xBD,\xF3,\xBB"},
        {"a + ik*", "a + i,\xE5,u,\xED,\xF8,\xBD,\xF3,\xBB"},
        {"(ec*)", "(e,o,ai,au)"},
        {"*x ik*", "*x ik*"},                 // a text that begins with "*" is left alone
        {"no stars", "no stars"},
        {"e\xFE*,ik*", "e,o,i,\xE5,u,\xED,\xF8,\xBD,\xF3,\xBB"},
        // Tokens that name no pratyāhāra stay, and the ones after them are still spelled out.
        {"a + qq* + ec*", "a + qq* + e,o,ai,au"},
        {"a + * + ec*", "a + * + e,o,ai,au"},
        {"zz*ec*", "zz*e,o,ai,au"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(expandStarText(in), out) << in;
}

TEST(SiddhiText, EquationOperatorsBecomeOneArrow)
{
    // The arrow is one byte in the stored text, so a string of length one holds it.
    const std::string arrow(1, kArrowByte);
    // An operator of two characters, such as "=>" or ">>", gives one arrow, while separate
    // operators give one each: "x >> y = z" gets two. The "$" marks are dropped.
    EXPECT_EQ(replaceEquationOperators("a > b"), "a " + arrow + " b");
    EXPECT_EQ(replaceEquationOperators("a => b"), "a " + arrow + " b");
    EXPECT_EQ(replaceEquationOperators("$a$ <- b"), "a " + arrow + " b");
    EXPECT_EQ(replaceEquationOperators("x >> y = z"), "x " + arrow + " y " + arrow + " z");
    EXPECT_EQ(replaceEquationOperators("plain"), "plain");
}

TEST(SiddhiText, StoredRowsBecomeGridRows)
{
    SiddhiStep s;
    s.sl = "B1";
    s.samyoga = "r\xE1ma + s + u";
    s.rule = "a* + s > r";
    s.equation = "$s$ > r";
    s.rupaSiddhi = "r\xE1ma + r";
    s.ref = "8.2.066";
    s.skLk = "162/126";
    s.sutraE = "sasajuúo ruë";
    s.sutraD = "kkòòòò";
    s.ok = true;
    const std::string arrow(1, kArrowByte);

    SiddhiGridRow d;
    // Default options turn the operators of the equation into arrows; the brief row below passes
    // false and keeps them, "$" marks included.
    ASSERT_TRUE(siddhiGridRow(packDetailRow(s), SiddhiGridKind::Detail, {}, d));
    EXPECT_EQ(d.cells[0], "B1");
    // The Ok cell has no text of its own; the tick travels in the row's ok flag.
    EXPECT_EQ(d.cells[1], "");
    EXPECT_EQ(d.cells[2], "[(r\xE1ma + s) + u]");
    EXPECT_EQ(d.cells[3], "a* + s > r"); // the rule as stored
    EXPECT_EQ(d.cells[4], "s " + arrow + " r");
    EXPECT_EQ(d.cells[5], "[r\xE1ma + r]");
    EXPECT_EQ(d.cells[6], "8.2.066");
    EXPECT_EQ(d.cells[7], "162/126");
    EXPECT_EQ(d.cells[9], "kkòòòò");
    EXPECT_TRUE(d.ok);
    // Shading follows the letter of the label: B and D are shaded here, C is not.
    EXPECT_TRUE(d.shaded);

    SiddhiGridRow b;
    s.sl = "C";
    ASSERT_TRUE(siddhiGridRow(packBriefRow(s), SiddhiGridKind::Brief, SiddhiFillOptions{false}, b));
    EXPECT_EQ(b.cells[1], "[(r\xE1ma + s) + u]");
    EXPECT_EQ(b.cells[3], "$s$ > r"); // a Sandhi window shows the equation as stored
    EXPECT_EQ(b.cells[7], "sasajuúo ruë");
    EXPECT_FALSE(b.shaded);

    s.ok = false;
    s.sl = " "; // a separator step shows nothing
    // False tells the caller to add no row for this step.
    EXPECT_FALSE(siddhiGridRow(packDetailRow(s), SiddhiGridKind::Detail, {}, d));

    // The last brief row: the label and the final form.
    ASSERT_TRUE(siddhiGridRow(packFinalBriefRow("D", "r\xE1maò"), SiddhiGridKind::Brief, {}, b));
    EXPECT_EQ(b.cells[0], "D");
    EXPECT_EQ(b.cells[1], "r\xE1maò");
    EXPECT_TRUE(b.shaded);
}

TEST(SiddhiText, ResultRowsStopAtTheFirstEmptyAndShadeByGroup)
{
    std::vector<std::string> stored;
    for (const char* label : {"A1", "A2", "B1", "C1", "C2", "D1"}) {
        SiddhiStep s;
        s.sl = label;
        s.ok = std::string(label) != "C2";
        stored.push_back(packDetailRow(s));
    }
    // An empty string ends the reading, so E1 after it is not returned: eight stored strings give
    // six rows. A separator step differs, as it is skipped and reading goes on.
    stored.push_back("");
    stored.push_back(packDetailRow(labelled("E1")));
    const auto rows = siddhiGridRows(stored, SiddhiGridKind::Detail, {});
    ASSERT_EQ(rows.size(), 6u);
    // Steps with the same letter share one shade, and it changes with the letter: A plain, B
    // shaded, C plain, D shaded.
    const bool shaded[] = {false, false, true, false, false, true};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].shaded, shaded[i]) << rows[i].cells[0];
    EXPECT_FALSE(rows[4].ok);

    // At most 100 steps are read.
    std::vector<std::string> many(150, packDetailRow(labelled("A1")));
    // The 50 rows beyond the limit are dropped and the first 100 still come back.
    EXPECT_EQ(siddhiGridRows(many, SiddhiGridKind::Detail, {}).size(), 100u);
}

TEST(SiddhiText, CopyTextRowsFromOneWithSevenTabsAndCrLf)
{
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= 3; ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < 10; ++c)
            cells.push_back(std::to_string(r) + "." + std::to_string(c));
        rows.push_back(cells);
    }
    // The number is the last row to copy, counted from 1. Each line takes the first eight cells,
    // so x.8 and x.9 are left out.
    const std::string two = siddhiCopyText(rows, 2);
    EXPECT_EQ(two, "1.0\t1.1\t1.2\t1.3\t1.4\t1.5\t1.6\t1.7\r\n2.0\t2.1\t2.2\t2.3\t2.4\t2.5\t2.6\t2.7\r\n");
    // 0 stands for no limit and copies every row: three lines of seven tabs make 21.
    const std::string all = siddhiCopyText(rows, 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 3);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\t'), 21);
    EXPECT_EQ(all.substr(all.size() - 2), "\r\n");
    EXPECT_EQ(siddhiCopyText({}, 0), "");
}

TEST(SiddhiText, WidenedColumnRecords)
{
    // The record is a string with one digit per column, which is enough because the widest grid
    // has columns 0 to 9.
    std::string list;
    EXPECT_FALSE(takeWidenedColumn(list, 2));
    recordWidenedColumn(list, 2);
    recordWidenedColumn(list, 5);
    recordWidenedColumn(list, 2);
    // Recording does not look for an earlier entry, so column 2 stands here twice. Taking it
    // removes both digits at once, and a second take finds nothing.
    EXPECT_EQ(list, "252");
    EXPECT_TRUE(takeWidenedColumn(list, 2));
    EXPECT_EQ(list, "5");
    EXPECT_FALSE(takeWidenedColumn(list, 2));
}

// A step grid's widths for the room it has. The texts of phala's vocative in the detail grid: Ref
// and SK/LK wider than their defaults, Equation and Rupa-Siddhi too, the sūtra of 4.1.002 much
// wider than its default. The number columns always keep what they need; the long texts give way,
// the widest first, so that the columns fill the grid and none lies beyond it; only a grid too
// narrow for the number columns and the floors of the others is left wider than its room.
TEST(SiddhiText, FittedWidthsKeepTheNumbersWholeAndCutTheLongTextsToTheRoom)
{
    const std::vector<int> detail = siddhiDefaultWidths(SiddhiGridKind::Detail);
    // One entry per column, in grid order. A column with enough room gets the larger of its
    // default and its need: column 0 keeps 500 over 400, column 6 grows from 1000 to 1130.
    const std::vector<int> detailNeed = {400, 400, 1900, 0, 2100, 2600, 1130, 1050, 9500, 0};
    const int floor = kSiddhiCutFloor;
    struct Case {
        const char* what;
        SiddhiGridKind kind;
        std::vector<int> widths, need;
        int room;
        std::vector<int> expected;
    };
    // In the first four cases the number columns take 500 + 450 + 1130 + 1050 = 3130. With room
    // for 20000 the three long texts take 6700 and the sūtra the remaining 10170. With 7000 there
    // are 3870 left for four columns: 967 each, and the sūtra gets the 2 left by rounding, so 969.
    // In the fifth case the sūtra keeps the 4000 it needs, and the equation is cut from 6000 to
    // 4870 to fill 16000.
    const Case cases[] = {
        {"room for everything: the sūtra column takes the rest", SiddhiGridKind::Detail, detail, detailNeed, 20000,
         {500, 450, 2000, 0, 2100, 2600, 1130, 1050, 10170, 0}},
        {"a screen of 1024: the sūtra is cut, the numbers whole", SiddhiGridKind::Detail, detail, detailNeed, 13800,
         {500, 450, 2000, 0, 2100, 2600, 1130, 1050, 3970, 0}},
        {"the window's own size: the long texts cut to one width", SiddhiGridKind::Detail, detail, detailNeed, 7000,
         {500, 450, 967, 0, 967, 967, 1130, 1050, 969, 0}},
        {"narrower than the numbers and the floors", SiddhiGridKind::Detail, detail, detailNeed, 4000,
         {500, 450, floor, 0, floor, floor, 1130, 1050, floor, 0}},
        {"a grown column gives way first, down to its own width", SiddhiGridKind::Detail, detail,
         {400, 400, 1900, 0, 6000, 1900, 1130, 1050, 4000, 0}, 16000,
         {500, 450, 2000, 0, 4870, 2000, 1130, 1050, 4000, 0}},
        {"the Devanagari sūtra column of the brief grid", SiddhiGridKind::Brief, {500, 2000, 0, 2000, 2000, 1000, 1050, 0, 5000},
         {300, 1500, 0, 1800, 1900, 1100, 1000, 0, 7000}, 16000, {500, 2000, 0, 2000, 2000, 1100, 1050, 0, 7350}},
    };
    for (const Case& c : cases) {
        const std::vector<int> out = siddhiFittedWidths(c.kind, c.widths, c.need, c.room);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}
