// The one spelling of a sūtra number: reading it in both forms the program meets, refusing
// anything else, writing it back in both forms and ordering it as the Aṣṭādhyāyī does.
#include "engine/derivation_internal.h"
#include "engine/sutra_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

using namespace morvena;

TEST(SutraNumber, ReadsBothSpellingsAndWritesBoth) {
    struct Case {
        const char* text;
        SutraNumber number;
        const char* padded;
        const char* plain;
    };
    const Case cases[] = {
        {"6.1.77", {6, 1, 77}, "6.1.077", "6.1.77"},
        {"6.1.077", {6, 1, 77}, "6.1.077", "6.1.77"},
        {"8.4.40", {8, 4, 40}, "8.4.040", "8.4.40"},
        {"1.1.1", {1, 1, 1}, "1.1.001", "1.1.1"},
        {"1.1.001", {1, 1, 1}, "1.1.001", "1.1.1"},
        {"6.4.143", {6, 4, 143}, "6.4.143", "6.4.143"},
        {"3.4.117", {3, 4, 117}, "3.4.117", "3.4.117"},
        {"8.4.68", {8, 4, 68}, "8.4.068", "8.4.68"},
        {"8.2.039", {8, 2, 39}, "8.2.039", "8.2.39"},
    };
    for (const Case& c : cases) {
        const auto n = SutraNumber::parse(c.text);
        ASSERT_TRUE(n) << c.text;
        EXPECT_EQ(*n, c.number) << c.text;
        EXPECT_EQ(n->padded(), c.padded) << c.text;
        EXPECT_EQ(n->plain(), c.plain) << c.text;
        // What is written reads back as the same number.
        EXPECT_EQ(SutraNumber::parse(n->padded()), n) << c.text;
        EXPECT_EQ(SutraNumber::parse(n->plain()), n) << c.text;
    }
}

TEST(SutraNumber, RefusesWhatIsNotANumberAndSaysWhy) {
    for (const char* junk : {"", "6", "6.1", "6.1.", ".1.77", "6..77", "6.1.77.", "6.1.77.1", " 6.1.77", "6.1.77 ",
                             "6.1.7a", "+6.1.77", "6,1,77", "6.1.-7", "a.b.c", "6.1.0077", "16.1.1", "6.11.1",
                             "0.1.1", "9.1.1", "6.0.1", "6.5.1", "6.1.0", "6.1.000", "६.१.७७"}) {
        std::string why;
        EXPECT_FALSE(SutraNumber::parse(junk, &why)) << junk;
        EXPECT_NE(why.find("is not a sūtra number"), std::string::npos) << junk << ": " << why;
        EXPECT_NE(why.find(junk), std::string::npos) << why;
    }
    EXPECT_FALSE(SutraNumber::parse("9.1.1")); // no reason asked for
}

TEST(SutraNumber, OrdersAsTheAshtadhyayi) {
    // Numeric, not textual: 6.1.101 comes after 6.1.77 although "1" < "7".
    std::vector<SutraNumber> numbers = {{8, 2, 1}, {6, 1, 101}, {1, 1, 1}, {6, 1, 77}, {8, 4, 68},
                                        {6, 4, 8},  {6, 1, 9},   {7, 1, 25}, {8, 1, 74}, {6, 1, 77}};
    std::sort(numbers.begin(), numbers.end());
    const std::vector<SutraNumber> expected = {{1, 1, 1}, {6, 1, 9}, {6, 1, 77}, {6, 1, 77}, {6, 1, 101},
                                               {6, 4, 8}, {7, 1, 25}, {8, 1, 74}, {8, 2, 1},  {8, 4, 68}};
    EXPECT_EQ(numbers, expected);
    EXPECT_LT(SutraNumber(), (SutraNumber{1, 1, 1})); // the empty number before every sūtra
    EXPECT_TRUE(SutraNumber().empty());
    EXPECT_FALSE(SutraNumber().valid());
}

TEST(SutraNumber, TheTripadiStartsAt821) {
    static_assert(inTripadi(SutraNumber{8, 2, 39}));
    static_assert(!inTripadi(SutraNumber{8, 1, 74}));
    static_assert(SutraNumber{6, 1, 77}.sutra() == 77);
    for (const auto& [n, in] : std::vector<std::pair<SutraNumber, bool>>{
             {{8, 2, 1}, true}, {{8, 4, 56}, true}, {{8, 3, 15}, true}, {{8, 1, 74}, false}, {{7, 3, 120}, false},
             {{6, 1, 77}, false}})
        EXPECT_EQ(inTripadi(n), in) << n.plain();
}

// The derivation tells the sūtras it treats apart by the number the step writes: only the padded
// spelling of exactly that sūtra counts (6.4.8 is no 6.4.80, 6.4.081 or the unpadded "6.4.8").
TEST(SutraNumber, TheDerivationKnowsASutraByItsPaddedNumber) {
    using derivation_detail::sutraIs;
    static_assert(sutraIs("6.4.008", {6, 4, 8}));
    for (const auto& [text, n, is] : std::vector<std::tuple<std::string, SutraNumber, bool>>{
             {"6.4.008", {6, 4, 8}, true},    {"6.1.128", {6, 1, 128}, true}, {"8.4.056", {8, 4, 56}, true},
             {"6.4.8", {6, 4, 8}, false},     {"6.4.08", {6, 4, 8}, false},   {"6.4.080", {6, 4, 8}, false},
             {"6.4.081", {6, 4, 81}, true},   {"6.4.008", {6, 4, 81}, false}, {"6.1.087", {6, 1, 88}, false},
             {"7.4.008", {6, 4, 8}, false},   {"6.3.008", {6, 4, 8}, false},  {"", {6, 4, 8}, false},
             {"6.4.00/", {6, 4, 7}, false},   {"6-4-008", {6, 4, 8}, false},  {" 6.4.008", {6, 4, 8}, false}})
        EXPECT_EQ(sutraIs(text, n), is) << text << " " << n.plain();
    for (const SutraNumber n : {SutraNumber{1, 1, 1}, SutraNumber{6, 1, 77}, SutraNumber{8, 4, 68}})
        EXPECT_TRUE(sutraIs(n.padded(), n)) << n.plain();
}
