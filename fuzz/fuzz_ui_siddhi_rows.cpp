// Stored Rupa-Siddhi rows as a Sandhi results file brings them in, on arbitrary bytes: turning them
// into grid rows, bracketing, spelling out pratyāhāras and building the clipboard text must never
// crash or hang, and every grid row has one cell per column.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/siddhi/siddhi_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvena;
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> stored;
    std::size_t from = 0;
    while (from <= in.size()) {
        const std::size_t at = in.find('\n', from);
        stored.emplace_back(in.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            break;
        from = at + 1;
    }
    for (SiddhiGridKind kind : {SiddhiGridKind::Brief, SiddhiGridKind::Detail}) {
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
    (void)bracketEquation(in);
    (void)expandStarText(in);
    (void)replaceEquationOperators(in);
    return 0;
}
