#pragma once
// A final visarga typed as ḥ: the s or r it stands for. At a pada's end s and r both become ḥ
// before a voiceless sound and at the end of a phrase (8.2.66, 8.3.15), so a word is often typed
// as it is spoken there (rāmaḥ, punaḥ). The rules and the checks before them start from the s or
// r, and a sandhi reads the typed ḥ back first, so that a pair gets one answer whichever way its
// final is typed. Words are RomanEncoding bytes.

#include <string>
#include <string_view>

namespace morvena {

struct TypedVisarga {
    // The word as the rules read it: with s or r for its final ḥ, or as typed when nothing was
    // read (no final ḥ, or refused).
    std::string word;
    // 's' or 'r' when the final ḥ was read as that sound, 0 when the word was left as typed.
    char read = 0;
    // True when the ḥ was read as the word's own r (punar, gir …; not a root's) and the second
    // word begins with a vowel or a voiced consonant, before which the r stays as it is, whether
    // or not the word is a pada (punaḥ + api is punar api): where no rule changes the pair, the
    // reading alone makes its form.
    bool keptR = false;
    // Why the pair is refused: the visarga may stand for s or for r here, and before the second
    // word the two give different forms. Empty when the pair may go on.
    std::string refusal;
    // Why the pair is refused inside one word, where the s read and an r part ways: set for a
    // word that may stand for either, whose s joins as its r only at a pada's end. The first
    // word is then asked about before the derivation. Empty when the reading holds on both sides.
    std::string insideWordRefusal;
};

// The names of the refusals a typed visarga gives (FormResult::refusedBy).
inline constexpr std::string_view kVisargaSOrRName = "visarga-s-or-r";
inline constexpr std::string_view kVisargaInsideWordName = "visarga-inside-word";

// Reads the final ḥ of the first word of a sandhi, given the second word it stands before: as r
// for the words whose own final is r, as the root of the Dhātupāṭha it spells before a kṛt
// suffix, else as s; refused, or refused inside one word, where the word may stand for either.
TypedVisarga readTypedVisarga(std::string_view firstWord, std::string_view secondWord);

} // namespace morvena
