// Saving the results of a full Sandhi window (500 results, each with eight detail and four brief
// step rows of the size a derivation writes) to a Sandhi Results File and opening it again.

#include "engine/sandhi_results.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes 500 made-up results to one temporary file and reads them back, both within each timed
// pass. row() joins the fields of a step row with the byte 0xA0, and fullWindow() uses it to fill
// each result with its detail and brief rows before the timing starts. A failed write or read, or
// a wrong number of results, ends the benchmark with an error instead of a time.
std::string row(std::initializer_list<std::string> fields)
{
    std::string r;
    for (const std::string& f : fields) {
        // The separator is written only once the row has text, so the first field must not be
        // empty; the rows below start with a label.
        if (!r.empty())
            r += '\xA0';
        r += f;
    }
    return r;
}

std::vector<morvena::SandhiResultItem> fullWindow()
{
    std::vector<morvena::SandhiResultItem> items;
    for (int i = 0; i < 500; ++i) {
        morvena::SandhiResultItem item;
        // Results 0, 3, 6 and so on are checked, 167 of the 500, so both states are saved.
        item.checked = i % 3 == 0;
        const std::string first = "deva" + std::to_string(i), second = "indra";
        item.pair = first + " + " + second;
        item.result = first + "ndra";
        // The breaks in the literal end the hex escapes before "d" and "a", which are hex digits
        // themselves.
        const std::string sutraE = "\xE1" "d gu\xF5" "a\xF2. vøddhir eci. iko ya\xF5 aci.";
        const std::string sutraD = "D\xF2\xF2o d \x7C\xF2\x66\x43\xF2\xEB\x7A \x4A\xF2\x3D\xF2\x65\xFE\x68";
        for (int s = 1; s <= 8; ++s) {
            // Detail labels run from "A1" to "H1", the brief ones below from "A" to "D".
            const std::string label = std::string(1, static_cast<char>('A' + s - 1)) + "1";
            item.detailRows.push_back(row({label, item.result, item.pair, "a,\xE1 + ac* = #guna", "a + i = e", item.result,
                                           "6.1.087", "69/27", sutraE, sutraD, s % 2 ? "True" : "False"}));
        }
        for (int s = 1; s <= 4; ++s) {
            const std::string label(1, static_cast<char>('A' + s - 1));
            item.briefRows.push_back(row({label, item.pair, "a,\xE1 + ac* = #guna", "a + i = e", item.result, "6.1.087",
                                          "69/27", sutraE, sutraD}));
        }
        items.push_back(std::move(item));
    }
    return items;
}

void BM_SandhiResultsSaveAndOpen500(benchmark::State& state)
{
    const auto items = fullWindow();
    // The process id in the name keeps benchmark runs at the same time from writing to one file.
    const fs::path file = fs::temp_directory_path() / ("morvena-bench-" + std::to_string(::getpid()) + ".srf");
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string error;
        if (!morvena::writeSandhiResultsFile(file, items, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        std::vector<morvena::SandhiResultItem> back;
        if (!morvena::readSandhiResultsFile(file, back, &error) || back.size() != items.size()) {
            state.SkipWithError("the results did not come back");
            break;
        }
        benchmark::DoNotOptimize(back.data());
        bytes = fs::file_size(file);
    }
    state.counters["file_kb"] = static_cast<double>(bytes) / 1024.0;
    // Reached after a failure too, since the loop is left by break; the error code keeps a failed
    // removal from throwing.
    std::error_code ec;
    fs::remove(file, ec);
}
BENCHMARK(BM_SandhiResultsSaveAndOpen500)->Unit(benchmark::kMillisecond);

} // namespace
