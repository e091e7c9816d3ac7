/*
 * Drives the whole program through its lexicon windows with simulated mouse and key events and
 * checks what the user would see. Each test gets a freshly started browser from the fixture, opens
 * a tool window through the application object, and follows one path from there: from a gana's
 * reference to the browser and back, from a word of a gana to its declension, or into the Amara
 * index and out again. The windows are looked up by command and cast to their concrete types, so a
 * null result means the tool did not open.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "tools/lexicon/lexicon_fixtures.h"
#include "script/display_codec.h"
#include "shell/browser_interaction.h"
#include "tools/declension/frm_shabda.h"
#include "tools/lexicon/amara_index.h"
#include "tools/lexicon/frm_gana.h"

using namespace morvena;
using namespace morvena::testing;

namespace {

// The whole program on the sample data, with the lexicon files the build writes beside it.
class LexiconInProgram : public ::testing::Test {
protected:
    // The data and the lexicon files have to be in the program folder before the browser starts,
    // because the working copies are unpacked at start-up.
    void SetUp() override
    {
        putSampleData(run.programDir);
        // The tables with the list of their digests, as the build ships them.
        for (const char* name : {"ganapatha.cse", "amarakosha.cse", "lexicon.sha256"})
            std::filesystem::copy_file(std::filesystem::path(MORVENA_BIN_DIR) / name, run.programDir / name);
        b = run.startBrowser(1200, 800);
        ASSERT_NE(b, nullptr);
        app = run.app.get();
    }
    // app is still null when SetUp stopped at its assertion, and then there is nothing to shut
    // down.
    void TearDown() override
    {
        if (app)
            app->shutdown();
    }
    // Reaches the gana window by way of the declension window's menu action, so that window is
    // open too when a test begins.
    frmGana* gana()
    {
        auto* shabda = qobject_cast<frmShabda*>(app->openTool(Command::Shabdarupa));
        EXPECT_NE(shabda, nullptr);
        shabda->mGana->trigger(); // the Śabdarūpa window's "Ganapatha" item
        QApplication::processEvents();
        return qobject_cast<frmGana*>(app->toolWindow(Command::Ganapatha));
    }
    // Rows count from 1 here and from 0 in the model, while columns are the same in both: row 1,
    // column 4 clicks model index (0, 4).
    void clickCell(GridAdapter* g, int row, int col, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, g->visualRect(g->model()->index(row - 1, col)).center());
        QApplication::processEvents();
    }

    // run owns the application; app is only a borrowed pointer into it.
    AppRun run;
    frmSutra* b = nullptr;
    MorvenaApp* app = nullptr;
};

TEST_F(LexiconInProgram, AGanasSutraInTheBrowserAndBack)
{
    frmGana* w = gana();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(run.prompter.asked.empty()); // the working copy was unpacked at start-up
    ASSERT_EQ(w->fgGana->dataRowCount(), 262);

    clickCell(w->fgGana, 1, 4, Qt::ControlModifier); // sarvādi's Ref: 1.1.027
    BrowserInteraction* jumps = b->interaction();
    ASSERT_TRUE(jumps->pbBack()->isVisible());
    EXPECT_EQ(jumps->pbBack()->toolTip(), QStringLiteral("Back to Ganapatha"));
    EXPECT_EQ(b->referenceLabel()->caption(), QStringLiteral("Rurire: 1.1.027"));

    QTest::mouseClick(jumps->pbBack(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(jumps->pbBack()->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), w);
}

TEST_F(LexiconInProgram, AWordOfAGanaIsDeclinedInTheShabdarupaWindow)
{
    frmGana* w = gana();
    ASSERT_NE(w, nullptr);
    w->fgGana->setCurrentCell(1, 2);
    w->showGDetail();
    clickCell(w->fgGanaW, 1, 2); // sarva
    // Taken before the double click, which hides this window.
    saveShot(w, QStringLiteral("program-ganapatha"));
    // Model row 0 is the row that clickCell calls 1, so this hits the same word.
    QTest::mouseDClick(w->fgGanaW->viewport(), Qt::LeftButton, {},
                       w->fgGanaW->visualRect(w->fgGanaW->model()->index(0, 2)).center());
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    auto* shabda = qobject_cast<frmShabda*>(app->toolWindow(Command::Shabdarupa));
    ASSERT_NE(shabda, nullptr);
    EXPECT_EQ(shabda->wordText(), "sarva");
    // The three genders: the prompt asks which.
    EXPECT_EQ(shabda->genderTipText().toStdString(),
              "Select a Gender\r\n\r\nM = Masculine\r\nF = Feminine\r\nN = Neuter\r\n\r\nand Hit Enter.");
    // Return without typing a letter first yields the masculine form.
    QTest::keyClick(shabda->pbShabda, Qt::Key_Return);
    EXPECT_EQ(shabda->cellText(1).trimmed(), QString::fromUtf8("sarvaḥ"));
}

TEST_F(LexiconInProgram, TheAmaraIndexItemOfTheShabdarupaWindowOpensTheIndex)
{
    auto* shabda = qobject_cast<frmShabda*>(app->openTool(Command::Shabdarupa));
    ASSERT_NE(shabda, nullptr);
    ASSERT_TRUE(shabda->mAmaraIndex->isEnabled());
    shabda->mAmaraIndex->trigger();
    auto* popups = shabda->findChild<AmaraIndexPopups*>();
    ASSERT_NE(popups, nullptr);
    EXPECT_TRUE(popups->indexShown());
    EXPECT_GE(popups->fgAmaraIdx->dataRowCount(), 300);
    shabda->coAmara->setEditText(QStringLiteral("deva"));
    popups->mPopSynony_Click();
    saveShot(shabda, QStringLiteral("program-amarakosha"));
    // With the synonyms put away, the Esc checks below concern the index alone.
    popups->hideSynonyms();
    // Esc in the word box puts the index away.
    shabda->coAmara->setFocus();
    QTest::keyClick(shabda->coAmara->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(popups->indexShown());
    // So does Esc in the window's table.
    shabda->mAmaraIndex->trigger();
    // Without this check the last expectation would also pass if the index had never reopened.
    ASSERT_TRUE(popups->indexShown());
    QTest::keyClick(shabda, Qt::Key_Escape);
    EXPECT_FALSE(popups->indexShown());
}

} // namespace
