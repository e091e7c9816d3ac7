// The Sandhi examples reader: arbitrary bytes read as sandhi.smp. The pairs read must come back
// unchanged from the text written for them, and the store must keep an added example across a
// reload of the file it wrote.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/sandhi_examples.h"
#include "support/fuzz_temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto pairs = morvena::parseSandhiExamples(text);
    for (const morvena::SandhiPair& p : pairs)
        if (p.first.empty() || p.second.empty())
            __builtin_trap();
    if (morvena::parseSandhiExamples(morvena::formatSandhiExamples(pairs)) != pairs)
        __builtin_trap();

    const auto path = morvena::fuzz::writeInput(data, size, "sandhi.smp");
    morvena::SandhiExampleStore store(path, path.parent_path() / "shipped.smp");
    if (!store.load())
        __builtin_trap();
    (void)store.sortedTexts();
    const auto outcome = store.add("deva + indra");
    if (outcome.change != morvena::SandhiExampleStore::Change::Done &&
        outcome.change != morvena::SandhiExampleStore::Change::Unchanged)
        __builtin_trap();
    morvena::SandhiExampleStore reread(path, path.parent_path() / "shipped.smp");
    if (!reread.load())
        __builtin_trap();
    const morvena::SandhiPair devendra{"deva", "indra"};
    if (std::find(reread.examples().begin(), reread.examples().end(), devendra) == reread.examples().end())
        __builtin_trap();
    if (!pairs.empty())
        (void)reread.remove(morvena::sandhiExampleText(pairs.front()));
    return 0;
}
