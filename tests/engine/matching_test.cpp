// Matching a rule's patterns against the pair of words.
#include "engine/derivation.h"

#include "roman.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;

namespace {

struct Matching : ::testing::Test {
    Derivation d{ruleTable()};
    // Loads a row of the table and the pair of words (IAST).
    void load(const std::string& sutra, const std::string& first, const std::string& second, int ending = 0) {
        d.loadRule(*ruleTable().find(sutra));
        d.firstWord = R(first);
        d.secondWord = R(second);
        d.endingNum = ending;
        d.endingHasItFlag = ending > 0 && endingHasIt(ending);
    }
    bool left() { return d.matchLeft(false) && d.evalLeftCond(); }
    bool right() { return d.matchRight(false) && d.evalRightCond(); }
};

} // namespace

TEST_F(Matching, PreConditionMovesTheLeftMatchOntoTheSoundBefore) {
    load("6.4.008", "rājan", "su", 1);
    ASSERT_TRUE(left());
    ASSERT_TRUE(d.matchPreCond());
    EXPECT_EQ(d.leftMatch, "a");
    EXPECT_EQ(I(d.leftRest), "rāj");
    EXPECT_EQ(d.leftAnchor, "n");
}

TEST_F(Matching, PratyaharaTestUsesSoundPositions) {
    load("6.1.078", "hari", "atra");
    EXPECT_TRUE(d.matchLeft(false)); // "i," stands inside "ai,"
    EXPECT_FALSE(d.evalLeftCond());  // but i is no ec vowel
    EXPECT_EQ(d.ruleOperator, "");   // a failed evaluation empties the operator

    load("6.1.077", "nai", "atra");
    ASSERT_TRUE(left());
    EXPECT_EQ(d.leftMatch, "i");
    EXPECT_EQ(d.leftRest, "na");
}

TEST_F(Matching, EndingSelectorsCountOnlyForTheirEndings) {
    load("7.1.012", "rāma", "ṅasi", 16);
    ASSERT_TRUE(right());
    EXPECT_EQ(d.rightItemNum, 2);
    EXPECT_EQ(I(d.rightMatch), "ṅasi");

    load("7.1.012", "rāma", "ṅe", 13);
    EXPECT_FALSE(right());

    load("7.3.103", "rāma", "bhis", 12);
    EXPECT_TRUE(right());
    load("7.3.103", "rāma", "bhyām", 11);
    EXPECT_FALSE(right());

    for (int ending = 1; ending <= 9; ++ending) {
        load("6.4.008", "rājan", I(kSupEndings[ending - 1]), ending);
        EXPECT_TRUE(right()) << ending;
        EXPECT_EQ(d.rightMatch, kSupEndings[ending - 1]) << ending;
    }
    load("6.4.008", "rājan", "ṭā", 10);
    EXPECT_FALSE(right());

    // "#sup(ac*(am))" needs an ending that begins with "am".
    load("6.1.107", "rāma", "am", 7);
    EXPECT_TRUE(right());
    load("6.1.107", "rāma", "au", 2);
    EXPECT_FALSE(right());

    // In sandhi no ending selector matches.
    load("7.1.013", "rāma", "ṅe", 0);
    EXPECT_FALSE(right());
}

TEST_F(Matching, TaggedRulesCompareTheWholeEnding) {
    load("1.3.002", "rāma", "su", 1);
    ASSERT_TRUE(right());
    EXPECT_EQ(d.rightElementNum, 1);
    EXPECT_EQ(d.keptItForm, "s{u}");
    EXPECT_TRUE(d.itFormPending);

    load("1.3.003", "rāma", "sup", 24);
    ASSERT_TRUE(right());
    EXPECT_EQ(d.keptItForm, "su{p}");
}

TEST_F(Matching, NullMatchesAnEmptySecondWordAndAContinuedSearchEnds) {
    load("8.3.015", "rāmar", "");
    d.rightMatch.clear();
    EXPECT_TRUE(d.evalRightCond());

    // A second word "null" has one candidate only; the continued search finds nothing new.
    load("6.1.077", "iti", "null");
    EXPECT_TRUE(d.matchRight(false));
    EXPECT_FALSE(d.matchRight(true));
    EXPECT_FALSE(d.evalRightCond());
}

TEST_F(Matching, WordClassesWantTheWholeWord) {
    load("7.1.014", "sarva", "ṅe", 13);
    EXPECT_TRUE(left());
    load("7.1.014", "visarva", "ṅe", 13);
    EXPECT_FALSE(left());

    load("6.1.091", "pra", "ṛcchati");
    EXPECT_TRUE(left());
    load("6.1.091", "apra", "ṛcchati");
    EXPECT_TRUE(left()); // a class without "@" only wants the word to end in a member
    EXPECT_TRUE(right());
    load("6.1.091", "pra", "ṛṣi");
    EXPECT_FALSE(right());
}

TEST_F(Matching, PadantaItemsNoteTheWordAskedAbout) {
    load("8.2.066", "rāmas", "gacchati");
    ASSERT_TRUE(left());
    EXPECT_EQ(d.leftPadaCond, "padanta");
    EXPECT_EQ(I(d.padaCondWord), "rāmas");
}

TEST_F(Matching, RutvaInSandhiOnlyForTheRMadeOfSAndWhileNothingWaits) {
    load("6.1.114", "rāmar", "gacchati");
    d.rutvaMade_ = true;
    EXPECT_TRUE(left());
    load("6.1.114", "rāmar", "gacchati");
    d.rutvaMade_ = true;
    d.pendingTails = {"tatra"};
    EXPECT_FALSE(left());
    // A word's own r (punar, antar) is no r that 8.2.66 made.
    load("6.1.114", "antar", "gata");
    EXPECT_FALSE(left());
}
