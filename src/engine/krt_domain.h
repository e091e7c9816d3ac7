#pragma once
// A root of the Dhātupāṭha typed before a kṛt suffix (ta, tvā, ti, tum, tavya, sya, ana, aka,
// anīya, in; tavat and tavant are judged as ta). Before sandhi joins the two, grammar may add iṭ, make guṇa or vṛddhi, take
// samprasāraṇa, drop a nasal or put n for the suffix's t; the rule table does none of these. The
// engine joins such a pair only where sandhi alone makes the standard form, and refuses every
// other with the sūtra that acts first.

#include "engine/sandhi_refusal.h"
#include "engine/sutra_number.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

namespace dhatu_detail {
struct RootRow;
}
// The rows of the Dhātupāṭha that teach a root as it was typed (taught_root.h); empty for a root
// typed as its root column spells it.
using TaughtRows = std::span<const dhatu_detail::RootRow* const>;

// True when the pair is a root of the shipped Dhātupāṭha (as its root column spells it, in Roman
// bytes) before one of the ten kṛt suffixes, or tavat, tavant (judged as ta), or tṛ (judged as tavya). Every other pair is left to the other checks.
bool isRootBeforeKrtSuffix(std::string_view firstWord, std::string_view secondWord);

// Why the root and the suffix cannot be joined by sandhi alone, with the sūtra of the change that
// grammar makes first (7.2.35: bhavitum; 8.2.42: bhinna …), and the name of the check that found
// it; nothing when sandhi alone gives the standard form, or when the pair is not a root before a
// kṛt suffix. A refusal holds for either answer to "Is Pada". Given the rows of the Dhātupāṭha that
// teach the root as it was typed, the checks read what those rows say (their gaṇa, iṭ class,
// markers) instead of every row of the root's spelling.
std::optional<Refusal> krtRefusal(std::string_view firstWord, std::string_view secondWord, TaughtRows rows = {});

// For a root before a kṛt suffix that sandhi alone joins right: the "Is Pada" answer Yes is
// refused (a root is no pada, 1.4.14), and the pair is joined inside one word.
std::optional<PadaRefusal> krtPadaRefusal(std::string_view firstWord, std::string_view secondWord,
                                          TaughtRows rows = {});

// A step by which grammar changes a root before its kṛt suffix where the rule table has no row:
// the sūtra, the rule and the change as a step writes them, and the pair it leaves. Roman bytes.
struct KrtStemStep {
    SutraNumber sutra;
    std::string rule, equation, pair;
};
// The steps before the rules for a pair krtRefusal lets through whose root grammar changes first,
// and the first word the rules then read: a root of the tenth gaṇa taught in a before ana, anīya,
// aka takes ṇic (3.1.25), loses its a before it (6.4.48 ato lopaḥ) and the ṇic before the suffix
// (6.4.51 ṇer aniṭi): katha + ana is kath + ana (kathana); jñap, a mit root of the tenth gaṇa,
// takes ṇic, whose vṛddhi of its a (7.2.116) is shortened again (6.4.92 mitāṃ hrasvaḥ), and the
// ṇic goes (6.4.51: jñapana); vevī, which takes no guṇa (1.1.6), makes its ī y before the suffix's
// vowel (6.4.82: vevyana). Nothing for any other pair.
struct KrtStem {
    std::string first;
    std::vector<KrtStemStep> steps;
};
std::optional<KrtStem> krtStemSteps(std::string_view firstWord, std::string_view secondWord,
                                    TaughtRows rows = {});

// The names of krtRefusal's checks, in the order it makes them; a refusal carries its check's name.
std::span<const std::string_view> krtRefusalRuleNames();

// The name of the refusal of the answer Yes (a root is no pada).
inline constexpr std::string_view kKrtRootNoPadaName = "krt-root-no-pada";

} // namespace morvena
