#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include "script/display_codec.h"
#include "shell/browser_interaction.h"
#include "shell/shell_fixtures.h"
#include "tools/declension/frm_shabda.h"

using namespace morvena;
using namespace morvena::testing;

// The program as the user meets it: the browser's Śabdarūpa command opens the window, a step's
// sūtra opens in the browser and the back button returns.
TEST(ShabdarupaInTheProgram, TheCommandOpensTheWindowAndAStepJumpsToItsSutra)
{
    AppRun run;
    putSampleData(run.programDir);
    frmSutra* b = run.startBrowser(1280, 900);
    ASSERT_NE(b, nullptr);
    QAction* command = b->action(Command::Shabdarupa);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    QApplication::processEvents();
    auto* w = qobject_cast<frmShabda*>(run.app->toolWindow(Command::Shabdarupa));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow()); // a window of its own, not inside the parent window
    EXPECT_EQ(w->windowTitle(), "Shabdarupa");
    EXPECT_EQ(openShabdarupa(*run.app), w); // a second use brings the same window forward

    w->setWordText(iastToRoman("rāma"));
    w->selectGender(Gender::Masculine);
    w->shabdaCommand();
    w->lblResult_Click(10); // rāmeṇa
    w->lblResult_Click(10); // the detail grid
    GridAdapter& grid = *w->views()->fgSandhiDetails;
    int row = 0;
    for (int r = 1; r <= grid.dataRowCount(); ++r)
        if (grid.text(r, 6) == "6.1.087")
            row = r;
    ASSERT_GT(row, 0) << "no step of 6.1.087";
    saveShot(w, QStringLiteral("shabda-ramena-detail"));

    const SutraCorpus& corpus = run.app->state().corpus;
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row - 1, 6)).center());
    QApplication::processEvents();
    const int shown = run.app->state().browser.curSutra;
    EXPECT_EQ(corpus.reference(shown), "6.1.087");
    BrowserInteraction* jumps = b->interaction();
    ASSERT_TRUE(jumps->pbBack()->isVisible());
    EXPECT_EQ(jumps->pbBack()->toolTip(), "Back to Shabdarupa");
    QTest::mouseClick(jumps->pbBack(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(jumps->pbBack()->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), w);

    // Closing the window ends it; the command makes a new one that still knows the word.
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(run.app->toolWindow(Command::Shabdarupa), nullptr);
    frmShabda* again = openShabdarupa(*run.app);
    ASSERT_NE(again, nullptr);
    again->setWordText(iastToRoman("rāma"));
    again->shabdaCommand();
    EXPECT_EQ(again->derivationsRun(), 0);
    EXPECT_EQ(again->cellText(10).trimmed(), QString::fromUtf8("rāmeṇa"));
}
