#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "controls/grid_adapter.h"
#include "shell/frm_sutra.h"
#include "shell/shell_fixtures.h"
#include "tools/declension/frm_shabda.h"
#include "tools/lexicon/frm_dhatu.h"
#include "tools/lexicon/frm_dhatu_rupa.h"

namespace morvena::testing {
namespace {

// The program with the tables its build ships: the browser's Dhāturūpa command opens the
// conjugation window, whose menu opens the Dhātupāṭha on the unpacked working copies.
TEST(DhatuInTheProgram, BrowserCommandOpensTheConjugationWindowAndItsMenuTheDhatupatha)
{
    AppRun run;
    putSampleData(run.programDir);
    const fs::path bin = MORVENA_BIN_DIR;
    for (const char* f : {"dhatupatha.cse", "upadhatu.cse", "lexicon.sha256"})
        fs::copy_file(bin / f, run.programDir / f, fs::copy_options::overwrite_existing);
    frmSutra* browser = run.startBrowser(1200, 800);
    ASSERT_NE(browser, nullptr);

    QAction* dhaturupa = browser->action(Command::Dhaturupa);
    ASSERT_NE(dhaturupa, nullptr);
    EXPECT_TRUE(dhaturupa->isEnabled());
    dhaturupa->trigger();
    auto* rupa = qobject_cast<frmDhatuRupa*>(run.app->toolWindow(Command::Dhaturupa));
    ASSERT_NE(rupa, nullptr);
    EXPECT_EQ(rupa->windowTitle(), "Dhaturupa");

    rupa->dhatupathaAction()->trigger();
    auto* dhatu = qobject_cast<frmDhatu*>(run.app->toolWindow(Command::Dhatupatha));
    ASSERT_NE(dhatu, nullptr);
    EXPECT_EQ(dhatu->grid()->dataRowCount(), 2229);
    EXPECT_TRUE(run.prompter.asked.empty());

    // The conjugation window's script item is the declension window's switch too.
    rupa->mEngDev_Click();
    browser->action(Command::Shabdarupa)->trigger();
    auto* shabda = qobject_cast<frmShabda*>(run.app->toolWindow(Command::Shabdarupa));
    ASSERT_NE(shabda, nullptr);
    EXPECT_TRUE(shabda->devanagariMode());
    run.app->shutdown();
}

} // namespace
} // namespace morvena::testing
