// The index search as plain functions: number or title, zero fill, the keys of each list kind,
// the list switches and the rows it selects in the fixture corpus.

#include "browse/index_search.h"

#include "support/scratch_dir.h"
#include "support/search_fixture.h"

#include <gtest/gtest.h>

namespace morvena {
namespace {

TEST(IndexSearchParse, LeadingNumberDecidesNumberOrTitle)
{
    struct Case {
        const char* text;
        double number;
        bool isNumber;
    };
    const Case cases[] = {
        {"1.1.5", 1.1, true}, {"12ab", 12, true}, {"0.5", 0.5, true}, {" 1 2", 12, true},
        {"a1", 0, false},     {"0", 0, false},    {"-3", -3, false},  {"", 0, false},
        {".", 0, false},      {"8.4.68", 8.4, true},
    };
    // Digits beyond the range of a double still read as a (very large) number; their negative
    // stays below 0.
    const std::string many(400, '9');
    EXPECT_TRUE(isNumberSearch(many));
    EXPECT_GT(leadingNumber(many), 1e300);
    EXPECT_FALSE(isNumberSearch("-" + many));
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.number) << c.text;
        EXPECT_EQ(isNumberSearch(c.text), c.isNumber) << c.text;
    }
}

TEST(IndexSearchParse, ZeroFillAndKeys)
{
    EXPECT_EQ(zeroFillReference("1.1.1"), "1.1.001");
    EXPECT_EQ(zeroFillReference("8.4.68"), "8.4.068");
    EXPECT_EQ(zeroFillReference("1.1.123"), "1.1.123");
    EXPECT_EQ(zeroFillReference("1.1."), "1.1.");
    EXPECT_EQ(zeroFillReference("1"), "1");

    EXPECT_EQ(numberSearchKey(SearchListKind::Astadhyayi, "1.1.12"), " 1.1.012");
    EXPECT_EQ(numberSearchKey(SearchListKind::Anthology, "1.1.5"), " 1.1.005");
    EXPECT_EQ(numberSearchKey(SearchListKind::Siddhanta, "12"), "   12");
    EXPECT_EQ(numberSearchKey(SearchListKind::Laghu, "123456"), "23456");
}

TEST(IndexSearchParse, RomanCaseFolding)
{
    // A, Ā (193), Ś (159), Ṃ (138) fold to a, ā (225), ś (255), ṃ (154); small letters stay.
    EXPECT_EQ(foldRomanCase("A\xC1\x9F\x8A"), "a\xE1\xFF\x9A");
    EXPECT_EQ(foldRomanCase("a\xE1\xFF 1.1"), "a\xE1\xFF 1.1");
}

TEST(IndexSearchEntries, SiddhantaNumberIsNotAPrefixOfALongerOne)
{
    const std::vector<IndexEntry> sk = {{"  120 - x", 3}, {"  121 - y", 4}, {"   12 - z", 2}, {"23456 - w", 9}};
    EXPECT_EQ(findNumberEntry(sk, SearchListKind::Siddhanta, "12"), 2);
    EXPECT_EQ(findNumberEntry(sk, SearchListKind::Siddhanta, "123456"), 3);
    EXPECT_EQ(findNumberEntry(sk, SearchListKind::Siddhanta, "7"), std::nullopt);
}

class IndexSearchCorpus : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::openSearchFixture(dir.path(), corpus);
    }
    int sutraAt(IndexListId list, std::optional<int> row) const
    {
        return row ? corpus.indexList(list)[static_cast<std::size_t>(*row)].sutra : 0;
    }

    testing::ScratchDir dir{"morvena-index-search"};
    SutraCorpus corpus;
};

TEST_F(IndexSearchCorpus, TypingOneOneFiveStepByStep)
{
    // The box holds 1, 1., 1.1, 1.1. and 1.1.5 in turn; the first four select 1.1.1.
    for (const char* text : {"1", "1.", "1.1", "1.1."}) {
        const IndexSearchOutcome out = runIndexSearch(corpus, IndexListId::E0, text);
        EXPECT_EQ(out.target, IndexListId::E0) << text;
        EXPECT_FALSE(out.show) << text;
        EXPECT_EQ(sutraAt(IndexListId::E0, out.row), 1) << text;
    }
    const IndexSearchOutcome last = runIndexSearch(corpus, IndexListId::E0, "1.1.5");
    EXPECT_EQ(sutraAt(IndexListId::E0, last.row), 4); // 1.1.005 is the fourth sūtra of the fixture
    EXPECT_EQ(sutraAt(IndexListId::E0, runIndexSearch(corpus, IndexListId::E0, "1.1.12").row), 5);
    EXPECT_EQ(sutraAt(IndexListId::E0, runIndexSearch(corpus, IndexListId::E0, "8.4.68").row), 7);
}

TEST_F(IndexSearchCorpus, KaumudiListsMatchTheirNumbers)
{
    const struct {
        IndexListId list;
        const char* text;
        int sutra;
    } cases[] = {
        {IndexListId::E1, "12", 2}, {IndexListId::E1, "120", 3}, {IndexListId::E1, "123", 6},
        {IndexListId::E2, "5", 4},  {IndexListId::E2, "1", 5},   {IndexListId::D1, "121", 4},
        {IndexListId::D2, "3", 2},
    };
    for (const auto& c : cases) {
        const IndexSearchOutcome out = runIndexSearch(corpus, c.list, c.text);
        EXPECT_EQ(out.target, c.list) << c.text;
        EXPECT_EQ(sutraAt(c.list, out.row), c.sutra) << c.text;
    }
    // A reference of the wrong kind for the list on display matches nothing.
    EXPECT_FALSE(runIndexSearch(corpus, IndexListId::E1, "1.1.5").row);
    EXPECT_FALSE(runIndexSearch(corpus, IndexListId::E0, "121").row);
}

TEST_F(IndexSearchCorpus, LetterSwitchesANumericalListToTheAlphabeticalOne)
{
    const struct {
        IndexListId shown;
        IndexListId alphabetical;
    } pairs[] = {{IndexListId::E0, IndexListId::Ex0},
                 {IndexListId::D0, IndexListId::Dx0},
                 {IndexListId::E3, IndexListId::Ex3},
                 {IndexListId::D3, IndexListId::Dx3}};
    for (const auto& p : pairs) {
        const IndexSearchOutcome out = runIndexSearch(corpus, p.shown, "ad");
        EXPECT_EQ(out.show, p.alphabetical);
        EXPECT_EQ(out.target, p.alphabetical);
        EXPECT_EQ(sutraAt(p.alphabetical, out.row), 2); // adeṅguṇaḥ; Adaso is not "ad"
    }
    // The digit 0 alone is a title search too.
    EXPECT_EQ(runIndexSearch(corpus, IndexListId::E0, "0").show, IndexListId::Ex0);
    // A number typed while an alphabetical list shows brings its numerical twin back.
    const IndexSearchOutcome back = runIndexSearch(corpus, IndexListId::Dx0, "1.1.3");
    EXPECT_EQ(back.show, IndexListId::D0);
    EXPECT_EQ(sutraAt(IndexListId::D0, back.row), 3);
}

TEST_F(IndexSearchCorpus, TitleMatchingRulesOfEachList)
{
    // Alphabetical and Siddhānta lists: the title begins with the text, letter case counted.
    EXPECT_EQ(sutraAt(IndexListId::Ex0, runIndexSearch(corpus, IndexListId::Ex0, "A").row), 5);
    EXPECT_EQ(sutraAt(IndexListId::Ex0, runIndexSearch(corpus, IndexListId::Ex0, "v\xF8").row), 1); // vṛ
    EXPECT_EQ(sutraAt(IndexListId::E1, runIndexSearch(corpus, IndexListId::E1, "iko").row), 3);
    EXPECT_FALSE(runIndexSearch(corpus, IndexListId::E1, "prati").row);
    EXPECT_FALSE(runIndexSearch(corpus, IndexListId::Ex0, "guna").row); // inside a title, not its start
    // Laghu list: anywhere after a "- ", letter case not counted.
    const auto upper = runIndexSearch(corpus, IndexListId::E2, "A").row;
    EXPECT_EQ(upper, runIndexSearch(corpus, IndexListId::E2, "a").row);
    EXPECT_EQ(sutraAt(IndexListId::E2, upper), 5);
    EXPECT_EQ(sutraAt(IndexListId::E2, runIndexSearch(corpus, IndexListId::E2, "pr\xE1").row), 6); // prā
    // The Devanagari list selects the row of the sūtra its Roman twin found.
    const IndexSearchOutcome dvn = runIndexSearch(corpus, IndexListId::Dx3, "k");
    EXPECT_EQ(dvn.target, IndexListId::Dx3);
    EXPECT_EQ(sutraAt(IndexListId::Dx3, dvn.row), 4);
}

TEST_F(IndexSearchCorpus, NoMatchAndNothingToSearch)
{
    const IndexSearchOutcome none = runIndexSearch(corpus, IndexListId::Ex0, "zz");
    EXPECT_EQ(none.target, IndexListId::Ex0);
    EXPECT_FALSE(none.row);
    EXPECT_FALSE(runIndexSearch(corpus, IndexListId::E0, "").target);
    EXPECT_FALSE(runIndexSearch(corpus, std::nullopt, "1.1.1").target);
    // The anthology takes no automatic points: 1.1.5 is found only when typed with them.
    EXPECT_EQ(sutraAt(IndexListId::E3, runIndexSearch(corpus, IndexListId::E3, "1.1.5").row), 4);
    EXPECT_FALSE(runIndexSearch(corpus, IndexListId::E3, "1.1.1").row); // 1.1.001 has no LK number
}

TEST(JumpReference, ChosenByTheListOnDisplay)
{
    EXPECT_EQ(chooseJumpReference(IndexListId::E1, "1.1.001", "123/45"), "123");
    EXPECT_EQ(chooseJumpReference(IndexListId::D2, "1.1.001", "123/45"), "45");
    EXPECT_EQ(chooseJumpReference(IndexListId::E2, "1.1.001", "45"), "45");
    EXPECT_EQ(chooseJumpReference(IndexListId::Ex0, "1.1.001", "123/45"), "1.1.001");
    EXPECT_EQ(chooseJumpReference(std::nullopt, "1.1.001", "123/45"), "1.1.001");
}

} // namespace
} // namespace morvena
