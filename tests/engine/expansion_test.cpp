// Expansions of the rule notation: pratyāhāras, classes and the records they leave.
#include "engine/derivation.h"

#include "derivation_probe.h"

#include "roman.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;

namespace {

struct Expansion : ::testing::Test {
    Derivation d{ruleTable()};
    test::DerivationProbe p{d};
    std::string pr(const std::string& iast) { return I(p.expandPratyahara(R(iast))); }
    std::string cl(const std::string& iast) { return I(p.expandClass(R(iast))); }
};

} // namespace

TEST_F(Expansion, PratyaharasOfTheNotation) {
    EXPECT_EQ(pr("ac*"), "a,ā,i,ī,u,ū,ṛ,ṝ,ḷ,ḹ,e,o,ai,au");
    EXPECT_EQ(pr("ik*"), "i,ī,u,ū,ṛ,ṝ,ḷ,ḹ");
    EXPECT_EQ(pr("haś*"), "h,y,v,r,l,ñ,m,ṅ,ṇ,n,jh,bh,gh,ḍh,dh,j,b,g,ḍ,d");
    // h stands twice in the sound list: haś* starts at the first, jhal* runs on to the second.
    EXPECT_EQ(pr("jhal*"), "jh,bh,gh,ḍh,dh,j,b,g,ḍ,d,kh,ph,ch,ṭh,th,c,ṭ,t,k,p,ś,ṣ,s,h");
    EXPECT_EQ(pr("khar*"), "kh,ph,ch,ṭh,th,c,ṭ,t,k,p,ś,ṣ,s");
    EXPECT_EQ(pr("jaś*"), "j,b,g,ḍ,d");
    EXPECT_EQ(pr("car*"), "c,ṭ,t,k,p,ś,ṣ,s");
    EXPECT_EQ(pr("yaṇ2*"), "y,v,r,l");
    // The marker ṇ also occurs twice; 2 picks the later one, so the range goes on past u to l.
    EXPECT_EQ(pr("iṇ2*"), "i,ī,u,ū,ṛ,ṝ,ḷ,ḹ,e,o,ai,au,h,y,v,r,l");
    // Several items, classes unwrapped to their arguments.
    EXPECT_EQ(pr("jhal*,ac*"), pr("jhal*") + "," + pr("ac*"));
    EXPECT_EQ(pr("#upasarga(a,ā)"), "a,ā");
    EXPECT_EQ(pr("#pratyaya(#apadanta(s))"), "s");
}

TEST_F(Expansion, AHeadOrMarkerOutsideTheSoundListExpandsToNothing) {
    EXPECT_EQ(pr("qa*"), "");
    EXPECT_EQ(pr("aq*"), "");
    EXPECT_EQ(pr("q2*"), "");
    // An unknown item adds nothing, not even a stray comma before e.
    EXPECT_EQ(pr("qa*,ec*"), "e,o,ai,au");
    EXPECT_EQ(pr("*"), "");
}

TEST_F(Expansion, AttachedWordIsTheRightContext) {
    EXPECT_EQ(pr("ac*(am)"), pr("ac*") + ",am");
    EXPECT_EQ(I(p.classes.rightContext), "am");
    // Called only for its effect: an item without an attached word clears the "am" kept before.
    pr("ik*");
    EXPECT_EQ(p.classes.rightContext, "");
}

TEST_F(Expansion, ClassesAndTheirSubstitutes) {
    EXPECT_EQ(cl("#guna"), "a,e,o");
    EXPECT_EQ(cl("#vriddhi"), "ā,ai,au");
    EXPECT_EQ(cl("#deergha"), "ā,ī,ū,ṝ");
    EXPECT_EQ(cl("#hrasva"), "a,i,u,ṛ");
    EXPECT_EQ(cl("indra"), "indra");
    EXPECT_EQ(cl("csup"), "csup"); // the lookup is exact
}

TEST_F(Expansion, ClassWithArgumentsReturnsTheArgumentsAndKeepsTheMembers) {
    EXPECT_EQ(cl("#dhatu(ṛ)"), "ṛ");
    // rfind from position 0 tests the start of the list only.
    EXPECT_EQ(I(p.classes.classMembers).rfind("ṛcch,ṛṣat,ṛṣant,ṛṣas,ṛṣām,ṛdhno,ṛdhnuv,ej,", 0), 0u);
    EXPECT_FALSE(p.classes.wordClassFlag);

    EXPECT_EQ(cl("@sarvanama(a)"), "a");
    EXPECT_TRUE(p.classes.wordClassFlag);
    EXPECT_EQ(I(p.classes.classMembers).rfind("sarva, viśva, ubha,", 0), 0u);

    EXPECT_EQ(cl("#pratyaya(#apadanta(s))"), "s");
    EXPECT_EQ(I(p.classes.classMembers).substr(0, 8), "yam, su,");

    EXPECT_EQ(cl("#padanta(eṅ*)"), "e,o");
    EXPECT_EQ(p.classes.classMembers, "padanta");
}

TEST_F(Expansion, EndingSelectorsKeepNoMembers) {
    p.pair.secondWord = "bhis";
    EXPECT_EQ(cl("#sup13(ṅe)"), "ṅe");
    EXPECT_EQ(p.classes.classMembers, "");
    // Empty parentheses give back the second word, hence bhis above.
    EXPECT_EQ(cl("#sup1-9()"), "bhis");
}

TEST_F(Expansion, SupClassesNoteTheirEndings) {
    EXPECT_EQ(cl("cSup1"), "su");
    EXPECT_EQ(cl("cSup24"), "sup");
    // Numbers accumulate across calls, each with a trailing comma; a cSup without a number is
    // noted as 00.
    EXPECT_EQ(p.classes.supClassList, "1,24,");
    cl("cSup");
    EXPECT_EQ(p.classes.supClassList, "1,24,00,");
}

TEST_F(Expansion, SavarnaAndRutvaRaiseTheirFlags) {
    EXPECT_EQ(cl("#savarna(ac*)"), pr("ac*"));
    EXPECT_TRUE(p.classes.savarnaFlag);
    EXPECT_EQ(cl("#rutva(r)"), "r");
    EXPECT_TRUE(p.classes.rutvaFlag);
}
