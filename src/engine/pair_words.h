#pragma once
// What each word of a sandhi pair is, read once before the checks so that each check reads the
// pair alike: the first word a root of the Dhātupāṭha (as its root column spells it, or typed as
// the Dhātupāṭha teaches it and read as that root) or another word (a stem, a word); the second a
// case ending, a kṛt suffix the kṛt check reads, a suffix the stem check reads (among them the
// taddhita suffixes listed here), a verb ending, another kṛt suffix, or another word.
//
// Inside one word (the first word answered no pada) a root gets a form before a case ending (a
// root that is also a noun: bhū + i is bhuvi) or a suffix the engine reads; before a verb ending or
// another kṛt suffix grammar changes the root first (a vikaraṇa, iṭ, guṇa, vṛddhi), and the pair is
// refused naming that change, but for a root of the second gaṇa, which takes its endings without a
// vikaraṇa, where sandhi alone joins them (ad + si is atsi). Before any other word a root that is
// also a noun or a prefix may begin a compound (su + āgata), and is left to the other checks. Words
// are RomanEncoding bytes.

#include "engine/sandhi_case_ending.h"
#include "engine/sandhi_refusal.h"
#include "engine/taught_root.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvena {

enum class SecondWordKind {
    Word,           // none of the kinds below
    CaseEnding,     // a case ending the case-ending check reads (caseEndingCell)
    KrtSuffix,      // a kṛt suffix the kṛt check reads after this root (isRootBeforeKrtSuffix)
    StemSuffix,     // a suffix the stem check reads after this word (isStemBeforeSuffix)
    VerbEnding,     // a personal ending of a verb (ti, anti, vas, mas, te …)
    OtherKrtSuffix, // a kṛt suffix the engine derives no form before (śatṛ at, śānac āna, ukañ uka …)
};

struct PairWords {
    // The first word typed as the Dhātupāṭha teaches a root (cura, ṭunadi, ṣidha), read as that
    // root; nothing for any other word.
    std::optional<TaughtRoot> taught;
    // The first word the checks read is a root of the Dhātupāṭha, as spelled or as taught.
    bool root = false;
    SecondWordKind second = SecondWordKind::Word;
    // The cell of a case ending after its stem, when the second word is one (caseEndingCell).
    std::optional<CaseEndingCell> cell;
};

// A taddhita suffix in a vowel or y that the stem check reads after a stem beside its own table
// (ila, ita, īka, ikā …): before it the stem loses its final a, ā, i, ī (6.4.148), and where one of
// the suffixes its spelling stands for gives vṛddhi (withIt; empty where none does) the pair is
// refused naming both. A root before one is refused as before any other word.
struct OtherTaddhita {
    const char* iast;
    const char* withIt;  // those of this shape that give vṛddhi, with their sūtras and forms
    const char* without; // those that give none
};
const OtherTaddhita* findOtherTaddhita(std::string_view word);
std::span<const OtherTaddhita> otherTaddhitaSuffixes();

// True for a personal ending of a verb, and for a kṛt suffix the engine derives no form before.
bool isVerbEnding(std::string_view word);
bool isOtherKrtSuffix(std::string_view word);
// True for what follows a verb's present stem: a verb ending, or the participle of the present
// (at, ant, āna, māna).
bool followsPresentStem(std::string_view word);

// The kind of the second word after the first word as the checks read it.
SecondWordKind secondWordKind(std::string_view first, std::string_view second);

// The reading of the typed first word before the second: the taught root where the typed word is a
// root's teaching before a suffix or ending a root takes (readTaughtRoot), and what the words are.
// The kinds are read again by the caller once the first word's spelling is settled (readWords).
PairWords readTaughtPair(std::string_view typedFirst, std::string_view second);
void readWords(PairWords& words, std::string_view first, std::string_view second);

// A root before a verb ending or another kṛt suffix that grammar changes it before: refused inside
// one word (pada false), naming what grammar does first; nothing for any other pair.
std::optional<PadaRefusal> rootBeforeUnreadRefusal(const PairWords& words, std::string_view root,
                                                   std::string_view second);
inline constexpr std::string_view kRootBeforeUnreadName = "root-before-unread-piece";

// A root read from a teaching that cannot be a word of its own (it ends in a consonant: ḍulabhaṣ,
// śriñ) is no pada: answered Yes, refused (1.4.14). The kṛt check asks this itself before its own
// suffixes (krtPadaRefusal); nothing for any other pair.
std::optional<PadaRefusal> taughtRootNoPada(const PairWords& words);

} // namespace morvena
