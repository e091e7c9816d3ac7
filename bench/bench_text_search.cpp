// The text search over a full-size generated corpus (4,500 sūtras) and over the shipped sūtra file:
// time to the hit list (snapshot of the records and the scan) and to the report RTF built, for a
// rare and a common word in the sūtra texts and in the Kāśikā, the largest view. Beside each hit
// list, BM_Memmem_* is the yardstick: one plain memmem over each searched view, the least any
// search of the same bytes does.

#include "search_bench_data.h"

#include "corpus/sutra_corpus.h"
#include "corpus/synthetic_corpus.h"
#include "corpus/text_search.h"
#include "script/display_codec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace morvena::bench {

namespace fs = std::filesystem;

namespace {
// Measures the text search against two corpora, a generated one and the shipped file, each loaded
// on first use and kept for the rest of the process. pickWords() finds the words to search by
// running the real search over candidates from the word index, and wordsOf() and shippedWords()
// keep its answers. The small BM_ functions choose topic, word and report; run() and shipped()
// pass these to runOn(), which times the search, while the yardstick functions pass the same words
// to memmemOn(). Loading and word choice happen before the timed loops.
Words pickWords(const SutraCorpus& corpus, int topic, std::size_t firstWords);
}

// Writes the corpus to a directory of its own, loads it and deletes the directory again, so later
// calls need only the object in memory. That object is never freed, which keeps the returned
// reference valid until the process ends. A failure aborts the program, because the benchmarks on
// this corpus would have nothing to search.
const SutraCorpus& fullCorpus()
{
    static const SutraCorpus* corpus = [] {
        const fs::path dir = fs::temp_directory_path() / ("morvena-bench-search-" + std::to_string(::getpid()));
        std::string error;
        if (!writeSyntheticCorpus(dir, {}, &error))
            std::abort();
        auto* c = new SutraCorpus;
        LoadOptions options;
        // pickWords() draws its candidates from the word index.
        options.loadWordIndex = true;
        if (!loadSutraFile(*c, dir / "sutra.pni", options).ok())
            std::abort();
        std::error_code ec;
        fs::remove_all(dir, ec);
        return c;
    }();
    return *corpus;
}

// The first call for a topic runs up to 300 searches; later ones return the kept words. The
// separate flag marks a topic as done even if no word was found, so the searches are not repeated.
const Words& wordsOf(int topic)
{
    static Words cache[kWordTopicCount];
    static bool done[kWordTopicCount] = {};
    if (!done[topic]) {
        cache[topic] = pickWords(fullCorpus(), topic, 300);
        done[topic] = true;
    }
    return cache[topic];
}

namespace {

// Takes the snapshot once and searches it for each of the first firstWords entries. The rare word
// is the one with the fewest hits above zero, the common word the one with the most.
Words pickWords(const SutraCorpus& corpus, int topic, std::size_t firstWords)
{
    const auto snap = TextSearchSnapshot::take(corpus, kSearchTopics[topic]);
    TextSearchOptions options;
    // Only the hit count matters here, and building a report for each candidate would be wasted
    // work.
    options.buildReport = false;
    // A topic with no word list of its own borrows the list of topic 0; the hits are still counted
    // in the topic asked for.
    const auto& list = corpus.wordIndex().wordsE[topic].empty() ? corpus.wordIndex().wordsE[0]
                                                                 : corpus.wordIndex().wordsE[topic];
    Words w;
    // Starts above any real count, so the first word that qualifies replaces it.
    w.rareHits = 1 << 30;
    const std::size_t n = std::min<std::size_t>(list.size(), firstWords);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string word = list[i].substr(1); // entries start with a blank
        if (word.size() < 2)
            continue;
        const int hits = runTextSearch(snap, word, options).count;
        // The comparison is strict, so the earlier word wins a tie: hits of 4, 1 and 1 leave the
        // second word as the rare one. It needs at least three bytes, while the common word may
        // have two.
        if (hits > 0 && hits < w.rareHits && word.size() >= 3)
            w.rare = word, w.rareHits = hits;
        if (hits > w.commonHits)
            w.common = word, w.commonHits = hits;
    }
    return w;
}

} // namespace

// Unlike the generated corpus, this one may be absent. Null is then kept as the answer, and the
// benchmarks that use it are skipped with an error while the others still run.
const SutraCorpus* shippedCorpus()
{
    static const SutraCorpus* corpus = []() -> const SutraCorpus* {
        const fs::path file = fs::path(MORVENA_BIN_DIR) / "sutra.pni";
        if (!fs::exists(file))
            return nullptr;
        auto* c = new SutraCorpus;
        if (!loadSutraFile(*c, file).ok())
            return nullptr;
        return c;
    }();
    return corpus;
}

const Words& shippedWords()
{
    // Without the file both words stay empty. The limit of 100,000 lets far more of the word list
    // be tried than the 300 entries used for the generated corpus.
    static const Words words = shippedCorpus() ? pickWords(*shippedCorpus(), 0, 100000) : Words{};
    return words;
}

} // namespace morvena::bench

namespace {

using namespace morvena;
using morvena::bench::fullCorpus;
using morvena::bench::Words;
using morvena::bench::wordsOf;

void runOn(benchmark::State& state, const SutraCorpus* corpus, int topic, const std::string& word, bool report)
{
    // Must come before the loop, which dereferences the corpus. It catches both a missing file and
    // a topic for which pickWords() found nothing.
    if (!corpus || word.empty()) {
        state.SkipWithError("no corpus or no word to search");
        return;
    }
    TextSearchOptions options;
    options.buildReport = report;
    std::size_t bytes = 0;
    int hits = 0;
    for (auto _ : state) {
        // Taken anew in each pass, because the time to the hit list includes the snapshot of the
        // records.
        const auto snap = TextSearchSnapshot::take(*corpus, kSearchTopics[topic]);
        const auto result = runTextSearch(snap, word, options);
        hits = result.count;
        bytes = result.reportRtf.size();
        benchmark::DoNotOptimize(result.hitLines.data());
    }
    state.counters["hits"] = hits;
    state.counters["report_kB"] = static_cast<double>(bytes) / 1024.0;
    state.SetLabel(romanToIast(word));
}

// One memmem over each view the search reads, the views found once before the timing.
void memmemOn(benchmark::State& state, const SutraCorpus* corpus, int topic, const std::string& word)
{
    if (!corpus || word.empty()) {
        state.SkipWithError("no corpus or no word to search");
        return;
    }
    // Stays in scope for the whole timing, since the views collected below may point into its
    // text.
    const auto snap = TextSearchSnapshot::take(*corpus, kSearchTopics[topic]);
    std::vector<std::string_view> views;
    // Items not marked searchable are left out, so the yardstick does not cover bytes the search
    // would pass over.
    for (const SearchItem& item : snap.items())
        if (item.searchable)
            views.push_back(snap.text(item));
    int hits = 0;
    for (auto _ : state) {
        // Reset so that the counter reports one pass, not the sum of all passes.
        hits = 0;
        // memmem stops at the first match, so a view adds at most 1 to hits however often it holds
        // the word.
        for (const std::string_view v : views)
            hits += ::memmem(v.data(), v.size(), word.data(), word.size()) != nullptr;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetLabel(romanToIast(word));
}

// wordsOf() is called before runOn() enters its loop, so the searches that choose the word are not
// timed.
void run(benchmark::State& state, int topic, bool common, bool report)
{
    const Words& w = wordsOf(topic);
    runOn(state, &fullCorpus(), topic, common ? w.common : w.rare, report);
}

// Uses the same cached words as run(), which makes the two times comparable.
void yardstick(benchmark::State& state, int topic, bool common)
{
    const Words& w = wordsOf(topic);
    memmemOn(state, &fullCorpus(), topic, common ? w.common : w.rare);
}

// Topic 0 is fixed here because shippedWords() picked its words in that topic.
void shipped(benchmark::State& state, bool common, bool report)
{
    const Words& w = morvena::bench::shippedWords();
    runOn(state, morvena::bench::shippedCorpus(), 0, common ? w.common : w.rare, report);
}

void shippedYardstick(benchmark::State& state, bool common)
{
    const Words& w = morvena::bench::shippedWords();
    memmemOn(state, morvena::bench::shippedCorpus(), 0, common ? w.common : w.rare);
}

// The arguments after the state are the topic (0 for the sūtra texts, 2 for the Kāśikā), then
// common or rare word, then whether the report is built; the yardsticks have no report, and the
// shipped ones no topic.
void BM_HitList_Sutra_Rare(benchmark::State& s) { run(s, 0, false, false); }
void BM_HitList_Sutra_Common(benchmark::State& s) { run(s, 0, true, false); }
void BM_HitList_Kashika_Rare(benchmark::State& s) { run(s, 2, false, false); }
void BM_HitList_Kashika_Common(benchmark::State& s) { run(s, 2, true, false); }
void BM_Memmem_Sutra_Rare(benchmark::State& s) { yardstick(s, 0, false); }
void BM_Memmem_Sutra_Common(benchmark::State& s) { yardstick(s, 0, true); }
void BM_Memmem_Kashika_Rare(benchmark::State& s) { yardstick(s, 2, false); }
void BM_Memmem_Kashika_Common(benchmark::State& s) { yardstick(s, 2, true); }
void BM_HitList_Shipped_Rare(benchmark::State& s) { shipped(s, false, false); }
void BM_HitList_Shipped_Common(benchmark::State& s) { shipped(s, true, false); }
void BM_Memmem_Shipped_Rare(benchmark::State& s) { shippedYardstick(s, false); }
void BM_Memmem_Shipped_Common(benchmark::State& s) { shippedYardstick(s, true); }
void BM_Report_Shipped_Common(benchmark::State& s) { shipped(s, true, true); }
void BM_Report_Sutra_Rare(benchmark::State& s) { run(s, 0, false, true); }
void BM_Report_Sutra_Common(benchmark::State& s) { run(s, 0, true, true); }
void BM_Report_Kashika_Rare(benchmark::State& s) { run(s, 2, false, true); }
void BM_Report_Kashika_Common(benchmark::State& s) { run(s, 2, true, true); }

// Whichever benchmark runs first on a corpus pays for loading it and choosing the words, outside
// its measured time. This holds for a filtered run as well, so no benchmark depends on another
// having run before.
BENCHMARK(BM_HitList_Sutra_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitList_Sutra_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitList_Kashika_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitList_Kashika_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmem_Sutra_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmem_Sutra_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmem_Kashika_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmem_Kashika_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitList_Shipped_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitList_Shipped_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmem_Shipped_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmem_Shipped_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Shipped_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Sutra_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Sutra_Common)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Kashika_Rare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_Kashika_Common)->Unit(benchmark::kMillisecond);

} // namespace
