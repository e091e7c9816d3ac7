#pragma once
// The rows of the shipped Dhātupāṭha as the engine reads them (internal to the engine): the table
// the build writes from data/dhatupatha.tsv, held once for the kṛt checks (krt_domain.cpp) and the
// reading of a root typed as taught (taught_root.cpp).

#include <span>

namespace morvena::dhatu_detail {

// One row: the root as its root column spells it, its gaṇa and place in the gaṇa, the root as
// taught (with its it-markers) and its it-class (seṭ, aniṭ, veṭ or empty). UTF-8.
struct RootRow {
    const char* root;
    int gana;
    int serial;
    const char* upadesha;
    const char* itClass;
};

// Every row, in the order of the table.
std::span<const RootRow> rootRows();

} // namespace morvena::dhatu_detail
