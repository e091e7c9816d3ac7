#pragma once

// The Amarakośa thesaurus: its table (amarakosha.tmp, the common lexicon layout) and the index the
// declension window shows over it. Every headword row carries a thesaurus code whose first six
// characters name its synonym group; the rows of one group are synonyms.

#include "lexicon/lexicon_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvena {

inline constexpr std::string_view kAmaraDefaultColumns =
    "Lexicon,SL,Code,Words,Devanagari,Gender,Meaning,Ref,Remarks1,Remarks2,IdxOrd";
inline constexpr std::string_view kAmaraDefaultWidths = "900,1000,1000,2500,2500,500,1500,1300,2000,2000,0";
inline constexpr LexiconLayout kAmaraLayout{kAmaraDefaultColumns, kAmaraDefaultWidths, LexiconHeaderRule::NumericValue,
                                             kAmarakoshaLimits};

// The group of a code: its first six characters (the whole code when shorter).
inline constexpr std::size_t kAmaraGroupLength = 6;
std::string_view amaraGroup(std::string_view code);

// Column numbers of the roles the index reads. A role the header does not name keeps the value it
// had before (0 at first), as a reader that is called again does.
struct AmaraColumns {
    int code = 0;
    int words = 0;
    int devanagari = 0;
    int gender = 0;
    int meaning = 0;
    int ref = 0;
    int idxOrd = 0;
};
AmaraColumns amaraColumnsOf(const LexiconTable& table, AmaraColumns previous = {});

// One row of the index, fields trimmed; the headword in small letters.
struct AmaraIndexRow {
    int idxOrd = 0;         // position 1..n in the order of the build
    std::string words;      // Roman headword
    std::string devanagari; // Devanagari glyph bytes
    std::string gender;     // gender letters m, f, n (one or more), small letters
    std::string meaning;    // the meaning of the row's group (see buildAmaraIndex)
    std::string ref;
    std::string code;
};

// Builds the index from the table's records. The rows stand in ascending order of their sort line
// (ordering key, headword, Devanagari, gender, meaning, reference, code), letters compared without
// regard to case, and are numbered 1..n in that order. A record with fewer fields than a column
// needs reads that field as empty. Every row of a group then shows the meaning of the group's first
// row in code order, unless that meaning is empty.
std::vector<AmaraIndexRow> buildAmaraIndex(const LexiconTable& table, const AmaraColumns& columns);

// ---- views over the index: an order is a list of row positions, top to bottom ----

// The order of the build (0, 1, 2 ...).
std::vector<int> amaraBuildOrder(const std::vector<AmaraIndexRow>& rows);

// What a header click of the index sorts by, for the grid column clicked (0 idxOrd, 1 Roman words,
// 2 Devanagari words, 3 gender, 4 meaning, 5 ref, 6 code): the first three sort by the build order,
// the Ref header by the code, every other by its own column (text, without regard to case).
enum class AmaraSortKey { IdxOrd, Words, Devanagari, Gender, Meaning, Code };
AmaraSortKey amaraIndexSortKey(int clickedColumn);

// Sorts `order` by `key`, ascending or descending; rows that compare equal keep their order.
void sortAmaraOrder(std::vector<int>& order, const std::vector<AmaraIndexRow>& rows, AmaraSortKey key, bool descending);

// Type-ahead: the first position in `order` whose headword begins with `typed` (letters compared
// without regard to case); -1 when none does. An empty `typed` matches nothing.
int findAmaraHeadword(const std::vector<AmaraIndexRow>& rows, const std::vector<int>& order, std::string_view typed);

// The synonyms of the row `selected`: every row of its group, the selected row included, in the
// order of the build. A row without a code is its own only synonym.
std::vector<int> amaraSynonyms(const std::vector<AmaraIndexRow>& rows, int selected);

// The synonyms popup's header sort: columns 0..2 sort by the build order, column 5 by the code
// (numbers compared as numbers), any other column sorts nothing. `clicks` counts the header clicks
// made so far (0 or 1 after its reset): 0 sorts descending, 1 ascending.
struct AmaraSynonymSort {
    bool sorts = false;
    AmaraSortKey key = AmaraSortKey::IdxOrd;
    bool descending = false;
};
AmaraSynonymSort amaraSynonymSortFor(int clickedColumn, int clicks);

} // namespace morvena
