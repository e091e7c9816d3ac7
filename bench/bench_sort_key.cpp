// Sort-key throughput: every sūtra title of a full generated corpus keyed and sorted, as the loader
// does to build the alphabetical index.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "corpus/sutra_corpus.h"
#include "corpus/sutra_file.h"
#include "corpus/synthetic_corpus.h"
#include "script/sort_key.h"

namespace {

// The index captions of the 4,500 sūtras of the generated corpus: the first line of each Roman
// sūtra text, cut as the index lists show it.
const std::vector<std::string>& sutraTitles()
{
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> list;
        for (const morvena::SutraRecordPair& sutra : morvena::makeSyntheticSutras()) {
            if (!sutra.roman.empty())
                list.push_back(morvena::makeIndexCaption(morvena::romanRecordField(sutra.roman, 1), false));
        }
        return list;
    }();
    return titles;
}

void BM_KeyAndSortTitles(benchmark::State& state)
{
    morvena::fillSortKeyTable();
    std::vector<std::string> titles = sutraTitles();
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    keyed.reserve(titles.size());
    for (auto _ : state) {
        keyed.clear();
        for (std::uint32_t i = 0; i < titles.size(); ++i)
            keyed.emplace_back(morvena::makeSortKey(titles[i], false), i);
        std::sort(keyed.begin(), keyed.end());
        benchmark::DoNotOptimize(keyed.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * titles.size()));
    state.counters["titles"] = static_cast<double>(titles.size());
}
BENCHMARK(BM_KeyAndSortTitles)->Unit(benchmark::kMicrosecond);

void BM_MakeSortKeyOnly(benchmark::State& state)
{
    morvena::fillSortKeyTable();
    std::vector<std::string> titles = sutraTitles();
    for (auto _ : state) {
        for (std::string& title : titles)
            benchmark::DoNotOptimize(morvena::makeSortKey(title, false));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * titles.size()));
}
BENCHMARK(BM_MakeSortKeyOnly)->Unit(benchmark::kMicrosecond);

} // namespace
