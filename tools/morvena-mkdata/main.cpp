// morvena-mkdata: writes a data folder (sutra.pni and rurire.idx) with the program's own writers.
//
//   morvena-mkdata --out <folder> [--sutras <sutrapatha.tsv> [--numbers <kaumudi_numbers.tsv>]] <source.txt>...
//       the sample corpus: every sūtra of the sūtra table with its Kaumudī numbers, and the written
//       records of the source files laid over them (without a table: the written records alone)
//   morvena-mkdata --synthetic <count> <folder>       a generated corpus of <count> sūtras

#include "corpus/sample_source.h"
#include "corpus/synthetic_corpus.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: morvena-mkdata --out <folder> [--sutras <table.tsv> [--numbers <table.tsv>]] <source.txt>...\n"
                 "       morvena-mkdata --synthetic <count> <folder>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--synthetic") {
        int count = 0;
        const auto [end, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), count);
        if (ec != std::errc() || end != args[1].data() + args[1].size() || count < 1 || count > morvena::kMaxSutras) {
            std::fprintf(stderr, "morvena-mkdata: the count must be 1 to %d\n", morvena::kMaxSutras);
            return 2;
        }
        morvena::SyntheticCorpusOptions options;
        options.sutras = count;
        std::string error;
        if (!morvena::writeSyntheticCorpus(std::string(args[2]), options, &error)) {
            std::fprintf(stderr, "morvena-mkdata: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (args.size() >= 2 && args[0] == "--out") {
        morvena::SampleDataInputs inputs;
        std::size_t i = 2;
        for (; i + 1 < args.size() && (args[i] == "--sutras" || args[i] == "--numbers"); i += 2)
            (args[i] == "--sutras" ? inputs.sutraTable : inputs.numbersTable) = std::filesystem::path(args[i + 1]);
        inputs.sources.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
        if (inputs.sutraTable.empty() && inputs.sources.empty())
            return usage();
        std::string error;
        int count = 0;
        if (!morvena::buildSampleDataFolder(inputs, std::string(args[1]), &error, &count)) {
            std::fprintf(stderr, "morvena-mkdata: %s\n", error.c_str());
            return 1;
        }
        std::printf("morvena-mkdata: %d sūtras written to %s\n", count, std::string(args[1]).c_str());
        return 0;
    }
    return usage();
}
