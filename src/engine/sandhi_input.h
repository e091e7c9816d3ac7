#pragma once

// What the Sandhi window does with the text typed into its entry box before the engine sees it:
// lower-casing, the check that refuses text the engine or the results file cannot hold, and the
// split into the two words. Texts are RomanEncoding bytes.

#include <optional>
#include <string>
#include <string_view>

namespace morvena {

struct SandhiPair {
    std::string first;
    std::string second;
    bool operator==(const SandhiPair&) const = default;
};

// The RomanEncoding text with every capital letter turned into its small letter: the ASCII
// capitals, the Latin-1 capitals of Windows-1252 and the capital transliteration letters that are
// no Windows-1252 pair (¼ -> ½ for ṝ, º -> » for ḹ, ¯ -> ° for ṁ, ¾ -> ¿ for ḻ).
std::string romanLowerCase(std::string_view text);

// Splits a typed pair. The separator is the first "+"; without one, the first blank of the text
// trimmed of its outer blanks. Both words are trimmed. Only the first separator splits, so
// "a + b + c" gives "a" and "b + c". Nothing when the text has neither separator, or when a word
// is empty.
std::optional<SandhiPair> splitSandhiText(std::string_view text);

// Why the engine must not see `text`, as a sentence for a message box (UTF-8), or empty when the
// text may be derived. Refused, a word longer than Engine::kMaxWordBytes first (quoting only its
// start), then: the characters of the rule notation ({ } ( ) * # @ ? & $ < > =
// and the digits), a backslash and "//" (the results file separates its parts with them), the
// word "null" (the rule table's name for an empty substitute), the no-break space (the field
// separator of the step rows), control characters, a word with two vowels side by side
// (wordWithHiatus; but a root as the Dhātupāṭha teaches it, ṭuośvi, whose marker ṭu stands before
// its vowel) and a visarga that does not end its word (wordWithInnerVisarga).
std::string sandhiInputProblem(std::string_view text);

// The first word of `text` (words are cut at blanks and "+") with two vowel letters side by side,
// ai and au read as one vowel each; empty when there is none. No word is written so: the rules
// would join the two vowels as the last and first sounds of two words (rāmāa + iti gave rāma iti).
std::string_view wordWithHiatus(std::string_view text);

// The first word of `text` (cut as wordWithHiatus cuts) with a visarga (ḥ) where none stands;
// empty when there is none. A visarga is what an s or r becomes at a pada's end and before a
// voiceless sound (8.2.66, 8.3.15, 8.3.35, 8.3.36): it ends a word, or stands inside one before a
// voiceless consonant (duḥkha, śunaḥśepa). Before a vowel, a voiced sound or another visarga, or at
// a word's start, it is no sound of a word: raḥma + indra gave raḥmendra, and rāmaḥḥ + indra
// rāmaḥrindra.
std::string_view wordWithInnerVisarga(std::string_view text);

// Why such a word is refused, after the word in quotes.
inline constexpr const char* kInnerVisargaReason =
    "has a visarga (ḥ) where none stands: a visarga ends a word, or stands inside one before a voiceless "
    "consonant (duḥkha), never before a vowel, a voiced sound or another visarga, nor at a word's start.";

// The message for text that is no pair of words.
inline constexpr const char* kSandhiNotAPair =
    "Type two words joined by \"+\" or separated by a blank, as in deva + indra.";

} // namespace morvena
