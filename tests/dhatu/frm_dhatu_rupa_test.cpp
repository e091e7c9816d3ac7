/*
 * Two fixture tests exercise the frmDhatuRupa window through the context it is built on. The first
 * sets the shared script flag before building a window and checks the titles and column widths
 * that follow; the second lets the window change that flag and the grid flag, then reads both back
 * from the context.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "controls/grid_adapter.h"
#include "dhatu/dhatu_fixture.h"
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
        // The item names the script it would switch to, so in Devanagari mode it reads "Roman
        // Script".
        EXPECT_EQ(w->scriptAction()->text(), devanagari ? "Roman Script" : "Devanagari");
        GridAdapter* brief = w->siddhiShort();
        ASSERT_EQ(brief->columnCount(), 9);
        // Columns 7 and 8 trade places by width: the one for the other script shrinks to 0 but
        // still counts among the nine.
        EXPECT_EQ(brief->columnWidthTwips(7), devanagari ? 0 : 5000);
        EXPECT_EQ(brief->columnWidthTwips(8), devanagari ? 5000 : 0);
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
    // Set beforehand so that the check for false below can only pass if the command clears it.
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

} // namespace
} // namespace morvena::testing
