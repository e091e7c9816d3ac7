// The rule operators, the choice of the substitute and the recording of applied rules.
#include "engine/derivation.h"

#include "roman.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;

namespace {

struct Operators : ::testing::Test {
    Derivation d{ruleTable()};
    // One operator call on L|M + R|T with substitute X (all IAST); returns the equation.
    std::string apply(const std::string& op, const std::string& L, const std::string& M, const std::string& Rm,
                      const std::string& T, const std::string& X) {
        d.loadRule(*ruleTable().find("6.1.077"));
        d.ruleOperator = op;
        d.ruleSutraNum = "9.9.9" + std::to_string(++calls_);
        d.leftRest = R(L);
        d.leftMatch = R(M);
        d.rightMatch = R(Rm);
        d.rightRest = R(T);
        d.substitute = X == "Null" ? X : R(X);
        d.firstWord = d.leftRest + d.leftMatch;
        d.secondWord = d.rightMatch + d.rightRest;
        d.equation.clear();
        d.newForm.clear();
        d.applyOperator();
        return I(d.equation);
    }
    int calls_ = 0;
};

} // namespace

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
        EXPECT_EQ(I(d.newForm), c.form) << c.op << " " << c.X;
    }
}

TEST_F(Operators, ReplacingTheSoundBeforeTheMatch) {
    d.loadRule(*ruleTable().find("6.4.008"));
    d.firstWord = R("rājan");
    d.secondWord = "au";
    d.leftRest = R("rāj");
    d.leftMatch = "a";
    d.leftAnchor = "n";
    d.rightMatch = "au";
    d.substitute = R("ā");
    d.applyOperator();
    EXPECT_EQ(I(d.equation), "rāj + ān + au");
    EXPECT_EQ(I(d.newForm), "rājānau");
}

TEST_F(Operators, NullIsNeverWrittenIntoTheEquation) {
    for (const char* op : {"<=", "=>", "&>", "<&", "=", "<<", ">>"}) {
        const std::string eq = apply(op, "rām", "a", "a", "s", "Null");
        EXPECT_EQ(eq.find("Null"), std::string::npos) << op;
        EXPECT_EQ(I(d.newForm).find("Null"), std::string::npos) << op;
    }
}

TEST_F(Operators, EmptySubstituteOrUnchangedMatchRecordsNothing) {
    apply("<", "rām", "a", "a", "", "");
    EXPECT_TRUE(d.equation.empty());
    EXPECT_TRUE(d.detail.size() == 1);
    apply("<", "rām", "a", "a", "", "a"); // the left match would stay as it is
    EXPECT_TRUE(d.detail.size() == 1);
}

TEST_F(Operators, RepeatGuardAndHistory) {
    d.loadRule(*ruleTable().find("6.1.087"));
    d.lastAppliedSutra = "6.1.087";
    d.applyOperator();
    EXPECT_TRUE(d.repeatSeen);

    // The same sūtra leading to the same equation two entries back stops the derivation.
    d.ruleHistory = {"x1", "dev + e + ndra6.1.087", "y2"};
    apply("=", "dev", "a", "i", "ndra", "e");
    EXPECT_FALSE(d.repeatSeen); // the rule number differs from the history entry
    d.ruleHistory = {"x1", "dev + e + ndra9.9.92", "y2"};
    apply("=", "dev", "a", "i", "ndra", "e");
    EXPECT_TRUE(d.repeatSeen);
}

TEST_F(Operators, TheDigitTwoOfTheSoundListNeverReachesAnEquation) {
    EXPECT_EQ(apply("<", "it", "i", "a", "pi", "y2"), "it + y + api");
}

namespace {

struct Substitute : ::testing::Test {
    Derivation d{ruleTable()};
    std::string choose(const std::string& sutra, const std::string& left, const std::string& right,
                       const std::string& item = "") {
        d.loadRule(*ruleTable().find(sutra));
        d.leftMatch = R(left);
        d.rightMatch = R(right);
        d.leftSoundPos = 0;
        d.rightSoundPos = 0;
        d.substitute.clear();
        d.chooseSubstitute(item.empty() ? d.ruleResult : R(item));
        return I(d.substitute);
    }
};

} // namespace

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
    d.leftSoundPos = 1;
    d.loadRule(*ruleTable().find("7.3.102"));
    d.leftMatch = "a";
    d.substitute.clear();
    d.chooseSubstitute("#deergha");
    EXPECT_EQ(I(d.substitute), "ā");
    d.leftSoundPos = 9;
    d.substitute.clear();
    d.chooseSubstitute("#deergha");
    EXPECT_EQ(I(d.substitute), "ṝ");
}

TEST_F(Substitute, LiteralListsByEndingSelector) {
    d.loadRule(*ruleTable().find("7.1.012"));
    for (auto [num, expected] : {std::pair{2, "āt"}, std::pair{0, "ina"}, std::pair{3, "sya"}}) {
        d.rightItemNum = num;
        d.literalCount = 0;
        d.substitute.clear();
        for (const char* item : {"ina", "\xE1t", "sya"}) {
            d.chooseSubstitute(item);
        }
        EXPECT_EQ(I(d.substitute), expected) << num;
    }
}

TEST_F(Substitute, PratyaharaWithAHeadOutsideTheListLeavesTheSubstitute) {
    d.loadRule(*ruleTable().find("8.2.039"));
    d.leftMatch = "t";
    d.substitute = "keep";
    d.chooseSubstitute("qa*");
    EXPECT_EQ(d.substitute, "keep");
}

namespace {

struct Recording : ::testing::Test {
    Derivation d{ruleTable()};
    void SetUp() override {
        d.shabdaMode = false;
        d.stepLetter = 65;
        d.firstWord = "deva";
        d.secondWord = "indra";
    }
    // One rule of the table applied with the given matches; the words stay the same pair.
    void step(const std::string& sutra, const std::string& M, const std::string& Rm, const std::string& X) {
        d.loadRule(*ruleTable().find(sutra));
        d.leftRest = "dev";
        d.leftMatch = M;
        d.rightMatch = Rm;
        d.rightRest = "ndra";
        d.substitute = X;
        d.applyOperator();
    }
};

} // namespace

TEST_F(Recording, EqualKeysLetTheLaterStepTakeTheGroupsLabel) {
    step("6.1.087", "a", "i", "e");
    step("6.1.088", "a", "i", "ai");
    ASSERT_EQ(d.detail.size(), 3u);
    EXPECT_EQ(d.detail[1].sl, "A1");
    EXPECT_EQ(d.detail[2].sl, "A2");
    EXPECT_EQ(d.stepLabels, (std::vector<std::string>{"A2"}));
    EXPECT_EQ(d.detail[1].ref, "6.1.087");
    EXPECT_EQ(d.detail[1].equation, "a + i  =$  e");
    EXPECT_EQ(d.detail[1].samyoga, "deva + indra");
    EXPECT_EQ(d.detail[1].rupaSiddhi, "dev + e + ndra");
    EXPECT_EQ(d.detail[1].rule, "a,\xE1 + ac*  =$  #guna");
}

TEST_F(Recording, AShorterKeyIsRecordedButNotTheBest) {
    step("6.1.087", "a", "in", "e");
    step("6.1.088", "a", "i", "ai");
    EXPECT_EQ(d.detail.size(), 3u);
    EXPECT_EQ(d.stepLabels, (std::vector<std::string>{"A1"}));
    EXPECT_NE(d.stepLabelList.find(",A2"), std::string::npos);
}

TEST_F(Recording, TheBlockOperatorMakesTheStepBeforeTheBlockedOneTheBest) {
    step("6.1.087", "a", "i", "e");
    step("6.1.102", "a", "i", "\xE1");
    step("6.1.104", "a", "i", "\xE1");
    ASSERT_EQ(d.detail.size(), 4u);
    EXPECT_EQ(d.stepLabels, (std::vector<std::string>{"A1"}));
    EXPECT_EQ(d.savedItEquation, d.detail[1].rupaSiddhi);
    EXPECT_EQ(d.detail[3].rupaSiddhi, d.detail[2].rupaSiddhi); // the block leaves the equation as it was
}

TEST_F(Recording, TheSameSutraIsNotRecordedTwiceInARowWithinAGroup) {
    step("6.1.087", "a", "i", "e");
    step("6.1.088", "a", "i", "ai");
    d.lastAppliedSutra.clear(); // a new cycle would allow the rule again
    step("6.1.088", "a", "i", "ai");
    EXPECT_EQ(d.detail.size(), 3u);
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
    s.sutraE = "\xE1" "d guõaò.";
    s.sutraD = "D";
    s.ok = true;
    const SiddhiRow detail = packDetailRow(s);
    EXPECT_EQ(splitRow(detail).size(), 11u);
    EXPECT_EQ(splitRow(detail)[1], "devendra");
    EXPECT_EQ(splitRow(detail)[10], "True");
    EXPECT_EQ(unpackDetailRow(detail), s);
    SiddhiStep b = s;
    b.ok = false;
    EXPECT_EQ(splitRow(packBriefRow(s)).size(), 9u);
    EXPECT_EQ(unpackBriefRow(packBriefRow(s)), b);
    EXPECT_EQ(packFinalBriefRow("C", "devendra"), "C\xA0" "devendra\xA0\xA0\xA0\xA0\xA0\xA0\xA0");
    // A damaged row gives empty fields, never a crash.
    EXPECT_EQ(unpackDetailRow("A1").sl, "A1");
    EXPECT_EQ(unpackBriefRow("").sl, "");
}
