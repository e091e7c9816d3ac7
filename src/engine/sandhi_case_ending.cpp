#include "engine/sandhi_case_ending.h"

#include "engine/derivation_internal.h"
#include "script/display_codec.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace morvena {

namespace {

// The endings in the order of the cells below.
constexpr std::array<std::string_view, 14> kEndings = {"s",  "au",    "as", "am", "ā",  "bhyām", "bhis",
                                                       "e",  "bhyas", "os", "ām", "nām", "i",     "su"};

// What a stem ends in, as far as the endings care.
enum class Final {
    A, AA, I, U, R, II, UU, IIOne, UUOne, O, AU, AI, // vowels (IIOne, UUOne: a stem of one syllable)
    Consonant, At, As, Is, Vas, IrUr, ArR, An, In, Ap, Pathin, Pronoun,
    Other,
};

// One stem final: each ending's cell in the order of kEndings ('N': joined when the stem is
// answered no pada, 'Y': when it is answered a pada, 'B': either, '-': refused whatever the
// answer), and the reasons of the refused cells.
struct Reason {
    std::string_view endings; // the endings it is given for, blank-separated
    const char* why;
};
struct FinalCells {
    Final final;
    std::string_view cells;
    std::initializer_list<Reason> reasons;
};

// Checked against the standard paradigms of each class (rāma, ramā, hari, guru, pitṛ, nadī,
// vadhū, śrī, bhū, go, nau, rai; marut, jagat, bhavat, manas, havis, vidvas, gir, rājan,
// brahman, yogin, pathin, ap): a cell is joined only where the sandhi of the stem and the ending
// as they are typed gives the standard form of the stem in every gender a stem of its class may
// have (a typed stem does not show its gender: rāma + au is rāmau, phala + au phale).
const FinalCells kCells[] = {
    {Final::A, "---N-------NN-",
     {{"s", "after a stem in a the ending s goes by the stem's gender, which a typed stem does not show: a masculine "
            "makes it ḥ (8.2.66: rāmaḥ), a neuter takes am for it (7.1.24: phalam)"},
      {"au", "after a stem in a the ending au goes by the stem's gender, which a typed stem does not show: a masculine "
             "keeps it (6.1.88: rāmau), a neuter takes ī for it (7.1.19: phale)"},
      {"as", "after a stem in a the ending as goes by the stem's gender and case, which a typed stem does not show: a "
             "masculine makes rāmāḥ or rāmān (6.1.102, 6.1.103), a neuter takes i with n for it (7.1.20, 7.1.72: "
             "phalāni), the ablative and genitive take āt and sya (7.1.12: rāmāt, rāmasya)"},
      {"ā", "after a stem in a the ending ā becomes ina (7.1.12: rāmeṇa; type ina)"},
      {"bhyām", "before bhyām the a of the stem is lengthened (7.3.102: rāmābhyām)"},
      {"bhis", "after a stem in a the ending bhis becomes ais (7.1.9: rāmaiḥ)"},
      {"e", "after a stem in a the ending e becomes ya and the a is lengthened (7.1.13, 7.3.102: rāmāya)"},
      {"bhyas", "before bhyas the a of the stem becomes e (7.3.103: rāmebhyaḥ)"},
      {"os", "before os the a of the stem becomes e (7.3.104: rāmayoḥ)"},
      {"ām", "after a short vowel the ending ām takes n and the vowel is lengthened (7.1.54, 6.4.3: rāmāṇām; type nām)"},
      {"su", "before su the a of the stem becomes e and the s of su ṣ (7.3.103, 8.3.59: rāmeṣu)"}}},
    {Final::AA, "--NN-BY-Y--N-B",
     {{"s", "after a stem in ā the ending s is dropped only where the ā is the feminine suffix āp (6.1.68: ramā); a "
            "stem in the ā of a root keeps it (gopāḥ, viśvapāḥ), and a typed stem does not show which"},
      {"au", "after a stem in ā the ending au becomes ī (7.1.18: rame)"},
      {"ā os", "before ā and os the ā of the stem becomes e (7.3.105: ramayā, ramayoḥ)"},
      {"e", "before e a stem in ā takes yā (7.3.113: ramāyai)"},
      {"ām", "after ā the ending ām takes n (7.1.54: ramāṇām; type nām)"},
      {"i", "before i a stem in ā takes yā and the ending becomes ām (7.3.113, 7.3.116: ramāyām)"}}},
    {Final::I, "-----BY-Y--N--",
     {{"s", "after a stem in i the ending s goes by the stem's gender, which a typed stem does not show: a masculine or "
            "feminine makes it ḥ (8.2.66: hariḥ, matiḥ), a neuter drops it (7.1.23: vāri)"},
      {"ā", "after a stem in i the ending ā goes by the stem's gender, which a typed stem does not show: a masculine "
            "takes nā (7.3.120: hariṇā), a neuter n before it (7.1.73: vāriṇā), a feminine joins it (6.1.77: matyā)"},
      {"os", "before os a neuter stem in i takes n (7.1.73: vāriṇoḥ), a masculine or feminine joins it (6.1.77: haryoḥ, "
             "matyoḥ); a typed stem does not show its gender"},
      {"au", "after a stem in i the ending au becomes ī (6.1.102: harī)"},
      {"am", "after a stem in i the a of am goes (6.1.107: harim)"},
      {"as", "before as a stem in i takes guṇa (7.3.109: harayaḥ)"},
      {"e", "before e a stem in i takes guṇa (7.3.111: haraye)"},
      {"ām", "after a short vowel the ending ām takes n and the vowel is lengthened (7.1.54, 6.4.3: harīṇām; type nām)"},
      {"i", "after a stem in i the ending i becomes au and the stem's i a (7.3.119: harau)"},
      {"su", "after i the s of su becomes ṣ (8.3.59: hariṣu), which the rule table does not do between two typed words"}}},
    {Final::U, "-----BY-Y--N--",
     {{"s", "after a stem in u the ending s goes by the stem's gender, which a typed stem does not show: a masculine or "
            "feminine makes it ḥ (8.2.66: guruḥ, dhenuḥ), a neuter drops it (7.1.23: madhu)"},
      {"ā", "after a stem in u the ending ā goes by the stem's gender, which a typed stem does not show: a masculine "
            "takes nā (7.3.120: guruṇā), a neuter n before it (7.1.73: madhunā), a feminine joins it (6.1.77: dhenvā)"},
      {"os", "before os a neuter stem in u takes n (7.1.73: madhunoḥ), a masculine or feminine joins it (6.1.77: gurvoḥ, "
             "dhenvoḥ); a typed stem does not show its gender"},
      {"au", "after a stem in u the ending au becomes ū (6.1.102: gurū)"},
      {"am", "after a stem in u the a of am goes (6.1.107: gurum)"},
      {"as", "before as a stem in u takes guṇa (7.3.109: guravaḥ)"},
      {"e", "before e a stem in u takes guṇa (7.3.111: gurave)"},
      {"ām", "after a short vowel the ending ām takes n and the vowel is lengthened (7.1.54, 6.4.3: gurūṇām; type nām)"},
      {"i", "after a stem in u the ending i becomes au and the stem's u a (7.3.119: gurau)"},
      {"su", "after u the s of su becomes ṣ (8.3.59: guruṣu), which the rule table does not do between two typed words"}}},
    {Final::R, "----NBYNYN-N--",
     {{"s", "a stem in ṛ takes an before the ending s, and the s and the n are dropped (7.1.94, 6.4.11, 6.1.68, 8.2.7: pitā)"},
      {"au as am i", "before this ending a stem in ṛ takes guṇa (7.3.110: pitarau, pitaraḥ, pitaram, pitari; 6.1.111: pituḥ)"},
      {"ām", "after a short vowel the ending ām takes n and the vowel is lengthened (7.1.54, 6.4.3: pitṝṇām; type nām)"},
      {"su", "after ṛ the s of su becomes ṣ (8.3.59: pitṛṣu), which the rule table does not do between two typed words"}}},
    {Final::II, "-NN-NBY-YN-N--",
     {{"s", "after a stem in ī the ending s is dropped only where the ī is the feminine suffix ṅī (6.1.68: nadī); "
            "other stems keep it (lakṣmīḥ, tantrīḥ), and a typed stem does not show which"},
      {"am", "after a stem in ī the a of am goes (6.1.107: nadīm)"},
      {"e", "before e a stem in ī takes ā (7.3.112: nadyai)"},
      {"ām", "after a stem in ī the genitive plural ending ām takes n (7.1.54: nadīnām; type nām), and the locative's ām "
             "stands for the ending i (7.3.116: nadyām; type i)"},
      {"i", "before i a stem in ī takes ā and the ending becomes ām (7.3.112, 7.3.116: nadyām)"},
      {"su", "after ī the s of su becomes ṣ (8.3.59: nadīṣu), which the rule table does not do between two typed words"}}},
    {Final::UU, "YNN-NBY-YN-N--",
     {{"am", "after a stem in ū the a of am goes (6.1.107: vadhūm)"},
      {"e", "before e a stem in ū takes ā (7.3.112: vadhvai)"},
      {"ām", "after a stem in ū the genitive plural ending ām takes n (7.1.54: vadhūnām; type nām), and the locative's "
             "ām stands for the ending i (7.3.116: vadhvām; type i)"},
      {"i", "before i a stem in ū takes ā and the ending becomes ām (7.3.112, 7.3.116: vadhvām)"},
      {"su", "after ū the s of su becomes ṣ (8.3.59: vadhūṣu), which the rule table does not do between two typed words"}}},
    {Final::IIOne, "YNNNNBYNYNNNN-",
     {{"su", "after ī the s of su becomes ṣ (8.3.59: śrīṣu), which the rule table does not do between two typed words"}}},
    {Final::UUOne, "YNNNNBYNYNNNN-",
     {{"su", "after ū the s of su becomes ṣ (8.3.59: bhūṣu), which the rule table does not do between two typed words"}}},
    {Final::O, "----NBYNYNN-N-",
     {{"s au", "a stem in o takes vṛddhi before the endings s, au and as (7.1.90: gauḥ, gāvau, gāvaḥ)"},
      {"as", "a stem in o takes vṛddhi before as (7.1.90: gāvaḥ), and with the accusative's as becomes ā (6.1.93: gāḥ)"},
      {"am", "the o of the stem and the a of am become ā (6.1.93: gām)"},
      {"nām", "after o the genitive plural ending is ām, not nām (7.1.54: gavām)"},
      {"su", "after o the s of su becomes ṣ (8.3.59: goṣu), which the rule table does not do between two typed words"}}},
    {Final::AU, "YNNNNBYNYNN-N-",
     {{"nām", "after au the genitive plural ending is ām, not nām (7.1.54: nāvām)"},
      {"su", "after au the s of su becomes ṣ (8.3.59: nauṣu), which the rule table does not do between two typed words"}}},
    {Final::AI, "-NNNN--N-NN-N-",
     {{"s bhyām bhis bhyas su", "a stem in ai takes ā before a consonant ending (7.2.85: rāḥ, rābhyām, rābhiḥ, rāsu)"},
      {"nām", "after ai the genitive plural ending is ām, not nām (7.1.54: rāyām)"}}},
    {Final::Consonant, "-NNNNYYNYNN-NB", {}},
    {Final::At, "--N-NYYNYNN-NB",
     {{"au am", "a stem in at takes n before the strong endings (7.1.70: bhavantau, bhavantam), a neuter takes ī for au "
                "and drops am (7.1.19, 7.1.23: jagatī, jagat)"}}},
    {Final::As, "--N-NYYNYNN-N-",
     {{"s", "after a stem in as the ending s goes by the stem's gender, which a typed stem does not show: a neuter "
            "drops it (7.1.23: manaḥ), a masculine or feminine lengthens the a and drops it (6.4.14, 6.1.68: "
            "candramāḥ, apsarāḥ)"},
      {"au am", "after a stem in s the endings au and am go by the stem's gender, which a typed stem does not show: a "
                "neuter takes ī for au and drops am (7.1.19, 7.1.23: manasī, manaḥ), a masculine keeps them "
                "(candramasau, candramasam)"},
      {"su", "before su the s of the stem becomes ḥ, or s before s (8.2.66, 8.3.15, 8.3.36: manaḥsu, manassu), which the "
             "rule table does not do before an ending"}}},
    {Final::Is, "-----YY-Y-----",
     {{"s", "after a stem in is or us the ending s goes by the stem's gender, which a typed stem does not show: a "
            "neuter drops it (7.1.23: haviḥ, dhanuḥ), a feminine drops it as every consonant stem does (6.1.68) and "
            "lengthens the i or u of a root (8.2.76: āśīḥ, sajūḥ)"},
      {"as ā e os ām i", "inside a word the s of a stem in is or us becomes ṣ before a vowel ending (8.3.59: haviṣā, "
                         "haviṣaḥ, dhanuṣi), which the rule table does not do between two typed words"},
      {"au am", "after a stem in is or us the endings au and am go by the stem's gender, which a typed stem does not "
                "show: a neuter takes ī for au and drops am (7.1.19, 7.1.23: haviṣī, haviḥ), a feminine keeps them "
                "(āśiṣau, āśiṣam)"},
      {"su", "before su the s of the stem becomes ḥ and su's s becomes ṣ (8.3.36, 8.3.58, 8.3.59: haviḥṣu, haviṣṣu)"}}},
    {Final::Vas, "--------------",
     {{"s au as am ā bhyām bhis e bhyas os ām nām i su",
       "a stem in vas takes u for its va before a vowel ending that makes it no pada, d for its s at a pada's end, and n "
       "before the strong endings (6.4.131, 8.2.72, 7.1.70: viduṣā, vidvadbhiḥ, vidvāṃsau)"}}},
    {Final::IrUr, "-NNNN--N-NN-N-",
     {{"s", "the i or u before the stem's r is lengthened and s is dropped (8.2.76, 6.1.68: gīḥ)"},
      {"bhyām bhis bhyas", "at a pada's end the i or u before the stem's r is lengthened (8.2.76: gīrbhyām, gīrbhiḥ)"},
      {"su", "before su the stem's r stays, the vowel before it is lengthened and the s of su becomes ṣ (8.3.16, 8.2.76, "
             "8.3.59: gīrṣu)"}}},
    {Final::ArR, "-NNNNYYNYNN-N-",
     {{"su", "before su an r stays and the s of su becomes ṣ (8.3.16, 8.3.59: dvārṣu, gīrṣu)"}}},
    {Final::An, "------------N-",
     {{"s", "a stem in an lengthens its a, and the s and the n are dropped (6.4.8, 6.1.68, 8.2.7: rājā)"},
      {"au am", "a stem in an lengthens its a before au and am (6.4.8: rājānau, rājānam), a neuter takes ī for au and "
                "drops am (7.1.19, 7.1.23: karmaṇī, karma)"},
      {"as ā e os ām", "before a vowel ending that makes the stem no pada the a of an is dropped (6.4.134: rājñā, "
                       "rājñaḥ), but not after m or v that follows a consonant (6.4.137: ātmanā)"},
      {"bhyām bhis bhyas su", "at a pada's end a stem's final n is dropped (8.2.7: rājabhiḥ, rājasu; ahan takes ru by 8.2.68: "
                              "ahobhiḥ)"}}},
    {Final::In, "-NNNN--N-NN-N-",
     {{"s", "a stem in in lengthens its i, and the s and the n are dropped (6.4.13, 6.1.68, 8.2.7: yogī)"},
      {"bhyām bhis bhyas su", "at a pada's end a stem's final n is dropped (8.2.7: yogibhiḥ, yogiṣu)"}}},
    {Final::Ap, "-NNNN--N-NN-NB", {{"bhyām bhis bhyas", "ap takes t before bh (7.4.48: adbhiḥ, adbhyaḥ)"}}},
    {Final::Pathin, "--------------",
     {{"s au as am ā bhyām bhis e bhyas os ām nām i su",
       "pathin, mathin and ṛbhukṣin take forms of their own (7.1.85, 7.1.86, 7.1.87, 7.1.88: panthāḥ, panthānau, pathā)"}}},
    {Final::Pronoun, "--------------",
     {{"s au as am ā bhyām bhis e bhyas os ām nām i su",
       "tyad, tad, yad, etad, idam, adas, kim, yuṣmad and asmad change their stems before the endings (7.2.102 ff., "
       "7.2.86 ff.: saḥ, taiḥ, kena, tvayā)"}}},
    {Final::Other, "--------------", {}},
};

// The reasons every consonant stem shares, where its own row gives none.
constexpr const char* kConsonantS = "after a consonant the ending s is dropped: after a masculine or feminine stem as "
                                    "the ending of one consonant (6.1.68: marut), after a neuter by 7.1.23 (jagat)";
constexpr const char* kConsonantNam =
    "after a consonant the genitive plural ending is ām, not nām (7.1.54: marutām, manasām); after ṣaṣ, catur and "
    "the numerals in n it is nām, and the stem changes as a pada's (7.1.55, 8.2.7: ṣaṇṇām, caturṇām, pañcānām)";
constexpr const char* kOtherFinal =
    "no stem that the rule table joins with a case ending ends in this sound; type the stem (rāma, manas)";

// In Roman bytes every vowel letter is one byte.
bool isVowelByte(char c) {
    static constexpr std::string_view vowels = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eo";
    return vowels.find(c) != std::string_view::npos;
}
std::size_t syllables(std::string_view roman) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < roman.size(); ++i)
        if (isVowelByte(roman[i])) {
            ++n;
            if (roman[i] == 'a' && i + 1 < roman.size() && (roman[i + 1] == 'i' || roman[i + 1] == 'u'))
                ++i; // ai, au
        }
    return n;
}

// The stem's final as the cells read it; the stem is Roman bytes.
Final finalOf(std::string_view s) {
    const auto ends = [&](std::string_view iast) {
        const std::string e = iastToRoman(iast);
        return s.size() > e.size() && s.ends_with(e);
    };
    const auto is = [&](std::string_view iast) { return s == iastToRoman(iast); };
    if (is("pathin") || is("mathin") || is("ṛbhukṣin"))
        return Final::Pathin;
    if (is("ap"))
        return Final::Ap;
    for (std::string_view p : {"tyad", "tad", "yad", "etad", "idam", "adas", "kim", "yuṣmad", "asmad"})
        if (is(p))
            return Final::Pronoun;
    const std::size_t n = syllables(s);
    if (n == 0 || s.ends_with('\xF2') || s.ends_with('\x9A'))
        return Final::Other;
    if (ends("ai"))
        return Final::AI;
    if (ends("au"))
        return Final::AU;
    const char last = s.back();
    switch (last) {
    case 'o': return Final::O;
    case 'a': return Final::A;
    case '\xE1': return Final::AA;
    case 'i': return Final::I;
    case 'u': return Final::U;
    case '\xF8': return Final::R;
    case '\xE5': return n == 1 ? Final::IIOne : Final::II;
    case '\xED': return n == 1 ? Final::UUOne : Final::UU;
    default: break;
    }
    if (isVowelByte(last))
        return Final::Other; // e, ṝ, ḷ, ḹ
    if (ends("vas") && n > 1)
        return Final::Vas;
    if (ends("as") || ends("ās"))
        return Final::As;
    if (last == 's')
        return Final::Is;
    // catur is no root: 8.2.76 leaves its u (caturbhiḥ).
    if (!is("catur") && (ends("ir") || ends("ur") || ends("īr") || ends("ūr")))
        return Final::IrUr;
    if (last == 'r')
        return Final::ArR;
    if (ends("an"))
        return Final::An;
    if (last == 'n')
        return Final::In;
    if (ends("at"))
        return Final::At;
    return Final::Consonant;
}

// The pronouns' own endings, which the cells of their final do not know (7.1.14 ff.).
const char* pronounReason(std::string_view stem, std::string_view ending, Final final) {
    if (!derivation_detail::isClassWord("sarvanama", iastToRoman(stem)))
        return nullptr;
    if (final == Final::A && ending == "as")
        return "a pronoun in a takes ī for the nominative's as (7.1.17: sarve)";
    if (final == Final::A && ending == "e")
        return "a pronoun in a takes smai for e (7.1.14: sarvasmai)";
    if (final == Final::A && ending == "i")
        return "a pronoun in a takes smin for i (7.1.15: sarvasmin)";
    if ((final == Final::A || final == Final::AA) && (ending == "nām" || ending == "ām"))
        return "a pronoun takes s before ām (7.1.52: sarveṣām, sarvāsām)";
    return nullptr;
}

// A stem in is or us before bhyām, bhis and bhyas: its s becomes r at a pada's end, and the i or u
// before that r is lengthened where the stem is a root (8.2.76: āśīrbhyām, sajūrbhyām,
// pipaṭhīrbhiḥ), kept where the s is a suffix's (havirbhiḥ, dhanurbhyām). A typed stem does not
// show which, so only the stems known to keep it are joined.
const char* isUsReason(std::string_view stem) {
    static constexpr std::string_view kept[] = {"havis", "sarpis", "jyotis", "arcis", "barhis", "śocis", "rocis",
                                                "chadis", "dhanus", "cakṣus", "vapus", "āyus", "yajus", "janus", "arus"};
    if (stem.size() < 3 || !(stem.ends_with("is") || stem.ends_with("us")))
        return nullptr;
    // Also at a compound's end (dīrghāyus, sujyotis).
    if (std::any_of(std::begin(kept), std::end(kept), [&](std::string_view k) { return stem.ends_with(k); }))
        return nullptr;
    return "at a pada's end the s of a stem in is or us becomes r, and the i or u before it is lengthened where the "
           "stem is a root (8.2.76: āśīrbhyām, sajūrbhyām) and kept where the s is a suffix's (havirbhiḥ, "
           "dhanurbhyām); a typed stem does not show which, and the engine joins only the stems it knows";
}

// Stems whose own sūtra acts before an ending that their final's cells would join.
const char* stemReason(std::string_view stem, std::string_view ending) {
    if (stem == "tri" && ending == "nām")
        return "tri becomes traya before nām (7.1.53: trayāṇām)";
    if (stem == "strī" && ending == "s")
        return "after strī the ending s is dropped (6.1.68: strī)";
    if (stem == "catur" && ending == "as")
        return "catur takes ā after its u before the nominative's as (7.1.98: catvāraḥ), not before the "
               "accusative's (caturaḥ), and a typed ending does not show which";
    if (stem == "catur" && ending == "ām")
        return "after catur the genitive plural ending is nām (7.1.55, 8.4.1: caturṇām; type nām)";
    if (stem == "catur" && ending != "bhis" && ending != "bhyas" && ending != "su" && ending != "nām")
        return "catur is declined in the plural only (catvāraḥ, caturaḥ, caturbhiḥ, caturṇām, caturṣu)";
    if (ending == "bhyām" || ending == "bhis" || ending == "bhyas")
        if (const char* why = isUsReason(stem))
            return why;
    // A stem in the ā of a root (gopā, viśvapā, śaṅkhadhmā): the cells of ā are those of the
    // feminine suffix āp (ramā), and before the endings that begin with a vowel but am, and before
    // s and nām, such a stem has forms of its own; before am and the endings in bh and su it joins
    // as ramā does (gopām, gopābhiḥ). A typed stem does not show the root (kṛpā and prapā are
    // feminines in āp), so only the stems known here are told apart.
    static constexpr std::string_view rootStemsInA[] = {"gopā", "viśvapā", "somapā", "kīlālapā", "dhūmapā",
                                                        "śaṅkhadhmā"};
    const bool rootInA = std::any_of(std::begin(rootStemsInA), std::end(rootStemsInA),
                                     [&](std::string_view r) { return stem.ends_with(r); });
    if (rootInA && !ending.starts_with("bh") && ending != "su" && ending != "am")
        return "a stem in the ā of a root is declined by sūtras of its own: it keeps the ending s (gopāḥ), takes "
               "vṛddhi before au (6.1.88: gopau) and drops its ā before a vowel ending that makes it no pada "
               "(6.4.140: gopā, gope, gopaḥ, gopām)";
    const bool bhaVowel = ending == "as" || ending == "ā" || ending == "e" || ending == "os" || ending == "ām" ||
                          ending == "i";
    if (stem == "śvan" && bhaVowel)
        return "śvan takes u for its va before a vowel ending that makes it no pada (6.4.133: śunā, śunaḥ, śunoḥ), "
               "and lengthens its a before the strong ones (6.4.8: śvānaḥ)";
    if (stem == "ṣaṣ" && ending == "as")
        return "after ṣaṣ the endings as of the nominative and accusative are dropped (7.1.22: ṣaṭ)";
    if ((stem == "ṣaṣ" || stem == "ap") && (ending == "au" || ending == "bhyām" || ending == "os"))
        return "ṣaṣ and ap are declined in the plural only: they have no dual";
    const bool asthiAndItsKind = stem == "asthi" || stem == "dadhi" || stem == "sakthi" || stem == "akṣi";
    if (asthiAndItsKind && (ending == "ā" || ending == "e" || ending == "os" || ending == "ām" || ending == "i" ||
                            ending == "as"))
        return "asthi, dadhi, sakthi and akṣi take an for their i before a vowel ending that makes the stem no pada "
               "(7.1.75: asthnā, dadhnā)";
    return nullptr;
}

// 6.4.137: the a of an stays after m or v that follows a consonant (ātman, brahman, parvan).
// The stem is Roman bytes.
bool anKeepsItsA(std::string_view stem) {
    if (stem.size() < 4)
        return false;
    const char mv = stem[stem.size() - 3];
    const char before = stem[stem.size() - 4];
    return (mv == 'm' || mv == 'v') && !isVowelByte(before);
}

std::string roman(std::string_view iast) { return iastToRoman(iast); }

} // namespace

std::optional<CaseEndingCell> caseEndingCell(std::string_view stemRoman, std::string_view endingRoman) {
    const std::string ending = romanToIast(endingRoman);
    const std::string stem = romanToIast(stemRoman);
    const auto at = std::find(kEndings.begin(), kEndings.end(), ending);
    if ((at == kEndings.end() && ending != "sup") || stem.empty())
        return std::nullopt;
    // A prefix (abhi + as is a root after its prefix) or a particle of one vowel (u + i) is no stem.
    if (derivation_detail::isClassWord("upasarga", stemRoman) || (stemRoman.size() == 1 && isVowelByte(stemRoman[0])))
        return std::nullopt;
    CaseEndingCell cell;
    if (ending == "sup") {
        cell.always = roman("sup names the ending su with its marker p, which goes (1.3.3); type su");
        return cell;
    }
    const Final final = finalOf(stemRoman);
    // A word in e, ṝ, ḷ, ḥ or ṃ is no stem of the classes below: such a pair is left to the rules.
    if (final == Final::Other)
        return std::nullopt;
    const FinalCells& row = *std::find_if(std::begin(kCells), std::end(kCells),
                                          [&](const FinalCells& r) { return r.final == final; });
    char code = row.cells[static_cast<std::size_t>(at - kEndings.begin())];
    const bool bhaVowel = ending == "as" || ending == "ā" || ending == "e" || ending == "os" || ending == "ām";
    if (final == Final::An && bhaVowel && anKeepsItsA(stemRoman))
        code = 'N';
    if (const char* why = stemReason(stem, ending)) {
        cell.always = roman(why);
        return cell;
    }
    if (const char* why = pronounReason(stem, ending, final)) {
        cell.always = roman(why);
        return cell;
    }
    if (code == '-') {
        const char* why = nullptr;
        for (const Reason& r : row.reasons) {
            std::string_view list = r.endings;
            while (!why && !list.empty()) {
                const std::size_t blank = list.find(' ');
                if (list.substr(0, blank) == ending)
                    why = r.why;
                list = blank == std::string_view::npos ? std::string_view() : list.substr(blank + 1);
            }
        }
        if (!why)
            why = ending == "s" ? kConsonantS : ending == "nām" ? kConsonantNam : kOtherFinal;
        cell.always = roman(why);
        return cell;
    }
    if (code == 'B')
        return cell;
    if (code == 'N') {
        // Joined inside the word only: the answer that makes the stem a pada is refused.
        cell.pada = true;
        if (ending == "nām") {
            cell.sutra = {6, 4, 3};
            cell.rule = roman("#sup(nām)");
            cell.oneSide = roman("before nām the stem's short vowel is lengthened and n becomes ṇ inside the one word "
                                 "(6.4.3, 8.4.2: rāmāṇām)");
        } else {
            cell.sutra = {1, 4, 18};
            cell.rule = roman("#sup(ac*)");
            cell.oneSide = roman("before an ending that begins with a vowel the stem is no pada (1.4.18: matyā, gavā)");
        }
        return cell;
    }
    // 'Y': joined as a pada only.
    cell.pada = false;
    if (ending == "s") {
        cell.sutra = {8, 2, 66};
        cell.rule = roman("#padanta(s)");
        cell.oneSide = roman("the ending s ends a pada, where it becomes ḥ (8.2.66, 8.3.15: rāmaḥ)");
    } else {
        cell.sutra = {1, 4, 17};
        cell.rule = roman("#sup(bhyām,bhis,bhyas,su)");
        cell.oneSide = roman("before the endings bhis, bhyām, bhyas and su a stem is a pada (1.4.17: payobhiḥ, haribhiḥ)");
    }
    return cell;
}

} // namespace morvena
