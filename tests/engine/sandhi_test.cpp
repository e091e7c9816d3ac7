// Sandhi of two words: each kind the rule table holds, the "Is Pada" question, order independence.
#include "engine/engine.h"

#include "roman.h"

#include <gtest/gtest.h>

#include <map>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;

namespace {

// Answers from a table of words (IAST); other words get the default. Records every question.
class ScriptedAsker : public PadaAsker {
public:
    explicit ScriptedAsker(bool byDefault, std::map<std::string, bool> answers = {})
        : byDefault_(byDefault), answers_(std::move(answers)) {}
    bool askIsPada(const PadaQuestion& q) override {
        asked.push_back(I(q.word));
        last = q;
        const auto it = answers_.find(I(q.word));
        return it == answers_.end() ? byDefault_ : it->second;
    }
    std::vector<std::string> asked;
    PadaQuestion last;

private:
    bool byDefault_;
    std::map<std::string, bool> answers_;
};

std::string sandhi(const std::string& a, const std::string& b, bool pada = false) {
    ScriptedAsker asker(pada);
    return I(Engine::instance().sandhi(R(a), R(b), asker).form);
}

} // namespace

TEST(Sandhi, VowelSandhiOfEveryKind) {
    struct Case { const char* a; const char* b; bool pada; const char* joined; } cases[] = {
        {"deva", "ālaya", false, "devālaya"},     // savarṇa-dīrgha
        {"kavi", "īśa", false, "kavīśa"},
        {"guru", "upadeśa", false, "gurūpadeśa"},
        {"pitṛ", "ṛṇa", false, "pitṝṇa"},
        {"deva", "indra", false, "devendra"},     // guṇa
        {"mahā", "utsava", false, "mahotsava"},
        {"mahā", "ṛṣi", false, "maharṣi"},        // a/ā + ṛ gives ar
        {"deva", "ṛṣi", false, "devarṣi"},
        {"tava", "eva", true, "tavaiva"},         // vṛddhi (inside a word 6.1.97 takes the e)
        {"mahā", "oṣadhi", false, "mahauṣadhi"},
        {"iti", "api", false, "ityapi"},          // yaṇ
        {"su", "āgatam", false, "svāgatam"},
        {"madhu", "ari", false, "madhvari"},
        {"ne", "ana", false, "nayana"},           // ayādi
        {"pau", "aka", false, "pāvaka"},
        {"viṣṇo", "iha", false, "viṣṇaviha"},
        {"hare", "atra", true, "hare'tra"},       // pūrvarūpa at a word end
        {"hare", "atra", false, "harayatra"},
        {"pra", "ejate", false, "prejate"},       // pararūpa
        {"upa", "oṣati", false, "upoṣati"},
        {"pra", "ṛcchati", false, "prārcchati"},  // upasarga before a root in ṛ
        {"go", "indra", false, "gavendra"},       // go + vowel
        {"go", "agram", true, "gavāgram"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sandhi(c.a, c.b, c.pada), c.joined) << c.a << " + " << c.b;
}

TEST(Sandhi, ConsonantRulesApplyToAnyFollowingWord) {
    EXPECT_EQ(sandhi("rāmas", "gacchati", true), "rāmo gacchati");
    EXPECT_EQ(sandhi("rāmas", "atra", true), "rāmo'tra");
    EXPECT_EQ(sandhi("rāmas", "tatra", true), "rāmastatra");
    EXPECT_EQ(sandhi("vāk", "īśa", true), "vāgīśa"); // 8.4.56 only at the end of a phrase
    EXPECT_EQ(sandhi("jagat", "īśa", true), "jagadīśa");
    EXPECT_EQ(sandhi("sat", "ānanda", true), "sadānanda");
}

// A pair no rule changes is not found and says so as its reason; its joining step is kept, and
// no step of it is empty (the closing step has no form to hold and is dropped).
TEST(Sandhi, NotFoundSaysWhyAndKeepsNoEmptyStep) {
    const std::pair<const char*, const char*> pairs[] = {{"rāmas", "gacchati"}, {"tasmin", "eva"}};
    for (const auto& [a, b] : pairs) {
        const std::string what = std::string(a) + " + " + b;
        ScriptedAsker asker(false);
        const FormResult r = Engine::instance().sandhi(R(a), R(b), asker);
        EXPECT_FALSE(r.found) << what;
        EXPECT_EQ(r.form, "") << what;
        EXPECT_EQ(I(r.shownResult), "Sorry! Sandhi Not Found: no sūtra of the rule table changes these two words.") << what;
        ASSERT_FALSE(r.detailSteps.empty()) << what;
        EXPECT_EQ(r.detailSteps[0].sl, "A1") << what;
        EXPECT_EQ(I(r.detailSteps[0].samyoga), what);
        EXPECT_EQ(I(r.detailSteps[0].rupaSiddhi), std::string(a) + b);
        ASSERT_EQ(r.detailRows.size(), r.detailSteps.size()) << what;
        for (std::size_t i = 0; i < r.detailSteps.size(); ++i) {
            const SiddhiStep& s = r.detailSteps[i];
            EXPECT_FALSE(s.samyoga.empty() && s.rupaSiddhi.empty() && s.ref.empty()) << what << ": step " << s.sl;
            EXPECT_EQ(r.detailRows[i], packDetailRow(s)) << what;
        }
    }
}

TEST(Sandhi, IsPadaIsAskedOnceAboutEachWholeWord) {
    ScriptedAsker asker(true);
    const FormResult r = Engine::instance().sandhi(R("rāmas"), R("atra"), asker);
    EXPECT_EQ(I(r.form), "rāmo'tra");
    // rāmas, rāmar and rāmo are one word: its answer holds while the rules change its end.
    EXPECT_EQ(asker.asked, (std::vector<std::string>{"rāmas"}));
    EXPECT_EQ(asker.last.caption, ": Is Pada");
    EXPECT_EQ(I(asker.last.wordAndQuestion).rfind("\"rāmas\" Is this Word a `Pada'", 0), 0u);

    // A Yes for the typed word is not taken for a part a rule cut out of the words.
    ScriptedAsker yes(true);
    EXPECT_EQ(I(Engine::instance().sandhi(R("pra"), R("ṛcchati"), yes).form), "prārcchati");
    for (const std::string& w : yes.asked)
        EXPECT_TRUE(w == "pra" || w == "prārcchati") << w;

    // A piece the rules cut from the first word is never asked about, and no answer changes a
    // letter inside a word: mahā + ātman is mahātman, not magātman.
    struct Case { const char* a; const char* b; const char* joined; } cases[] = {
        {"mahā", "ātman", "mahātman"}, {"laghu", "ūrmi", "laghūrmi"}, {"sādhu", "ūrdhva", "sādhūrdhva"},
        {"vadhū", "utsava", "vadhūtsava"}, {"rāja", "ṛṣi", "rājarṣi"}};
    for (const Case& c : cases) {
        ScriptedAsker all(true);
        EXPECT_EQ(I(Engine::instance().sandhi(R(c.a), R(c.b), all).form), c.joined) << c.a << " + " << c.b;
        for (const std::string& w : all.asked)
            EXPECT_TRUE(w == c.a || w == c.joined) << c.a << " + " << c.b << ": asked about " << w;
    }

    // The answer for the first word is the answer for that word: No keeps its s (no rutva).
    ScriptedAsker no(false);
    EXPECT_FALSE(Engine::instance().sandhi(R("rāmas"), R("atra"), no).found);
}

TEST(Sandhi, StepsOfAJoinedPair) {
    ScriptedAsker asker(false);
    const FormResult r = Engine::instance().sandhi(R("deva"), R("indra"), asker);
    ASSERT_FALSE(r.detailSteps.empty());
    const SiddhiStep& first = r.detailSteps[0];
    EXPECT_EQ(first.sl, "A1");
    EXPECT_EQ(first.ref, "6.1.087");
    EXPECT_EQ(I(first.samyoga), "deva + indra");
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(I(r.shownResult), "devendra");
    ASSERT_FALSE(r.briefRows.empty());
    EXPECT_EQ(splitRow(r.briefRows.back())[1], R("devendra"));
}

TEST(Sandhi, OrderIndependence) {
    const Engine& e = Engine::instance();
    ScriptedAsker asker(true);
    const FormResult fresh = e.sandhi(R("rāmas"), R("atra"), asker);
    const char* words[] = {"deva", "indra", "hare", "atra", "vāk", "īśa", "rāmas", "gacchati", "iti", "api", "go",
                           "agram", "pau", "aka", "mahā", "ṛṣi", "x", "au"};
    int n = 0;
    for (const char* a : words)
        for (const char* b : words) {
            ScriptedAsker any(n % 2 == 0);
            e.sandhi(R(a), R(b), any);
            ++n;
        }
    ASSERT_GE(n, 300);
    // Declensions between sandhi requests change nothing either.
    e.decline(R("rāma"), Gender::Masculine);
    ScriptedAsker again(true);
    const FormResult later = e.sandhi(R("rāmas"), R("atra"), again);
    EXPECT_EQ(later.form, fresh.form);
    EXPECT_EQ(later.detailRows, fresh.detailRows);
    EXPECT_EQ(later.briefRows, fresh.briefRows);
}

TEST(Sandhi, OddInputEndsWithoutFailing) {
    const char* odd[] = {"", "null", "Null", "{", "}", "s{u}", "?", "+", "a + b + c", "#it", "ac*", "2", "*",
                         "\xA0", "r", "ḥ", "nnnnnnnnnnnn"};
    for (const char* a : odd)
        for (const char* b : odd) {
            ScriptedAsker asker(true);
            const FormResult r = Engine::instance().sandhi(R(a), R(b), asker);
            // Not found, or refused with what the rule table lacks after the same words.
            EXPECT_TRUE(r.found || r.shownResult.rfind("Sorry! Sandhi Not Found", 0) == 0) << a << " + " << b;
        }
    ScriptedAsker asker(true);
    const FormResult tooLong = Engine::instance().sandhi(std::string(300, 'a'), "iti", asker);
    EXPECT_FALSE(tooLong.found);
    EXPECT_EQ(tooLong.shownResult, "Sorry! Sandhi Not Found: the first word, or phrase, is longer than 256 letters, the "
                                   "most the engine joins.");
    // A phrase of short words may run past the limit too; the refusal says so.
    std::string phrase = "iti";
    while (phrase.size() <= 256)
        phrase += " gacchati";
    const FormResult longPhrase = Engine::instance().sandhi("deva", phrase, asker);
    EXPECT_NE(longPhrase.shownResult.find("the second word, or phrase, is longer than 256 letters"), std::string::npos)
        << longPhrase.shownResult;
    EXPECT_EQ(longPhrase.refusedBy, "too-long");
}

// The question says whether it is about the first word, as the rules read it (rāmaḥ as rāmas),
// or about the word the join made at the end of the phrase: an asker that answers the two apart
// (morvena-derive's --pada) reads it there.
TEST(Sandhi, TheQuestionSaysWhetherItIsAboutTheFirstWord) {
    struct Recorder : PadaAsker {
        explicit Recorder(bool answer) : answer(answer) {}
        bool askIsPada(const PadaQuestion& q) override {
            asked.push_back(I(q.word) + (q.aboutFirstWord ? " (first)" : ""));
            return q.aboutFirstWord ? answer : true;
        }
        bool answer;
        std::vector<std::string> asked;
    };
    struct Case {
        const char* a;
        const char* b;
        bool pada;
        const char* form;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"nadī", "os", false, "nadyoḥ", {"nadī (first)", "nadyos", "nadyor"}},
        {"deva", "ebhyas", false, "devebhyaḥ", {"deva (first)", "devebhyas", "devebhyar"}},
        {"rāmaḥ", "gacchati", true, "rāmo gacchati", {"rāmas (first)"}},
    };
    for (const Case& c : cases) {
        Recorder asker(c.pada);
        EXPECT_EQ(I(Engine::instance().sandhi(R(c.a), R(c.b), asker).form), c.form) << c.a << " + " << c.b;
        EXPECT_EQ(asker.asked, c.asked) << c.a << " + " << c.b;
    }
}
