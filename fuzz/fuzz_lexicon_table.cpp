// Lexicon tables as the Amarakośa reads them: arbitrary bytes through the common layout, the index
// built from the records, and the type-ahead, sorts and synonyms run over it.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lexicon/amarakosha.h"

// Runs the whole chain once per layout on the same bytes, each stage fed by the one before:
// records, index rows, display order, then lookups. A broken property traps, which the fuzzer
// reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvena;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const LexiconLayout& layout : {kAmaraLayout, LexiconLayout{kAmaraDefaultColumns, kAmaraDefaultWidths,
                                                                    LexiconHeaderRule::ShortLine}}) {
        const LexiconTable table = LexiconTable::parse(bytes, layout);
        if (table.columnNames().empty() || table.columnWidths().empty())
            __builtin_trap();
        for (const std::string& r : table.records())
            if (r.empty() || r.front() == ' ' || r.back() == ' ')
                __builtin_trap();
        // Asks one index beyond each end as well: with 3 widths, -1 to 3. No answer is accepted, a
        // negative width is not.
        for (int i = -1; i <= static_cast<int>(table.columnWidths().size()); ++i)
            if (std::optional<int> w = table.widthOf(i); w && *w < 0)
                __builtin_trap();

        const std::vector<AmaraIndexRow> rows = buildAmaraIndex(table, amaraColumnsOf(table));
        if (rows.size() != table.records().size())
            __builtin_trap();
        // The same order is re-sorted for seven columns, so each sort starts from the last one's
        // result; columns 1, 3 and 5 pass true.
        std::vector<int> order = amaraBuildOrder(rows);
        for (int column = 0; column < 7; ++column)
            sortAmaraOrder(order, rows, amaraIndexSortKey(column), column % 2 == 1);
        const std::string_view typed = bytes.substr(0, std::min<std::size_t>(bytes.size(), 3));
        const int found = findAmaraHeadword(rows, order, typed);
        // Only the upper bound is checked, so a negative result passes.
        if (found >= static_cast<int>(order.size()))
            __builtin_trap();
        // An empty index would make the modulo divide by zero. With 10 bytes and 4 rows, row 2 is
        // selected, and its synonyms must include itself.
        if (!rows.empty()) {
            const int selected = static_cast<int>(size % rows.size());
            const std::vector<int> synonyms = amaraSynonyms(rows, selected);
            if (std::find(synonyms.begin(), synonyms.end(), selected) == synonyms.end())
                __builtin_trap();
        }
    }
    return 0;
}
