// The Gaṇapāṭha reader: arbitrary bytes as ganapatha.tmp (a damaged table refused whole), the grid
// of gaṇas built from them, every header sort, and the word-list popup's arithmetic for every row.
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>

#include "lexicon/ganapatha.h"
#include "support/fuzz_temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvena;
    const auto path = fuzz::writeInput(data, size, "ganapatha.tmp");
    const LexiconFileLoad load = loadLexiconFile(path, kGanaLayout, "Ganapatha");
    // A table of the wrong shape is refused whole, with the packed file named.
    if (!load.ok() && (load.message.empty() || !load.table.records().empty()))
        __builtin_trap();
    if (load.status == LexiconFileStatus::Damaged && load.message.find("ganapatha.cse") == std::string::npos)
        __builtin_trap();
    // The grid copes with any table, of whatever shape: it is built from the bytes as they stand.
    const LexiconTable table = LexiconTable::parse(std::string_view(reinterpret_cast<const char*>(data), size), kGanaLayout);
    const GanaGrid grid = buildGanaGrid(table, [](std::string_view h) { return static_cast<int>(h.size()) * 90; });

    if (grid.wordLists.size() != grid.rows.size())
        __builtin_trap(); // every gaṇa keeps its place in the word lists
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        if (grid.rows[r].size() != grid.headers.size())
            __builtin_trap();
        if (grid.cell(static_cast<int>(r), grid.roles.code) != std::to_string(r + 1))
            __builtin_trap(); // the Sl cell is the serial number
    }
    if (grid.widths.size() != grid.headers.size())
        __builtin_trap();

    std::vector<int> order(grid.rows.size());
    std::iota(order.begin(), order.end(), 0);
    int counter = 0;
    for (int column = 0; column < grid.columnCount(); ++column) {
        counter = nextGanaSortCounter(counter);
        sortGanaOrder(order, grid, ganaHeaderSort(column, counter, grid.columnCount()));
    }

    const int wordWidth = grid.widths.size() > 1 ? grid.widths[1] : 0;
    for (std::size_t r = 0; r < grid.rows.size() && r < 64; ++r) {
        GanaPopupInput in;
        in.words = static_cast<int>(ganaWords(grid.wordLists[r]).size());
        in.wordWidth = wordWidth;
        in.popupWidth = static_cast<int>(size % 9000);
        in.rowHeight = static_cast<int>(r % 400);
        in.captionHeight = 400;
        in.availableHeight = static_cast<int>((size * 37) % 12000);
        const GanaPopupLayout p = ganaPopupLayout(in);
        if (static_cast<int>(p.places.size()) != in.words || p.pairs < 1 || p.rowCount > in.words)
            __builtin_trap();
    }
    return 0;
}
