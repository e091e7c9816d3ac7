// The rule operators, the choice of the substitute and the recording of applied rules.
#include "engine/derivation.h"

#include "derivation_probe.h"

#include "roman.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;

namespace {

// GoogleTest builds a new fixture for each test, so a test starts with a Derivation of its own,
// while the calls inside one test share its state. d stands before p because members are
// initialised in the order of their declaration and p is built on d.
struct Operators : ::testing::Test {
    Derivation d{ruleTable()};
    test::DerivationProbe p{d};
    // One operator call on L|M + R|T with substitute X (all IAST); returns the equation.
    std::string apply(const std::string& op, const std::string& L, const std::string& M, const std::string& Rm,
                      const std::string& T, const std::string& X) {
        // 6.1.077 only fills the rule; the operator and the number are overwritten afterwards, so
        // the load has to come first.
        p.loadRule(*ruleTable().find("6.1.077"));
        p.setRuleOperator(op);
        // A number of its own for each call (9.9.91, 9.9.92 and so on) keeps the repeat guard out
        // of the way, since that guard compares the rule with the last one applied.
        p.setRuleSutraNum("9.9.9" + std::to_string(++calls_));
        p.match.leftRest = R(L);
        p.match.leftMatch = R(M);
        p.match.rightMatch = R(Rm);
        p.match.rightRest = R(T);
        // Null is the marker for a deletion, not a sound, so it goes in as it is instead of
        // through R.
        p.match.substitute = X == "Null" ? X : R(X);
        p.pair.firstWord = p.match.leftRest + p.match.leftMatch;
        p.pair.secondWord = p.match.rightMatch + p.match.rightRest;
        // Cleared so that a call which records nothing leaves both empty instead of showing the
        // result of the call before.
        p.form.equation.clear();
        p.form.newForm.clear();
        p.applyOperator();
        return I(p.form.equation);
    }
    int calls_ = 0;
};

} // namespace

// The equation and the new form are checked apart because they can differ: with "<=" the parts
// rām, a, a, s and the substitute ā give the equation rām + ā + s, but the form rāmaāas keeps both
// matches. With "><" the equation is ad and the words stay abcd.
TEST_F(Operators, EachOperatorRewritesTheEquation) {
    struct Case { const char* op; const char* L; const char* M; const char* R; const char* T; const char* X;
                  const char* equation; const char* form; } cases[] = {
        {"<", "it", "i", "a", "pi", "y", "it + y + api", "ityapi"},
        {"<", "rām", "a", "", "", "Null", "rām + ", "rām"},
        {">", "rāma", "", "bhis", "", "ais", "rāma + ais + ", "rāmaais"},
        {">", "rāma", "", "s", "", "Null", "rāma + ", "rāma"},
        {"=", "dev", "a", "i", "ndra", "e", "dev + e + ndra", "devendra"},
        {"<=", "rām", "a", "a", "s", "ā", "rām + ā + s", "rāmaāas"},
        {"=>", "pr", "a", "e", "jate", "e", "pr + e + jate", "praejate"},
        {"<<", "vā", "g", "", "", "k", "vā + k + ", "vāk"},
        {">>", "vā", "g", "a", "", "k", "vāg + k + ", "vāgk"},
        {"><", "a", "b", "c", "d", "Null", "ad", "abcd"},
        {"&>", "rām", "a", "ām", "", "n", "rāma + nām", "rāmanām"},
        {"<&", "phal", "a", "i", "", "n", "phalan + i", "phalani"},
        {"<>", "har", "i", "i", "", "a + au", "hara + au", "hara + au"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(apply(c.op, c.L, c.M, c.R, c.T, c.X), c.equation) << c.op << " " << c.X;
        EXPECT_EQ(I(p.form.newForm), c.form) << c.op << " " << c.X;
    }
}

// Here the replaced sound is not the last of the first word: rājan is split into rāj, a and the
// anchor n. The a becomes ā and the n is kept behind it, hence ān in the equation. The parts are
// set by hand because apply() has no anchor.
TEST_F(Operators, ReplacingTheSoundBeforeTheMatch) {
    p.loadRule(*ruleTable().find("6.4.008"));
    p.pair.firstWord = R("rājan");
    p.pair.secondWord = "au";
    p.match.leftRest = R("rāj");
    p.match.leftMatch = "a";
    p.match.leftAnchor = "n";
    p.match.rightMatch = "au";
    p.match.substitute = R("ā");
    p.applyOperator();
    EXPECT_EQ(I(p.form.equation), "rāj + ān + au");
    EXPECT_EQ(I(p.form.newForm), "rājānau");
}

// The other parts are filled in, so an operator that copied the marker as if it were a sound would
// show it in the equation or in the form.
TEST_F(Operators, NullIsNeverWrittenIntoTheEquation) {
    for (const char* op : {"<=", "=>", "&>", "<&", "=", "<<", ">>"}) {
        const std::string eq = apply(op, "rām", "a", "a", "s", "Null");
        EXPECT_EQ(eq.find("Null"), std::string::npos) << op;
        EXPECT_EQ(I(p.form.newForm).find("Null"), std::string::npos) << op;
    }
}

TEST_F(Operators, EmptySubstituteOrUnchangedMatchRecordsNothing) {
    apply("<", "rām", "a", "a", "", "");
    EXPECT_TRUE(p.form.equation.empty());
    // The list of steps holds one entry before a rule is applied, so a size of 1 means that
    // nothing was added.
    EXPECT_TRUE(p.steps.detail.size() == 1);
    apply("<", "rām", "a", "a", "", "a"); // the left match would stay as it is
    EXPECT_TRUE(p.steps.detail.size() == 1);
}

TEST_F(Operators, RepeatGuardAndHistory) {
    p.loadRule(*ruleTable().find("6.1.087"));
    // The loaded rule is made the last one applied, which by itself has to trip the guard: no
    // match is set up here.
    p.passes.lastAppliedSutra = "6.1.087";
    p.applyOperator();
    EXPECT_TRUE(p.passes.repeatSeen);

    // The same sūtra leading to the same equation two entries back stops the derivation.
    p.passes.ruleHistory = {"x1", "dev + e + ndra6.1.087", "y2"};
    apply("=", "dev", "a", "i", "ndra", "e");
    EXPECT_FALSE(p.passes.repeatSeen); // the rule number differs from the history entry
    // A history entry is the equation with the sūtra's number directly behind it. This is the
    // second call of apply() in the test, so its number is 9.9.92 and the entry now matches. It
    // lies two back from the entry about to be added, as when two rules undo each other in turn.
    p.passes.ruleHistory = {"x1", "dev + e + ndra9.9.92", "y2"};
    apply("=", "dev", "a", "i", "ndra", "e");
    EXPECT_TRUE(p.passes.repeatSeen);
}

TEST_F(Operators, TheDigitTwoOfTheSoundListNeverReachesAnEquation) {
    EXPECT_EQ(apply("<", "it", "i", "a", "pi", "y2"), "it + y + api");
}

namespace {

struct Substitute : ::testing::Test {
    Derivation d{ruleTable()};
    test::DerivationProbe p{d};
    std::string choose(const std::string& sutra, const std::string& left, const std::string& right,
                       const std::string& item = "") {
        p.loadRule(*ruleTable().find(sutra));
        p.match.leftMatch = R(left);
        p.match.rightMatch = R(right);
        p.search.leftSoundPos = 0;
        p.search.rightSoundPos = 0;
        // chooseSubstitute() may leave the substitute untouched, so a value from the call before
        // could pass for a result.
        p.match.substitute.clear();
        p.chooseSubstitute(item.empty() ? p.ruleResult() : R(item));
        return I(p.match.substitute);
    }
};

} // namespace

// For the rules tested here the sound is picked by where the matches are spoken: a + i gives e,
// which shares the throat with a and the palate with i. An empty right side, as in t to d, leaves
// the left sound alone to decide.
TEST_F(Substitute, NearestByPlaceOfArticulation) {
    struct Case { const char* sutra; const char* left; const char* right; const char* expected; } cases[] = {
        {"6.1.087", "a", "a", "a"}, {"6.1.087", "a", "i", "e"}, {"6.1.087", "ā", "u", "o"},
        {"6.1.087", "a", "ṛ", ""},  // no guṇa sound has the place of a and ṛ together
        {"6.1.088", "a", "e", "ai"}, {"6.1.088", "a", "ai", "ai"}, {"6.1.088", "a", "o", "au"},
        {"6.1.077", "i", "a", "y"}, {"6.1.077", "ī", "a", "y"}, {"6.1.077", "u", "a", "v"},
        {"6.1.077", "ū", "e", "v"}, {"6.1.077", "ṛ", "a", "r"}, {"6.1.077", "ḷ", "a", "l"},
        {"6.1.101", "a", "a", "ā"}, {"6.1.101", "i", "ī", "ī"}, {"6.1.101", "ṛ", "ṛ", "ṝ"},
        {"8.2.039", "t", "", "d"}, {"8.2.039", "k", "", "g"}, {"8.4.056", "d", "", "t"}, {"8.4.056", "g", "", "k"},
        {"6.1.094", "a", "e", "e"}, {"6.1.094", "a", "o", "o"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose(c.sutra, c.left, c.right), c.expected) << c.sutra << " " << c.left << "+" << c.right;
}

TEST_F(Substitute, ByPositionWithoutNearest) {
    // A class without "$" takes the sound at the position of the left sound; beyond the class, its last.
    p.search.leftSoundPos = 1;
    // choose() is not used in this test because it sets the positions back to 0. The position is
    // set before the rule is loaded, so the check relies on loadRule() leaving it alone.
    p.loadRule(*ruleTable().find("7.3.102"));
    p.match.leftMatch = "a";
    p.match.substitute.clear();
    p.chooseSubstitute("#deergha");
    EXPECT_EQ(I(p.match.substitute), "ā");
    p.search.leftSoundPos = 9;
    p.match.substitute.clear();
    p.chooseSubstitute("#deergha");
    EXPECT_EQ(I(p.match.substitute), "ṝ");
}

TEST_F(Substitute, LiteralListsByEndingSelector) {
    p.loadRule(*ruleTable().find("7.1.012"));
    // The selector counts from 1, and 0 takes the first item: 2 gives āt, 3 gives sya, 0 gives
    // ina.
    for (auto [num, expected] : {std::pair{2, "āt"}, std::pair{0, "ina"}, std::pair{3, "sya"}}) {
        p.search.rightItemNum = num;
        // The items are handed over one call at a time, so the count of those already seen must
        // start again at 0 for each selector.
        p.walk.literalCount = 0;
        p.match.substitute.clear();
        for (const char* item : {"ina", "\xE1t", "sya"}) {
            p.chooseSubstitute(item);
        }
        EXPECT_EQ(I(p.match.substitute), expected) << num;
    }
}

TEST_F(Substitute, PratyaharaWithAHeadOutsideTheListLeavesTheSubstitute) {
    p.loadRule(*ruleTable().find("8.2.039"));
    p.match.leftMatch = "t";
    // A value set beforehand tells a substitute left alone from one that was emptied.
    p.match.substitute = "keep";
    p.chooseSubstitute("qa*");
    EXPECT_EQ(p.match.substitute, "keep");
}

namespace {

struct Recording : ::testing::Test {
    Derivation d{ruleTable()};
    test::DerivationProbe p{d};
    void SetUp() override {
        p.pair.shabdaMode = false;
        // 65 is the letter A, so the steps of this group are labelled A1, A2 and so on.
        p.steps.stepLetter = 65;
        p.pair.firstWord = "deva";
        p.pair.secondWord = "indra";
    }
    // One rule of the table applied with the given matches; the words stay the same pair.
    void step(const std::string& sutra, const std::string& M, const std::string& Rm, const std::string& X) {
        p.loadRule(*ruleTable().find(sutra));
        p.match.leftRest = "dev";
        p.match.leftMatch = M;
        p.match.rightMatch = Rm;
        p.match.rightRest = "ndra";
        p.match.substitute = X;
        p.applyOperator();
    }
};

} // namespace

// Both steps match a + i, so neither key is longer and the label moves from A1 to A2. Entry 0 was
// there before the first rule; the steps begin at index 1.
TEST_F(Recording, EqualKeysLetTheLaterStepTakeTheGroupsLabel) {
    step("6.1.087", "a", "i", "e");
    step("6.1.088", "a", "i", "ai");
    ASSERT_EQ(p.steps.detail.size(), 3u);
    EXPECT_EQ(p.steps.detail[1].sl, "A1");
    EXPECT_EQ(p.steps.detail[2].sl, "A2");
    EXPECT_EQ(p.steps.stepLabels, (std::vector<std::string>{"A2"}));
    EXPECT_EQ(p.steps.detail[1].ref, "6.1.087");
    EXPECT_EQ(p.steps.detail[1].equation, "a + i  =$  e");
    EXPECT_EQ(p.steps.detail[1].samyoga, "deva + indra");
    EXPECT_EQ(p.steps.detail[1].rupaSiddhi, "dev + e + ndra");
    EXPECT_EQ(p.steps.detail[1].rule, "a,\xE1 + ac*  =$  #guna");
}

// The first step matches a + in, the second only a + i. The second is still listed as A2, but the
// best label stays A1.
TEST_F(Recording, AShorterKeyIsRecordedButNotTheBest) {
    step("6.1.087", "a", "in", "e");
    step("6.1.088", "a", "i", "ai");
    EXPECT_EQ(p.steps.detail.size(), 3u);
    EXPECT_EQ(p.steps.stepLabels, (std::vector<std::string>{"A1"}));
    EXPECT_NE(p.steps.stepLabelList.find(",A2"), std::string::npos);
}

// A2 is the step that 6.1.104 blocks and A3 the block itself, so the best falls back to A1 and its
// result is the one saved.
TEST_F(Recording, TheBlockOperatorMakesTheStepBeforeTheBlockedOneTheBest) {
    step("6.1.087", "a", "i", "e");
    step("6.1.102", "a", "i", "\xE1");
    step("6.1.104", "a", "i", "\xE1");
    ASSERT_EQ(p.steps.detail.size(), 4u);
    EXPECT_EQ(p.steps.stepLabels, (std::vector<std::string>{"A1"}));
    EXPECT_EQ(p.it.savedItEquation, p.steps.detail[1].rupaSiddhi);
    EXPECT_EQ(p.steps.detail[3].rupaSiddhi, p.steps.detail[2].rupaSiddhi); // the block leaves the equation as it was
}

TEST_F(Recording, TheSameSutraIsNotRecordedTwiceInARowWithinAGroup) {
    step("6.1.087", "a", "i", "e");
    step("6.1.088", "a", "i", "ai");
    // With the repeat guard out of play, only the check within the group can keep the third call
    // from adding a step.
    p.passes.lastAppliedSutra.clear(); // a new cycle would allow the rule again
    step("6.1.088", "a", "i", "ai");
    EXPECT_EQ(p.steps.detail.size(), 3u);
}

TEST(SiddhiRow, PackedRowsAndBack) {
    SiddhiStep s;
    s.sl = "B1";
    s.samyoga = "deva + indra";
    s.rule = "r";
    s.equation = "a + i  =$  e";
    s.rupaSiddhi = "devendra";
    s.ref = "6.1.087";
    s.skLk = "69/27";
    // The literal is split because d is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    s.sutraE = "\xE1" "d guõaò.";
    s.sutraD = "D";
    s.ok = true;
    const SiddhiRow detail = packDetailRow(s);
    EXPECT_EQ(splitRow(detail).size(), 11u);
    EXPECT_EQ(splitRow(detail)[1], "devendra");
    EXPECT_EQ(splitRow(detail)[10], "True");
    EXPECT_EQ(unpackDetailRow(detail), s);
    SiddhiStep b = s;
    // A brief row has no column for ok, so a step that went in with true comes back with false;
    // the other fields survive.
    b.ok = false;
    EXPECT_EQ(splitRow(packBriefRow(s)).size(), 9u);
    EXPECT_EQ(unpackBriefRow(packBriefRow(s)), b);
    // One separator after the letter and seven after the form make nine columns, as many as in any
    // other brief row.
    EXPECT_EQ(packFinalBriefRow("C", "devendra"), "C\xA0" "devendra\xA0\xA0\xA0\xA0\xA0\xA0\xA0");
    // A damaged row gives empty fields, never a crash.
    EXPECT_EQ(unpackDetailRow("A1").sl, "A1");
    EXPECT_EQ(unpackBriefRow("").sl, "");
}
