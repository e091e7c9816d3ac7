#include "engine/krt_domain.h"

#include "engine/dhatu_rows.h"
#include "engine/engine.h"
#include "engine/roman_words.h"
#include "engine/sound_list.h"
#include "engine/sound_units.h"
#include "script/display_codec.h"

#include <algorithm>
#include <array>
#include <map>

namespace morvena {

namespace {

using dhatu_detail::RootRow;

// What the rows of one spelling of a root say together. The rows counted are those outside the
// tenth gaṇa when there are any: a root of the tenth gaṇa takes ṇic before a kṛt suffix, and a
// root typed bare is the root of the other gaṇas. "Any" flags hold when one counted row has the
// mark, "all" flags when every counted row has it: a form is offered on an "all" and refused on
// an "any", so a root taught twice is joined only where both teachings agree.
struct RootInfo {
    bool primary = false;   // a row outside the tenth gaṇa
    bool anit = false;      // a counted row is aniṭ
    bool set = false;       // a counted row is seṭ
    bool vet = false;       // a counted row is veṭ
    bool odit = false;      // a counted row is taught with the marker o (8.2.45)
    bool shit = false;      // a counted row is ṣit: taught with the marker ṣ, or one of ghaṭ … svan (3.3.104)
    bool adanta = false;    // the root column ends in the a the root is taught in (katha, gaṇa)
    bool svadi = false;     // ṣūṅ … vrīṅ of the fourth gaṇa, o-marked by their gaṇasūtra (8.2.45)
    bool lvadi = false;     // lūñ … plī of the ninth gaṇa (8.2.44)
    bool adadi = false;     // a root of the second gaṇa, before which ti may be the verb's ending
    bool tanadi = false;    // a root of the eighth gaṇa, which loses its nasal before k (6.4.37)
    bool mit = false;       // jñapa̐ … ciñ of the tenth gaṇa, mit by the gaṇasūtra jñapa̐ mic ca (6.4.92)
    bool oditAll = true;    // every counted row is taught with the marker o
    bool shitAll = true;    // every counted row is ṣit
    bool iditAll = true;    // taught with the marker ī (7.2.14)
    bool uditAll = true;    // taught with the marker u or ū (7.2.56, 7.2.44; then 7.2.15)
    bool kutadiAll = true;  // kuṭ … kuṅ of the sixth gaṇa (1.2.1)
};

bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

void addRow(RootInfo& info, const RootRow& row) {
    const std::string_view up = row.upadesha;
    const std::string_view it = row.itClass;
    info.anit = info.anit || it == "ani\xE1\xB9\xAD";
    info.set = info.set || it == "se\xE1\xB9\xAD";
    info.vet = info.vet || it == "ve\xE1\xB9\xAD";
    const bool odit = has(up, "o\xCC\x90");
    // ṣit: the marker ṣ ends the root as taught (trapūṣ, ḍulabhaṣ, jṝṣ), or the root is one of
    // ghaṭ … svan of the first gaṇa, ṣit by the gaṇasūtra ghaṭādayaḥ ṣitaḥ.
    const std::string_view root = row.root;
    const bool shit = (up.ends_with("\xE1\xB9\xA3") && !root.ends_with("\xE1\xB9\xA3")) ||
                      (row.gana == 1 && row.serial >= 867 && row.serial <= 932);
    info.odit = info.odit || odit;
    info.oditAll = info.oditAll && odit;
    info.shit = info.shit || shit;
    info.shitAll = info.shitAll && shit;
    info.adanta = root.ends_with("a");
    info.svadi = info.svadi || (row.gana == 4 && row.serial >= 27 && row.serial <= 35);
    info.lvadi = info.lvadi || (row.gana == 9 && row.serial >= 16 && row.serial <= 39);
    info.adadi = info.adadi || row.gana == 2;
    info.tanadi = info.tanadi || row.gana == 8;
    info.mit = info.mit || (row.gana == 10 && row.serial >= 118 && row.serial <= 124);
    info.iditAll = info.iditAll && has(up, "\xC4\xAB\xCC\x90");
    info.uditAll = info.uditAll && (has(up, "u\xCC\x90") || has(up, "\xC5\xAB\xCC\x90"));
    info.kutadiAll = info.kutadiAll && row.gana == 6 && row.serial >= 93 && row.serial <= 136;
}

// The roots by their spelling in Roman bytes, read once.
const std::map<std::string, RootInfo, std::less<>>& roots() {
    static const std::map<std::string, RootInfo, std::less<>> table = [] {
        std::map<std::string, std::vector<const RootRow*>> rows;
        for (const RootRow& row : dhatu_detail::rootRows())
            rows[iastToRoman(row.root)].push_back(&row);
        std::map<std::string, RootInfo, std::less<>> out;
        for (const auto& [root, list] : rows) {
            RootInfo info;
            info.primary = std::any_of(list.begin(), list.end(), [](const RootRow* r) { return r->gana != 10; });
            for (const RootRow* row : list)
                if (!info.primary || row->gana != 10)
                    addRow(info, *row);
            out.emplace(root, info);
        }
        return out;
    }();
    return table;
}

constexpr std::string_view kSuffixes[] = {"ta", "tv\xE1", "ti", "tum", "tavya", "sya", "ana", "aka", "an\xE5ya", "in"};

using sound_detail::isVowel;
using sound_detail::oneOf;
using sound_detail::soundsOf;

// The pair as the checks read it: the root, the suffix, what the Dhātupāṭha says of the root, the
// root's last sound and the sound before it, and the kind of the suffix.
struct KrtPair {
    std::string root;          // as the Dhātupāṭha's root column spells it: the lists below name it so
    std::string_view typed;    // as typed: its sounds are read, and the refusal names it
    std::string_view suffix;   // as the checks read it: tavat and tavant are read as ta
    RootInfo info;
    std::string last;
    std::string before;
    int syllables = 0;
    bool kit = false;          // ta, tvā, ti: marked with k, so no guṇa or vṛddhi (1.1.5)
    bool nit = false;          // aka (ṇvul), in (ṇini): marked with ṇ, so vṛddhi (7.2.115, 7.2.116)
    bool vowelInitial = false; // ana, aka, anīya, in
    bool itSuffix = false;     // ta, tvā, tum, tavya, sya: iṭ comes before them by the root's class
    std::string_view typedSuffix; // as typed: the refusal names it
    bool is(std::string_view s) const { return suffix == s; }
    bool rootIs(std::initializer_list<std::string_view> set) const { return oneOf(root, set); }
};

// A refusal: the text is written in IAST and read into Roman bytes; {r} stands for the root and
// {s} for the suffix as typed.
std::string refusal(const KrtPair& p, std::string_view iast) {
    std::string text = std::string(kSandhiNotFound) + ": " + iastToRoman(iast);
    for (const auto& [mark, word] : {std::pair<std::string_view, std::string_view>{"{r}", p.typed}, {"{s}", p.typedSuffix}})
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + word.size()))
            text.replace(at, mark.size(), word);
    return text;
}

using Verdict = std::optional<std::string>;

bool rootIn(const KrtPair& p, const RomanWords& list) {
    return isOneOf(p.root, list);
}

// The checks, in the order grammar's changes come. Each looks at one kind of change and refuses the
// pair, naming the sūtra, where that change stands between the root and the suffix.

// A root of the tenth gaṇa takes ṇic before a kṛt suffix (3.1.25): cur + ta is corita. Before ana,
// anīya and aka, which take no iṭ, the ṇic goes again (6.4.51), and a root taught in a (katha, gaṇa)
// lost that a before the ṇic (6.4.48), a loss that keeps 7.2.116 and 7.3.86 off the vowel before it
// (1.1.57): that root meets the suffix as typed (kathana, gaṇaka, gaṇanīya). The ṇic of another
// root first gives vṛddhi to its final vowel or light a and guṇa to its light i, u, ṛ (7.2.115,
// 7.2.116, 7.3.86: coraṇa, tāḍana), none to a long vowel or one before two consonants (pūjana,
// cintana, lakṣaṇa, mantraṇa). These are the only checks a root of the tenth gaṇa meets: the others
// read a root without ṇic.
Verdict tenthClassRoot(const KrtPair& p) {
    if (p.info.primary)
        return std::nullopt;
    if (!p.is("ana") && !p.is("an\xE5ya") && !p.is("aka"))
        return refusal(p, "the root {r} is taught in the tenth gaṇa, which takes ṇic before a kṛt suffix (3.1.25: corita, "
                          "coraka), which the rule table lacks.");
    if (p.root == "k\xF8pa")
        return refusal(p, "whether the r of the root kṛpa of the tenth gaṇa becomes l as that of kṛp does (8.2.18: kalpana) "
                          "the rule table cannot tell.");
    if (p.info.adanta)
        return std::nullopt;
    const std::vector<std::string> sounds = soundsOf(p.typed);
    const auto vowel = std::find_if(sounds.rbegin(), sounds.rend(), [](const std::string& s) { return isVowel(s); });
    if (vowel == sounds.rend() || vowel == sounds.rbegin())
        return refusal(p, "the root {r} takes ṇic (3.1.25), which goes before {s} (6.4.51) but first gives the root's final "
                          "vowel vṛddhi (7.2.115: pāraṇa), which the rule table lacks.");
    if (*vowel == "\xBD")
        return refusal(p, "the root {r} takes ṇic (3.1.25), which goes before {s} (6.4.51) but first makes the ṝ before its "
                          "final consonant īr (7.1.101: kīrtana), which the rule table lacks.");
    const bool heavy = oneOf(*vowel, {"\xE1", "\xE5", "\xED", "\xBB", "e", "o", "ai", "au"}) || vowel - sounds.rbegin() > 1;
    if (heavy)
        return std::nullopt;
    // A mit root shortens the ā that ṇic's vṛddhi gave its a (6.4.92 mitāṃ hrasvaḥ): jñap + ana is
    // jñapana, whose steps krtStemSteps gives.
    if (p.info.mit && *vowel == "a")
        return std::nullopt;
    return refusal(p, "the root {r} takes ṇic (3.1.25), which goes before {s} (6.4.51) but first gives the root vṛddhi of "
                      "a light a or guṇa of a light i, u or ṛ (7.2.116, 7.3.86: tāḍana, coraṇa, coraka), which the rule "
                      "table lacks.");
}

// Roots that another root replaces before these suffixes.
Verdict substitutedRoot(const KrtPair& p) {
    if (p.root == "ad" && p.kit)
        return refusal(p, "before ta, tvā and ti the root ad becomes jagh (2.4.36: jagdha, jagdhvā, jagdhi), which the "
                          "rule table lacks.");
    if (p.root == "as")
        return refusal(p, "before a kṛt suffix the root as becomes bhū (2.4.52: bhūta, bhavitum, bhavana), which the rule "
                          "table lacks.");
    if (p.root == "br\xED")
        return refusal(p, "before a kṛt suffix the root brū becomes vac (2.4.53: ukta, vaktum, vacana), which the rule "
                          "table lacks.");
    if (p.root == "aj")
        return refusal(p, "before a kṛt suffix the root aj becomes vī, before some optionally (2.4.56, 2.4.57: vīta, vetum, "
                          "ajitum), which the rule table lacks.");
    // A vārttika to 2.4.54 keeps cakṣ before the suffixes as and ana (nṛcakṣas, vicakṣaṇa).
    if (p.root == "cak\xFA" && !p.is("ana"))
        return refusal(p, "before a kṛt suffix other than as and ana the root cakṣ becomes khyā (2.4.54 and its vārttika: "
                          "khyāta, khyātum; cakṣaṇa), which the rule table lacks.");
    return std::nullopt;
}

// Before a suffix with the marker k these roots take samprasāraṇa (6.1.15, 6.1.16), śās takes i
// for its ā (6.4.34), ghas loses its a (6.4.100).
Verdict samprasarana(const KrtPair& p) {
    static const std::vector<std::string> kRoots =
        romanWords({"vac", "svap", "yaj", "vap", "vah", "vas", "ve", "vye", "hve", "vad", "śvi", "grah", "jyā", "vyadh",
                    "vaś", "vyac", "vrasc", "prach", "bhrasj"});
    if (!p.kit)
        return std::nullopt;
    // tvā with iṭ is no suffix with k (1.2.18: śvayitvā), except after vad, vas (1.2.7), svap, grah,
    // prach (1.2.8) and vyac, whose suffixes are ṅit (1.2.1); there the iṭ check speaks.
    const bool kitTva = p.info.anit || p.rootIs({"vad", "vas", "svap", "grah", "prach", "vyac"});
    if (rootIn(p, kRoots) && (!p.is("tv\xE1") || kitTva))
        return refusal(p, "before {s} the root {r} takes samprasāraṇa, its semivowel becoming a vowel (6.1.15, 6.1.16: "
                          "ukta, supta, iṣṭa, udita, gṛhīta, viddha, pṛṣṭa), which the rule table lacks.");
    if (p.root == "\xFF\xE1s")
        return refusal(p, "before {s} the ā of śās becomes i (6.4.34: śiṣṭa), which the rule table lacks.");
    if (p.root == "ghas")
        return refusal(p, "before {s} the root ghas loses its a (6.4.100), which the rule table lacks.");
    return std::nullopt;
}

// A root taught in e, ai or o ends in ā before a suffix without the marker ś (6.1.45): gai + ana
// is gāna. Before aka and in that ā takes y (7.3.33), and ai + a makes āy by sandhi alone too
// (gāyaka, glāyin); e and o make ay and av.
Verdict rootInEc(const KrtPair& p) {
    if (!oneOf(p.last, {"e", "ai", "o", "au"}) || (p.last == "ai" && p.nit))
        return std::nullopt;
    return refusal(p, "a root taught in e, ai or o ends in ā before a kṛt suffix (6.1.45: gāna, dhyāna, gātum), and "
                      "changes further before some (gīta, dāyaka), which the rule table lacks.");
}

// The root column spells some roots before a change every form of them has: t before ch after a
// short vowel (6.1.73: pṛcch, ucch), ś and then j for the s before a palatal (8.4.40, 8.4.53:
// majj, vraśc).
Verdict rootSpelling(const KrtPair& p) {
    const std::string_view r = p.typed;
    for (std::size_t at = r.find("ch"); at != std::string_view::npos; at = r.find("ch", at + 1))
        if (at > 0 && oneOf(r.substr(at - 1, 1), {"a", "i", "u", "\xF8"}))
            return refusal(p, "the root {r} takes t before its ch (6.1.73: pṛcchati, ucchati), which the rule table "
                              "lacks.");
    if (has(r, "sj") || has(r, "sc"))
        return refusal(p, "the s of the root {r} becomes ś, and before j then j (8.4.40, 8.4.53: majjati, vṛścati), which "
                          "the rule table lacks.");
    return std::nullopt;
}

// After a root of the second gaṇa, ti may be the verb's ending tip as well as the suffix ktin, and
// the two join differently (atti, jagdhi; hanti, hati; eti, iti). A root in ā joins both alike
// where it joins at all (khyāti).
Verdict verbEndingTi(const KrtPair& p) {
    if (!p.is("ti") || !p.info.adadi || p.last == "\xE1")
        return std::nullopt;
    return refusal(p, "after a root of the second gaṇa ti may be the verb's ending (tip: atti, hanti, eti) or the suffix "
                      "ktin (2.4.36, 6.4.37: jagdhi, hati, iti), which join differently; the rule table cannot tell which.");
}

// iṭ before ta, tvā, tum, tavya, sya by the root's class in the Dhātupāṭha (7.2.35, 7.2.10), with
// the sūtras that add or withhold it for some roots. ti never takes it (7.2.9).
Verdict itAugment(const KrtPair& p) {
    if (!p.itSuffix)
        return std::nullopt;
    const RootInfo& r = p.info;
    const bool ta = p.is("ta");
    const bool tva = p.is("tv\xE1");
    if (r.anit) {
        if (p.is("sya") && (p.last == "\xF8" || p.last == "\xBD" || p.root == "han"))
            return refusal(p, "before sya the root {r} takes iṭ (7.2.70: kariṣyati, haniṣyati), which the rule table lacks.");
        if (p.is("sya") && p.root == "gam")
            return refusal(p, "before sya the root gam takes iṭ in the parasmaipada (7.2.58: gamiṣyati), not in the "
                              "ātmanepada (saṃgaṃsyate), which the rule table cannot tell.");
        static const std::vector<std::string> kRadhadi =
            romanWords({"radh", "naś", "tṛp", "dṛp", "druh", "muh", "snuh", "snih"});
        if (!ta && rootIn(p, kRadhadi))
            return refusal(p, "before {s} the root {r} takes iṭ optionally (7.2.45: radhitum, raddhum, tarpitvā, tṛptvā), "
                              "which the rule table cannot tell.");
        if ((ta || tva) && (p.root == "vas" || p.root == "k\xFAudh"))
            return refusal(p, "before ta and tvā the root {r} takes iṭ (7.2.52: uṣita, kṣudhita), which the rule table lacks.");
        return std::nullopt;
    }
    if (!r.set && !r.vet)
        return refusal(p, "the Dhātupāṭha does not say whether the root {r} takes iṭ before {s} (7.2.35), and the rule "
                          "table cannot tell.");
    if (r.vet)
        return refusal(p, "the root {r} takes iṭ optionally (veṭ), and whether it takes it before {s} depends on the root "
                          "(7.2.15, 7.2.44, 7.2.45: goptum, gopitum, gupta), which the rule table cannot tell.");
    // No iṭ before a suffix with k after śri and a root of one syllable in u, ū, ṛ, ṝ (7.2.11:
    // bhūta, śrita), nor before ta after a root taught with ī (7.2.14: dīpta) or with u, whose iṭ
    // is optional before tvā (7.2.56, then 7.2.15: vṛddha, śānta).
    if ((ta || tva) && ((p.syllables == 1 && oneOf(p.last, {"u", "\xED", "\xF8", "\xBD"})) || p.root == "\xFFri"))
        return std::nullopt;
    if (ta && (r.iditAll || r.uditAll))
        return std::nullopt;
    if (tva && r.uditAll)
        return refusal(p, "before tvā the root {r} takes iṭ optionally (7.2.56: śamitvā, śāntvā), which the rule table "
                          "cannot tell.");
    if (ta || tva)
        return refusal(p, "the root {r} takes iṭ (seṭ): before {s} it has it (7.2.35: patita, patitvā) unless a sūtra of "
                          "7.2.14 to 7.2.34 withholds it from this root, which the rule table cannot tell.");
    if (p.rootIs({"sv\xF8", "s\xED", "dh\xED"}))
        return refusal(p, "before {s} the root {r} takes iṭ optionally (7.2.44: svaritum, svartum), which the rule table "
                          "lacks.");
    return refusal(p, "before {s} the root {r} takes iṭ (7.2.35: bhavitum, bhavitavya, bhaviṣyati), which the rule table "
                      "lacks.");
}

// dīdhī and vevī take neither guṇa nor vṛddhi (1.1.6); before a vowel their ī becomes y (6.4.82:
// vevyana), which sandhi makes too before a, not before the i of in (vevyin, where sandhi makes ī).
// Before a consonant they take iṭ, which the iṭ check finds first.
bool noGunaVrddhi(const KrtPair& p) {
    return p.rootIs({"d\xE5" "dh\xE5", "vev\xE5"});
}

// Guṇa before a suffix without the markers k and ṇ (tum, tavya, sya, ana, anīya): of a final i, u,
// ṛ, ḷ (7.3.84) and of a light i, u, ṛ, ḷ before the last consonant (7.3.86). The roots kuṭ … kuṅ
// of the sixth gaṇa take none there (1.2.1): a final vowel of theirs takes uv before a vowel.
Verdict gunaBeforeSuffix(const KrtPair& p) {
    if (p.kit || p.nit || noGunaVrddhi(p))
        return std::nullopt;
    const bool finalIk = oneOf(p.last, {"i", "\xE5", "u", "\xED", "\xF8", "\xBD", "\xF3"});
    if (finalIk && p.info.kutadiAll)
        return p.vowelInitial ? Verdict(refusal(p, "the root {r} takes no guṇa before {s} (1.2.1) but uv before its "
                                                   "vowel (6.4.77: guvana), which the rule table lacks."))
                              : std::nullopt;
    if (finalIk)
        return refusal(p, "before {s} the root {r} takes guṇa of its final vowel (7.3.84: jetum, nayana, karaṇīya), which "
                          "the rule table lacks.");
    if (!oneOf(p.before, {"i", "u", "\xF8", "\xF3"}) || isVowel(p.last) || p.info.kutadiAll)
        return std::nullopt;
    if (p.before == "\xF8" && !p.vowelInitial && p.info.anit)
        return refusal(p, "before {s} the root {r} takes guṇa of its light ṛ, or am (7.3.86, 6.1.58, 6.1.59: draṣṭum, "
                          "sarptum, sraptum), which the rule table lacks.");
    return refusal(p, "before {s} the root {r} takes guṇa of its light i, u or ṛ (7.3.86: bhettum, yoddhavya, yotsyati, "
                      "bhedana), which the rule table lacks.");
}

// Before aka (ṇvul) and in (ṇini), marked with ṇ: vṛddhi of a final vowel (7.2.115) and of a
// light a (7.2.116), y after ā (7.3.33), guṇa of a light i, u, ṛ (7.3.86).
Verdict vrddhiBeforeNit(const KrtPair& p) {
    if (p.is("in") && noGunaVrddhi(p))
        return refusal(p, "the root {r} takes no vṛddhi (1.1.6), and before in its ī becomes y (6.4.82: vevyin), which "
                          "the rule table lacks.");
    if (!p.nit || noGunaVrddhi(p))
        return std::nullopt;
    if (p.last == "\xE1")
        return refusal(p, "before {s} a root in ā takes y (7.3.33: dāyaka, dāyin), which the rule table lacks.");
    if (isVowel(p.last) && p.last != "ai")
        return refusal(p, "before {s} the root {r} takes vṛddhi of its final vowel (7.2.115: kāraka, nāyaka, bhāvin), "
                          "which the rule table lacks.");
    if (isVowel(p.last))
        return std::nullopt;
    if (p.before == "a" && p.root == "han")
        return refusal(p, "before aka and in the root han becomes ghāt (7.3.32, 7.3.54, 7.2.116: ghātaka, ghātin), which "
                          "the rule table lacks.");
    if (p.before == "a" && (p.last == "m" || p.rootIs({"jan", "vadh"})))
        return refusal(p, "before {s} the a of a root takes vṛddhi (7.2.116: pācaka), but not in jan, vadh and most roots "
                          "in m (7.3.34, 7.3.35: janaka, śamaka), which the rule table cannot tell for {r}.");
    if (p.before == "a")
        return refusal(p, "before {s} the a of the root {r} takes vṛddhi (7.2.116: pācaka, vādin), which the rule table "
                          "lacks.");
    if (oneOf(p.before, {"i", "u", "\xF8", "\xF3"}))
        return refusal(p, "before {s} the root {r} takes guṇa of its light i, u or ṛ (7.3.86: bhedaka, yodhin), which "
                          "the rule table lacks.");
    return std::nullopt;
}

// radh, jabh, rabh and labh take n before a suffix beginning with a vowel (7.1.61, 7.1.63,
// 7.1.64).
Verdict numAugment(const KrtPair& p) {
    if (!p.vowelInitial || !p.rootIs({"radh", "jabh", "labh", "rabh"}))
        return std::nullopt;
    return refusal(p, "before a suffix beginning with a vowel the root {r} takes n (7.1.61, 7.1.63, 7.1.64: randhana, "
                      "jambhana, ārambhaṇa, lambhana, lambhaka), which the rule table lacks.");
}

// jan, san and khan take ā for their n before ta and ti (6.4.42: jāta, khāta, jāti), which take no
// iṭ after them (7.2.14, 7.2.15, 7.2.9); before tvā iṭ may come first (janitvā), and the iṭ check
// speaks.
Verdict aaForNasal(const KrtPair& p) {
    if (!(p.is("ta") || p.is("ti")) || !p.rootIs({"jan", "san", "khan"}))
        return std::nullopt;
    return refusal(p, "before {s} the n of the root {r} becomes ā (6.4.42: jāta, khāta), which the rule table lacks.");
}

// A root in a nasal before ta, tvā, ti: the roots taught without a high tone, those of the eighth
// gaṇa and van lose it (6.4.37), the others lengthen the vowel before it (6.4.15).
Verdict nasalBeforeKit(const KrtPair& p) {
    if (!p.kit || !oneOf(p.last, {"m", "n", "\xF5"}))
        return std::nullopt;
    if (p.info.anit || p.info.tanadi || p.root == "van")
        return refusal(p, "before {s} the root {r} loses its nasal (6.4.37: gata, hata, mata, tata), which the rule table "
                          "lacks.");
    return refusal(p, "before {s} the root {r} lengthens the vowel before its nasal (6.4.15: śānta, krānta, dānta), which "
                      "the rule table lacks.");
}

// A root in ā before ta, tvā, ti: many change (6.4.66 pīta, 7.4.40 sthita, 7.4.42 hita, 7.4.46
// datta) or take n (8.2.43 glāna); those that keep their ā plainly are named.
Verdict rootInAaBeforeKit(const KrtPair& p) {
    static const std::vector<std::string> kPlain = romanWords({"jñā", "snā", "yā", "khyā", "vā", "bhā"});
    static const std::vector<std::string> kPlainBeforeTi = romanWords({"jñā", "khyā"});
    if (!p.kit || p.last != "\xE1" || rootIn(p, p.is("ti") ? kPlainBeforeTi : kPlain))
        return std::nullopt;
    return refusal(p, "before {s} many roots in ā change (6.4.66, 7.4.40, 7.4.42, 7.4.46: pīta, sthita, hita, datta) or "
                      "take n for the t (8.2.43: glāna), which the rule table cannot tell for {r}.");
}

// ṝ becomes ir, or ur after a labial, before a suffix with k (7.1.100, 7.1.102), and after the r
// the t of ta becomes n (8.2.42; of ti too, by the vārttika to 8.2.44).
Verdict rootInRRBeforeKit(const KrtPair& p) {
    if (!p.kit || p.last != "\xBD")
        return std::nullopt;
    return refusal(p, "before {s} ṝ becomes ir, or ur after a labial, and after it the t of ta and ti becomes n (7.1.100, "
                      "7.1.102, 8.2.42: kīrṇa, tīrṇa, pūrṇa, tīrtvā), which the rule table lacks.");
}

// The t of ta becomes n after d and r (8.2.42; not after mad, 8.2.57: matta), after lū and its
// kind (8.2.44; of ti too, by its vārttika), after a root taught with o (8.2.45), after kṣi
// lengthened (6.4.60, 8.2.46), optionally after hrī (8.2.56).
Verdict nForTheTOfTa(const KrtPair& p) {
    if (p.is("ti") && p.info.lvadi)
        return refusal(p, "after the root {r} ti becomes ni as ta becomes na (8.2.44 and its vārttika: lūni, lūna), which "
                          "the rule table lacks.");
    if (!p.is("ta"))
        return std::nullopt;
    if (p.root == "vid")
        return refusal(p, "after the root vid the t of ta becomes n, and the d n too (8.2.42: vinna; vitta only in the senses "
                          "of 8.2.58), which the rule table lacks.");
    if ((p.last == "d" || p.last == "r") && p.root != "mad")
        return refusal(p, "after the root {r} the t of ta becomes n, and a d before it n too (8.2.42: bhinna, chinna, sanna, "
                          "nunna), which the rule table lacks.");
    // bhuj and vij are taught with o (bhujo̐ "to bend": bhugna; o̐vijī̐: vigna) and without it (bhuja̐
    // "to eat": bhukta; viji̐r: vikta), and the word does not say which.
    if (p.info.odit && !p.info.oditAll && !p.info.lvadi && !p.info.svadi)
        return refusal(p, "the root {r} is taught with the marker o, after which the t of ta becomes n (8.2.45: bhugna "
                          "'bent', vigna), and without it, after which the t stays (8.2.30: bhukta 'eaten', vikta); the "
                          "rule table cannot tell which root is meant.");
    if (p.info.lvadi || p.info.svadi || p.info.odit)
        return refusal(p, "after the root {r} the t of ta becomes n (8.2.44, 8.2.45: lūna, līna, dīna, hīna, bhugna), which "
                          "the rule table lacks.");
    if (p.root == "k\xFAi")
        return refusal(p, "before ta the root kṣi lengthens its i, and the t becomes n (6.4.60, 8.2.46: kṣīṇa), which the "
                          "rule table lacks.");
    if (p.root == "hr\xE5")
        return refusal(p, "after the root hrī the t of ta becomes n optionally (8.2.56: hrīṇa, hrīta), which the rule table "
                          "lacks.");
    return std::nullopt;
}

// A final v becomes ū before a suffix with k that begins with a consonant (6.4.19, 6.4.20: dyūta),
// a final ch ś (6.4.19: pṛṣṭa) or, after r, nothing (6.4.21: mūrta); elsewhere a final y or v is
// dropped before a consonant (6.1.66).
Verdict yvBeforeConsonant(const KrtPair& p) {
    if (p.vowelInitial || !oneOf(p.last, {"y", "v", "ch"}))
        return std::nullopt;
    if (p.kit && p.last != "y")
        return refusal(p, "before {s} a root's final v becomes ū and ch becomes ś, or goes after r (6.4.19, 6.4.20, 6.4.21: "
                          "dyūta, pṛṣṭa, mūrta), which the rule table lacks.");
    return refusal(p, "before a consonant a root's final y or v is dropped (6.1.66), which the rule table lacks.");
}

// A root's final s becomes t before sya (7.4.49: vas + sya is vatsya).
Verdict sBeforeSya(const KrtPair& p) {
    if (!p.is("sya") || p.last != "s")
        return std::nullopt;
    return refusal(p, "before sya the s of the root {r} becomes t (7.4.49: vatsyati, ghatsyati), which the rule table "
                      "lacks.");
}

// Roots whose own sounds change before every kṛt suffix: kṛp takes l for its r (8.2.18: kḷpta,
// kalpana), daridrā drops its ā (a vārttika to 6.4.114: daridrita), but keeps it before ana, which
// sandhi then joins (daridrāṇa), and before aka, where it takes y (7.3.33: daridrāyaka).
Verdict rootChangesEverywhere(const KrtPair& p) {
    if (p.root == "k\xF8p")
        return refusal(p, "the r of the root kṛp becomes l (8.2.18: kḷpta, kalpana, kalpitum), which the rule table lacks.");
    if (p.root == "daridr\xE1" && p.is("aka"))
        return refusal(p, "before aka the root daridrā keeps its ā (a vārttika to 6.4.114) and takes y (7.3.33: "
                          "daridrāyaka), which the rule table lacks.");
    if (p.root == "daridr\xE1" && !p.is("ana"))
        return refusal(p, "the root daridrā drops its ā before a kṛt suffix other than ana and aka (vārttikas to 6.4.114: "
                          "daridrita, daridritum, daridraṇīya; daridrāṇa, daridrāyaka), which the rule table lacks.");
    return std::nullopt;
}

// A feminine noun of action from a root with a heavy syllable that ends in a consonant takes a,
// not ti (3.3.103: īhā, edhā).
Verdict heavyRootBeforeTi(const KrtPair& p) {
    if (!p.is("ti") || isVowel(p.last))
        return std::nullopt;
    const std::string_view rest = p.typed.substr(0, p.typed.size() - p.last.size());
    const std::string vowel = lastSound(rest);
    const bool longVowel = oneOf(vowel, {"\xE1", "\xE5", "\xED", "\xBD", "\xBB", "e", "o", "ai", "au"});
    if (!longVowel && isVowel(vowel))
        return std::nullopt;
    return refusal(p, "after a root with a heavy syllable that ends in a consonant a feminine noun of action takes a, not "
                      "ti (3.3.103: īhā, edhā), which the rule table cannot tell.");
}

// A light i or u before a root's final r or v is lengthened before a consonant (8.2.77: sphūrti);
// jvar and tvar take ū for their va before a suffix with k (6.4.20: jūrti, tūrṇa).
Verdict lengthBeforeRV(const KrtPair& p) {
    if (p.vowelInitial)
        return std::nullopt;
    if (p.kit && p.rootIs({"jvar", "tvar"}))
        return refusal(p, "before {s} the root {r} takes ū for its va (6.4.20: jūrti, tūrṇa), which the rule table lacks.");
    if ((p.last == "r" || p.last == "v") && oneOf(p.before, {"i", "u"}))
        return refusal(p, "before a consonant the i or u before the root's final r or v is lengthened (8.2.77: sphūrti), "
                          "which the rule table lacks.");
    return std::nullopt;
}

// A feminine noun of action from a ṣit root takes aṅ (3.3.104 ṣidbhidādibhyo 'ṅ: jarā, trapā,
// vyathā), as from the roots of bhidādi in the senses that gaṇa names (bhidā "splitting", chidā,
// lekhā), where ktin stands in other senses (bhitti "a wall"). A root taught once ṣit and once not
// (smṛ of the ghaṭādi and smṛ "to remember": smṛti) may take either.
Verdict angBeforeTi(const KrtPair& p) {
    static const std::vector<std::string> kBhidadi = romanWords(
        {"bhid", "chid", "vid", "kṣip", "guh", "likh", "rikh", "cūḍ", "pīḍ", "vap", "vas", "sṛj", "kṛp", "medh"});
    if (!p.is("ti"))
        return std::nullopt;
    if (p.info.shit && p.info.shitAll)
        return refusal(p, "the root {r} is ṣit (taught with the marker ṣ, or among ghaṭ … svan of the first gaṇa by the "
                          "gaṇasūtra ghaṭādayaḥ ṣitaḥ), and 3.3.104 gives its feminine noun of action aṅ where "
                          "another root takes ti (jarā, trapā, vyathā), which the rule table lacks.");
    if (p.info.shit)
        return refusal(p, "the root {r} is taught once ṣit, whose feminine noun of action takes aṅ (3.3.104: vyathā, "
                          "jarā), and once not, whose takes ti (smṛti); the rule table cannot tell which root is meant.");
    if (rootIn(p, kBhidadi))
        return refusal(p, "in the senses the gaṇa bhidādi names the feminine noun of action of the root {r} takes aṅ (3.3.104: "
                          "bhidā 'splitting', chidā, lekhā, kṣipā), in others ti (bhitti 'a wall'); the rule table cannot "
                          "tell which is meant.");
    return std::nullopt;
}

// A root's final h before a consonant: gh after a root that begins with d (8.2.32: dugdha, dagdha),
// gh or ḍh after druh, muh, snuh, snih (8.2.33: mugdha, mūḍha), dh after nah (8.2.34: naddha); the
// t after it then becomes dh (8.2.40). The h of other roots becomes ḍh (8.2.31), which the sandhi
// checks name.
Verdict hBeforeConsonant(const KrtPair& p) {
    if (p.vowelInitial || p.last != "h")
        return std::nullopt;
    if (p.rootIs({"druh", "muh", "snuh", "snih"}))
        return refusal(p, "before a consonant the h of the root {r} becomes gh or ḍh (8.2.33: drugdha, drūḍha, mugdha, "
                          "mūḍha), which the rule table lacks.");
    if (p.root == "nah")
        return refusal(p, "before a consonant the h of the root nah becomes dh (8.2.34: naddha, naddhum), which the rule "
                          "table lacks.");
    if (p.typed.starts_with("d") && !p.typed.starts_with("dh"))
        return refusal(p, "before a consonant the h of a root that begins with d becomes gh (8.2.32: dugdha, dagdha, "
                          "dagdhum), which the rule table lacks.");
    return std::nullopt;
}

// Between a consonant and the t of the suffix, a root's final dental stop may be dropped (8.4.65:
// banddhum and bandhum, skanttum and skantum); the rule table makes only the first.
Verdict dentalBetweenConsonants(const KrtPair& p) {
    if (p.suffix.front() != 't' || !oneOf(p.last, {"t", "th", "d", "dh"}))
        return std::nullopt;
    const std::string_view rest = p.typed.substr(0, p.typed.size() - p.last.size());
    const std::string before = lastSound(rest);
    // Before a suffix with k a nasal there goes first (6.4.24: baddha), which is refused elsewhere.
    if (rest.empty() || isVowel(before) || (p.kit && oneOf(before, {"n", "m", "\xF1", "\xF5", "\xFE", "\x9A"})))
        return std::nullopt;
    return refusal(p, "between the root's consonants and the t of {s} its final dental may be dropped (8.4.65: "
                      "banddhum, bandhum), which the rule table lacks.");
}

struct KrtRule {
    std::string_view name;
    Verdict (*check)(const KrtPair&);
};

constexpr KrtRule kKrtRules[] = {
    {"krt-tenth-gana-root", tenthClassRoot}, // first: a root of the tenth gaṇa meets no other check
    {"krt-ti-after-second-gana", verbEndingTi},
    {"krt-root-replaced", substitutedRoot},
    {"krt-samprasarana", samprasarana},
    {"krt-root-in-e-ai-o", rootInEc},
    {"krt-root-spelling", rootSpelling},
    {"krt-root-changes-everywhere", rootChangesEverywhere},
    {"krt-aa-for-nasal", aaForNasal},
    {"krt-it", itAugment},
    {"krt-n-augment", numAugment}, // before vṛddhi: the nasal makes the a heavy (lambhaka)
    {"krt-guna", gunaBeforeSuffix},
    {"krt-vrddhi", vrddhiBeforeNit},
    {"krt-nasal-before-kit", nasalBeforeKit},
    {"krt-root-in-aa-before-kit", rootInAaBeforeKit},
    {"krt-root-in-rr-before-kit", rootInRRBeforeKit},
    {"krt-n-for-t", nForTheTOfTa},
    {"krt-y-v-before-consonant", yvBeforeConsonant},
    {"krt-s-before-sya", sBeforeSya},
    {"krt-heavy-root-before-ti", heavyRootBeforeTi},
    {"krt-long-before-r-v", lengthBeforeRV},
    {"krt-ang-for-ti", angBeforeTi},
    {"krt-h-before-consonant", hBeforeConsonant},
    {"krt-dental-between-consonants", dentalBetweenConsonants},
};

// The root of the Dhātupāṭha a typed word spells: as the root column spells it, with the change its
// spelling goes through in every form (majj for masj, pracch for prach, vraśc for vrasc), or
// without the final a of a root taught in a (kath for katha).
const std::pair<const std::string, RootInfo>* findRoot(std::string_view typed) {
    const auto& table = roots();
    std::vector<std::string> spellings{std::string(typed), std::string(typed) + "a"};
    for (const auto& [written, taught] : {std::pair<std::string_view, std::string_view>{"jj", "sj"}, {"cch", "ch"},
                                          {"\xFF" "c", "sc"}})
        if (const std::size_t at = typed.rfind(written); at != std::string_view::npos)
            spellings.push_back(std::string(typed.substr(0, at)) + std::string(taught) +
                                std::string(typed.substr(at + written.size())));
    for (const std::string& spelling : spellings)
        if (const auto it = table.find(spelling); it != table.end())
            return &*it;
    return nullptr;
}

// What the given rows of the Dhātupāṭha say of their root together, counted as roots() counts the
// rows of a spelling: a root typed as those rows teach it gets their answer (ṣidha is seṭ, though
// sidh is also taught veṭ and aniṭ).
RootInfo infoOfRows(TaughtRows rows) {
    RootInfo info;
    info.primary = std::any_of(rows.begin(), rows.end(), [](const RootRow* r) { return r->gana != 10; });
    for (const RootRow* row : rows)
        if (!info.primary || row->gana != 10)
            addRow(info, *row);
    return info;
}

std::optional<KrtPair> readPair(std::string_view first, std::string_view second, TaughtRows rows = {}) {
    // ktavatu (tavat, its stem before the strong endings tavant) is a niṣṭhā as kta is (1.1.26):
    // the same iṭ, the same n for its t, the same loss of a nasal. It is judged as ta. tṛc (tṛ)
    // takes iṭ by the root's class and guṇa exactly as tavya does (7.2.35, 7.3.84, 7.3.86: kartṛ,
    // bhavitṛ, bhettṛ), and is judged as tavya.
    const bool ktavatu = second == "tavat" || second == "tavant";
    const bool trc = second == "t\xF8";
    if (!ktavatu && !trc && std::find(std::begin(kSuffixes), std::end(kSuffixes), second) == std::end(kSuffixes))
        return std::nullopt;
    const auto* root = findRoot(first);
    if (!root)
        return std::nullopt;
    const std::string last = lastSound(first);
    KrtPair p{.root = root->first,
              .typed = first,
              .suffix = ktavatu ? std::string_view("ta") : trc ? std::string_view("tavya") : second,
              .info = rows.empty() ? root->second : infoOfRows(rows),
              .last = last,
              .before = lastSound(first.substr(0, first.size() - last.size())),
              .typedSuffix = second};
    for (const std::string& s : soundsOf(first))
        p.syllables += isVowel(s) ? 1 : 0;
    p.kit = p.is("ta") || p.is("tv\xE1") || p.is("ti");
    p.nit = p.is("aka") || p.is("in");
    p.vowelInitial = p.nit || p.is("ana") || p.is("an\xE5ya");
    p.itSuffix = !p.vowelInitial && !p.is("ti");
    return p;
}

} // namespace

bool isRootBeforeKrtSuffix(std::string_view firstWord, std::string_view secondWord) {
    return readPair(firstWord, secondWord).has_value();
}

std::optional<Refusal> krtRefusal(std::string_view firstWord, std::string_view secondWord, TaughtRows rows) {
    const std::optional<KrtPair> p = readPair(firstWord, secondWord, rows);
    if (!p)
        return std::nullopt;
    for (const KrtRule& rule : kKrtRules) {
        if (Verdict why = rule.check(*p))
            return Refusal{rule.name, std::move(*why)};
        if (!p->info.primary) // a root of the tenth gaṇa: its first check is its only one
            break;
    }
    return std::nullopt;
}

std::optional<KrtStem> krtStemSteps(std::string_view firstWord, std::string_view secondWord, TaughtRows rows) {
    const std::optional<KrtPair> p = readPair(firstWord, secondWord, rows);
    if (!p || !p->vowelInitial || krtRefusal(firstWord, secondWord, rows))
        return std::nullopt;
    const std::string root(p->typed), suffix(p->typedSuffix);
    if (p->nit && p->last == "ai") {
        // A root taught in ai ends in ā (6.1.45 ādeca upadeśe 'śiti) and takes y after it before a
        // ṇit kṛt suffix (7.3.33 āto yuk ciṇkṛtoḥ): trai + in is trāy + in (trāyin), gai + aka
        // gāy + aka (gāyaka).
        const std::string base = root.substr(0, root.size() - 2) + "\xE1";
        return KrtStem{base + "y",
                       {{{6, 1, 45}, iastToRoman("upadeśa ec  <  ā"), iastToRoman("ai  <  ā"), base + " + " + suffix},
                        {{7, 3, 33}, iastToRoman("ā + ṇit kṛt  >  yuk"), iastToRoman("ā  >  y"), base + "y + " + suffix}}};
    }
    if (p->is("in"))
        return std::nullopt;
    if (!p->info.primary && p->info.adanta && root.ends_with("a")) {
        const std::string stem = root.substr(0, root.size() - 1);
        return KrtStem{stem,
                       {{{3, 1, 25}, iastToRoman("curādi + kṛt  &>  ṇic"), iastToRoman("a + a  &>  ṇic"),
                         root + " + i + " + suffix},
                        {{6, 4, 48}, iastToRoman("a + ārdhadhātuka  <  Null"), "a + i  <  ", stem + " + i + " + suffix},
                        {{6, 4, 51}, iastToRoman("ṇi + aniṭ  <  Null"), "i + a  <  ", stem + " + " + suffix}}};
    }
    if (!p->info.primary && p->info.mit && p->before == "a") {
        // ṇic (3.1.25) gives the a before the root's last consonant vṛddhi (7.2.116 ata upadhāyāḥ),
        // which a mit root shortens again (6.4.92 mitāṃ hrasvaḥ), and goes before the suffix
        // (6.4.51): jñap + i + ana, jñāp + i + ana, jñap + i + ana, jñap + ana.
        const std::string last = lastSound(root);
        const std::string stem = root.substr(0, root.size() - last.size());
        const std::string lengthened = stem.substr(0, stem.size() - 1) + "\xE1" + last;
        return KrtStem{root,
                       {{{3, 1, 25}, iastToRoman("curādi + kṛt  &>  ṇic"), last + " + a  &>  " + iastToRoman("ṇic"),
                         root + " + i + " + suffix},
                        {{7, 2, 116}, iastToRoman("upadhā a + ṇi  <  ā"), iastToRoman("a  <  ā"),
                         lengthened + " + i + " + suffix},
                        {{6, 4, 92}, iastToRoman("mit upadhā ā + ṇi  <  a"), iastToRoman("ā  <  a"),
                         root + " + i + " + suffix},
                        {{6, 4, 51}, iastToRoman("ṇi + aniṭ  <  Null"), "i + a  <  ", root + " + " + suffix}}};
    }
    if (noGunaVrddhi(*p) && root.ends_with("\xE5")) {
        const std::string stem = root.substr(0, root.size() - 1) + "y";
        return KrtStem{stem,
                       {{{6, 4, 82}, iastToRoman("#dhatu(i,ī) + ac*  <  y"), "\xE5 + a  <  y", stem + " + " + suffix}}};
    }
    return std::nullopt;
}

std::span<const std::string_view> krtRefusalRuleNames() {
    static const auto names = [] {
        std::array<std::string_view, std::size(kKrtRules)> out{};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = kKrtRules[i].name;
        return out;
    }();
    return names;
}

std::optional<PadaRefusal> krtPadaRefusal(std::string_view firstWord, std::string_view secondWord, TaughtRows rows) {
    if (!isRootBeforeKrtSuffix(firstWord, secondWord) || krtRefusal(firstWord, secondWord, rows))
        return std::nullopt;
    return PadaRefusal{{1, 4, 14}, "dh\xE1tu + k\xF8t", true,
                       std::string(kSandhiNotFound) + ": " +
                           iastToRoman("a root before a kṛt suffix stands inside one word: it is no pada, which "
                                       "only a word with a case or personal ending is (1.4.14)."),
                       kKrtRootNoPadaName};
}

} // namespace morvena
