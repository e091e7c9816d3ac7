#include "engine/stem_suffix.h"

#include "engine/engine.h"
#include "engine/roman_words.h"
#include "engine/sandhi_steps.h"
#include "engine/siddhi_step.h"
#include "engine/sound_list.h"
#include "engine/sound_units.h"
#include "script/display_codec.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace morvena {

namespace {

using sound_detail::isVowel;
using sound_detail::oneOf;
using sound_detail::soundsOf;

// Whether a taddhita suffix gives the stem vṛddhi of its first vowel: always (eya is ḍhak or ḍhañ,
// āyana phak or phañ), or as one of the suffixes of its shape does and another does not (a is aṇ
// or añ, and ac; ya is ṣyañ or ṇya, and yat; ika is ṭhak or ṭhañ, and ṭhan), or never.
enum class Vrddhi { Always, Maybe, Never };

struct Suffix {
    const char* iast;
    Vrddhi vrddhi;
    bool ti;             // iṣṭhan, imanic, īyasun: the stem loses its last syllable (6.4.155)
    const char* withIt;  // the suffixes of this shape that give vṛddhi, with their sūtra and forms
    const char* without; // those that give none, with a form
};

constexpr Suffix kSuffixes[] = {
    {"a", Vrddhi::Maybe, false, "aṇ or añ (7.2.117: aupagava, mānasa)", "ac (5.2.127: arśasa)"},
    {"ya", Vrddhi::Maybe, false, "ṣyañ or ṇya (7.2.117: saundarya, āditya)", "yat (dhanya)"},
    {"ika", Vrddhi::Maybe, false, "ṭhak or ṭhañ (7.2.118, 7.2.117: dhārmika, vainayika)", "ṭhan (5.2.115: daṇḍika)"},
    {"eya", Vrddhi::Always, false, "ḍhak or ḍhañ (7.2.118, 7.2.117: daiteya, nādeya, gāṅgeya)", ""},
    {"āyana", Vrddhi::Always, false, "phak or phañ (7.2.118, 7.2.117: nāḍāyana, vātsyāyana)", ""},
    {"īya", Vrddhi::Never, false, "", ""},
    {"īna", Vrddhi::Never, false, "", ""},
    {"in", Vrddhi::Never, false, "", ""},
    {"iman", Vrddhi::Never, true, "", ""},
    {"iṣṭha", Vrddhi::Never, true, "", ""},
    {"īyas", Vrddhi::Never, true, "", ""},
};

const Suffix* findSuffix(std::string_view second) {
    static const std::vector<std::string> roman = [] {
        std::vector<std::string> out;
        for (const Suffix& s : kSuffixes)
            out.push_back(iastToRoman(s.iast));
        return out;
    }();
    for (std::size_t i = 0; i < roman.size(); ++i)
        if (roman[i] == second)
            return &kSuffixes[i];
    return nullptr;
}

bool isWordOfSounds(std::string_view word) {
    if (word.empty() || word.size() > 64)
        return false;
    for (std::size_t i = 0; i < word.size();) {
        if (i + 1 < word.size() && isSound(word.substr(i, 2))) {
            i += 2;
            continue;
        }
        if (!isSound(word.substr(i, 1)))
            return false;
        ++i;
    }
    return true;
}

// The pair as the checks read it.
struct StemPair {
    std::string_view first, second;
    const Suffix& suffix;
    bool root = false;                 // a root of the Dhātupāṭha before a or ya: a kṛt suffix
    std::vector<std::string> sounds;   // of the first word
    std::string last, before;
    bool is(std::string_view s) const { return suffix.iast == s; }
};

std::optional<StemPair> readPair(std::string_view first, std::string_view second) {
    const Suffix* suffix = findSuffix(second);
    if (!suffix || !isWordOfSounds(first))
        return std::nullopt;
    // A root before a kṛt suffix the kṛt check reads (in) is its pair.
    if (isRootBeforeKrtSuffix(first, second))
        return std::nullopt;
    StemPair p{.first = first, .second = second, .suffix = *suffix, .root = false, .sounds = {}, .last = {}, .before = {}};
    p.root = (p.is("a") || p.is("ya")) && isRootBeforeKrtSuffix(first, "ana");
    p.sounds = soundsOf(first);
    p.last = p.sounds.back();
    p.before = p.sounds.size() > 1 ? p.sounds[p.sounds.size() - 2] : std::string();
    if (std::none_of(p.sounds.begin(), p.sounds.end(), [](const std::string& s) { return isVowel(s); }))
        return std::nullopt;
    return p;
}

// A refusal inside one word: the text is written in IAST; {r} stands for the first word and {s}
// for the suffix as typed.
PadaRefusal insideWord(const StemPair& p, SutraNumber sutra, std::string_view rule, std::string_view iast) {
    std::string text = std::string(kSandhiNotFound) + ": " + iastToRoman(iast);
    for (const auto& [mark, word] : {std::pair<std::string_view, std::string_view>{"{r}", p.first}, {"{s}", p.second}})
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + word.size()))
            text.replace(at, mark.size(), word);
    return PadaRefusal{sutra, iastToRoman(rule), false, std::move(text)};
}

using Verdict = std::optional<PadaRefusal>;

// ---- A root before the kṛt suffix a or ya ----

// a after a root is one of several kṛt suffixes: ac (3.1.134), ap (3.3.57), ka (3.1.135, 3.1.136),
// ghañ (3.3.18), ṇa (3.1.140). ac and ka leave a root in a consonant as it is (paca, cala; budha,
// likha after a light i, u, ṛ: 3.1.135), which sandhi alone joins; a final vowel takes guṇa before
// ac and ap and vṛddhi before ghañ and ṇa, a final ā goes before ka or takes y before ghañ.
Verdict rootBeforeA(const StemPair& p) {
    if (oneOf(p.last, {"i", "\xE5", "u", "\xED", "\xF8", "\xBD"}))
        return insideWord(p, {7, 3, 84}, "ik + a",
                          "before a the root {r} takes guṇa of its final vowel where a is ac or ap (7.3.84, then 6.1.78: "
                          "bhava, naya, caya, kara), vṛddhi where it is ghañ or ṇa (7.2.115: bhāva, nāya, kāra), which the "
                          "rule table lacks.");
    if (p.last == "\xE1")
        return insideWord(p, {6, 4, 64}, "ā + a",
                          "before a a root in ā loses its ā where a is ka (3.1.136, 6.4.64: prada, sāmaga) and takes y "
                          "where it is ghañ or ṇa (7.3.33: dāya), which the rule table lacks.");
    if (oneOf(p.last, {"e", "ai", "o"}))
        return insideWord(p, {6, 1, 45}, "ec + a",
                          "a root taught in e, ai or o ends in ā before a kṛt suffix (6.1.45), which before a goes or takes "
                          "y (6.4.64, 7.3.33: sāmaga, gāya), which the rule table lacks.");
    return std::nullopt;
}

// ya after a root is yat (3.1.97, 3.1.98), ṇyat (3.1.124) or kyap (3.1.109, 3.1.110): a final vowel
// takes guṇa before yat (7.3.84: ceya, neya, bhavya by 6.1.79), ṛ vṛddhi before ṇyat (kārya), ā
// becomes e (6.4.65: deya); a root in a consonant takes ṇyat, and with it vṛddhi of a light a or
// guṇa of a light i, u, ṛ (7.2.116, 7.3.86: vācya, bhedya), except a root in a labial after a light
// a, which takes yat and joins by sandhi alone (3.1.98: labhya, śapya, gamya).
Verdict rootBeforeYa(const StemPair& p) {
    if (oneOf(p.last, {"i", "\xE5", "u", "\xED"}))
        return insideWord(p, {7, 3, 84}, "ik + yat",
                          "before ya (yat, 3.1.97) the root {r} takes guṇa of its final vowel (7.3.84: ceya, neya; 6.1.79: "
                          "bhavya), or tuk before kyap (3.1.109, 6.1.71: stutya), which the rule table lacks.");
    if (oneOf(p.last, {"\xF8", "\xBD"}))
        return insideWord(p, {7, 2, 115}, "ṛ + ṇyat",
                          "before ya (ṇyat, 3.1.124) the root {r} takes vṛddhi of its final vowel (7.2.115: kārya, hārya), "
                          "which the rule table lacks.");
    if (oneOf(p.last, {"\xE1", "e", "ai", "o"}))
        return insideWord(p, {6, 4, 65}, "ā + yat",
                          "before ya (yat) a root in ā, or taught in e, ai or o (6.1.45), takes e for its ā (6.4.65: deya, "
                          "peya, geya), which the rule table lacks.");
    // śak and sah take yat (3.1.99), and gad, mad, car, yam without a prefix too (3.1.100): śakya,
    // sahya, madya, carya; a root with ṛ before its last consonant takes kyap (3.1.110: dṛśya,
    // vṛtya), but kḷp and cṛt, and mṛj, which takes either (3.1.113). Each joins by sandhi alone.
    static const RomanWords yat = romanWords({"śak", "sah", "gad", "mad", "car", "yam"});
    static const RomanWords notKyap = romanWords({"kḷp", "cṛt", "mṛj"});
    if (isOneOf(p.first, yat) || (p.before == "\xF8" && !isOneOf(p.first, notKyap)))
        return std::nullopt;
    const bool labial = oneOf(p.last, {"p", "ph", "b", "bh", "m"});
    if (p.before == "a" && !labial)
        return insideWord(p, {7, 2, 116}, "a + ṇyat",
                          "before ya (ṇyat, 3.1.124) the a of the root {r} takes vṛddhi (7.2.116: vācya, pācya), which the "
                          "rule table lacks.");
    if (oneOf(p.before, {"i", "u", "\xF8", "\xF3"}))
        return insideWord(p, {7, 3, 86}, "laghu ik + ṇyat",
                          "before ya (ṇyat, 3.1.124) the root {r} takes guṇa of its light i, u or ṛ (7.3.86: bhedya, "
                          "bodhya), or none before kyap (3.1.110: vṛtya), which the rule table cannot tell.");
    if (oneOf(p.last, {"c", "j"}))
        return insideWord(p, {7, 3, 52}, "c,j + ṇyat",
                          "before ya (ṇyat) the c or j of a root may become k or g (7.3.52, 7.3.66: pākya, yogya; pūjya), "
                          "which the rule table cannot tell.");
    return std::nullopt;
}

// What the kṛt check says of the root before ana names changes a or ya meets too: a root of the
// tenth gaṇa takes ṇic (3.1.25), some roots are replaced (2.4.52, 2.4.53) or spelled before a
// change every form of them has (6.1.73, 8.4.40), radh, labh … take n (7.1.61 …).
Verdict rootAsBeforeAna(const StemPair& p) {
    const std::string ana = "ana";
    if (krtStemSteps(p.first, ana))
        return insideWord(p, {3, 1, 25}, "dhātu + kṛt",
                          "the root {r} changes before {s} as it does before ana (3.1.25, 6.4.48, 6.4.51; 6.4.82), which "
                          "the engine derives before ana, anīya and aka only.");
    const std::optional<Refusal> why = krtRefusal(p.first, ana);
    if (!why)
        return std::nullopt;
    if (why->rule == "krt-tenth-gana-root")
        return insideWord(p, {3, 1, 25}, "curādi + kṛt",
                          "the root {r} is taught in the tenth gaṇa and takes ṇic before {s} (3.1.25), which first gives "
                          "it vṛddhi or guṇa (7.2.116, 7.3.86: coraka, tāḍana), which the rule table lacks.");
    // radh, labh … take n before a vowel only (7.1.61: labhya, lambha).
    if (oneOf(why->rule, {"krt-root-replaced", "krt-root-spelling", "krt-root-changes-everywhere"}) ||
        (why->rule == "krt-n-augment" && p.is("a"))) {
        PadaRefusal out = insideWord(p, {1, 4, 13}, "dhātu + kṛt", "");
        const std::string lead = std::string(kSandhiNotFound) + ": ";
        out.reason = lead + iastToRoman("as before ana, ") + why->reason.substr(std::min(lead.size(), why->reason.size()));
        return out;
    }
    return std::nullopt;
}

// ---- A stem before a taddhita suffix ----

bool vrddhiFirst(const StemPair& p) {
    const auto first = std::find_if(p.sounds.begin(), p.sounds.end(), [](const std::string& s) { return isVowel(s); });
    return oneOf(*first, {"\xE1", "ai", "au"});
}

// The words of dvārādi (7.3.4 dvārādīnāṃ ca): the y or v before their first vowel takes ai or au
// before it for that vowel's vṛddhi, as a y or v ending a pada does (dauvārika, sauvara, śauvana),
// and so does a compound that begins with one (dauvārapāla). Only the longer words are read as the
// start of a compound: a stem that begins with sva or śva need not hold sva or śvan (svapna, śvaśura).
bool ofDvaradi(const StemPair& p) {
    static const RomanWords kDvaradi = romanWords({"dvāra", "svara", "svādhyāya", "vyalkaśa", "svasti", "svar",
                                                   "sphyakṛta", "svādumṛdu", "śvas", "śvan", "sva"});
    static const RomanWords kCompoundStarts = romanWords({"dvāra", "svādhyāya", "vyalkaśa", "sphyakṛta", "svādumṛdu"});
    return isOneOf(p.first, kDvaradi) ||
           std::any_of(kCompoundStarts.begin(), kCompoundStarts.end(),
                       [&](const std::string& w) { return p.first.starts_with(w); });
}

// A stem that begins with a word in i or u of one syllable before a vowel, whose i or u is y or v
// there: the prefixes vi, ni, su and the numerals dvi, tri (vy-ākaraṇa, ny-āya, sv-aśva, try-ambaka).
// Where that word ends a pada inside the stem, its y or v takes ai or au before it for the vṛddhi
// of the vowel after it (7.3.3); the stem's spelling does not tell whether it does (svapna, of
// svap, has no prefix), and svāgatādi (7.3.7) take the vowel's own vṛddhi.
bool mayBeginWithPadaInYV(const StemPair& p) {
    static const RomanWords kSvagatadi =
        romanWords({"svāgata", "svadhvara", "svaṅga", "vyaṅga", "vyaḍa", "vyavahāra", "svapati"});
    const std::vector<std::string>& s = p.sounds;
    const bool vy = s.size() > 2 && oneOf(s[0], {"v", "n"}) && s[1] == "y" && isVowel(s[2]);
    const bool sv = s.size() > 2 && s[0] == "s" && s[1] == "v" && isVowel(s[2]);
    const bool numeral = s.size() > 3 && ((s[0] == "d" && s[1] == "v") || (s[0] == "t" && s[1] == "r")) &&
                         s[2] == "y" && isVowel(s[3]);
    return (vy || sv || numeral) && !isOneOf(p.first, kSvagatadi);
}

// The vṛddhi the suffix gives the stem's first vowel, as the predicate of a refusal ("takes vṛddhi
// where …"); empty where the suffix gives none or the vowel has it.
std::string vrddhiClause(const StemPair& p) {
    if (p.suffix.vrddhi == Vrddhi::Never || vrddhiFirst(p))
        return {};
    std::string out = std::string("takes vṛddhi where {s} is ") + p.suffix.withIt;
    if (p.suffix.vrddhi == Vrddhi::Maybe)
        out += std::string(" but none where it is ") + p.suffix.without;
    return out;
}

// Before iṣṭha, iman, īyas the stem loses its last syllable (6.4.155 ṭeḥ: paṭiṣṭha, paṭiman,
// laghīyas), except the stems that another sūtra changes or replaces there.
Verdict tiBeforeSuffix(const StemPair& p) {
    static const RomanWords kOwn = romanWords({"sthūla", "dūra", "yuvan", "hrasva", "kṣipra", "kṣudra", "priya", "sthira",
                                               "sphira", "uru", "bahula", "guru", "vṛddha", "tṛpra", "dīrgha", "vṛndāraka",
                                               "bahu", "praśasya", "antika", "bāḍha", "alpa"});
    if (isOneOf(p.first, kOwn))
        return insideWord(p, {6, 4, 157}, "priyādi + iṣṭhan,imanic,īyasun",
                          "before {s} the stem {r} is changed or replaced by a sūtra of its own (6.4.156 to 6.4.160, 5.3.60 "
                          "to 5.3.64: sthaviṣṭha, gariman, bhūyas, jyāyas, nediṣṭha, kaniṣṭha), which the rule table lacks.");
    if (p.first.ends_with("vin") || p.first.ends_with("mat") || p.first.ends_with("vat"))
        return insideWord(p, {5, 3, 65}, "vin,mat + iṣṭhan,īyasun",
                          "before {s} a stem in vin or mat loses that suffix (5.3.65: srajiṣṭha, tvaciṣṭha), which the rule "
                          "table lacks.");
    // 6.4.161: a light ṛ after the stem's first consonant becomes ra (prathiman, mradiṣṭha).
    for (std::size_t i = 1; i + 2 < p.sounds.size(); ++i)
        if (p.sounds[i] == "\xF8" && !isVowel(p.sounds[0]) && !isVowel(p.sounds[i + 1]) && isVowel(p.sounds[i + 2]))
            return insideWord(p, {6, 4, 161}, "hal ṛ + iṣṭhan,imanic,īyasun",
                              "before {s} the light ṛ of the stem {r} becomes ra (6.4.161: prathiman, mradiṣṭha, kraśīyas), "
                              "and the stem loses its last syllable (6.4.155), which the rule table lacks.");
    return std::nullopt;
}

Verdict stemBeforeSuffix(const StemPair& p) {
    if (p.suffix.ti)
        return tiBeforeSuffix(p);
    const std::string vrddhiOnly = vrddhiClause(p);
    const std::string vrddhi = vrddhiOnly.empty() ? std::string() : ", and its first vowel " + vrddhiOnly;
    const bool cannotTell = p.suffix.vrddhi == Vrddhi::Maybe && !vrddhi.empty();
    const std::string close = cannotTell ? ", which the rule table lacks and cannot tell." : ", which the rule table lacks.";
    if (oneOf(p.last, {"u", "\xED"}))
        return insideWord(p, {6, 4, 146}, "u + taddhita",
                          std::string("before {s} the final u or ū of the stem {r} takes guṇa (6.4.146: guravīya, śaṅkavya") +
                              (p.is("eya") ? "; a feminine in ū loses it, 6.4.147: kāmaṇḍaleya)" : ")") + vrddhi + close);
    if (p.suffix.vrddhi != Vrddhi::Never && ofDvaradi(p))
        return insideWord(p, {7, 3, 4}, "dvārādi + taddhita",
                          std::string("before {s} the y or v before the first vowel of the stem {r}, of dvārādi, takes "
                                      "ai or au before it where the suffix gives that vowel vṛddhi (7.3.4: dauvārika, "
                                      "sauvara, śauvana)") +
                              (p.suffix.vrddhi == Vrddhi::Maybe
                                   ? std::string(", as {s} does where it is ") + p.suffix.withIt + " but not where it is " +
                                         p.suffix.without + ", which the rule table lacks and cannot tell."
                                   : std::string(", as {s} does, which the rule table lacks.")));
    if (p.suffix.vrddhi != Vrddhi::Never && mayBeginWithPadaInYV(p))
        return insideWord(p, {7, 3, 3}, "y,v + taddhita",
                          "before {s} the y or v before the first vowel of the stem {r} takes ai or au before it for the "
                          "vowel's vṛddhi where it ends a pada inside the stem, as the prefixes vi, ni, su and the numerals "
                          "dvi, tri do before a vowel (7.3.3: vaiyākaraṇa, sauvaśva), which the rule table cannot tell.");
    if (oneOf(p.last, {"a", "\xE1", "i", "\xE5"})) {
        if (vrddhi.empty())
            return std::nullopt; // derived: the final vowel goes (6.4.148)
        return insideWord(p, {6, 4, 148}, "i,ī,a,ā + taddhita",
                          "before {s} the stem {r} loses its final vowel (6.4.148 yasyeti ca)" + vrddhi + close);
    }
    if (oneOf(p.last, {"\xF8", "\xBD"}) && p.suffix.vrddhi != Vrddhi::Never)
        return insideWord(p, {7, 2, 117}, "ṛ + taddhita",
                          "before {s} a stem in ṛ takes vṛddhi of its first vowel or another suffix (7.2.117, 7.3.51, 4.3.79: "
                          "paitra, paitṛka, pitrya), which the rule table lacks.");
    if (p.last == "n" && oneOf(p.before, {"a", "i"}))
        return insideWord(p, {6, 4, 144}, "n + taddhita",
                          "before {s} the stem {r} loses its final an or in (6.4.144: āgniśarmi) or keeps it (6.4.164, "
                          "6.4.167, 6.4.168: sāmana, rājanya)" + vrddhi + ", which the rule table cannot tell.");
    if (p.is("ika") && (p.last == "t" || (p.last == "s" && oneOf(p.before, {"i", "u"}))))
        return insideWord(p, {7, 3, 51}, "is,us,t + ṭhak",
                          "after a stem in is, us or t the ṭh of ṭhak and ṭhañ becomes k (7.3.51: sārpiṣka, audaśvitka), "
                          "which the rule table lacks.");
    if (!isVowel(p.last) && !vrddhi.empty())
        return insideWord(p, {7, 2, 117}, "taddhita",
                          "before {s} the first vowel of the stem {r} " + vrddhiOnly + close);
    return std::nullopt;
}

struct Check {
    std::string_view name;
    Verdict (*check)(const StemPair&);
    bool forRoot;
    // The one suffix the check is for; empty where it reads the suffix itself.
    std::string_view suffix;
};

constexpr Check kChecks[] = {
    {"root-before-a", rootBeforeA, true, "a"},
    {"root-before-ya", rootBeforeYa, true, "ya"},
    {"root-as-before-ana", rootAsBeforeAna, true, {}},
    {"stem-before-taddhita", stemBeforeSuffix, false, {}},
};

} // namespace

bool isStemBeforeSuffix(std::string_view firstWord, std::string_view secondWord) {
    return readPair(firstWord, secondWord).has_value();
}

std::optional<PadaRefusal> stemSuffixRefusal(std::string_view firstWord, std::string_view secondWord) {
    const std::optional<StemPair> p = readPair(firstWord, secondWord);
    if (!p)
        return std::nullopt;
    for (const Check& c : kChecks) {
        if (c.forRoot != p->root)
            continue;
        if (!c.suffix.empty() && !p->is(c.suffix))
            continue;
        if (Verdict v = c.check(*p)) {
            v->name = c.name;
            return v;
        }
    }
    return std::nullopt;
}

std::optional<KrtStem> stemSuffixSteps(std::string_view firstWord, std::string_view secondWord) {
    const std::optional<StemPair> p = readPair(firstWord, secondWord);
    if (!p || p->root || stemSuffixRefusal(firstWord, secondWord))
        return std::nullopt;
    const std::string suffix(secondWord);
    const std::string next = firstSound(suffix);
    if (p->suffix.ti) {
        // The last vowel and what follows it go (the ṭi, 1.1.64).
        std::size_t vowel = p->sounds.size();
        while (vowel > 0 && !isVowel(p->sounds[vowel - 1]))
            --vowel;
        std::string stem, ti;
        for (std::size_t i = 0; i < p->sounds.size(); ++i)
            (i + 1 < vowel ? stem : ti) += p->sounds[i];
        if (stem.empty() || std::none_of(p->sounds.begin(), p->sounds.begin() + static_cast<std::ptrdiff_t>(vowel - 1),
                                         [](const std::string& s) { return isVowel(s); }))
            return std::nullopt;
        return KrtStem{stem,
                       {{{6, 4, 155}, iastToRoman("ṭi + iṣṭhan,imanic,īyasun  <  Null"), ti + " + " + next + "  <  ",
                         stem + " + " + suffix}}};
    }
    if (!oneOf(p->last, {"a", "\xE1", "i", "\xE5"}))
        return std::nullopt;
    const std::string stem(firstWord.substr(0, firstWord.size() - p->last.size()));
    return KrtStem{stem,
                   {{{6, 4, 148}, iastToRoman("i,ī,a,ā + ī,taddhita  <  Null"), p->last + " + " + next + "  <  ",
                     stem + " + " + suffix}}};
}

PadaRefusal stemSuffixQuestion() {
    return PadaRefusal{{1, 4, 18}, iastToRoman("prātipadika + yac*"), false, {}, "stem-before-suffix"};
}

std::span<const std::string_view> stemSuffixRefusalNames() {
    static const auto names = [] {
        std::array<std::string_view, std::size(kChecks)> out{};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = kChecks[i].name;
        return out;
    }();
    return names;
}

std::optional<PadaRefusal> saEsaBeforeVowel(std::string_view firstWord, std::string_view secondWord) {
    static const RomanWords kPronouns = romanWords({"sa", "eṣa", "sya"});
    if (!isOneOf(firstWord, kPronouns) || secondWord.empty() || !isVowel(firstSound(secondWord)))
        return std::nullopt;
    const std::string word(firstWord);
    return PadaRefusal{{6, 1, 132}, iastToRoman("etad,tad + hal"), true,
                       std::string(kSandhiNotFound) + ": " + word +
                           iastToRoman(" as a pada is the form of ") + word + "\xF2" +
                           iastToRoman(", whose s drops before a consonant only (6.1.132); before a vowel it becomes ru and "
                                       "then y, which may go (8.3.17, 8.3.19); only sa joins the vowel, and only where a "
                                       "verse needs it (6.1.134): type ") +
                           word + "\xF2",
                       kSaEsaBeforeVowelName};
}

std::optional<std::string> readTypedAnusvara(std::string_view firstWord) {
    if (firstWord.size() < 2 || firstWord.back() != '\x9A')
        return std::nullopt;
    return std::string(firstWord.substr(0, firstWord.size() - 1)) + "m";
}

void addAnusvaraReadingStep(FormResult& r, const std::string& typedPair, const std::string& readPair) {
    SiddhiStep step;
    step.samyoga = typedPair;
    step.rule = "\x9A = m";
    step.equation = "\x9A  =  m";
    step.rupaSiddhi = readPair;
    addLeadingSteps(r, {step});
}

} // namespace morvena
