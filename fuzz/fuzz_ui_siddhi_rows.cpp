// Stored Rupa-Siddhi rows as a Sandhi results file brings them in (arbitrary bytes split into
// records, parts and rows by the results file's reader): turning them
// into grid rows, bracketing, spelling out pratyāhāras and building the clipboard text must never
// crash or hang, and every grid row has one cell per column.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sandhi_results.h"
#include "tools/siddhi/siddhi_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvena;
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    // The rows as a results file brings them in: split by the results file's own reader, each
    // result's rows shown on their own, as the window shows them.
    std::vector<SandhiResultItem> items = parseSandhiResults(in);
    if (items.size() > 8)
        items.resize(8);
    for (const SandhiResultItem& item : items) {
        for (SiddhiGridKind kind : {SiddhiGridKind::Brief, SiddhiGridKind::Detail}) {
            const std::vector<std::string>& stored = kind == SiddhiGridKind::Brief ? item.briefRows : item.detailRows;
            for (bool arrows : {false, true}) {
                const std::vector<SiddhiGridRow> rows = siddhiGridRows(stored, kind, SiddhiFillOptions{arrows});
                if (rows.size() > static_cast<std::size_t>(kMaxShownSteps))
                    std::abort();
                std::vector<std::vector<std::string>> cells;
                for (const SiddhiGridRow& r : rows) {
                    if (r.cells.size() != siddhiColumnTitles(kind).size())
                        std::abort();
                    for (const std::string& c : r.cells)
                        (void)expandStarText(c);
                    cells.push_back(r.cells);
                }
                (void)siddhiCopyText(cells, static_cast<int>(size % 7));
            }
        }
    }
    (void)bracketEquation(in);
    (void)expandStarText(in);
    (void)replaceEquationOperators(in);
    return 0;
}
