// What each word of a pair is: a root of the Dhātupāṭha (as spelled or as taught) before a case
// ending, a suffix the engine reads, a verb ending, another kṛt suffix or another word. Inside one
// word a root gets a form only before a case ending or a suffix the engine reads, and before a
// verb ending or another kṛt suffix it is refused naming what grammar does first (the vikaraṇa,
// iṭ, guṇa, vṛddhi), but for a root of the second gaṇa, which takes its endings without a
// vikaraṇa. Answered Yes, none of this acts.
#include "engine/engine.h"
#include "engine/pair_words.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::test::FixedAsker;
using morvena::test::I;
using morvena::test::R;

namespace {

// A first word, a second, the answer to "Is Pada" (to every question asked, so that a form keeps
// the final its second word was typed with), and what the pair gives: the form, "0" where no rule
// of the table changes the two, or "!" and a sūtra the refusal names.
struct PairCase {
    const char* first;
    const char* second;
    bool pada;
    const char* result;
};

constexpr PairCase kCases[] = {
    // Before a verb ending or the participle of the present a root takes its vikaraṇa (3.1.68:
    // bhavanti, bhavat); its teaching too (cura).
    {"bhū", "anti", false, "!3.1.68"}, {"bhū", "at", false, "!3.1.68"}, {"ji", "anti", false, "!3.1.68"},
    {"hu", "anti", false, "!3.1.68"}, {"cura", "anti", false, "!3.1.68"}, {"gam", "māna", false, "!3.1.68"},
    {"labh", "dhvam", false, "!3.1.68"}, {"budha", "anti", false, "!3.1.68"},
    // A root of the sixth gaṇa, or of the first whose vowel takes no guṇa, with the a of its
    // vikaraṇa is its present stem, however the Dhātupāṭha spells it (vada̐; pata, a root of the
    // tenth gaṇa as well): it takes its endings by sandhi.
    {"vada", "anti", false, "vadanti"}, {"tuda", "anti", false, "tudanti"}, {"pata", "at", false, "patat"},
    {"vada", "vas", false, "vadāvas"},
    // A root of the second gaṇa takes them directly (2.4.72): joined where sandhi alone makes the
    // form, refused where a final i, u, guṇa before an ending with p, or a sūtra of its own acts.
    {"ad", "si", false, "atsi"}, {"ad", "tha", false, "attha"}, {"dviṣ", "anti", false, "0"},
    {"dviṣ", "mi", false, "!7.3.86"}, {"i", "anti", false, "!6.4.81"}, {"as", "anti", false, "!6.4.111"},
    // Other kṛt suffixes the engine does not derive before; tṛ is judged as tavya is.
    {"bhū", "uka", false, "!7.2.115"}, {"nī", "uka", false, "!7.2.115"}, {"kṛ", "ālu", false, "!7.3.84"},
    {"bhū", "iṣṇu", false, "!7.3.84"}, {"nī", "tra", false, "!7.3.84"}, {"vad", "tṛ", false, "!7.2.35"},
    {"bhid", "tṛ", false, "!7.3.86"}, {"dā", "tṛ", false, "0"}, {"labh", "tṛ", false, "labdhṛ"},
    {"dā", "tṛ", true, "!1.4.14"},
    // A root that is also a noun keeps its case endings, and one that may begin a compound its sandhi.
    {"bhū", "i", false, "bhuvi"}, {"su", "āgata", false, "svāgata"},
    // ya is yat after śak, sah (3.1.99) and gad, mad, car, yam (3.1.100), kyap after a root with ṛ
    // before its last consonant (3.1.110): joined by sandhi alone; ṇyat gives vṛddhi (vācya).
    {"śak", "ya", false, "0"}, {"sah", "ya", false, "0"}, {"mad", "ya", false, "0"}, {"car", "ya", false, "0"},
    {"dṛś", "ya", false, "0"}, {"vac", "ya", false, "!7.2.116"},
    // labh takes its nasal before a vowel, which makes its a heavy: no vṛddhi (7.1.64: lambhaka).
    {"labh", "aka", false, "!7.1.64"}, {"ḍulabhaṣ", "aka", false, "!7.1.64"},
    // Answered Yes the words stay two, and none of this acts.
    {"bhū", "anti", true, "bhvanti"}, {"i", "anti", true, "i anti"},
};

} // namespace

TEST(PairWords, ARootInsideOneWordGetsAFormOnlyBeforeWhatTheEngineReads) {
    for (const PairCase& c : kCases) {
        FixedAsker asker(c.pada);
        const FormResult r = Engine::instance().sandhi(R(c.first), R(c.second), asker);
        test::expectResult(r, c.result, std::string(c.first) + " + " + c.second + (c.pada ? " (a pada)" : ""));
    }
}

TEST(PairWords, TheSecondWordIsReadOnce) {
    struct Kind {
        const char* first;
        const char* second;
        SecondWordKind kind;
    } kinds[] = {
        {"hari", "bhis", SecondWordKind::CaseEnding}, {"bhū", "ta", SecondWordKind::KrtSuffix},
        {"bhū", "tṛ", SecondWordKind::KrtSuffix},    {"rāma", "ika", SecondWordKind::StemSuffix},
        {"pac", "a", SecondWordKind::StemSuffix},     {"bhū", "anti", SecondWordKind::VerbEnding},
        {"bhū", "uka", SecondWordKind::OtherKrtSuffix}, {"bhū", "api", SecondWordKind::Word},
    };
    for (const Kind& k : kinds)
        EXPECT_EQ(secondWordKind(R(k.first), R(k.second)), k.kind) << k.first << " + " << k.second;
}

// The question a refused root's pair asks cites the change that stands between the words.
TEST(PairWords, TheQuestionCitesWhatStandsBetweenTheRootAndItsEnding) {
    FixedAsker inside(false);
    const FormResult r = Engine::instance().sandhi(R("bhū"), R("anti"), inside);
    EXPECT_EQ(inside.askedRefs, std::vector<std::string>{"Ref: 3.1.068"});
    EXPECT_EQ(r.refusedBy, kRootBeforeUnreadName);
    EXPECT_NE(I(r.shownResult).find("the root bhū "), std::string::npos) << I(r.shownResult);
}
