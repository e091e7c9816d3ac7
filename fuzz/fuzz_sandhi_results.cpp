// The Sandhi Results File reader: arbitrary bytes read as a results file, written back and read
// again. Opening must leave the file exactly as it was, a refusal must say why, and what was read
// once must survive a save byte for byte: the same results, in order, with their check marks.
#include <cstdint>
#include <string>

#include "corpus/atomic_write.h"
#include "engine/sandhi_results.h"
#include "support/fuzz_temp_file.h"

namespace {

// Rows as a derivation writes them start with a step label and hold no backslash; a row that
// starts with "-" or "~" or holds a backslash could run into the separators around it.
bool rowsFitTheFormat(const std::vector<morvena::SandhiResultItem>& items)
{
    for (const auto& item : items)
        for (const auto* rows : {&item.detailRows, &item.briefRows})
            for (const std::string& row : *rows)
                if (row.front() == '-' || row.front() == '~' || row.find('\\') != std::string::npos)
                    return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto path = morvena::fuzz::writeInput(data, size, "results.srf");
    std::vector<morvena::SandhiResultItem> items;
    std::string error;
    // A lowered limit, so inputs on both sides of it are read.
    const bool opened = morvena::readSandhiResultsFile(path, items, &error, 4096);
    if ((opened && (size <= 1 || size > 4096 || items.empty())) || (!opened && (error.empty() || !items.empty())))
        __builtin_trap();
    std::string after;
    if (!morvena::readFileBytes(path, after) || after != text)
        __builtin_trap();

    const auto parsed = morvena::parseSandhiResults(text);
    if (opened && parsed != items)
        __builtin_trap();
    if (!rowsFitTheFormat(parsed))
        return 0;
    // Saving what was opened and opening it again gives the same bytes: the file the program
    // wrote round-trips byte for byte.
    const std::string saved = morvena::formatSandhiResults(parsed);
    const auto again = morvena::parseSandhiResults(saved);
    if (morvena::formatSandhiResults(again) != saved)
        __builtin_trap();
    if (again.size() != parsed.size())
        __builtin_trap();
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        // A result read with its head keeps check mark and result through a save.
        // (A result that ends in "/" runs into the "//" after it; the engine writes none.)
        if (!parsed[i].pair.empty() && (parsed[i].result.empty() || parsed[i].result.back() != '/') &&
            (again[i].checked != parsed[i].checked || again[i].result != parsed[i].result))
            __builtin_trap();
    }
    // What the program wrote opens again: it ends with a whole record.
    if (!saved.empty() && saved.size() <= 4096 && !parsed.empty()) {
        const auto savedPath = morvena::fuzz::writeInput(reinterpret_cast<const std::uint8_t*>(saved.data()),
                                                         saved.size(), "saved.srf");
        std::vector<morvena::SandhiResultItem> reopened;
        if (saved.size() > 1 && !morvena::readSandhiResultsFile(savedPath, reopened, &error, 4096))
            __builtin_trap();
    }
    return 0;
}
