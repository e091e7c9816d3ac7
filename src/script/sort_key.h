#pragma once

#include <string>
#include <vector>

namespace morvena {

// Sanskrit alphabetical sort key of a RomanEncoding text: 20 decimal digits whose plain character
// order is the traditional order of the text's first ten letters. An aspirate written as stop + "h"
// and the diphthongs "ai" and "au" count as one letter; each letter is coded by the two-digit
// number of its row in the sort-key table.

inline constexpr std::size_t kSortKeyLength = 20;
inline constexpr std::size_t kSortKeyRowCount = 54;

struct SortKeyRow {
    std::string group; // every written form of one letter (RomanEncoding bytes), small form first
    std::string code;  // two decimal digits, "00" to "53" in row order
};

// Fills the 54-row table once; later calls leave it as it is. makeSortKey fills it on first use, so
// calling this at start-up only moves the work there.
void fillSortKeyTable();

// The filled table, in row order.
const std::vector<SortKeyRow>& sortKeyTable();

// Returns the 20-digit key of `text`. Leading blanks are removed from `text` itself; "(", ")", ","
// and "." are left out of the key, and with `dropDigits` the digits too. Kept digits add "0" and
// the digit; a text whose first unit is no letter of the table starts its key with "99".
std::string makeSortKey(std::string& text, bool dropDigits);

} // namespace morvena
