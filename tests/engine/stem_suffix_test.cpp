// A root or a stem typed before a suffix or ending whose changes the rule table does not make (kṛt
// a and ya, taddhita a, ya, ika, eya, āyana, īya, īna, in, iman, iṣṭha, īyas and the others in a
// vowel or y, mat, a verb ending after a stem in a): answered no pada, derived where only the
// changes the engine writes as steps of their own stand before sandhi (the loss of the stem's
// final vowel or last syllable and of the y it leaves, the v of mat, the long a before m or v),
// refused naming the sūtra of the change otherwise; answered pada, joined as before. The pronouns
// sa, eṣa typed before a vowel and a first word typed with a final ṃ are answered as the word they
// stand for.
#include "engine/engine.h"
#include "engine/stem_suffix.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

using namespace morvena;
using morvena::test::FixedAsker;
using morvena::test::I;
using morvena::test::R;

namespace {

// A root or stem, a suffix and what the pair gives inside one word: the form, "0" where no rule
// of the table changes the two (grammar does not either), or "!" and a sūtra the refusal names.
struct StemCase {
    const char* first;
    const char* suffix;
    const char* result;
};

constexpr StemCase kCases[] = {
    // A root before a: guṇa of a final vowel (ac, ap) or vṛddhi (ghañ), a root in ā loses it or
    // takes y, a root of the tenth gaṇa takes ṇic; a root in a consonant that ac or ka leaves as it is
    // joins by sandhi alone (paca, jīva, budha), where no rule changes the two.
    {"bhū", "a", "!7.3.84"}, {"nī", "a", "!7.3.84"}, {"ci", "a", "!7.3.84"}, {"kṛ", "a", "!7.3.84"},
    {"dā", "a", "!6.4.64"}, {"dhyai", "a", "!6.1.45"}, {"cur", "a", "!3.1.25"}, {"katha", "a", "!3.1.25"},
    {"as", "a", "!2.4.52"}, {"labh", "a", "!7.1.64"}, {"pac", "a", "0"}, {"jīv", "a", "0"}, {"budh", "a", "0"},
    // A root before ya: yat with guṇa (ceya, bhavya), ṇyat with vṛddhi (kārya, vācya) or guṇa (bhedya),
    // e for ā (deya); a root in a labial after a light a takes yat and stays (labhya, gamya).
    {"ci", "ya", "!7.3.84"}, {"bhū", "ya", "!7.3.84"}, {"kṛ", "ya", "!7.2.115"}, {"dā", "ya", "!6.4.65"},
    {"vac", "ya", "!7.2.116"}, {"bhid", "ya", "!7.3.86"}, {"labh", "ya", "0"}, {"gam", "ya", "0"},
    // A stem before a taddhita suffix: its final a, ā, i, ī goes (6.4.148), and where the suffix gives
    // vṛddhi the first vowel takes it (7.2.117, 7.2.118), which is derived where that vowel has it
    // already (rāmika, nāḍāyana) and refused where it has not (dhārmika, daiteya).
    {"rāma", "ika", "rāmika"}, {"dharma", "ika", "!7.2.118"}, {"diti", "eya", "!6.4.148"},
    {"nadī", "eya", "!7.2.117"}, {"gaṅgā", "eya", "!7.2.118"}, {"nāḍa", "āyana", "nāḍāyana"},
    {"dakṣa", "āyana", "!7.2.117"}, {"deva", "a", "!6.4.148"}, {"sabhā", "ya", "!6.4.148"},
    {"hari", "in", "harin"}, {"vrīhi", "in", "vrīhin"}, {"putra", "in", "putrin"}, {"śālā", "īya", "śālīya"}, {"rāma", "īya", "rāmīya"},
    {"agni", "īya", "agnīya"}, {"grāma", "īna", "grāmīṇa"},
    // A final u takes guṇa (6.4.146: aupagava, guravīya); a stem in an may lose it (6.4.144); ṭhak
    // after is, us, t is ka (7.3.51); a stem in a consonant takes vṛddhi (mānasa); a stem in ṛ changes
    // (paitra).
    {"upagu", "a", "!6.4.146"}, {"guru", "īya", "!6.4.146"}, {"vadhū", "eya", "!6.4.147"},
    {"rājan", "ya", "!6.4.144"}, {"sarpis", "ika", "!7.3.51"},
    // A y or v before the first vowel: where it may end a pada inside the stem (the prefixes vi, ni, su,
    // the numerals dvi, tri before a vowel) it takes ai or au before it (7.3.3: vaiyākaraṇa, sauvaśva,
    // naiyāyika, traiyambaka), as in the words of dvārādi and compounds of dvāra (7.3.4: dauvārika,
    // śauvana, sauvara). Elsewhere no pada ends there (jyotis, dvi, tvat) and the stem is refused or
    // derived as the others are; svāgatādi take the vowel's own vṛddhi (7.3.7: svāgatika).
    {"vyākaraṇa", "a", "!7.3.3"}, {"svaśva", "a", "!7.3.3"}, {"nyāya", "ika", "!7.3.3"},
    {"tryambaka", "a", "!7.3.3"}, {"dvāra", "ika", "!7.3.4"}, {"śvan", "a", "!7.3.4"}, {"svara", "ika", "!7.3.4"},
    {"dvārapāla", "ika", "!7.3.4"}, {"jyotis", "a", "!7.2.117"}, {"dvi", "a", "!6.4.148"}, {"tvat", "ika", "!7.3.51"},
    {"vyavahāra", "ika", "!7.2.118"}, {"svāgata", "ika", "svāgatika"},
    {"manas", "a", "!7.2.117"}, {"pitṛ", "a", "!7.2.117"}, {"vāc", "ika", "0"},
    // iman, iṣṭha, īyas: the last syllable goes (6.4.155), but some stems are changed or replaced by
    // sūtras of their own (6.4.156, 6.4.157: gariman), a light ṛ becomes ra (6.4.161: prathiman), and vin and
    // mat go (5.3.65).
    {"paṭu", "iman", "paṭiman"}, {"paṭu", "iṣṭha", "paṭiṣṭha"}, {"laghu", "īyas", "laghīyas"},
    {"mahat", "iman", "mahiman"}, {"guru", "iman", "!6.4.156"}, {"pṛthu", "iman", "!6.4.161"},
    {"sragvin", "iṣṭha", "!5.3.65"},
    // A stem of one syllable keeps its last syllable before them (6.4.163), which the engine does
    // not derive: no visarga inside the stem (śriyīyaḥ), no ṭi lost.
    {"śrī", "īyas", "!6.4.163"}, {"dhī", "iṣṭha", "!6.4.163"}, {"sraj", "īyas", "!6.4.163"},
    // Taddhita suffixes beside the table's own: ilac, itac, gha take no vṛddhi and the final a goes
    // (6.4.148); īka and ikā, and īna (kha, khañ: kulīna, āśvīna), may be suffixes with vṛddhi or
    // without, and are refused naming both unless the first vowel has it already.
    {"vṛkṣa", "ila", "vṛkṣila"}, {"phala", "ita", "phalita"}, {"kṣatra", "iya", "kṣatriya"},
    {"jala", "ila", "jalila"}, {"guru", "ila", "!6.4.146"}, {"nagara", "īka", "!4.4.59"},
    {"deva", "ikā", "!7.3.44"}, {"rāma", "ikā", "rāmikā"}, {"aśva", "īna", "!5.2.19"},
    // The y the loss of the a leaves: sūrya and agastya lose it before īya, tiṣya and matsya keep
    // it there (6.4.149 and its vārttikas); a descendant's name loses it before a suffix not in ā
    // (6.4.151), another word in ya of the same shape is refused.
    {"sūrya", "īya", "sūrīya"}, {"agastya", "īya", "agastīya"}, {"tiṣya", "īya", "tiṣyīya"},
    {"matsya", "īya", "matsyīya"}, {"sūrya", "in", "sūryin"}, {"gārgya", "īya", "gārgīya"},
    {"gārgya", "in", "gārgin"}, {"gārgya", "ika", "gārgika"}, {"gārgya", "īna", "gārgīṇa"},
    {"vātsya", "īya", "vātsīya"}, {"gārgya", "āyana", "gārgyāyaṇa"}, {"saundarya", "īya", "!6.4.151"},
    // mat: its m is v after a, ā, m or with one of them before the last sound (8.2.9), after a stop
    // (8.2.10); a stem in t or s keeps its final (1.4.19). A stem of the yavādi keeps the m; marut,
    // which the gaṇa lists though marutvat is in use, a stem in i after m, and a stem that is a pada
    // before mat are refused.
    {"rāma", "mat", "rāmavat"}, {"vidyā", "mat", "vidyāvat"}, {"lakṣmī", "mat", "lakṣmīvat"},
    {"manas", "mat", "manasvat"}, {"vidyut", "mat", "vidyutvat"}, {"bhagavat", "mat", "bhagavatvat"},
    {"marut", "mat", "!8.2.10"}, {"raśmi", "mat", "!8.2.9"}, {"rājan", "mat", "!8.2.7"}, {"vāc", "mat", "!1.4.17"},
    // A stem in a before a verb ending: lengthened before m or v (7.3.101), not before t or a vowel;
    // va and ma may be taddhita suffixes, after which it stays; hi goes (6.4.105), the yā of the
    // optative is iy (7.2.80), and so is the ā of āte (7.2.81).
    {"bhava", "mi", "bhavāmi"}, {"gaccha", "vahe", "gacchāvahe"}, {"nṛtya", "mahi", "nṛtyāmahi"},
    {"bhava", "anti", "bhavanti"}, {"bhava", "va", "!5.2.109"},
    {"bhava", "hi", "!6.4.105"}, {"paca", "yāt", "!7.2.80"}, {"paca", "āte", "!7.2.81"},
};

} // namespace

TEST(StemSuffix, ARootOrStemBeforeASuffixIsDerivedOrRefusedNamingTheSutra) {
    for (const StemCase& c : kCases) {
        const std::string what = std::string(c.first) + " + " + c.suffix;
        FixedAsker inside(false);
        const FormResult r = Engine::instance().sandhi(R(c.first), R(c.suffix), inside);
        test::expectResult(r, c.result, what);
    }
}

// 7.3.3 acts on a y or v that ends a pada: a stem whose y or v before its first vowel belongs to
// the word it begins (jyotis, dvīpa, śveta) or that dvārādi names (7.3.4) is not refused with it.
TEST(StemSuffix, SevenThreeThreeIsNamedOnlyWhereAPadaMayEndAtTheYOrV) {
    const StemCase cases[] = {
        {"jyotis", "a", ""}, {"dvi", "a", ""}, {"tvat", "ika", ""}, {"dvīpa", "a", ""}, {"śveta", "ika", ""},
        {"vyavahāra", "ika", ""}, {"śvan", "a", ""}, {"dvāra", "eya", ""}, {"svara", "āyana", ""},
    };
    for (const StemCase& c : cases) {
        const std::string what = std::string(c.first) + " + " + c.suffix;
        FixedAsker inside(false);
        const FormResult r = Engine::instance().sandhi(R(c.first), R(c.suffix), inside);
        EXPECT_FALSE(test::namesWhole(I(r.shownResult), "7.3.3")) << what << ": " << I(r.shownResult);
    }
}

TEST(StemSuffix, APadaBeforeTheSuffixIsJoinedAsBefore) {
    // Answered Yes, the first word is a pada and no check of the suffixes speaks.
    const auto names = stemSuffixRefusalNames();
    for (const StemCase& c : kCases) {
        const std::string what = std::string(c.first) + " + " + c.suffix;
        FixedAsker asPada(true);
        const FormResult r = Engine::instance().sandhi(R(c.first), R(c.suffix), asPada);
        EXPECT_EQ(std::find(names.begin(), names.end(), r.refusedBy), names.end()) << what << ": " << I(r.shownResult);
    }
    FixedAsker asPada(true);
    EXPECT_EQ(I(Engine::instance().sandhi(R("deva"), R("in"), asPada).form), "deven");
}

TEST(StemSuffix, OrdinaryWordsAndOtherSuffixesKeepTheirSandhi) {
    // Neither a word that is no suffix of the list nor mat after a stem that 8.2.9 and 8.2.10 leave
    // alone is read as a suffix: agni + mat stays agnimat, and so does a stem of the yavādi.
    struct Case { const char* a; const char* b; const char* form; } cases[] = {
        {"agni", "mat", "agnimat, agnimad"}, {"go", "mat", "gomat, gomad"}, {"yava", "mat", "yavamat, yavamad"},
        {"garut", "mat", "garutmat, garutmad"}, {"rāma", "eva", "rāmeva"}, {"deva", "indra", "devendra"},
        {"hari", "iti", "harīti"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.a) + " + " + c.b;
        EXPECT_FALSE(isStemBeforeSuffix(R(c.a), R(c.b))) << what;
        test::FirstWordAsker inside(false);
        const FormResult r = Engine::instance().sandhi(R(c.a), R(c.b), inside);
        test::expectResult(r, c.form, what);
    }
}

// The changes before the rules are steps of their own, citing their sūtras: the loss of the final
// vowel (6.4.148) or the last syllable (6.4.155), then of the y it leaves last (6.4.149, 6.4.151),
// the v of mat (8.2.9, 8.2.10), the long a before a verb ending (7.3.101). The question about the
// first word cites the sūtra whose place the answer decides: a stem before a suffix in a vowel or y
// (1.4.18), a stem in t or s before mat (1.4.19), the aṅga of a verb ending (1.4.13); the stem the
// pair makes is not asked about (dhanin has no pause form dhani), the verb form it makes is.
TEST(StemSuffix, TheChangesBeforeTheRulesHaveStepsOfTheirOwn) {
    struct Case {
        const char* first;
        const char* suffix;
        const char* pair;
        std::vector<std::string> refs;
        const char* question;
        const char* form;
    } cases[] = {
        {"rāma", "ika", "rām + ika", {"6.4.148"}, "1.4.018", "rāmika"},
        {"putra", "in", "putr + in", {"6.4.148"}, "1.4.018", "putrin"},
        {"nadī", "īya", "nad + īya", {"6.4.148"}, "1.4.018", "nadīya"},
        {"paṭu", "iman", "paṭ + iman", {"6.4.155"}, "1.4.018", "paṭiman"},
        {"mahat", "īyas", "mah + īyas", {"6.4.155"}, "1.4.018", "mahīyas"},
        {"phala", "ita", "phal + ita", {"6.4.148"}, "1.4.018", "phalita"},
        {"sūrya", "īya", "sūr + īya", {"6.4.148", "6.4.149"}, "1.4.018", "sūrīya"},
        {"gārgya", "ika", "gārg + ika", {"6.4.148", "6.4.151"}, "1.4.018", "gārgika"},
        {"gārgya", "iman", "gārg + iman", {"6.4.155", "6.4.151"}, "1.4.018", "gārgiman"},
        {"rāma", "mat", "rāma + vat", {"8.2.9"}, "8.2.009", "rāmavat"},
        {"lakṣmī", "mat", "lakṣmī + vat", {"8.2.9"}, "8.2.009", "lakṣmīvat"},
        {"manas", "mat", "manas + vat", {"8.2.9"}, "1.4.019", "manasvat"},
        // Before m a t at a pada's end may be n (8.4.45): that question comes first.
        {"vidyut", "mat", "vidyut + vat", {"8.2.10"}, "8.4.045", "vidyutvat"},
        {"bhava", "vas", "bhavā + vas", {"7.3.101"}, "1.4.013", "bhavāvaḥ"},
        {"nṛtya", "mas", "nṛtyā + mas", {"7.3.101"}, "1.4.013", "nṛtyāmaḥ"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.first) + " + " + c.suffix;
        test::FirstWordAsker asker(false);
        const FormResult r = Engine::instance().sandhi(R(c.first), R(c.suffix), asker);
        ASSERT_TRUE(r.found) << what << ": " << I(r.shownResult);
        EXPECT_EQ(I(r.form), c.form) << what;
        ASSERT_GE(r.briefSteps.size(), c.refs.size()) << what;
        EXPECT_EQ(I(r.briefSteps[0].samyoga), what);
        EXPECT_EQ(I(r.briefSteps[c.refs.size() - 1].rupaSiddhi), c.pair) << what;
        const std::vector<std::string> refs = test::briefRefs(r);
        for (std::size_t i = 0; i < c.refs.size(); ++i) {
            EXPECT_EQ(refs.at(i), SutraNumber::parse(c.refs[i])->padded()) << what;
            EXPECT_FALSE(r.briefSteps[i].skLk.empty()) << what;
        }
        // A verb form ends a pada, and the end of the phrase asks about it; a stem is not asked about.
        const bool verbForm = std::string_view(c.question) == "1.4.013";
        EXPECT_EQ(asker.laterWords.empty(), !verbForm) << what;
        FixedAsker once(false);
        Engine::instance().sandhi(R(c.first), R(c.suffix), once);
        ASSERT_FALSE(once.askedRefs.empty()) << what;
        EXPECT_EQ(once.askedRefs.front(), std::string("Ref: ") + c.question) << what;
        EXPECT_EQ(once.asked.front(), c.first) << what;
    }
}

// sa, eṣa, sya before a vowel, as a pada, are the forms of saḥ, eṣaḥ, syaḥ there: refused,
// naming what the form with ḥ gives (sa eva, not saiva, which 6.1.134 keeps for verse). Inside one
// word and before a consonant they stay as they were.
TEST(StemSuffix, SaAndEsaBeforeAVowelAreAnsweredAsTypedWithTheirVisarga) {
    struct Case { const char* a; const char* b; const char* withVisarga; } cases[] = {
        {"sa", "eva", "sa eva, sayeva"}, {"eṣa", "eva", "eṣa eva, eṣayeva"}, {"sa", "ucyate", "sa ucyate, sayucyate"},
        {"sya", "eva", "sya eva, syayeva"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.a) + " + " + c.b;
        FixedAsker asPada(true);
        const FormResult typed = Engine::instance().sandhi(R(std::string(c.a) + "ḥ"), R(c.b), asPada);
        EXPECT_EQ(I(typed.form), c.withVisarga) << what;
        const FormResult r = Engine::instance().sandhi(R(c.a), R(c.b), asPada);
        EXPECT_FALSE(r.found) << what << " gave " << I(r.form);
        EXPECT_EQ(r.refusedBy, kSaEsaBeforeVowelName) << what;
        EXPECT_NE(I(r.shownResult).find(std::string("gives ") + c.withVisarga + "."), std::string::npos)
            << what << ": " << I(r.shownResult);
        EXPECT_EQ(asPada.askedRefs.back(), "Ref: 6.1.132") << what;
    }
    FixedAsker inside(false);
    EXPECT_EQ(I(Engine::instance().sandhi(R("sa"), R("eva"), inside).form), "seva");
    FixedAsker asPada(true);
    EXPECT_NE(Engine::instance().sandhi(R("sa"), R("gacchati"), asPada).refusedBy, kSaEsaBeforeVowelName);
}

// A typed final ṃ is read as the m it stands for (8.3.23 makes ṃ only before a consonant): the
// pair gets the answer of its m spelling, on both sides of "Is Pada", and its first step reads it.
TEST(StemSuffix, ATypedAnusvaraIsReadAsM) {
    struct Case { const char* a; const char* b; bool pada; const char* result; } cases[] = {
        {"ahaṃ", "abhavat", true, "ahamabhavat, ahamabhavad"}, {"idaṃ", "abhavat", true, "idamabhavat, idamabhavad"},
        {"ahaṃ", "abhavat", false, "ahamabhavat, ahamabhavad"}, {"ahaṃ", "cet", true, "ahaṃ cet, ahaṃ ced"},
        {"ahaṃ", "cet", false, "!8.3.24"}, {"ahaṃ", "atra", true, "0"}, {"ahaṃ", "atra", false, "0"},
        {"kiṃ", "sarati", false, "kiṃsarati"},
    };
    for (const Case& c : cases) {
        std::string asM = c.a;
        asM.replace(asM.size() - std::string("ṃ").size(), std::string::npos, "m");
        const std::string what = std::string(c.a) + " + " + c.b + (c.pada ? " [pada]" : " [inside a word]");
        test::FirstWordAsker asker(c.pada);
        const FormResult r = Engine::instance().sandhi(R(c.a), R(c.b), asker);
        test::expectResult(r, c.result, what);
        test::FirstWordAsker mAsker(c.pada);
        const FormResult m = Engine::instance().sandhi(R(asM), R(c.b), mAsker);
        EXPECT_EQ(I(r.form), I(m.form)) << what;
        EXPECT_EQ(I(r.shownResult), I(m.shownResult)) << what;
        if (r.found) {
            EXPECT_EQ(I(r.briefSteps.front().samyoga), std::string(c.a) + " + " + c.b) << what;
            EXPECT_EQ(I(r.briefSteps.front().rupaSiddhi), asM + " + " + c.b) << what;
        }
    }
}
