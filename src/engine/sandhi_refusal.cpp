#include "engine/sandhi_refusal.h"

#include "engine/derivation_internal.h"
#include "engine/sound_list.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

namespace morvena {

namespace {

// The last sound of a word and the one before it, the first sound of a word: two letters for an
// aspirate, ai or au.
std::string lastSound(std::string_view w) {
    if (w.size() >= 2 && isSound(w.substr(w.size() - 2)))
        return std::string(w.substr(w.size() - 2));
    return std::string(w.substr(w.empty() ? 0 : w.size() - 1));
}
std::string firstSound(std::string_view w) {
    if (w.size() >= 2 && isSound(w.substr(0, 2)))
        return std::string(w.substr(0, 2));
    return std::string(w.substr(0, std::min<std::size_t>(1, w.size())));
}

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

// Why a case ending typed as the second word cannot be joined to its stem by sandhi alone, or
// nothing. `last` is the stem's last sound.
std::optional<std::string> caseEndingChangesStem(std::string_view stem, const std::string& last,
                                                 std::string_view ending) {
    auto is = [&](std::initializer_list<std::string_view> set) {
        return std::find(set.begin(), set.end(), ending) != set.end();
    };
    const std::size_t vowels = vowelCount(stem);
    if ((last == "i" || last == "u") && is({"au", "as", "am", "e", "i", "\xE1m"}))
        return "a stem in i or u changes before this ending (7.3.111, 7.3.119, 6.1.102, 6.1.107, 7.1.54: "
               "haraye, harau, har\xE5, harim, har\xE5\xF5\xE1m)";
    if (last == "\xF8" && is({"au", "as", "am", "i", "\xE1m"}))
        return "a stem in \xF8 takes ar before this ending, or the ending changes (7.3.110, 6.1.111, 7.1.54: "
               "pitaram, pitari, pitu\xF2, pit\xBD\xF5\xE1m)";
    if (last == "\xE1" && vowels > 1 && is({"au", "\xE1", "e", "i", "os", "\xE1m"}))
        return "a stem in \xE1 takes e or y\xE1 before this ending (7.1.18, 7.3.105, 7.3.113, 7.3.116: rame, "
               "ramay\xE1, ram\xE1yai, ram\xE1y\xE1m)";
    if ((stem == "go" || stem == "dyo") && is({"au", "as", "am", "\xE1", "e", "i", "os", "\xE1m"}))
        return "go and dyo take v\xF8" "ddhi or \xE1 before this ending (7.1.90, 6.1.93: g\xE1vau, g\xE1m)";
    if ((last == "\xE5" || last == "\xED") && vowels > 1 && ending == "am")
        return "am after a stem in \xE5 or \xED takes the stem's vowel (6.1.107: nad\xE5m, vadh\xEDm)";
    if (last == "a" && is({"\xE1", "\xE1m"}))
        return "after a stem in a the ending \xE1 becomes ina and \xE1m takes n (7.1.12, 7.1.54: r\xE1me\xF5" "a, "
               "r\xE1m\xE1\xF5\xE1m; type ina or n\xE1m)";
    if (stem == "ap" && ending.starts_with("bh"))
        return "ap takes t before bh (7.4.48: adbhi\xF2)";
    return std::nullopt;
}

// The finals that change before a stop or a sibilant and at a pada's end: the palatals, ś, ṣ, h.
const std::initializer_list<std::string_view> kChangingFinals = {"c", "ch", "j", "jh", "\xFF", "\xFA", "h"};

} // namespace

std::optional<std::string> sandhiRefusal(std::string_view first, std::string_view second) {
    if (first.empty() || second.empty())
        return std::nullopt;
    const std::string last = lastSound(first);
    const std::string before = lastSound(first.substr(0, first.size() - last.size()));
    const std::string next = firstSound(second);
    const bool nextVowel = inPratyahara(next, "ac*");
    const bool nextVoiced = nextVowel || inPratyahara(next, "ha\xFF*");
    const bool nextConsonant = inPratyahara(next, "hal*");
    const bool stop = inPratyahara(last, "jhay*");
    auto refuse = [](const char* why) { return std::string(kLead) + why; };

    // A typed visarga hides whether it stands for s or r (rāmaḥ from rāmas, punaḥ from punar),
    // and before a vowel or a voiced sound the two part ways.
    if (last == "\xF2" && nextVoiced)
        return refuse("type the s or r the visarga stands for (r\xE1mas, punar).");
    // The pronouns sa and eṣa lose their s before a consonant (6.1.132), bhos and its kind
    // take y (8.3.17 for bho, bhago, agho): the table has neither.
    if ((first == "sas" || first == "e\xFA" "as" || first == "syas") && nextConsonant)
        return refuse("sa and e\xFA" "a drop their s before a consonant (6.1.132), which the rule table lacks.");
    if ((first == "bhos" || first == "bhagos" || first == "aghos") && nextVoiced)
        return refuse("bhos, bhagos and aghos take 8.3.17 after o, which the rule table lacks.");
    // pum before a voiceless stop that a vowel, semivowel, nasal or h follows takes ru (8.3.6),
    // and its visarga becomes s (the vārttika saṃpuṃkānāṃ saḥ): puṃskokila, puṃsputra.
    if (first == "pum" && inPratyahara(next, "khay*") &&
        inPratyahara(firstSound(second.substr(next.size())), "am*"))
        return refuse("pum before a voiceless stop takes s (8.3.6 and the v\xE1rttika sa\x9Apu\x9Ak\xE1n\xE1\x9A sa\xF2: pu\x9Askokila), which the rule table lacks.");
    // r before r is dropped and the vowel before it lengthened (8.3.14, 6.3.111).
    const bool rFromS = last == "s" && !in(before, {"a", "\xE1"}) && inPratyahara(before, "ac*");
    if (next == "r" && (last == "r" || rFromS))
        return refuse("r before r is dropped and the vowel lengthened (8.3.14, 6.3.111), which the rule table lacks.");
    // A final palatal, ś, ṣ or h changes before a stop or a sibilant, inside a word too (8.2.30,
    // 8.2.36, 8.2.31: vakti, diṣṭa); at a pada's end before anything (padaRefusal).
    if (in(last, kChangingFinals) && inPratyahara(next, "jhal*"))
        return refuse("a final palatal, \xFF, \xFA or h changes before a stop or a sibilant (8.2.30, 8.2.31, 8.2.36), "
                      "which the rule table lacks; type a pada with its own final (v\xE1k, not v\xE1" "c).");
    // A stop before h, ś or l.
    if (stop && next == "h")
        return refuse("a stop before h (8.4.62) is not in the rule table.");
    if (stop && next == "\xFF")
        return refuse("a stop before \xFF (8.4.40 with 8.4.63) is not in the rule table.");
    if (in(last, {"t", "th", "d", "dh", "n"}) && next == "l")
        return refuse("t, d or n before l becomes l (8.4.60), which the rule table lacks.");
    // Vārttikas to 6.1.89 and 6.1.90 give vṛddhi where the table makes guṇa or pararūpa: akṣauhiṇī,
    // prauḍha, praiṣa, svaira, prārṇa, daśārṇa. The words are matched with any ending, with n or ṇ
    // (ūhinī, ūhiṇī; ṛṇa, ṛṇam).
    const auto startsWith = [](std::string_view w, std::string_view p) { return w.substr(0, p.size()) == p; };
    if ((first == "ak\xFA" "a" && (startsWith(second, "\xEDhin") || startsWith(second, "\xEDhi\xF5"))) ||
        (first == "pra" && (startsWith(second, "\xEDh") || startsWith(second, "\xED\xF0h") || startsWith(second, "e\xFA"))) ||
        (first == "sva" && startsWith(second, "\xE5r")) ||
        ((first == "pra" || first == "vatsatara" || first == "kambala" || first == "vasana" || first == "da\xFF" "a" ||
          first == "\xF8\xF5" "a") &&
         startsWith(second, "\xF8\xF5")))
        return refuse("a v\xE1rttika gives v\xF8" "ddhi here (ak\xFA" "auhi\xF5\xE5, prau\xF0ha, svaira, da\xFF\xE1r\xF5" "a), which the rule table lacks.");
    // The vārttika ṛte ca tṛtīyāsamāse gives vṛddhi before ṛta in a compound of the instrumental
    // (śokena ṛtaḥ: śokārta), guṇa elsewhere (6.1.87): the pair cannot tell.
    if ((last == "a" || last == "\xE1") && startsWith(second, "\xF8t") && second.size() >= 3 &&
        (second[2] == 'a' || second[2] == '\xE1'))
        return refuse("before \xF8ta a compound of the instrumental takes v\xF8" "ddhi (the v\xE1rttika \xF8te ca "
                      "t\xF8t\xE5y\xE1sam\xE1se: \xFFok\xE1rta), another word gu\xF5" "a (6.1.87), which the rule table cannot tell.");
    // The vārttika śakandhvādiṣu pararūpam: these words take the second vowel (śakandhu, karkandhu,
    // kulaṭā, halīṣā, lāṅgalīṣā, sāraṅga the animal, mārtaṇḍa, patañjali, sīmanta the parting).
    struct Pararupa { std::string_view first, second; };
    static constexpr Pararupa kSakandhvadi[] = {
        {"\xFF" "aka", "andh"}, {"karka", "andh"}, {"kula", "a\xFD"}, {"hala", "\xE5\xFA"},
        {"l\xE1\xFEgala", "\xE5\xFA"}, {"s\xE1ra", "a\xFEg"}, {"m\xF8ta", "a\xF5\xF0"}, {"patat", "a\xF1jal"},
        {"s\xE5man", "ant"}, {"manas", "\xE5\xFA"}};
    for (const Pararupa& p : kSakandhvadi)
        if (first == p.first && startsWith(second, p.second))
            return refuse("the v\xE1rttika \xFF" "akandhv\xE1" "di\xFAu parar\xEDpam gives the second vowel here "
                          "(\xFF" "akandhu, kula\xFD\xE1, s\xE1ra\xFEga, m\xE1rta\xF5\xF0" "a, pata\xF1" "jali), which the rule table lacks.");
    // After a prefix in a or ā, ṛ of a verb makes ār (6.1.91: upārṣati), of a noun ar or ār (6.1.92);
    // an e or o of a verb is taken (6.1.94: upelayati), of eti and edh makes vṛddhi (6.1.89:
    // upaiti), of another word vṛddhi (6.1.88). The table knows the verbs of its class table and
    // cannot tell other words; samā, upā ... may be a noun in ā or a prefix after another.
    using derivation_detail::PrefixKind;
    const PrefixKind prefix = derivation_detail::prefixInA(first);
    const bool verbInE = (next == "e" || next == "o") &&
                         (derivation_detail::beginsWithVerb(second) || derivation_detail::beginsWithClassWord("eti", second));
    if (prefix == PrefixKind::Unsure && (next == "\xF8" || verbInE))
        return refuse("a word in \xE1 may be a prefix after another (sam + \xE1) or a noun in \xE1, and before a verb the two "
                      "join differently (6.1.91, 6.1.94), which the rule table cannot tell.");
    if (prefix == PrefixKind::Prefix && next == "\xF8" && !derivation_detail::beginsWithVerb(second))
        return refuse("after a prefix, ar or \xE1r before \xF8 depends on whether a verb follows (6.1.91, 6.1.92), which the rule table cannot tell.");
    if (prefix == PrefixKind::Prefix && (next == "e" || next == "o") && !verbInE &&
        !derivation_detail::beginsWithClassWord("aan", second))
        return refuse("after a prefix, a verb in e or o takes the prefix's a into it (6.1.94: upelayati), another word "
                      "takes v\xF8" "ddhi (6.1.88); the rule table does not know this word and cannot tell.");
    // The r of pra and parā before ay becomes l (8.2.19: palāyana), not before a word of i (parāyaṇa);
    // ayana may be either. The table makes l after pra, parā, pari only.
    if ((first == "pra" || first == "par\xE1") && startsWith(second, "ayan") && !startsWith(second, "ayant"))
        return refuse("ayana may come from ay, before which the r of the prefix becomes l (8.2.19: pal\xE1yana), or from i "
                      "(par\xE1ya\xF5" "a), which the rule table cannot tell.");
    if ((first == "prati" || first == "nir" || first == "dur" || first == "nis" || first == "dus") &&
        derivation_detail::beginsWithClassWord("ayati", second))
        return refuse("the r of prati, nir and dur before ay may become l (8.2.19), which the rule table does not do for them.");
    // A root of one syllable that begins with b, g, ḍ, d or j and ends in a voiced aspirate
    // takes the aspiration at its beginning before s and dhv (8.2.37: budh + sya is bhutsya).
    if (bashJhashRoot(first) && (next == "s" || second.substr(0, 3) == "dhv"))
        return refuse("the aspiration moves to the beginning of the root before s or dhv (8.2.37), which the rule table lacks.");
    // dhā is no voiced aspirate for 8.2.40 (adhaḥ): dadh + tas is dhattaḥ (8.2.38).
    if (first.size() >= 4 && first.substr(first.size() - 4) == "dadh" && (next == "t" || next == "th"))
        return refuse("dh\xE1 keeps t after it (8.2.40 excepts it; 8.2.38), which the rule table lacks.");
    // A vowel before ch takes t (6.1.73, 6.1.75).
    if (inPratyahara(last, "ac*") && next == "ch")
        return refuse("a vowel before ch takes t (6.1.73, 6.1.75), which the rule table lacks.");
    // The n of a root after pra, parā, pari, prati, nis (nir), antar becomes ṇ (8.4.14); dus is no
    // upasarga for natva (the vārttika duraḥ ṣatvaṇatvayoḥ: durnayati).
    if ((first == "pra" || first == "par\xE1" || first == "pari" || first == "prati" || first == "nir" ||
         first == "nis" || first == "antar") &&
        natvaReaches(second))
        return refuse("n after a prefix with r may become \xF5 (8.4.14), which the rule table lacks.");
    // Before the ending nām a stem in a consonant is a pada (1.4.17): ṣaṣ + nām is ṣaṇṇām, pañcan
    // + nām pañcānām (8.2.39, 8.4.45, 8.2.7, 6.4.7); tri takes traya (7.1.53: trayāṇām).
    // A stem in an lengthens its a before au and am (6.4.8: brahmāṇau), a neuter takes ī and
    // drops am (7.1.19, 7.1.23: karmaṇī, karma); before su the stem is a pada and loses its n
    // (1.4.17, 8.2.7: rājasu). At a pada's end the n is 8.3.32's or 8.2.7's, refused either way.
    if ((second == "au" || second == "am") && last == "n" && first.size() >= 2 && first[first.size() - 2] == 'a')
        return refuse("a stem in an lengthens its a before au and am, or a neuter changes the ending (6.4.8, 7.1.19, "
                      "7.1.23: brahm\xE1\xF5" "au, brahm\xE1\xF5" "am, karma\xF5\xE5), which the rule table lacks.");
    if (second == "su" && last == "n" && first != "ahan")
        return refuse("before su the stem is a pada and its n is dropped (1.4.17, 8.2.7: r\xE1jasu), which the rule table lacks.");
    if (second == "n\xE1m" && first == "tri")
        return refuse("tri becomes traya before n\xE1m (7.1.53: tray\xE1\xF5\xE1m), which the rule table lacks.");
    // nām (with nuṭ, 7.1.54) follows only a stem in a short vowel, a nadī or ā: after e, o, ai, au
    // the ending is ām (gavām, rāyām, nāvām), and 6.4.3 has no short vowel to lengthen there.
    if (second == "n\xE1m" && inPratyahara(last, "ec*"))
        return refuse("after e, o, ai or au the genitive plural ending is \xE1m, not n\xE1m (7.1.54: gav\xE1m, "
                      "r\xE1y\xE1m, n\xE1v\xE1m), which the rule table lacks.");
    if (second == "n\xE1m" && inPratyahara(last, "hal*") && last != "r")
        return refuse("before n\xE1m the stem is a pada (1.4.17), and its final changes as a pada's does (\xFA" "a\xF5\xF5\xE1m, "
                      "pa\xF1" "c\xE1n\xE1m), which the rule table lacks.");
    // Before the ending su the stem is a pada (1.4.17): after i, u, ṛ, e, o its s becomes ḥ, and
    // the s of su becomes ṣ across it (8.3.36, 8.3.58, 8.3.59: haviḥṣu, haviṣṣu); an r stays
    // before su and its vowel is lengthened (8.3.16, 8.2.76: gīrṣu).
    if (second == "su" && last == "s" && inPratyahara(before, "i\xF5" "2*"))
        return refuse("before su the s of the stem becomes \xF2 and su's s becomes \xFA (8.3.36, 8.3.58, 8.3.59: "
                      "havi\xF2\xFAu, havi\xFA\xFAu), which the rule table lacks.");
    if (second == "su" && last == "r")
        return refuse("before su an r stays and the vowel before it is lengthened (8.3.16, 8.2.76: g\xE5r\xFAu), which the rule table lacks.");
    // After a prefix in i or u the s of su, sū, so, stu, stubh, sthā, senay, sidh, sic, sañj and
    // svañj becomes ṣ (8.3.65: abhiṣuṇoti, anuṣṭhāsyati), and of sad after any but prati (8.3.66:
    // niṣīdati); the table keeps the s.
    static constexpr std::string_view kPrefixesInIU[] = {"ati", "adhi", "anu", "api", "abhi",
                                                         "ni", "pari", "prati", "vi", "su"};
    static constexpr std::string_view kRootsOf8_3_65[] = {
        "sun", "suv", "s\xEDt", "sy", "stu", "stau", "stav", "stubh", "stobh", "sth", "senay", "sedh",
        "sidhy", "si\xF1" "c", "sic", "sek", "sec", "saj", "sa\xF1j", "sakt", "svaj", "sva\xF1j"};
    static constexpr std::string_view kFormsOfSad[] = {"s\xE5" "d", "satsy", "sas\xE1" "d", "sann"};
    const auto beginsWithAny = [&](const auto& list) {
        return std::any_of(std::begin(list), std::end(list), [&](std::string_view b) { return second.starts_with(b); });
    };
    if (std::find(std::begin(kPrefixesInIU), std::end(kPrefixesInIU), first) != std::end(kPrefixesInIU)) {
        if (beginsWithAny(kRootsOf8_3_65))
            return refuse("after a prefix in i or u the s of su, so, stu, sth\xE1, sic, sa\xF1j and their kind becomes \xFA "
                          "(8.3.65: abhi\xFAu\xF5oti, anu\xFA\xFDh\xE1syati), which the rule table lacks.");
        // After pari, ni and vi the s of sev becomes ṣ too (8.3.70: pariṣevate).
        if ((first == "pari" || first == "ni" || first == "vi") && second.starts_with("sev"))
            return refuse("after pari, ni and vi the s of sev becomes \xFA (8.3.70: pari\xFA" "evate), which the rule table lacks.");
        if (first != "prati" && beginsWithAny(kFormsOfSad))
            return refuse("after a prefix in i or u other than prati the s of sad becomes \xFA (8.3.66: ni\xFA\xE5" "dati), "
                          "which the rule table lacks.");
    }
    // After ud the s of sthā and stambh becomes th (8.4.61), and of the two th one may go (8.4.65):
    // ud + sthāna is utthāna, ud + stambhate uttambhate.
    if ((first == "ud" || first == "ut") &&
        (startsWith(second, "sth") || startsWith(second, "stambh") || startsWith(second, "stabh")))
        return refuse("after ud the s of sth\xE1 and stambh becomes th (8.4.61: utth\xE1na, uttambhate), which the rule table lacks.");
    // A root with a nasal before its final consonant loses the nasal before a suffix with the
    // marker k (6.4.24: bandh + ta is baddha, stambh + ta stabdha).
    if (nasalBeforeFinal(first) &&
        (second == "ta" || second == "tv\xE1" || second == "ti" || second == "tavat" || second == "tavant"))
        return refuse("a nasal before the root's final consonant is dropped before a suffix with the marker k "
                      "(6.4.24: baddha, stabdha), which the rule table lacks.");
    // The second word ends the phrase, at a pada's end: a final palatal, ś or h changes there
    // (8.2.30, 8.2.31, 8.2.36: vāc is vāk), and of two final consonants the last goes (8.2.23). A
    // final ṣ takes ḍ or ṭ by 8.2.39 and 8.4.56, as the table does (dviṭ, dviḍ).
    const std::string secondLast = lastSound(second);
    if (second.size() > 1 && ((secondLast != "\xFA" && in(secondLast, kChangingFinals)) || endsInConjunct(second)))
        return refuse("the second word ends a pada, where its final changes (8.2.23, 8.2.30, 8.2.31, 8.2.36: v\xE1k, not v\xE1" "c), "
                      "which the rule table lacks; type it as a pada.");
    // A root of one syllable such as budh or drāgh ends the phrase, at a pada's end, where it
    // takes its aspiration at its beginning too (8.2.37: bhut, dhrāk).
    if (bashJhashRoot(second))
        return refuse("the second word ends a pada, where such a root takes its aspiration at its beginning "
                      "(8.2.37: budh is bhut, dr\xE1gh dhr\xE1k), which the rule table lacks; type it as a pada.");
    // A lone consonant after a stem in a consonant is the ending s (or t) of one sound, which goes
    // (6.1.68: manas + s is manaḥ, rājan + s rājā).
    if (second.size() == 1 && inPratyahara(next, "hal*") && inPratyahara(last, "hal*"))
        return refuse("after a consonant the ending of one consonant is dropped (6.1.68: mana\xF2, r\xE1j\xE1), which the rule table lacks.");
    // ahan takes ru for its n at a pada's end, not the loss of 8.2.7 (8.2.68: ahobhiḥ, ahaḥsu).
    if (first == "ahan" && inPratyahara(next, "hal*"))
        return refuse("the n of ahan becomes ru at a pada's end (8.2.68: ahobhi\xF2, aha\xF2su), which the rule table lacks.");
    // A stem's final n before a k- or p-class stop: at a pada's end 8.2.7 drops it (rājapuruṣa),
    // inside a word it becomes ṃ and the stop's nasal (8.3.24, 8.4.58); the table has neither.
    if (stemFinalN(first, last, before) && in(next, kGutturalLabialStops))
        return refuse("a stem's final n is dropped at a pada's end (8.2.7: brahmabhi\xF2, r\xE1" "japuru\xFA" "a), "
                      "inside a word it becomes \x9A and the stop's nasal (8.3.24, 8.4.58); the rule table lacks both.");
    return std::nullopt;
}

std::optional<PadaRefusal> padaRefusal(std::string_view first, std::string_view second) {
    if (first.empty() || second.empty())
        return std::nullopt;
    const std::string last = lastSound(first);
    const std::string before = lastSound(first.substr(0, first.size() - last.size()));
    const std::string next = firstSound(second);
    auto atPadaEnd = [](SutraNumber sutra, const char* rule, const char* why) {
        return PadaRefusal{sutra, rule, true, std::string(kLead) + why};
    };
    // A pada is written with its own final (vāk, not vāc); inside a word a palatal, ś, ṣ or h
    // stays before a vowel or a sonorant (vācā, diśā).
    if (in(last, kChangingFinals))
        return atPadaEnd({8, 2, 30}, "#padanta(cu,\xFF,\xFA,h)",
                         "type the word as a pada (v\xE1k, not v\xE1" "c): its final changes by 8.2.30, 8.2.31 or 8.2.36, which the rule table lacks.");
    // At a pada's end an s after a before ṝ, ḷ or ḹ is ru, which becomes y and may go (8.3.17,
    // 8.3.19: tira ṝkāraḥ, tirayṝkāraḥ) as before the other vowels; the table keeps the r there.
    if (last == "s" && before == "a" && in(next, {"\xBD", "\xF3", "\xBB"}))
        return atPadaEnd({8, 3, 17}, "#padanta(a s) + \xBD,\xF3,\xBB",
                         "after a the ru of s becomes y before a vowel and may go (8.3.17, 8.3.19: tira \xBDk\xE1ra\xF2), "
                         "which the rule table does not do before \xBD, \xF3 and \xBB.");
    // A pada's final stop may take the nasal after it (8.4.45); inside a word it stays (vacmi).
    if (inPratyahara(last, "jhay*") && in(next, {"\xF1", "m", "\xFE", "\xF5", "n"}))
        return atPadaEnd({8, 4, 45}, "#padanta(jhay*) + \xF1,m,\xFE,\xF5,n",
                         "a stop before a nasal takes the nasal (8.4.45), which the rule table lacks.");
    // At a pada's end a nasal after a short vowel is doubled before a vowel (tasminn eva); inside
    // a word it stays single (rājani, brahmaṇā).
    if (in(last, {"\xFE", "\xF5", "n"}) && inPratyahara(next, "ac*") && in(before, {"a", "i", "u", "\xF8", "\xF3"}))
        return atPadaEnd({8, 3, 32}, "#padanta(\xFE,\xF5,n) + ac*",
                         "a final nasal after a short vowel is doubled before a vowel (8.3.32), which the rule table lacks.");
    // A pada's final n before c, ṭ, t becomes r and then s (bhavāṃś ca), before a sibilant it may
    // take t or c (8.3.30, 8.3.31). Inside a word n before a stop takes the stop's place (hanti,
    // by 8.4.40 and 8.4.41 before c and ṭ) and before a sibilant becomes ṃ (8.3.24: maṃsya).
    if (last == "n" && in(next, {"c", "ch", "\xFD", "\xFDh", "t", "th"}))
        return atPadaEnd({8, 3, 7}, "#padanta(n) + c,ch,\xFD,\xFDh,t,th",
                         "a final n before c, \xFD or t becomes r (8.3.7), which the rule table lacks.");
    if (last == "n" && in(next, {"\xFF", "s", "\xFA"}))
        return atPadaEnd({8, 3, 30}, "#padanta(n) + \xFF,\xFA,s",
                         "a final n before a sibilant may take t or c (8.3.30, 8.3.31), which the rule table lacks.");
    // Before other consonants a stem's final n is dropped at a pada's end (8.2.7: brahman + bhis is brahmabhiḥ, rājan +
    // puruṣa rājapuruṣa); a vocative's stays (he rājan). The pair cannot tell them apart.
    if (stemFinalN(first, last, before) && inPratyahara(next, "hal*"))
        return atPadaEnd({8, 2, 7}, "#padanta(n) + hal*",
                         "a stem's final n is dropped at a pada's end (8.2.7: brahmabhi\xF2), a vocative's stays "
                         "(r\xE1jan): the rule table lacks 8.2.7 and cannot tell the two apart.");
    // At a pada's end such a root takes its aspiration at its beginning too (budh is bhut).
    if (bashJhashRoot(first))
        return atPadaEnd({8, 2, 37}, "#padanta(jha\xFA*)",
                         "the aspiration moves to the beginning of the root (8.2.37), which the rule table lacks.");
    // Inside a word an s after i, u, ṛ, e, o, r or a k-sound becomes ṣ where it begins a suffix or
    // replaced another sound (8.3.59: hariṣu, vākṣu); between words it stays.
    if (next == "s" && (inPratyahara(last, "i\xF5" "2*") || in(last, {"k", "kh", "g", "gh", "\xFE"})))
        return PadaRefusal{{8, 3, 59}, "i\xF5" "2*,kavarga + s", false,
                           std::string(kLead) + "inside a word s after i, u, \xF8, e, o, r or k becomes \xFA where it "
                                                "begins a suffix (8.3.59), which the rule table cannot tell here."};
    // Inside a word a stem of more than one syllable in ī or ū that ends in a root (svayambhū,
    // sudhī, senānī, khalapū) takes iy, uv (6.4.77, 6.4.85) or y, v (6.4.82, 6.4.83) by its root;
    // a word of one syllable is 6.4.77's (śriyau), another stem takes y, v (nadyau).
    static constexpr std::string_view kRootEnds[] = {"bh\xED", "dh\xE5", "\xFFr\xE5", "n\xE5", "\xF5\xE5", "l\xED",
                                                      "p\xED", "kr\xE5", "bhr\xED", "hr\xE5", "bh\xE5", "s\xED"};
    const bool oneSyllable = vowelCount(first) == 1;
    // The stem of śnu after a cluster takes uv before a vowel (6.4.77: āpnuvanti, śaknuvanti), after
    // a vowel v (6.4.87: sunvanti); a noun in -nu declines otherwise (viṣṇunā): the pair cannot tell.
    if (first.size() >= 4 && (first.ends_with("nu") || first.ends_with("\xF5u")) && inPratyahara(next, "ac*") &&
        inPratyahara(lastSound(first.substr(0, first.size() - 2)), "hal*"))
        return PadaRefusal{{6, 4, 77}, "#hal + nu + ac*", false,
                           std::string(kLead) + "inside a word the u of nu after a cluster becomes uv before a vowel "
                                                "(6.4.77: \xE1pnuvanti), which the rule table cannot tell from a noun in -nu."};
    // A stem in ī or ū of more than one syllable takes āṭ before the endings ṅe and ṅi takes ām
    // (7.3.112, 7.3.116: nadyai, nadyām), which the table lacks.
    if ((last == "\xE5" || last == "\xED") && (second == "e" || second == "i") &&
        vowelCount(first) > 1)
        return PadaRefusal{{7, 3, 112}, "#nadi + \xFE" "e,\xFEi", false,
                           std::string(kLead) + "inside a word a stem in \xE5 or \xED takes \xE1 before the endings e and i "
                                                "(7.3.112, 7.3.116: nadyai, nady\xE1m), which the rule table lacks."};
    if (first == "str\xE5" && inPratyahara(next, "ac*"))
        return PadaRefusal{{6, 4, 79}, "str\xE5 + ac*", false,
                           std::string(kLead) + "inside a word str\xE5 takes iy before a vowel (6.4.79: striyau), "
                                                "which the rule table lacks."};
    if ((last == "\xE5" || last == "\xED") && !oneSyllable && inPratyahara(next, "ac*") &&
        std::any_of(std::begin(kRootEnds), std::end(kRootEnds), [&](std::string_view e) { return first.ends_with(e); }))
        return PadaRefusal{{6, 4, 77}, "\xE5,\xED + ac*", false,
                           std::string(kLead) + "inside a word a stem that ends in a root in \xE5 or \xED takes iy, uv "
                                                "(6.4.77: svayambhuvau) or y, v (6.4.82, 6.4.83: sen\xE1nyau) by its root, "
                                                "which the rule table cannot tell."};
    // A case ending typed after its stem: where the stem or the ending changes first (7.1, 7.3),
    // the bare sandhi of the two gives a form that no gender of the stem has (hari + e is haraye,
    // not harye). Those pairs are refused; where the bare sandhi is the form of some gender
    // (mati + ā is matyā, rāma + au rāmau, nadī + ām the locative nadyām) it stands.
    if (const std::optional<std::string> why = caseEndingChangesStem(first, last, second))
        return PadaRefusal{{7, 1, 1}, "#sup", false,
                           std::string(kLead) + "inside a word " + *why + ", which the rule table lacks; "
                                                "the \x9F" "abdar\xEDpa window declines the stem."};
    // Inside a word e after a stem in a is the ending ṅe of a noun (7.1.13: rāmāya) or an ending of
    // a verb, whose e takes the a (6.1.97: pace): the pair cannot tell.
    if (last == "a" && second == "e")
        return PadaRefusal{{7, 1, 13}, "a + e", false,
                           std::string(kLead) + "inside a word e after a stem in a is the ending of a noun, which takes ya "
                                                "(7.1.13: r\xE1m\xE1ya), or of a verb, which takes the a (6.1.97: pace): the "
                                                "rule table cannot tell which."};
    // A root-word of one syllable in i, u or ṛ takes guṇa or vṛddhi before the suffixes ana, aka,
    // anīya (7.3.84, 7.2.115: nayana, nāyaka), which the table lacks; type the stem as it stands
    // before the suffix (ne + ana).
    if ((last == "i" || last == "\xE5" || last == "u" || last == "\xED" || last == "\xF8" || last == "\xBD") &&
        oneSyllable && (second.starts_with("ana") || second.starts_with("aka") || second.starts_with("an\xE5y")))
        return PadaRefusal{{7, 3, 84}, "i,\xE5,u,\xED,\xF8 + ana,aka", false,
                           std::string(kLead) + "inside a word a root takes gu\xF5" "a or v\xF8" "ddhi before ana, aka, an\xE5ya "
                                                "(7.3.84, 7.2.115: nayana, n\xE1yaka), which the rule table lacks; type the "
                                                "root as it stands before the suffix (ne + ana)."};
    // Inside a word the a of an a-stem becomes e before the ending os (7.3.104: rāmayoḥ); between
    // words a + o is vṛddhi.
    if (last == "a" && second == "os")
        return PadaRefusal{{7, 3, 104}, "a + #sup(os)", false,
                           std::string(kLead) + "inside a word the a of a stem becomes e before os (7.3.104: r\xE1mayo\xF2), "
                                                "which the rule table does not do in a sandhi."};
    // Inside a word m before a stop becomes ṃ and then the stop's own nasal (8.3.24, 8.4.58).
    // So does n before a k- or p-class stop (before the others 8.4.40 and 8.4.41 give the same
    // nasal, and before t it is n already).
    if ((last == "m" && inPratyahara(next, "jhay*")) || (last == "n" && in(next, kGutturalLabialStops)))
        return PadaRefusal{{8, 3, 24}, "n,m + jhal*", false,
                           std::string(kLead) + "inside a word " + last + " before a stop becomes \x9A and then the stop's nasal "
                                                "(8.3.24, 8.4.58), which the rule table lacks."};
    return std::nullopt;
}

std::optional<PadaRefusal> conjunctRefusal(std::string_view first) {
    // Of two final consonants a pada keeps the first (8.2.23: stambh is stam at a pada's end).
    if (!endsInConjunct(first))
        return std::nullopt;
    return PadaRefusal{{8, 2, 23}, "#padanta(hal* hal*)", true,
                       std::string(kLead) + "a pada keeps only the first of two final consonants (8.2.23), which the rule table lacks."};
}

std::optional<PadaRefusal> suffixRefusal(std::string_view first, std::string_view second) {
    if (first.empty() || second.empty())
        return std::nullopt;
    const std::string last = lastSound(first);
    const std::string before = lastSound(first.substr(0, first.size() - last.size()));
    const std::string next = firstSound(second);
    const bool oneSyllable = vowelCount(first) == 1;
    // A root of one syllable with a short i, u or ṛ before its one final consonant takes guṇa
    // before these suffixes too (7.3.86: dviṣ + ana is dveṣaṇa, tṛp + ana tarpaṇa).
    const bool suffixAnaAka = second.starts_with("ana") || second.starts_with("aka") || second.starts_with("an\xE5y");
    if (oneSyllable && suffixAnaAka && inPratyahara(last, "hal*") && in(before, {"i", "u", "\xF8", "\xF3"}))
        return PadaRefusal{{7, 3, 86}, "#laghu(i,u,\xF8) hal* + ana,aka", false,
                           std::string(kLead) + "inside a word a root with a short i, u or \xF8 before its final consonant "
                                                "takes gu\xF5" "a before ana, aka, an\xE5ya (7.3.86: dve\xFA" "a\xF5" "a, tarpa\xF5" "a), "
                                                "which the rule table lacks; type the root as it stands before the suffix "
                                                "(dve\xFA + ana)."};
    // A root in ā takes y before aka (7.3.33: dā + aka is dāyaka).
    if (last == "\xE1" && oneSyllable && first.size() > 1 && second.starts_with("aka"))
        return PadaRefusal{{7, 3, 33}, "\xE1 + aka", false,
                           std::string(kLead) + "inside a word a root in \xE1 takes y before aka (7.3.33: d\xE1yaka), "
                                                "which the rule table lacks."};
    // Inside a word t or th after a stop of the ṭ-class becomes ṭ or ṭh (8.4.41: paṭh + ta is
    // paṭṭa); after a pada's final ṭ it stays (8.4.42).
    if (in(last, {"\xFD", "\xFDh", "\xF0", "\xF0h"}) && (next == "t" || next == "th"))
        return PadaRefusal{{8, 4, 41}, "\xFDu + tu", false,
                           std::string(kLead) + "inside a word t or th after \xFD, \xFDh, \xF0 or \xF0h becomes \xFD or "
                                                "\xFDh (8.4.41: pa\xFD\xFD" "a), which the rule table does not do here."};
    return std::nullopt;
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
