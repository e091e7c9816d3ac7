#include "engine/pair_words.h"

#include "engine/engine.h"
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
         "se",   "āthe", "ethe", "dhve",  "vahe", "mahe",  "tu",   "tām",  "antu",  "hi",    "dhi",  "tam",   "āni",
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

const OtherKrt* findOtherKrt(std::string_view word) {
    static const std::vector<std::string> roman = [] {
        std::vector<std::string> out;
        for (const OtherKrt& k : kOtherKrt)
            out.push_back(iastToRoman(k.iast));
        return out;
    }();
    const auto at = std::find(roman.begin(), roman.end(), word);
    return at == roman.end() ? nullptr : &kOtherKrt[at - roman.begin()];
}

PadaRefusal insideWord(SutraNumber sutra, std::string_view rule, std::string_view iast, std::string_view root,
                       std::string_view second) {
    std::string text = std::string(kSandhiNotFound) + ": " + iastToRoman(iast);
    for (const auto& [mark, word] : {std::pair<std::string_view, std::string_view>{"{r}", root}, {"{s}", second}})
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + word.size()))
            text.replace(at, mark.size(), word);
    return PadaRefusal{sutra, iastToRoman(rule), false, std::move(text), kRootBeforeUnreadName};
}

} // namespace

bool isVerbEnding(std::string_view word) { return contains(verbEndings(), word); }

bool isOtherKrtSuffix(std::string_view word) { return findOtherKrt(word) != nullptr; }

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
    words.second = secondWordKind(first, second);
}

std::optional<PadaRefusal> rootBeforeUnreadRefusal(const PairWords& words, std::string_view root,
                                                   std::string_view second) {
    if (!words.root)
        return std::nullopt;
    switch (words.second) {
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
    case SecondWordKind::OtherKrtSuffix: {
        const OtherKrt& k = *findOtherKrt(second);
        return insideWord(k.sutra, k.rule, k.why, root, second);
    }
    case SecondWordKind::Word:
        break;
    }
    return insideWord({1, 4, 14}, "dhātu",
                      "inside one word the root {r} takes a suffix or an ending, and {s} is none the engine derives a "
                      "root before (the kṛt suffixes ta, tvā, ti, tum, tavya, tṛ, sya, ana, aka, anīya, in, a, ya; the "
                      "case endings of a root that is a noun).",
                      root, second);
}

} // namespace morvena
