/*
 * Drives the Sandhi command through a whole running program, from the browser's menu item to the
 * tool window, its result list and its step grids. The fixture fills the program folder and starts
 * the browser; a test then triggers the command, fetches the window with toolWindow and works in
 * it with keys and clicks. Questions are answered from the script in run.prompter, which also
 * records them, so a test can prove that one was asked or that none was. Closing a window only
 * hides it, and the tests of reopening and of ending the program build on that.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

#include "controls/grid_adapter.h"
#include "platform/session_logout.h"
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

// gtest builds this fixture anew for each test, so the program run and the record of questions
// start fresh. SetUp only stores what startBrowser returns, which is why the tests assert that
// browser is not null before using it.
class SandhiCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user's own examples of this test run, never the real user's.
        QStandardPaths::setTestModeEnabled(true);
        // Asked only after test mode is on, since Qt then answers with its test location; asked
        // earlier, the removal below would hit the real user's file.
        const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Examples left by an earlier run must not reach this one. A missing file is no error:
        // remove then just returns false.
        std::filesystem::remove(std::filesystem::path(userData.toStdString()) / kSandhiExamplesFileName);
        putSampleData(run.programDir);
        // Without copy options copy_file throws if the target exists, so no earlier step may put a
        // file of this name in the program folder.
        std::filesystem::copy_file(std::filesystem::path(MORVENA_BIN_DIR) / kSandhiExamplesFileName,
                                   run.programDir / kSandhiExamplesFileName);
        // Comes last so that the data and examples are in place when the program starts.
        browser = run.startBrowser(1000, 700);
    }
    void TearDown() override { QStandardPaths::setTestModeEnabled(false); }

    AppRun run;
    frmSutra* browser = nullptr;
};

// Derives a pair in a window as the user does: typed, then Enter.
void derive(frmSandhi* w, const char* pair)
{
    // Replaces whatever the box held, so a second call does not add to the first pair. The text is
    // read as UTF-8.
    w->coFirst->setEditText(QString::fromUtf8(pair));
    w->coFirst->lineEdit()->setFocus();
    QTest::keyClick(w->coFirst, Qt::Key_Return);
}

QStringList windowMenuCaptions(MorvenaApp& app)
{
    // The captions keep their "&" marks. The menu stays filled after the call, so a caller can
    // trigger its actions by the same positions.
    QStringList out;
    app.fillWindowMenu();
    for (QAction* a : app.windowMenu()->actions())
        out << a->text();
    return out;
}

TEST_F(SandhiCommand, TheCommandShowsTheCurrentWindowWithItsResultsAfterItWasClosed)
{
    ASSERT_NE(browser, nullptr);
    QAction* item = browser->action(Command::Sandhi);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    // A QPointer turns null when its window is destroyed, so the test can tell a hidden window
    // from a deleted one without touching freed memory.
    QPointer<frmSandhi> first = qobject_cast<frmSandhi*>(run.app->toolWindow(Command::Sandhi));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->number(), 1);
    EXPECT_TRUE(first->isWindow()) << "a top-level window beside the parent window";
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isMaximized());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Sandhi"));
    EXPECT_GE(first->coFirst->count(), 20);
    EXPECT_NE(first->coFirst->findText(QStringLiteral("deva + indra")), -1);
    derive(first, "deva + indra");
    ASSERT_EQ(first->lvSandhiResult->model()->rowCount(), 1);

    // Closing hides the window with its results; the command and the toolbar button show it again.
    EXPECT_TRUE(first->close());
    QApplication::processEvents();
    ASSERT_FALSE(first.isNull()) << "closing must not destroy the results";
    EXPECT_FALSE(first->isVisible());
    browser->pressToolbarButton(Command::Sandhi);
    QApplication::processEvents();
    // The same pointer and the one result still in the list show that the old window came back,
    // not a new one in its place.
    EXPECT_EQ(run.app->toolWindow(Command::Sandhi), first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->lvSandhiResult->model()->rowCount(), 1);
    item->trigger();
    SandhiTool* tool = run.app->parentWindow()->findChild<SandhiTool*>();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->windows().size(), 1u) << "the command never makes a second window";

    // Open New makes window 2, which the command then shows, until window 1 comes back.
    frmSandhi* second = tool->newWindowForOpenNew();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->number(), 2);
    // Window 1 is closed last, yet the command must bring back window 2: closing a window does not
    // make it the current one.
    second->close();
    first->close();
    QApplication::processEvents();
    item->trigger();
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());

    // The Window menu lists both, hidden or not, and brings back the one chosen.
    EXPECT_EQ(windowMenuCaptions(*run.app), (QStringList{QStringLiteral("&1 Sandhi"), QStringLiteral("&2 Sandhi")}));
    run.app->windowMenu()->actions().at(0)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(tool->currentWindow(), first.data());
    EXPECT_EQ(first->lvSandhiResult->model()->rowCount(), 1);
    // Closing windows with unsaved results asked nothing, because hiding them loses nothing.
    EXPECT_TRUE(run.prompter.asked.empty());
}

TEST_F(SandhiCommand, EndingTheProgramAsksAboutResultsThatWereNeverSaved)
{
    ASSERT_NE(browser, nullptr);
    // Nothing derived: the program ends without a question.
    browser->action(Command::Sandhi)->trigger();
    auto* w = qobject_cast<frmSandhi*>(run.app->toolWindow(Command::Sandhi));
    ASSERT_NE(w, nullptr);
    // mayExit only finds out whether the program could end; the program goes on running, so the
    // test can derive a pair next.
    EXPECT_TRUE(run.app->mayExit());
    EXPECT_TRUE(run.prompter.asked.empty());

    derive(w, "deva + indra");
    w->close(); // hidden, with its results
    QApplication::processEvents();

    // Cancel: the program goes on, the window back on screen with its results.
    run.prompter.answers = {PromptAnswer::Cancel};
    // Closing the parent window is a way to end the program. The refused close returns false and
    // must leave everything running.
    EXPECT_FALSE(run.app->parentWindow()->close());
    EXPECT_FALSE(run.app->isShutDown());
    ASSERT_EQ(run.prompter.questionsWith(PromptButtons::SaveDiscardCancel), 1);
    // The window was hidden when the question came, so the text has to say by number which one is
    // meant.
    EXPECT_NE(run.prompter.asked.back().text.find("Sandhi window 1"), std::string::npos);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lvSandhiResult->model()->rowCount(), 1);

    // Discard: the program ends.
    run.prompter.answers = {PromptAnswer::No};
    EXPECT_TRUE(run.app->parentWindow()->close());
    EXPECT_TRUE(run.app->isShutDown());
    // The count runs over the whole test: one question from the cancelled attempt and one from
    // this.
    EXPECT_EQ(run.prompter.questionsWith(PromptButtons::SaveDiscardCancel), 2);
}

// The session manager's side of a logout, as a test plays it.
class ScriptedLogout : public LogoutRequest {
public:
    explicit ScriptedLogout(bool leave) : leave_(leave) {}
    // Plays the manager's reply: false means that the program may not put a question to the user.
    bool allowsInteraction() override { return leave_; }
    void cancel() override { cancelled = true; }
    void release() override { released = true; }
    bool cancelled = false;
    bool released = false;

private:
    bool leave_;
};

// At a desktop logout the question about unsaved results is asked once the session manager gives
// leave; Cancel there keeps the program and asks the manager to cancel the logout, Discard ends
// the program as Exit does. Without leave nothing is asked and nothing ends.
TEST_F(SandhiCommand, ALogoutAsksAboutUnsavedResultsAndCancelThereCancelsIt)
{
    ASSERT_NE(browser, nullptr);
    browser->action(Command::Sandhi)->trigger();
    auto* w = qobject_cast<frmSandhi*>(run.app->toolWindow(Command::Sandhi));
    ASSERT_NE(w, nullptr);
    derive(w, "deva + indra");
    // Copied while the program runs, because the last case ends it and the folder is then checked
    // to be gone.
    const std::filesystem::path runFolder = run.app->state().env.runDir;
    ASSERT_TRUE(std::filesystem::exists(runFolder));
    // The cases share one program and one window with unsaved results, so the order matters: the
    // only case that ends the program must come last.
    const struct {
        bool leave;
        PromptAnswer answer;
        bool cancelled;
        bool ended;
    } cases[] = {
        {false, PromptAnswer::No, false, false},
        {true, PromptAnswer::Cancel, true, false},
        {true, PromptAnswer::No, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leave ? "with leave" : "without leave");
        const int before = run.prompter.questionsWith(PromptButtons::SaveDiscardCancel);
        // Assigning replaces the whole script, so the answer left unused by the case without leave
        // does not serve the next one.
        run.prompter.answers = {c.answer};
        ScriptedLogout logout(c.leave);
        answerLogout(logout, [this] { return run.app->exitProgram(); });
        EXPECT_EQ(run.prompter.questionsWith(PromptButtons::SaveDiscardCancel), before + (c.leave ? 1 : 0));
        EXPECT_EQ(logout.cancelled, c.cancelled);
        // Leave that was given is handed back whichever answer follows, so released matches leave
        // for Cancel and Discard alike.
        EXPECT_EQ(logout.released, c.leave);
        EXPECT_EQ(run.app->isShutDown(), c.ended);
        EXPECT_EQ(std::filesystem::exists(runFolder), !c.ended);
    }
}

TEST_F(SandhiCommand, DevaIndraShowsItsStepsInBothGrids)
{
    ASSERT_NE(browser, nullptr);
    browser->action(Command::Sandhi)->trigger();
    auto* w = qobject_cast<frmSandhi*>(run.app->toolWindow(Command::Sandhi));
    ASSERT_NE(w, nullptr);
    // The command opens the window maximized; it goes back to normal first so that the fixed size
    // below applies.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1280, 720);
    QApplication::processEvents();

    w->coFirst->setEditText(QStringLiteral("deva + indra"));
    w->coFirst->lineEdit()->setFocus();
    QTest::keyClick(w->coFirst->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(w->lvSandhiResult->model()->rowCount(), 1);
    EXPECT_EQ(w->lvSandhiResult->model()->index(0, 3).data().toString(), QStringLiteral("devendra"));
    EXPECT_EQ(w->tbResult->text(), QStringLiteral("devendra"));
    // Row 0 of a grid is its header, so the first step stands in row 1.
    EXPECT_EQ(w->fgSandhiShort->text(1, 0), QStringLiteral("A"));
    EXPECT_EQ(w->fgSandhiShort->text(1, 1), QStringLiteral("[deva + indra]"));
    EXPECT_EQ(w->fgSandhiShort->text(1, 5), QStringLiteral("6.1.087"));
    EXPECT_TRUE(w->fgSandhiShort->isVisible());
    testing::saveShot(w, QStringLiteral("sandhi-deva-indra-brief"));

    // The same item again: the detail grid, with the tick on the step of the final derivation.
    const QRect r = w->lvSandhiResult->visualRect(w->lvSandhiResult->model()->index(0, 0));
    // 200 pixels in from the row's left edge, the click chooses the item and stays off its check
    // box.
    QTest::mouseClick(w->lvSandhiResult->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 200, r.center().y()));
    EXPECT_TRUE(w->fgSandhiDetails->isVisible());
    EXPECT_EQ(w->fgSandhiDetails->text(1, 0), QStringLiteral("A1"));
    ASSERT_NE(w->fgSandhiDetails->cell(1, 1), nullptr);
    // The tick is a picture in the Ok column, so the test looks for the picture and not for a
    // text.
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
    // The window was made through the tool and not by the command, yet the program must already
    // give it as the command's window.
    EXPECT_EQ(run.app->toolWindow(Command::Sandhi), made);
    EXPECT_TRUE(made->isVisible());
}

} // namespace
} // namespace morvena
