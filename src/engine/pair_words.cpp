#include "engine/pair_words.h"

#include "engine/dhatu_rows.h"
#include "engine/engine.h"
#include "engine/roman_words.h"
#include "engine/sound_units.h"
#include "engine/krt_domain.h"
#include "engine/sandhi_case_ending.h"
#include "engine/stem_suffix.h"
#include "script/display_codec.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace morvena {

namespace {

std::vector<std::string> romanList(std::initializer_list<const char*> iast) {
    std::vector<std::string> out;
    for (const char* w : iast)
        out.push_back(iastToRoman(w));
    return out;
}

bool contains(const std::vector<std::string>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// The personal endings (tiṅ) of the present, the imperfect, the imperative and the optative as
// they stand after a verb's stem, both padas. Those that are also case endings (e, am) are read as
// case endings, and ta, ti, which are also kṛt suffixes, by the kṛt check.
const std::vector<std::string>& verbEndings() {
    static const std::vector<std::string> list = romanList(
        {"tas",  "anti", "si",   "thas",  "tha",  "mi",    "vas",  "mas",  "te",    "āte",   "ete",  "ante",  "ate",
         "se",   "āthe", "ethe", "dhve",  "vahe", "mahe",  "vahi", "mahi", "tu",   "tām",  "antu",  "hi",    "dhi",  "tam",   "āni",
         "āva",  "āma",  "ai",   "āvahai", "āmahai", "sva", "dhvam", "ātām", "etām", "antām", "atām", "t",     "an",
         "va",   "ma",   "anta", "ata",  "yāt",  "yātām", "yus",  "īt",   "ītām",  "iyus"});
    return list;
}

// A kṛt suffix the engine derives no form before, with the sūtra of what grammar does first and
// the reason, in IAST ({r} the root, {s} the suffix as typed).
struct OtherKrt {
    const char* iast;
    SutraNumber sutra;
    const char* rule;
    const char* why;
};

constexpr const char* kVikaranaFirst =
    "before {s} (a participle of the present, 3.2.124) the root {r} takes the vikaraṇa of its gaṇa first (3.1.68 "
    "kartari śap: bhavat, bhavamāna; 2.4.72 none in the second gaṇa), and guṇa before śap (7.3.84), which the "
    "engine does not derive: type the verb's stem (bhava + at).";

constexpr OtherKrt kOtherKrt[] = {
    {"at", {3, 1, 68}, "dhātu + śatṛ  &>  vikaraṇa", kVikaranaFirst},
    {"ant", {3, 1, 68}, "dhātu + śatṛ  &>  vikaraṇa", kVikaranaFirst},
    {"āna", {3, 1, 68}, "dhātu + śānac  &>  vikaraṇa", kVikaranaFirst},
    {"māna", {3, 1, 68}, "dhātu + śānac  &>  vikaraṇa", kVikaranaFirst},
    {"uka", {7, 2, 115}, "dhātu + ukañ",
     "before uka (ukañ, 3.2.154) the root {r} takes vṛddhi of its final vowel or of a light a (7.2.115, 7.2.116: "
     "bhāvuka, kāmuka), or guṇa of a light i, u, ṛ (7.3.86), which the rule table lacks."},
    {"ālu", {7, 3, 84}, "dhātu + āluc",
     "before ālu (āluc, 3.2.158) the root {r} takes guṇa of its final vowel (7.3.84: śayālu), and a root of the "
     "tenth gaṇa its ṇic (3.1.25: spṛhayālu), which the rule table lacks."},
    {"iṣṇu", {7, 3, 84}, "dhātu + iṣṇuc",
     "before iṣṇu (iṣṇuc, 3.2.136) the root {r} takes guṇa of its final vowel or of a light i, u, ṛ (7.3.84, "
     "7.3.86: bhaviṣṇu, rociṣṇu), which the rule table lacks."},
    {"tra", {7, 3, 84}, "dhātu + ṣṭran",
     "before tra (ṣṭran, 3.2.181) the root {r} takes guṇa of its final vowel or of a light i, u, ṛ (7.3.84, 7.3.86: "
     "netra, yoktra), which the rule table lacks."},
};

// The row of a table of suffixes whose spelling (its iast field, read into Roman bytes once) the
// word is, or null.
template <const auto& Table>
const auto* findByIast(std::string_view word) {
    static const std::vector<std::string> roman = [] {
        std::vector<std::string> out;
        for (const auto& row : Table)
            out.push_back(iastToRoman(row.iast));
        return out;
    }();
    const auto at = std::find(roman.begin(), roman.end(), word);
    return at == roman.end() ? nullptr : &Table[at - roman.begin()];
}

const OtherKrt* findOtherKrt(std::string_view word) { return findByIast<kOtherKrt>(word); }

// The endings marked with p (tip, sip, mip and those of the imperative and imperfect that take
// their place), before which a root takes guṇa (7.3.84, 7.3.86); before the others it takes none
// (1.2.4 sārvadhātukam apit, ṅit).
bool isPitEnding(std::string_view ending) {
    static const RomanWords pit = romanWords({"si", "mi", "tu", "āni", "āva", "āma", "ai", "āvahai", "āmahai", "t"});
    return isOneOf(ending, pit);
}

// A root taught in the second gaṇa, whose vikaraṇa śap goes (2.4.72 adiprabhṛtibhyaḥ śapaḥ): its
// endings and the participle of the present follow it directly (ad + si is atsi, ad + at adat, dviṣ
// + anti dviṣanti). Read from the rows that teach the root as typed, else from every row of its spelling: a
// root taught in another gaṇa too (vac) has the second gaṇa's forms among its own (vacmi).
bool inSecondGana(std::string_view root, TaughtRows rows) {
    if (!rows.empty())
        return std::any_of(rows.begin(), rows.end(), [](const dhatu_detail::RootRow* r) { return r->gana == 2; });
    for (const dhatu_detail::RootRow& r : dhatu_detail::rootRows())
        if (r.gana == 2 && iastToRoman(r.root) == root)
            return true;
    return false;
}

// Why a root of the second gaṇa is no stem its ending or participle suffix joins by sandhi alone:
// a final i, u, ṛ (guṇa before a pit ending, 7.3.84; yaṇ or uvaṅ before the others, 6.4.77, 6.4.81:
// eti, yanti), guṇa of a light i, u, ṛ before a pit ending (7.3.86: dveṣṭi), and the roots with
// sūtras of their own before these endings. Nothing where sandhi alone joins them.
const char* secondGanaChange(std::string_view root, std::string_view second) {
    static const RomanWords own = romanWords({"as", "han", "rud", "svap", "śvas", "an", "jakṣ", "śās", "mṛj", "brū",
                                              "śī", "īḍ", "īś", "ās", "vaś", "vid", "dīdhī", "vevī", "cakās", "daridrā"});
    const std::vector<std::string> sounds = sound_detail::soundsOf(root);
    if (sounds.empty())
        return "";
    const std::string& last = sounds.back();
    if (sound_detail::oneOf(last, {"i", "\xE5", "u", "\xED", "\xF8", "\xBD"}))
        return "the root {r} ends in i, u or ṛ, which before {s} takes guṇa or becomes a semivowel (7.3.84, 6.4.77, "
               "6.4.81: eti, yanti, stauti), which the rule table lacks.";
    if (isOneOf(root, own))
        return "the root {r} changes before {s} by sūtras of its own (6.4.111 santi, 6.4.98 ghnanti, 7.2.76 roditi, "
               "7.2.114 mārṣṭi, 7.3.93 bravīti, 7.4.21 śete …), which the rule table lacks.";
    const std::string before = sounds.size() > 1 ? sounds[sounds.size() - 2] : std::string();
    if (isPitEnding(second) && sound_detail::oneOf(before, {"i", "u", "\xF8"}))
        return "before {s}, an ending marked with p, the root {r} takes guṇa of its light i, u or ṛ (7.3.86: dveṣṭi, "
               "vetti), which the rule table lacks.";
    return nullptr;
}

PadaRefusal insideWord(SutraNumber sutra, std::string_view rule, std::string_view iast, std::string_view root,
                       std::string_view second) {
    std::string text = std::string(kSandhiNotFound) + ": " + iastToRoman(iast);
    for (const auto& [mark, word] : {std::pair<std::string_view, std::string_view>{"{r}", root}, {"{s}", second}})
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + word.size()))
            text.replace(at, mark.size(), word);
    return PadaRefusal{sutra, iastToRoman(rule), false, std::move(text), kRootBeforeUnreadName};
}

// Taddhita suffixes in a vowel or y beside the stem check's own (a, ya, ika …, stem_suffix.cpp):
// each with the suffixes its spelling stands for that give the stem vṛddhi and those that give none.
constexpr OtherTaddhita kOtherTaddhita[] = {
    {"ila", "", "ilac (5.2.99, 5.2.100, 5.2.117: phenila, picchila, tundila)"},
    {"ita", "", "itac (5.2.36: tārakita, phalita)"},
    {"iya", "", "gha (4.1.138, 4.2.93: kṣatriya, rāṣṭriya)"},
    {"īra", "", "īrac or īran (5.2.111: kāṇḍīra, āṇḍīra)"},
    {"āla", "", "ālac (5.2.125: vācāla)"},
    {"āṭa", "", "āṭac (5.2.125: vācāṭa)"},
    {"īka", "īkak (4.4.59, 7.2.118: śāktīka, yāṣṭīka)", "īkan (5.1.33: khārīka)"},
    {"ikā", "ṭhak or ṭhañ with ṭāp (7.2.118, 7.2.117: dhārmikā)",
     "ṭhan with ṭāp, or ka with ṭāp and i for the stem's a (7.3.44: daṇḍikā, devikā)"},
};

} // namespace

const OtherTaddhita* findOtherTaddhita(std::string_view word) { return findByIast<kOtherTaddhita>(word); }

std::span<const OtherTaddhita> otherTaddhitaSuffixes() { return kOtherTaddhita; }

bool isVerbEnding(std::string_view word) { return contains(verbEndings(), word); }

bool isOtherKrtSuffix(std::string_view word) { return findOtherKrt(word) != nullptr; }

bool followsPresentStem(std::string_view word) {
    const OtherKrt* krt = findOtherKrt(word);
    return isVerbEnding(word) || (krt && krt->why == kVikaranaFirst);
}

SecondWordKind secondWordKind(std::string_view first, std::string_view second) {
    if (caseEndingCell(first, second))
        return SecondWordKind::CaseEnding;
    if (isRootBeforeKrtSuffix(first, second))
        return SecondWordKind::KrtSuffix;
    if (isStemBeforeSuffix(first, second))
        return SecondWordKind::StemSuffix;
    if (isVerbEnding(second))
        return SecondWordKind::VerbEnding;
    if (isOtherKrtSuffix(second))
        return SecondWordKind::OtherKrtSuffix;
    return SecondWordKind::Word;
}

PairWords readTaughtPair(std::string_view typedFirst, std::string_view second) {
    PairWords words;
    words.taught = readTaughtRoot(typedFirst, second);
    return words;
}

void readWords(PairWords& words, std::string_view first, std::string_view second) {
    words.root = words.taught.has_value() || isRootBeforeKrtSuffix(first, "ana");
    words.cell = caseEndingCell(first, second);
    words.second = words.cell ? SecondWordKind::CaseEnding : secondWordKind(first, second);
}

std::optional<PadaRefusal> rootBeforeUnreadRefusal(const PairWords& words, std::string_view root,
                                                   std::string_view second) {
    if (!words.root || (followsPresentStem(second) && isPresentStemInA(root)))
        return std::nullopt;
    const TaughtRows rows = words.taught ? TaughtRows(words.taught->rows) : TaughtRows();
    const bool presentStem = words.second == SecondWordKind::VerbEnding ||
                             (words.second == SecondWordKind::OtherKrtSuffix && findOtherKrt(second)->why == kVikaranaFirst);
    if (presentStem && inSecondGana(root, rows)) {
        const char* why = secondGanaChange(root, second);
        if (!why)
            return std::nullopt;
        return insideWord({2, 4, 72}, "adādi + śap  <  luk", why, root, second);
    }
    switch (words.second) {
    case SecondWordKind::Word: // a root that is also a noun or a prefix may begin a compound (su + āgata)
    case SecondWordKind::CaseEnding:
    case SecondWordKind::KrtSuffix:
    case SecondWordKind::StemSuffix:
        return std::nullopt;
    case SecondWordKind::VerbEnding:
        return insideWord({3, 1, 68}, "dhātu + tiṅ  &>  vikaraṇa",
                          "before the verb ending {s} the root {r} takes the vikaraṇa of its gaṇa first (3.1.68 kartari "
                          "śap: bhava + anti, bhavanti; 3.1.77: tuda + anti; 2.4.72 none in the second gaṇa), and guṇa "
                          "before śap (7.3.84), which the engine does not derive: type the verb's stem (bhava + anti).",
                          root, second);
    case SecondWordKind::OtherKrtSuffix:
        break;
    }
    const OtherKrt& k = *findOtherKrt(second);
    return insideWord(k.sutra, k.rule, k.why, root, second);
}

std::optional<PadaRefusal> taughtRootNoPada(const PairWords& words) {
    if (!words.taught || words.taught->mayBeWord || words.second == SecondWordKind::KrtSuffix)
        return std::nullopt;
    return PadaRefusal{{1, 4, 14}, iastToRoman("dhātu"), true,
                       std::string(kSandhiNotFound) + ": " +
                           iastToRoman("a root typed as the Dhātupāṭha teaches it stands inside one word: it is no "
                                       "pada, which only a word with a case or personal ending is (1.4.14)."),
                       kKrtRootNoPadaName};
}

} // namespace morvena
