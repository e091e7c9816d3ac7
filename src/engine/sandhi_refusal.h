#pragma once
// Pairs of words whose sandhi needs a sūtra the rule table does not hold. The engine refuses them
// with a message naming what is missing instead of offering a wrong form.
//
// Each check is a named rule of a table, run in the table's order; the first rule that speaks
// refuses the pair, and its name travels with the refusal (FormResult::refusedBy), so a sweep can
// count the refusals of each rule.

#include "engine/sutra_number.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvena {

// The sounds of a pair that the rules read, found once for all of them. Words are RomanEncoding
// bytes; a sound written with two letters (an aspirate, ai, au) is one sound.
struct RefusalPair {
    std::string_view first, second;
    std::string last;   // the first word's last sound
    std::string before; // the sound before it
    std::string next;   // the second word's first sound
    bool nextVowel = false;
    bool nextVoiced = false;    // a vowel or a voiced consonant
    bool nextConsonant = false;
    bool lastStop = false;      // jhay*: a stop (aspirated or not) at the first word's end
    bool oneSyllable = false;   // the first word has one vowel letter
};
// The sounds of a pair of non-empty words.
RefusalPair refusalPair(std::string_view firstWord, std::string_view secondWord);

// A pair the rule table joins correctly on one side of the "Is Pada" answer only: at a pada's end
// (pada true) or inside one word (pada false) it needs a sūtra the table lacks, and on the other
// side the table's form is right. The engine asks about the first word, citing sutra and rule,
// refuses with reason on the side named, and derives on the other. name is the refusing rule's.
struct PadaRefusal {
    SutraNumber sutra;
    std::string rule;
    bool pada = true;
    std::string reason;
    std::string_view name = {};
};

// A rule that refuses a pair on both sides of the "Is Pada" answer: the reason, or nothing.
struct RefusalRule {
    std::string_view name;
    std::optional<std::string> (*check)(const RefusalPair&);
};
// A rule that refuses a pair on one side of the answer.
struct PadaRefusalRule {
    std::string_view name;
    std::optional<PadaRefusal> (*check)(const RefusalPair&);
};

// A refusal of a pair: the name of the rule that refused it and the reason shown.
struct Refusal {
    std::string_view rule;
    std::string reason;
};

// The rules of sandhiRefusal, padaRefusal and suffixRefusal, in the order each runs them.
std::span<const RefusalRule> sandhiRefusalRules();
std::span<const PadaRefusalRule> padaRefusalRules();
std::span<const PadaRefusalRule> suffixRefusalRules();

// Why the pair cannot be joined by the rule table ("a stop before a nasal (8.4.45)" ...) and the
// rule that says so; nothing when the table can join it, or leaves it apart, correctly.
std::optional<Refusal> sandhiRefusal(std::string_view firstWord, std::string_view secondWord);

// The first rule of padaRefusalRules() that speaks for the pair, or nothing.
std::optional<PadaRefusal> padaRefusal(std::string_view firstWord, std::string_view secondWord);

// A first word that ends in two consonants (not after r), which a pada cannot (8.2.23): refused
// at a pada's end, joined inside one word. Asked after padaRefusal, whose side it leaves alone.
std::optional<PadaRefusal> conjunctRefusal(std::string_view firstWord);

// A root and a suffix typed inside a word where the root or the suffix changes first, which the
// table lacks: guṇa of a light i, u, ṛ before ana, aka, anīya (7.3.86), y after ā before aka
// (7.3.33), ṭ or ṭh of t or th after the ṭ-class (8.4.41). Refused when the first word is not a
// pada. The first rule of suffixRefusalRules() that speaks, or nothing.
std::optional<PadaRefusal> suffixRefusal(std::string_view firstWord, std::string_view secondWord);

// The names the engine gives its refusals that are no rule of the tables above.
inline constexpr std::string_view kConjunctRefusalName = "final-conjunct";
inline constexpr std::string_view kUnassimilatedStopsName = "unassimilated-stops";
inline constexpr std::string_view kSecondFinalKeptName = "second-final-kept";
inline constexpr std::string_view kNoRuleChangesName = "no-rule-changes";
inline constexpr std::string_view kHiatusName = "vowels-side-by-side";
inline constexpr std::string_view kInnerVisargaName = "visarga-not-final";
inline constexpr std::string_view kTooLongName = "too-long";
inline constexpr std::string_view kPhraseWordFinalName = "phrase-word-final";
inline constexpr std::string_view kBlankInFirstWordName = "blank-in-first-word";
inline constexpr std::string_view kFormNotOfStepsName = "form-not-of-steps";

// Why a joined form cannot stand: a voiceless stop or a sibilant before a voiced stop, or a voiced
// stop before a voiceless one, which 8.4.53 and 8.4.55 always assimilate, a dental s before ś, ṣ
// or a palatal or retroflex stop and a dental or s after c, j or ñ, which 8.4.40 and 8.4.41 give
// their row, and ṇ before n, which 8.4.41 makes ṇṇ: a last guard that no form the rules left unassimilated is offered. Nothing
// when every sound agrees with the next.
std::optional<std::string> unassimilatedStops(std::string_view form);

// Why a form joined inside one word (the first word answered no pada) cannot stand where the
// first word's end is left as typed before the second or changed as between words: a final s
// after i, u, ṛ, e, o, ai, au, h, y, v, r, l or k, which 8.3.59 makes ṣ where it belongs to a
// suffix or a substitute before the next sound can change it (dhanuṣmat, not dhanusmat; havis +
// ca is no haviśca; not a root's own s before a kṛt suffix), or a t, th, d, dh, n or s after ṭ,
// ṭh, ḍ or ḍh, which 8.4.41 makes retroflex (vaṇṭh + nud). Nothing when the sounds agree, or the
// join changed an end that no such rule reaches.
std::optional<Refusal> insideWordEndKept(std::string_view first, std::string_view second, std::string_view form);

// The names of insideWordEndKept's refusals.
inline constexpr std::string_view kSKeptInsideWordName = "s-kept-inside-word";
inline constexpr std::string_view kDentalAfterRetroflexName = "dental-after-retroflex-inside-word";

// Why a form of two alternatives cannot stand: the second word ends a pada, where a final s or r
// is ḥ and ṣ or an aspirate loses what a pada's end does not keep, but an alternative keeps it or
// gives it another sound (ha ojas, devāśśvad). Nothing for a single form.
std::optional<std::string> alternativeKeepsSecondFinal(std::string_view form, std::string_view secondWord);

} // namespace morvena
