#pragma once

// The incremental index search of the browser as plain functions: what a text typed into the search
// box (or sent by a jump) means, which list it is searched in, and which entry it selects. The
// browser applies the outcome to its widgets.
//
// A text that begins with a number greater than 0 is a number search: an Aṣṭādhyāyī reference
// (1.1.5 is filled to 1.1.005) in the numerical Aṣṭādhyāyī and anthology lists, a commentary number
// in the Siddhānta and Laghu Kaumudī lists. Any other text is a title search. The Roman entries are
// always compared; a Devanagari list takes the row of the same sūtra.

#include "corpus/sutra_corpus.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// The number a text begins with, read as a decimal number: blanks are skipped and reading stops at
// the first character that cannot continue it (1.1.5 reads 1.1, 12ab 12, a1 0, -3 -3).
double leadingNumber(std::string_view text);

// True when the text is searched as a number: its leading number is greater than 0.
bool isNumberSearch(std::string_view text);

// Zero fill of an Aṣṭādhyāyī reference: five characters become the first four, "00" and the last
// one (1.1.1 -> 1.1.001); six become the first four, "0" and the last two (8.4.68 -> 8.4.068);
// other lengths stay.
std::string zeroFillReference(std::string_view text);

// The four kinds of list the search tells apart.
enum class SearchListKind {
    Astadhyayi, // E0/D0 numerical, Ex0/Dx0 alphabetical
    Siddhanta,  // E1/D1
    Laghu,      // E2/D2
    Anthology,  // E3/D3 numerical, Ex3/Dx3 alphabetical
};

// The number search key: a blank and the filled reference for the Aṣṭādhyāyī and the anthology;
// the text right-aligned in five places for the Kaumudī lists (12 -> "   12"; longer numbers keep
// their last five characters).
std::string numberSearchKey(SearchListKind kind, std::string_view text);

// The first Roman entry that a number key selects: its first characters equal the key exactly.
std::optional<int> findNumberEntry(const std::vector<IndexEntry>& romanEntries, SearchListKind kind,
                                   std::string_view text);

// The first Roman entry whose title the text begins (alphabetical lists of the Aṣṭādhyāyī and the
// anthology, the Siddhānta list; letter case counted), or that holds "- " and the text anywhere
// (the Laghu list; letter case not counted).
std::optional<int> findTitleEntry(const std::vector<IndexEntry>& romanEntries, SearchListKind kind,
                                  std::string_view text);

// Letter case of the Roman encoding's bytes folded to small letters (A..Z and the capitals of the
// diacritic letters).
std::string foldRomanCase(std::string_view text);

// One run of the search against the list on display.
struct IndexSearchOutcome {
    // The list to display instead of the one shown (a number typed in an alphabetical list brings
    // its numerical twin back; a title typed in a numerical list shows the alphabetical one).
    std::optional<IndexListId> show;
    // The list searched; its Tag becomes the current list tag. None: the search ended early (an
    // empty text, no index list shown).
    std::optional<IndexListId> target;
    // The row of the target list to select; none when nothing matches (the selection stays).
    std::optional<int> row;
};

// Runs the search of `text` (Roman bytes) with `displayed` the list on display.
IndexSearchOutcome runIndexSearch(const SutraCorpus& corpus, std::optional<IndexListId> displayed,
                                  std::string_view text);

// The kind of a shown list, and the Roman twin whose entries the search compares.
std::optional<SearchListKind> searchKindOf(IndexListId id);
IndexListId romanTwinOf(IndexListId id);
bool isAlphabeticalList(IndexListId id);

// The reference a window sends to the browser, chosen by the list on display: the Siddhānta number
// for the Siddhānta list, the Laghu number for the Laghu list, else the Aṣṭādhyāyī reference. A
// commentary cell holding "SK/LK" gives its part before the "/" to the Siddhānta list and the part
// after it to the Laghu list; a cell without "/" is taken whole.
std::string chooseJumpReference(std::optional<IndexListId> displayed, std::string_view astadhyayiReference,
                                std::string_view kaumudiCell);

} // namespace morvena
