/*
 * Builds a headword index from seven hand-made Amarakosha records and checks how it is ordered,
 * searched, sorted and grouped. Before each fixture test the text is parsed into a table and the
 * table into index rows. An order is a vector of positions into those rows, so sorting rearranges
 * the vector while the rows stay put, and a search answers with a place in the order it was given.
 * The last test needs no table: it checks which column and click count lead to which synonym sort.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/amarakosha.h"

using namespace morvena;

namespace {

// The byte between two fields. It is joined on with + because a hex escape inside a longer literal
// would take in any hex digits after it: "\xA01" is not the byte A0 followed by 1.
const std::string NB = "\xA0";

// A record of the default layout: Lexicon, SL, Code, Words, Devanagari, Gender, Meaning, Ref,
// Remarks1, Remarks2, IdxOrd.
std::string record(const std::string& code, const std::string& word, const std::string& gender,
                   const std::string& meaning, const std::string& idxOrd)
{
    // The three separators after "1.1" enclose two empty remarks, which keeps idxOrd in the
    // eleventh field.
    return "Amarakosha" + NB + "1" + NB + code + NB + word + NB + "dvn-" + word + NB + gender + NB + meaning + NB +
           "1.1" + NB + NB + NB + idxOrd;
}

class AmaraIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Column names and widths come first, then the records. These are shuffled on purpose:
        // their ordering keys run 03, 01, 05, 04, 02, 06, 07, so neither key order nor code order
        // can come out right by merely keeping the order of the text. The capitals in Nirjara,
        // nAka, devatA and F give the lower-casing something to do.
        const std::string text = std::string(kAmaraDefaultColumns) + "\r\n" + std::string(kAmaraDefaultWidths) +
                                 "\r\n" +
                                 record("10100202", "Nirjara", "m", "", "03") + "\r\n" +
                                 record("10100201", "amara", "m", "a god, an immortal", "01") + "\r\n" +
                                 record("10100101", "svarga", "m", "heaven", "05") + "\r\n" +
                                 record("10100102", "nAka", "m", "", "04") + "\r\n" +
                                 record("10100203", "devatA", "F", "", "02") + "\r\n" +
                                 // a group whose first row in code order has no meaning
                                 record("10100301", "x", "mf", "", "06") + "\r\n" +
                                 record("10100302", "y", "n", "own meaning", "07") + "\r\n";
        table = LexiconTable::parse(text, kAmaraLayout);
        rows = buildAmaraIndex(table, amaraColumnsOf(table));
    }
    // Turns positions into headwords so that expected orders can be read as words.
    std::vector<std::string> words(const std::vector<int>& order) const
    {
        std::vector<std::string> w;
        for (int i : order)
            w.push_back(rows[static_cast<std::size_t>(i)].words);
        return w;
    }
    LexiconTable table;
    // After SetUp the positions are 0 amara, 1 devata, 2 nirjara, 3 naka, 4 svarga, 5 x, 6 y; the
    // bare numbers in the tests refer to these.
    std::vector<AmaraIndexRow> rows;
};

TEST_F(AmaraIndexTest, RowsStandInOrderingKeyOrderWithLowerCasedFields)
{
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(words(amaraBuildOrder(rows)),
              (std::vector<std::string>{"amara", "devata", "nirjara", "naka", "svarga", "x", "y"}));
    // The keys 01 to 07 have no gaps, so each row's number is its position plus one.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].idxOrd, static_cast<int>(i) + 1);
    EXPECT_EQ(rows[1].gender, "f");
    EXPECT_EQ(rows[0].devanagari, "dvn-amara");
    EXPECT_EQ(rows[0].ref, "1.1");
    EXPECT_EQ(rows[0].code, "10100201");
}

TEST_F(AmaraIndexTest, EveryRowOfAGroupShowsItsFirstRowsMeaning)
{
    // Group 101002: first in code order is amara; group 101001: svarga; group 101003: x (empty).
    for (const AmaraIndexRow& r : rows) {
        // The group is the first six characters of the code: 10100202 belongs to 101002.
        if (amaraGroup(r.code) == "101002") {
            // Nirjara and devata have no meaning of their own and take amara's, although nirjara
            // comes earlier in the text.
            EXPECT_EQ(r.meaning, "a god, an immortal") << r.words;
        } else if (amaraGroup(r.code) == "101001") {
            EXPECT_EQ(r.meaning, "heaven") << r.words;
        }
    }
    EXPECT_EQ(rows[5].meaning, "");
    EXPECT_EQ(rows[6].meaning, "own meaning"); // an empty first meaning leaves every row its own
}

TEST_F(AmaraIndexTest, TypeAheadFindsTheFirstHeadwordInTheCurrentOrder)
{
    std::vector<int> order = amaraBuildOrder(rows);
    EXPECT_EQ(findAmaraHeadword(rows, order, "n"), 2);
    // The typed prefix is matched without regard to case, and nirjara at 2 is passed over because
    // it does not begin with "na".
    EXPECT_EQ(findAmaraHeadword(rows, order, "NA"), 3);
    EXPECT_EQ(findAmaraHeadword(rows, order, "\xC1"), -1); // Ā: no headword begins with it
    EXPECT_EQ(findAmaraHeadword(rows, order, "q"), -1);
    // An empty prefix finds nothing, rather than matching the first row.
    EXPECT_EQ(findAmaraHeadword(rows, order, ""), -1);
    EXPECT_EQ(findAmaraHeadword(rows, order, "amara "), -1); // the blank is part of the prefix

    // Descending keys give y, x, svarga, naka, nirjara, devata, amara, so the same prefix now
    // meets naka before nirjara.
    sortAmaraOrder(order, rows, AmaraSortKey::IdxOrd, true);
    EXPECT_EQ(findAmaraHeadword(rows, order, "n"), 3); // naka comes first now, at position 3
    EXPECT_EQ(rows[static_cast<std::size_t>(order[3])].words, "naka");
}

TEST_F(AmaraIndexTest, HeaderClicksSortAndReverse)
{
    EXPECT_EQ(amaraIndexSortKey(0), AmaraSortKey::IdxOrd);
    EXPECT_EQ(amaraIndexSortKey(1), AmaraSortKey::IdxOrd);
    EXPECT_EQ(amaraIndexSortKey(2), AmaraSortKey::IdxOrd);
    EXPECT_EQ(amaraIndexSortKey(3), AmaraSortKey::Gender);
    EXPECT_EQ(amaraIndexSortKey(4), AmaraSortKey::Meaning);
    EXPECT_EQ(amaraIndexSortKey(5), AmaraSortKey::Code); // Ref sorts by the code
    EXPECT_EQ(amaraIndexSortKey(6), AmaraSortKey::Code);

    std::vector<int> order = amaraBuildOrder(rows);
    sortAmaraOrder(order, rows, AmaraSortKey::Code, false);
    EXPECT_EQ(words(order), (std::vector<std::string>{"svarga", "naka", "amara", "nirjara", "devata", "x", "y"}));
    sortAmaraOrder(order, rows, AmaraSortKey::Code, true);
    EXPECT_EQ(words(order), (std::vector<std::string>{"y", "x", "devata", "nirjara", "amara", "naka", "svarga"}));
    // Equal genders keep their order (a stable sort).
    sortAmaraOrder(order, rows, AmaraSortKey::Gender, false);
    // This sort starts from the descending code order left by the one before, so the four "m" rows
    // stay as nirjara, amara, naka, svarga. Genders compare as text: f, m, mf, n.
    EXPECT_EQ(words(order), (std::vector<std::string>{"devata", "nirjara", "amara", "naka", "svarga", "x", "y"}));
}

TEST_F(AmaraIndexTest, SynonymsAreTheGroupByTheFirstSixCharactersInIndexOrder)
{
    const int nirjara = 2;
    // The row asked about is in its own result, and the result follows index order whichever
    // member was asked for.
    EXPECT_EQ(amaraSynonyms(rows, nirjara), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(amaraSynonyms(rows, 4), (std::vector<int>{3, 4}));
    // A position past the last row gives an empty list.
    EXPECT_TRUE(amaraSynonyms(rows, 99).empty());

    // A short code still groups by what it has; an empty code is alone.
    std::vector<AmaraIndexRow> odd(3);
    odd[0].code = "1";
    odd[1].code = "1";
    odd[2].code = "";
    odd[0].idxOrd = 1, odd[1].idxOrd = 2, odd[2].idxOrd = 3;
    EXPECT_EQ(amaraSynonyms(odd, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(amaraSynonyms(odd, 2), (std::vector<int>{2}));
}

TEST(AmaraSynonymSort, HeaderClicksByColumnAndClickCount)
{
    struct Case {
        int column, clicks;
        bool sorts;
        AmaraSortKey key;
        bool descending;
    };
    // Zero clicks sort descending and one click ascending. Columns 3 and 6 do not sort here,
    // though in the index they sort by gender and by code.
    const std::vector<Case> cases = {
        {0, 0, true, AmaraSortKey::IdxOrd, true},  {2, 1, true, AmaraSortKey::IdxOrd, false},
        {5, 0, true, AmaraSortKey::Code, true},    {5, 1, true, AmaraSortKey::Code, false},
        {3, 0, false, AmaraSortKey::IdxOrd, false}, {6, 1, false, AmaraSortKey::IdxOrd, false},
    };
    for (const Case& c : cases) {
        const AmaraSynonymSort s = amaraSynonymSortFor(c.column, c.clicks);
        EXPECT_EQ(s.sorts, c.sorts) << c.column;
        // Key and direction are compared only when a sort takes place; in the other cases they are
        // mere fillers.
        if (s.sorts) {
            EXPECT_EQ(s.key, c.key) << c.column;
            EXPECT_EQ(s.descending, c.descending) << c.column;
        }
    }
}

} // namespace
