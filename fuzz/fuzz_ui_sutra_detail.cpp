// A sūtra file that loads may still hold anything inside its fields. Selecting a sūtra tidies its
// fields, composes the detail pane's RTF from them and reads that into the pane: each of those
// steps, and reading the pane's text back, must take any bytes.
#include <QApplication>

#include <cstdint>
#include <cstdlib>

#include "corpus/sutra_corpus.h"
#include "support/fuzz_temp_file.h"
#include "views/detail_pane.h"
#include "views/sutra_view.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = morvena::fuzz::writeInput(data, size, "sutra.pni");
    morvena::SutraCorpus corpus;
    morvena::LoadOptions options;
    options.loadWordIndex = false;
    if (!morvena::loadSutraFile(corpus, path, options).ok())
        return 0;
    morvena::DetailPane pane;
    morvena::SutraView view(&corpus, &pane);
    // The first sūtras, the last, and both pane states.
    const int count = corpus.sutraCount();
    for (int n : {1, 2, 3, count / 2, count - 1, count}) {
        if (n < 1 || n > count)
            continue;
        pane.setLocked(n % 2 == 0);
        view.zoomLevel = 1 + n % 5;
        view.selectSutra(n);
        (void)pane.paneText();
    }
    return 0;
}
