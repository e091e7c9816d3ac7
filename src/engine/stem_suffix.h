#pragma once
// A root or a nominal stem typed before a suffix whose changes the rule table does not make: the
// kṛt suffixes a and ya after a root, and the taddhita suffixes a, ya, ika, eya, āyana, īya, īna,
// in, iman, iṣṭha and īyas, the others in a vowel or y (pair_words.h) and mat after a stem; and a
// stem in a before a verb ending. Inside one word (the first word answered no pada) such a suffix
// may give the stem vṛddhi of its first vowel (7.2.117, 7.2.118), take away its final vowel
// (6.4.148), the y this leaves (6.4.149, 6.4.151) or its last syllable (6.4.155), give its final u
// guṇa (6.4.146), and a kṛt suffix gives the root guṇa or vṛddhi (7.3.84, 7.2.115, 7.2.116); the m
// of mat becomes v (8.2.9, 8.2.10), and the a of a verb stem is long before m or v (7.3.101). The
// engine derives the pairs where only these losses and substitutions stand between the typed words
// and sandhi (rāma + ika is rāmika, paṭu + iman paṭiman, rāma + mat rāmavat, bhava + vas
// bhavāvaḥ), and refuses the others naming what grammar does first. Where sandhi alone gives the
// form it stays (jīv + a is jīva, agni + mat agnimat), and a first word that is a pada is joined
// as before. The suffixes the kṛt check reads (krt_domain.h) are left to it.
//
// Two kinds of typed first word that are read as the word they stand for: a pronoun sa or eṣa
// before a vowel, which is the form saḥ and eṣaḥ take there, and a final ṃ, which stands for an m.
// Words are RomanEncoding bytes.

#include "engine/krt_domain.h"
#include "engine/sandhi_refusal.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvena {

struct FormResult;

// True when the second word is one of the suffixes above (a and ya after a root of the
// Dhātupāṭha or after a stem, the others after a stem) and the first is a word of sounds.
bool isStemBeforeSuffix(std::string_view firstWord, std::string_view secondWord);

// A pair refused inside one word (pada false): the suffix changes the root or the stem first in a
// way the rule table does not follow. Nothing where the pair is derived or sandhi alone is right.
std::optional<PadaRefusal> stemSuffixRefusal(std::string_view firstWord, std::string_view secondWord);

// For a pair stemSuffixRefusal lets through that grammar changes before the rules join it: the
// steps outside the rule table and the first word they leave (6.4.148 yasyeti ca: rāma + ika is
// rām + ika; 6.4.155 ṭeḥ: paṭu + iman is paṭ + iman; then 6.4.149 or 6.4.151 where the y the loss
// leaves last goes: sūr + īya, gārg + īya; 7.3.101 ato dīrgho yañi before a verb ending in m or
// v: bhavā + vas), the second word the rules read (mat read as vat after 8.2.9 or 8.2.10:
// rāma + vat), the question about the first word, citing the sūtra whose place the answer
// decides (answered No: a stem before a suffix in a vowel or y, 1.4.18; a stem in t or s before
// mat, 1.4.19; an aṅga before a verb ending, 1.4.13), and whether the pair makes a stem, which the
// end of the phrase does not ask about, or a word (a verb form). Nothing for any other pair.
struct SuffixStem {
    KrtStem stem;
    std::string second;
    PadaRefusal question;
    bool makesStem = true;
};
std::optional<SuffixStem> stemSuffixSteps(std::string_view firstWord, std::string_view secondWord);

// The names of stemSuffixRefusal's checks.
std::span<const std::string_view> stemSuffixRefusalNames();

// sa, eṣa and sya typed before a vowel: the pronoun's form saḥ, eṣaḥ, syaḥ (6.1.132 drops its s
// before a consonant only; 6.1.134 joins sa with a vowel only where a verse needs it). Refused as a
// pada, with the reason; the engine names the answer of the form with ḥ. Nothing for other pairs.
std::optional<PadaRefusal> saEsaBeforeVowel(std::string_view firstWord, std::string_view secondWord);
inline constexpr std::string_view kSaEsaBeforeVowelName = "sa-esa-before-vowel";

// A first word typed with a final ṃ, which 8.3.23 makes of an m at a pada's end before a
// consonant: the word with its m, which the rules and the checks read; nothing for another word.
std::optional<std::string> readTypedAnusvara(std::string_view firstWord);

// The first step of a pair whose first word's ṃ was read as m: the pair as typed, then as read.
void addAnusvaraReadingStep(FormResult& r, const std::string& typedPair, const std::string& readPair);

} // namespace morvena
