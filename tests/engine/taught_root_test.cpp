// A root typed as the Dhātupāṭha teaches it, with its marker sounds, before a kṛt suffix, a or ya,
// or a verb ending: inside one word it gets the answer of its root (the same form, or the same
// refusal naming the root), and where a form is derived the steps show the markers going before
// the root's own steps. A shape that may be a word of its own is asked about first, and answered
// Yes no reading of a root acts.
#include "engine/engine.h"
#include "engine/krt_domain.h"
#include "engine/sandhi_input.h"
#include "engine/sandhi_refusal.h"
#include "engine/taught_root.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace morvena;
using morvena::test::FixedAsker;
using morvena::test::I;
using morvena::test::R;

namespace {

// The root as taught (its nasal marks left out, as a user types it), its root, a suffix, and what
// the pair gives inside one word: the form, "0" where no rule of the table changes the two, or "!"
// and a sūtra the refusal names.
struct TaughtCase {
    const char* taught;
    const char* root;
    const char* suffix;
    const char* result;
};

constexpr TaughtCase kTaught[] = {
    // A final nasalised vowel (1.3.2): of a root of the tenth gaṇa (cura̐, taḍa̐), or of others.
    {"cura", "cur", "ana", "!7.3.86"}, {"cura", "cur", "ta", "!3.1.25"}, {"taḍa", "taḍ", "ana", "!7.2.116"},
    {"vida", "vid", "aka", "!7.3.86"},
    {"gluhū", "gluh", "anīya", "!7.3.86"}, {"kakkha", "kakkh", "tavat", "!7.2.35"}, {"locṛ", "loc", "ana", "0"},
    {"budha", "budh", "ta", "buddha"}, {"yudha", "yudh", "ta", "yuddha"}, {"cyutir", "cyut", "ana", "!7.3.86"},
    // The marker i adds a nasal (7.1.58), written as the consonant after it has it.
    {"citi", "cint", "ana", "0"}, {"ṭunadi", "nand", "ta", "!7.2.35"}, {"kākṣi", "kāṅkṣ", "ana", "kāṅkṣaṇa"},
    {"śansu", "śaṃs", "tum", "!7.2.35"}, {"kunca", "kuñc", "ana", "0"},
    // An initial ñi, ṭu, ḍu (1.3.5) and a final consonant (1.3.3); a marker before a vowel leaves two
    // vowels side by side (ṭu + o̐śvi).
    {"ḍukṛñ", "kṛ", "ta", "0"}, {"ḍukṛñ", "kṛ", "tum", "!7.3.84"}, {"ḍulabhaṣ", "labh", "ta", "labdha"},
    {"ḍudāñ", "dā", "ana", "dāna"}, {"ṭuośvi", "śvi", "ana", "!7.3.84"}, {"ñiindhī", "indh", "ana", "0"},
    // An initial ṣ or ṇ is s or n (6.1.64, 6.1.65), and the ṭh ṣ made goes with it.
    {"ṣidha", "sidh", "ana", "!7.3.86"}, {"ṇīñ", "nī", "ana", "!7.3.84"}, {"ṣṭhā", "sthā", "anīya", "sthānīya"},
    {"ṣṭhā", "sthā", "ta", "!7.4.40"},
    // jñap is mit: the vṛddhi ṇic gives is shortened (6.4.92).
    {"jñapa", "jñap", "ana", "jñapana"}, {"jñapa", "jñap", "aka", "jñapaka"}, {"jñapa", "jñap", "anīya", "jñapanīya"},
    {"jñapa", "jñap", "ta", "!3.1.25"},
    // Before a and ya (the kṛt ac, ghañ, yat, ṇyat …) and a verb ending, as the root is.
    {"kāci", "kāñc", "ya", "!7.3.52"}, {"ṣṭhā", "sthā", "ya", "!6.4.65"}, {"ṣṇā", "snā", "a", "!6.4.64"},
    {"patḷ", "pat", "a", "0"}, {"caṭe", "caṭ", "ya", "!7.2.116"}, {"ṣo", "so", "ya", "!6.4.65"},
    {"hlādī", "hlād", "ya", "0"}, {"dṛṅ", "dṛ", "a", "!7.3.84"}, {"cura", "cur", "anti", "!3.1.68"},
    {"ḍulabhaṣ", "labh", "aka", "!7.1.64"}, {"traiṅ", "trai", "in", "trāyin"},
    // Typed without its final marker vowel.
    {"ñiṣvap", "svap", "ana", "0"},
};

// A shape several roots of one spelling are taught in, whose own rows say otherwise than the
// root's: the pair gets the answer of the rows that teach it (ṣidha and ñiṣvidā are taught seṭ,
// though sidh and svid are also taught aniṭ; manu̐ of the eighth gaṇa is seṭ).
constexpr TaughtCase kOwnRows[] = {
    {"ṣidha", "sidh", "ta", "!7.2.35"}, {"ñiṣvidā", "svid", "tvā", "!7.2.35"}, {"manu", "man", "sya", "!7.2.35"},
    {"budhir", "budh", "ta", "!7.2.35"}, {"sidh", "sidh", "ta", "siddha"},
    // rica̐ and cita̐ are taught in the tenth gaṇa only, and take ṇic, though ric and cit are also
    // roots of other gaṇas.
    {"rica", "ric", "ana", "!3.1.25"}, {"cita", "cit", "ana", "!3.1.25"},
};

bool endsInVowel(const std::string& iast) {
    for (const char* v : {"a", "ā", "i", "ī", "u", "ū", "ṛ", "ṝ", "ḷ", "e", "o"})
        if (iast.ends_with(v))
            return true;
    return false;
}

std::vector<std::string> refsAfter(const FormResult& r, std::size_t skip) {
    std::vector<std::string> refs = test::briefRefs(r);
    refs.erase(refs.begin(), refs.begin() + static_cast<std::ptrdiff_t>(std::min(skip, refs.size())));
    return refs;
}

} // namespace

TEST(TaughtRoot, ARootAsTaughtGetsTheAnswerOfItsRootInsideOneWord) {
    for (const TaughtCase& c : kTaught) {
        const std::string what = std::string(c.taught) + " + " + c.suffix;
        EXPECT_FALSE(isRootBeforeKrtSuffix(R(c.taught), R(c.suffix))) << what << ": no root as the root column spells it";
        // A shape in a vowel may be a word of its own: it is asked about first (1.4.14).
        const bool mayBeWord = endsInVowel(c.taught);
        for (const bool pada : {false, true}) {
            FixedAsker taughtAsker(pada), rootAsker(pada);
            const FormResult taught = Engine::instance().sandhi(R(c.taught), R(c.suffix), taughtAsker);
            const FormResult root = Engine::instance().sandhi(R(c.root), R(c.suffix), rootAsker);
            // The question, where one is asked, is about the word as typed.
            if (!taughtAsker.asked.empty())
                EXPECT_EQ(taughtAsker.asked.front(), c.taught) << what;
            if (mayBeWord) {
                ASSERT_FALSE(taughtAsker.askedRefs.empty()) << what;
                EXPECT_EQ(taughtAsker.askedRefs.front(), "Ref: 1.4.014") << what;
            }
            if (pada && mayBeWord) {
                // Answered Yes, the shape is a word and no root is read: nothing names the root.
                EXPECT_EQ(I(taught.shownResult).find("root " + std::string(c.root) + " "), std::string::npos) << what;
                continue;
            }
            // A shape that is no word is a root whatever the answer, and a root is no pada.
            if (pada && taught.refusedBy == kKrtRootNoPadaName)
                continue;
            if (!pada)
                test::expectResult(taught, c.result, what);
            EXPECT_EQ(taught.found, root.found) << what << (pada ? " as a pada" : "");
            EXPECT_EQ(I(taught.form), I(root.form)) << what;
            EXPECT_EQ(I(taught.shownResult), I(root.shownResult)) << what;
            EXPECT_EQ(taught.refusedBy, root.refusedBy) << what;
            // Before a kṛt suffix the questions are the root's; before another piece a shape that is
            // no word is asked whether it is a pada (1.4.14) first.
            if (!mayBeWord && isRootBeforeKrtSuffix(R(c.root), R(c.suffix)))
                EXPECT_EQ(taughtAsker.askedRefs, rootAsker.askedRefs) << what;
        }
    }
    for (const TaughtCase& c : kOwnRows) {
        FixedAsker inside(false);
        test::expectResult(Engine::instance().sandhi(R(c.taught), R(c.suffix), inside), c.result,
                           std::string(c.taught) + " + " + c.suffix);
    }
}

// Where a form is derived, the steps lead from the pair as typed to the root: each marker named
// it by its sūtra with the markers in braces, 1.3.9 dropping them, then the sūtras that change the
// root's first sound or add its nasal; the root's own steps follow as they stand for the root.
TEST(TaughtRoot, TheMarkersGoingIsShownBeforeTheStepsOfTheRoot) {
    struct Case {
        const char* taught;
        const char* root;
        const char* suffix;
        std::vector<std::string> refs;
        std::vector<std::string> pairs;
    } cases[] = {
        {"ḍulabhaṣ", "labh", "ta", {"1.3.005", "1.3.002", "1.3.003", "1.3.009"},
         {"{ḍu}labh{aṣ} + ta", "{ḍu}labh{aṣ} + ta", "{ḍu}labh{aṣ} + ta", "labh + ta"}},
        {"ḍudāñ", "dā", "ana", {"1.3.005", "1.3.003", "1.3.009"}, {"{ḍu}dā{ñ} + ana", "{ḍu}dā{ñ} + ana", "dā + ana"}},
        {"ṣṭhā", "sthā", "anīya", {"6.1.064"}, {"sthā + anīya"}},
        {"kākṣi", "kāṅkṣ", "ana", {"1.3.002", "1.3.009", "7.1.058", "8.3.024", "8.4.058"},
         {"kākṣ{i} + ana", "kākṣ + ana", "kānkṣ + ana", "kāṃkṣ + ana", "kāṅkṣ + ana"}},
        {"traiṅ", "trai", "in", {"1.3.003", "1.3.009"}, {"trai{ṅ} + in", "trai + in", "trā + in", "trāy + in"}},
        {"jñapa", "jñap", "ana", {"1.3.002", "1.3.009"}, {"jñap{a} + ana", "jñap + ana"}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.taught) + " + " + c.suffix;
        FixedAsker inside(false);
        const FormResult r = Engine::instance().sandhi(R(c.taught), R(c.suffix), inside);
        ASSERT_TRUE(r.found) << what << ": " << I(r.shownResult);
        FixedAsker rootInside(false);
        const FormResult root = Engine::instance().sandhi(R(c.root), R(c.suffix), rootInside);
        ASSERT_GE(r.briefSteps.size(), c.pairs.size()) << what;
        EXPECT_EQ(I(r.briefSteps[0].samyoga), what);
        for (std::size_t i = 0; i < c.pairs.size(); ++i)
            EXPECT_EQ(I(r.briefSteps[i].rupaSiddhi), c.pairs[i]) << what << " step " << i;
        std::vector<std::string> leading = test::briefRefs(r);
        leading.resize(c.refs.size());
        EXPECT_EQ(leading, c.refs) << what;
        // After them, the root's steps.
        EXPECT_EQ(refsAfter(r, c.refs.size()), test::briefRefs(root)) << what;
        EXPECT_EQ(I(r.form), I(root.form)) << what;
        for (std::size_t i = 0; i < r.briefSteps.size(); ++i)
            EXPECT_EQ(r.briefSteps[i].sl, std::string(1, static_cast<char>('A' + i))) << what;
        ASSERT_EQ(r.briefRows.size(), r.briefSteps.size()) << what;
    }
    FixedAsker inside(false);
    const FormResult r = Engine::instance().sandhi(R("ḍulabhaṣ"), R("ta"), inside);
    EXPECT_EQ(r.briefSteps[0].skLk, "2289/460");
    EXPECT_EQ(r.briefSteps[3].skLk, "62/3");
}

// jñap is mit: ṇic (3.1.25) gives its a vṛddhi (7.2.116), which 6.4.92 shortens, and the ṇic goes
// before the suffix (6.4.51), so the bare root is derived, not refused for a vṛddhi it does not
// keep, and the root as taught cites no 6.1.97.
TEST(TaughtRoot, AMitRootShortensTheVrddhiOfItsNic) {
    for (const char* first : {"jñap", "jñapa"})
        for (const char* suffix : {"ana", "anīya", "aka"}) {
            const std::string what = std::string(first) + " + " + suffix;
            FixedAsker inside(false);
            const FormResult r = Engine::instance().sandhi(R(first), R(suffix), inside);
            ASSERT_TRUE(r.found) << what << ": " << I(r.shownResult);
            EXPECT_EQ(I(r.form), std::string("jñap") + suffix) << what;
            const std::vector<std::string> mit{"3.1.025", "7.2.116", "6.4.092", "6.4.051"};
            EXPECT_EQ(refsAfter(r, std::string(first) == "jñapa" ? 2 : 0), mit) << what;
            const std::size_t at = std::string(first) == "jñapa" ? 2 : 0;
            EXPECT_EQ(I(r.briefSteps[at + 1].rupaSiddhi), std::string("jñāp + i + ") + suffix) << what;
            EXPECT_EQ(I(r.briefSteps[at + 2].rupaSiddhi), std::string("jñap + i + ") + suffix) << what;
            EXPECT_EQ(r.briefSteps[at + 2].skLk, "2568/700") << what;
        }
}

// A shape the Dhātupāṭha teaches for two roots is refused naming both; katha and gaṇa, roots
// taught in a that they keep, stay as they are (with no marker step); a word that is no teaching
// is left to sandhi.
TEST(TaughtRoot, AShapeOfTwoRootsIsRefusedAndARootInAStays) {
    FixedAsker inside(false);
    const FormResult two = Engine::instance().sandhi(R("udhrasa"), R("ana"), inside);
    EXPECT_FALSE(two.found);
    EXPECT_EQ(two.refusedBy, kTaughtTwoRootsName);
    for (const char* root : {"'udhrasa'", "dhras", "udhras"})
        EXPECT_NE(I(two.shownResult).find(root), std::string::npos) << I(two.shownResult);

    for (const char* root : {"katha", "gaṇa"}) {
        EXPECT_FALSE(readTaughtRoot(R(root), R("ana")).has_value()) << root;
        const FormResult r = Engine::instance().sandhi(R(root), R("ana"), inside);
        EXPECT_EQ(test::briefRefs(r), (std::vector<std::string>{"3.1.025", "6.4.048", "6.4.051"})) << root;
    }
    EXPECT_FALSE(readTaughtRoot(R("cura"), R("iti")).has_value());
    EXPECT_FALSE(readTaughtRoot(R("rāma"), R("ana")).has_value());
    // A stem that is also a root's taught shape is the root before a kṛt suffix, in among them
    // (the kṛt ṇini): dhana + in is dhan + in, not the taddhita dhanin.
    const FormResult dhana = Engine::instance().sandhi(R("dhana"), R("in"), inside);
    const FormResult dhan = Engine::instance().sandhi(R("dhan"), R("in"), inside);
    EXPECT_FALSE(dhana.found);
    EXPECT_EQ(I(dhana.shownResult), I(dhan.shownResult));
}

// A shape in a vowel may be a word too (vada tvā, "tell thee"; gaja + ana): the first word is asked
// about, citing 1.4.14; a pada keeps the words as typed, no pada is the root. A shape that is no
// word (it ends in a consonant) is a root whatever the answer, and a root is no pada.
TEST(TaughtRoot, AShapeThatMayBeAWordIsAskedAbout) {
    FixedAsker asPada(true);
    const FormResult word = Engine::instance().sandhi(R("vada"), R("tvā"), asPada);
    ASSERT_FALSE(asPada.asked.empty());
    EXPECT_EQ(asPada.asked.front(), "vada");
    EXPECT_EQ(asPada.askedRefs.front(), "Ref: 1.4.014");
    EXPECT_EQ(I(word.shownResult).find("vad "), std::string::npos) << I(word.shownResult);
    EXPECT_EQ(word.refusedBy, "no-rule-changes");

    FixedAsker inside(false);
    const FormResult root = Engine::instance().sandhi(R("vada"), R("tvā"), inside);
    EXPECT_EQ(inside.asked, std::vector<std::string>{"vada"}) << "asked once";
    test::expectResult(root, "!6.1.15", "vada + tvā");
    EXPECT_NE(I(root.shownResult).find("root vad "), std::string::npos);
    for (const auto& [first, second, asWords] : {std::tuple{"vada", "ana", "vadāna"}, {"gaja", "ana", "gajāna"},
                                                 {"vana", "aka", "vanāka"}, {"gaja", "aka", "gajāka"}}) {
        FixedAsker yes(true);
        test::expectResult(Engine::instance().sandhi(R(first), R(second), yes), asWords,
                           std::string(first) + " + " + second + " as a pada");
    }
    for (const char* second : {"ta", "a", "anti"}) {
        FixedAsker yes(true);
        test::expectResult(Engine::instance().sandhi(R("ḍulabhaṣ"), R(second), yes), "!1.4.14",
                           std::string("ḍulabhaṣ + ") + second + " as a pada");
    }
}

// Two vowels side by side stand in a root taught with ṭu or ñi before its vowel, and only there.
TEST(TaughtRoot, AMarkerBeforeAVowelIsNoHiatusOfAWord) {
    EXPECT_EQ(sandhiInputProblem(R("ṭuośvi + ana")), "");
    EXPECT_EQ(sandhiInputProblem(R("ñiindhī ta")), "");
    EXPECT_NE(sandhiInputProblem(R("ṭuośvi + rāmāa")), "");
    FixedAsker inside(false);
    const FormResult r = Engine::instance().sandhi(R("ṭuośvi"), R("iti"), inside);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.refusedBy, kHiatusName) << I(r.shownResult);
}
