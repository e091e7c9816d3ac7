#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "tools/lexicon/dhatu_fixture.h"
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
        EXPECT_TRUE(w->viewMenu()->isEnabled());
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

// The View menu's pair shows the grid it names, one at a time, and one item is always ticked;
// the script item turns the switch the declension window shares and names the script it would now
// switch to, also after the other window turned it.
TEST_F(DhatuRupaWindow, ViewMenuSwitchesTheRupaSiddhiGridAndTheScript)
{
    auto* w = new frmDhatuRupa(*ctx_);
    w->show();
    ASSERT_TRUE(w->viewMenu()->isEnabled());
    for (QAction* a : w->viewMenu()->actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    QAction* brief = w->ruleAppliedAction(0);
    QAction* detail = w->ruleAppliedAction(1);
    EXPECT_EQ(brief->text(), "R&upa Siddhi - Brief");
    EXPECT_EQ(detail->text(), "R&upa Siddhi - Detail");
    struct Step {
        QAction* item;
        bool briefShown;
    };
    const Step steps[] = {{nullptr, true}, {detail, false}, {detail, false}, {brief, true}, {brief, true}, {detail, false}};
    for (const Step& st : steps) {
        if (st.item)
            st.item->trigger();
        EXPECT_EQ(brief->isChecked(), st.briefShown);
        EXPECT_EQ(detail->isChecked(), !st.briefShown);
        EXPECT_EQ(w->siddhiShort()->isVisible(), st.briefShown);
        EXPECT_EQ(w->siddhiDetails()->isVisible(), !st.briefShown);
    }
    // Both grids stand in the same place: the one shown takes the frame, its columns reaching its
    // right edge (the sūtra column takes the room the others leave), at any width of the window.
    EXPECT_EQ(w->siddhiShort()->geometry(), w->siddhiDetails()->geometry());
    for (QSize size : {QSize(1600, 950), QSize(1024, 720)}) {
        w->setWindowState(Qt::WindowNoState);
        w->resize(size);
        QApplication::processEvents();
        for (int view : {0, 1}) {
            w->ruleAppliedAction(view)->trigger();
            QApplication::processEvents();
            GridAdapter* g = view == 0 ? w->siddhiShort() : w->siddhiDetails();
            int columns = 0;
            for (int c = 0; c < g->columnCount(); ++c)
                columns += g->columnWidth(c);
            EXPECT_LE(columns, g->viewport()->width()) << size.width() << " view " << view;
            EXPECT_GE(columns, g->viewport()->width() - 12) << size.width() << " view " << view;
        }
    }

    w->scriptAction()->trigger();
    EXPECT_TRUE(*ctx_->devanagariMode);
    EXPECT_EQ(w->scriptAction()->text(), "Roman Script");
    *ctx_->devanagariMode = false; // turned back in the declension window
    QApplication::setActiveWindow(w);
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(w, &activation);
    ASSERT_TRUE(w->isActiveWindow());
    EXPECT_EQ(w->scriptAction()->text(), "Devanagari");
    delete w;
}

TEST_F(DhatuRupaWindow, RootBoxSelectsItsTextWhenItGetsTheFocus)
{
    auto* w = new frmDhatuRupa(*ctx_);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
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
