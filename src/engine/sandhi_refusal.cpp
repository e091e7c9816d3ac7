#include "engine/sandhi_refusal.h"

#include "engine/derivation_internal.h"
#include "engine/krt_domain.h"
#include "engine/sound_list.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <span>

namespace morvena {

namespace {

bool in(const std::string& sound, std::initializer_list<std::string_view> set) {
    return std::find(set.begin(), set.end(), sound) != set.end();
}
bool inPratyahara(const std::string& sound, std::string_view name) {
    // The few pratyāhāras asked about are cut once per thread.
    thread_local std::map<std::string, PratyaharaCut, std::less<>> cuts;
    auto it = cuts.find(name);
    if (it == cuts.end())
        it = cuts.emplace(std::string(name), cutPratyahara(name)).first;
    const PratyaharaCut& cut = it->second;
    return std::find(cut.sounds.begin(), cut.sounds.end(), sound) != cut.sounds.end();
}

// The number of vowel letters in a word: its syllables, as the checks below count them.
std::size_t vowelCount(std::string_view w) {
    static constexpr std::string_view vowels = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eo";
    return static_cast<std::size_t>(
        std::count_if(w.begin(), w.end(), [](char c) { return vowels.find(c) != std::string_view::npos; }));
}

// A root of one syllable beginning with b, g, ḍ, d or j and ending in a voiced aspirate (budh, dugh).
bool bashJhashRoot(std::string_view w) {
    const bool bashStart = w.size() >= 2 && std::string_view("bg\xF0" "dj").find(w[0]) != std::string_view::npos && w[1] != 'h';
    const std::string end = lastSound(w);
    return bashStart && vowelCount(w) == 1 && in(end, {"jh", "bh", "gh", "\xF0h", "dh"});
}

// True when an n of the word stands after letters only that n -> ṇ passes over (vowels, h, y, v,
// r, the k- and p-classes, the anusvāra): a prefix with r before the word could change it.
bool natvaReaches(std::string_view word) {
    static const std::string_view passes = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eohyvrkgbpm\xFE\x9A";
    for (char c : word) {
        if (c == 'n')
            return true;
        if (passes.find(c) == std::string_view::npos)
            return false;
    }
    return false;
}

// Whether a prefix with r before the word can make ṇ of one of its n: the root's own n, taught
// as ṇ (8.4.14: praṇamati, after the augment a or āṅ praṇamat, prāṇayati) and the ni of 8.4.17
// (praṇipatati); the n of hinu and mīnā (8.4.15); the ending āni (8.4.16: pravapāṇi); the n of a
// kṛt suffix after a vowel (8.4.29: prayāṇa). The roots taught with n (nṛt, nand, nard, nakk,
// nāṭ, nāth, nādh) keep it, and so does the n of a verb's ending (prabhavanti) or of a root not
// taught with ṇ (niṣkhanati).
bool natvaCanCome(std::string_view w) {
    static constexpr std::string_view kTaughtWithN[] = {"n\xF8t", "nart", "nand", "nard", "nakk",
                                                         "n\xE1\xFD", "n\xE1th", "n\xE1" "dh"};
    static constexpr std::string_view kVerbEndings[] = {"ti", "te", "tu", "si", "se", "mi", "tha", "ta\xF2",
                                                         "tha\xF2", "va\xF2", "ma\xF2", "t\xE1m", "ta"};
    std::string_view root = w;
    if (root.starts_with("a") || root.starts_with("\xE1"))
        root.remove_prefix(1); // the augment a, the prefix ā
    const auto startsWithAny = [&](std::string_view x) {
        return std::any_of(std::begin(kTaughtWithN), std::end(kTaughtWithN), [&](std::string_view t) { return x.starts_with(t); });
    };
    if ((w.starts_with("n") && !startsWithAny(w)) || (root.starts_with("n") && !startsWithAny(root)))
        return true;
    // hinu, mīnā (8.4.15), the n of han after a (8.4.22: prahaṇyate), the ending āni (8.4.16).
    if (w.starts_with("hin") || w.starts_with("m\xE5n") || w.starts_with("han") || w.ends_with("\xE1ni"))
        return true;
    const bool verbForm =
        std::any_of(std::begin(kVerbEndings), std::end(kVerbEndings), [&](std::string_view e) { return w.ends_with(e); });
    return !verbForm && natvaReaches(w);
}

// A word whose final n may be a stem's, which 8.2.7 drops at a pada's end (brahman, rājan,
// yogin): n after a short vowel. A locative in -smin (tasmin) is no stem.
bool stemFinalN(std::string_view word, const std::string& last, const std::string& before) {
    const bool locative = word.size() >= 4 && word.substr(word.size() - 4) == "smin";
    return last == "n" && in(before, {"a", "i", "u", "\xF8"}) && !locative;
}

// The stops of the k- and p-class: before them an n inside a word becomes ṃ and then their own
// nasal (8.3.24, 8.4.58).
const std::initializer_list<std::string_view> kGutturalLabialStops = {"k", "kh", "g", "gh", "p", "ph", "b", "bh"};

// The word ends in two consonants (bandh, jaṃs), where a pada keeps only the first (8.2.23); not
// after r, which keeps what follows it (8.2.24: ūrk).
bool endsInConjunct(std::string_view w) {
    const std::string last = lastSound(w);
    if (last.empty() || !inPratyahara(last, "hal*"))
        return false;
    const std::string before = lastSound(w.substr(0, w.size() - last.size()));
    return before != "r" && (before == "\x9A" || inPratyahara(before, "hal*"));
}

// A root whose final consonant follows a nasal (bandh, stambh, sraṃs): the nasal goes before a
// suffix with the marker k or ṅ (6.4.24).
bool nasalBeforeFinal(std::string_view w) {
    const std::string last = lastSound(w);
    if (last.empty() || !inPratyahara(last, "hal*") || in(last, {"\xF1", "m", "\xFE", "\xF5", "n"}))
        return false;
    const std::string_view rest = w.substr(0, w.size() - last.size());
    const std::string nasal = lastSound(rest);
    return in(nasal, {"\xF1", "m", "\xFE", "\xF5", "n", "\x9A"}) &&
           inPratyahara(lastSound(rest.substr(0, rest.size() - nasal.size())), "ac*");
}

constexpr std::string_view kLead = "Sorry! Sandhi Not Found: ";

// The finals that change before a stop or a sibilant and at a pada's end: the palatals, ś, ṣ, h.
const std::initializer_list<std::string_view> kChangingFinals = {"c", "ch", "j", "jh", "\xFF", "\xFA", "h"};

std::string refuse(const char* why) { return std::string(kLead) + why; }

bool startsWith(std::string_view w, std::string_view p) { return w.substr(0, p.size()) == p; }

// ---- The rules of sandhiRefusal, in the order they are tried ----

// A typed visarga hides whether it stands for s or r (rāmaḥ from rāmas, punaḥ from punar),
// and before a vowel or a voiced sound the two part ways. The sandhi reads a word's final ḥ
// before these rules run (readTypedVisarga); what still ends in ḥ here is the visarga alone.
std::optional<std::string> visargaBeforeVoiced(const RefusalPair& p) {
    if (p.last == "\xF2" && p.nextVoiced)
        return refuse("type the s or r the visarga stands for (r\xE1mas, punar).");
    return std::nullopt;
}

// The pronouns sa and eṣa lose their s before a consonant (6.1.132), bhos and its kind
// take y (8.3.17 for bho, bhago, agho): the table has neither.
std::optional<std::string> saEsaBeforeConsonant(const RefusalPair& p) {
    if ((p.first == "sas" || p.first == "e\xFA" "as" || p.first == "syas") && p.nextConsonant)
        return refuse("sa and e\xFA" "a drop their s before a consonant (6.1.132), which the rule table lacks.");
    return std::nullopt;
}
std::optional<std::string> bhosBeforeVoiced(const RefusalPair& p) {
    if ((p.first == "bhos" || p.first == "bhagos" || p.first == "aghos") && p.nextVoiced)
        return refuse("bhos, bhagos and aghos take 8.3.17 after o, which the rule table lacks.");
    return std::nullopt;
}

// pum before a voiceless stop that a vowel, semivowel, nasal or h follows takes ru (8.3.6),
// and its visarga becomes s (the vārttika saṃpuṃkānāṃ saḥ): puṃskokila, puṃsputra.
std::optional<std::string> pumBeforeVoiceless(const RefusalPair& p) {
    if (p.first == "pum" && inPratyahara(p.next, "khay*") &&
        inPratyahara(firstSound(p.second.substr(p.next.size())), "am*"))
        return refuse("pum before a voiceless stop takes s (8.3.6 and the v\xE1rttika sa\x9Apu\x9Ak\xE1n\xE1\x9A sa\xF2: pu\x9Askokila), which the rule table lacks.");
    return std::nullopt;
}

// r before r is dropped and the vowel before it lengthened (8.3.14, 6.3.111).
std::optional<std::string> rBeforeR(const RefusalPair& p) {
    const bool rFromS = p.last == "s" && !in(p.before, {"a", "\xE1"}) && inPratyahara(p.before, "ac*");
    if (p.next == "r" && (p.last == "r" || rFromS))
        return refuse("r before r is dropped and the vowel lengthened (8.3.14, 6.3.111), which the rule table lacks.");
    return std::nullopt;
}

// A final palatal, ś, ṣ or h changes before a stop or a sibilant, inside a word too (8.2.30,
// 8.2.36, 8.2.31: vakti, diṣṭa); at a pada's end before anything (padaRefusal).
std::optional<std::string> changingFinalBeforeStop(const RefusalPair& p) {
    if (in(p.last, kChangingFinals) && inPratyahara(p.next, "jhal*"))
        return refuse("a final palatal, \xFF, \xFA or h changes before a stop or a sibilant (8.2.30, 8.2.31, 8.2.36), "
                      "which the rule table lacks; type a pada with its own final (v\xE1k, not v\xE1" "c).");
    return std::nullopt;
}

// A stop before h, ś or l.
std::optional<std::string> stopBeforeH(const RefusalPair& p) {
    if (p.lastStop && p.next == "h")
        return refuse("a stop before h (8.4.62) is not in the rule table.");
    return std::nullopt;
}
std::optional<std::string> stopBeforeS(const RefusalPair& p) {
    if (p.lastStop && p.next == "\xFF")
        return refuse("a stop before \xFF (8.4.40 with 8.4.63) is not in the rule table.");
    return std::nullopt;
}
std::optional<std::string> dentalBeforeL(const RefusalPair& p) {
    if (in(p.last, {"t", "th", "d", "dh", "n"}) && p.next == "l")
        return refuse("t, d or n before l becomes l (8.4.60), which the rule table lacks.");
    return std::nullopt;
}

// Vārttikas to 6.1.89 and 6.1.90 give vṛddhi where the table makes guṇa or pararūpa: akṣauhiṇī,
// prauḍha, praiṣa, svaira, prārṇa, daśārṇa. The words are matched with any ending, with n or ṇ
// (ūhinī, ūhiṇī; ṛṇa, ṛṇam).
std::optional<std::string> vrddhiVarttika(const RefusalPair& p) {
    const std::string_view first = p.first, second = p.second;
    if ((first == "ak\xFA" "a" && (startsWith(second, "\xEDhin") || startsWith(second, "\xEDhi\xF5"))) ||
        (first == "pra" && (startsWith(second, "\xEDh") || startsWith(second, "\xED\xF0h") || startsWith(second, "e\xFA"))) ||
        (first == "sva" && startsWith(second, "\xE5r")) ||
        ((first == "pra" || first == "vatsatara" || first == "kambala" || first == "vasana" || first == "da\xFF" "a" ||
          first == "\xF8\xF5" "a") &&
         startsWith(second, "\xF8\xF5")))
        return refuse("a v\xE1rttika gives v\xF8" "ddhi here (ak\xFA" "auhi\xF5\xE5, prau\xF0ha, svaira, da\xFF\xE1r\xF5" "a), which the rule table lacks.");
    return std::nullopt;
}

// The vārttika ṛte ca tṛtīyāsamāse gives vṛddhi before ṛta in a compound of the instrumental
// (śokena ṛtaḥ: śokārta), guṇa elsewhere (6.1.87): the pair cannot tell.
std::optional<std::string> beforeRta(const RefusalPair& p) {
    if ((p.last == "a" || p.last == "\xE1") && startsWith(p.second, "\xF8t") && p.second.size() >= 3 &&
        (p.second[2] == 'a' || p.second[2] == '\xE1'))
        return refuse("before \xF8ta a compound of the instrumental takes v\xF8" "ddhi (the v\xE1rttika \xF8te ca "
                      "t\xF8t\xE5y\xE1sam\xE1se: \xFFok\xE1rta), another word gu\xF5" "a (6.1.87), which the rule table cannot tell.");
    return std::nullopt;
}

// The vārttika śakandhvādiṣu pararūpam: these words take the second vowel (śakandhu, karkandhu,
// kulaṭā, halīṣā, lāṅgalīṣā, sāraṅga the animal, mārtaṇḍa, patañjali, sīmanta the parting).
std::optional<std::string> sakandhvadi(const RefusalPair& p) {
    struct Pararupa { std::string_view first, second; };
    static constexpr Pararupa kSakandhvadi[] = {
        {"\xFF" "aka", "andh"}, {"karka", "andh"}, {"kula", "a\xFD"}, {"hala", "\xE5\xFA"},
        {"l\xE1\xFEgala", "\xE5\xFA"}, {"s\xE1ra", "a\xFEg"}, {"m\xF8ta", "a\xF5\xF0"}, {"patat", "a\xF1jal"},
        {"s\xE5man", "ant"}, {"manas", "\xE5\xFA"}};
    for (const Pararupa& w : kSakandhvadi)
        if (p.first == w.first && startsWith(p.second, w.second))
            return refuse("the v\xE1rttika \xFF" "akandhv\xE1" "di\xFAu parar\xEDpam gives the second vowel here "
                          "(\xFF" "akandhu, kula\xFD\xE1, s\xE1ra\xFEga, m\xE1rta\xF5\xF0" "a, pata\xF1" "jali), which the rule table lacks.");
    return std::nullopt;
}

// After a prefix in a or ā, ṛ of a verb makes ār (6.1.91: upārṣati), of a noun ar or ār (6.1.92);
// an e or o of a verb is taken (6.1.94: upelayati), of eti and edh makes vṛddhi (6.1.89:
// upaiti), of another word vṛddhi (6.1.88). The table knows the verbs of its class table and
// cannot tell other words; samā, upā ... may be a noun in ā or a prefix after another.
bool verbInE(const RefusalPair& p) {
    return (p.next == "e" || p.next == "o") &&
           (derivation_detail::beginsWithVerb(p.second) || derivation_detail::beginsWithClassWord("eti", p.second));
}
std::optional<std::string> prefixOrNounInA(const RefusalPair& p) {
    using derivation_detail::PrefixKind;
    if (derivation_detail::prefixInA(p.first) == PrefixKind::Unsure && (p.next == "\xF8" || verbInE(p)))
        return refuse("a word in \xE1 may be a prefix after another (sam + \xE1) or a noun in \xE1, and before a verb the two "
                      "join differently (6.1.91, 6.1.94), which the rule table cannot tell.");
    return std::nullopt;
}
std::optional<std::string> prefixBeforeR(const RefusalPair& p) {
    using derivation_detail::PrefixKind;
    if (derivation_detail::prefixInA(p.first) == PrefixKind::Prefix && p.next == "\xF8" &&
        !derivation_detail::beginsWithVerb(p.second))
        return refuse("after a prefix, ar or \xE1r before \xF8 depends on whether a verb follows (6.1.91, 6.1.92), which the rule table cannot tell.");
    return std::nullopt;
}
std::optional<std::string> prefixBeforeEO(const RefusalPair& p) {
    using derivation_detail::PrefixKind;
    if (derivation_detail::prefixInA(p.first) == PrefixKind::Prefix && (p.next == "e" || p.next == "o") && !verbInE(p) &&
        !derivation_detail::beginsWithClassWord("aan", p.second))
        return refuse("after a prefix, a verb in e or o takes the prefix's a into it (6.1.94: upelayati), another word "
                      "takes v\xF8" "ddhi (6.1.88); the rule table does not know this word and cannot tell.");
    return std::nullopt;
}

// The r of pra and parā before ay becomes l (8.2.19: palāyana), not before a word of i (parāyaṇa);
// ayana may be either. The table makes l after pra, parā, pari only.
std::optional<std::string> ayanaAfterPrefix(const RefusalPair& p) {
    if ((p.first == "pra" || p.first == "par\xE1") && startsWith(p.second, "ayan") && !startsWith(p.second, "ayant"))
        return refuse("ayana may come from ay, before which the r of the prefix becomes l (8.2.19: pal\xE1yana), or from i "
                      "(par\xE1ya\xF5" "a), which the rule table cannot tell.");
    return std::nullopt;
}
std::optional<std::string> rOfPrefixBeforeAy(const RefusalPair& p) {
    const std::string_view first = p.first;
    if ((first == "prati" || first == "nir" || first == "dur" || first == "nis" || first == "dus") &&
        derivation_detail::beginsWithClassWord("ayati", p.second))
        return refuse("the r of prati, nir and dur before ay may become l (8.2.19), which the rule table does not do for them.");
    return std::nullopt;
}

// A root of one syllable that begins with b, g, ḍ, d or j and ends in a voiced aspirate
// takes the aspiration at its beginning before s and dhv (8.2.37: budh + sya is bhutsya).
std::optional<std::string> aspirationBeforeS(const RefusalPair& p) {
    if (bashJhashRoot(p.first) && (p.next == "s" || p.second.substr(0, 3) == "dhv"))
        return refuse("the aspiration moves to the beginning of the root before s or dhv (8.2.37), which the rule table lacks.");
    return std::nullopt;
}

// dhā is no voiced aspirate for 8.2.40 (adhaḥ): dadh + tas is dhattaḥ (8.2.38).
std::optional<std::string> dadhBeforeT(const RefusalPair& p) {
    if (p.first.size() >= 4 && p.first.substr(p.first.size() - 4) == "dadh" && (p.next == "t" || p.next == "th"))
        return refuse("dh\xE1 keeps t after it (8.2.40 excepts it; 8.2.38), which the rule table lacks.");
    return std::nullopt;
}

// A vowel before ch takes t (6.1.73, 6.1.75).
std::optional<std::string> vowelBeforeCh(const RefusalPair& p) {
    if (inPratyahara(p.last, "ac*") && p.next == "ch")
        return refuse("a vowel before ch takes t (6.1.73, 6.1.75), which the rule table lacks.");
    return std::nullopt;
}

// The prefixes whose r makes ṇ of an n that follows: pra, parā, pari, prati, nis (nir), antar;
// dus is no upasarga for natva (the vārttika duraḥ ṣatvaṇatvayoḥ: durnayati).
bool natvaPrefix(std::string_view first) {
    return first == "pra" || first == "par\xE1" || first == "pari" || first == "prati" || first == "nir" ||
           first == "nis" || first == "antar";
}

// The n of a root taught with ṇ or of a suffix after a vowel becomes ṇ after such a prefix (8.4.14,
// 8.4.29).
std::optional<std::string> natvaAfterPrefix(const RefusalPair& p) {
    if (natvaPrefix(p.first) && natvaCanCome(p.second))
        return refuse("n after a prefix with r becomes \xF5 in a root taught with \xF5, in hinu, m\xE5n\xE1 and han, in the "
                      "ending \xE1ni and in a suffix after a vowel (8.4.14, 8.4.15, 8.4.16, 8.4.22, 8.4.29: pra\xF5" "amati, "
                      "prahi\xF5oti, pray\xE1\xF5" "a), which the rule table lacks.");
    return std::nullopt;
}

// After a prefix in i or u the s of su, sū, so, stu, stubh, sthā, senay, sidh, sic, sañj and
// svañj becomes ṣ (8.3.65: abhiṣuṇoti, anuṣṭhāsyati), and of sad after any but prati (8.3.66:
// niṣīdati); the table keeps the s.
bool prefixInIU(std::string_view first) {
    static constexpr std::string_view kPrefixesInIU[] = {"ati", "adhi", "anu", "api", "abhi",
                                                         "ni", "pari", "prati", "vi", "su"};
    return std::find(std::begin(kPrefixesInIU), std::end(kPrefixesInIU), first) != std::end(kPrefixesInIU);
}
template <std::size_t N>
bool beginsWithAny(std::string_view second, const std::string_view (&list)[N]) {
    return std::any_of(std::begin(list), std::end(list), [&](std::string_view b) { return second.starts_with(b); });
}
std::optional<std::string> sAfterPrefixInIU(const RefusalPair& p) {
    static constexpr std::string_view kRootsOf8_3_65[] = {
        "sun", "suv", "s\xEDt", "sy", "stu", "stau", "stav", "stubh", "stobh", "sth", "senay", "sedh",
        "sidhy", "si\xF1" "c", "sic", "sek", "sec", "saj", "sa\xF1j", "sakt", "svaj", "sva\xF1j"};
    if (prefixInIU(p.first) && beginsWithAny(p.second, kRootsOf8_3_65))
        return refuse("after a prefix in i or u the s of su, so, stu, sth\xE1, sic, sa\xF1j and their kind becomes \xFA "
                      "(8.3.65: abhi\xFAu\xF5oti, anu\xFA\xFDh\xE1syati), which the rule table lacks.");
    return std::nullopt;
}
// After pari, ni and vi the s of sev becomes ṣ too (8.3.70: pariṣevate).
std::optional<std::string> sevAfterPrefix(const RefusalPair& p) {
    if ((p.first == "pari" || p.first == "ni" || p.first == "vi") && p.second.starts_with("sev"))
        return refuse("after pari, ni and vi the s of sev becomes \xFA (8.3.70: pari\xFA" "evate), which the rule table lacks.");
    return std::nullopt;
}
std::optional<std::string> sadAfterPrefix(const RefusalPair& p) {
    static constexpr std::string_view kFormsOfSad[] = {"s\xE5" "d", "satsy", "sas\xE1" "d", "sann"};
    if (prefixInIU(p.first) && p.first != "prati" && beginsWithAny(p.second, kFormsOfSad))
        return refuse("after a prefix in i or u other than prati the s of sad becomes \xFA (8.3.66: ni\xFA\xE5" "dati), "
                      "which the rule table lacks.");
    return std::nullopt;
}

// After ud the s of sthā and stambh becomes th (8.4.61), and of the two th one may go (8.4.65):
// ud + sthāna is utthāna, ud + stambhate uttambhate.
std::optional<std::string> sthaAfterUd(const RefusalPair& p) {
    if ((p.first == "ud" || p.first == "ut") &&
        (startsWith(p.second, "sth") || startsWith(p.second, "stambh") || startsWith(p.second, "stabh")))
        return refuse("after ud the s of sth\xE1 and stambh becomes th (8.4.61: utth\xE1na, uttambhate), which the rule table lacks.");
    return std::nullopt;
}

// A root with a nasal before its final consonant loses the nasal before a suffix with the
// marker k (6.4.24: bandh + ta is baddha, stambh + ta stabdha).
std::optional<std::string> nasalLostBeforeKit(const RefusalPair& p) {
    const std::string_view second = p.second;
    if (nasalBeforeFinal(p.first) &&
        (second == "ta" || second == "tv\xE1" || second == "ti" || second == "tavat" || second == "tavant"))
        return refuse("a nasal before the root's final consonant is dropped before a suffix with the marker k "
                      "(6.4.24: baddha, stabdha), which the rule table lacks.");
    return std::nullopt;
}

// The second word ends the phrase, at a pada's end: a final palatal, ś or h changes there
// (8.2.30, 8.2.31, 8.2.36: vāc is vāk), and of two final consonants the last goes (8.2.23). A
// final ṣ takes ḍ or ṭ by 8.2.39 and 8.4.56, as the table does (dviṭ, dviḍ).
std::optional<std::string> secondEndsPada(const RefusalPair& p) {
    const std::string secondLast = lastSound(p.second);
    if (p.second.size() > 1 && ((secondLast != "\xFA" && in(secondLast, kChangingFinals)) || endsInConjunct(p.second)))
        return refuse("the second word ends a pada, where its final changes (8.2.23, 8.2.30, 8.2.31, 8.2.36: v\xE1k, not v\xE1" "c), "
                      "which the rule table lacks; type it as a pada.");
    return std::nullopt;
}
// A root of one syllable such as budh or drāgh ends the phrase, at a pada's end, where it
// takes its aspiration at its beginning too (8.2.37: bhut, dhrāk).
std::optional<std::string> secondRootAspiration(const RefusalPair& p) {
    if (bashJhashRoot(p.second))
        return refuse("the second word ends a pada, where such a root takes its aspiration at its beginning "
                      "(8.2.37: budh is bhut, dr\xE1gh dhr\xE1k), which the rule table lacks; type it as a pada.");
    return std::nullopt;
}

// A lone consonant after a stem in a consonant is the ending s (or t) of one sound, which goes
// (6.1.68: manas + s is manaḥ, rājan + s rājā).
std::optional<std::string> loneConsonantEnding(const RefusalPair& p) {
    if (p.second.size() == 1 && p.nextConsonant && inPratyahara(p.last, "hal*"))
        return refuse("after a consonant the ending of one consonant is dropped (6.1.68: mana\xF2, r\xE1j\xE1), which the rule table lacks.");
    return std::nullopt;
}

// ahan takes ru for its n at a pada's end, not the loss of 8.2.7 (8.2.68: ahobhiḥ, ahaḥsu).
std::optional<std::string> ahanBeforeConsonant(const RefusalPair& p) {
    if (p.first == "ahan" && p.nextConsonant)
        return refuse("the n of ahan becomes ru at a pada's end (8.2.68: ahobhi\xF2, aha\xF2su), which the rule table lacks.");
    return std::nullopt;
}

// A stem's final n before a k- or p-class stop: at a pada's end 8.2.7 drops it (rājapuruṣa),
// inside a word it becomes ṃ and the stop's nasal (8.3.24, 8.4.58); the table has neither.
std::optional<std::string> stemNBeforeKP(const RefusalPair& p) {
    if (stemFinalN(p.first, p.last, p.before) && in(p.next, kGutturalLabialStops))
        return refuse("a stem's final n is dropped at a pada's end (8.2.7: brahmabhi\xF2, r\xE1" "japuru\xFA" "a), "
                      "inside a word it becomes \x9A and the stop's nasal (8.3.24, 8.4.58); the rule table lacks both.");
    return std::nullopt;
}


// Before a suffix that begins with a nasal a pada's final stop always takes the nasal (the
// vārttika pratyaye bhāṣāyāṃ nityam to 8.4.45: vāk + maya is vāṅmaya, cit + maya cinmaya).
std::optional<std::string> stopBeforeNasalSuffix(const RefusalPair& p) {
    if (p.lastStop && (startsWith(p.second, "maya") || startsWith(p.second, "m\xE1tr")))
        return refuse("before a suffix that begins with a nasal a final stop takes the nasal (the v\xE1rttika pratyaye "
                      "bh\xE1\xFA\xE1y\xE1\x9A nityam to 8.4.45: v\xE1\xFEmaya, cinmaya), which the rule table lacks.");
    return std::nullopt;
}

// nṝn before p takes ru (8.3.10: nṝṃḥ pāhi), kān repeated takes ru (8.3.12: kāṃskān).
std::optional<std::string> nrnBeforeP(const RefusalPair& p) {
    if (p.first == "n\xBDn" && p.next == "p")
        return refuse("the n of n\xBDn becomes ru before p (8.3.10: n\xBD\x9A\xF2 p\xE1hi), which the rule table lacks.");
    return std::nullopt;
}
std::optional<std::string> kanRepeated(const RefusalPair& p) {
    if (p.first == "k\xE1n" && startsWith(p.second, "k\xE1n"))
        return refuse("the n of k\xE1n repeated becomes ru (8.3.12: k\xE1\x9Ask\xE1n), which the rule table lacks.");
    return std::nullopt;
}

// The m of sam stays before rāj and its forms (8.3.25: samrāṭ), where 8.3.23 makes ṃ of another m.
std::optional<std::string> samBeforeRaj(const RefusalPair& p) {
    if (p.first == "sam" && (startsWith(p.second, "r\xE1j") || startsWith(p.second, "r\xE1\xFD") ||
                             startsWith(p.second, "r\xE1\xF0")))
        return refuse("the m of sam stays m before r\xE1j (8.3.25: samr\xE1\xFD), which the rule table lacks.");
    return std::nullopt;
}

constexpr RefusalRule kSandhiRefusalRules[] = {
    {"visarga-before-voiced", visargaBeforeVoiced},
    {"sa-esa-before-consonant", saEsaBeforeConsonant},
    {"bhos-before-voiced", bhosBeforeVoiced},
    {"pum-before-voiceless", pumBeforeVoiceless},
    {"r-before-r", rBeforeR},
    {"changing-final-before-stop", changingFinalBeforeStop},
    {"stop-before-h", stopBeforeH},
    {"stop-before-sha", stopBeforeS},
    {"dental-before-l", dentalBeforeL},
    {"vrddhi-varttika", vrddhiVarttika},
    {"before-rta", beforeRta},
    {"sakandhvadi", sakandhvadi},
    {"prefix-or-noun-in-a", prefixOrNounInA},
    {"prefix-before-r", prefixBeforeR},
    {"prefix-before-e-o", prefixBeforeEO},
    {"ayana-after-prefix", ayanaAfterPrefix},
    {"r-of-prefix-before-ay", rOfPrefixBeforeAy},
    {"aspiration-before-s", aspirationBeforeS},
    {"dadh-before-t", dadhBeforeT},
    {"vowel-before-ch", vowelBeforeCh},
    {"natva-after-prefix", natvaAfterPrefix},
    {"s-after-prefix-in-i-u", sAfterPrefixInIU},
    {"sev-after-prefix", sevAfterPrefix},
    {"sad-after-prefix", sadAfterPrefix},
    {"stha-after-ud", sthaAfterUd},
    {"nasal-lost-before-kit", nasalLostBeforeKit},
    {"second-ends-pada", secondEndsPada},
    {"second-root-aspiration", secondRootAspiration},
    {"lone-consonant-ending", loneConsonantEnding},
    {"ahan-before-consonant", ahanBeforeConsonant},
    {"stem-n-before-k-p", stemNBeforeKP},
    {"stop-before-nasal-suffix", stopBeforeNasalSuffix},
    {"nrn-before-p", nrnBeforeP},
    {"kan-repeated", kanRepeated},
    {"sam-before-raj", samBeforeRaj},
};

// ---- The rules of padaRefusal, in the order they are tried ----

PadaRefusal atPadaEnd(SutraNumber sutra, const char* rule, const char* why) {
    return PadaRefusal{sutra, rule, true, std::string(kLead) + why};
}
PadaRefusal insideWord(SutraNumber sutra, const char* rule, std::string why) {
    return PadaRefusal{sutra, rule, false, std::string(kLead) + why};
}

// Inside one word the table makes ṇ of every n that the r of a prefix reaches (8.4.2), but after a
// prefix only a root taught with ṇ and a suffix after a vowel take it (8.4.14, 8.4.29): the n of
// nṛt, of khan and of a verb's ending stays (pranṛtyati, prakhanati, prabhavanti). A prefix is a
// pada of its own, where the table leaves the n alone.
std::optional<PadaRefusal> natvaInsideWord(const RefusalPair& p) {
    if (natvaPrefix(p.first) && natvaReaches(p.second))
        return insideWord({8, 4, 14}, "#upasarga(r) + n",
                          "inside one word the rule table makes \xF5 of this n after the r of the prefix (8.4.2), but a "
                          "prefix makes \xF5 only of a root taught with \xF5 and of a suffix after a vowel (8.4.14, "
                          "8.4.29: pran\xF8tyati, prabhavanti keep their n).");
    return std::nullopt;
}

// A pada is written with its own final (vāk, not vāc); inside a word a palatal, ś, ṣ or h
// stays before a vowel or a sonorant (vācā, diśā).
std::optional<PadaRefusal> changingFinalAtPadaEnd(const RefusalPair& p) {
    if (in(p.last, kChangingFinals))
        return atPadaEnd({8, 2, 30}, "#padanta(cu,\xFF,\xFA,h)",
                         "type the word as a pada (v\xE1k, not v\xE1" "c): its final changes by 8.2.30, 8.2.31 or 8.2.36, which the rule table lacks.");
    return std::nullopt;
}

// At a pada's end an s after a before ṝ, ḷ or ḹ is ru, which becomes y and may go (8.3.17,
// 8.3.19: tira ṝkāraḥ, tirayṝkāraḥ) as before the other vowels; the table keeps the r there.
std::optional<PadaRefusal> asBeforeRareVowel(const RefusalPair& p) {
    if (p.last == "s" && p.before == "a" && in(p.next, {"\xBD", "\xF3", "\xBB"}))
        return atPadaEnd({8, 3, 17}, "#padanta(a s) + \xBD,\xF3,\xBB",
                         "after a the ru of s becomes y before a vowel and may go (8.3.17, 8.3.19: tira \xBDk\xE1ra\xF2), "
                         "which the rule table does not do before \xBD, \xF3 and \xBB.");
    return std::nullopt;
}

// A pada's final stop may take the nasal after it (8.4.45); inside a word it stays (vacmi).
std::optional<PadaRefusal> stopBeforeNasal(const RefusalPair& p) {
    if (p.lastStop && in(p.next, {"\xF1", "m", "\xFE", "\xF5", "n"}))
        return atPadaEnd({8, 4, 45}, "#padanta(jhay*) + \xF1,m,\xFE,\xF5,n",
                         "a stop before a nasal takes the nasal (8.4.45), which the rule table lacks.");
    return std::nullopt;
}

// At a pada's end a nasal after a short vowel is doubled before a vowel (tasminn eva); inside
// a word it stays single (rājani, brahmaṇā).
std::optional<PadaRefusal> nasalDoubled(const RefusalPair& p) {
    if (in(p.last, {"\xFE", "\xF5", "n"}) && p.nextVowel && in(p.before, {"a", "i", "u", "\xF8", "\xF3"}))
        return atPadaEnd({8, 3, 32}, "#padanta(\xFE,\xF5,n) + ac*",
                         "a final nasal after a short vowel is doubled before a vowel (8.3.32), which the rule table lacks.");
    return std::nullopt;
}

// A pada's final n before c, ṭ, t becomes r and then s (bhavāṃś ca), before a sibilant it may
// take t or c (8.3.30, 8.3.31). Inside a word n before a stop takes the stop's place (hanti,
// by 8.4.40 and 8.4.41 before c and ṭ) and before a sibilant becomes ṃ (8.3.24: maṃsya).
std::optional<PadaRefusal> nBeforeCTT(const RefusalPair& p) {
    if (p.last == "n" && in(p.next, {"c", "ch", "\xFD", "\xFDh", "t", "th"}))
        return atPadaEnd({8, 3, 7}, "#padanta(n) + c,ch,\xFD,\xFDh,t,th",
                         "a final n before c, \xFD or t becomes r (8.3.7), which the rule table lacks.");
    return std::nullopt;
}
std::optional<PadaRefusal> nBeforeSibilant(const RefusalPair& p) {
    if (p.last == "n" && in(p.next, {"\xFF", "s", "\xFA"}))
        return atPadaEnd({8, 3, 30}, "#padanta(n) + \xFF,\xFA,s",
                         "a final n before a sibilant may take t or c (8.3.30, 8.3.31), which the rule table lacks.");
    return std::nullopt;
}

// Before other consonants a stem's final n is dropped at a pada's end (8.2.7: brahman + bhis is brahmabhiḥ, rājan +
// puruṣa rājapuruṣa); a vocative's stays (he rājan). The pair cannot tell them apart.
std::optional<PadaRefusal> stemNDropped(const RefusalPair& p) {
    if (stemFinalN(p.first, p.last, p.before) && p.nextConsonant)
        return atPadaEnd({8, 2, 7}, "#padanta(n) + hal*",
                         "a stem's final n is dropped at a pada's end (8.2.7: brahmabhi\xF2), a vocative's stays "
                         "(r\xE1jan): the rule table lacks 8.2.7 and cannot tell the two apart.");
    return std::nullopt;
}

// At a pada's end such a root takes its aspiration at its beginning too (budh is bhut).
std::optional<PadaRefusal> rootAspirationAtPadaEnd(const RefusalPair& p) {
    if (bashJhashRoot(p.first))
        return atPadaEnd({8, 2, 37}, "#padanta(jha\xFA*)",
                         "the aspiration moves to the beginning of the root (8.2.37), which the rule table lacks.");
    return std::nullopt;
}

// Inside a word an s after i, u, ṛ, e, o, r or a k-sound becomes ṣ where it begins a suffix or
// replaced another sound (8.3.59: hariṣu, vākṣu); between words it stays.
std::optional<PadaRefusal> sBecomesSsInsideWord(const RefusalPair& p) {
    if (p.next == "s" && (inPratyahara(p.last, "i\xF5" "2*") || in(p.last, {"k", "kh", "g", "gh", "\xFE"})))
        return insideWord({8, 3, 59}, "i\xF5" "2*,kavarga + s",
                          "inside a word s after i, u, \xF8, e, o, r or k becomes \xFA where it "
                          "begins a suffix (8.3.59), which the rule table cannot tell here.");
    return std::nullopt;
}

// The stem of śnu after a cluster takes uv before a vowel (6.4.77: āpnuvanti, śaknuvanti), after
// a vowel v (6.4.87: sunvanti); a noun in -nu declines otherwise (viṣṇunā): the pair cannot tell.
std::optional<PadaRefusal> nuAfterCluster(const RefusalPair& p) {
    const std::string_view first = p.first;
    if (first.size() >= 4 && (first.ends_with("nu") || first.ends_with("\xF5u")) && p.nextVowel &&
        inPratyahara(lastSound(first.substr(0, first.size() - 2)), "hal*"))
        return insideWord({6, 4, 77}, "#hal + nu + ac*",
                          "inside a word the u of nu after a cluster becomes uv before a vowel "
                          "(6.4.77: \xE1pnuvanti), which the rule table cannot tell from a noun in -nu.");
    return std::nullopt;
}

std::optional<PadaRefusal> striBeforeVowel(const RefusalPair& p) {
    if (p.first == "str\xE5" && p.nextVowel)
        return insideWord({6, 4, 79}, "str\xE5 + ac*",
                          "inside a word str\xE5 takes iy before a vowel (6.4.79: striyau), "
                          "which the rule table lacks.");
    return std::nullopt;
}

// Inside a word a stem of more than one syllable in ī or ū that ends in a root (svayambhū,
// sudhī, senānī, khalapū) takes iy, uv (6.4.77, 6.4.85) or y, v (6.4.82, 6.4.83) by its root;
// a word of one syllable is 6.4.77's (śriyau), another stem takes y, v (nadyau).
std::optional<PadaRefusal> rootFinalIUBeforeVowel(const RefusalPair& p) {
    static constexpr std::string_view kRootEnds[] = {"bh\xED", "dh\xE5", "\xFFr\xE5", "n\xE5", "\xF5\xE5", "l\xED",
                                                      "p\xED", "kr\xE5", "bhr\xED", "hr\xE5", "bh\xE5", "s\xED"};
    if ((p.last == "\xE5" || p.last == "\xED") && !p.oneSyllable && p.nextVowel &&
        std::any_of(std::begin(kRootEnds), std::end(kRootEnds), [&](std::string_view e) { return p.first.ends_with(e); }))
        return insideWord({6, 4, 77}, "\xE5,\xED + ac*",
                          "inside a word a stem that ends in a root in \xE5 or \xED takes iy, uv "
                          "(6.4.77: svayambhuvau) or y, v (6.4.82, 6.4.83: sen\xE1nyau) by its root, "
                          "which the rule table cannot tell.");
    return std::nullopt;
}

// A root-word of one syllable in i, u or ṛ takes guṇa or vṛddhi before the suffixes ana, aka,
// anīya (7.3.84, 7.2.115: nayana, nāyaka), which the table lacks; type the stem as it stands
// before the suffix (ne + ana).
std::optional<PadaRefusal> rootVowelBeforeAna(const RefusalPair& p) {
    const std::string_view second = p.second;
    if (in(p.last, {"i", "\xE5", "u", "\xED", "\xF8", "\xBD"}) && p.oneSyllable &&
        (second.starts_with("ana") || second.starts_with("aka") || second.starts_with("an\xE5y")))
        return insideWord({7, 3, 84}, "i,\xE5,u,\xED,\xF8 + ana,aka",
                          "inside a word a root takes gu\xF5" "a or v\xF8" "ddhi before ana, aka, an\xE5ya "
                          "(7.3.84, 7.2.115: nayana, n\xE1yaka), which the rule table lacks; type the "
                          "root as it stands before the suffix (ne + ana).");
    return std::nullopt;
}

// Inside a word m before a stop becomes ṃ and then the stop's own nasal (8.3.24, 8.4.58).
// So does n before a k- or p-class stop (before the others 8.4.40 and 8.4.41 give the same
// nasal, and before t it is n already).
std::optional<PadaRefusal> nasalBeforeStopInsideWord(const RefusalPair& p) {
    if ((p.last == "m" && inPratyahara(p.next, "jhay*")) || (p.last == "n" && in(p.next, kGutturalLabialStops)))
        return insideWord({8, 3, 24}, "n,m + jhal*",
                          "inside a word " + p.last + " before a stop becomes \x9A and then the stop's nasal "
                                                      "(8.3.24, 8.4.58), which the rule table lacks.");
    return std::nullopt;
}

constexpr PadaRefusalRule kPadaRefusalRules[] = {
    {"natva-inside-word", natvaInsideWord},
    {"changing-final-at-pada-end", changingFinalAtPadaEnd},
    {"as-before-rare-vowel", asBeforeRareVowel},
    {"stop-before-nasal", stopBeforeNasal},
    {"nasal-doubled", nasalDoubled},
    {"n-before-c-t", nBeforeCTT},
    {"n-before-sibilant", nBeforeSibilant},
    {"stem-n-dropped", stemNDropped},
    {"root-aspiration-at-pada-end", rootAspirationAtPadaEnd},
    {"s-becomes-ss-inside-word", sBecomesSsInsideWord},
    {"nu-after-cluster", nuAfterCluster},
    {"stri-before-vowel", striBeforeVowel},
    {"root-final-i-u-before-vowel", rootFinalIUBeforeVowel},
    {"root-vowel-before-ana", rootVowelBeforeAna},
    {"nasal-before-stop-inside-word", nasalBeforeStopInsideWord},
};

// ---- The rules of suffixRefusal, in the order they are tried ----

// A root of one syllable with a short i, u or ṛ before its one final consonant takes guṇa
// before these suffixes too (7.3.86: dviṣ + ana is dveṣaṇa, tṛp + ana tarpaṇa).
std::optional<PadaRefusal> lightRootBeforeAna(const RefusalPair& p) {
    const std::string_view second = p.second;
    const bool suffixAnaAka = second.starts_with("ana") || second.starts_with("aka") || second.starts_with("an\xE5y");
    if (p.oneSyllable && suffixAnaAka && inPratyahara(p.last, "hal*") && in(p.before, {"i", "u", "\xF8", "\xF3"}))
        return insideWord({7, 3, 86}, "#laghu(i,u,\xF8) hal* + ana,aka",
                          "inside a word a root with a short i, u or \xF8 before its final consonant "
                          "takes gu\xF5" "a before ana, aka, an\xE5ya (7.3.86: dve\xFA" "a\xF5" "a, tarpa\xF5" "a), "
                          "which the rule table lacks; type the root as it stands before the suffix "
                          "(dve\xFA + ana).");
    return std::nullopt;
}

// A root in ā takes y before aka (7.3.33: dā + aka is dāyaka).
std::optional<PadaRefusal> aRootBeforeAka(const RefusalPair& p) {
    if (p.last == "\xE1" && p.oneSyllable && p.first.size() > 1 && p.second.starts_with("aka"))
        return insideWord({7, 3, 33}, "\xE1 + aka",
                          "inside a word a root in \xE1 takes y before aka (7.3.33: d\xE1yaka), "
                          "which the rule table lacks.");
    return std::nullopt;
}

// Inside a word t or th after a stop of the ṭ-class becomes ṭ or ṭh (8.4.41: īḍ + te is īṭṭe);
// after a pada's final ṭ it stays (8.4.42).
std::optional<PadaRefusal> tAfterRetroflex(const RefusalPair& p) {
    if (in(p.last, {"\xFD", "\xFDh", "\xF0", "\xF0h"}) && (p.next == "t" || p.next == "th"))
        return insideWord({8, 4, 41}, "\xFDu + tu",
                          "inside a word t or th after \xFD, \xFDh, \xF0 or \xF0h becomes \xFD or "
                          "\xFDh (8.4.41: \xE5\xFD\xFD" "e), which the rule table does not do here.");
    return std::nullopt;
}

constexpr PadaRefusalRule kSuffixRefusalRules[] = {
    {"light-root-before-ana", lightRootBeforeAna},
    {"a-root-before-aka", aRootBeforeAka},
    {"t-after-retroflex", tAfterRetroflex},
};

// The first rule of a table that speaks for the pair, with the rule's name.
std::optional<PadaRefusal> firstPadaRefusal(std::span<const PadaRefusalRule> rules, std::string_view first,
                                            std::string_view second) {
    if (first.empty() || second.empty())
        return std::nullopt;
    const RefusalPair pair = refusalPair(first, second);
    for (const PadaRefusalRule& rule : rules)
        if (std::optional<PadaRefusal> refusal = rule.check(pair)) {
            refusal->name = rule.name;
            return refusal;
        }
    return std::nullopt;
}

} // namespace

RefusalPair refusalPair(std::string_view first, std::string_view second) {
    RefusalPair p;
    p.first = first;
    p.second = second;
    p.last = lastSound(first);
    p.before = lastSound(first.substr(0, first.size() - p.last.size()));
    p.next = firstSound(second);
    p.nextVowel = inPratyahara(p.next, "ac*");
    p.nextVoiced = p.nextVowel || inPratyahara(p.next, "ha\xFF*");
    p.nextConsonant = inPratyahara(p.next, "hal*");
    p.lastStop = inPratyahara(p.last, "jhay*");
    p.oneSyllable = vowelCount(first) == 1;
    return p;
}

std::span<const RefusalRule> sandhiRefusalRules() { return kSandhiRefusalRules; }
std::span<const PadaRefusalRule> padaRefusalRules() { return kPadaRefusalRules; }
std::span<const PadaRefusalRule> suffixRefusalRules() { return kSuffixRefusalRules; }

std::optional<Refusal> sandhiRefusal(std::string_view first, std::string_view second) {
    if (first.empty() || second.empty())
        return std::nullopt;
    const RefusalPair pair = refusalPair(first, second);
    for (const RefusalRule& rule : kSandhiRefusalRules)
        if (std::optional<std::string> why = rule.check(pair))
            return Refusal{rule.name, std::move(*why)};
    return std::nullopt;
}

std::optional<PadaRefusal> padaRefusal(std::string_view first, std::string_view second) {
    return firstPadaRefusal(kPadaRefusalRules, first, second);
}

std::optional<PadaRefusal> conjunctRefusal(std::string_view first) {
    // Of two final consonants a pada keeps the first (8.2.23: stambh is stam at a pada's end).
    if (!endsInConjunct(first))
        return std::nullopt;
    return PadaRefusal{{8, 2, 23}, "#padanta(hal* hal*)", true,
                       std::string(kLead) + "a pada keeps only the first of two final consonants (8.2.23), which the rule table lacks.",
                       kConjunctRefusalName};
}

std::optional<PadaRefusal> suffixRefusal(std::string_view first, std::string_view second) {
    return firstPadaRefusal(kSuffixRefusalRules, first, second);
}

std::optional<std::string> unassimilatedStops(std::string_view form) {
    // Stops without their aspiration: k c ṭ t p and g j ḍ d b.
    static constexpr std::string_view voiceless = "kc\xFDtp";
    static constexpr std::string_view voiced = "gj\xF0" "db";
    auto voicing = [](char c) { return voiceless.find(c) != std::string_view::npos ? 1
                                       : voiced.find(c) != std::string_view::npos ? 2 : 0; };
    for (std::size_t i = 0; i + 1 < form.size(); ++i) {
        // A sibilant before a voiced stop becomes that stop's voiced sound (8.4.40, 8.4.41, then
        // 8.4.53: rāmas + jayati inside a word is rāmajjayati), which no row makes.
        if (std::string_view("\xFF\xFAs").find(form[i]) != std::string_view::npos && voicing(form[i + 1]) == 2)
            return std::string(kLead) + "a sibilant before a voiced stop becomes a voiced stop (8.4.40, 8.4.41, 8.4.53), which the rule table lacks.";
        // A dental s before ś, ṣ or a voiceless palatal or retroflex stop takes their row (8.4.40,
        // 8.4.41: haris + ṣaṣ inside a word is hariṣṣaṭ), which the rows did not do here.
        if (form[i] == 's' && std::string_view("\xFF\xFA" "c\xFD").find(form[i + 1]) != std::string_view::npos)
            return std::string(kLead) + "a dental s before \xFF, \xFA or a palatal or retroflex stop takes their row "
                                        "(8.4.40, 8.4.41), which the rule table did not do here.";
        // A dental or s after c, j or ñ becomes palatal (8.4.40: yaj + na is yajña).
        if (std::string_view("cj\xF1").find(form[i]) != std::string_view::npos) {
            const std::size_t next = i + 2 < form.size() && form[i + 1] == 'h' ? i + 2 : i + 1;
            if (std::string_view("tdns").find(form[next]) != std::string_view::npos)
                return std::string(kLead) + "a dental or s after c, j or \xF1 becomes palatal (8.4.40: yaj\xF1" "a), "
                                            "which the rule table did not do here.";
        }
        // ṇ before n: the n becomes ṇ too (8.4.41: brahmaṇṇām).
        if (form[i] == '\xF5' && form[i + 1] == 'n')
            return std::string(kLead) + "n after \xF5 becomes \xF5 (8.4.41), which the rule table does not do here.";
    }
    for (std::size_t i = 0; i < form.size(); ++i) {
        const int here = voicing(form[i]);
        if (here == 0)
            continue;
        std::size_t j = i + 1;
        if (j < form.size() && form[j] == 'h')
            ++j; // the stop's aspiration
        const int next = j < form.size() ? voicing(form[j]) : 0;
        if (here == 1 && next == 2)
            return std::string(kLead) + "a voiceless stop before a voiced one is voiced (8.4.53), which the rule table did not do here.";
        if (here == 2 && next == 1)
            return std::string(kLead) + "a voiced stop before a voiceless one loses its voice (8.4.55), which the rule table lacks here.";
    }
    return std::nullopt;
}

std::optional<Refusal> insideWordEndKept(std::string_view first, std::string_view second, std::string_view form) {
    if (first.empty() || second.empty())
        return std::nullopt;
    // A root before a kṛt suffix keeps its own s (the root pis), which 8.3.59 does not touch.
    const std::string last = lastSound(first);
    const std::string before = lastSound(first.substr(0, first.size() - last.size()));
    const bool sAfterIU = last == "s" && (inPratyahara(before, "i\xF5" "2*") || in(before, {"k", "kh", "g", "gh", "\xFE"})) &&
                          !isRootBeforeKrtSuffix(first, second);
    // The indeclinables whose final s after i or u is their own, of no suffix or substitute.
    const bool ownS = in(std::string(first), {"nis", "dus", "bahis", "\xE1vis", "pr\xE1" "dus"});
    // A retroflex stop before a dental or s, counted in the typed words and in a form.
    const auto retroflexBeforeDental = [](std::string_view text) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (std::string_view("\xFD\xF0").find(text[i]) == std::string_view::npos)
                continue;
            const std::size_t j = i + 1 < text.size() && text[i + 1] == 'h' ? i + 2 : i + 1;
            if (j < text.size() && std::string_view("tdns").find(text[j]) != std::string_view::npos)
                ++n;
        }
        return n;
    };
    const std::size_t typedContacts = retroflexBeforeDental(first) + retroflexBeforeDental(second);
    std::optional<Refusal> why;
    derivation_detail::forEachItem(form, [&](std::string_view alt) {
        if (alt.find(' ') != std::string_view::npos)
            return false; // two words written apart: no join inside one word
        // That ṣ stands before the next sound meets it, so a join that changed the s as between
        // words (havis + ca is not haviśca inside a word) is refused alike; but not where the s is
        // the word's own (nis + carati is niścarati).
        if (sAfterIU && (alt.starts_with(first) || !ownS))
            why = Refusal{kSKeptInsideWordName,
                          std::string(kLead) + "inside a word a final s after a vowel other than a and \xE1, or after "
                                               "h, y, v, r, l or k, becomes \xFA where it belongs to a suffix or a "
                                               "substitute (8.3.59: dhanu\xFAmat, havi\xFA\xE1), which a typed word "
                                               "does not show."};
        else if (retroflexBeforeDental(alt) > typedContacts)
            why = Refusal{kDentalAfterRetroflexName,
                          std::string(kLead) + "inside a word t, th, d, dh, n and s after \xFD, \xFDh, \xF0 or \xF0h "
                                               "become \xFD, \xFDh, \xF0, \xF0h, \xF5 and \xFA (8.4.41: \xE5\xFD\xFD" "e), "
                                               "which the rule table did not do here."};
        return why.has_value();
    });
    return why;
}

std::optional<std::string> alternativeKeepsSecondFinal(std::string_view form, std::string_view second) {
    if (form.find(',') == std::string_view::npos || second.size() < 2)
        return std::nullopt;
    // At a pada's end s and r are ḥ (8.2.66, 8.3.15); ṣ and an aspirate are their unaspirated
    // stop (8.2.39, 8.4.56: īṭ, ṛp). The single form goes through these steps; the alternatives
    // of 8.3.19 and 8.3.36 do not.
    const std::string last = lastSound(second);
    const bool rutva = last == "s" || last == "r";
    if (!rutva && last != "\xFA" && !in(last, {"kh", "gh", "\xFDh", "\xF0h", "th", "dh", "ph", "bh"}))
        return std::nullopt;
    std::size_t from = 0;
    while (from <= form.size()) {
        std::size_t comma = form.find(',', from);
        if (comma == std::string_view::npos)
            comma = form.size();
        std::string_view alt = form.substr(from, comma - from);
        while (!alt.empty() && alt.back() == ' ')
            alt.remove_suffix(1);
        if (rutva ? !alt.ends_with("\xF2") : alt.ends_with(last))
            return std::string(kLead) +
                   "the second word ends a pada, where its final s or r is \xF2 (8.2.66, 8.3.15) and \xFA or an aspirate "
                   "loses its aspiration (8.2.39, 8.4.56: \xE5\xFD, \xF8p); the rule table does not do it beside two "
                   "alternatives (8.3.19, 8.3.36). Type the second word as a pada (oja\xF2).";
        from = comma + 1;
        while (from < form.size() && form[from] == ' ')
            ++from;
    }
    return std::nullopt;
}

} // namespace morvena
