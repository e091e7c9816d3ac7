// The lexicon tables in the core library: reading a full Amarakośa table and building its index
// (sort, numbering, group meanings), and building the Gaṇapāṭha grid and word lists.

#include "lexicon_bench_data.h"

#include <benchmark/benchmark.h>

namespace {

using namespace morvena;

void AmaraIndexBuild(benchmark::State& state)
{
    const std::string bytes = bench::amaraTable(static_cast<int>(state.range(0)));
    std::size_t rows = 0;
    for (auto _ : state) {
        const LexiconTable table = LexiconTable::parse(bytes, kAmaraLayout);
        const std::vector<AmaraIndexRow> index = buildAmaraIndex(table, amaraColumnsOf(table));
        rows = index.size();
        benchmark::DoNotOptimize(index.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(AmaraIndexBuild)->Arg(15000)->Unit(benchmark::kMillisecond);

void GanaGridBuild(benchmark::State& state)
{
    const std::string bytes = bench::ganaTable();
    std::size_t rows = 0;
    for (auto _ : state) {
        const GanaGrid grid = buildGanaGrid(LexiconTable::parse(bytes, kGanaLayout));
        rows = grid.rows.size();
        benchmark::DoNotOptimize(grid.wordLists.data());
    }
    state.counters["ganas"] = static_cast<double>(rows);
}
BENCHMARK(GanaGridBuild)->Unit(benchmark::kMillisecond);

} // namespace
