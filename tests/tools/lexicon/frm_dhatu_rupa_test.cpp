#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "tools/lexicon/dhatu_fixture.h"
#include "support/layout_keys.h"
#include "support/text_fit.h"
#include "tools/lexicon/frm_dhatu_rupa.h"

namespace morvena::testing {
namespace {

using DhatuRupaWindow = DhatuFixture;

TEST_F(DhatuRupaWindow, SetUpFollowsTheScript)
{
    for (bool devanagari : {false, true}) {
        *ctx_->devanagariMode = devanagari;
        auto* w = new frmDhatuRupa(*ctx_);
        w->resize(1200, 760);
        w->show();
        EXPECT_EQ(w->windowTitle(), "Dhaturupa");
        EXPECT_FALSE(w->viewMenu()->isEnabled());
        EXPECT_EQ(w->scriptAction()->text(), devanagari ? "Roman Script" : "Devanagari");
        GridAdapter* brief = w->siddhiShort();
        ASSERT_EQ(brief->columnCount(), 9);
        // The shown sūtra column is 5000 twips wide, or more where the grid has room for it.
        EXPECT_EQ(brief->columnWidthTwips(7) == 0, devanagari);
        EXPECT_EQ(brief->columnWidthTwips(8) == 0, !devanagari);
        EXPECT_GE(brief->columnWidthTwips(devanagari ? 8 : 7), 5000);
        EXPECT_EQ(w->siddhiDetails()->columnCount(), 10);
        EXPECT_EQ(w->tenseGrid(0)->title(1), "Singular");
        EXPECT_EQ(w->tenseGrid(0)->text(3, 0), "Third Person");
        EXPECT_EQ(w->tenseGrid(1)->text(1, 0), "First Person");
        EXPECT_EQ(w->tenseGrid(0)->columnWidthTwips(0), 1800);
        if (!devanagari)
            shoot(w, "dhaturupa");
        delete w;
    }
}

TEST_F(DhatuRupaWindow, ScriptItemFlipsTheSharedModeAndTheMenuOpensTheDhatupatha)
{
    auto* w = new frmDhatuRupa(*ctx_);
    int opened = 0;
    ctx_->openDhatupatha = [&opened] { ++opened; };
    ctx_->dhatuGridBuilt = true;
    w->mEngDev_Click();
    EXPECT_TRUE(*ctx_->devanagariMode);
    EXPECT_EQ(w->scriptAction()->text(), "Roman Script");
    w->mEngDev_Click();
    EXPECT_FALSE(*ctx_->devanagariMode);
    w->dhatupathaAction()->trigger();
    w->dhatupathaAction()->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(ctx_->dhatuGridBuilt) << "the next fill rebuilds the header";
    delete w;
}

// The View menu stays greyed (conjugation is not derived, so its grids stay empty) with the brief
// grid ticked and shown; that grid's columns reach its right edge (the sūtra column takes the room
// the others leave) at any width of the window.
TEST_F(DhatuRupaWindow, ViewMenuStaysGreyedAndTheBriefGridFillsItsFrame)
{
    auto* w = new frmDhatuRupa(*ctx_);
    w->show();
    EXPECT_FALSE(w->viewMenu()->isEnabled());
    EXPECT_EQ(w->siddhiShort()->geometry(), w->siddhiDetails()->geometry());
    EXPECT_TRUE(w->siddhiShort()->isVisible());
    EXPECT_FALSE(w->siddhiDetails()->isVisible());
    for (QSize size : {QSize(1600, 950), QSize(1024, 720)}) {
        w->setWindowState(Qt::WindowNoState);
        w->resize(size);
        QApplication::processEvents();
        GridAdapter* g = w->siddhiShort();
        int columns = 0;
        for (int c = 0; c < g->columnCount(); ++c)
            columns += g->columnWidth(c);
        EXPECT_LE(columns, g->viewport()->width()) << size.width();
        EXPECT_GE(columns, g->viewport()->width() - 12) << size.width();
    }
    delete w;
}

TEST_F(DhatuRupaWindow, RootBoxSelectsItsTextWhenItGetsTheFocus)
{
    auto* w = new frmDhatuRupa(*ctx_);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, 60000)) << "waited 60 s for the window to become active";
    QLineEdit* edit = w->rootBox()->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("gam"));
    w->menuBar()->setFocus();
    for (Qt::FocusReason reason : {Qt::OtherFocusReason, Qt::MouseFocusReason}) {
        edit->deselect();
        w->siddhiShort()->setFocus();
        edit->setFocus(reason);
        QTest::qWait(0);
        EXPECT_EQ(edit->selectedText(), "gam") << reason;
    }
    // A click into the box that brings the focus leaves the text selected too.
    w->siddhiShort()->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    QTest::qWait(0);
    EXPECT_EQ(edit->selectedText(), "gam");
    delete w;
}

// The roots entered before never complete a new one: Enter keeps exactly what was typed, and the
// earlier roots come back with the arrow keys.
TEST_F(DhatuRupaWindow, EnterKeepsTheTypedRootAndTheArrowKeysBringEarlierOnes)
{
    auto* w = new frmDhatuRupa(*ctx_);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, 60000)) << "waited 60 s for the window to become active";
    QComboBox* box = w->rootBox();
    QLineEdit* edit = box->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("gam"));
    QTest::keyClick(edit, Qt::Key_Return);
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("ga"));
    EXPECT_EQ(box->currentText(), QStringLiteral("ga"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(box->currentText(), QStringLiteral("ga"));

    edit->clear();
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_FALSE(box->currentText().isEmpty());
    EXPECT_EQ(box->currentText(), box->itemText(box->currentIndex()));
    delete w;
}

// The plain keys of a Devanagari layout type nothing into the root box, which reads the
// transliteration; the chords still type by the keys' places.
TEST_F(DhatuRupaWindow, DevanagariKeysTypeOnlyTheChordsIntoTheRootBox)
{
    auto* w = new frmDhatuRupa(*ctx_);
    w->show();
    QComboBox* box = w->rootBox();
    box->setFocus();
    for (const LayoutKey& k : {kDevanagariKa, kDevanagariSignAa, kDevanagariCtrlA, kDevanagariKa})
        pressLayoutKey(box, k);
    EXPECT_EQ(box->currentText(), QStringLiteral("ā"));
    delete w;
}

TEST_F(DhatuRupaWindow, CaptionsAndHeadingsAreWholeAtBothScreenSizes)
{
    for (QSize size : {QSize(1600, 950), QSize(1024, 720)}) {
        auto* w = new frmDhatuRupa(*ctx_);
        w->setWindowState(Qt::WindowNoState);
        w->resize(size);
        w->show();
        QTest::qWait(0);
        for (lbl3D* b : w->tenseButtons())
            EXPECT_TRUE(captionFits(b)) << size.width();
        EXPECT_TRUE(captionFits(w->title()));
        for (int i = 0; i < 2; ++i)
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(columnFits(w->tenseGrid(i), c)) << size.width();
        EXPECT_GE(w->rootBox()->width(), w->tenseButtons().front()->width());
        delete w;
    }
}

} // namespace
} // namespace morvena::testing
