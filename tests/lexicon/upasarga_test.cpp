/*
 * Checks the text handling behind the roots window on small tables written in place. A table's
 * text is split into trimmed lines; these give either the tree branches or the block of one root,
 * which is unquoted and then read as meaning entries. Commas inside quoted fields travel as a dot
 * and a backslash, so a split at commas stays right until they are restored. The later tests fix
 * captions, reference popups, zoom steps and the verse ticker from plain values, with no window
 * open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/ganapatha.h"
#include "lexicon/upasarga.h"

namespace morvena {
namespace {

using Lines = std::vector<std::string>;

TEST(UnquoteBlock, QuotedFieldsHoldTheirCommas)
{
    struct Case {
        const char* block;
        Lines lines;
    };
    const Case cases[] = {
        {"1010001,x,bh\xED,,001,to be,,,", {"1010001,x,bh\xED,,001,to be,,,"}},
        {"1010001,,bh\xED,,001,\"to be, exist\",\"Dp 1.1,2.5\",,", {"1010001,,bh\xED,,001,to be.\\ exist,Dp 1.1.\\2.5,,"}},
        {"1,,r,,1,a\r\n,,,anu,2,\"b, c\",,,", {"1,,r,,1,a", ",,,anu,2,b.\\ c,,,"}},
        // A quote followed by two more stays in the field; the field ends at the next quote.
        {"1,,r,,1,\"say \"\"\"hi, you\",x", {"1,,r,,1,say \"\"\"hi.\\ you,x"}},
        // An unclosed quote runs its field to the end of the block.
        {"1,,r,,1,\"open, field\r\n,,,anu,2,b,,,", {"1,,r,,1,open.\\ field", ".\\.\\.\\anu.\\2.\\b.\\.\\.\\"}},
        // A doubled line break becomes one.
        {"1,,r,,1,a\r\n\r\n,,,anu,2,b,,,", {"1,,r,,1,a", ",,,anu,2,b,,,"}},
        {"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unquoteBlock(c.block), c.lines) << c.block;
    EXPECT_EQ(restoreCommas("Dp 1.1.\\2.5"), "Dp 1.1,2.5");
}

// A table of four roots: bhū with two upasargas (anu on two separate lines), gam with an upasarga
// outside the 22, vac of gaṇa 2 with ud, and the last root with pra, whose block ends with the file.
Lines tableLines()
{
    return upasargaLines(
        "Code,Upadesa,Root,Upasarga,Sl,English,Reference,Hindi,Ref\r\n"
        "1010001,bh\xED,bh\xED,,001,\"to be, become\",\"Dp 1.1,Ks 3.4\",hona,\"a 1,b 2\"\r\n"
        ",,,,002,exist,,,\r\n"
        ",,,anu,003,\"to experience, perceive\",,anubhav,\r\n"
        ",,,,004,to enjoy,,,\r\n"
        ",,,abhi,005,to overcome,,,\r\n"
        ",,,anu,006,to feel,,,\r\n"
        "1011137,gamó,gam,,001,to go,,,\r\n"
        ",,,sam \xE1,002,to come together,,,\r\n"
        "1020058,vaca,vac,,001,to speak,,,\r\n"
        ",,,ud,002,to utter,,,\r\n"
        "1020059,vida,vid,,001,to know,,,\r\n"
        ",,,pra,002,to make known,,,\r\n");
}

TEST(UpasargaTable, LinesAreTrimmedAndTheLastBreakEndsTheFile)
{
    // The final line break must not leave an empty third line, since a block that runs to the end
    // of the file would then carry it along.
    const Lines l = upasargaLines("  head \r\n1010001,a \r\n");
    EXPECT_EQ(l, (Lines{"head", "1010001,a"}));
    EXPECT_EQ(tableLines().size(), 13u);
}

TEST(UpasargaTable, BranchesOfAllRoots)
{
    // The second argument is a prefix of the code, and "1" takes in all four roots. They give 3 +
    // 1 + 1 + 1 branches; lines without an upasarga give none.
    const std::vector<UpasargaNode> nodes = loadDBranch(tableLines(), "1");
    ASSERT_EQ(nodes.size(), 6u);
    struct Expect {
        const char* parent;
        const char* key;
        const char* roman;
        const char* dvn;
    };
    // A child key is C, the root's code and a number that starts at 1 again for each root, so the
    // repeated anu gets 1 and 3. Literals are cut after some hex escapes because a following f or
    // a would be read as another hex digit.
    const Expect expected[] = {
        {"P1010001", "C10100011", "anu", "D\xF2r\xF2" "f"},
        {"P1010001", "C10100012", "abhi", "D\xF2\xF2" "eY\xF2"},
        {"P1010001", "C10100013", "anu", "D\xF2r\xF2" "f"},
        {"P1011137", "C10111371", "sam \xE1", "sam \xE1"}, // not one of the 22: Roman in every tree
        {"P1020058", "C10200581", "ud", "God"},
        {"P1020059", "C10200591", "pra", "\xD2\xF2"},    // the last block gets its branches
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].parentKey, expected[i].parent) << i;
        EXPECT_EQ(nodes[i].key, expected[i].key) << i;
        EXPECT_EQ(nodes[i].roman, expected[i].roman) << i;
        EXPECT_EQ(nodes[i].dvn, expected[i].dvn) << i;
        EXPECT_EQ(nodes[i].tag, expected[i].roman) << i;
    }
}

TEST(UpasargaTable, BranchesOfOneGanaSkipTheOthers)
{
    // The two digits after the leading 1 are the gaṇa: "102" keeps the last two roots, "101" the
    // first two with their 3 + 1 branches.
    const std::vector<UpasargaNode> g2 = loadDBranch(tableLines(), "102");
    ASSERT_EQ(g2.size(), 2u);
    EXPECT_EQ(g2[0].key, "C10200581");
    EXPECT_EQ(g2[1].key, "C10200591");
    const std::vector<UpasargaNode> g1 = loadDBranch(tableLines(), "101");
    EXPECT_EQ(g1.size(), 4u);
    EXPECT_TRUE(loadDBranch(tableLines(), "105").empty());
    EXPECT_TRUE(loadDBranch({}, "1").empty());
    // Lines before the first root have no root to hang on.
    EXPECT_TRUE(loadDBranch({"head", ",,,anu,1,x,,,"}, "1").empty());
}

TEST(UpasargaTable, BlockSearchByCode)
{
    const Lines lines = tableLines();
    // No later root closes this block, so the end of the lines must. The block is joined again
    // with line breaks between its lines and none after the last.
    const auto last = findRootBlock(lines, "1020059");
    ASSERT_TRUE(last);
    EXPECT_EQ(*last, "1020059,vida,vid,,001,to know,,,\r\n,,,pra,002,to make known,,,");
    const auto prefix = findRootBlock(lines, "102005");
    ASSERT_TRUE(prefix);
    EXPECT_TRUE(prefix->starts_with("1020058")) << "a shorter code matches the first longer one";
    EXPECT_FALSE(findRootBlock(lines, "1090001"));
    // An empty code would be a prefix of every root, so it has to be refused rather than give the
    // first block.
    EXPECT_FALSE(findRootBlock(lines, ""));
}

TEST(UpasargaTable, MeaningEntriesOfARootAndOfAnUpasarga)
{
    // Unquoting comes before the entries are read, because they are split at commas. The texts
    // checked below have their real commas back.
    const Lines block = unquoteBlock(*findRootBlock(tableLines(), "1010001"));
    const auto root = meaningEntries(block, "bh\xED", false);
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root[0].serial, "1.");
    EXPECT_EQ(root[0].english, "to be, become");
    EXPECT_EQ(root[0].englishRefs, "Dp 1.1,Ks 3.4");
    EXPECT_EQ(root[0].hindi, "hona");
    EXPECT_EQ(root[0].hindiRefs, "a 1,b 2");
    EXPECT_EQ(root[1].english, "exist");

    // anu is named on two lines: both groups, each with its continuation line.
    const auto anu = meaningEntries(block, "anu", true);
    ASSERT_EQ(anu.size(), 3u);
    EXPECT_EQ(anu[0].english, "to experience, perceive");
    EXPECT_EQ(anu[1].english, "to enjoy");
    EXPECT_EQ(anu[2].english, "to feel");
    // The serial comes from the table's 006, not from the entry's place, which is third.
    EXPECT_EQ(anu[2].serial, "6.");
    EXPECT_EQ(meaningEntries(block, "abhi", true).size(), 1u);
    EXPECT_TRUE(meaningEntries(block, "ud", true).empty());
    EXPECT_EQ(blockRootName(block), "bh\xED");

    // A root whose first continuation line names an upasarga shows its root line alone.
    const Lines gam = unquoteBlock(*findRootBlock(tableLines(), "1011137"));
    EXPECT_EQ(meaningEntries(gam, "gam", false).size(), 1u);
}

TEST(UpasargaTable, SerialsAndReferenceCells)
{
    EXPECT_EQ(formatSerial("023"), "23.");
    EXPECT_EQ(formatSerial("001"), "1.");
    EXPECT_EQ(formatSerial("abc"), "abc");
    EXPECT_EQ(formatSerial(""), "");
    // The two reference fields are joined by the marked comma, after trimming. A blank first field
    // gives an empty cell even when the second has text.
    EXPECT_EQ(referencesCell(" Dp 1.1 ", "X"), "Dp 1.1.\\X");
    EXPECT_EQ(referencesCell("  ", "X"), "");
}

TEST(RootCaptions, EveryTreeGivesTheSameCaptions)
{
    // Tags as the grid builder makes them: pada, it, vikaraṇa, entry, then the other Roman forms.
    const std::string head = "p,s,\xFF" "ap,bh\xED satt\xE1y\xE1m";
    // Trees 0 and 2 show a Roman form as their text, so the tag adds just the other one. Trees 1
    // and 3 show Devanagari, so the tag carries both, the tree's own form first. All four must end
    // in the same caption.
    struct Case {
        int tree;
        const char* text;
        std::string tag;
    };
    const Case cases[] = {
        {0, "bh\xED", head + ",bh\xED" "a"},
        {1, "Yòp", head + ",bh\xED,bh\xED" "a"},
        {2, "bh\xED" "a", head + ",bh\xED"},
        {3, "Yòpa", head + ",bh\xED" "a,bh\xED"},
    };
    for (const Case& c : cases) {
        const RootCaptions r = rootCaptions(c.text, "P1010023", c.tag, c.tree);
        // The number comes from the key: after P1, 01 is the gaṇa and 0023 the root, giving 1.23.
        // Likewise P1100012 gives 10.12.
        EXPECT_EQ(r.info, " bh\xED (bh\xED" "a)  1.23") << c.tree;
        EXPECT_EQ(r.rootName, "bh\xED");
        EXPECT_EQ(r.vikarana, "\xFF" "ap");
        EXPECT_EQ(r.pada, "Parasmaipada");
        EXPECT_EQ(r.it, "Se\xFD  ");
    }
    EXPECT_EQ(rootCaptions("x", "P1100012", "a,a,v,t,y", 0).info, " x (y)  10.12");
    EXPECT_EQ(rootCaptions("x", "P1100012", "u,v,v,t,y", 0).pada, "Ubhayapada");
    EXPECT_EQ(rootCaptions("x", "P1100012", "a,v,v,t,y", 0).pada, "Atmanepada");
    EXPECT_EQ(rootCaptions("x", "P1100012", "q,z", 0).it, "z  ") << "other letters as they are";
    EXPECT_EQ(rootCaptions("x", "P1100012", "", 3).info, "  ()  10.12") << "a short Tag reads as empty";
}

TEST(RefPopup, BreakRefLines)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A reference that starts above "9" goes on a new line, while one that starts with a digit
    // stays on the line of its source. Note the uneven spacing: 2.5 keeps its tight comma before
    // the break, and 5 after the break gains a space. A text ending in a comma comes back
    // unchanged.
    const Case cases[] = {
        {"Dp 1.1,2.5,Ks 3.4,5", "Dp 1.1,2.5\r\nKs 3.4, 5"},
        {"A 1, B 2, C 3", "A 1\r\nB 2\r\nC 3"},
        {"1.1,2.2,3.3", "1.1, 2.2, 3.3"},
        {"A 1, B 2,", "A 1, B 2,"},
        {"Dp 1.1", "Dp 1.1"},
        {"x:1,:2", "x:1\r\n:2"}, // ":" lies above "9"
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(breakRefLines(c.in), c.out) << c.in;
}

TEST(RefPopup, PlacementFlipsAtTheGridsEdges)
{
    // Box 1155 × 500, grid right edge 8000, bottom 5000.
    EXPECT_EQ(placeRefPopup(2000, 1000, 1155, 500, 8000, 5000), (PopupPlace{2000, 1000}));
    // 6845 + 1155 is just 8000 and 4500 + 500 just 5000, so the box still fits; one unit more
    // flips it.
    EXPECT_EQ(placeRefPopup(6845, 4500, 1155, 500, 8000, 5000), (PopupPlace{6845, 4500})) << "exactly at the edges";
    // A flip moves the box back by its own size plus 120: 1155 + 120 = 1275 across, 500 + 120 =
    // 620 up. The two axes are decided separately.
    EXPECT_EQ(placeRefPopup(6846, 1000, 1155, 500, 8000, 5000), (PopupPlace{6846 - 1275, 1000}));
    EXPECT_EQ(placeRefPopup(2000, 4501, 1155, 500, 8000, 5000), (PopupPlace{2000, 4501 - 620}));
    EXPECT_EQ(placeRefPopup(7900, 4900, 1155, 500, 8000, 5000), (PopupPlace{7900 - 1275, 4900 - 620}));
}

TEST(RootsWindowSettings, ZoomStepsAndTreeMatrix)
{
    const int sizes[] = {12, 14, 15, 16, 18};
    for (int step = 0; step < kZoomSteps; ++step)
        EXPECT_EQ(zoomPointSize(step), sizes[step]) << step;
    // Halves go to the even neighbour, so 16.5 gives 16, where ordinary rounding would give 17 and
    // a different font size.
    EXPECT_EQ(roundHalfEven(13.5), 14);
    EXPECT_EQ(roundHalfEven(16.5), 16);
    // The first flag adds 1 and the second 2.
    EXPECT_EQ(treeIndexFor(false, false), 0);
    EXPECT_EQ(treeIndexFor(true, false), 1);
    EXPECT_EQ(treeIndexFor(false, true), 2);
    EXPECT_EQ(treeIndexFor(true, true), 3);
}

TEST(RootsWindowSettings, VerseTickerCyclesEveryFourTicks)
{
    // The opening verse comes from a static call and does not advance the ticker, so the first
    // tick already shows English. The fourth tick returns to the opening verse and the fifth
    // starts the round again.
    VerseTicker ticker;
    const TickerLines first = VerseTicker::initial();
    EXPECT_FALSE(first.english);
    EXPECT_EQ(first.line1.size(), 44u);
    EXPECT_EQ(first.line2.size(), 37u);
    const TickerLines e1 = ticker.tick();
    EXPECT_TRUE(e1.english);
    EXPECT_EQ(e1.line1, "The upasargas forcibly alter the meanings of roots");
    const TickerLines d2 = ticker.tick();
    EXPECT_FALSE(d2.english);
    EXPECT_EQ(d2.line1.size(), 61u);
    EXPECT_EQ(d2.line2.size(), 56u);
    const TickerLines e2 = ticker.tick();
    EXPECT_EQ(e2.line2, "Some endorse, some intensify, yet others are superfluous.");
    const TickerLines d1 = ticker.tick();
    EXPECT_EQ(d1.line1, first.line1);
    EXPECT_EQ(ticker.tick().line1, e1.line1);
}

TEST(Upasargas, TwentyTwoInRomanAndDevanagari)
{
    // Indexes run from 0 for pra to 21 for upa. The match is exact: neither a beginning such as
    // "up" nor a capital finds anything.
    EXPECT_EQ(upasargaIndex("pra"), 0);
    EXPECT_EQ(upasargaIndex("\xE1\xFE"), 11);
    EXPECT_EQ(upasargaIndex("upa"), 21);
    EXPECT_FALSE(upasargaIndex("up"));
    EXPECT_FALSE(upasargaIndex("Pra"));
    // These are font glyph codes, not an English word: the branch test expects the same string for
    // ud.
    EXPECT_EQ(upasargaDvn()[17], "God");
}

} // namespace
} // namespace morvena
