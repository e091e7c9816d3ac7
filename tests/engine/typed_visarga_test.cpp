// A first word typed with its final visarga is joined as the same word typed with the s or r the
// visarga stands for, and refused where the word cannot tell which of the two it is.
#include "engine/engine.h"
#include "engine/typed_visarga.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::test::FixedAsker;
using morvena::test::I;
using morvena::test::R;

namespace {

FormResult join(const std::string& a, const std::string& b, bool pada) {
    FixedAsker asker(pada);
    return Engine::instance().sandhi(R(a), R(b), asker);
}

} // namespace

TEST(TypedVisarga, APairGetsOneAnswerWhicheverWayItsFinalIsTyped) {
    // The word typed with ḥ, the same word with its s or r, the second word.
    struct Case { const char* typed; const char* spelled; const char* second; } cases[] = {
        // s after a and ā before a voiced sound, where s and r part ways.
        {"rāmaḥ", "rāmas", "gacchati"}, {"devāḥ", "devās", "atra"}, {"manaḥ", "manas", "ratha"},
        {"rāmaḥ", "rāmas", "atra"}, {"tataḥ", "tatas", "gacchati"}, {"kaḥ", "kas", "atra"},
        // The checks the s spelling meets: 6.1.132, 8.3.41, su after a stem in s.
        {"saḥ", "sas", "tatra"}, {"saḥ", "sas", "ca"}, {"eṣaḥ", "eṣas", "kṛṣṇaḥ"},
        {"niḥ", "nis", "phalam"}, {"duḥ", "dus", "kṛtam"}, {"bahiḥ", "bahis", "karoti"},
        {"āviḥ", "āvis", "karoti"}, {"prāduḥ", "prādus", "karoti"}, {"haviḥ", "havis", "su"},
        // Before a voiceless sound and after other vowels.
        {"rāmaḥ", "rāmas", "tatra"}, {"rāmaḥ", "rāmas", "śete"}, {"rāmaḥ", "rāmas", "sarati"},
        {"hariḥ", "haris", "gacchati"}, {"guruḥ", "gurus", "atra"}, {"bhānuḥ", "bhānus", "udeti"},
        // The words whose own final is r.
        {"punaḥ", "punar", "atra"}, {"punaḥ", "punar", "ca"}, {"punaḥ", "punar", "rāma"},
        {"antaḥ", "antar", "gacchati"}, {"prātaḥ", "prātar", "eva"}, {"svaḥ", "svar", "gacchati"},
        {"catuḥ", "catur", "ca"}, {"gīḥ", "gīr", "su"}, {"dvāḥ", "dvār", "asti"},
        // Before a kṛt suffix, the root of the Dhātupāṭha the word spells with s or with r.
        {"caḥ", "car", "ana"}, {"khoḥ", "khor", "ta"}, {"śāḥ", "śās", "ta"}, {"īḥ", "īr", "ana"},
    };
    for (const Case& c : cases) {
        for (const bool pada : {true, false}) {
            const std::string what = std::string(c.typed) + " + " + c.second + (pada ? " (pada)" : " (one word)");
            const FormResult typed = join(c.typed, c.second, pada);
            const FormResult spelled = join(c.spelled, c.second, pada);
            if (spelled.refusedBy == "no-rule-changes" && typed.found) {
                // Typed with its r, nothing changes the pair; typed with ḥ, the reading alone makes
                // the form (punaḥ + atra is punaratra).
                EXPECT_EQ(I(typed.form), std::string(c.spelled) + c.second) << what;
                EXPECT_EQ(morvena::test::briefRefs(typed), morvena::test::briefRefs(spelled)) << what;
            } else {
                EXPECT_EQ(typed.found, spelled.found) << what << ": " << I(typed.shownResult);
                EXPECT_EQ(I(typed.form), I(spelled.form)) << what;
                EXPECT_EQ(I(typed.shownResult), I(spelled.shownResult)) << what;
                EXPECT_EQ(morvena::test::briefRefs(typed), morvena::test::briefRefs(spelled)) << what;
            }
            // What was typed stays the result's input and the pair of its first step.
            EXPECT_EQ(I(typed.firstInput), c.typed) << what;
            ASSERT_FALSE(typed.detailSteps.empty()) << what;
            EXPECT_EQ(I(typed.detailSteps.front().samyoga), std::string(c.typed) + " + " + c.second) << what;
            // A derived pair starts with the step that reads the visarga, citing no sūtra.
            if (typed.found) {
                ASSERT_GE(typed.briefSteps.size(), 2u) << what;
                const SiddhiStep& first = typed.briefSteps.front();
                EXPECT_EQ(first.sl, "A") << what;
                EXPECT_EQ(I(first.samyoga), std::string(c.typed) + " + " + c.second) << what;
                EXPECT_EQ(I(first.rupaSiddhi), std::string(c.spelled) + " + " + c.second) << what;
                EXPECT_TRUE(first.ref.empty()) << what;
                if (spelled.found)
                    EXPECT_EQ(typed.briefSteps.size(), spelled.briefSteps.size() + 1) << what;
                else
                    EXPECT_EQ(typed.briefSteps.size(), 2u) << what; // the reading and the form
                EXPECT_EQ(typed.briefRows.size(), typed.briefSteps.size()) << what;
                EXPECT_EQ(typed.detailRows.size(), typed.detailSteps.size()) << what;
            }
        }
    }
}

TEST(TypedVisarga, AVisargaThatMayStandForSOrRIsAskedForWhereTheTwoPartWays) {
    // A vocative of a stem in ṛ ends in ar (pitar) as a participle ends in as (gatas); a word of
    // one syllable or in a consonant may be a root in r (car, cur, mantr) or in s (ghas, kuts).
    // Before a voiced sound after a or ā: refused on either answer.
    struct Refused { const char* a; const char* b; const char* s; const char* r; } refused[] = {
        {"pitaḥ", "gacchati", "pitas", "pitar"}, {"mātaḥ", "atra", "mātas", "mātar"},
        {"gataḥ", "atra", "gatas", "gatar"}, {"ahaḥ", "ahaḥ", "ahas", "ahar"},
        {"caḥ", "atra", "cas", "car"}, {"svasaḥ", "iti", "svasas", "svasar"},
    };
    for (const Refused& c : refused) {
        for (const bool pada : {true, false}) {
            const std::string what = std::string(c.a) + " + " + c.b;
            const FormResult r = join(c.a, c.b, pada);
            EXPECT_FALSE(r.found) << what << " gave " << I(r.form);
            EXPECT_NE(I(r.shownResult).find(std::string("may stand for ") + c.s + " or for " + c.r), std::string::npos)
                << what << ": " << I(r.shownResult);
            EXPECT_EQ(I(r.detailSteps.at(0).samyoga), what);
        }
    }
    // Elsewhere the two are one at a pada's end, and part ways inside one word.
    struct AtPadaEnd { const char* a; const char* b; const char* form; } atEnd[] = {
        {"pitaḥ", "tatra", "pitastatra"}, {"caḥ", "tatra", "castatra"}, {"khuḥ", "ca", "khuśca"},
        {"guḥ", "atra", "guratra"},
    };
    for (const AtPadaEnd& c : atEnd) {
        const std::string what = std::string(c.a) + " + " + c.b;
        const FormResult pada = join(c.a, c.b, true);
        EXPECT_TRUE(pada.found) << what << ": " << I(pada.shownResult);
        EXPECT_EQ(I(pada.form), c.form) << what;
        const FormResult inside = join(c.a, c.b, false);
        EXPECT_FALSE(inside.found) << what << " gave " << I(inside.form);
        EXPECT_NE(I(inside.shownResult).find("inside one word"), std::string::npos) << what << ": " << I(inside.shownResult);
    }
}

TEST(TypedVisarga, ReadsTheFinalOnlyOfAWordThatEndsInAVisarga) {
    struct Case { const char* word; const char* second; const char* read; char sound; } cases[] = {
        {"rāmaḥ", "gacchati", "rāmas", 's'}, {"punaḥ", "atra", "punar", 'r'}, {"śaṃḥ", "ta", "śaṃs", 's'},
        {"rāmas", "gacchati", "rāmas", 0}, {"ḥ", "atra", "ḥ", 0}, {"deva", "indra", "deva", 0},
    };
    for (const Case& c : cases) {
        const TypedVisarga t = readTypedVisarga(R(c.word), R(c.second));
        EXPECT_EQ(I(t.word), c.read) << c.word;
        EXPECT_EQ(t.read, c.sound) << c.word;
        EXPECT_TRUE(t.refusal.empty()) << c.word;
    }
}
