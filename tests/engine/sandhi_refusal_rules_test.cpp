// The checks that refuse a sandhi are named rules: the result of a refused pair carries the name
// of the check that refused it, whichever table (or which of the engine's last guards) it is in,
// and a pair that is joined carries none.
#include "engine/engine.h"
#include "engine/krt_domain.h"
#include "engine/sandhi_case_ending.h"
#include "engine/sandhi_refusal.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;
using morvena::test::FixedAsker;

namespace {

// A pair, the answer about its first word, and the check that refuses it (empty: joined).
struct Case {
    const char* first;
    const char* second;
    bool pada;
    std::string_view rule;
};

} // namespace

TEST(SandhiRefusalRules, ARefusedPairNamesTheCheckThatRefusedIt) {
    const Case cases[] = {
        // both answers
        {"sas", "gacchati", true, "sa-esa-before-consonant"},
        {"vāc", "ta", false, "changing-final-before-stop"},
        {"tat", "hi", true, "stop-before-h"},
        {"pra", "ūḍha", false, "vrddhi-varttika"},
        {"pra", "namati", true, "natva-after-prefix"},
        {"ud", "sthāna", true, "stha-after-ud"},
        {"rājan", "puruṣa", true, "stem-n-before-k-p"},
        // one side of the "Is Pada" answer, and joined on the other
        {"vāc", "api", true, "changing-final-at-pada-end"},
        {"marut", "bhis", true, ""},
        {"tat", "mama", true, "stop-before-nasal"},
        {"hare", "su", false, "s-becomes-ss-inside-word"},
        {"stambh", "api", true, "final-conjunct"},
        {"dugh", "ana", false, "light-root-before-ana"},
        {"maṇḍ", "thal", false, "t-after-retroflex"},
        // a root of the Dhātupāṭha before a kṛt suffix: refused where grammar changes the pair, and
        // at a pada's end
        {"bhid", "ta", false, "krt-n-for-t"},
        {"budh", "ta", true, "krt-root-no-pada"},
        {"budh", "ta", false, ""},
        // the engine's own guards after the derivation
        {"rāmas", "jayati", false, "unassimilated-stops"},
        {"he", "ojas", true, "second-final-kept"},
        {"manas", "bhis", false, "case-ending-stem-a-pada"},
        {"hari", "e", false, "case-ending-changes"},
        {"nadī", "ā", true, "case-ending-stem-no-pada"},
        {"rāma", "xyz", true, "no-rule-changes"},
        {"deva", "indra", true, ""},
    };
    for (const Case& c : cases) {
        FixedAsker asker(c.pada);
        const FormResult r = Engine::instance().sandhi(R(c.first), R(c.second), asker);
        const std::string what = std::string(c.first) + " + " + c.second + (c.pada ? " (pada)" : " (no pada)");
        EXPECT_EQ(r.refusedBy, c.rule) << what << ": " << I(r.shownResult);
        EXPECT_EQ(r.found, c.rule.empty()) << what;
    }
}

// A sweep counts the refusals by name: no two checks share one.
TEST(SandhiRefusalRules, EveryCheckHasANameOfItsOwn) {
    std::set<std::string_view> names = {kConjunctRefusalName,     kUnassimilatedStopsName, kSecondFinalKeptName,
                                        kNoRuleChangesName,       kCaseEndingChangesName,  kCaseEndingNoPadaName,
                                        kCaseEndingPadaName,      kSKeptInsideWordName,    kDentalAfterRetroflexName};
    const auto add = [&](auto rules) {
        for (const auto& rule : rules) {
            EXPECT_FALSE(rule.name.empty());
            EXPECT_TRUE(names.insert(rule.name).second) << rule.name;
        }
    };
    add(sandhiRefusalRules());
    add(padaRefusalRules());
    add(suffixRefusalRules());
    EXPECT_TRUE(names.insert(kKrtRootNoPadaName).second);
    for (std::string_view name : krtRefusalRuleNames())
        EXPECT_TRUE(names.insert(name).second) << name;
}

// The last guard over a joined form: sounds left side by side that the grammar always assimilates
// inside a word refuse the form with the sūtra that would act; sounds of two words kept apart by a
// blank, and sounds already assimilated, pass.
TEST(SandhiRefusalRules, TheLastGuardRefusesSoundsLeftUnassimilated) {
    struct Case {
        const char* form;
        const char* sutra; // in the reason; empty: the form passes
    };
    const Case cases[] = {
        {"harisṣaṭ", "8.4.41"}, {"rāmasṭīkate", "8.4.41"}, {"rāmasca", "8.4.40"},   {"rāmasśete", "8.4.40"},
        {"rāmasjayati", "8.4.53"}, {"vākdāna", "8.4.53"},  {"brahmaṇnām", "8.4.41"},
        {"hariṣṣaṭ", ""},       {"rāmaśca", ""},           {"haris ṣaṭ, hariḥ ṣaṭ", ""}, {"rāmastiṣṭhati", ""},
        {"vāgdāna", ""},        {"uñthuṭ", "8.4.40"},      {"yajna", "8.4.40"},        {"yajña", ""},
        {"uccais", ""},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> why = unassimilatedStops(R(c.form));
        EXPECT_EQ(why.has_value(), *c.sutra != 0) << c.form << ": " << (why ? I(*why) : "");
        if (why && *c.sutra) {
            EXPECT_NE(why->find(c.sutra), std::string::npos) << c.form << ": " << I(*why);
        }
    }
}

// Joined inside one word (the first word answered no pada, the joined word at the end a pada), the
// first word's end may not stay as typed where 8.3.59 or 8.4.41 would change it inside a word, nor
// an s that 8.3.59 makes ṣ be changed as between words (havis + ca is no haviśca); at a pada's end
// it stays (8.4.42: ṣaḍdāna; haviśca), and a root keeps its own s before a kṛt suffix, as do nis,
// dus, bahis, āvis and prādus.
TEST(SandhiRefusalRules, AnEndLeftAsTypedInsideOneWordIsRefused) {
    const Case cases[] = {
        {"dhanus", "maṭh", false, kSKeptInsideWordName},   {"jāṅghis", "aṭ", false, kSKeptInsideWordName},
        {"havis", "ca", false, kSKeptInsideWordName},      {"dhanus", "ca", false, kSKeptInsideWordName},
        {"gaus", "ca", false, kSKeptInsideWordName},       {"jyotis", "ca", false, kSKeptInsideWordName},
        {"havis", "śete", false, kSKeptInsideWordName},    {"haviḥ", "ṭīkā", false, kSKeptInsideWordName},
        {"havis", "ca", true, ""},                         {"bahis", "ca", false, ""},
        {"dhanus", "maṭh", true, ""},                      {"nis", "carati", false, ""},
        {"vaṇṭh", "nud", false, kDentalAfterRetroflexName}, {"ṣaṭ", "dāna", false, kDentalAfterRetroflexName},
        {"ṣaṭ", "dāna", true, ""},                         {"manas", "as", false, ""},
    };
    for (const Case& c : cases) {
        test::FirstWordAsker asker(c.pada);
        const FormResult r = Engine::instance().sandhi(R(c.first), R(c.second), asker);
        const std::string what = std::string(c.first) + " + " + c.second + (c.pada ? " (pada)" : " (no pada)");
        EXPECT_EQ(r.refusedBy, c.rule) << what << ": " << I(r.shownResult);
        EXPECT_EQ(r.found, c.rule.empty()) << what << ": " << I(r.shownResult);
    }
}
