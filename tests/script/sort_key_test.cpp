#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/sort_key.h"

namespace morvena {
namespace {

std::string keyOf(std::string text, bool dropDigits = false)
{
    return makeSortKey(text, dropDigits);
}

TEST(SortKeyTable, HoldsFiftyFourRowsCodedInOrder)
{
    fillSortKeyTable();
    fillSortKeyTable(); // a second fill changes nothing
    const auto& rows = sortKeyTable();
    ASSERT_EQ(rows.size(), kSortKeyRowCount);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string expected{static_cast<char>('0' + r / 10), static_cast<char>('0' + r % 10)};
        EXPECT_EQ(rows[r].code, expected) << "row " << r;
        EXPECT_FALSE(rows[r].group.empty()) << "row " << r;
    }
    EXPECT_EQ(rows[0].group, " ");
    EXPECT_EQ(rows[13].group, "aiAiAI");
    EXPECT_EQ(rows[31].group, "\xFDh\xDDh\xDD" "H");
    EXPECT_EQ(rows[49].group, "\xFF\x9F");
}

struct KeyCase {
    const char* text;
    bool dropDigits;
    const char* key;
};

class SortKeyCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SortKeyCases, GivesTheStatedKey)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(keyOf(c.text, c.dropDigits), c.key) << "text \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    StatedKeys, SortKeyCases,
    ::testing::Values(
        // empty and punctuation-only texts
        KeyCase{"", false, "00000000000000000000"},
        KeyCase{"    ", false, "00000000000000000000"},
        KeyCase{" (),. ", false, "00000000000000000000"},
        // aspirates are one letter in any of the three spellings; kH is no letter
        KeyCase{"ka", false, "20010000000000000000"},
        KeyCase{"kha", false, "21010000000000000000"},
        KeyCase{"Kha", false, "21010000000000000000"},
        KeyCase{"KHa", false, "21010000000000000000"},
        KeyCase{"kHa", false, "99010000000000000000"},
        KeyCase{"gha", false, "23010000000000000000"},
        KeyCase{"Dh", false, "38000000000000000000"},
        KeyCase{"dh", false, "38000000000000000000"},
        KeyCase{"\xFDha", false, "31010000000000000000"},
        KeyCase{"\xDD" "Ha", false, "31010000000000000000"},
        // diphthongs
        KeyCase{"ai", false, "13000000000000000000"},
        KeyCase{"au", false, "16000000000000000000"},
        KeyCase{"AU", false, "16000000000000000000"},
        KeyCase{"aIk", false, "99200000000000000000"},
        // a blank joins before a consonant, counts before anything else
        KeyCase{"rama sa", false, "46014401510100000000"},
        KeyCase{"ramasa", false, "46014401510100000000"},
        KeyCase{"rama a", false, "46014401000100000000"},
        KeyCase{"rama na", false, "46014401003901000000"},
        // digits
        KeyCase{"1", false, "01000000000000000000"},
        KeyCase{"a", false, "01000000000000000000"},
        KeyCase{"\xF5" "2*", false, "34020000000000000000"},
        KeyCase{"\xF5" "2*", true, "34000000000000000000"},
        KeyCase{"1.1.1", false, "01010100000000000000"},
        KeyCase{"1.1.1", true, "00000000000000000000"},
        // units in no row
        KeyCase{"-ka", false, "99200100000000000000"},
        KeyCase{"abcdefghijklmno", false, "01422537112303272047"},
        // leading blanks go before the punctuation is dropped
        KeyCase{"(ka", false, "20010000000000000000"},
        KeyCase{"( ka", false, "99200100000000000000"},
        KeyCase{" ( a", false, "00010000000000000000"},
        // capitals of the diacritic letters, including the Windows-1252 ones
        KeyCase{"\x9F" "iva", false, "49034801000000000000"},
        KeyCase{"\x8A", false, "17000000000000000000"},
        KeyCase{"\xC1", false, "02000000000000000000"},
        // the two further signs
        KeyCase{"\xB0", false, "18000000000000000000"},
        KeyCase{"\xBE", false, "53000000000000000000"}));

TEST(SortKey, EncodesOnlyTheFirstTenLetters)
{
    EXPECT_EQ(keyOf("kakakakakaX"), "20012001200120012001");
    EXPECT_EQ(keyOf("kakakakakakakaka"), "20012001200120012001");
    EXPECT_EQ(keyOf("khakhakhakhakhakha"), "21012101210121012101");
    EXPECT_EQ(keyOf("1234567890123"), "01020304050607080900");
}

TEST(SortKey, RemovesTheLeadingBlanksOfTheCallersText)
{
    std::string text = "   r\xE1ma ";
    const std::string key = makeSortKey(text, false);
    EXPECT_EQ(text, "r\xE1ma ");
    EXPECT_EQ(key, "46024401000000000000");

    std::string blanks = "   ";
    makeSortKey(blanks, true);
    EXPECT_EQ(blanks, "");

    std::string punctuation = "(ka) 1.2";
    makeSortKey(punctuation, true);
    EXPECT_EQ(punctuation, "(ka) 1.2"); // only leading blanks go; nothing else changes
}

TEST(SortKey, EveryKeyIsTwentyDigits)
{
    for (std::string text : {"", "a", "-", "(", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "\x01\x02\xFE",
                             "99999999999999999999999", "a a a a a a a a a a a a a"}) {
        const std::string key = makeSortKey(text, false);
        ASSERT_EQ(key.size(), kSortKeyLength);
        EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) << key;
    }
}

// Words in Sanskrit alphabetical order must come out of a plain sort of their keys in that order.
void expectOrdered(const std::vector<std::string>& words)
{
    std::vector<std::pair<std::string, std::string>> keyed;
    for (std::string w : words) {
        const std::string original = w;
        keyed.emplace_back(makeSortKey(w, false), original);
    }
    for (std::size_t i = 1; i < keyed.size(); ++i)
        EXPECT_LT(keyed[i - 1].first, keyed[i].first)
            << "\"" << keyed[i - 1].second << "\" should sort before \"" << keyed[i].second << "\"";
}

TEST(SortKeyOrder, VowelsInTraditionalOrder)
{
    // a ā i ī u ū ṛ ṝ ḷ ḹ e (Ctrl+E letter) ai o (Ctrl+O letter) au
    expectOrdered({"a", "\xE1", "i", "\xE5", "u", "\xED", "\xF8", "\xBD", "\xF3", "\xBB", "e", "\xE3", "ai", "o",
                   "\xEC", "au"});
}

TEST(SortKeyOrder, ConsonantsInTraditionalOrder)
{
    expectOrdered({"\x9A" "a", "\xF2" "a", "ka", "kha", "ga", "gha", "\xFE" "a", "ca", "cha", "ja", "jha", "\xF1" "a",
                   "\xFD" "a", "\xFDha", "\xF0" "a", "\xF0ha", "\xF5" "a", "ta", "tha", "da", "dha", "na", "pa", "pha",
                   "ba", "bha", "ma", "ya", "ra", "la", "va", "\xFF" "a", "\xFA" "a", "sa", "ha"});
}

TEST(SortKeyOrder, RealWords)
{
    // akṣara < ātman < indra < īśa < ekatva < (Ctrl+E letter word) < aiśvarya < oṣadhi < (Ctrl+O word) < auṣadha
    expectOrdered({"ak\xFA" "ara", "\xE1tman", "indra", "\xE5\xFF" "a", "ekatva", "\xE3kam", "ai\xFFvarya",
                   "o\xFA" "adhi", "\xEC" "kas", "au\xFA" "adha"});
    // kamala < khaga < gaja < ghaṭa < caraṇa < jala < ṭīkā < tapas < dharma < nara < phala
    expectOrdered({"kamala", "khaga", "gaja", "gha\xFD" "a", "cara\xF5" "a", "jala", "\xFD\xE5k\xE1", "tapas", "dharma",
                   "nara", "phala"});
    // capitals sort with their small letters: Rāma and rāma have equal keys
    std::string upper = "R\xE1ma";
    std::string lower = "r\xE1ma";
    EXPECT_EQ(makeSortKey(upper, false), makeSortKey(lower, false));
    // sūtra numbers kept as digits order by digit
    expectOrdered({"a 1", "a 2", "a 3"});
}

} // namespace
} // namespace morvena
