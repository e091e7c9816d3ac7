/*
 * Follows the root table from its bytes to the window: the text is parsed into names, widths,
 * roles and records, a selection code picks one gaṇa or the whole table, and the fill turns
 * records into grid rows and tree nodes. The table and grid-fill tests share one fixture, which
 * includes a short record, one split at U+00A0 and one that gets no row. The later tests cover the
 * filled grid in use: column widths, header clicks, type-to-find and hover tips.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/dhatupatha.h"
#include "script/key_chords.h"

namespace morvena {
namespace {

// Six records laid out as the shipped table: code, ending, Devanagari root, root, Devanagari
// root with it-marker, root with it-marker, Devanagari entry, entry, meaning, pada, it, ending
// index, root index.
const std::string kNames = "Code,Anta,Dh\xE1tu,Root,Dh\xE1tu1,Root1,Dh\xE1tup\xE1\xFDha,Text,Meaning,Pada,It,IdxAnta,IdxRoot";
const std::string kWidths = "600,700,1200,1200,1400,1400,2400,2400,2400,600,700,0,0";

// Literals such as "v\xF8" "ddhau" must stay split: a hex escape takes in the hex digits that
// follow it, so the d's would join the escape.
std::string fixture()
{
    // The records follow neither code order nor root index order (1138, 4306, 5201, then 0102), so
    // a test can tell file order from a sort.
    return kNames + "\r\n" + kWidths + "\r\n"
           + "1010002,dh,D2,edh,D2a,edha,T2,edha v\xF8" "ddhau,v\xF8" "ddhau,a,s,380,1138\r\n"
           + "1010001,\xED,D1,bh\xED,D1a,bh\xED,T1,bh\xED satt\xE1y\xE1m,satt\xE1y\xE1m,p,s,060,4306\r\n"
           + "   \r\n"
           + "1020002,n,D3,han,D3a,hana,T3,hana hi\x9As\xE1gatyo\xF2,hi\x9As\xE1gatyo\xF2,p,a,390,5201\r\n"
           + "1030010,\xE1,D4,d\xE1\r\n" // a short record: a row without a tree node
           + "1100012\xA0" "a\xA0" "D5\xA0" "ka\xA0" "D5a\xA0" "ka\xA0" "T5\xA0" "ka a, b\xA0" "a, b\xA0" "u\xA0" "v\xA0" "010\xA0" "0102\r\n"
           + "1990001,x,D6,x,D6,x,T6,x,x,p,s,0,0\r\n"; // gaṇa 89: no row
}

TEST(DhatuTable, ReadsNamesWidthsRecordsAndRoles)
{
    const DhatuTable t = parseDhatuTable(fixture());
    ASSERT_EQ(t.columnNames.size(), 13u);
    EXPECT_EQ(t.columnWidths[8], "2400");
    EXPECT_EQ(t.records.size(), 6u) << "the blank line is no record";
    // Roles are field positions in the record, counted from 0, not grid columns: the root is field
    // 3 here but column 5 of a filled row.
    EXPECT_EQ(t.roles.code, 0);
    EXPECT_EQ(t.roles.dhatu, 2);
    EXPECT_EQ(t.roles.root, 3);
    EXPECT_EQ(t.roles.dhatu1, 4);
    EXPECT_EQ(t.roles.root1, 5);
    EXPECT_EQ(t.roles.dhatupatha, 6);
    EXPECT_EQ(t.roles.text, 7);
    EXPECT_EQ(t.roles.meaning, 8);
    EXPECT_EQ(t.roles.pada, 9);
    EXPECT_EQ(t.roles.it, 10);
    EXPECT_EQ(t.roles.idxRoot, 12);
}

TEST(DhatuTable, HeaderLinesFollowTheSeparatorAndDefaultRules)
{
    struct Case {
        std::string line0, line1;
        std::size_t names, widths;
        const char* firstName;
    };
    const Case cases[] = {
        {"X", "700,500", 15, 2, "Code"},                  // one character: the default names
        {"12345", " 0 ", 1, 15, "12345"},                 // a number is a name; " 0 " gives the default widths
        {"Abcdefghij,Root\xA0" "Text", "700", 2, 1, "Abcdefghij,Root"}, // comma at 11: split at U+00A0
        {"Code,Root", "", 2, 15, "Code"},
    };
    for (const Case& c : cases) {
        const DhatuTable t = parseDhatuTable(c.line0 + "\r\n" + c.line1 + "\r\n");
        EXPECT_EQ(t.columnNames.size(), c.names) << c.line0;
        EXPECT_EQ(t.columnWidths.size(), c.widths) << c.line1;
        EXPECT_EQ(t.columnNames[0], c.firstName);
        EXPECT_TRUE(t.records.empty());
    }
}

TEST(DhatuTable, RolesIgnoreBlanksAndCaseAndTheLaterColumnWins)
{
    EXPECT_EQ(dhatuRoles({"Code", " Root "}).root, 1);
    EXPECT_EQ(dhatuRoles({"ROOT", "x"}).root, 0);
    EXPECT_EQ(dhatuRoles({"x", "ROOT", "root"}).root, 2);
    const DhatuRoles r = dhatuRoles({"x", "devroot", "DevRoot1", "DEVTEXT", "dhatupatha", "Idxroot", "Sl", "Anta"});
    EXPECT_EQ(r.dhatu, 1);
    EXPECT_EQ(r.dhatu1, 2);
    EXPECT_EQ(r.dhatupatha, 4);
    EXPECT_EQ(r.idxRoot, 5);
    // Position 0 is also the usual place of the Code column, so a role of 0 does not tell whether
    // the name was found.
    EXPECT_EQ(r.code, 0) << "a missing role keeps position 0";
}

TEST(DhatuCodes, GanaAndReference)
{
    struct Case {
        const char* code;
        std::optional<int> gana;
        const char* ref;
    };
    // Digits two and three give the gaṇa and the last four the number within it, without leading
    // zeros: "1100012" is 10 and 12, so "10.12". A gaṇa outside 1 to 11 gives no value, yet its
    // reference is still built, as "12.1" and "0.1" show.
    const Case cases[] = {
        {"1010001", 1, "1.1"},   {"1100012", 10, "10.12"}, {"1010023", 1, "1.23"},
        {"1110007", 11, "11.7"}, {"1120001", {}, "12.1"},  {"1000001", {}, "0.1"},
        {"12", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ganaOfCode(c.code), c.gana) << c.code;
        EXPECT_EQ(rootReference(c.code), c.ref) << c.code;
    }
}

TEST(DhatuCodes, SelectionCodes)
{
    // A selection code is 100 plus the gaṇa, so it equals the first three digits of that gaṇa's
    // record codes and can serve as their prefix.
    EXPECT_EQ(selectionCode(0), "100");
    EXPECT_EQ(selectionCode(3), "103");
    EXPECT_EQ(selectionCode(10), "110");
    for (const char* all : {"100", "1", "0"}) {
        const auto s = selectGana(all);
        ASSERT_TRUE(s) << all;
        EXPECT_TRUE(s->allRoots);
        EXPECT_EQ(s->prefix, "1");
    }
    const auto g3 = selectGana("103");
    ASSERT_TRUE(g3);
    EXPECT_FALSE(g3->allRoots);
    EXPECT_EQ(g3->gana, 3);
    EXPECT_EQ(g3->prefix, "103");
    EXPECT_FALSE(selectGana("112")) << "a gaṇa beyond 11 is refused";
    EXPECT_FALSE(selectGana("1030"));
}

TEST(DhatuGrid, HeaderTitlesAndWidths)
{
    const DhatuHeader h = dhatuHeader(parseDhatuTable(fixture()));
    // Thirteen file columns and four added ones: Sl and Ref after Code, Gana and Vikarana after
    // Meaning. From Pada on, a grid column is its field position plus four, so field 12 becomes
    // column 16.
    ASSERT_EQ(h.titles.size(), 17u);
    const std::vector<std::string> titles = {"Code", "Sl", "Ref", "Anta", "Dh\xE1tu", "Root", "Dh\xE1tu1", "Root1",
                                             "Dh\xE1tup\xE1\xFDha", "Text", "Meaning", "Gana", "Vikarana",
                                             "Pada", "It", "IdxAnta", "IdxRoot"};
    EXPECT_EQ(h.titles, titles);
    // Code and Anta are hidden with 0 although the file gives them 600 and 700; they keep their
    // place in the row.
    const std::vector<std::optional<int>> widths = {0, 600, 800, 0, 1200, 1200, 1400, 1400, 2400,
                                                    2400, 2400, 400, 600, 600, 700, 0, 0};
    EXPECT_EQ(h.widths, widths);

    // The default 15 names give 19 columns; the last two have no title and no width.
    const DhatuHeader d = dhatuHeader(parseDhatuTable("\r\n\r\n"));
    ASSERT_EQ(d.titles.size(), 19u);
    EXPECT_EQ(d.titles[17], "");
    EXPECT_FALSE(d.widths[18]);
    EXPECT_EQ(d.widths[1], 700);
}

TEST(DhatuGrid, AllRootsFillsRowsAndTreesInRootOrder)
{
    const DhatuTable t = parseDhatuTable(fixture());
    const DhatuGridFill f = fillDhatuPatha(t, *selectGana("100"));
    EXPECT_TRUE(f.allRoots);
    EXPECT_EQ(f.title, "Dh\xE1tup\xE1\xFDha");
    EXPECT_EQ(f.vikarana, "");
    ASSERT_EQ(f.rows.size(), 5u) << "gaṇa 89 gives no row";
    EXPECT_EQ(f.dvnColumns, (std::vector<int>{4, 6, 8}));

    const auto& edh = f.rows[0];
    EXPECT_EQ(edh[0], "1010002");
    EXPECT_EQ(edh[1], "1");
    EXPECT_EQ(edh[2], "1.2");
    // Text cells begin with one blank, while code, serial number and reference do not. The root
    // cells searched by findRootRow have the same blank.
    EXPECT_EQ(edh[3], " dh");
    EXPECT_EQ(edh[5], " edh");
    EXPECT_EQ(edh[11], "1");
    EXPECT_EQ(edh[12], "\xFF" "ap");
    EXPECT_EQ(edh[13], "a");
    EXPECT_EQ(edh[14], "se\xFD") << "the it letter shows as a word";
    // The ending index 380 with the root index 1138 appended. Compared as text, it orders by
    // ending first and by root within one ending, which relies on the fixed digit counts in the
    // records.
    EXPECT_EQ(edh[15], "3801138");
    EXPECT_EQ(edh[16], "1138");
    EXPECT_EQ(f.rows[1][1], "2");
    EXPECT_EQ(f.rows[2][14], "ani\xFD");

    // The short record ends after its root, yet its row has the full width; the fields it lacks
    // read as empty.
    const auto& short4 = f.rows[3];
    EXPECT_EQ(short4[2], "3.10");
    EXPECT_EQ(short4[5], " d\xE1");
    EXPECT_EQ(short4[16], "");

    const auto& nbsp = f.rows[4];
    EXPECT_EQ(nbsp[9], " ka a, b") << "a U+00A0 record keeps its commas";
    EXPECT_EQ(nbsp[12], "\xF5ic");
    EXPECT_EQ(nbsp[14], "ve\xFD");

    // Nodes: the short record has none; the rest follow the root index (0102 < 1138 < 4306 < 5201).
    ASSERT_EQ(f.nodes.size(), 4u);
    // A key is "P" and the record's code. This root is last among the rows but first here because
    // of its index 0102.
    EXPECT_EQ(f.nodes[0].key, "P1100012");
    EXPECT_EQ(f.nodes[1].key, "P1010002");
    EXPECT_EQ(f.nodes[2].key, "P1010001");
    EXPECT_EQ(f.nodes[3].key, "P1020002");
    const DhatuRootNode& edhNode = f.nodes[1];
    EXPECT_EQ(edhNode.text[0], "edh");
    EXPECT_EQ(edhNode.text[1], "D2");
    EXPECT_EQ(edhNode.text[2], "edha");
    EXPECT_EQ(edhNode.text[3], "D2a");
    // The part shared by the four tags: pada, it letter, vikarana and entry. The letter stays the
    // raw "s", where the grid shows a word, and the entry has no leading blank.
    const std::string head = "a,s,\xFF" "ap,edha v\xF8" "ddhau";
    // After the head come the Roman forms that the node's own text lacks. Roman nodes add the
    // other form; Devanagari nodes add their own Roman form and then the other, so tag 1 ends in
    // edh,edha and tag 3 in edha,edh.
    EXPECT_EQ(edhNode.tag[0], head + ",edha");
    EXPECT_EQ(edhNode.tag[1], head + ",edh,edha");
    EXPECT_EQ(edhNode.tag[2], head + ",edh");
    EXPECT_EQ(edhNode.tag[3], head + ",edha,edh");
    EXPECT_EQ(f.nodes[0].tag[0], "u,v,\xF5ic,ka a; b,ka") << "a comma in the entry would split the Tag";
}

TEST(DhatuGrid, OneGanaKeepsOnlyItsRows)
{
    const DhatuTable t = parseDhatuTable(fixture());
    const DhatuGridFill g1 = fillDhatuPatha(t, *selectGana("101"));
    EXPECT_EQ(g1.title, "1. Bhv\xE1" "di");
    EXPECT_EQ(g1.vikarana, "\xFF" "ap");
    ASSERT_EQ(g1.rows.size(), 2u);
    EXPECT_EQ(g1.rows[0][1], "1");
    EXPECT_EQ(g1.rows[1][1], "2");
    EXPECT_EQ(g1.nodes.size(), 2u);

    // A gaṇa without records empties the grid and the trees.
    const DhatuGridFill g5 = fillDhatuPatha(t, *selectGana("105"));
    // The title depends on the selection and not on the records, so it is set even when no record
    // matches.
    EXPECT_EQ(g5.title, "5. Sv\xE1" "di");
    EXPECT_TRUE(g5.rows.empty());
    EXPECT_TRUE(g5.nodes.empty());
}

TEST(DhatuGrid, RowsAndNodesMadeApartAreThoseMadeTogether)
{
    // A window shows the rows at once and makes the nodes later: apart, each is what the fill of
    // both gives, for all roots, a gaṇa with records (the short record among them) and one without.
    const DhatuTable t = parseDhatuTable(fixture());
    // "1" takes the whole table, 101 has two full records, 103 only the short one, which gives a
    // row but no node, and 105 has none.
    for (const char* code : {"1", "101", "103", "105"}) {
        const GanaSelection selection = *selectGana(code);
        const DhatuGridFill both = fillDhatuPatha(t, selection);
        const DhatuGridFill grid = fillDhatuGrid(t, selection);
        EXPECT_EQ(grid.rows, both.rows) << code;
        EXPECT_EQ(grid.title, both.title) << code;
        EXPECT_EQ(grid.dvnColumns, both.dvnColumns) << code;
        EXPECT_TRUE(grid.nodes.empty()) << code;
        const std::vector<DhatuRootNode> nodes = dhatuRootNodes(t, selection);
        ASSERT_EQ(nodes.size(), both.nodes.size()) << code;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(nodes[i].key, both.nodes[i].key) << code;
            EXPECT_EQ(nodes[i].text, both.nodes[i].text) << code;
            EXPECT_EQ(nodes[i].tag, both.nodes[i].tag) << code;
        }
    }
}

TEST(DhatuGrid, RolesBeyondARecordGiveNoNode)
{
    DhatuTable t = parseDhatuTable(fixture());
    t.columnNames.push_back("Root"); // the Root role moves to field 13, beyond every record
    // Adding a name does not update the roles. Without this call the root would stay at field 3
    // and nodes would still be made.
    t.roles = dhatuRoles(t.columnNames);
    const DhatuGridFill f = fillDhatuPatha(t, *selectGana("100"));
    EXPECT_EQ(f.rows.size(), 5u);
    EXPECT_EQ(f.columnCount, 18);
    EXPECT_TRUE(f.nodes.empty());
}

TEST(DhatuGrid, TextAndMeaningWidths)
{
    // rSetColWid: (grid width, others, all rows fit, current) -> meaning width.
    struct Case {
        int grid, others;
        bool fit;
        int current, expected;
    };
    // The space left by the other columns is cut by 40 when the rows fit and by 300 when they do
    // not, then halved between Text and Meaning. It must exceed 4300, or the current width stays.
    // Halves round to the even number, and the result may be below the current width.
    const Case cases[] = {
        {12000, 6000, true, 2400, 2980},   // (12000 - 6040) / 2
        {12000, 6000, false, 2400, 2850},  // (12000 - 6300) / 2
        {10300, 6000, true, 2400, 2400},   // 4300 over the rest is not enough
        {10301, 6000, true, 2400, 2130},   // (10301 - 6040) / 2 = 2130.5 -> 2130
        {10303, 6000, true, 2400, 2132},   // 2131.5 -> 2132
    };
    for (const Case& c : cases)
        EXPECT_EQ(rSetColWid(c.grid, c.others, c.fit, c.current), c.expected) << c.grid;
    EXPECT_EQ(resizeTextMeaningWidth(10251, 6000), 2000);
    EXPECT_EQ(resizeTextMeaningWidth(10250, 6000), std::nullopt);
}

TEST(DhatuGrid, HeaderClicksShareOneCounter)
{
    // With 17 columns the root index is column 16 and the ending index column 15, which are the
    // sort keys of the root column below.
    constexpr int cols = 17;
    DhatuSortClicks clicks;
    using K = DhatuSortKind;
    struct Step {
        int col;
        int key;
        K kind;
        int n;
    };
    // The order of the steps matters, since each click starts from the count left by the one
    // before. The count runs 1, 2, 3 and back to 1, but columns 1, 9 and 11 take a third click as
    // a first: column 2 leaves 2, then column 11 gives 1.
    const Step steps[] = {
        {1, 1, K::NumericDescending, 1},
        {1, 1, K::NumericAscending, 2},
        {1, 1, K::NumericDescending, 1}, // "Sl" takes the third click as a first
        {5, 16, K::TextDescending, 2},   // another column advances the same counter
        {5, 15, K::TextAscending, 3},    // third click on a root column: by the ending index
        {5, 16, K::TextAscending, 1},
        {3, 15, K::TextDescending, 2},
        {3, 15, K::None, 3},             // column 3 does not sort on its third click
        {3, 15, K::TextAscending, 1},
        {2, 0, K::NumericAscending, 2},
        {11, 0, K::TextAscending, 1},
        {9, 9, K::CaseTextAscending, 2},
        {9, 9, K::CaseTextDescending, 1},
    };
    for (const Step& s : steps) {
        const DhatuSortStep r = clicks.click(s.col, cols);
        EXPECT_EQ(r.keyColumn, s.key) << "column " << s.col << " click " << s.n;
        EXPECT_EQ(r.kind, s.kind) << "column " << s.col << " click " << s.n;
        EXPECT_EQ(r.clicks, s.n);
    }
}

TEST(DhatuGrid, TypeToFind)
{
    // The result is optional: a string is typed into the find box, an empty string types nothing,
    // and no value means that the key is not for the box.
    EXPECT_EQ(findBoxText('B', 0), "b");
    EXPECT_EQ(findBoxText('7', 0), "7");
    EXPECT_EQ(findBoxText(109, 0), "-") << "number-pad minus";
    EXPECT_EQ(findBoxText(106, 0), "*");
    EXPECT_EQ(findBoxText(110, 0), ".");
    EXPECT_EQ(findBoxText(191, 0), "/");
    EXPECT_EQ(findBoxText(189, 0), "-");
    EXPECT_EQ(findBoxText('S', kCtrlBit), "\xFA") << "Ctrl+S types ṣ";
    EXPECT_EQ(findBoxText('S', kAltBit), "\xFF") << "Alt+S types ś";
    EXPECT_EQ(findBoxText('B', kShiftBit), "") << "Shift alone types nothing";
    EXPECT_FALSE(findBoxText(13, 0));
    EXPECT_FALSE(findBoxText(27, 0));
    EXPECT_FALSE(findBoxText(40, 0)) << "Down goes to the grid";

    const std::vector<std::string> roots = {" edh", " bh\xED", " BHAJ", " \xFF" "ak", " \x9F" "as"};
    // Rows count from 1, so 0 can mean not found. The trimmed search text is matched against the
    // start of the cell after its blank: "bha" passes over row 2 and stops at BHAJ, row 3.
    EXPECT_EQ(findRootRow(roots, "bh"), 2);
    EXPECT_EQ(findRootRow(roots, "bha"), 3) << "letter case ignored";
    EXPECT_EQ(findRootRow(roots, " \xFF" "a "), 4);
    EXPECT_EQ(findRootRow(roots, "\xFF" "as"), 5) << "Ś is the capital of ś";
    EXPECT_EQ(findRootRow(roots, "edhx"), 0);
    EXPECT_EQ(findRootRow(roots, "  "), 0);
}

TEST(DhatuGrid, HoverTips)
{
    // header 300 high, Pada column from 9000 to 9600
    EXPECT_EQ(dhatuHoverTip(9300, 500, 300, 9000, 600, false), DhatuHoverTip::Pada);
    // The left edge itself, x = 9000, still counts as outside the Pada column, while 9300 is
    // inside it.
    EXPECT_EQ(dhatuHoverTip(9000, 500, 300, 9000, 600, false), DhatuHoverTip::DoubleClickHint);
    EXPECT_EQ(dhatuHoverTip(2000, 500, 300, 9000, 600, false), DhatuHoverTip::DoubleClickHint);
    EXPECT_EQ(dhatuHoverTip(2000, 500, 300, 9000, 600, true), DhatuHoverTip::None);
    EXPECT_EQ(dhatuHoverTip(9300, 200, 300, 9000, 600, false), DhatuHoverTip::None) << "none over the header";
}

} // namespace
} // namespace morvena
