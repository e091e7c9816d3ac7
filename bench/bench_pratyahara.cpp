// Pratyāhāra generation as the window's load does it: all 305 names paired, keyed, sorted and
// marked, then each name written for both lists (the Roman name as kept, the Devanagari glyphs of
// the name without its star, and the screen text of both). Target: under 1 ms.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/pratyahara.h"
#include "script/shaper.h"
#include "script/sort_key.h"

namespace {

void BM_GeneratePratyaharasWithBothLists(benchmark::State& state)
{
    morvena::fillSortKeyTable();
    std::vector<std::string> roman;
    std::vector<std::string> dvn;
    for (auto _ : state) {
        const std::vector<std::string> names = morvena::generatePratyaharas();
        roman.clear();
        dvn.clear();
        for (const std::string& name : names) {
            roman.push_back(morvena::pratyaharaDisplayRoman(name));
            const std::string plain = morvena::withoutStar(name);
            benchmark::DoNotOptimize(morvena::convertToDvn(plain));
            dvn.push_back(morvena::pratyaharaDisplayDvn(name));
        }
        benchmark::DoNotOptimize(roman.data());
        benchmark::DoNotOptimize(dvn.data());
    }
    state.SetItemsProcessed(state.iterations() * morvena::kPratyaharaCount);
}
BENCHMARK(BM_GeneratePratyaharasWithBothLists)->Unit(benchmark::kMicrosecond);

void BM_ExpandEveryPratyahara(benchmark::State& state)
{
    const std::vector<std::string>& names = morvena::allPratyaharas();
    for (auto _ : state)
        for (const std::string& name : names)
            benchmark::DoNotOptimize(morvena::expandPratyahara(name));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(names.size()));
}
BENCHMARK(BM_ExpandEveryPratyahara)->Unit(benchmark::kMicrosecond);

} // namespace
