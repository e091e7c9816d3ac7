// The lexicon windows as the user meets them: the Amarakośa index built from a 15,000-row table
// into its grid on the first "Amara Index", and the Gaṇapāṭha window reading its table and
// building its grid, word lists and column menu.

#include "bench_application.h"
#include "lexicon_bench_data.h"

#include "corpus/atomic_write.h"
#include "tools/lexicon/amara_index.h"
#include "tools/lexicon/frm_gana.h"

#include <QApplication>
#include <QComboBox>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace morvena;

// Each benchmark calls this before it makes a font or a widget, since both need a living
// QApplication.
void ensureApplication()
{
    bench::benchApplication();
}

std::filesystem::path benchFile(const std::string& name, const std::string& bytes)
{
    // The process id keeps two runs at the same time out of each other's tables.
    const auto dir = std::filesystem::temp_directory_path() / ("morvena-bench-lexicon-" + std::to_string(getpid()));
    // Succeeds as well when the folder is already there, so both benchmarks can share it.
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    writeFileBytes(path, bytes);
    return path;
}

LexiconFonts fonts()
{
    LexiconFonts f;
    f.roman = QFont(QStringLiteral("Noto Serif"), 14);
    f.dvn = QFont(QStringLiteral("Noto Serif Devanagari"), 14);
    return f;
}

void UiAmaraIndexOpen(benchmark::State& state)
{
    ensureApplication();
    const auto path = benchFile("amarakosha.tmp", bench::amaraTable(static_cast<int>(state.range(0))));
    QWidget host;
    host.resize(1200, 900);
    // The host window owns the box and deletes it.
    auto* box = new QComboBox(&host);
    box->setEditable(true);
    box->setGeometry(80, 10, 240, 27);
    int rows = 0;
    for (auto _ : state) {
        // Setup and popups are made anew in each pass because the setup is moved away and only a
        // fresh object's first click builds the index; their making and destruction are timed too.
        AmaraIndexSetup setup;
        setup.table = path;
        setup.fonts = fonts();
        AmaraIndexPopups popups(box, std::move(setup));
        popups.mAmaraIndex_Click();
        // Read here, as the popups end with the pass.
        rows = static_cast<int>(popups.rows().size());
    }
    state.counters["rows"] = rows;
}
// 15,000 headwords make 1,875 full groups of eight.
BENCHMARK(UiAmaraIndexOpen)->Arg(15000)->Unit(benchmark::kMillisecond);

void UiGanaWindowLoad(benchmark::State& state)
{
    ensureApplication();
    GanaWindowSetup setup;
    setup.table = benchFile("ganapatha.tmp", bench::ganaTable());
    setup.fonts = fonts();
    // Built once outside the timing, so the passes measure repeated loads into the same window.
    frmGana window(std::move(setup));
    window.resize(1400, 900);
    for (auto _ : state) {
        window.loadGanaToView();
        benchmark::DoNotOptimize(window.grid().rows.size());
    }
    state.counters["ganas"] = static_cast<double>(window.grid().rows.size());
}
BENCHMARK(UiGanaWindowLoad)->Unit(benchmark::kMillisecond);

} // namespace
