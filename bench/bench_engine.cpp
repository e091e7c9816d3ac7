// The rule engine: one pass of the rule table over a stem and an ending, whole declensions with all
// their step records, and sandhi of a pair of words. The declensions and the pairs report the heap
// allocations they make per form and per pair (allocs/form, allocs/pair).
#include <benchmark/benchmark.h>

#include "allocation_count.h"
// A pass of the table alone is reached through the engine tests' probe of single stages.
#include "../tests/engine/derivation_probe.h"

#include "engine/derivation.h"
#include "engine/engine.h"
#include "engine/rule_table.h"
#include "script/display_codec.h"

namespace {

using namespace morvena;

class NoAsker : public PadaAsker {
public:
    bool askIsPada(const PadaQuestion&) override { return false; }
};

// One pass over the table for "rāma + bhyām" (ending 11), as the driver runs it each cycle.
void BM_TablePass(benchmark::State& state)
{
    const RuleTable& table = ruleTable();
    for (auto _ : state) {
        Derivation d(table);
        test::DerivationProbe p(d);
        p.pair.shabdaMode = true;
        p.pair.endingNum = 11;
        p.pair.curGender = "m";
        p.pair.firstWord = "r\xE1ma";
        p.pair.secondWord = "bhy\xE1m";
        p.pair.entryFirstWord = p.pair.firstWord;
        p.applySutraTable();
        benchmark::DoNotOptimize(p.form.equation);
    }
    state.counters["rules/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(table.rules.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TablePass);

// The 24 forms of a stem with every detail and brief step record and their packed rows.
void BM_Declension(benchmark::State& state)
{
    static const char* const kStems[] = {"r\xE1ma", "hari", "guru", "phala", "sarva"};
    const char* stem = kStems[state.range(0)];
    const Gender gender = state.range(0) == 3 ? Gender::Neuter : Gender::Masculine;
    const Engine& engine = Engine::instance();
    bench::AllocationCount::start();
    for (auto _ : state) {
        Declension d = engine.decline(stem, gender);
        benchmark::DoNotOptimize(d.forms[23].form);
    }
    bench::AllocationCount::stop();
    const double forms = static_cast<double>(state.iterations()) * 24;
    state.SetLabel(romanToIast(stem));
    state.counters["forms/s"] = benchmark::Counter(forms, benchmark::Counter::kIsRate);
    state.counters["allocs/form"] = static_cast<double>(bench::AllocationCount::count()) / forms;
}
BENCHMARK(BM_Declension)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// One sandhi request with its step records.
void BM_SandhiPair(benchmark::State& state)
{
    static const char* const kPairs[][2] = {{"deva", "indra"}, {"iti", "api"}, {"r\xE1mas", "gacchati"}};
    const auto& pair = kPairs[state.range(0)];
    const Engine& engine = Engine::instance();
    NoAsker asker;
    bench::AllocationCount::start();
    for (auto _ : state) {
        FormResult r = engine.sandhi(pair[0], pair[1], asker);
        benchmark::DoNotOptimize(r.form);
    }
    bench::AllocationCount::stop();
    state.SetLabel(romanToIast(pair[0]) + " + " + romanToIast(pair[1]));
    state.counters["allocs/pair"] = static_cast<double>(bench::AllocationCount::count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SandhiPair)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
