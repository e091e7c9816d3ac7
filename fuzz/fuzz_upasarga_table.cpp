// The upasarga table on arbitrary bytes: the reader, the branches of all roots and of one gaṇa,
// and, for the code of every root line, the block search with its meanings and the references
// pop-up's line breaking.
#include <cstdint>
#include <string>
#include <string_view>

#include "lexicon/upasarga.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = morvena::upasargaLines(bytes);
    morvena::loadDBranch(lines, "1");
    morvena::loadDBranch(lines, "101");
    int searched = 0;
    for (const std::string& line : lines) {
        if (!line.starts_with('1') || ++searched > 64)
            continue;
        const std::string code = line.substr(0, line.find(','));
        const auto block = morvena::findRootBlock(lines, code);
        if (!block)
            continue;
        const std::vector<std::string> unquoted = morvena::unquoteBlock(*block);
        for (const auto& entry : morvena::meaningEntries(unquoted, "", false))
            morvena::breakRefLines(entry.englishRefs);
        for (const auto& entry : morvena::meaningEntries(unquoted, "anu", true))
            morvena::breakRefLines(entry.hindiRefs);
        morvena::blockRootName(unquoted);
    }
    return 0;
}
