#pragma once
// A root typed as the Dhātupāṭha teaches it, with its marker sounds (cura for cura̐, ṭunadi, citi,
// ḍukṛñ, locṛ, ṣidha), before a kṛt suffix. The markers are no sounds of the root: they are named
// it (1.3.2 a nasalised vowel, 1.3.3 a final consonant, 1.3.5 an initial ñi, ṭu, ḍu) and dropped
// (1.3.9); an initial ṣ or ṇ of the teaching is s or n (6.1.64, 6.1.65), and a root taught with
// the marker i takes a nasal (7.1.58: citi is cint). The pair is then read as its root before the
// suffix, and gets the root's answer. Words are Roman bytes.

#include "engine/krt_domain.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

struct TaughtRoot {
    // The root as the Dhātupāṭha's root column spells it (cur, nand, cint, kṛ).
    std::string root;
    // The steps from the pair as typed to the root before the suffix: each marker sūtra, 1.3.9,
    // then 6.1.64, 6.1.65, 7.1.58 where they act. A step without a sūtra (the empty number) holds
    // a nasal the root column writes otherwise (n = ñ: kunca̐ is kuñc), or the whole reading where
    // the marker sūtras do not lead to the root column's spelling.
    std::vector<KrtStemStep> steps;
    // Why the pair is refused: the typed shape is how the Dhātupāṭha teaches two roots (udhrasa:
    // dhras and udhras). Empty when the reading holds.
    std::string refusal;
    // True when the typed shape can also be a word of its own (it ends in a vowel: vada tvā is
    // "tell thee", gaja + ana two words). The first word is then asked about: a pada keeps the
    // words as typed, and no reading of a root acts; no pada is the root.
    bool mayBeWord = false;
    // The rows of the Dhātupāṭha that teach the shape, whose gaṇa and iṭ class the checks read
    // (ṣidha is taught seṭ, though sidh is also taught veṭ and aniṭ).
    std::vector<const dhatu_detail::RootRow*> rows;
};

// The name of the refusal of a shape taught for two roots (FormResult::refusedBy).
inline constexpr std::string_view kTaughtTwoRootsName = "taught-shape-of-two-roots";

// The reading of a first word typed as the Dhātupāṭha teaches a root, before what a root takes
// inside one word: a kṛt suffix the engine knows (isRootBeforeKrtSuffix), a or ya, a verb ending or
// another kṛt suffix (pair_words.h); nothing when the word is no such shape, when the second word
// is a case ending, a taddhita suffix or another word (the shape is then a stem or a word: gaja +
// ika), or when the word is itself a root as the root column spells it (katha and gaṇa, taught in
// a that they keep, stay as they are). The word may be typed with its
// nasalised vowels marked (cura̐) or without the mark (cura).
std::optional<TaughtRoot> readTaughtRoot(std::string_view first, std::string_view second);

// True when the word is how the Dhātupāṭha teaches a root and is no root as the root column spells
// it: ṭuośvi, whose marker ṭu stands before a vowel, is such a word, and two vowels side by side
// are refused in every other word.
bool isTaughtShape(std::string_view word);

// True when the word is a root with the a of śap or śa, its present stem as the root's teaching
// may also spell it (vada, pata, tuda): a root of the sixth gaṇa, or of the first whose vowel takes
// no guṇa. Before a verb ending or the participle of the present it is that stem, also where the
// root column spells another root so (pata, a root of the tenth gaṇa taught in a).
bool isPresentStemInA(std::string_view word);

} // namespace morvena
