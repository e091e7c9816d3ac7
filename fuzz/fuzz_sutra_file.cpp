// The sūtra file loader on arbitrary files: load, then read every record and every list entry.
#include <cstdint>

#include "corpus/sutra_corpus.h"
#include "support/fuzz_temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = morvena::fuzz::writeInput(data, size, "sutra.pni");
    morvena::SutraCorpus corpus;
    morvena::LoadOptions options;
    options.loadWordIndex = false;
    morvena::LoadOutcome outcome = morvena::loadSutraFile(corpus, path, options);
    // A refused file is a normal end; records are read only after a successful load.
    if (!outcome.ok())
        return 0;
    // Sūtra numbers start at 1, so the last is sutraCount() itself. The values are dropped: the
    // reads only have to complete.
    for (int n = 1; n <= corpus.sutraCount(); ++n) {
        (void)corpus.romanFields(n);
        (void)corpus.dvnFields(n);
        (void)corpus.kaumudiNumbers(n);
    }
    // Every entry must name a loaded sūtra; with a count of 0, any entry at all traps.
    for (int id = 0; id < morvena::kIndexListCount; ++id)
        for (const auto& entry : corpus.indexList(static_cast<morvena::IndexListId>(id)))
            if (entry.sutra < 1 || entry.sutra > corpus.sutraCount())
                __builtin_trap();
    return 0;
}
