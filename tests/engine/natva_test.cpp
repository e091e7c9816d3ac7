// Natva at the end of a declension: n becomes ṇ after r, ṛ or ṣ in the same word, across the
// letters that let it through, never for the stem's own n nor for an n that ends the word.
#include "engine/engine.h"
#include "engine/kaumudi_numbers.h"

#include "roman.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;

namespace {

const SiddhiStep* stepOf(const FormResult& r, const std::string& ref) {
    for (const SiddhiStep& s : r.briefSteps)
        if (s.ref == ref)
            return &s;
    return nullptr;
}

} // namespace

TEST(Natva, FormsAndTheirNatvaStep) {
    struct Case {
        const char* stem;
        Gender gender;
        int ending;
        const char* form;
        const char* natvaEquation; // the brief step's equation; nullptr: no natva step
    };
    const Gender m = Gender::Masculine, n = Gender::Neuter;
    const Case cases[] = {
        // ṛ counts as r.
        {"mṛga", m, 10, "mṛgeṇa", "_ṛ__n_ = _ṛ__ṇ_"},
        {"mṛga", m, 21, "mṛgāṇām", "_ṛ__n_ = _ṛ__ṇ_"},
        {"nṛpa", m, 21, "nṛpāṇām", "_ṛ__n_ = _ṛ__ṇ_"},
        {"ṛṣi", m, 10, "ṛṣiṇā", "_ṣ__n_ = _ṣ__ṇ_"},
        {"rāma", m, 10, "rāmeṇa", "_r__n_ = _r__ṇ_"},
        {"puṣpa", n, 3, "puṣpāṇi", "_ṣ__n_ = _ṣ__ṇ_"},
        {"guru", m, 21, "gurūṇām", "_r__n_ = _r__ṇ_"},
        // k-series, y and the nearer of two triggers let it through.
        {"mūrkha", m, 10, "mūrkheṇa", "_r__n_ = _r__ṇ_"},
        {"kṣatriya", m, 10, "kṣatriyeṇa", "_r__n_ = _r__ṇ_"},
        {"dharmaśāstra", n, 10, "dharmaśāstreṇa", "_r__n_ = _r__ṇ_"},
        // A dental, a ṇ or a palatal between stops it.
        {"ratha", m, 10, "rathena", nullptr},
        {"kṛṣṇa", m, 21, "kṛṣṇānām", nullptr},
        {"araṇya", n, 3, "araṇyāni", nullptr},
        {"viṣṇu", m, 10, "viṣṇunā", nullptr},
        {"vṛścika", m, 10, "vṛścikena", nullptr},
        // The stem's own n stays, and blocks the ending's n.
        {"raghunātha", m, 1, "raghunāthaḥ", nullptr},
        {"raghunandana", m, 10, "raghunandanena", nullptr},
        // No trigger before the n.
        {"jana", m, 10, "janena", nullptr},
        {"nara", m, 3, "narāḥ", nullptr},
    };
    for (const Case& c : cases) {
        const FormResult r = Engine::instance().declineEnding(R(c.stem), c.gender, c.ending);
        EXPECT_EQ(I(r.form), c.form) << c.stem << " " << c.ending;
        EXPECT_EQ(I(r.shownResult), std::string(" ") + c.form) << c.stem << " " << c.ending;
        const SiddhiStep* s = stepOf(r, "8.4.002");
        if (!c.natvaEquation) {
            EXPECT_EQ(s, nullptr) << c.stem << " " << c.ending;
            continue;
        }
        ASSERT_NE(s, nullptr) << c.stem << " " << c.ending;
        EXPECT_EQ(I(s->equation), c.natvaEquation) << c.stem;
        EXPECT_EQ(I(s->rupaSiddhi), c.form) << c.stem;
        EXPECT_EQ(s->skLk, kaumudiNumbers("8.4.002"));
    }
}

TEST(Natva, AnNThatEndsTheWordStays) {
    for (const char* stem : {"mṛga", "rāma", "vṛkṣa"}) {
        const FormResult r = Engine::instance().declineEnding(R(stem), Gender::Masculine, 9);
        EXPECT_EQ(I(r.form), I(R(stem)).substr(0, I(R(stem)).size() - 1) + "ān") << stem;
        const SiddhiStep* pad = stepOf(r, "8.4.037");
        ASSERT_NE(pad, nullptr) << stem;
        EXPECT_EQ(I(pad->rupaSiddhi), I(r.form));
        EXPECT_EQ(pad->skLk, kaumudiNumbers("8.4.037"));
        EXPECT_EQ(stepOf(r, "8.4.002"), nullptr) << stem; // the blocked change is no brief step
    }
    const FormResult r = Engine::instance().declineEnding(R("mṛga"), Gender::Masculine, 9);
    EXPECT_EQ(I(stepOf(r, "8.4.037")->equation), "_ṛ__ṇ  x  _ṛ__n");
}
