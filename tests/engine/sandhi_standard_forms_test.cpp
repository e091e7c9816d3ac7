// Sandhi of ordinary textbook pairs against the forms a standard grammar gives: every form the
// engine offers is right, and a pair the rule table cannot join is refused with what it lacks.
#include "engine/engine.h"
#include "engine/sandhi_results.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

#include <set>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;
using morvena::test::FixedAsker;

namespace {

// The alternatives of a result without the blanks that keep words apart in writing.
FormResult join(const std::string& a, const std::string& b, bool pada) {
    FixedAsker asker(pada);
    return Engine::instance().sandhi(R(a), R(b), asker);
}

} // namespace

TEST(SandhiStandardForms, EveryKindOfPairGivesTheStandardFormOrIsRefused) {
    // "Words" pairs are whole words (Is Pada: Yes); "no" pairs are joined inside one word. A result
    // beginning with "!" is a refusal, and the text after it is part of the reason given; "0" is a
    // pair no rule changes, which is not found and given no reason.
    struct Case { const char* a; const char* b; bool pada; const char* result; } cases[] = {
        // Vowels: savarṇa dīrgha, guṇa, vṛddhi, yaṇ, ayādi, pūrvarūpa, pararūpa.
        {"vidyā", "ālaya", true, "vidyālaya"}, {"muni", "īśa", true, "munīśa"},
        {"guru", "upadeśa", true, "gurūpadeśa"}, {"kavi", "indra", true, "kavīndra"},
        {"pitṛ", "ṛṇa", true, "pitṝṇa"}, {"nadī", "iha", true, "nadīha"},
        {"vadhū", "utsava", true, "vadhūtsava"}, {"sā", "api", true, "sāpi"},
        {"mahā", "ātman", true, "mahātman"}, {"laghu", "ūrmi", true, "laghūrmi"},
        {"sādhu", "ūrdhva", true, "sādhūrdhva"},
        {"deva", "indra", true, "devendra"}, {"gaṅgā", "udaka", true, "gaṅgodaka"},
        {"mahā", "utsava", true, "mahotsava"}, {"mahā", "ṛṣi", true, "maharṣi"},
        {"sura", "indra", true, "surendra"}, {"sura", "indra", false, "surendra"},
        {"tava", "eva", true, "tavaiva"}, {"sā", "eva", true, "saiva"},
        {"mahā", "oṣadhi", true, "mahauṣadhi"}, {"deva", "aiśvarya", true, "devaiśvarya"},
        {"iti", "ādi", true, "ityādi"}, {"su", "āgata", true, "svāgata"},
        {"nadī", "atra", true, "nadyatra"}, {"madhu", "ari", true, "madhvari"},
        {"pitṛ", "ājñā", true, "pitrājñā"},
        {"ne", "ana", false, "nayana"}, {"po", "ana", false, "pavana"},
        {"nai", "aka", false, "nāyaka"}, {"pau", "aka", false, "pāvaka"},
        // e, o, ai, au at a word end before a vowel: y or v, dropped or kept (8.3.19).
        {"hare", "iti", true, "hara iti, harayiti"}, {"prabho", "eva", true, "prabha eva, prabhaveva"},
        {"tasmai", "idam", true, "tasmā idam, tasmāyidam"}, {"tau", "iti", true, "tā iti, tāviti"},
        {"hare", "ava", true, "hare'va"}, {"viṣṇo", "atra", true, "viṣṇo'tra"},
        // Before a alone the avagraha stands where the a stood, after the joined form.
        {"te", "a", true, "te'"}, {"so", "a", true, "so'"}, {"rāmas", "a", true, "rāmo'"},
        // The a of ai and au is no a: no pūrvarūpa, no o of 6.1.113 before them.
        {"hare", "aiśvarya", true, "hara aiśvarya, harayaiśvarya"},
        {"viṣṇo", "auṣadha", true, "viṣṇa auṣadha, viṣṇavauṣadha"},
        {"rāmas", "aiśvarya", true, "rāma aiśvarya, rāmayaiśvarya"},
        {"rāmas", "auṣadha", true, "rāma auṣadha, rāmayauṣadha"},
        {"go", "indra", true, "gavendra"},
        {"upa", "ṛcchati", true, "upārcchati"}, {"pra", "ejate", true, "prejate"},
        // s after a: o before a voiced sound, a before another vowel.
        {"rāmas", "gacchati", true, "rāmo gacchati"}, {"śivas", "arcya", true, "śivo'rcya"},
        {"rāmas", "atra", true, "rāmo'tra"}, {"sas", "atra", true, "so'tra"},
        {"rāmas", "iti", true, "rāma iti, rāmayiti"},
        // s after ā: dropped before a vowel (or y) and before a voiced consonant.
        {"devās", "atra", true, "devā atra, devāyatra"}, {"rāmās", "iti", true, "rāmā iti, rāmāyiti"},
        {"devās", "gacchanti", true, "devā gacchanti"}, {"bālās", "vadanti", true, "bālā vadanti"},
        // s after other vowels: r before a voiced sound.
        {"haris", "gacchati", true, "harirgacchati"}, {"haris", "atra", true, "hariratra"},
        {"bhānus", "udeti", true, "bhānurudeti"}, {"gaus", "atra", true, "gauratra"},
        // s before voiceless sounds: visarga, s, ś, ṣ.
        {"rāmas", "karoti", true, "rāmaḥ karoti"}, {"rāmas", "patati", true, "rāmaḥ patati"},
        {"haris", "karoti", true, "hariḥ karoti"},
        {"rāmas", "ca", true, "rāmaśca"}, {"gurus", "ca", true, "guruśca"}, {"narās", "ca", true, "narāśca"},
        {"namas", "te", true, "namaste"}, {"devās", "tatra", true, "devāstatra"},
        {"rāmas", "ṭīkate", true, "rāmaṣṭīkate"}, {"haris", "ṭīkate", true, "hariṣṭīkate"},
        {"rāmas", "śete", true, "rāmaḥ śete, rāmaśśete"}, {"rāmas", "sarvatra", true, "rāmassarvatra, rāmaḥ sarvatra"},
        {"rāmaḥ", "tatra", true, "rāmastatra"},
        // A word's own r.
        {"punar", "ca", true, "punaśca"}, {"antar", "karaṇa", true, "antaḥkaraṇa"},
        {"prātar", "kāla", true, "prātaḥkāla"},
        // Final stops before vowels, voiced and voiceless sounds.
        {"vāk", "īśa", true, "vāgīśa"}, {"jagat", "īśa", true, "jagadīśa"}, {"ap", "ja", true, "abja"},
        {"sat", "ācāra", true, "sadācāra"}, {"ṣaṭ", "ānana", true, "ṣaḍānana"},
        {"vāk", "dāna", true, "vāgdāna"}, {"marut", "gaṇa", true, "marudgaṇa"}, {"dik", "gaja", true, "diggaja"},
        {"vāk", "jāla", true, "vāgjāla"},
        {"tat", "ca", true, "tacca"}, {"tad", "ca", true, "tacca"}, {"marut", "ca", true, "marucca"},
        {"kakubh", "ca", true, "kakupca"},
        {"sat", "jana", true, "sajjana"}, {"tat", "jala", true, "tajjala"}, {"jagat", "jananī", true, "jagajjananī"},
        {"tat", "ṭīkā", true, "taṭṭīkā"}, {"bṛhat", "ṭīkā", true, "bṛhaṭṭīkā"},
        {"tān", "jayati", true, "tāñjayati"},
        // Final m before a consonant.
        {"rāmam", "vande", true, "rāmaṃ vande"}, {"kim", "karoti", true, "kiṃ karoti"},
        // Refused: what the rule table lacks is named.
        {"punar", "rāma", true, "!8.3.14"}, {"kavis", "rāma", true, "!8.3.14"},
        {"sas", "gacchati", true, "!6.1.132"}, {"eṣas", "vadati", true, "!6.1.132"},
        {"bhos", "atra", true, "!8.3.17"},
        {"rāmaḥ", "gacchati", true, "rāmo gacchati"}, {"pitaḥ", "gacchati", true, "!type the s or r"},
        // A typed ḥ read as the word's own r, which stays before a voiced sound: the reading makes the form.
        {"punaḥ", "api", true, "punarapi"}, {"antaḥ", "ātmā", true, "antarātmā"}, {"prātaḥ", "eva", true, "prātareva"},
        {"punaḥ", "gacchati", false, "punargacchati"}, {"catuḥ", "mātā", true, "caturmātā"},
        {"punaḥ", "karoti", true, "punaḥ karoti"},
        // A word that may stand for s or r is asked for with its own two readings before the second word.
        {"ahaḥ", "gata", true, "!(aho gata from ahas, ahar gata from ahar)"},
        {"pitaḥ", "atra", false, "!(pito 'tra from pitas, pitar atra from pitar)"},
        {"gataḥ", "aiśvarya", true, "!(gata aiśvarya from gatas, gatar aiśvarya from gatar)"},
        // A typed word with two vowels side by side is no word: refused, never joined as two words'.
        {"āā", "indra", true, "!two vowels side by side"}, {"rāmāa", "iti", true, "!two vowels side by side"},
        {"rāmāa", "iti", false, "!two vowels side by side"}, {"deva", "uurmi", true, "!two vowels side by side"},
        // A visarga ends a word: one anywhere else is refused, never joined.
        {"rāmaḥḥ", "indra", true, "!visarga (ḥ) where none stands"},
        {"rāmaḥḥ", "indra", false, "!visarga (ḥ) where none stands"},
        {"raḥma", "indra", false, "!visarga (ḥ) where none stands"}, {"ḥa", "indra", true, "!visarga (ḥ) where none"},
        {"deva", "iḥndra", true, "!visarga (ḥ) where none stands"}, {"duḥkha", "ākula", false, "duḥkhākula"},
        // A phrase as the second word: its first word is no phrase end, so one whose final meets the
        // next word is refused (saccit gacchati was offered for saccid gacchati).
        {"sat", "cit gacchati", true, "!'cit' does not end the phrase"}, {"deva", "indras gacchati", true, "!does not end"},
        {"rāmas", "atra gacchati", true, "rāmo'tra gacchati"},
        // The first word is joined whole: a blank inside it is refused, not read as nothing.
        {"de va", "indra", true, "!holds a blank"}, {"de va", "indra", false, "!holds a blank"},
        {"vāc", "īśa", true, "!8.2.30"}, {"diś", "gaja", true, "!8.2.36"},
        {"vāk", "mayam", true, "!8.4.45"}, {"jagat", "nātha", true, "!8.4.45"},
        {"tat", "hita", true, "!8.4.62"}, {"tat", "śiva", true, "!8.4.63"}, {"tat", "śiva", false, "!8.4.63"},
        {"tat", "lābha", true, "!8.4.60"}, {"bhavān", "lokam", true, "!8.4.60"},
        {"tasmin", "eva", true, "!8.3.32"}, {"bhavān", "ca", true, "!8.3.7"},
        {"deva", "chāyā", true, "!6.1.73"}, {"pra", "nayati", true, "!8.4.14"},
        {"akṣa", "ūhinī", true, "!vārttika"}, {"pra", "ūḍha", true, "!vārttika"}, {"pra", "eṣa", true, "!vārttika"},
        {"sva", "īra", true, "!vārttika"}, {"daśa", "ṛṇa", true, "!vārttika"},
        {"sva", "icchā", true, "svecchā"}, {"pra", "eti", true, "praiti"},
        // Stops of unlike voice inside one word: 8.2.39 voices only a pada's final, and 8.4.53
        // voices the stop before a voiced one there (sajjana, not sacjana or tacjana).
        {"sat", "jana", true, "sajjana"}, {"sat", "jana", false, "sajjana"},
        {"tat", "ḍamaru", true, "taḍḍamaru"}, {"tat", "ḍamaru", false, "taḍḍamaru"},
        {"tat", "ca", false, "tacca"}, {"tat", "ṭīkā", false, "taṭṭīkā"},
        // More of every kind of vowel sandhi between words.
        {"deva", "ālaya", true, "devālaya"}, {"hima", "ālaya", true, "himālaya"},
        {"vidyā", "arthin", true, "vidyārthin"}, {"dharma", "artha", true, "dharmārtha"},
        {"sūrya", "asta", true, "sūryāsta"}, {"mahā", "āśaya", true, "mahāśaya"},
        {"ravi", "indra", true, "ravīndra"}, {"giri", "īśa", true, "girīśa"}, {"śrī", "īśa", true, "śrīśa"},
        {"lakṣmī", "īśa", true, "lakṣmīśa"}, {"mahī", "indra", true, "mahīndra"},
        {"bhānu", "udaya", true, "bhānūdaya"}, {"su", "ukti", true, "sūkti"},
        {"sindhu", "ūrmi", true, "sindhūrmi"}, {"hotṛ", "ṛkāra", true, "hotṝkāra"},
        {"mahā", "indra", true, "mahendra"}, {"rāja", "indra", true, "rājendra"},
        {"gaja", "indra", true, "gajendra"}, {"nara", "indra", true, "narendra"},
        {"hita", "upadeśa", true, "hitopadeśa"}, {"sūrya", "udaya", true, "sūryodaya"},
        {"candra", "udaya", true, "candrodaya"}, {"mahā", "ūrmi", true, "mahormi"},
        {"yathā", "ucita", true, "yathocita"}, {"gaṅgā", "ūrmi", true, "gaṅgormi"},
        {"rāja", "ṛṣi", true, "rājarṣi"}, {"deva", "ṛṣi", true, "devarṣi"},
        {"brahma", "ṛṣi", true, "brahmarṣi"}, {"sapta", "ṛṣi", true, "saptarṣi"},
        {"mahā", "īśa", true, "maheśa"}, {"ramā", "īśa", true, "rameśa"},
        {"parama", "īśvara", true, "parameśvara"}, {"gaṇa", "īśa", true, "gaṇeśa"},
        {"tava", "ḷkāra", true, "tavalkāra"}, {"eka", "eka", true, "ekaika"}, {"sadā", "eva", true, "sadaiva"},
        {"mahā", "aiśvarya", true, "mahaiśvarya"}, {"jala", "ogha", true, "jalaugha"},
        {"vana", "oṣadhi", true, "vanauṣadhi"}, {"mahā", "audārya", true, "mahaudārya"},
        {"tathā", "eva", true, "tathaiva"}, {"upa", "eti", true, "upaiti"},
        {"pra", "edhate", true, "praidhate"}, {"prati", "eka", true, "pratyeka"},
        {"yadi", "api", true, "yadyapi"}, {"iti", "ukta", true, "ityukta"}, {"anu", "aya", true, "anvaya"},
        {"manu", "antara", true, "manvantara"}, {"guru", "ājñā", true, "gurvājñā"},
        {"mātṛ", "ājñā", true, "mātrājñā"}, {"nadī", "ambu", true, "nadyambu"},
        {"devī", "artha", true, "devyartha"}, {"vadhū", "āgama", true, "vadhvāgama"},
        // e, o, ai, au at a word end; a taken up after e or o.
        {"hare", "e", true, "hara e, haraye"}, {"viṣṇo", "iha", true, "viṣṇa iha, viṣṇaviha"},
        {"tau", "ekadā", true, "tā ekadā, tāvekadā"}, {"gurau", "iha", true, "gurā iha, gurāviha"},
        {"vane", "atra", true, "vane'tra"}, {"ko", "api", true, "ko'pi"}, {"te", "api", true, "te'pi"},
        {"grāme", "api", true, "grāme'pi"}, {"guro", "atra", true, "guro'tra"},
        // A prefix in a or ā before a verb: pararūpa (6.1.94) and ār (6.1.91); before a noun in ṛ the
        // table cannot tell 6.1.91 from 6.1.92 and refuses.
        {"upa", "oṣati", true, "upoṣati"}, {"pra", "ṛcchati", true, "prārcchati"},
        {"upa", "ṛṣati", true, "upārṣati"}, {"pra", "ṛṣati", true, "prārṣati"},
        {"parā", "ṛṣati", true, "parārṣati"}, {"ava", "ṛdhnoti", true, "avārdhnoti"},
        {"upa", "ṛṣabha", true, "!6.1.91"}, {"pra", "ṛṇa", true, "!vārttika"},
        // a or ā before om takes the om (6.1.95).
        {"rāma", "om", true, "rāmom"}, {"śivāya", "om", true, "śivāyom"}, {"śivāya", "oṃ", true, "śivāyoṃ"},
        {"kṛṣṇāya", "om", true, "kṛṣṇāyom"},
        // go before a vowel.
        {"go", "agra", true, "gavāgra"},
        // A final s after a, ā and the other vowels.
        {"rāmas", "vadati", true, "rāmo vadati"}, {"bālas", "hasati", true, "bālo hasati"},
        {"devas", "jayati", true, "devo jayati"}, {"manas", "ratha", true, "mano ratha"},
        {"devas", "atra", true, "devo'tra"}, {"kas", "api", true, "ko'pi"},
        {"rāmas", "uvāca", true, "rāma uvāca, rāmayuvāca"}, {"narās", "gacchanti", true, "narā gacchanti"},
        {"devās", "vadanti", true, "devā vadanti"}, {"bālās", "atra", true, "bālā atra, bālāyatra"},
        {"kavis", "ayam", true, "kavirayam"}, {"gurus", "vadati", true, "gururvadati"},
        {"munis", "gacchati", true, "munirgacchati"}, {"agnis", "atra", true, "agniratra"},
        {"śiśus", "hasati", true, "śiśurhasati"}, {"gaus", "gacchati", true, "gaurgacchati"},
        {"nadīs", "atra", true, "nadīratra"},
        // s before voiceless sounds; ṣ after the i or u of nis, dus, bahis, āvis, prādus before k, p
        // (8.3.41), never after a case ending's s (hariḥ karoti).
        {"rāmas", "khādati", true, "rāmaḥ khādati"}, {"kavis", "paṭhati", true, "kaviḥ paṭhati"},
        {"gurus", "karoti", true, "guruḥ karoti"}, {"bālas", "calati", true, "bālaścalati"},
        {"rāmas", "tiṣṭhati", true, "rāmastiṣṭhati"}, {"gurus", "tatra", true, "gurustatra"},
        {"dhanus", "ṭaṅkāra", true, "dhanuṣṭaṅkāra"}, {"haris", "śete", true, "hariśśete, hariḥ śete"},
        {"nis", "phala", true, "niṣphala"}, {"dus", "kṛta", true, "duṣkṛta"}, {"nis", "kāma", true, "niṣkāma"},
        {"āvis", "kṛta", true, "āviṣkṛta"}, {"bahis", "kṛta", true, "bahiṣkṛta"},
        {"dus", "kara", true, "duṣkara"}, {"prādus", "kṛta", true, "prāduṣkṛta"},
        {"nis", "pāpa", true, "niṣpāpa"}, {"dus", "karma", true, "duṣkarma"}, {"nir", "kāma", true, "niṣkāma"},
        {"dur", "kṛta", true, "duṣkṛta"}, {"gurus", "paṭhati", true, "guruḥ paṭhati"},
        // Pairs no rule changes: "Sandhi Not Found", saying so.
        {"punar", "atra", true, "0"}, {"punar", "gacchati", true, "0"}, {"antar", "gata", true, "0"},
        {"prātar", "eva", true, "0"},
        // Final stops between words.
        {"vāk", "atra", true, "vāgatra"}, {"sat", "guṇa", true, "sadguṇa"},
        {"ṣaṭ", "darśana", true, "ṣaḍdarśana"}, {"ṣaṭ", "ripu", true, "ṣaḍripu"},
        {"marut", "vega", true, "marudvega"}, {"vāk", "vilāsa", true, "vāgvilāsa"},
        {"dik", "ambara", true, "digambara"}, {"tat", "eva", true, "tadeva"}, {"etat", "api", true, "etadapi"},
        {"jagat", "guru", true, "jagadguru"}, {"bṛhat", "ratha", true, "bṛhadratha"},
        {"vāk", "pati", true, "0"}, {"tat", "para", true, "0"}, {"sat", "karma", true, "0"},
        {"ṣaṭ", "koṇa", true, "0"}, {"ut", "cāraṇa", true, "uccāraṇa"}, {"sat", "cit", true, "saccit, saccid"},
        {"ut", "ḍayana", true, "uḍḍayana"},
        // Refused between words: stops before nasals, h, l; nasals at a pada's end; aspirates moving.
        {"vāk", "maya", true, "!8.4.45"}, {"tat", "mātra", true, "!8.4.45"}, {"vāk", "hari", true, "!8.4.62"},
        {"tat", "laya", true, "!8.4.60"}, {"vidvān", "likhati", true, "!8.4.60"},
        // m and n at a pada's end.
        {"gṛham", "gacchati", true, "gṛhaṃ gacchati"}, {"tvam", "api", true, "0"},
        {"tasmin", "atra", true, "!8.3.32"}, {"rājan", "atra", true, "!8.3.32"},
        {"bhavān", "tatra", true, "!8.3.7"}, {"tān", "śatrūn", true, "!8.3.30"},
        {"mahān", "ḍamaru", true, "mahāṇḍamaru"}, {"śiva", "chāyā", true, "!6.1.73"},
        {"budh", "tatra", true, "!8.2.37"}, {"labh", "tatra", true, "laptatra"},
        {"kakubh", "tatra", true, "kakuptatra"}, {"tān", "tatra", true, "!8.3.7"}, {"ce", "ana", false, "cayana"},
        {"śe", "ana", false, "śayana"}, {"bho", "ana", false, "bhavana"}, {"gai", "aka", false, "gāyaka"},
        {"nau", "ika", false, "nāvika"}, {"hare", "e", false, "haraye"}, {"viṣṇo", "e", false, "viṣṇave"},
        {"guro", "e", false, "gurave"}, {"bhāno", "e", false, "bhānave"},
        // n becomes ṇ inside one word (8.4.1, 8.4.2), also a first part's final n (brahmaṇā); not
        // after t, th or with ṇ between (rathena, kṛṣṇena), nor without r, ṛ, ṣ (devena).
        {"rāma", "ina", false, "rāmeṇa"}, {"kara", "ina", false, "kareṇa"}, {"nara", "ina", false, "nareṇa"},
        {"mitra", "ina", false, "mitreṇa"}, {"puṣpa", "ina", false, "puṣpeṇa"},
        {"mūrkha", "ina", false, "mūrkheṇa"}, {"ratha", "ina", false, "rathena"},
        {"kṛṣṇa", "ina", false, "kṛṣṇena"}, {"deva", "ina", false, "devena"},
        {"phala", "ina", false, "phalena"}, {"hari", "nā", false, "hariṇā"}, {"guru", "nā", false, "guruṇā"},
        {"vāri", "nā", false, "vāriṇā"}, {"pitṝ", "nām", false, "pitṝṇām"},
        {"bhrātṝ", "nām", false, "bhrātṝṇām"}, {"gurū", "nām", false, "gurūṇām"},
        {"harī", "nām", false, "harīṇām"}, {"rāmā", "nām", false, "rāmāṇām"},
        {"brahman", "ā", false, "brahmaṇā"}, {"karman", "ā", false, "karmaṇā"},
        {"karman", "i", false, "karmaṇi"}, {"varman", "ā", false, "varmaṇā"}, {"carman", "ā", false, "carmaṇā"},
        // Inside a word no rule of a pada's end is cited: a nasal after a short vowel stays single and
        // n before t stays (rājani, hantum: nothing changes), n or m before a sibilant is ṃ (8.3.24),
        // m before a stop is refused with the rule that acts there; before ta the root's nasal goes
        // first (6.4.37: gata); the a of an stays after a conjunct in m or v (6.4.137: ātmanā), but
        // śvan is no stem of 6.4.137: it is refused naming 6.4.133, which makes śunā.
        {"rājan", "i", false, "0"}, {"rājan", "ā", false, "!6.4.134"}, {"ātman", "ā", false, "ātmanā"},
        {"śvan", "ā", false, "!6.4.133: śunā"},
        {"han", "tum", false, "0"}, {"man", "sya", false, "maṃsya"}, {"ram", "sya", false, "raṃsya"},
        {"yam", "sya", false, "yaṃsya"}, {"nam", "sya", false, "naṃsya"}, {"gam", "tum", false, "!8.3.24"},
        {"gam", "ta", false, "!6.4.37"}, {"yam", "ta", false, "!6.4.37"},
        // t and th after a voiced aspirate become dh (8.2.40), the aspirate a plain voiced stop
        // (8.4.53), never voiceless; before s the stop is voiceless (8.4.55). A root beginning with
        // b, g, d moves its aspiration before s and dhv (8.2.37), dhā is excepted: both refused. A
        // root that may take iṭ before ta is refused (kṣubhita, lubhita), as is budh before sya, whose
        // u takes guṇa first (7.3.86: bhotsyati). Before a verb ending a root of any gaṇa but the
        // second takes its vikaraṇa first (3.1.68: labhadhve), and is refused.
        {"labh", "ta", false, "labdha"}, {"labh", "tum", false, "labdhum"}, {"labh", "tvā", false, "labdhvā"},
        {"labh", "syate", false, "lapsyate"}, {"labh", "dhvam", false, "!3.1.68"},
        {"yudh", "ta", false, "yuddha"}, {"yudh", "tvā", false, "yuddhvā"}, {"budh", "ta", false, "buddha"},
        {"budh", "tvā", false, "buddhvā"}, {"dugh", "ta", false, "dugdha"}, {"rudh", "ta", false, "ruddha"},
        {"rudh", "tvā", false, "ruddhvā"}, {"sidh", "ta", false, "siddha"}, {"vṛdh", "ta", false, "vṛddha"},
        {"śudh", "ta", false, "śuddha"}, {"krudh", "ta", false, "kruddha"}, {"kṣubh", "ta", false, "!7.2.35"},
        {"lubh", "ta", false, "!7.2.35"}, {"stabh", "ta", false, "stabdha"}, {"rabh", "ta", false, "rabdha"},
        {"budh", "sya", false, "!7.3.86"}, {"dugh", "sya", false, "!8.2.37"},
        {"budh", "dhvam", false, "!3.1.68"}, {"dadh", "tas", false, "!3.1.68"},
        // Other stops inside a word: voiceless before voiceless (8.4.55), voiced before voiced (8.4.53).
        // ti after ad may be the verb's ending (atti) or ktin (2.4.36: jagdhi); after vid ta is na
        // (8.2.42: vinna). ad, of the second gaṇa, takes its endings without a vikaraṇa (2.4.72).
        {"ad", "tum", false, "attum"}, {"ad", "si", false, "atsi"}, {"ad", "tha", false, "attha"},
        {"ad", "ti", false, "!2.4.36"}, {"vid", "ta", false, "!8.2.42"}, {"pad", "sya", false, "patsya"},
        {"ap", "ja", false, "abja"},
        {"vāk", "dāna", false, "vāgdāna"},
        // A palatal, ś, ṣ or h inside a word changes only before a stop or a sibilant; a stop before a
        // nasal stays (8.4.45 is a pada's); s after i, u, ṛ, k inside a word is refused (8.3.59).
        {"vāc", "ā", false, "0"}, {"diś", "ā", false, "0"}, {"vac", "mi", false, "0"},
        {"vac", "tha", false, "!8.2.30"}, {"lih", "ta", false, "!8.2.31"}, {"vāk", "mayam", false, "!8.4.45"},
        {"hari", "su", false, "!8.3.59"}, {"vāk", "su", false, "!8.3.59"}, {"pitṛ", "su", false, "!8.3.59"},
        {"hari", "su", true, "!8.3.59"}, {"marut", "su", false, "0"}, {"rāmā", "su", false, "0"},
        {"kakubh", "su", false, "kakupsu"},
        // Vowels inside a word.
        {"nadī", "au", false, "nadyau"}, {"vadhū", "au", false, "vadhvau"}, {"dhenu", "ā", false, "!7.1.73"},
        {"mati", "ā", false, "!7.3.120"}, {"nadī", "ā", false, "nadyā"}, {"vadhū", "ā", false, "vadhvā"},
        {"nadī", "ai", false, "nadyai"}, {"dhenu", "ai", false, "dhenvai"}, {"vadhū", "ai", false, "vadhvai"},
        {"nadī", "ām", false, "!7.1.54"}, {"vadhū", "ām", false, "!7.3.116"}, {"rāma", "au", false, "!7.1.19"},
        {"deva", "au", false, "!7.1.19"}, {"phala", "ī", false, "phale"}, {"gaṅgā", "udaka", false, "gaṅgodaka"},
        {"mahā", "ṛṣi", false, "maharṣi"}, {"su", "āgata", false, "svāgata"}, {"rāma", "om", false, "rāmom"},
        {"manas", "ā", false, "0"}, {"kavi", "ṛṣi", true, "kavyṛṣi"},
    };
    for (const Case& c : cases) {
        const FormResult r = join(c.a, c.b, c.pada);
        test::expectResult(r, c.result, std::string(c.a) + " + " + c.b + (c.pada ? "" : " (within a word)"),
                           test::FormCompare::Alternatives);
    }
}

TEST(SandhiStandardForms, ConsonantRulesActOnlyWhereAllTheirConditionsHold) {
    // Each rule at its edges: where it must act and, beside it, where one of its conditions fails
    // (the sounds, inside a word or at a pada's end, which words). Where the pair cannot show a
    // condition the pair is refused naming the sūtra ("!"); "0" is a pair no rule changes.
    struct Case { const char* a; const char* b; bool pada; const char* result; } cases[] = {
        // 8.3.35 keeps the visarga before a stop that a sibilant follows, against 8.3.41 too; before
        // a stop alone 8.3.41 makes the ṣ of nis and dus.
        {"nis", "kṣetram", true, "niḥ kṣetram"}, {"dus", "kṣetram", true, "duḥ kṣetram"},
        {"nis", "kṣatriya", true, "niḥ kṣatriya"}, {"nir", "kṣetram", true, "niḥ kṣetram"},
        {"nis", "phala", true, "niṣphala"}, {"dus", "kṛta", true, "duṣkṛta"},
        // n before a stop inside a word: no natva before bh, and the nasal of the stop's class the
        // table lacks (8.3.24, 8.4.58); before t it is n already, before a sibilant ṃ.
        {"tān", "karoti", false, "!8.3.24"}, {"bhavān", "bala", false, "!8.4.58"}, {"tān", "karoti", true, "0"},
        {"han", "tum", false, "0"}, {"man", "sya", false, "maṃsya"}, {"brahman", "ā", false, "brahmaṇā"},
        // A stem's final n: dropped at a pada's end (8.2.7), which the table lacks and cannot tell
        // from a vocative's n; before bh inside a word 8.3.24 and 8.4.58. Not the n of a locative in
        // -smin or of a word in -ān.
        {"brahman", "bhis", false, "!8.2.7"}, {"karman", "bhyām", false, "!8.2.7"},
        {"brahman", "bhis", true, "!8.2.7"}, {"rājan", "bhis", true, "!8.2.7"}, {"yogin", "bhis", true, "!8.2.7"},
        {"rājan", "jayati", true, "!8.2.7"}, {"rājan", "jayati", false, "rājañjayati"},
        {"tasmin", "jane", true, "tasmiñjane"}, {"tān", "jayati", true, "tāñjayati"},
        {"rājan", "atra", true, "!8.3.32"}, {"tān", "tatra", true, "!8.3.7"}, {"ahan", "bhis", true, "!8.2.68"},
        {"ahan", "su", false, "!8.2.68"},
        // ṇ before n: 8.4.41 makes it ṇṇ, which natva alone does not; before the ending nām the stem
        // is a pada (1.4.17).
        {"brahman", "na", false, "!8.4.41"}, {"karman", "na", false, "!8.4.41"}, {"brahman", "nām", false, "!7.1.54"},
        {"karman", "ā", false, "karmaṇā"},
        // 8.4.39: no natva after kṣubh and tṛp; dus is no upasarga for natva (durnayati).
        {"kṣubh", "nāti", false, "0"}, {"kṣubh", "na", false, "0"}, {"tṛp", "nu", false, "0"},
        {"kṣobh", "ana", false, "kṣobhaṇa"}, {"tarp", "ana", false, "tarpaṇa"},
        {"dur", "nayati", false, "0"}, {"dus", "nayati", true, "durnayati"}, {"hari", "nā", false, "hariṇā"},
        // 8.4.14: the n of a root after nis or nir may become ṇ; refused as after pra.
        {"nis", "nayati", true, "!8.4.14"}, {"nis", "namati", true, "!8.4.14"}, {"nir", "nayati", true, "!8.4.14"},
        // 6.4.3 before the genitive plural ending nām only, inside one word; tri takes traya
        // (7.1.53), a stem in a consonant is a pada before nām (1.4.17), and after e, o, ai, au
        // the ending is ām (7.1.54: gavām, nāvām).
        {"rāma", "nām", false, "rāmāṇām"}, {"deva", "nām", false, "devānām"}, {"guru", "nām", false, "gurūṇām"},
        {"rāma", "nāma", true, "0"}, {"deva", "nāma", false, "0"}, {"hari", "nāmāni", true, "0"}, {"guru", "nāma", true, "0"},
        {"rāma", "nām", true, "!6.4.3"}, {"tri", "nām", false, "!trayāṇām"}, {"ṣaṣ", "nām", false, "!7.1.55"},
        {"nau", "nām", false, "!7.1.54"}, {"rai", "nām", false, "!7.1.54"},
        // A case ending after its stem: refused where the stem or the ending changes first and the
        // bare sandhi is the form of no gender; joined where it is some gender's form.
        {"hari", "e", false, "!7.3.111"}, {"guru", "i", false, "!7.3.119"}, {"hari", "am", false, "!6.1.107"},
        {"madhu", "au", false, "!6.1.102"}, {"mati", "ā", false, "!7.1.73"}, {"hari", "os", false, "!7.1.73"},
        {"pitṛ", "am", false, "!7.3.110"}, {"pitṛ", "i", false, "!7.3.110"}, {"pitṛ", "ā", false, "pitrā"},
        {"ramā", "au", false, "!7.1.18"}, {"ramā", "ā", false, "!7.3.105"}, {"ramā", "am", false, "ramām"},
        {"go", "am", false, "!6.1.93"}, {"go", "au", false, "!7.1.90"}, {"nau", "au", false, "nāvau"},
        {"viṣṇo", "e", false, "viṣṇave"}, {"nadī", "am", false, "!6.1.107"}, {"nadī", "as", false, "nadyas"},
        {"rāma", "ā", false, "!7.1.12"}, {"rāma", "ām", false, "!7.1.54"}, {"rāma", "am", false, "rāmam"},
        {"brahman", "am", false, "!6.4.8"}, {"karman", "au", false, "!7.1.19"}, {"brahman", "ā", false, "brahmaṇā"},
        {"rājan", "su", false, "!8.2.7"}, {"ap", "bhis", false, "!7.4.48"}, {"hari", "e", true, "!7.3.111"},
        // 6.4.24: a root's nasal before its final goes before a suffix with the marker k; before tum
        // it stays, and the d between n and dh may go (8.4.65: banddhum, bandhum). stambh of the
        // first gaṇa takes iṭ (stambhita).
        {"bandh", "ta", false, "!6.4.24"}, {"stambh", "ta", false, "!7.2.35"}, {"bandh", "tvā", false, "!6.4.24"},
        {"bandh", "ta", true, "!6.4.24"}, {"bandh", "tum", false, "!8.4.65"}, {"labh", "ta", false, "labdha"},
        // 8.4.61: after ud the s of sthā and stambh becomes th; not after other words, not other s.
        {"ud", "sthāsyati", true, "!8.4.61"}, {"ud", "stambhate", true, "!8.4.61"}, {"ut", "sthāna", false, "!8.4.61"},
        {"ud", "tiṣṭhati", true, "uttiṣṭhati"}, {"pra", "sthāna", true, "0"},
        // A sibilant before a voiced stop inside a word becomes that stop (8.4.40, 8.4.53): refused;
        // at a pada's end the s takes ru.
        {"rāmas", "jayati", false, "!8.4.53"}, {"haris", "ḍamaru", false, "!8.4.53"},
        {"rāmas", "jayati", true, "rāmo jayati"}, {"haris", "jayati", true, "harirjayati"},
        // A final s of the second word takes ru at the end of the phrase as the first word's does.
        {"payas", "bhis", true, "payobhiḥ"}, {"rāmas", "gacchantas", true, "rāmo gacchantaḥ"},
        {"tat", "bhavatas", true, "tadbhavataḥ"},
        // Before the ending su after i or u, the s of su becomes ṣ across the visarga (8.3.58).
        {"havis", "su", true, "!8.3.58"}, {"havis", "su", false, "!8.3.59"}, {"gir", "su", true, "!8.3.16"},
        // The second word ends a pada: a final palatal, ś, h or two consonants change there (8.2.30,
        // 8.2.36, 8.2.31, 8.2.23); a first word of two final consonants keeps the first (8.2.23).
        {"rāma", "vāc", true, "!8.2.30"}, {"rāma", "diś", true, "!8.2.36"}, {"deva", "lih", true, "!8.2.31"},
        {"rāma", "vāk", true, "rāma vāk, rāma vāg"}, {"ūrk", "tatra", true, "0"},
        {"rāmas", "dviṣ", true, "rāmo dviṭ, rāmo dviḍ"},
        {"kṣai", "dhrañj", true, "!8.2.23"}, {"stambh", "tatra", true, "!8.2.23"}, {"ūrj", "tatra", true, "!8.2.30"},
        // The ending s of one sound after a consonant goes (6.1.68): never "manaḥḥ".
        {"manas", "s", true, "!6.1.68"}, {"rājan", "s", false, "!6.1.68"}, {"rāma", "s", true, "!7.1.24"},
    };
    for (const Case& c : cases) {
        const FormResult r = join(c.a, c.b, c.pada);
        test::expectResult(r, c.result, std::string(c.a) + " + " + c.b + (c.pada ? "" : " (within a word)"),
                           test::FormCompare::Alternatives);
    }
}

TEST(SandhiStandardForms, EachStepCitesTheSutraThatMadeItsChange) {
    // The brief steps: each change once, by its own sūtra, in order; none for a change a rule
    // did not make (maharṣi is guṇa alone, not 6.1.128 first).
    struct Case { const char* a; const char* b; std::vector<std::string> refs; bool pada = true; } cases[] = {
        {"rāmas", "iti", {"8.2.066", "8.3.017", "8.3.019"}},
        {"devās", "gacchanti", {"8.2.066", "8.3.017", "8.3.022"}},
        {"hare", "iti", {"6.1.078", "8.3.019"}},
        {"rāmam", "vande", {"8.3.023"}},
        {"namas", "te", {"8.2.066", "8.3.015", "8.3.034"}},
        {"rāmas", "ca", {"8.2.066", "8.3.015", "8.3.034", "8.4.040"}},
        {"rāmas", "śete", {"8.2.066", "8.3.015", "8.3.034", "8.3.036", "8.4.040"}},
        {"rāmas", "ṭīkate", {"8.2.066", "8.3.015", "8.3.034", "8.4.041"}},
        {"punar", "ca", {"8.3.015", "8.3.034", "8.4.040"}},
        {"tat", "ca", {"8.4.040"}},
        {"tad", "ca", {"8.4.040", "8.4.055"}},
        {"kakubh", "ca", {"8.4.055"}},
        {"sat", "jana", {"8.2.039", "8.4.040"}},
        {"tat", "ṭīkā", {"8.4.041"}},
        {"vāk", "īśa", {"8.2.039"}},
        {"mahā", "ṛṣi", {"6.1.087"}}, {"deva", "ṛṣi", {"6.1.087"}},
        {"nis", "phala", {"8.2.066", "8.3.015", "8.3.041"}}, {"nir", "kāma", {"8.3.015", "8.3.041"}},
        {"haris", "karoti", {"8.2.066", "8.3.015"}},
        {"upa", "ṛṣati", {"6.1.091"}}, {"pra", "ṛcchati", {"6.1.091"}},
        {"rāma", "om", {"6.1.095"}}, {"śivāya", "oṃ", {"6.1.095"}},
        {"vāk", "dāna", {"8.2.039"}}, {"vāk", "dāna", {"8.4.053"}, false},
        {"labh", "ta", {"8.2.040", "8.4.053"}, false}, {"yudh", "tvā", {"8.2.040", "8.4.053"}, false},
        {"labh", "syate", {"8.4.055"}, false}, {"sat", "jana", {"8.4.040", "8.4.053"}, false},
        {"rāma", "ina", {"6.1.087", "8.4.002"}, false}, {"brahman", "ā", {"6.4.137", "8.4.002"}, false},
        {"pitṝ", "nām", {"8.4.001"}, false}, {"man", "sya", {"8.3.024"}, false},
    };
    for (const Case& c : cases) {
        const FormResult r = join(c.a, c.b, c.pada);
        std::vector<std::string> refs;
        for (const SiddhiStep& s : r.briefSteps)
            if (!s.ref.empty())
                refs.push_back(s.ref);
        EXPECT_EQ(refs, c.refs) << c.a << " + " << c.b;
        EXPECT_FALSE(r.stoppedByCap) << c.a << " + " << c.b;
        // Every ticked detail step is one of the brief steps, and no sūtra is ticked twice in a row.
        std::string previous;
        for (const SiddhiStep& s : r.detailSteps)
            if (s.ok && !s.ref.empty()) {
                EXPECT_NE(s.ref, previous) << c.a << " + " << c.b;
                previous = s.ref;
            }
    }
}

TEST(SandhiStandardForms, ACaseEndingAfterItsStemCitesWhatItsDeclensionCites) {
    // A case ending typed after its stem (joined inside one word) takes the steps the declension
    // and the Kaumudī give: 6.1.107 for am, not 6.1.97 or 6.1.101 (rāmam, ramām); 6.1.105 before
    // au and as after a long ī or ū, which keeps off 6.1.102 (nadyau, as rāmau shows 6.1.104);
    // 6.4.137, which keeps the a of an after a conjunct in m or v (brahmaṇā). Beside them, pairs
    // where none of them acts.
    struct Case { const char* a; const char* b; const char* result; std::vector<std::string> refs; } cases[] = {
        {"rāma", "am", "rāmam", {"6.1.107"}},
        {"ramā", "am", "ramām", {"6.1.107"}},
        {"gopā", "am", "gopām", {"6.1.107"}},
        {"śrī", "am", "śriyam", {"6.4.077"}},
        {"nadī", "au", "nadyau", {"6.1.105", "6.1.077"}},
        {"vadhū", "au", "vadhvau", {"6.1.105", "6.1.077"}},
        {"nadī", "as", "nadyas", {"6.1.105", "6.1.077"}},
        {"bhū", "as", "bhuvas", {"6.1.105", "6.4.077"}},
        {"nadī", "ā", "nadyā", {"6.1.077"}},
        {"vadhū", "os", "vadhvos", {"6.1.077"}},
        {"brahman", "ā", "brahmaṇā", {"6.4.137", "8.4.002"}},
        {"ātman", "e", "ātmane", {"6.4.137"}},
        {"yajvan", "os", "yajvanos", {"6.4.137"}},
        // Not after a word that only begins like an ending.
        {"rāma", "amṛtam", "rāmamṛtam", {"6.1.097"}},
        {"nadī", "aurasa", "nadyaurasa", {"6.1.077"}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.a) + " + " + c.b;
        const FormResult r = join(c.a, c.b, false);
        ASSERT_TRUE(r.found) << what << ": " << I(r.shownResult);
        EXPECT_EQ(I(r.form), c.result) << what;
        EXPECT_EQ(morvena::test::briefRefs(r), c.refs) << what;
    }
}

TEST(SandhiStandardForms, TheStepsOfTheTripadiStandInItsOrder) {
    // A rule of 8.2 to 8.4 sees nothing a later one made (8.2.1): the step of 8.2.39 on the end of
    // the phrase stands before those of 8.3 and 8.4 where the words meet, and each step shows the
    // form it makes from the one before (the end as 8.2.39 made it). The forms are the same.
    struct Case {
        const char* a;
        const char* b;
        const char* result;
        std::vector<std::pair<std::string, std::string>> steps; // sūtra, form of the step
        bool pada = true;
        bool joinedWordIsPada = false; // the word the join makes, asked about at the phrase's end
    } cases[] = {
        {"sat", "cit", "saccit, saccid", {{"8.2.039", "sat + cid"}, {"8.4.040", "sa + c + cid"}, {"8.4.056", "sacci + t"}}},
        {"kim", "cit", "kiṃ cit, kiṃ cid", {{"8.2.039", "kim + cid"}, {"8.3.023", "ki + ṃ + cid"}, {"8.4.056", "kiṃ ci + t"}}},
        {"rāmaḥ", "ṣaṭ", "rāmaṣṣaṭ, rāmaṣṣaḍ, rāmaḥ ṣaṭ, rāmaḥ ṣaḍ",
         {{"", "rāmas + ṣaṭ"}, {"8.2.039", "rāmas + ṣaḍ"}, {"8.2.066", "rāma + r + ṣaḍ"}, {"8.3.015", "rāma + ḥ + ṣaḍ"},
          {"8.3.034", "rāma + s + ṣaḍ"}, {"8.3.036", "rāma + s + ṣaḍ, rāmaḥ ṣaḍ"}, {"8.4.041", "rāma + ṣ + ṣaḍ"},
          {"8.4.056", "rāmaḥ ṣa + ṭ"}}},
        {"rāmas", "pibantas", "rāmaḥ pibantaḥ",
         {{"8.2.066", "rāma + r + pibantas"}, {"8.2.066", "rāmar + pibantar"}, {"8.3.015", "rāma + ḥ + pibantar"},
          {"8.3.015", "rāmaḥ pibantaḥ"}}},
        // Already in order: 8.2.39 where the words meet, 6.1 before the end of the phrase.
        {"sat", "jana", "sajjana", {{"8.2.039", "sa + d + jana"}, {"8.4.040", "sa + j + jana"}}},
        {"rāmas", "gacchantas", "rāmo gacchantaḥ",
         {{"8.2.066", "rāma + r + gacchantas"}, {"6.1.114", "rāma + u + gacchantas"}, {"6.1.087", "rām + o + gacchantas"},
          {"8.2.066", "rāmo gacchantar"}, {"8.3.015", "rāmo gacchantaḥ"}}},
        // Inside one word 8.4.37 keeps the final n of pitṝn, before 8.4.55 where the two meet.
        {"kakubh", "pitṝn", "kakuppitṝn", {{"8.4.037", "kakubh + pitṝn"}, {"8.4.055", "kaku + p + pitṝn"}}, false},
        // A second word typed with a voiced final: 8.2.39 leaves it voiced, 8.4.56 makes it
        // voiceless optionally, once, and 8.2.39 does not see what 8.4.56 made.
        {"rāma", "marud", "rāma marut, rāma marud", {{"8.4.056", "rāma maru + t"}}},
        {"hari", "ṣaḍ", "hari ṣaṭ, hari ṣaḍ", {{"8.4.056", "hari ṣa + ṭ"}}},
        {"deva", "sampad", "deva sampat, deva sampad", {{"8.4.056", "deva sampa + t"}}},
        // Before ś the visarga kept by 8.3.36 is the option beside the s of 8.3.34, taken before
        // 8.4.40 makes that s ś.
        {"rāmas", "śete", "rāmaśśete, rāmaḥ śete",
         {{"8.2.066", "rāma + r + śete"}, {"8.3.015", "rāma + ḥ + śete"}, {"8.3.034", "rāma + s + śete"},
          {"8.3.036", "rāma + s + śete, rāmaḥ śete"}, {"8.4.040", "rāma + ś + śete"}}},
        {"hariḥ", "śivaḥ", "hariśśivaḥ, hariḥ śivaḥ",
         {{"", "haris + śivaḥ"}, {"8.2.066", "hari + r + śivaḥ"}, {"8.3.015", "hari + ḥ + śivaḥ"},
          {"8.3.034", "hari + s + śivaḥ"}, {"8.3.036", "hari + s + śivaḥ, hariḥ śivaḥ"}, {"8.4.040", "hari + ś + śivaḥ"}}},
        {"tatas", "śaśī", "tataśśaśī, tataḥ śaśī",
         {{"8.2.066", "tata + r + śaśī"}, {"8.3.015", "tata + ḥ + śaśī"}, {"8.3.034", "tata + s + śaśī"},
          {"8.3.036", "tata + s + śaśī, tataḥ śaśī"}, {"8.4.040", "tata + ś + śaśī"}}},
        // So before s and ṣ, where 8.4.41 makes the s ṣ.
        {"rāmaḥ", "sarati", "rāmassarati, rāmaḥ sarati",
         {{"", "rāmas + sarati"}, {"8.2.066", "rāma + r + sarati"}, {"8.3.015", "rāma + ḥ + sarati"},
          {"8.3.034", "rāma + s + sarati"}, {"8.3.036", "rāma + s + sarati, rāmaḥ sarati"}}},
        {"rāmaḥ", "ṣaṇḍaḥ", "rāmaṣṣaṇḍaḥ, rāmaḥ ṣaṇḍaḥ",
         {{"", "rāmas + ṣaṇḍaḥ"}, {"8.2.066", "rāma + r + ṣaṇḍaḥ"}, {"8.3.015", "rāma + ḥ + ṣaṇḍaḥ"},
          {"8.3.034", "rāma + s + ṣaṇḍaḥ"}, {"8.3.036", "rāma + s + ṣaṇḍaḥ, rāmaḥ ṣaṇḍaḥ"},
          {"8.4.041", "rāma + ṣ + ṣaṇḍaḥ"}}},
        // 8.2.39 on the end of the phrase goes before 8.2.66 where the words meet, over the steps
        // of 6.1 that act on 8.2.66's r.
        {"devas", "vāk", "devo vāk, devo vāg",
         {{"8.2.039", "devas + vāg"}, {"8.2.066", "deva + r + vāg"}, {"6.1.114", "deva + u + vāg"},
          {"6.1.087", "dev + o + vāg"}, {"8.4.056", "devo vā + k"}}},
        // Two words that stay apart are apart in every step.
        {"rāma", "yāvat", "rāma yāvat, rāma yāvad", {{"8.2.039", "rāma yāvad"}, {"8.4.056", "rāma yāva + t"}}},
        {"rāma", "triṣṭubh", "rāma triṣṭup, rāma triṣṭub", {{"8.2.039", "rāma triṣṭub"}, {"8.4.056", "rāma triṣṭu + p"}}},
        // Inside one word natva (8.4.1, 8.4.2) comes before 8.4.56 on the end of the phrase.
        {"rāma", "nayanāt", "rāmaṇayanāt, rāmaṇayanād",
         {{"8.2.039", "rāmanayanād"}, {"8.4.002", "rāmaṇayanād"}, {"8.4.056", "rāmaṇayanā + t"}}, false, true},
        {"rāma", "vanāt", "rāmavaṇāt, rāmavaṇād",
         {{"8.2.039", "rāmavanād"}, {"8.4.002", "rāmavaṇād"}, {"8.4.056", "rāmavaṇā + t"}}, false, true},
        {"pitṛ", "nāmāt", "pitṛṇāmāt, pitṛṇāmād",
         {{"8.2.039", "pitṛnāmād"}, {"8.4.001", "pitṛṇāmād"}, {"8.4.056", "pitṛṇāmā + t"}}, false, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.a) + " + " + c.b;
        test::FirstWordAsker firstWord(c.pada);
        const FormResult r = c.joinedWordIsPada ? Engine::instance().sandhi(R(c.a), R(c.b), firstWord) : join(c.a, c.b, c.pada);
        ASSERT_TRUE(r.found) << what << ": " << I(r.shownResult);
        EXPECT_EQ(I(r.form), c.result) << what;
        std::vector<std::pair<std::string, std::string>> steps;
        for (const SiddhiStep& s : r.briefSteps)
            if (!s.ref.empty() || !s.rule.empty())
                steps.emplace_back(s.ref, I(s.rupaSiddhi));
        EXPECT_EQ(steps, c.steps) << what;
        // 8.4.56 reads the final that 8.2.39 made on the end of the phrase (d, not the typed t),
        // in its equation and its pair.
        std::string voiced;
        for (const SiddhiStep& s : r.briefSteps) {
            const std::string eq = I(s.equation);
            if (s.ref == "8.2.039" && eq.find(" + -  ") != std::string::npos)
                voiced = eq.substr(eq.rfind(' ') + 1);
            else if (s.ref == "8.4.056" && !voiced.empty()) {
                EXPECT_EQ(eq.substr(0, eq.find(" + ")), voiced) << what << ": " << eq;
                const std::string pair = I(s.samyoga);
                EXPECT_EQ(pair.substr(0, pair.find_last_not_of(" +") + 1).ends_with(voiced), true) << what << ": " << pair;
            }
        }
        // The packed rows carry the same steps, with their letters in order.
        ASSERT_EQ(r.briefRows.size(), r.briefSteps.size()) << what;
        for (std::size_t i = 0; i < r.briefSteps.size(); ++i) {
            EXPECT_EQ(r.briefSteps[i].sl, std::string(1, static_cast<char>('A' + i))) << what;
            EXPECT_EQ(r.briefRows[i], packBriefRow(r.briefSteps[i])) << what;
        }
    }
}

// A vowel-final first word before a word whose own end changes at the end of the phrase (8.2.39,
// 8.4.56; 8.2.66, 8.3.15), where no rule acts where the two meet: the words stand apart only where
// the first is a pada, so the first word is asked about (citing 1.4.14). Answered No the pair is
// one word and its forms hold no blank; answered Yes they stand apart.
TEST(SandhiStandardForms, AJoinAnsweredNoIsOneWord) {
    struct Case { const char* a; const char* b; const char* no; const char* yes; } cases[] = {
        {"rāma", "yāvat", "rāmayāvat, rāmayāvad", "rāma yāvat, rāma yāvad"},
        {"acyuta", "yāvat", "acyutayāvat, acyutayāvad", "acyuta yāvat, acyuta yāvad"},
        {"deva", "vāk", "devavāk, devavāg", "deva vāk, deva vāg"},
        {"tanu", "vāk", "tanuvāk, tanuvāg", "tanu vāk, tanu vāg"},
        {"mitrāṇi", "cet", "mitrāṇicet, mitrāṇiced", "mitrāṇi cet, mitrāṇi ced"},
        {"rāma", "marud", "rāmamarut, rāmamarud", "rāma marut, rāma marud"},
        {"ca", "dhanus", "cadhanuḥ", "ca dhanuḥ"},
    };
    // The answer given about the first word, Yes about the word the join made (as morvena-derive's
    // --pada); the questions about the first word are kept.
    struct Asker : PadaAsker {
        bool answer;
        std::vector<std::string> asked, askedRefs;
        explicit Asker(bool a) : answer(a) {}
        bool askIsPada(const PadaQuestion& q) override {
            if (!q.aboutFirstWord)
                return true;
            asked.push_back(I(q.word));
            askedRefs.push_back(q.ruleLines[0]);
            return answer;
        }
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.a) + " + " + c.b;
        for (const bool pada : {false, true}) {
            Asker asker(pada);
            const FormResult r = Engine::instance().sandhi(R(c.a), R(c.b), asker);
            ASSERT_TRUE(r.found) << what << ": " << I(r.shownResult);
            EXPECT_EQ(I(r.form), pada ? c.yes : c.no) << what << (pada ? " (Yes)" : " (No)");
            EXPECT_EQ(I(r.shownResult), I(r.form)) << what;
            // The row of the final form, as the result list and the grid show it.
            ASSERT_FALSE(r.briefSteps.empty()) << what;
            EXPECT_EQ(I(r.briefSteps.back().samyoga), I(r.form)) << what;
            EXPECT_EQ(I(r.detailSteps.back().samyoga), I(r.form)) << what;
            // Every step shows the words as the form writes them: apart answered Yes, one word
            // answered No (the first step's pair aside).
            const std::string joined = std::string(c.a) + c.b[0], apart = std::string(c.a) + " " + c.b[0];
            for (const std::vector<SiddhiStep>* steps : {&r.briefSteps, &r.detailSteps})
                for (const SiddhiStep& s : *steps)
                    for (const std::string& text : {I(s.samyoga), I(s.rupaSiddhi)})
                        EXPECT_EQ(text.find(pada ? joined : apart), std::string::npos)
                            << what << (pada ? " (Yes)" : " (No)") << ": " << text;
            ASSERT_FALSE(asker.asked.empty()) << what;
            EXPECT_EQ(asker.asked.back(), c.a) << what;
            EXPECT_EQ(asker.askedRefs.back(), "Ref: 1.4.014") << what;
        }
    }
    // A first word typed in ṃ is read as its m: answered No, the pair is one word, inside which m
    // before a stop becomes ṃ and then the stop's nasal (8.3.24, 8.4.58), which the table lacks; it
    // is never written as two words.
    test::FirstWordAsker inside(false);
    const FormResult no = Engine::instance().sandhi(R("ahaṃ"), R("thuḍ"), inside);
    EXPECT_FALSE(no.found) << I(no.form);
    EXPECT_EQ(no.refusedBy, "nasal-before-stop-inside-word");
    test::FirstWordAsker asPada(true);
    EXPECT_EQ(I(Engine::instance().sandhi(R("ahaṃ"), R("thuḍ"), asPada).form), "ahaṃ thuṭ, ahaṃ thuḍ");
}

TEST(SandhiStandardForms, SuffixRulesLeaveTheSecondWordAlone) {
    // The it-marker rules would take k, c, ṭ, ś of a second word for markers of a suffix.
    struct Case { const char* a; const char* b; const char* joined; } cases[] = {
        {"rāmas", "kathayati", "rāmaḥ kathayati"}, {"vāk", "jāla", "vāgjāla"},
        {"devās", "ṭīkante", "devāṣṭīkante"}, {"tat", "ṭīkā", "taṭṭīkā"}};
    for (const Case& c : cases)
        EXPECT_EQ(test::alternatives(I(join(c.a, c.b, true).form)), test::alternatives(c.joined)) << c.a << " + " << c.b;
    for (bool pada : {true, false}) {
        const FormResult r = join("tat", "śiva", pada);
        EXPECT_EQ(I(r.form).find("tativa"), std::string::npos);
        for (const SiddhiStep& s : r.detailSteps)
            EXPECT_NE(s.ref.rfind("1.3.", 0), 0u) << s.ref;
    }
}

TEST(SandhiStandardForms, AWordsOwnFinalRIsNoRMadeOfS) {
    // 6.1.113 and 6.1.114 never act on punar or antar: with either answer there is no o.
    for (bool pada : {true, false})
        for (const char* b : {"api", "gata", "gacchati"}) {
            const FormResult r = join("punar", b, pada);
            EXPECT_EQ(I(r.form).find('o'), std::string::npos) << "punar + " << b << " gave " << I(r.form);
            for (const SiddhiStep& s : r.detailSteps)
                EXPECT_TRUE(s.ref != "6.1.113" && s.ref != "6.1.114") << "punar + " << b;
        }
    const FormResult antar = join("antar", "gata", true);
    EXPECT_TRUE(antar.form.empty() || I(antar.form) == "antargata") << I(antar.form);
}

TEST(SandhiStandardForms, NatvaStaysInsideOneWord) {
    // The r of the first word never makes the second word's n into ṇ.
    for (const auto& [a, b] : std::vector<std::pair<const char*, const char*>>{
             {"sura", "indra"}, {"hari", "anugraha"}, {"guru", "anuja"}, {"pitṛ", "anuja"}}) {
        const FormResult r = join(a, b, true);
        EXPECT_EQ(I(r.form).find("ṇ"), std::string::npos) << a << " + " << b << " gave " << I(r.form);
    }
}

TEST(SandhiStandardForms, ARefusedPairKeepsItsPairInTheListAndInAResultsFile) {
    const FormResult r = join("vāk", "mayam", true);
    ASSERT_FALSE(r.found);
    ASSERT_EQ(r.detailSteps.size(), 1u);
    EXPECT_EQ(I(r.detailSteps[0].samyoga), "vāk + mayam");
    SandhiResultItem item;
    item.checked = true;
    item.pair = R("vāk + mayam");
    item.result = r.form;
    item.detailRows = r.detailRows;
    item.briefRows = r.briefRows;
    const std::vector<SandhiResultItem> read = parseSandhiResults(formatSandhiResults({item}));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(I(read[0].pair), "vāk + mayam");
    EXPECT_TRUE(read[0].checked);
    EXPECT_TRUE(read[0].result.empty());
}

TEST(SandhiStandardForms, TheLastStepShowsTheFormAsWritten) {
    // Words a sandhi leaves apart keep their space in the steps as in the result: "haraiti" would
    // read as the diphthong ai. The avagraha stands where 6.1.109 took the a, after the form
    // where the second word was a alone.
    struct Case { const char* a; const char* b; const char* form; } cases[] = {
        {"hare", "iti", "hara iti, harayiti"}, {"te", "a", "te'"}, {"rāmas", "a", "rāmo'"}, {"te", "atra", "te'tra"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.a) + " + " + c.b;
        const FormResult r = join(c.a, c.b, true);
        ASSERT_TRUE(r.found) << what;
        ASSERT_FALSE(r.briefSteps.empty()) << what;
        ASSERT_FALSE(r.detailSteps.empty()) << what;
        EXPECT_EQ(I(r.briefSteps.back().samyoga), c.form) << what;
        EXPECT_EQ(I(r.detailSteps.back().samyoga), c.form) << what;
        EXPECT_EQ(I(r.form), c.form) << what;
        ASSERT_FALSE(r.briefRows.empty()) << what;
        EXPECT_NE(I(r.briefRows.back()).find(c.form), std::string::npos) << what;
    }
}

TEST(SandhiStandardForms, APairDecidedByIsPadaIsAskedOnceCitingTheRuleOfAPadasEnd) {
    // The answer decides between a rule of a pada's end the table lacks (refused) and a join inside
    // one word; the question names that rule, and the derivation after it does not ask again.
    struct Case { const char* a; const char* b; const char* ref; const char* yes; const char* no; } cases[] = {
        {"rājan", "atra", "Ref: 8.3.032", "!8.3.32", "0"},
        {"brahman", "ā", "Ref: 1.4.018", "!1.4.18", "brahmaṇā"},
        {"tān", "tatra", "Ref: 8.3.007", "!8.3.7", "0"},
        {"tān", "santi", "Ref: 8.3.030", "!8.3.30", "tāṃsanti"},
        {"tam", "tatra", "Ref: 8.3.024", "taṃ tatra", "!8.4.58"},
        // A root before a verb ending: the question cites the vikaraṇa that stands between them.
        {"budh", "tha", "Ref: 3.1.068", "!8.2.37", "!3.1.68"},
        // A root before a kṛt suffix is no pada (1.4.14): the question cites that sūtra.
        {"budh", "ta", "Ref: 1.4.014", "!1.4.14", "buddha"},
        {"man", "sya", "Ref: 1.4.014", "!1.4.14", "maṃsya"},
        {"gam", "tum", "Ref: 1.4.014", "!1.4.14", "!8.3.24"},
        {"vāc", "ā", "Ref: 1.4.018", "!1.4.18", "0"},
        {"tat", "mama", "Ref: 8.4.045", "!8.4.45", "0"},
        {"hare", "su", "Ref: 8.3.059", "0", "!8.3.59"},
        // natva asks when no rule before it did: between words the n stays.
        {"rāma", "ina", "Ref: 8.4.002", "rāmena", "rāmeṇa"},
    };
    for (const Case& c : cases)
        for (bool pada : {true, false}) {
            const std::string what = std::string(c.a) + " + " + c.b + (pada ? "" : " (within a word)");
            FixedAsker asker(pada);
            const FormResult r = Engine::instance().sandhi(R(c.a), R(c.b), asker);
            EXPECT_EQ(asker.asked, std::vector<std::string>{c.a}) << what;
            EXPECT_EQ(asker.askedRefs, std::vector<std::string>{c.ref}) << what;
            test::expectResult(r, pada ? c.yes : c.no, what, test::FormCompare::Alternatives);
        }
}

TEST(SandhiStandardForms, IsPadaNamesTheFirstWordAsTyped) {
    // The question comes when a rule for a word's end is tried, after other rules may have changed
    // that end (hare → haray, tau → tāv); it still names the word the user typed.
    struct Case { const char* a; const char* b; const char* named; } cases[] = {
        {"hare", "iti", "hare"}, {"tau", "iti", "tau"}, {"prabho", "atra", "prabho"},
    };
    for (const Case& c : cases) {
        FixedAsker asker(true);
        Engine::instance().sandhi(R(c.a), R(c.b), asker);
        EXPECT_EQ(asker.asked, std::vector<std::string>{c.named}) << c.a << " + " << c.b;
    }
}

TEST(SandhiStandardForms, APhraseAsTheSecondWordKeepsItsRestAsTyped) {
    // The first word joins the phrase's first word exactly as it joins that word alone; the rest
    // of the phrase comes back as typed, blanks included, after every alternative. No result
    // starts or ends with a blank that was not typed.
    struct Case { const char* a; const char* b; const char* alone; const char* result; } cases[] = {
        {"hare", "atra gacchati", "atra", "hare'tra gacchati"},
        {"te", "a gacchati", "a", "te' gacchati"},
        {"rāmas", "atra gacchati", "atra", "rāmo'tra gacchati"},
        {"rāmas", "gacchati tatra", "gacchati", "rāmo gacchati tatra"},
        {"hare", "iti  vadati", "iti", "hara iti  vadati, harayiti  vadati"},
        {"tat", "ca bhavati", "ca", "tacca bhavati"},
        {"deva", "indra iti", "indra", "devendra iti"},
        {"a", "a", "a", "ā"}, {"i", "i", "i", "ī"}, {"u", "u", "u", "ū"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.a) + " + " + c.b;
        const FormResult phrase = join(c.a, c.b, true);
        const FormResult pair = join(c.a, c.alone, true);
        ASSERT_TRUE(phrase.found) << what << ": " << I(phrase.shownResult);
        EXPECT_EQ(I(phrase.form), c.result) << what;
        EXPECT_EQ(I(phrase.shownResult), c.result) << what;
        EXPECT_EQ(morvena::test::briefRefs(phrase), morvena::test::briefRefs(pair)) << what;
        // The rows that carry the form as written carry the phrase.
        ASSERT_FALSE(phrase.briefSteps.empty()) << what;
        EXPECT_EQ(I(phrase.briefSteps.back().samyoga), c.result) << what;
        EXPECT_EQ(I(phrase.detailSteps.back().samyoga), c.result) << what;
        ASSERT_FALSE(phrase.briefRows.empty()) << what;
        EXPECT_NE(I(phrase.briefRows.back()).find(c.result), std::string::npos) << what;
        // The pair keeps the phrase as typed.
        EXPECT_EQ(I(phrase.secondInput), c.b) << what;
    }
    // A phrase whose pair is refused is refused for the pair's reason.
    const FormResult refused = join("tasmin", "eva vadati", true);
    EXPECT_FALSE(refused.found);
    EXPECT_NE(I(refused.shownResult).find("8.3.32"), std::string::npos) << I(refused.shownResult);
    EXPECT_EQ(I(refused.detailSteps.at(0).samyoga), "tasmin + eva vadati");
}

TEST(SandhiStandardForms, WordsThatStayApartAndAVisargaBeforeAStopAndASibilant) {
    // Each pair with its standard form, written exactly, and the sūtras of its brief steps; a
    // result beginning with "!" is a refusal and the text after it part of the reason.
    struct Case { const char* a; const char* b; const char* result; std::vector<std::string> refs; } cases[] = {
        // A visarga before a voiceless stop that a sibilant follows stays by 8.3.35, against 8.3.34
        // and 8.3.41; before a stop alone it becomes s (8.3.34) or stays (8.3.15 alone, before k).
        // Before a sibilant 8.3.34 makes it s (ś before ś and ṣ before ṣ, 8.4.40, 8.4.41) and
        // 8.3.36 keeps it as the other form.
        {"puruṣas", "tsaruḥ", "puruṣaḥ tsaruḥ", {"8.2.066", "8.3.015", "8.3.035"}},
        {"rāmas", "kṣatriyaḥ", "rāmaḥ kṣatriyaḥ", {"8.2.066", "8.3.015", "8.3.035"}},
        {"haris", "tsaruḥ", "hariḥ tsaruḥ", {"8.2.066", "8.3.015", "8.3.035"}},
        {"nis", "kṣetram", "niḥ kṣetram", {"8.2.066", "8.3.015", "8.3.035"}},
        {"punar", "kṣetram", "punaḥ kṣetram", {"8.3.015", "8.3.035"}},
        {"rāmas", "tatra", "rāmastatra", {"8.2.066", "8.3.015", "8.3.034"}},
        {"rāmas", "karoti", "rāmaḥ karoti", {"8.2.066", "8.3.015"}},
        {"rāmas", "sarati", "rāmassarati, rāmaḥ sarati", {"8.2.066", "8.3.015", "8.3.034", "8.3.036"}},
        {"tatas", "sarati", "tatassarati, tataḥ sarati", {"8.2.066", "8.3.015", "8.3.034", "8.3.036"}},
        {"namas", "sīdati", "namassīdati, namaḥ sīdati", {"8.2.066", "8.3.015", "8.3.034", "8.3.036"}},
        {"haris", "stauti", "harisstauti, hariḥ stauti", {"8.2.066", "8.3.015", "8.3.034", "8.3.036"}},
        {"punar", "sarati", "punassarati, punaḥ sarati", {"8.3.015", "8.3.034", "8.3.036"}},
        {"rāmas", "ṣaṇḍaḥ", "rāmaṣṣaṇḍaḥ, rāmaḥ ṣaṇḍaḥ", {"8.2.066", "8.3.015", "8.3.034", "8.3.036", "8.4.041"}},
        {"rāmas", "śete", "rāmaśśete, rāmaḥ śete", {"8.2.066", "8.3.015", "8.3.034", "8.3.036", "8.4.040"}},
        {"haris", "śete", "hariśśete, hariḥ śete", {"8.2.066", "8.3.015", "8.3.034", "8.3.036", "8.4.040"}},
        // The pause form of 8.4.56 is written as the form beside it: apart where that is apart. Its
        // step follows that of 8.2.39, as in a declension, and the steps stand in the order of the
        // tripādī (8.2.1): 8.2.39 at the end of the phrase before 8.3 and 8.4 where the words meet.
        {"rāmas", "ṣaṭ", "rāmaṣṣaṭ, rāmaṣṣaḍ, rāmaḥ ṣaṭ, rāmaḥ ṣaḍ",
         {"8.2.039", "8.2.066", "8.3.015", "8.3.034", "8.3.036", "8.4.041", "8.4.056"}},
        {"kim", "cit", "kiṃ cit, kiṃ cid", {"8.2.039", "8.3.023", "8.4.056"}},
        {"vāk", "ṣaṭ", "vākṣaṭ, vākṣaḍ", {"8.2.039", "8.4.056"}},
        {"sat", "cit", "saccit, saccid", {"8.2.039", "8.4.040", "8.4.056"}},
        {"rāmas", "gacchantas", "rāmo gacchantaḥ", {"8.2.066", "6.1.114", "6.1.087", "8.2.066", "8.3.015"}},
        // A case ending typed as the second word is written with its stem.
        {"payas", "bhis", "payobhiḥ", {"8.2.066", "6.1.114", "6.1.087", "8.2.066", "8.3.015"}},
        {"vadhū", "bhyas", "vadhūbhyaḥ", {"8.2.066", "8.3.015"}},
        // Pragṛhya by their own shape: they stay before a vowel (6.1.125).
        {"amī", "atra", "amī atra", {"1.1.012", "6.1.125"}},
        {"amū", "āsate", "amū āsate", {"1.1.012", "6.1.125"}},
        {"a", "apehi", "a apehi", {"1.1.014", "6.1.125"}},
        {"i", "indram", "i indram", {"1.1.014", "6.1.125"}},
        {"u", "uttiṣṭha", "u uttiṣṭha", {"1.1.014", "6.1.125"}},
        {"āho", "iti", "āho iti", {"1.1.015", "6.1.125"}},
        {"aho", "aiśvaryam", "aho aiśvaryam", {"1.1.015", "6.1.125"}},
        {"atho", "api", "atho api", {"1.1.015", "6.1.125"}},
        {"amī", "atra vasanti", "amī atra vasanti", {"1.1.012", "6.1.125"}},
        // Not pragṛhya: ā is the preposition, two lone vowels are sounds, a vocative in o joins.
        {"ā", "ihi", "ehi", {"6.1.087"}},
        {"a", "i", "e", {"6.1.087"}},
        {"prabho", "atra", "prabho'tra", {"6.1.109"}},
        // pum before a voiceless stop and a vowel takes s (8.3.6 and a vārttika): refused.
        {"pum", "putraḥ", "!8.3.6", {}},
        {"pum", "kokilaḥ", "!8.3.6", {}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.a) + " + " + c.b;
        const FormResult r = join(c.a, c.b, true);
        if (c.result[0] == '!') {
            EXPECT_FALSE(r.found) << what << " gave " << I(r.form);
            EXPECT_TRUE(r.form.empty()) << what;
            EXPECT_NE(I(r.shownResult).find(c.result + 1), std::string::npos) << what << ": " << I(r.shownResult);
            continue;
        }
        ASSERT_TRUE(r.found) << what << ": " << I(r.shownResult);
        EXPECT_EQ(I(r.form), c.result) << what;
        EXPECT_EQ(I(r.shownResult), c.result) << what;
        EXPECT_EQ(morvena::test::briefRefs(r), c.refs) << what;
        // The rows of the steps are packed, and the last brief row carries the form.
        ASSERT_EQ(r.briefRows.size(), r.briefSteps.size()) << what;
        ASSERT_EQ(r.detailRows.size(), r.detailSteps.size()) << what;
        EXPECT_EQ(I(r.briefSteps.back().samyoga), c.result) << what;
    }
}

TEST(SandhiStandardForms, VowelRulesActOnlyWhereAllTheirConditionsHold) {
    // Each rule beside its neighbours: the pairs where it must act (with the sūtras of the brief
    // steps), and those where one of its conditions fails (a word that only ends like a prefix, a
    // word that is no verb, a pada's end, a stem of more than one syllable). A result beginning
    // with "!" is a refusal and the text after it part of its reason; "0" a pair no rule changes.
    struct Case {
        const char* a;
        const char* b;
        bool pada;
        const char* result;
        std::vector<std::string> refs = {};
    } cases[] = {
        // 6.1.91 after ā (āṅ) and the other prefixes, before a verb in ṛ; not after a noun in ā.
        {"ā", "ṛcchati", true, "ārcchati", {"6.1.091"}}, {"ā", "ṛṣati", true, "ārṣati"},
        {"ā", "ṛdhnoti", true, "ārdhnoti"}, {"sā", "ṛcchati", true, "sarcchati", {"6.1.087"}},
        {"ā", "ṛṣabha", true, "!6.1.91"}, {"samā", "ṛcchati", true, "!6.1.91"},
        // 6.1.94 for every prefix in a or ā before a verb in e or o; 6.1.89 for eti and edh.
        {"upa", "eṣate", true, "upeṣate", {"6.1.094"}}, {"ava", "eṣate", true, "aveṣate"},
        {"parā", "eṣate", true, "pareṣate"}, {"upa", "elayati", true, "upelayati"},
        {"pra", "okhati", true, "prokhati", {"6.1.094"}}, {"ā", "ejate", true, "ejate", {"6.1.094"}},
        {"ā", "oṣati", true, "oṣati"}, {"samupa", "ejate", true, "samupejate"},
        {"pra", "edhate", true, "praidhate", {"6.1.089"}}, {"upa", "edhate", true, "upaidhate", {"6.1.089"}},
        {"upa", "eti", true, "upaiti", {"6.1.089"}}, {"upa", "eṣyati", true, "upaiṣyati", {"6.1.089"}},
        {"bhava", "ejate", true, "bhavaijate", {"6.1.088"}}, {"deva", "ejate", true, "devaijate"},
        {"upa", "oṣadhi", true, "!6.1.94"}, {"upa", "eva", true, "!6.1.94"}, {"samā", "ejate", true, "!6.1.94"},
        // 6.1.95: the e or o that holds āṅ (ā + ihi is ehi).
        {"upa", "ehi", true, "upehi", {"6.1.095"}}, {"śiva", "ehi", true, "śivehi", {"6.1.095"}},
        {"pra", "ehi", true, "prehi"}, {"upa", "oḍhā", true, "upoḍhā"},
        {"ā", "ihi", true, "ehi", {"6.1.087"}}, {"śiva", "eva", true, "śivaiva", {"6.1.088"}},
        // 8.2.19: the r of pra, parā, pari before ay; not before a word of i, not after other words.
        {"pra", "ayate", true, "plāyate", {"6.1.101", "8.2.019"}}, {"parā", "ayate", true, "palāyate"},
        {"pari", "ayate", true, "palyayate", {"6.1.077", "8.2.019"}}, {"pra", "aya", true, "prāya"},
        {"sura", "ayate", true, "surāyate", {"6.1.101"}}, {"parā", "ayana", true, "!8.2.19"},
        {"prati", "ayate", true, "!8.2.19"},
        // ṛ and ḷ are savarṇa; a lone ṛ or ḷ is no particle, a lone e or o is one (1.1.14).
        {"mātṛ", "ḷkāraḥ", true, "mātṝkāraḥ", {"6.1.101"}}, {"hotṛ", "ṛkāra", true, "hotṝkāra"},
        {"tava", "ḷkāra", true, "tavalkāra", {"6.1.087"}},
        {"ḷ", "ākṛtiḥ", true, "lākṛtiḥ", {"6.1.077"}}, {"ṛ", "ākṛtiḥ", true, "rākṛtiḥ"},
        {"o", "iti", true, "o iti", {"1.1.014", "6.1.125"}}, {"e", "ṛta", true, "e ṛta"}, {"u", "iti", true, "u iti", {"1.1.014", "6.1.125"}},
        // Vārttikas: their words with any ending, n or ṇ.
        {"śaka", "andhuḥ", true, "!śakandhu"}, {"kula", "aṭā", true, "!kulaṭā"}, {"manas", "īṣā", true, "!śakandhu"},
        {"śaka", "aśva", true, "śakāśva"}, {"akṣa", "ūhiṇī", true, "!akṣauhiṇī"}, {"akṣa", "ūhinī", true, "!vārttika"},
        {"daśa", "ṛṇam", true, "!daśārṇa"}, {"pra", "ṛṇam", true, "!vārttika"}, {"śoka", "ṛtaḥ", true, "!śokārta"},
        {"vasanta", "ṛtu", true, "vasantartu"},
        // avaṅ for the word go alone.
        {"mārge", "atra", true, "mārge'tra", {"6.1.109"}}, {"svarge", "api", true, "svarge'pi"},
        {"gaṅge", "iti", true, "gaṅga iti, gaṅgayiti"}, {"aṅge", "iva", true, "aṅga iva, aṅgayiva"},
        {"mārgo", "indra", true, "mārga indra, mārgavindra"}, {"go", "agra", true, "gavāgra", {"6.1.123", "6.1.101"}},
        {"go", "indra", true, "gavendra", {"6.1.124", "6.1.087"}},
        // 6.1.97 inside a word; between words and after a prefix (a pada) the vowels join as before;
        // as after an a-stem is jas or śas (6.1.102), os takes e first (7.3.104), e may be the noun's
        // ṅe (7.1.13: rāmāya) or a verb's ending (pace).
        {"paca", "anti", false, "pacanti", {"6.1.097"}}, {"paca", "ete", false, "pacete", {"6.1.097"}},
        {"gaccha", "anti", false, "gacchanti"}, {"bhava", "antu", false, "bhavantu"},
        {"paca", "anti", true, "pacānti", {"6.1.101"}}, {"deva", "eva", true, "devaiva"},
        {"upa", "eti", false, "upaiti", {"6.1.089"}}, {"pra", "ejate", false, "prejate", {"6.1.094"}},
        {"deva", "ālaya", false, "devālaya"}, {"rāma", "au", false, "!7.1.19"}, {"rāma", "as", false, "!7.1.20"},
        // 7.3.101 before a verb ending in m or v inside a word (not before t); between words the a
        // stays.
        {"bhava", "mi", false, "bhavāmi", {"7.3.101"}}, {"paca", "vahe", false, "pacāvahe", {"7.3.101"}},
        {"bhava", "vas", true, "bhava vaḥ"}, {"bhava", "mi", true, "0"},
        {"rāma", "os", false, "!7.3.104"}, {"paca", "e", false, "!7.1.13"}, {"rāma", "e", false, "!7.1.13"},
        // 6.4.77 on a root-word of one syllable inside a word; a longer stem takes y or v, or is
        // refused where it may end in a root; between words yaṇ. Before the ending au 6.1.105 first
        // keeps off the long vowel of 6.1.102.
        {"śrī", "au", false, "śriyau", {"6.1.105", "6.4.077"}}, {"bhū", "au", false, "bhuvau", {"6.1.105", "6.4.077"}},
        {"dhī", "ā", false, "dhiyā", {"6.4.077"}}, {"nadī", "au", false, "nadyau", {"6.1.105", "6.1.077"}},
        {"vadhū", "au", false, "vadhvau"}, {"śrī", "au", true, "!1.4.18"}, {"svayambhū", "au", false, "!6.4.77"},
        {"sudhī", "au", false, "!6.4.77"}, {"strī", "au", false, "!6.4.79"}, {"āpnu", "anti", false, "!6.4.77"},
        {"dhenu", "ā", false, "!7.1.73"}, {"nadī", "e", false, "!7.3.112"}, {"nī", "ana", false, "!7.3.84"},
        {"bhū", "aka", false, "!7.2.115"}, {"ne", "ana", false, "nayana"},
        // 6.1.79 inside a word; a consonant stem before bhis, bhyām, bhyas, su is a pada (1.4.17).
        {"go", "yam", false, "gavyam", {"6.1.079"}}, {"nau", "yam", false, "nāvyam"}, {"go", "yam", true, "0"}, {"go", "yatra", false, "0"},
        {"payas", "bhis", false, "!1.4.17"}, {"manas", "su", false, "!8.3.36"}, {"kakubh", "su", false, "kakupsu"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.a) + " + " + c.b + (c.pada ? "" : " (within a word)");
        const FormResult r = join(c.a, c.b, c.pada);
        test::expectResult(r, c.result, what, test::FormCompare::Alternatives);
        if (!c.refs.empty()) {
            EXPECT_EQ(morvena::test::briefRefs(r), c.refs) << what;
        }
    }
}

TEST(SandhiStandardForms, TheSecondWordEndsAPadaInEveryAlternative) {
    // The second word ends a pada: its final s or r is ḥ (8.2.66, 8.3.15), ṣ and an aspirate lose
    // what a pada's end does not keep (8.2.39), budh and drāgh take their aspiration at their
    // beginning (8.2.37). Beside the two alternatives of 8.3.19 or 8.3.36 the table leaves the
    // final as typed, so such a pair is refused; a single form, or a second word typed as a pada,
    // is joined. After a, s before ṝ, ḷ, ḹ takes 8.3.17 and 8.3.19 as before the other vowels,
    // which the table does not do: refused at a pada's end ("!" a refusal, "0" no rule changes).
    struct Case { const char* a; const char* b; bool pada; const char* result; } cases[] = {
        {"he", "ojas", true, "!8.2.66"}, {"devāḥ", "śvas", true, "!8.3.15"}, {"svar", "śvas", true, "!8.3.15"},
        {"nau", "as", true, "!1.4.18"}, {"phale", "īṣ", true, "!8.2.39"}, {"hetau", "ṛph", true, "!8.2.39"},
        {"he", "ojaḥ", true, "ha ojaḥ, hayojaḥ"}, {"bhavasi", "ojas", true, "bhavasyojaḥ"},
        {"rāmas", "śete", true, "rāmaśśete, rāmaḥ śete"}, {"rāmas", "dviṣ", true, "rāmo dviṭ, rāmo dviḍ"},
        {"hare", "iti", true, "hara iti, harayiti"}, {"rāma", "vāk", true, "rāma vāk, rāma vāg"},
        {"sidh", "budh", true, "!8.2.37"}, {"anuṣṭup", "drāgh", true, "!8.2.37"}, {"nī", "budh", false, "!8.2.37"},
        {"deva", "bhut", true, "deva bhut, deva bhud"}, {"budh", "ta", false, "buddha"},
        {"tiras", "ṝkāraḥ", true, "!8.3.17"}, {"adhas", "ḷ", true, "!8.3.17"}, {"tiras", "ṝkāraḥ", false, "0"},
        {"rāmas", "ṛṣiḥ", true, "rāma ṛṣiḥ, rāmayṛṣiḥ"}, {"devās", "ḷ", true, "devā ḷ, devāyḷ"},
    };
    for (const Case& c : cases) {
        const FormResult r = join(c.a, c.b, c.pada);
        test::expectResult(r, c.result, std::string(c.a) + " + " + c.b + (c.pada ? "" : " (within a word)"),
                           test::FormCompare::Alternatives);
    }
}

TEST(SandhiStandardForms, ARootBeforeASuffixThatChangesItIsRefusedInsideAWord) {
    // Inside a word a light i, u, ṛ of a root takes guṇa before ana, aka, anīya (7.3.86), a root in
    // ā takes y before aka (7.3.33), and t or th after the ṭ-class becomes ṭ or ṭh (8.4.41); the
    // table does none of these, so the pair is refused there. A root typed with its guṇa, a root in
    // ā before ana, a heavy root and a pada's final ṭ (8.4.42) are joined ("!" a refusal). paṭh
    // takes iṭ before ta first (7.2.35: paṭhita).
    struct Case { const char* a; const char* b; bool pada; const char* result; } cases[] = {
        {"dviṣ", "ana", false, "!7.3.86"}, {"kṣubh", "ana", false, "!7.3.86"}, {"tṛp", "ana", false, "!7.3.86"},
        {"ruh", "anīya", false, "!7.3.86"}, {"budh", "aka", false, "!7.3.86"},
        {"dveṣ", "ana", false, "dveṣaṇa"}, {"kṣobh", "ana", false, "kṣobhaṇa"}, {"dā", "ana", false, "dāna"},
        {"dā", "aka", false, "!7.3.33"}, {"sthā", "aka", false, "!7.3.33"},
        {"paṭh", "tha", false, "!3.1.68"}, {"maṇḍ", "thal", false, "!8.4.41"}, {"kāḍ", "tiṣṭhati", false, "!8.4.41"},
        {"paṭh", "tha", true, "paṭtha"}, {"paṭh", "ta", false, "!7.2.35"}, {"tat", "ṭīkā", false, "taṭṭīkā"}, {"vāk", "dāna", false, "vāgdāna"},
    };
    for (const Case& c : cases) {
        const FormResult r = join(c.a, c.b, c.pada);
        test::expectResult(r, c.result, std::string(c.a) + " + " + c.b + (c.pada ? "" : " (within a word)"),
                           test::FormCompare::Alternatives);
    }
}

TEST(SandhiStandardForms, APrefixInIOrUBeforeTheRootsOfSatvaIsRefusedNamingItsSutra) {
    // After a prefix in i or u the s of su, so, stu, sthā, sic, sañj and their kind becomes ṣ
    // (8.3.65), of sad after any but prati (8.3.66), of sev after pari, ni, vi (8.3.70): refused
    // naming the sūtra, on either side of Is Pada. Other roots, prati + sad and a prefix in a are
    // not said to change ("0" no rule changes the pair).
    struct Case { const char* a; const char* b; bool pada; const char* result; } cases[] = {
        {"abhi", "sunoti", true, "!8.3.65"}, {"anu", "sthāsyati", true, "!8.3.65"}, {"vi", "syati", true, "!8.3.65"},
        {"ni", "siñcati", false, "!8.3.65"}, {"pari", "stauti", true, "!8.3.65"}, {"prati", "sthāsyati", true, "!8.3.65"},
        {"ni", "sīdati", true, "!8.3.66"}, {"vi", "sīdanti", false, "!8.3.66"}, {"pari", "sevate", true, "!8.3.70: pariṣevate"},
        {"prati", "sīdati", true, "0"}, {"vi", "sarati", true, "0"}, {"pra", "sīdati", true, "0"},
        {"anu", "sevate", true, "0"},
    };
    for (const Case& c : cases) {
        const FormResult r = join(c.a, c.b, c.pada);
        test::expectResult(r, c.result, std::string(c.a) + " + " + c.b + (c.pada ? "" : " (within a word)"),
                           test::FormCompare::Alternatives);
    }
}
