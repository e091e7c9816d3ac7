// The Dhātupāṭha table on arbitrary bytes: the reader, the header and the grid with its root
// nodes for all roots and for every gaṇa button, and type-to-find over the Root cells.
#include <cstdint>
#include <string>
#include <string_view>

#include "lexicon/dhatupatha.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const morvena::DhatuTable table = morvena::parseDhatuTable(bytes);
    morvena::dhatuHeader(table);
    const morvena::DhatuColumns cols = morvena::dhatuColumns(table.roles);
    for (int button = 0; button <= 11; ++button) {
        const auto selection = morvena::selectGana(morvena::selectionCode(button));
        if (!selection)
            continue;
        const morvena::DhatuGridFill fill = morvena::fillDhatuPatha(table, *selection);
        if (button == 0 && cols.root >= 0) {
            std::vector<std::string> roots;
            for (const auto& row : fill.rows)
                if (cols.root < static_cast<int>(row.size()))
                    roots.push_back(row[cols.root]);
            morvena::findRootRow(roots, "bh");
        }
    }
    return 0;
}
