// Matching a rule's patterns against the pair of words.
#include "engine/derivation.h"

#include "derivation_probe.h"

#include "roman.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;

namespace {

struct Matching : ::testing::Test {
    Derivation d{ruleTable()};
    test::DerivationProbe p{d};
    // Loads a row of the table and the pair of words (IAST).
    void load(const std::string& sutra, const std::string& first, const std::string& second, int ending = 0) {
        p.loadRule(*ruleTable().find(sutra));
        p.pair.firstWord = R(first);
        p.pair.secondWord = R(second);
        p.pair.endingNum = ending;
        p.pair.endingHasItFlag = ending > 0 && endingHasIt(ending);
    }
    bool left() { return p.matchLeft(false) && p.evalLeftCond(); }
    bool right() { return p.matchRight(false) && p.evalRightCond(); }
};

} // namespace

TEST_F(Matching, PreConditionMovesTheLeftMatchOntoTheSoundBefore) {
    load("6.4.008", "rājan", "su", 1);
    ASSERT_TRUE(left());
    ASSERT_TRUE(p.matchPreCond());
    EXPECT_EQ(p.match.leftMatch, "a");
    EXPECT_EQ(I(p.match.leftRest), "rāj");
    EXPECT_EQ(p.match.leftAnchor, "n");
}

TEST_F(Matching, PratyaharaTestUsesSoundPositions) {
    load("6.1.078", "hari", "atra");
    EXPECT_TRUE(p.matchLeft(false)); // "i," stands inside "ai,"
    EXPECT_FALSE(p.evalLeftCond());  // but i is no ec vowel
    EXPECT_EQ(p.ruleOperator(), "");   // a failed evaluation empties the operator

    load("6.1.077", "nai", "atra");
    ASSERT_TRUE(left());
    EXPECT_EQ(p.match.leftMatch, "i");
    EXPECT_EQ(p.match.leftRest, "na");
}

TEST_F(Matching, EndingSelectorsCountOnlyForTheirEndings) {
    load("7.1.012", "rāma", "ṅasi", 16);
    ASSERT_TRUE(right());
    EXPECT_EQ(p.search.rightItemNum, 2);
    EXPECT_EQ(I(p.match.rightMatch), "ṅasi");

    load("7.1.012", "rāma", "ṅe", 13);
    EXPECT_FALSE(right());

    load("7.3.103", "rāma", "bhis", 12);
    EXPECT_TRUE(right());
    load("7.3.103", "rāma", "bhyām", 11);
    EXPECT_FALSE(right());

    for (int ending = 1; ending <= 9; ++ending) {
        load("6.4.008", "rājan", I(kSupEndings[ending - 1]), ending);
        EXPECT_TRUE(right()) << ending;
        EXPECT_EQ(p.match.rightMatch, kSupEndings[ending - 1]) << ending;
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
    EXPECT_EQ(p.search.rightElementNum, 1);
    EXPECT_EQ(p.it.keptItForm, "s{u}");
    EXPECT_TRUE(p.it.itFormPending);

    load("1.3.003", "rāma", "sup", 24);
    ASSERT_TRUE(right());
    EXPECT_EQ(p.it.keptItForm, "su{p}");
}

TEST_F(Matching, NullMatchesAnEmptySecondWordAndAContinuedSearchEnds) {
    load("8.3.015", "rāmar", "");
    p.match.rightMatch.clear();
    EXPECT_TRUE(p.evalRightCond());

    // A second word "null" has one candidate only; the continued search finds nothing new.
    load("6.1.077", "iti", "null");
    EXPECT_TRUE(p.matchRight(false));
    EXPECT_FALSE(p.matchRight(true));
    EXPECT_FALSE(p.evalRightCond());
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
    EXPECT_EQ(p.pada.leftPadaCond, "padanta");
    EXPECT_EQ(I(p.pada.padaCondWord), "rāmas");
}

TEST_F(Matching, RutvaInSandhiOnlyForTheRMadeOfSAndWhileNothingWaits) {
    load("6.1.114", "rāmar", "gacchati");
    p.made.rutvaMade = true;
    EXPECT_TRUE(left());
    load("6.1.114", "rāmar", "gacchati");
    p.made.rutvaMade = true;
    p.passes.pendingTails = {"tatra"};
    EXPECT_FALSE(left());
    // A word's own r (punar, antar) is no r that 8.2.66 made.
    load("6.1.114", "antar", "gata");
    EXPECT_FALSE(left());
}
