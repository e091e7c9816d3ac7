#include "engine/stem_suffix.h"

#include "engine/engine.h"
#include "engine/pair_words.h"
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
// or añ, and ac; ya is ṣyañ or ṇya, and yat; ika is ṭhak or ṭhañ, and ṭhan; īna is khañ, and kha),
// or never.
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
    {"īna", Vrddhi::Maybe, false, "khañ (5.2.19, 7.2.117: āśvīna)", "kha (4.1.139: kulīna)"},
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
    // The other taddhita suffixes in a vowel or y (pair_words.h), read as the table's are.
    static const std::vector<Suffix> others = [] {
        std::vector<Suffix> out;
        for (const OtherTaddhita& t : otherTaddhitaSuffixes())
            out.push_back(Suffix{t.iast, *t.withIt ? Vrddhi::Maybe : Vrddhi::Never, false, t.withIt, t.without});
        return out;
    }();
    if (const OtherTaddhita* other = findOtherTaddhita(second))
        return &others[static_cast<std::size_t>(other - otherTaddhitaSuffixes().data())];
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
    // A root before a kṛt suffix the kṛt check reads (in) is its pair; a taddhita suffix of the
    // other list follows a stem only, and a root before one is refused as before any other word.
    if (isRootBeforeKrtSuffix(first, second) ||
        (findOtherTaddhita(second) && isRootBeforeKrtSuffix(first, "ana")))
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
PadaRefusal insideWord(std::string_view first, std::string_view second, SutraNumber sutra, std::string_view rule,
                       std::string_view iast, std::string_view name = {}) {
    std::string text = std::string(kSandhiNotFound) + ": " + iastToRoman(iast);
    for (const auto& [mark, word] : {std::pair<std::string_view, std::string_view>{"{r}", first}, {"{s}", second}})
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + word.size()))
            text.replace(at, mark.size(), word);
    return PadaRefusal{sutra, iastToRoman(rule), false, std::move(text), name};
}

PadaRefusal insideWord(const StemPair& p, SutraNumber sutra, std::string_view rule, std::string_view iast) {
    return insideWord(p.first, p.second, sutra, rule, iast);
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

// A stem in ya after a consonant whose first vowel has vṛddhi may be a descendant's name (yañ, ṇya:
// gārgya, kauravya), whose y goes before a taddhita suffix that does not begin with ā once the a
// has gone (6.4.151 āpatyasya ca taddhite 'nāti: gārgīya, but gārgyāyaṇa); the same shape is
// also a word whose y stays (saundarya, vākya). The names the engine knows as descendants' are
// derived, the others refused.
bool mayBeApatya(const StemPair& p) {
    const std::size_t n = p.sounds.size();
    return n >= 3 && p.last == "a" && p.before == "y" && !isVowel(p.sounds[n - 3]) && vrddhiFirst(p) &&
           firstSound(p.second) != "\xE1";
}

bool knownApatya(std::string_view first) {
    static const RomanWords kNames = romanWords({"gārgya", "vātsya"});
    return isOneOf(first, kNames);
}

// 6.4.149 sūryatiṣyāgastyamatsyānāṃ ya upadhāyāḥ, as its vārttikas bound it: the y of sūrya and
// agastya goes before cha (īya) and ī (sūrīya, agastīya); that of tiṣya only before the aṇ of a
// nakṣatra and that of matsya only before ī, so before īya it stays (tiṣyīya).
bool yGoesBefore(std::string_view first, std::string_view second) {
    static const RomanWords kStems = romanWords({"sūrya", "agastya"});
    return isOneOf(first, kStems) && second == iastToRoman("īya");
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
    // A stem of one syllable keeps its last syllable (6.4.163), which leaves nothing the engine
    // derives: the pair is no stem with its end lost.
    if (std::count_if(p.sounds.begin(), p.sounds.end(), [](const std::string& s) { return isVowel(s); }) == 1)
        return insideWord(p, {6, 4, 163}, "ekāc + iṣṭhan,imanic,īyasun",
                          "before {s} a stem of one syllable keeps its last syllable (6.4.163 prakṛtyaikāc: srajiṣṭha, "
                          "srajīyas, of srajvin by 5.3.65), which the engine does not derive; śreyas, śreṣṭha and "
                          "bhūyas, bhūyiṣṭha are of praśasya and bahu (5.3.60, 6.4.158, 6.4.159).");
    return std::nullopt;
}

Verdict stemBeforeSuffix(const StemPair& p) {
    if (mayBeApatya(p) && !knownApatya(p.first))
        return insideWord(p, {6, 4, 151}, "āpatya(y) + taddhita(anāti)",
                          "before {s} the y of the stem {r} goes where {r} names a descendant (yañ, ṇya: 6.4.151 āpatyasya "
                          "ca taddhite 'nāti: gārgīya, vātsīya) and stays where its ya is another suffix (ṣyañ: "
                          "saundarya), which the engine cannot tell.");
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

// ---- A stem in a before a verb ending ----

constexpr std::string_view kVerbEndingCheckName = "stem-in-a-before-verb-ending";
constexpr std::string_view kMatCheckName = "stem-before-mat";

// The first word as a stem, not a root of the Dhātupāṭha (a root is refused before a verb ending or
// any other piece it takes no form before, pair_words.h): its sounds, or nothing.
std::optional<std::vector<std::string>> stemSounds(std::string_view first) {
    if (!isWordOfSounds(first) || isRootBeforeKrtSuffix(first, "ana"))
        return std::nullopt;
    std::vector<std::string> sounds = soundsOf(first);
    if (std::none_of(sounds.begin(), sounds.end(), [](const std::string& s) { return isVowel(s); }))
        return std::nullopt;
    return sounds;
}

// A verb ending after a stem in a: the sounds of the stem, or nothing for any other pair.
std::optional<std::vector<std::string>> stemInABeforeEnding(std::string_view first, std::string_view second) {
    if (secondWordKind(first, second) != SecondWordKind::VerbEnding)
        return std::nullopt;
    std::optional<std::vector<std::string>> sounds = stemSounds(first);
    if (!sounds || sounds->back() != "a")
        return std::nullopt;
    return sounds;
}

// The endings in m or v that lengthen the a before them (7.3.101 ato dīrgho yañi: bhavāmi,
// bhavāvaḥ, bhavāmahe); va and ma are also taddhita suffixes, after which the a stays.
bool lengthensA(std::string_view ending) {
    static const RomanWords kEndings = romanWords({"mi", "vas", "mas", "vahe", "mahe", "vahi", "mahi"});
    return isOneOf(ending, kEndings);
}

// A verb ending that grammar joins otherwise to a stem in a: refused inside one word.
Verdict verbEndingRefusal(std::string_view first, std::string_view second) {
    if (!stemInABeforeEnding(first, second))
        return std::nullopt;
    static const RomanWords kVaMa = romanWords({"va", "ma"});
    static const RomanWords kYa = romanWords({"yāt", "yātām", "yus"});
    static const RomanWords kAta = romanWords({"āte", "āthe", "ātām"});
    if (isOneOf(second, kVaMa))
        return insideWord(first, second, {7, 3, 101}, "a + yañ*",
                              "before the verb ending {s} the a of the stem {r} is lengthened (7.3.101 ato dīrgho yañi: "
                              "abhavāva, abhavāma), and before the taddhita suffix {s} it stays (5.2.109, 4.3.8: keśava, "
                              "madhyama), which the engine cannot tell.");
    if (second == "hi")
        return insideWord(first, second, {6, 4, 105}, "a + hi  >  Null",
                              "after a stem in a the ending hi goes (6.4.105 ato heḥ: bhava, gaccha), which the rule "
                              "table lacks: the stem {r} is the form.");
    if (isOneOf(second, kYa))
        return insideWord(first, second, {7, 2, 80}, "a + yā  >  iy",
                              "after a stem in a the yā of the optative becomes iy (7.2.80 ato yeyaḥ: bhavet, bhaveyuḥ), "
                              "which the rule table lacks.");
    if (isOneOf(second, kAta))
        return insideWord(first, second, {7, 2, 81}, "a + āt  >  iy",
                              "after a stem in a the ā of {s} becomes iy (7.2.81 āto ṅitaḥ: bhavete, bhavethe), which the "
                              "rule table lacks.");
    return std::nullopt;
}

// ---- mat after a stem ----

// The stems of the yavādi gaṇa (8.2.9), as data/ganapatha.tsv lists it: the m of mat stays after
// them (yavamat, ūrmimat, garutmat).
bool isYavadi(std::string_view first) {
    static const RomanWords kYavadi = romanWords({"yava", "dalmi", "ūrmi", "urmi", "bhūmi", "kṛmi", "kruñcā", "vaśā",
                                                  "drākṣā", "dhrākṣā", "ghraji", "vraji", "dhvaji", "niji", "siji",
                                                  "sañji", "harit", "kakuda", "marut", "garut", "ikṣudru", "madhu"});
    return isOneOf(first, kYavadi);
}

bool isJhay(std::string_view sound) {
    static const RomanWords kJhay = romanWords({"k", "kh", "g", "gh", "c", "ch", "j", "jh", "ṭ", "ṭh", "ḍ", "ḍh", "t",
                                                "th", "d", "dh", "p", "ph", "b", "bh"});
    return isOneOf(sound, kJhay);
}

// What mat does after a stem inside one word: the m becomes v after a stem in a, ā or m or with
// one of them before its last sound (8.2.9 mādupadhāyāś ca matupo vo 'yavādibhyaḥ: rāmavat,
// vidyāvat, lakṣmīvat) or after a stop (8.2.10 jhayaḥ: vidyutvat), except after the yavādi; a
// stem in t or s stands before it as bha (1.4.19 tasau matvarthe), its final kept (manasvat,
// bhagavatvat). A stem in another consonant is a pada before mat (1.4.17) and is refused where
// 8.2.9 or 8.2.10 acts; so is a stem in i after m, which the yavādi gaṇa gathers (ūrmi, bhūmi,
// kṛmi; raśmimat). The m stays after the others (agnimat, gomat, pitṛmat).
struct MatReading {
    std::optional<SutraNumber> v; // the sūtra that makes the m v, where the engine derives it
    bool bha = false;             // a stem in t or s (1.4.19)
    Verdict refusal;
};

MatReading readMat(std::string_view first, std::string_view second) {
    MatReading out;
    if (second != "mat")
        return out;
    const std::optional<std::vector<std::string>> sounds = stemSounds(first);
    if (!sounds)
        return out;
    const std::string& last = sounds->back();
    const std::string before = sounds->size() > 1 ? (*sounds)[sounds->size() - 2] : std::string();
    auto refuse = [&](SutraNumber sutra, std::string_view rule, std::string_view iast) {
        out.refusal = insideWord(first, second, sutra, rule, iast, kMatCheckName);
        return out;
    };
    if (first == "marut")
        return refuse({8, 2, 10}, "jhay + matup  >  v",
                      "after a stop the m of mat becomes v (8.2.10 jhayaḥ: vidyutvat), but not after the yavādi gaṇa, "
                      "which lists marut (8.2.9: marutmat), while the lexicons have marutvat (a name of Indra), which "
                      "the engine cannot tell.");
    if (isYavadi(first))
        return out;
    const bool aOrM = oneOf(before, {"a", "\xE1", "m"});
    if (isVowel(last)) {
        if (oneOf(last, {"a", "\xE1"}) || (before == "m" && last != "i"))
            out.v = SutraNumber{8, 2, 9};
        else if (before == "m")
            return refuse({8, 2, 9}, "m(upadhā) + matup  >  v",
                          "after a stem with m before its last sound the m of mat becomes v (8.2.9: lakṣmīvat), but not "
                          "after the yavādi gaṇa, which gathers stems in i after m (ūrmimat, bhūmimat, kṛmimat; "
                          "raśmimat), which the engine cannot tell of {r}.");
        return out;
    }
    if (last == "t" || (last == "s" && oneOf(before, {"a", "\xE1"}))) {
        out.bha = true;
        if (aOrM)
            out.v = SutraNumber{8, 2, 9};
        else if (last == "t")
            out.v = SutraNumber{8, 2, 10};
        return out;
    }
    if (last == "n")
        return refuse({8, 2, 7}, "#padanta(n)  <  Null",
                      "before mat the stem {r} is a pada (1.4.17 svādiṣv asarvanāmasthāne) and loses its final n "
                      "(8.2.7 nalopaḥ prātipadikāntasya; ahan takes ru, 8.2.68), and after an a it leaves the m of mat "
                      "becomes v (8.2.9: rājavat; 8.2.12 to 8.2.14 keep the n of some: udanvat, rājanvat), which the "
                      "rule table lacks.");
    if (last == "m" || aOrM || isJhay(last))
        return refuse(isJhay(last) ? SutraNumber{8, 2, 10} : SutraNumber{8, 2, 9}, "#padanta + matup  >  v",
                      "before mat the stem {r} is a pada (1.4.17 svādiṣv asarvanāmasthāne), its final a pada's end, "
                      "and the m of mat becomes v after it (8.2.9 after m or a stem with a, ā or m before its last "
                      "sound, 8.2.10 after a stop), which the engine does not derive inside one word.");
    return out;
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
    if (Verdict v = verbEndingRefusal(firstWord, secondWord)) {
        v->name = kVerbEndingCheckName;
        return v;
    }
    if (MatReading mat = readMat(firstWord, secondWord); mat.refusal)
        return mat.refusal;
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

namespace {

// 7.3.101: a stem in a before a verb ending in m or v (bhava + vas is bhavā + vas). The pair
// makes a word, which the end of the phrase may ask about.
std::optional<SuffixStem> lengthenedStem(std::string_view first, std::string_view second) {
    if (!lengthensA(second) || !stemInABeforeEnding(first, second))
        return std::nullopt;
    const std::string stem = std::string(first.substr(0, first.size() - 1)) + "\xE1";
    const std::string ending(second);
    SuffixStem out{KrtStem{stem,
                           {{{7, 3, 101}, iastToRoman("a + sārvadhātuka(yañ*)  <  #deergha"),
                             "a + " + firstSound(ending) + "  <  \xE1", stem + " + " + ending}}},
                   ending,
                   PadaRefusal{{1, 4, 13}, iastToRoman("aṅga + tiṅ"), false, {}, kVerbEndingCheckName},
                   false};
    return out;
}

// 8.2.9, 8.2.10: mat after a stem whose m becomes v (rāma + mat is rāma + vat).
std::optional<SuffixStem> matStem(std::string_view first, std::string_view second) {
    const MatReading mat = readMat(first, second);
    if (!mat.v)
        return std::nullopt;
    const std::string stem(first);
    const std::string last = soundsOf(first).back();
    const bool jhay = *mat.v == SutraNumber{8, 2, 10};
    const std::string rule = jhay ? iastToRoman("jhay* + matup  >  v") : iastToRoman("m,a,ā,upadhā(m,a,ā) + matup  >  v");
    const PadaRefusal question = mat.bha ? PadaRefusal{{1, 4, 19}, iastToRoman("t,s + matvartha"), false, {}, kMatCheckName}
                                         : PadaRefusal{*mat.v, rule, false, {}, kMatCheckName};
    return SuffixStem{KrtStem{stem, {{*mat.v, rule, last + " + m  >  v", stem + " + vat"}}}, "vat", question, true};
}

} // namespace

std::optional<SuffixStem> stemSuffixSteps(std::string_view firstWord, std::string_view secondWord) {
    if (std::optional<SuffixStem> verb = lengthenedStem(firstWord, secondWord))
        return verb;
    if (std::optional<SuffixStem> mat = matStem(firstWord, secondWord))
        return mat;
    const std::optional<StemPair> p = readPair(firstWord, secondWord);
    if (!p || p->root || stemSuffixRefusal(firstWord, secondWord))
        return std::nullopt;
    const std::string suffix(secondWord);
    const std::string next = firstSound(suffix);
    KrtStem out;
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
        out = KrtStem{stem,
                      {{{6, 4, 155}, iastToRoman("ṭi + iṣṭhan,imanic,īyasun  <  Null"), ti + " + " + next + "  <  ",
                        stem + " + " + suffix}}};
    } else {
        if (!oneOf(p->last, {"a", "\xE1", "i", "\xE5"}))
            return std::nullopt;
        const std::string stem(firstWord.substr(0, firstWord.size() - p->last.size()));
        out = KrtStem{stem,
                      {{{6, 4, 148}, iastToRoman("i,ī,a,ā + ī,taddhita  <  Null"), p->last + " + " + next + "  <  ",
                        stem + " + " + suffix}}};
    }
    // The y the loss of the a leaves last: a descendant's (6.4.151) or that of sūrya, agastya before
    // īya (6.4.149).
    const bool apatya = mayBeApatya(*p) && knownApatya(firstWord);
    if ((apatya || yGoesBefore(firstWord, secondWord)) && out.first.ends_with("y")) {
        out.first.pop_back();
        out.steps.push_back({apatya ? SutraNumber{6, 4, 151} : SutraNumber{6, 4, 149},
                             iastToRoman(apatya ? "āpatya(y) + taddhita(anāti)  <  Null" : "sūrya,agastya(y) + cha  <  Null"),
                             "y + " + next + "  <  ", out.first + " + " + suffix});
    }
    return SuffixStem{std::move(out), suffix,
                      PadaRefusal{{1, 4, 18}, iastToRoman("prātipadika + yac*"), false, {}, "stem-before-suffix"}, true};
}

std::span<const std::string_view> stemSuffixRefusalNames() {
    static const auto names = [] {
        std::array<std::string_view, std::size(kChecks) + 2> out{};
        for (std::size_t i = 0; i < std::size(kChecks); ++i)
            out[i] = kChecks[i].name;
        out[std::size(kChecks)] = kVerbEndingCheckName;
        out[std::size(kChecks) + 1] = kMatCheckName;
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
