/*
 * Drives the Sandhi window inside the running program rather than alone. The fixture fills a
 * program folder and starts the browser on it; each test then triggers the Sandhi command and
 * fetches the window through toolWindow(), which gives the latest one opened. The tests check that
 * a further use adds a window, that a derivation fills the result list and both grids, and that a
 * window made by the tool itself is known to the program.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include "controls/grid_adapter.h"
#include "shell/frm_sutra.h"
#include "shell/parent_window.h"
#include "shell/shell_fixtures.h"
#include "tools/sandhi/frm_sandhi.h"
#include "tools/sandhi/sandhi_tool.h"
#include "tools/siddhi/siddhi_views.h"

namespace morvena {
namespace {

using testing::AppRun;
using testing::putSampleData;

class SandhiCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user's own examples of this test run, never the real user's.
        QStandardPaths::setTestModeEnabled(true);
        // Asked for only after test mode is on, since the mode changes the folder returned; the
        // other way round, the remove below would delete the real user's file.
        const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        std::filesystem::remove(std::filesystem::path(userData.toStdString()) / kSandhiExamplesFileName);
        // Comes before the copy below, which throws if the examples file is already in the folder.
        putSampleData(run.programDir);
        std::filesystem::copy_file(std::filesystem::path(MORVENA_BIN_DIR) / kSandhiExamplesFileName,
                                   run.programDir / kSandhiExamplesFileName);
        browser = run.startBrowser(1000, 700);
    }
    // The mode holds for the whole process, so it would otherwise leak into later tests.
    void TearDown() override { QStandardPaths::setTestModeEnabled(false); }

    AppRun run;
    frmSutra* browser = nullptr;
};

TEST_F(SandhiCommand, EachUseOpensANewWindowWithTheShippedExamples)
{
    ASSERT_NE(browser, nullptr);
    QAction* item = browser->action(Command::Sandhi);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    auto* first = qobject_cast<frmSandhi*>(run.app->toolWindow(Command::Sandhi));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isWindow()) << "a top-level window beside the parent window";
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isMaximized());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Sandhi"));
    // A lower bound, so that examples can be added without breaking the test.
    EXPECT_GE(first->coFirst->count(), 20);
    EXPECT_NE(first->coFirst->findText(QStringLiteral("deva + indra")), -1);

    browser->pressToolbarButton(Command::Sandhi);
    QApplication::processEvents();
    // The first window must outlive the second use: its example count is read again below.
    auto* second = qobject_cast<frmSandhi*>(run.app->toolWindow(Command::Sandhi));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->coFirst->count(), first->coFirst->count());
    EXPECT_TRUE(run.prompter.asked.empty());
}

TEST_F(SandhiCommand, DevaIndraShowsItsStepsInBothGrids)
{
    ASSERT_NE(browser, nullptr);
    browser->action(Command::Sandhi)->trigger();
    auto* w = qobject_cast<frmSandhi*>(run.app->toolWindow(Command::Sandhi));
    ASSERT_NE(w, nullptr);
    // The window opens maximized; a fixed size keeps the screenshots and the click below
    // independent of the screen.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1280, 720);
    QApplication::processEvents();

    w->coFirst->setEditText(QStringLiteral("deva + indra"));
    w->coFirst->lineEdit()->setFocus();
    QTest::keyClick(w->coFirst->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(w->lvSandhiResult->topLevelItemCount(), 1);
    EXPECT_EQ(w->lvSandhiResult->topLevelItem(0)->text(3), QStringLiteral("devendra"));
    EXPECT_EQ(w->tbResult->text(), QStringLiteral("devendra"));
    EXPECT_EQ(w->fgSandhiShort->text(1, 0), QStringLiteral("A"));
    EXPECT_EQ(w->fgSandhiShort->text(1, 1), QStringLiteral("[deva + indra]"));
    EXPECT_EQ(w->fgSandhiShort->text(1, 5), QStringLiteral("6.1.087"));
    EXPECT_TRUE(w->fgSandhiShort->isVisible());
    testing::saveShot(w, QStringLiteral("sandhi-deva-indra-brief"));

    // The same item again: the detail grid, with the tick on the step of the final derivation.
    const QRect r = w->lvSandhiResult->visualItemRect(w->lvSandhiResult->topLevelItem(0));
    // visualItemRect() is in viewport coordinates, so the click is sent to the viewport and not to
    // the tree widget.
    QTest::mouseClick(w->lvSandhiResult->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 200, r.center().y()));
    EXPECT_TRUE(w->fgSandhiDetails->isVisible());
    EXPECT_EQ(w->fgSandhiDetails->text(1, 0), QStringLiteral("A1"));
    ASSERT_NE(w->fgSandhiDetails->cell(1, 1), nullptr);
    EXPECT_FALSE(w->fgSandhiDetails->cell(1, 1)->picture.isNull());
    testing::saveShot(w, QStringLiteral("sandhi-deva-indra-detail"));
    EXPECT_TRUE(run.prompter.asked.empty());
}

TEST_F(SandhiCommand, OpenNewMakesTheWindowThroughTheProgram)
{
    ASSERT_NE(browser, nullptr);
    browser->action(Command::Sandhi)->trigger();
    auto* w = qobject_cast<frmSandhi*>(run.app->toolWindow(Command::Sandhi));
    ASSERT_NE(w, nullptr);
    SandhiTool* tool = run.app->parentWindow()->findChild<SandhiTool*>();
    ASSERT_NE(tool, nullptr);
    frmSandhi* made = tool->newWindowForOpenNew();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, w);
    // The new window has to replace w as the program's latest, just as one opened by the command
    // does.
    EXPECT_EQ(run.app->toolWindow(Command::Sandhi), made);
    EXPECT_TRUE(made->isVisible());
}

} // namespace
} // namespace morvena
