// Whole declensions: the standard paradigms, their Rupa-Siddhi and the engine's domain.
#include "engine/derivation.h"
#include "engine/engine.h"
#include "script/text_util.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;
using morvena::test::briefRefs;

namespace {

// An ending's number runs from 1 to 24, three numbers to a case, and its form sits at index number
// - 1. Ending 16, the ablative singular, is therefore index 15: "rāmāt, rāmād" for rāma. Both
// finals share one string, comma and blank included, because the engine's form is compared as a
// whole.
struct Paradigm {
    const char* stem;
    Gender gender;
    std::array<const char*, 24> forms; // nominative sg du pl, vocative, accusative ... locative
};

// The ablative singular of a-stems has both finals, t and d, at the end of a phrase.
const Paradigm kParadigms[] = {
    {"rāma", Gender::Masculine,
     {"rāmaḥ", "rāmau", "rāmāḥ", "rāma", "rāmau", "rāmāḥ", "rāmam", "rāmau", "rāmān", "rāmeṇa", "rāmābhyām",
      "rāmaiḥ", "rāmāya", "rāmābhyām", "rāmebhyaḥ", "rāmāt, rāmād", "rāmābhyām", "rāmebhyaḥ", "rāmasya", "rāmayoḥ",
      "rāmāṇām", "rāme", "rāmayoḥ", "rāmeṣu"}},
    {"deva", Gender::Masculine,
     {"devaḥ", "devau", "devāḥ", "deva", "devau", "devāḥ", "devam", "devau", "devān", "devena", "devābhyām",
      "devaiḥ", "devāya", "devābhyām", "devebhyaḥ", "devāt, devād", "devābhyām", "devebhyaḥ", "devasya", "devayoḥ",
      "devānām", "deve", "devayoḥ", "deveṣu"}},
    {"hari", Gender::Masculine,
     {"hariḥ", "harī", "harayaḥ", "hare", "harī", "harayaḥ", "harim", "harī", "harīn", "hariṇā", "haribhyām",
      "haribhiḥ", "haraye", "haribhyām", "haribhyaḥ", "hareḥ", "haribhyām", "haribhyaḥ", "hareḥ", "haryoḥ",
      "harīṇām", "harau", "haryoḥ", "hariṣu"}},
    {"kavi", Gender::Masculine,
     {"kaviḥ", "kavī", "kavayaḥ", "kave", "kavī", "kavayaḥ", "kavim", "kavī", "kavīn", "kavinā", "kavibhyām",
      "kavibhiḥ", "kavaye", "kavibhyām", "kavibhyaḥ", "kaveḥ", "kavibhyām", "kavibhyaḥ", "kaveḥ", "kavyoḥ",
      "kavīnām", "kavau", "kavyoḥ", "kaviṣu"}},
    {"guru", Gender::Masculine,
     {"guruḥ", "gurū", "guravaḥ", "guro", "gurū", "guravaḥ", "gurum", "gurū", "gurūn", "guruṇā", "gurubhyām",
      "gurubhiḥ", "gurave", "gurubhyām", "gurubhyaḥ", "guroḥ", "gurubhyām", "gurubhyaḥ", "guroḥ", "gurvoḥ",
      "gurūṇām", "gurau", "gurvoḥ", "guruṣu"}},
    {"phala", Gender::Neuter,
     {"phalam", "phale", "phalāni", "phala", "phale", "phalāni", "phalam", "phale", "phalāni", "phalena",
      "phalābhyām", "phalaiḥ", "phalāya", "phalābhyām", "phalebhyaḥ", "phalāt, phalād", "phalābhyām", "phalebhyaḥ",
      "phalasya", "phalayoḥ", "phalānām", "phale", "phalayoḥ", "phaleṣu"}},
    {"jñāna", Gender::Neuter,
     {"jñānam", "jñāne", "jñānāni", "jñāna", "jñāne", "jñānāni", "jñānam", "jñāne", "jñānāni", "jñānena",
      "jñānābhyām", "jñānaiḥ", "jñānāya", "jñānābhyām", "jñānebhyaḥ", "jñānāt, jñānād", "jñānābhyām", "jñānebhyaḥ",
      "jñānasya", "jñānayoḥ", "jñānānām", "jñāne", "jñānayoḥ", "jñāneṣu"}},
    {"sarva", Gender::Masculine,
     {"sarvaḥ", "sarvau", "sarve", "sarva", "sarvau", "sarve", "sarvam", "sarvau", "sarvān", "sarveṇa",
      "sarvābhyām", "sarvaiḥ", "sarvasmai", "sarvābhyām", "sarvebhyaḥ", "sarvasmāt, sarvasmād", "sarvābhyām",
      "sarvebhyaḥ", "sarvasya", "sarvayoḥ", "sarveṣām", "sarvasmin", "sarvayoḥ", "sarveṣu"}},
};


} // namespace

// Derives each stem in one decline() call and compares the 24 forms as IAST text. R() turns the
// literals into the encoding the engine takes and I() turns results back, so a literal handed over
// without R() would not be the same word to the engine.
TEST(Declension, StandardParadigms) {
    for (const Paradigm& p : kParadigms) {
        const Declension d = Engine::instance().decline(R(p.stem), p.gender);
        for (int n = 1; n <= 24; ++n) {
            const FormResult& r = d.forms[n - 1];
            EXPECT_EQ(I(r.form), p.forms[n - 1]) << p.stem << " ending " << n;
            EXPECT_EQ(r.endingNum, n);
            // A derivation ended by the pass cap has an empty form, so this check tells a runaway
            // derivation from one that merely produced a wrong word.
            EXPECT_FALSE(r.stoppedByCap) << p.stem << " " << n;
        }
    }
}

// The whole list is compared, so an extra, missing or reordered sūtra fails. References are
// strings whose last part is padded to three digits: "6.1.87" would not match "6.1.087".
TEST(Declension, BriefSutraSequences) {
    const Engine& e = Engine::instance();
    const Gender m = Gender::Masculine;
    EXPECT_EQ(briefRefs(e.declineEnding(R("rāma"), m, 1)),
              (std::vector<std::string>{"4.1.002", "1.3.002", "1.3.009", "8.2.066", "8.3.015"}));
    // Instrumental singular: 7.1.12 puts ina for ṭā, 6.1.87 merges a + i into e to give rāmena,
    // and 8.4.2 turns the n after r into ṇ, giving rāmeṇa.
    EXPECT_EQ(briefRefs(e.declineEnding(R("rāma"), m, 10)),
              (std::vector<std::string>{"4.1.002", "7.1.012", "6.1.087", "8.4.002"}));
    // Accusative plural: 1.3.8 and 1.3.9 strip the ś of śas, 6.1.102 gives the long vowel, 6.1.103
    // makes the s an n, and 8.4.37 keeps that final n from becoming ṇ.
    EXPECT_EQ(briefRefs(e.declineEnding(R("rāma"), m, 9)),
              (std::vector<std::string>{"4.1.002", "1.3.008", "1.3.009", "6.1.102", "6.1.103", "8.4.037"}));
}

// The brief steps carry every step the form is made by: the neuter's su and am become am (7.1.24)
// before 6.1.107 merges it, and in the vocative 6.1.69 then drops the m; 6.1.104 stops 6.1.102
// before 6.1.88 or 6.1.87 acts; 8.4.56 gives the t beside the d of 8.2.39.
TEST(Declension, BriefStepsCarryTheStepsThatDecide) {
    const Gender m = Gender::Masculine, n = Gender::Neuter;
    struct Case {
        const char* stem;
        Gender gender;
        int ending;
        std::vector<std::string> refs;
        std::vector<const char*> forms; // each brief step's Rupa-Siddhi, the final row left out
    };
    // A step that only blocks another rule leaves the text as it was, which is why 6.1.104 repeats
    // "rāma + au". The two kinds of ablative differ in length because 7.1.12 gives rāma an āt that
    // 6.1.101 must still merge with the stem, while 7.1.15 gives sarva a smāt that needs no
    // merging. Rows with empty forms check the references alone.
    const Case cases[] = {
        {"phala", n, 1, {"4.1.002", "7.1.024", "6.1.107"}, {"phala + su", "phala + am +", "phal + am"}},
        {"phala", n, 7, {"4.1.002", "7.1.024", "6.1.107"}, {"phala + am", "phala + am +", "phal + am"}},
        {"phala", n, 4, {"4.1.002", "7.1.024", "6.1.107", "6.1.069"},
         {"phala + su", "phala + am +", "phal + am", "phala"}},
        {"rāma", m, 2, {"4.1.002", "6.1.104", "6.1.088"}, {"rāma + au", "rāma + au", "rām + au +"}},
        {"sarva", m, 2, {"4.1.002", "6.1.104", "6.1.088"}, {"sarva + au", "sarva + au", "sarv + au +"}},
        {"rāma", m, 16, {"4.1.002", "7.1.012", "6.1.101", "8.2.039", "8.4.056"}, {}},
        {"phala", n, 16, {"4.1.002", "7.1.012", "6.1.101", "8.2.039", "8.4.056"}, {}},
        {"sarva", m, 16, {"4.1.002", "7.1.015", "8.2.039", "8.4.056"}, {}},
        // 6.1.104 goes with the vowel sandhi it lets stand, not with 7.1.72's augment.
        {"phala", n, 3, {"4.1.002", "7.1.020", "1.3.008", "1.3.009", "7.1.072", "6.4.008"}, {}},
    };
    for (const Case& c : cases) {
        const FormResult r = Engine::instance().declineEnding(R(c.stem), c.gender, c.ending);
        EXPECT_EQ(briefRefs(r), c.refs) << c.stem << " " << c.ending;
        // Bounded by both lists, so a result with too few steps is not read past its end; the
        // comparison of references above already reports the missing step.
        for (std::size_t i = 0; i < c.forms.size() && i < r.briefSteps.size(); ++i)
            EXPECT_EQ(I(std::string(trimBlanks(r.briefSteps[i].rupaSiddhi))), c.forms[i])
                << c.stem << " " << c.ending << " step " << i;
        // Every brief step is a ticked detail step.
        for (const SiddhiStep& b : r.briefSteps) {
            // A step without a reference has no sūtra to look up among the detail steps.
            if (b.ref.empty())
                continue;
            bool ticked = false;
            // The reference alone is not enough, since a sūtra may be tried more than once in a
            // derivation. The same samyoga ties the brief step to the very application it came
            // from, and ok rules out an attempt that was rejected.
            for (const SiddhiStep& d : r.detailSteps)
                ticked = ticked || (d.ok && d.ref == b.ref && d.samyoga == b.samyoga);
            EXPECT_TRUE(ticked) << c.stem << " " << c.ending << " " << b.ref;
        }
    }
    // The vocative loses the m it gained from am: phala + am merges to phalam, then 6.1.69 leaves
    // phala.
    EXPECT_EQ(I(Engine::instance().declineEnding(R("phala"), n, 4).form), "phala");
}

// Follows ending 10 of rāma through its records, from the first step's fields to the packed rows.
// The head and its successor are read by position, the ṇ step by its reference, so steps added
// between them do not disturb the test.
TEST(Declension, StepRecordsOfRamena) {
    const FormResult r = Engine::instance().declineEnding(R("rāma"), Gender::Masculine, 10);
    // Stops the test before the records are indexed, as a short list would otherwise be read past
    // its end.
    ASSERT_GE(r.detailSteps.size(), 3u);
    const SiddhiStep& head = r.detailSteps[0];
    EXPECT_EQ(head.sl, "A1");
    EXPECT_EQ(I(head.samyoga), "rāma");
    // The rule keeps the general sup, whereas the equation names the ending actually chosen, ṭā
    // for ending 10.
    EXPECT_EQ(head.rule, "* + * > sup");
    EXPECT_EQ(I(head.equation), "* + * > ṭā");
    EXPECT_EQ(I(head.rupaSiddhi), "rāma + ṭā");
    EXPECT_EQ(head.skLk, "183/117"); // the shipped table's numbers of 4.1.2
    EXPECT_TRUE(head.ok);
    // The second record has no label of its own, and the field then holds one blank, not an empty
    // string.
    EXPECT_EQ(r.detailSteps[1].sl, " ");
    // The natva row and its closing row.
    const SiddhiStep* natva = nullptr;
    // With no break, the last 8.4.002 record wins if there are several.
    for (const SiddhiStep& s : r.detailSteps)
        if (s.ref == "8.4.002")
            natva = &s;
    ASSERT_NE(natva, nullptr);
    EXPECT_EQ(I(natva->rupaSiddhi), "rāmeṇa");
    EXPECT_EQ(I(natva->equation), "_r__n_ = _r__ṇ_");
    EXPECT_EQ(I(r.detailSteps.back().samyoga), "rāmeṇa");
    // The shown result is the form with one blank in front; form itself carries none, so the two
    // cannot be compared directly.
    EXPECT_EQ(I(r.shownResult), " rāmeṇa");
    // Brief rows: lettered A, B, C ... and a final row with the form.
    ASSERT_FALSE(r.briefRows.empty());
    // Cell 0 of a packed brief row is its letter and cell 1 the word. The closing row is compared
    // in the engine's encoding, hence R() on the expected side in place of I() on the result.
    EXPECT_EQ(splitRow(r.briefRows.front())[0], "A");
    EXPECT_EQ(splitRow(r.briefRows.back())[1], R("rāmeṇa"));
    // The closing row has a step record too, so the counts agree without an allowance of one.
    EXPECT_EQ(r.briefRows.size(), r.briefSteps.size());
    EXPECT_EQ(r.detailRows.size(), r.detailSteps.size());
    // Whoever reads a detail row by cell number relies on this fixed width, which has to hold even
    // when some fields are blank.
    for (const SiddhiRow& row : r.detailRows)
        EXPECT_EQ(splitRow(row).size(), 11u);
}

// An attempt that is overruled stays in the detail list. 8.4.2 first turns rāmān into rāmāṇ, then
// 8.4.37 restores the n because it ends the word. The brief sequence for ending 9 therefore lists
// 8.4.037 and not 8.4.002.
TEST(Declension, FinalNStaysUnderPadanta) {
    const FormResult r = Engine::instance().declineEnding(R("rāma"), Gender::Masculine, 9);
    ASSERT_GE(r.detailSteps.size(), 2u);
    const SiddhiStep* padanta = nullptr;
    const SiddhiStep* natva = nullptr;
    for (const SiddhiStep& s : r.detailSteps) {
        if (s.ref == "8.4.037")
            padanta = &s;
        if (s.ref == "8.4.002")
            natva = &s;
    }
    ASSERT_NE(padanta, nullptr);
    ASSERT_NE(natva, nullptr);
    EXPECT_EQ(I(natva->rupaSiddhi), "rāmāṇ");
    // The overruled step keeps the text it produced, rāmāṇ, so only ok tells a reader that it did
    // not stand.
    EXPECT_FALSE(natva->ok);
    EXPECT_TRUE(padanta->ok);
    EXPECT_EQ(I(padanta->rupaSiddhi), "rāmān");
    // The x takes the place of the = seen in the equation of an 8.4.2 that stands, as in rāmeṇa.
    EXPECT_EQ(I(padanta->equation), "_r__ṇ  x  _r__n");
}

// Each stem here has an n just before its final vowel, so the n does not end the stem. In vana + i
// the neuter plural adds its own n and only the stem's last a grows long: vanāni, not vānāni.
TEST(Declension, StemsEndingInAVowelBeforeNDoNotLengthenIt) {
    // Only an n that ends the stem, or the n the neuter plural brings in, lengthens the vowel before it.
    const Engine& e = Engine::instance();
    EXPECT_EQ(I(e.declineEnding(R("vana"), Gender::Neuter, 3).form), "vanāni");
    EXPECT_EQ(I(e.declineEnding(R("dhana"), Gender::Neuter, 9).form), "dhanāni");
    EXPECT_EQ(I(e.declineEnding(R("jana"), Gender::Masculine, 1).form), "janaḥ");
    EXPECT_EQ(I(e.declineEnding(R("jana"), Gender::Masculine, 2).form), "janau");
    // The u before n must stay short while the final i and au merge into ī.
    EXPECT_EQ(I(e.declineEnding(R("muni"), Gender::Masculine, 2).form), "munī");
    EXPECT_EQ(I(e.declineEnding(R("muni"), Gender::Masculine, 3).form), "munayaḥ");
}

// Acceptance depends on ending and gender together: hari passes as masculine, but vāri fails as
// neuter with the same final i. The last rows show that a fitting final letter is not sufficient
// either: "au" ends in u and "rā ma" in a, yet both are refused, as are an empty stem, a plus
// sign, braces and a capital letter.
TEST(Declension, DomainOfTheEngine) {
    struct Case { const char* stem; Gender g; bool ok; } cases[] = {
        {"rāma", Gender::Masculine, true},  {"hari", Gender::Masculine, true}, {"guru", Gender::Masculine, true},
        {"phala", Gender::Neuter, true},    {"sarva", Gender::Neuter, true},   {"vāri", Gender::Neuter, false},
        {"madhu", Gender::Neuter, false},   {"ramā", Gender::Feminine, false}, {"mati", Gender::Feminine, false},
        {"nadī", Gender::Masculine, false}, {"rājan", Gender::Masculine, false}, {"marut", Gender::Masculine, false},
        {"au", Gender::Masculine, false},   {"", Gender::Masculine, false},     {"rā ma", Gender::Masculine, false},
        {"rāma+", Gender::Masculine, false}, {"s{u}a", Gender::Masculine, false}, {"Rāma", Gender::Masculine, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canDecline(R(c.stem), c.g), c.ok) << c.stem;
        // The two functions must agree for each stem: a refusal text exists exactly when
        // canDecline says no.
        EXPECT_EQ(declineRefusal(R(c.stem), c.g).has_value(), !c.ok) << c.stem;
    }
    const std::string refusal = *declineRefusal("ram\xE1", Gender::Feminine);
    EXPECT_EQ(refusal, "Incomplete.\nDeclension of words ending with 'a', 'i' or 'u' in masculine gender only is "
                       "possible.\nWords ending with 'a' in neuter gender also is possible.");
    // Every path refuses: a stem outside the domain derives nothing.
    const Declension d = Engine::instance().decline(R("marut"), Gender::Masculine);
    // A refused stem still returns the full set of forms, each one empty, so callers may index
    // them without checking first.
    for (const FormResult& r : d.forms) {
        EXPECT_TRUE(r.form.empty());
        EXPECT_TRUE(r.detailSteps.empty());
    }
    // The stem is acceptable here; it is the number, one past the last ending, that yields an
    // empty result.
    EXPECT_TRUE(Engine::instance().declineEnding(R("rāma"), Gender::Masculine, 25).form.empty());
}

TEST(Declension, ADerivationThatCyclesIsStoppedAndReported) {
    // "au" cycles through 7.3.109 and 6.1.88 for ever; the pass cap ends it. What it held then is
    // no form: the result shows the cap's message and keeps its steps.
    Derivation d(ruleTable());
    FormResult r;
    // Runs the derivation directly because the engine refuses "au" before a rule is tried, so the
    // cap could not be reached through it.
    d.runShabda("au", 'm', 3, r);
    EXPECT_TRUE(r.stoppedByCap);
    // A capped run differs from a refused one: both have an empty form, but this one raises
    // stoppedByCap and shows a message where the word would stand.
    EXPECT_TRUE(r.form.empty());
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.shownResult, " " + std::string(kStoppedByCap));
    // Ties the wording to the constant: changing kMaxCycles without the number in the message
    // fails here.
    EXPECT_NE(std::string(kStoppedByCap).find(std::to_string(Engine::kMaxCycles)), std::string::npos);
    // A new Derivation and result for each ending keep one run's state out of the next. The loop
    // asks only that the run returns with rows to show, not that the cap was what ended it.
    for (int n = 1; n <= 24; ++n) {
        Derivation each(ruleTable());
        FormResult out;
        each.runShabda("au", 'm', n, out);
        EXPECT_FALSE(out.detailRows.empty()) << n;
    }
}

// Stems of the accepted classes whose standard forms the rule table cannot derive are refused
// with the reason; words that only end like them are declined.
TEST(Declension, StemsWithFormsOfTheirOwnAreRefused) {
    const Gender m = Gender::Masculine, n = Gender::Neuter;
    // reasonHolds is a fragment that the refusal must contain, such as the irregular form or the
    // missing number, so the rest of the wording can change freely.
    struct Case { const char* stem; Gender g; const char* reasonHolds; } refused[] = {
        {"pati", m, "patyā"},      {"sakhi", m, "sakhā"},   {"priyasakhi", m, "sakhā"}, {"kroṣṭu", m, "kroṣṭā"},
        {"dvi", m, "dual only"},   {"ubha", n, "dual only"}, {"ubha", m, "dual only"},   {"ubhaya", n, "without a dual"},
        {"tri", m, "plural only"}, {"kati", m, "plural only"}, {"eka", m, "no dual"},   {"eka", n, "no dual"},
        {"ta", m, "tad"},          {"ya", n, "yad"},        {"eta", m, "etad"},         {"ima", m, "idam"},
        {"amu", m, "adas"},        {"tya", m, "tyad"},      {"tāi", m, "two vowels"},   {"kaua", n, "two vowels"},
        {"bhavatu", m, "bhavān"},  {"ḍatara", n, "katara"}, {"ḍatama", m, "katama"},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(canDecline(R(c.stem), c.g)) << c.stem;
        const std::optional<std::string> why = declineRefusal(R(c.stem), c.g);
        ASSERT_TRUE(why) << c.stem;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(why->rfind("Incomplete.\n", 0), 0u) << *why;
        EXPECT_NE(why->find(c.reasonHolds), std::string::npos) << *why;
        // The stem was passed in the engine's encoding but is quoted in the message as IAST, so
        // kroṣṭu must come back with its diacritics.
        EXPECT_NE(why->find("'" + std::string(c.stem) + "'"), std::string::npos) << *why;
        // Nothing is derived for a refused stem.
        EXPECT_TRUE(Engine::instance().declineEnding(R(c.stem), c.g, 1).form.empty()) << c.stem;
    }
    // These guard against matching too loosely. A compound in -pati is regular although pati alone
    // is refused, while priyasakhi above is refused along with sakhi. ekatva and taru merely begin
    // like eka and ta, and kaiṭabha has its ai inside the word, not at the end as in tāi.
    for (const char* stem : {"bhūpati", "senāpati", "adhipati", "sākhi", "ekatva", "taru", "yava", "kaiṭabha"})
        EXPECT_TRUE(canDecline(R(stem), m)) << stem;
    // The regular instrumental, in contrast to the patyā that keeps pati itself out.
    EXPECT_EQ(I(Engine::instance().declineEnding(R("bhūpati"), m, 10).form), "bhūpatinā");
}

// Only the calls to the sink matter here, so the returned declension is dropped. A caller that
// fills its cells as results arrive depends on one call per ending, from 1 up to 24.
TEST(Declension, SinkReceivesEveryEndingInOrder) {
    struct Sink : ResultSink {
        std::vector<int> endings;
        void shabdaResult(const FormResult& r) override { endings.push_back(r.endingNum); }
    } sink;
    Engine::instance().decline(R("deva"), Gender::Masculine, &sink);
    ASSERT_EQ(sink.endings.size(), 24u);
    for (int n = 1; n <= 24; ++n)
        EXPECT_EQ(sink.endings[n - 1], n);
}

// The rows of a result are its step records packed, and a caller that reads only the records gets
// the same result without them: for the declensions (an optional pronominal form among them,
// whose added step is packed too) and for sandhi pairs, a refused one among them.
TEST(StepRows, AreTheRecordsPackedAndCanBeLeftOut) {
    const Engine& engine = Engine::instance();
    // Compares a run with rows against one without. The assertions on size return from this lambda
    // alone, so the caller goes on to the next form; they also protect the indexed loops below.
    auto samePacked = [](const FormResult& packed, const FormResult& omitted, const std::string& what) {
        EXPECT_EQ(packed.form, omitted.form) << what;
        EXPECT_EQ(packed.shownResult, omitted.shownResult) << what;
        EXPECT_EQ(packed.detailSteps, omitted.detailSteps) << what;
        EXPECT_EQ(packed.briefSteps, omitted.briefSteps) << what;
        EXPECT_TRUE(omitted.detailRows.empty() && omitted.briefRows.empty()) << what;
        ASSERT_EQ(packed.detailRows.size(), packed.detailSteps.size()) << what;
        ASSERT_EQ(packed.briefRows.size(), packed.briefSteps.size()) << what;
        // Without this, two results that were both empty would agree on everything and pass.
        EXPECT_FALSE(packed.detailRows.empty()) << what;
        for (std::size_t i = 0; i < packed.detailRows.size(); ++i)
            EXPECT_EQ(packed.detailRows[i], packDetailRow(packed.detailSteps[i])) << what << " detail " << i;
        for (std::size_t i = 0; i < packed.briefRows.size(); ++i)
            EXPECT_EQ(packed.briefRows[i], packBriefRow(packed.briefSteps[i])) << what << " brief " << i;
    };
    const struct { const char* stem; Gender gender; } stems[] = {
        {"rāma", Gender::Masculine}, {"hari", Gender::Masculine}, {"phala", Gender::Neuter}, {"pūrva", Gender::Masculine}};
    for (const auto& s : stems) {
        const Declension packed = engine.decline(R(s.stem), s.gender);
        // The null sink is there only to reach the StepRows argument behind it.
        const Declension omitted = engine.decline(R(s.stem), s.gender, nullptr, StepRows::Omitted);
        for (std::size_t n = 0; n < 24; ++n)
            samePacked(packed.forms[n], omitted.forms[n], std::string(s.stem) + " " + std::to_string(n + 1));
    }
    const struct { const char* a; const char* b; } pairs[] = {
        {"deva", "indra"}, {"rāmas", "gacchati"}, {"hare", "iti"}, {"vāk", "mama"}};
    for (const auto& p : pairs) {
        // One asker with a fixed answer serves both runs, so any difference between the results
        // comes from leaving out the rows and not from another choice.
        test::FixedAsker asker(true);
        const FormResult packed = engine.sandhi(R(p.a), R(p.b), asker);
        const FormResult omitted = engine.sandhi(R(p.a), R(p.b), asker, nullptr, StepRows::Omitted);
        samePacked(packed, omitted, std::string(p.a) + " + " + p.b);
    }
}
