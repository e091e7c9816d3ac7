#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "lexicon/ganapatha.h"

using namespace morvena;

namespace {

const std::string NB = "\xA0";
using Cells = std::vector<std::string>;

// Code, Devnagari, Gana, SK, Ref, Devnagari Sutra, Sutra, IdxOrd
std::string rec(const Cells& f)
{
    std::string s;
    for (std::size_t i = 0; i < f.size(); ++i)
        s += (i ? NB : "") + f[i];
    return s;
}

GanaGrid build(const std::string& body, const std::string& head = std::string(kGanaDefaultColumns) + "\r\n" +
                                                                  std::string(kGanaDefaultWidths) + "\r\n")
{
    return buildGanaGrid(LexiconTable::parse(head + body, kGanaLayout));
}

TEST(GanaGrid, RunsOfOnePrefixMakeOneRowWithTheLastNonEmptyValues)
{
    const GanaGrid g = build(rec({"00010001", "dvn1", "sarva", "151", "1.1.027", "", " sarvAdIni ", "k1"}) + "\r\n" +
                             "   \r\n" + // a blank line inside the run
                             rec({"00010002", "x", "viSva", "", "", "dvnSutra", "", "k9"}) + "\r\n" +
                             rec({"00010003", "", "", "152/20", "", "", "", ""}) + "\r\n" +
                             rec({"00020001", "dvn2", "svar", "", "1.1.037", "", "", "k2"}) + "\r\n" +
                             // the first prefix again after another gaṇa: a gaṇa of its own
                             rec({"00010004", "dvn3", "ubha", "", "", "", "", "k3"}) + "\r\n");
    ASSERT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.rows[0], (Cells{"1", " dvn1", " sarva", "152/20", "1.1.027", " dvnSutra", " sarvAdIni", "k1"}));
    EXPECT_EQ(g.wordLists[0], "sarva,viSva"); // an empty Gana field adds nothing
    EXPECT_EQ(g.rows[1][0], "2");
    EXPECT_EQ(g.rows[1][2], " svar");
    EXPECT_EQ(g.rows[2][0], "3");
    EXPECT_EQ(g.wordLists, (Cells{"sarva,viSva", "svar", "ubha"}));
    EXPECT_TRUE(g.warnings.empty());
}

TEST(GanaGrid, AGanaWithoutWordsKeepsItsPlaceInTheWordLists)
{
    const GanaGrid g = build(rec({"00010001", "d", "", "1", "1.1.1", "", "", "k"}) + "\r\n" +
                             rec({"00010002", "d", "", "", "", "", "", "k"}) + "\r\n" +
                             rec({"00020001", "d", "tad", "", "", "", "", "k"}) + "\r\n" +
                             rec({"00030001", "d", "", "", "", "", "", "k"}) + "\r\n" +
                             rec({"00030002", "d", "yad", "", "", "", "", "k"}) + "\r\n");
    ASSERT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.wordLists, (Cells{"", "tad", ",yad"}));
    EXPECT_TRUE(ganaWords(g.wordLists[0]).empty());
    EXPECT_EQ(ganaWords(g.wordLists[2]), (Cells{"", "yad"}));
    // A record too short for the Gana field still starts its row and reads as empty fields.
    const GanaGrid shortRec = build("00010001\r\n00020001" + NB + "d" + NB + "tad\r\n");
    EXPECT_EQ(shortRec.wordLists, (Cells{"", "tad"}));
    EXPECT_EQ(shortRec.rows[0][0], "1");
}

TEST(GanaGrid, DefaultHeadersWidthsAndRoles)
{
    // Lines 0 and 1 under two characters: the default names and widths.
    const GanaGrid g = buildGanaGrid(LexiconTable::parse("1\r\n\r\n", kGanaLayout),
                                     [](std::string_view h) { return static_cast<int>(h.size()) * 100; });
    EXPECT_EQ(g.headers, (Cells{"Sl", "Gana", "Gana", "SK", "Ref", "Rurire Sutra", "Rurire Sutra", "IdxOrd"}));
    // Column 0 is 700 whatever; "Rurire Sutra" (1200) fits in 3500; a hidden column stays hidden.
    EXPECT_EQ(g.widths, (std::vector<int>{700, 2000, 2000, 700, 1350, 3500, 3500, 0}));
    EXPECT_EQ(g.devanagari, (std::vector<bool>{false, true, false, false, false, true, false, false}));
    EXPECT_EQ(g.roles.sutra, 6);
    EXPECT_EQ(g.roles.idxOrd, 7);

    // A narrow column widens to its header text; a zero width stays 0.
    const GanaGrid narrow = buildGanaGrid(LexiconTable::parse("Code,Gana,Ref\r\n100,100,0\r\n", kGanaLayout),
                                          [](std::string_view h) { return static_cast<int>(h.size()) * 100; });
    EXPECT_EQ(narrow.widths, (std::vector<int>{700, 400, 0}));
    EXPECT_EQ(narrow.roles.devanagari, 0); // not named: column 0
}

TEST(GanaGrid, AShortWidthLineIsReportedAndNotReadPast)
{
    const GanaGrid g = build("", std::string(kGanaDefaultColumns) + "\r\n1100,2000,2000\r\n");
    ASSERT_EQ(g.warnings.size(), 1u);
    EXPECT_NE(g.warnings[0].find("3 column widths for 8 columns"), std::string::npos);
    EXPECT_EQ(g.widths, (std::vector<int>{700, 2000, 2000, 700, 1350, 3500, 3500, 0}));
}

TEST(GanaSort, TheFourStepCycle)
{
    EXPECT_EQ(nextGanaSortCounter(0), 1);
    EXPECT_EQ(nextGanaSortCounter(3), 4);
    EXPECT_EQ(nextGanaSortCounter(4), 1);

    struct Case {
        int column, counter;
        GanaSort expected;
    };
    // column, numeric, descending, caseSensitive
    const std::vector<Case> cases = {
        {1, 1, {7, false, false, false}}, {2, 2, {7, false, true, false}},
        {1, 3, {0, true, false, false}},  {2, 4, {0, true, true, false}},
        {3, 1, {3, true, true, false}},   {4, 2, {4, true, false, false}},
        {0, 3, {0, true, true, false}},   {3, 4, {3, true, false, false}},
        {6, 1, {6, false, true, true}},   {5, 2, {5, false, false, true}},
        {6, 3, {0, true, true, false}},   {5, 4, {0, true, false, false}},
    };
    for (const Case& c : cases) {
        const GanaSort s = ganaHeaderSort(c.column, c.counter, 8);
        EXPECT_EQ(s.column, c.expected.column) << c.column << "/" << c.counter;
        EXPECT_EQ(s.numeric, c.expected.numeric) << c.column << "/" << c.counter;
        EXPECT_EQ(s.descending, c.expected.descending) << c.column << "/" << c.counter;
        EXPECT_EQ(s.caseSensitive, c.expected.caseSensitive) << c.column << "/" << c.counter;
    }

    const GanaGrid g = build(rec({"0001", "", "b", "", "", "", "", "k2"}) + "\r\n" +
                             rec({"0002", "", "a", "", "", "", "", "k1"}) + "\r\n" +
                             rec({"0003", "", "c", "", "", "", "", "K3"}) + "\r\n");
    std::vector<int> order(3);
    std::iota(order.begin(), order.end(), 0);
    sortGanaOrder(order, g, ganaHeaderSort(2, 1, 8));
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2})); // by the sort key, case ignored
    sortGanaOrder(order, g, ganaHeaderSort(2, 4, 8));
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0})); // serial numbers descending
    sortGanaOrder(order, g, ganaHeaderSort(7, 1, 8));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2})); // case-sensitive, descending: "K3" after "k1"
}

TEST(GanaPopup, ThreeWordsInTwoPairs)
{
    GanaPopupInput in;
    in.words = 3;
    in.wordWidth = 2000;
    in.popupWidth = 2 * 2650; // two pairs
    in.rowHeight = 300;
    in.captionHeight = 400;
    in.availableHeight = 6000;
    const GanaPopupLayout p = ganaPopupLayout(in);
    EXPECT_EQ(p.pairCapacity, 2);
    EXPECT_EQ(p.rowsPerPair, 2);
    EXPECT_EQ(p.rowCount, 2);
    EXPECT_EQ(p.pairs, 2);
    ASSERT_EQ(p.places.size(), 3u);
    EXPECT_EQ(p.places[0].pair, 0);
    EXPECT_EQ(p.places[1].row, 1);
    EXPECT_EQ(p.places[2].pair, 1);
    EXPECT_EQ(p.places[2].row, 0);
    EXPECT_EQ(p.neededHeight, 2 * 300 + 300 + 10);
    EXPECT_EQ(p.scrollBars, GanaScrollBars::Horizontal);
}

TEST(GanaPopup, ShortWindowsAndZeroSizesNeverDivideByZero)
{
    // Too little height: rows per pair come from the available height; words overflow into pairs.
    GanaPopupInput in{.words = 5, .popupWidth = 2650, .wordWidth = 2000, .rowHeight = 300, .captionHeight = 400,
                      .availableHeight = 1000};
    GanaPopupLayout p = ganaPopupLayout(in);
    EXPECT_EQ(p.rowsPerPair, 3);
    EXPECT_EQ(p.rowCount, 3);
    EXPECT_EQ(p.pairs, 2);

    // A popup narrower than half a pair, a row height of 0, no room at all.
    in = GanaPopupInput{.words = 4, .popupWidth = 10, .wordWidth = 2000, .rowHeight = 0, .captionHeight = 0,
                        .availableHeight = 0};
    p = ganaPopupLayout(in);
    EXPECT_EQ(p.pairCapacity, 1);
    EXPECT_EQ(p.places.size(), 4u);
    EXPECT_GE(p.pairs, 1);

    in.words = 0;
    p = ganaPopupLayout(in);
    EXPECT_EQ(p.rowCount, 0);
    EXPECT_TRUE(p.places.empty());
}

TEST(GanaPopup, ArrowKeysStepBetweenWordColumns)
{
    struct Case {
        int column, previous, expected;
    };
    const std::vector<Case> cases = {
        {3, 2, 4}, // Right from the first word column
        {3, 4, 2}, // Left from the second word column
        {1, 2, 2}, // Left on the first pair's word stays
        {5, 4, 6},
        {4, 2, 4}, // a word column stays
        {0, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ganaWordColumn(c.column, c.previous), c.expected) << c.column << " from " << c.previous;
}

} // namespace
