// A root of the Dhātupāṭha before a kṛt suffix: joined only where sandhi alone makes the standard
// form, refused naming the sūtra of the change grammar makes first everywhere else, and never
// joined as two words (a root is no pada).
#include "engine/engine.h"
#include "engine/krt_domain.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::test::FixedAsker;
using morvena::test::I;
using morvena::test::R;

namespace {

// A root, a suffix and what the pair gives inside one word: the form, "0" where no rule of the
// table changes the two (grammar does not either), or "!" and a sūtra the refusal names.
struct KrtCase {
    const char* root;
    const char* suffix;
    const char* result;
};

constexpr KrtCase kCases[] = {
    // Sandhi alone makes the standard form: 8.2.40 after a voiced aspirate, 8.4.55, 8.3.24 before
    // s, savarṇa lengthening after ā, ayādi of a root in ai before aka and in (with 6.1.45 and 7.3.33
    // grammar gives the same āy), natva. ta after a root taught with u or ī (7.2.15, 7.2.14) and
    // after mad (8.2.57) takes neither iṭ nor n.
    {"labh", "ta", "labdha"}, {"labh", "tum", "labdhum"}, {"labh", "sya", "lapsya"}, {"budh", "ta", "buddha"},
    {"budh", "tvā", "buddhvā"}, {"bhid", "tvā", "bhittvā"}, {"yudh", "ta", "yuddha"},
    {"vṛdh", "ta", "vṛddha"}, {"mad", "ta", "matta"}, {"ad", "tum", "attum"}, {"pad", "sya", "patsya"},
    {"man", "sya", "maṃsya"}, {"dā", "ana", "dāna"}, {"sthā", "anīya", "sthānīya"}, {"gai", "aka", "gāyaka"},
    {"glai", "in", "glāyin"}, {"īkṣ", "ana", "īkṣaṇa"}, {"grah", "ana", "grahaṇa"},
    // Nothing changes them: no iṭ after an aniṭ root, nor before a suffix with k after a root in u,
    // ū, ṛ (7.2.11: bhūta) or śri; no guṇa before a suffix with k (1.1.5); ā kept by jñā, snā, yā.
    {"bhū", "ta", "0"}, {"kṛ", "ta", "0"}, {"ji", "ta", "0"}, {"nī", "ta", "0"}, {"śru", "ta", "0"},
    {"stu", "ta", "0"}, {"hṛ", "tvā", "0"}, {"śri", "ta", "0"}, {"dīp", "ta", "0"}, {"kṣip", "ta", "0"},
    {"jñā", "ta", "0"}, {"snā", "ta", "0"}, {"yā", "tvā", "0"}, {"han", "tum", "0"}, {"dā", "tum", "0"},
    {"nind", "ana", "0"}, {"jīv", "ana", "0"},
    // n for the t of ta: after d and r (8.2.42), after lū and the roots taught with o (8.2.44, 8.2.45),
    // after ṝ, which becomes ir or ur (7.1.100), after kṣi lengthened (6.4.60). bhuj is taught with
    // o and without it (bhugna, bhukta: 8.2.30).
    {"bhid", "ta", "!8.2.42"}, {"chid", "ta", "!8.2.42"}, {"pad", "ta", "!8.2.42"}, {"sad", "ta", "!8.2.42"},
    {"vid", "ta", "!8.2.42"}, {"lū", "ta", "!8.2.44"}, {"lī", "ta", "!8.2.45"}, {"tṝ", "ta", "!7.1.100"},
    {"kṝ", "ta", "!7.1.100"}, {"pṝ", "tvā", "!7.1.102"}, {"kṣi", "ta", "!6.4.60"},
    {"ruj", "ta", "!8.2.45"}, {"bhuj", "ta", "!8.2.30"}, {"bhuj", "tavat", "!8.2.45"},
    // tavat (and its stem tavant) is a niṣṭhā as ta is (1.1.26): bhinnavat, likhitavat, gatavat,
    // tīrṇavat; where sandhi alone makes it, the form stands (buddhavat).
    {"bhid", "tavat", "!8.2.42"}, {"likh", "tavat", "!7.2.35"}, {"gam", "tavat", "!6.4.37"},
    {"tṝ", "tavant", "!7.1.100"}, {"budh", "tavat", "buddhavat"}, {"bhū", "tavat", "0"},
    // Another root or another spelling takes the root's place.
    {"ad", "ta", "!2.4.36"}, {"ad", "tvā", "!2.4.36"}, {"ad", "ti", "!2.4.36"}, {"as", "tum", "!2.4.52"},
    {"brū", "ta", "!2.4.53"}, {"cur", "ta", "!3.1.25"}, {"gai", "tum", "!6.1.45"}, {"dhyai", "ana", "!6.1.45"},
    {"prach", "ana", "!6.1.73"}, {"masj", "ana", "!8.4.40"}, {"kṛp", "ta", "!8.2.18"},
    // A root typed as grammar writes it (katha without its a, masj as majj, prach as pracch) is
    // still that root.
    {"kath", "ta", "!3.1.25"}, {"majj", "ta", "!8.2.45"}, {"pracch", "ta", "!6.1.16"}, {"pracch", "ana", "0"},
    // A root of the tenth gaṇa before ana, anīya, aka: its ṇic goes again (6.4.51), and a root taught
    // in a (which goes before the ṇic, 6.4.48) or whose vowel is heavy meets the suffix as typed, n
    // becoming ṇ after r or ṣ only where nothing between blocks it (varṇana); a light vowel takes
    // guṇa or vṛddhi (7.3.86, 7.2.116), ṝ becomes īr (7.1.101). Before the other suffixes ṇic stays.
    {"katha", "ana", "kathana"}, {"gaṇa", "aka", "gaṇaka"}, {"gaṇa", "anīya", "gaṇanīya"},
    {"mārga", "ana", "mārgaṇa"}, {"varṇa", "ana", "varṇana"}, {"lakṣ", "ana", "lakṣaṇa"},
    {"mantr", "anīya", "mantraṇīya"}, {"cint", "aka", "0"}, {"kath", "ana", "0"}, {"cur", "ana", "!7.3.86"},
    {"cur", "aka", "!7.3.86"}, {"taḍ", "ana", "!7.2.116"}, {"kṝt", "ana", "!7.1.101"}, {"kṛpa", "ana", "!8.2.18"},
    {"gaṇa", "ta", "!3.1.25"}, {"katha", "in", "!3.1.25"},
    // Roots with a change of their own before some suffixes and not others: cakṣ keeps itself
    // before ana (a vārttika to 2.4.54), daridrā keeps its ā before ana and aka (vārttikas to
    // 6.4.114), vevī takes neither guṇa nor vṛddhi (1.1.6) and y before a (6.4.82, which sandhi
    // matches) but not before in.
    {"cakṣ", "ana", "cakṣaṇa"}, {"cakṣ", "anīya", "!2.4.54"}, {"daridrā", "ana", "daridrāṇa"},
    {"daridrā", "aka", "!7.3.33"}, {"daridrā", "anīya", "!6.4.114"}, {"vevī", "ana", "vevyana"},
    {"vevī", "aka", "vevyaka"}, {"vevī", "in", "!6.4.82"},
    // iṭ: by the root's class before ta, tvā, tum, tavya, sya (7.2.35), before sya after han and a
    // root in ṛ (7.2.70), after gam in the parasmaipada (7.2.58), after vas and kṣudh before ta
    // (7.2.52), optionally after radh and its kind (7.2.45).
    {"likh", "ta", "!7.2.35"}, {"pat", "ta", "!7.2.35"}, {"bhū", "tum", "!7.2.35"}, {"paṭh", "tavya", "!7.2.35"},
    {"han", "sya", "!7.2.70"}, {"kṛ", "sya", "!7.2.70"}, {"gam", "sya", "!7.2.58"}, {"kṣudh", "ta", "!7.2.52"},
    {"radh", "tum", "!7.2.45"},
    // Guṇa before a suffix without k (7.3.84, 7.3.86), vṛddhi before aka and in (7.2.115, 7.2.116),
    // y after ā (7.3.33), the exceptions that keep a (7.3.34), han's ghāt (7.3.54).
    {"bhid", "tum", "!7.3.86"}, {"yudh", "tavya", "!7.3.86"}, {"yudh", "sya", "!7.3.86"}, {"dviṣ", "ana", "!7.3.86"},
    {"budh", "aka", "!7.3.86"}, {"ji", "tum", "!7.3.84"}, {"nī", "ana", "!7.3.84"}, {"kṛ", "anīya", "!7.3.84"},
    {"kṛ", "in", "!7.2.115"}, {"ji", "in", "!7.2.115"}, {"śru", "in", "!7.2.115"}, {"bhū", "in", "!7.2.115"},
    {"tṝ", "in", "!7.2.115"}, {"nī", "aka", "!7.2.115"}, {"pac", "aka", "!7.2.116"}, {"vad", "in", "!7.2.116"},
    {"dā", "aka", "!7.3.33"}, {"dā", "in", "!7.3.33"}, {"śam", "aka", "!7.3.34"}, {"han", "aka", "!7.3.54"},
    {"labh", "ana", "!7.1.64"},
    // Before a suffix with k: samprasāraṇa (6.1.15, 6.1.16), the nasal lost (6.4.37) or the vowel
    // lengthened (6.4.15), ā for n (6.4.42), the roots in ā that change (7.4.40, 7.4.42, 7.4.46,
    // 6.4.66), ū for va (6.4.20).
    {"vad", "ta", "!6.1.15"}, {"vac", "ta", "!6.1.15"}, {"yaj", "tvā", "!6.1.15"}, {"svap", "ta", "!6.1.15"},
    {"grah", "ta", "!6.1.16"}, {"grah", "tvā", "!6.1.16"}, {"śvi", "tvā", "!7.2.35"}, {"gam", "ta", "!6.4.37"}, {"han", "ta", "!6.4.37"}, {"man", "ta", "!6.4.37"},
    {"tan", "ta", "!6.4.37"}, {"gam", "tvā", "!6.4.37"}, {"kram", "ta", "!6.4.15"}, {"jan", "ta", "!6.4.42"},
    {"jan", "ti", "!6.4.42"}, {"jan", "tvā", "!7.2.35"},
    {"dā", "ta", "!7.4.46"}, {"sthā", "ta", "!7.4.40"}, {"pā", "ta", "!6.4.66"}, {"dhā", "tvā", "!7.4.42"},
    {"tvar", "ti", "!6.4.20"},
    // The sounds of the root against the suffix: s before sya (7.4.49), a light u before r
    // (8.2.77), a dental between consonants (8.4.65), ti after a heavy root (3.3.103), a final h
    // (8.2.32 after a root in d, 8.2.33, 8.2.34; else 8.2.31, which the sandhi checks name).
    {"vas", "sya", "!7.4.49"}, {"sphur", "ti", "!8.2.77"}, {"bandh", "tum", "!8.4.65"}, {"edh", "ti", "!3.3.103"},
    {"duh", "ta", "!8.2.32"}, {"dah", "ta", "!8.2.32"}, {"dah", "tum", "!8.2.32"}, {"muh", "ta", "!8.2.33"},
    {"nah", "ta", "!8.2.34"}, {"nah", "sya", "!8.2.34"}, {"lih", "ta", "!8.2.31"},
    // A feminine noun of action takes aṅ after a ṣit root (3.3.104), where another takes ti: one taught with ṣ
    // (trapūṣ, ḍulabhaṣ) or one of ghaṭ … svan of the first gaṇa (vyathā, rag), as after the roots of
    // bhidādi in the senses it names (bhidā); a root taught once ṣit and once not (smṛ) may take
    // either.
    {"vyath", "ti", "!3.3.104"}, {"rag", "ti", "!3.3.104"}, {"chad", "ti", "!3.3.104"}, {"trap", "ti", "!3.3.104"},
    {"labh", "ti", "!3.3.104"}, {"smṛ", "ti", "!3.3.104"}, {"bhid", "ti", "!3.3.104"}, {"likh", "ti", "!3.3.104"},
};

} // namespace

TEST(KrtDomain, ARootBeforeAKrtSuffixGivesTheStandardFormOrIsRefusedNamingTheSutra) {
    for (const KrtCase& c : kCases) {
        const std::string what = std::string(c.root) + " + " + c.suffix;
        ASSERT_TRUE(isRootBeforeKrtSuffix(R(c.root), R(c.suffix))) << what;
        FixedAsker inside(false);
        const FormResult r = Engine::instance().sandhi(R(c.root), R(c.suffix), inside);
        test::expectResult(r, c.result, what);
    }
}

TEST(KrtDomain, ARootIsNoPadaAndARefusalHoldsForEitherAnswer) {
    // Where the pair is joined inside one word, the answer Yes is refused citing 1.4.14 and the
    // question names that sūtra; a refused pair is refused for the same reason whatever the answer,
    // without a question.
    for (const KrtCase& c : kCases) {
        const std::string what = std::string(c.root) + " + " + c.suffix;
        FixedAsker inside(false);
        const FormResult no = Engine::instance().sandhi(R(c.root), R(c.suffix), inside);
        FixedAsker asPada(true);
        const FormResult yes = Engine::instance().sandhi(R(c.root), R(c.suffix), asPada);
        EXPECT_FALSE(yes.found) << what << " gave " << I(yes.form);
        if (c.result[0] == '!') {
            EXPECT_EQ(yes.shownResult, no.shownResult) << what;
            EXPECT_TRUE(asPada.asked.empty()) << what;
        } else {
            EXPECT_NE(I(yes.shownResult).find("(1.4.14)"), std::string::npos) << what << ": " << I(yes.shownResult);
            ASSERT_FALSE(asPada.askedRefs.empty()) << what;
            EXPECT_EQ(asPada.askedRefs.front(), "Ref: 1.4.014") << what;
        }
    }
}

// The window asks about each word. The root answered No, the stem it makes with its suffix is not
// asked about (it has no ending, and is no pada): the pair gives the form it gives when every
// question is answered No, one word without a pause form (bhū + tavat gave "bhū tavat, bhū tavad").
TEST(KrtDomain, TheStemARootMakesIsNotAskedAbout) {
    for (const KrtCase& c : kCases) {
        const std::string what = std::string(c.root) + " + " + c.suffix;
        test::FirstWordAsker asker(false);
        const FormResult r = Engine::instance().sandhi(R(c.root), R(c.suffix), asker);
        FixedAsker inside(false);
        const FormResult no = Engine::instance().sandhi(R(c.root), R(c.suffix), inside);
        EXPECT_EQ(I(r.form), I(no.form)) << what;
        EXPECT_EQ(I(r.shownResult), I(no.shownResult)) << what;
        EXPECT_TRUE(asker.laterWords.empty()) << what << " asked about " << asker.laterWords.front();
    }
    test::FirstWordAsker asker(false);
    EXPECT_EQ(I(Engine::instance().sandhi(R("labh"), R("tavat"), asker).form), "labdhavat");
}

// The sūtras that change the root before its suffix, which the rule table has no rows for, have
// steps of their own before the rules' (as the reading of a typed ḥ has), each citing its sūtra
// with its Kaumudī numbers: a root of the tenth gaṇa taught in a takes ṇic (3.1.25), drops its a
// before it (6.4.48 ato lopaḥ) and the ṇic before the suffix (6.4.51 ṇer aniṭi), never 6.1.97
// joining a + a; vevī makes its ī y (6.4.82), not 6.1.77. The forms stay.
TEST(KrtDomain, TheSutrasThatChangeTheRootHaveStepsOfTheirOwn) {
    struct Case { const char* root; const char* suffix; const char* form; std::vector<std::string> refs; } cases[] = {
        {"katha", "ana", "kathana", {}}, {"katha", "anīya", "kathanīya", {}}, {"katha", "aka", "kathaka", {}},
        {"gaṇa", "ana", "gaṇana", {}}, {"gaṇa", "anīya", "gaṇanīya", {}}, {"gaṇa", "aka", "gaṇaka", {}},
        {"raca", "ana", "racana", {}}, {"sūca", "aka", "sūcaka", {}}, {"artha", "anīya", "arthanīya", {}},
        {"aṅka", "ana", "aṅkana", {}}, {"cheda", "ana", "chedana", {}}, {"bhāja", "aka", "bhājaka", {}},
        {"mārga", "ana", "mārgaṇa", {"8.4.002"}}, {"mārga", "aka", "mārgaka", {}},
    };
    const std::vector<std::string> adanta{"3.1.025", "6.4.048", "6.4.051"};
    for (const Case& c : cases) {
        const std::string what = std::string(c.root) + " + " + c.suffix;
        FixedAsker inside(false);
        const FormResult r = Engine::instance().sandhi(R(c.root), R(c.suffix), inside);
        ASSERT_TRUE(r.found) << what << ": " << I(r.shownResult);
        EXPECT_EQ(I(r.form), c.form) << what;
        std::vector<std::string> refs = adanta;
        refs.insert(refs.end(), c.refs.begin(), c.refs.end());
        EXPECT_EQ(test::briefRefs(r), refs) << what;
        // The steps lead from the pair as typed to the pair the rules start from.
        ASSERT_GE(r.briefSteps.size(), 3u) << what;
        const std::string stem = std::string(c.root).substr(0, std::string(c.root).size() - 1);
        EXPECT_EQ(I(r.briefSteps[0].samyoga), what);
        EXPECT_EQ(I(r.briefSteps[0].rupaSiddhi), std::string(c.root) + " + i + " + c.suffix) << what;
        EXPECT_EQ(I(r.briefSteps[1].rupaSiddhi), stem + " + i + " + c.suffix) << what;
        EXPECT_EQ(I(r.briefSteps[2].rupaSiddhi), stem + " + " + c.suffix) << what;
        EXPECT_EQ(r.briefSteps[1].skLk, "2308/468") << what;
        EXPECT_EQ(r.briefSteps[2].skLk, "2313/527") << what;
        for (std::size_t i = 0; i < r.briefSteps.size(); ++i)
            EXPECT_EQ(r.briefSteps[i].sl, std::string(1, static_cast<char>('A' + i))) << what;
        ASSERT_EQ(r.briefRows.size(), r.briefSteps.size()) << what;
        ASSERT_EQ(r.detailRows.size(), r.detailSteps.size()) << what;
    }
    for (const char* suffix : {"ana", "anīya", "aka"}) {
        const std::string what = std::string("vevī + ") + suffix;
        FixedAsker inside(false);
        const FormResult r = Engine::instance().sandhi(R("vevī"), R(suffix), inside);
        ASSERT_TRUE(r.found) << what << ": " << I(r.shownResult);
        EXPECT_EQ(I(r.form), std::string("vevy") + suffix) << what;
        EXPECT_EQ(test::briefRefs(r), std::vector<std::string>{"6.4.082"}) << what;
        EXPECT_EQ(I(r.briefSteps[0].rupaSiddhi), std::string("vevy + ") + suffix) << what;
        EXPECT_EQ(r.briefSteps[0].skLk, "272/199") << what;
    }
}

TEST(KrtDomain, AWordThatIsNoRootOfTheDhatupathaKeepsItsSandhi) {
    // A stem typed with its guṇa, a noun and a suffix the checks do not know are left to sandhi.
    struct Case { const char* a; const char* b; bool pada; const char* form; } cases[] = {
        {"dveṣ", "ana", false, "dveṣaṇa"}, {"ne", "ana", false, "nayana"}, {"deva", "in", true, "deven"},
        {"labh", "syate", false, "lapsyate"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.a) + " + " + c.b;
        EXPECT_FALSE(isRootBeforeKrtSuffix(R(c.a), R(c.b))) << what;
        FixedAsker asker(c.pada);
        const FormResult r = Engine::instance().sandhi(R(c.a), R(c.b), asker);
        EXPECT_TRUE(r.found) << what << ": " << I(r.shownResult);
        EXPECT_EQ(I(r.form), c.form) << what;
    }
}
