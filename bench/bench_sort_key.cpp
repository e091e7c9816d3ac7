// Sort-key throughput: every sūtra title of a full corpus keyed and sorted, as the loader does to
// build the alphabetical index.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "script/sort_key.h"

namespace {

constexpr std::size_t kTitleCount = 4500;

// Roman titles shaped like sūtra texts: two to four words of syllables with aspirates, clusters,
// long vowels, diphthongs and the diacritic letters of the encoding; some start with a reference
// number or a bracket, some end in a visarga or anusvara.
std::vector<std::string> makeTitles()
{
    static const char* const onsets[] = {
        "k", "kh", "g", "gh", "c", "ch", "j", "jh", "\xFD", "\xFDh", "\xF0", "\xF0h", "\xF5", "t", "th", "d",
        "dh", "n", "p", "ph", "b", "bh", "m", "y", "r", "l", "v", "\xFF", "\xFA", "s", "h", "kt", "tr",
        "pr", "\xFF" "r", "st", "dv", "\xFE" "g", "\xF1" "c", "",
    };
    static const char* const vowels[] = {
        "a", "a", "a", "\xE1", "i", "\xE5", "u", "\xED", "\xF8", "e", "ai", "o", "au", "\xE1", "i",
    };
    static const char* const codas[] = {"", "", "", "", "\xF2", "\x9A", "t", "n", "s", "m"};

    std::mt19937 rng(4500);
    const auto pick = [&rng](const auto& table) {
        return table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(rng)];
    };
    const auto roll = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    std::vector<std::string> titles;
    titles.reserve(kTitleCount);
    for (std::size_t t = 0; t < kTitleCount; ++t) {
        std::string title;
        const int lead = roll(0, 9);
        if (lead == 0)
            title += std::to_string(roll(1, 8)) + "." + std::to_string(roll(1, 4)) + "." + std::to_string(roll(1, 200))
                + " ";
        else if (lead == 1)
            title += "(";
        const int words = roll(2, 4);
        for (int w = 0; w < words; ++w) {
            if (w > 0)
                title += ' ';
            const int syllables = roll(2, 5);
            for (int s = 0; s < syllables; ++s) {
                title += pick(onsets);
                title += pick(vowels);
            }
            title += pick(codas);
        }
        if (lead == 1)
            title += ")";
        titles.push_back(std::move(title));
    }
    return titles;
}

void BM_KeyAndSortTitles(benchmark::State& state)
{
    morvena::fillSortKeyTable();
    std::vector<std::string> titles = makeTitles();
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
    std::vector<std::string> titles = makeTitles();
    for (auto _ : state) {
        for (std::string& title : titles)
            benchmark::DoNotOptimize(morvena::makeSortKey(title, false));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * titles.size()));
}
BENCHMARK(BM_MakeSortKeyOnly)->Unit(benchmark::kMicrosecond);

} // namespace
