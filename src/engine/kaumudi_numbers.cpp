/*
 * Finds a number's text by binary search in a sorted copy of the included rows; the text overload
 * parses first, then uses the same search.
 */
#include "engine/kaumudi_numbers.h"

#include <algorithm>
#include <vector>

namespace morvena {

namespace {

struct NumberRow {
    SutraNumber sutra;
    const char* skLk;
};

constexpr NumberRow kNumbers[] = {
#include "kaumudi_numbers.inc"
};

} // namespace

std::string kaumudiNumbers(SutraNumber n) {
    // Sorted by number once, so the look-up does not depend on the order the table keeps.
    static const std::vector<NumberRow> sorted = [] {
        std::vector<NumberRow> rows(std::begin(kNumbers), std::end(kNumbers));
        // Stable, so among rows with equal numbers the one earliest in the table is returned.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const NumberRow& a, const NumberRow& b) { return a.sutra < b.sutra; });
        return rows;
    }();
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), n,
                                     [](const NumberRow& row, SutraNumber k) { return row.sutra < k; });
    // The search stops at the first row not below n, possibly a larger number, hence the equality
    // test.
    return it != sorted.end() && it->sutra == n ? std::string(it->skLk) : std::string();
}

std::string kaumudiNumbers(std::string_view sutraNum) {
    const auto n = SutraNumber::parse(sutraNum);
    return n ? kaumudiNumbers(*n) : std::string();
}

} // namespace morvena
