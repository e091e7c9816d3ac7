// Pronouns in a: the sarvādi decline as pronouns, the neuter takes śi in the nominative plural,
// the five of 7.1.25 take -at/-ad, and where a sūtra makes the pronominal form optional both
// forms are offered with a step that cites it.
#include "engine/engine.h"
#include "engine/kaumudi_numbers.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;
using morvena::test::briefRefs;

TEST(Pronouns, FormsAndTheSutrasOfTheirSteps) {
    const Gender m = Gender::Masculine, n = Gender::Neuter;
    struct Case {
        const char* stem;
        Gender gender;
        int ending;
        const char* form;
        std::vector<std::string> refs; // the brief steps' sūtras
    };
    const Case cases[] = {
        // 7.1.17 is for the masculine; the neuter takes śi (7.1.20) and num (7.1.72).
        {"sarva", n, 3, "sarvāṇi", {"4.1.002", "7.1.020", "1.3.008", "1.3.009", "7.1.072", "6.4.008", "8.4.002"}},
        // 6.1.104 stops 6.1.102 before the ī of śī, so 6.1.87 makes the e.
        {"sarva", m, 3, "sarve", {"4.1.002", "7.1.017", "1.3.008", "1.3.009", "6.1.104", "6.1.087"}},
        // adḍ for su and am of the five (7.1.25), the stem's last vowel dropped before it (6.4.143).
        {"anya", n, 1, "anyat, anyad", {"4.1.002", "7.1.025", "1.3.009", "6.4.143", "8.4.056"}},
        {"katara", n, 7, "katarat, katarad", {"4.1.002", "7.1.025", "1.3.009", "6.4.143", "8.4.056"}},
        {"itara", n, 4, "itarat, itarad", {"4.1.002", "7.1.025", "1.3.009", "6.4.143", "8.4.056"}},
        // ekatara is left out of the five.
        {"ekatara", n, 1, "ekataram", {"4.1.002", "7.1.024", "6.1.107"}},
        // Optional pronominal forms: the pronoun's steps, then the sūtra that makes it optional.
        {"pūrva", m, 3, "pūrve, pūrvāḥ", {"4.1.002", "7.1.017", "1.3.008", "1.3.009", "6.1.104", "6.1.087", "1.1.034"}},
        {"pūrva", m, 22, "pūrvasmin, pūrve", {"4.1.002", "7.1.015", "7.1.016"}},
        {"para", n, 16, "parasmāt, parasmād, parāt, parād", {"4.1.002", "7.1.015", "8.2.039", "8.4.056", "7.1.016"}},
        {"sva", m, 6, "sve, svāḥ", {"4.1.002", "7.1.017", "1.3.008", "1.3.009", "6.1.104", "6.1.087", "1.1.035"}},
        {"antara", m, 3, "antare, antarāḥ", {"4.1.002", "7.1.017", "1.3.008", "1.3.009", "6.1.104", "6.1.087", "1.1.036"}},
        {"prathama", m, 3, "prathame, prathamāḥ",
         {"4.1.002", "7.1.017", "1.3.008", "1.3.009", "6.1.104", "6.1.087", "1.1.033"}},
        {"nema", m, 3, "neme, nemāḥ", {"4.1.002", "7.1.017", "1.3.008", "1.3.009", "6.1.104", "6.1.087", "1.1.033"}},
        // prathama is a noun in every other case.
        {"prathama", m, 13, "prathamāya", {"4.1.002", "7.1.013", "7.3.102"}},
        {"prathama", m, 21, "prathamānām", {"4.1.002", "7.1.054", "6.4.003"}},
        // Pronouns of the gaṇa the table used to leave out.
        {"uttara", m, 13, "uttarasmai", {"4.1.002", "7.1.014"}},
        {"eka", m, 1, "", {}}, // refused: no dual
    };
    for (const Case& c : cases) {
        const FormResult r = Engine::instance().declineEnding(R(c.stem), c.gender, c.ending);
        EXPECT_EQ(I(r.form), c.form) << c.stem << " " << c.ending;
        if (!*c.form)
            continue;
        EXPECT_EQ(I(r.shownResult), std::string(" ") + c.form) << c.stem << " " << c.ending;
        EXPECT_EQ(briefRefs(r), c.refs) << c.stem << " " << c.ending;
        for (const SiddhiStep& s : r.detailSteps)
            if (!s.ref.empty()) {
                EXPECT_EQ(s.skLk, kaumudiNumbers(s.ref)) << s.ref;
            }
    }
}

TEST(Pronouns, TheOptionStepNamesBothForms) {
    const FormResult r = Engine::instance().declineEnding(R("pūrva"), Gender::Masculine, 16);
    ASSERT_FALSE(r.briefSteps.empty());
    const SiddhiStep& last = r.briefSteps.back();
    EXPECT_EQ(last.ref, "7.1.016");
    EXPECT_EQ(I(last.sutraE.str()), "pūrvādibhyo navabhyo vā.");
    EXPECT_EQ(I(last.samyoga), "pūrvasmāt, pūrvasmād");
    EXPECT_EQ(I(last.rupaSiddhi), "pūrvasmāt, pūrvasmād, pūrvāt, pūrvād");
    EXPECT_FALSE(last.sutraD.empty());
    // Brief rows are the brief steps packed; no final row repeats a result with alternatives.
    ASSERT_EQ(r.briefRows.size(), r.briefSteps.size());
    EXPECT_EQ(splitRow(r.briefRows.back())[5], "7.1.016");
    ASSERT_EQ(r.detailRows.size(), r.detailSteps.size());
    EXPECT_TRUE(r.detailSteps.back().ok);
    // Labels go on from the steps before.
    EXPECT_GT(last.sl, r.briefSteps[r.briefSteps.size() - 2].sl);
}
