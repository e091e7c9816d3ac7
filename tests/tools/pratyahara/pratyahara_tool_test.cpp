/*
 * Drives the Pratyaharas command from its menu item through a running browser, following one tool
 * window as it is opened, reused while minimised, closed and opened afresh. A separate test needs
 * no window and checks how display settings become the tool's font families and sizes.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "controls/text_scroller.h"
#include "shell/frm_sutra.h"
#include "shell/parent_window.h"
#include "shell/shell_fixtures.h"
#include "tools/pratyahara/frm_m_sutra.h"
#include "tools/pratyahara/pratyahara_tool.h"

namespace morvena {
namespace {

using testing::AppRun;
using testing::putSampleData;

TEST(PratyaharaCommand, MenuItemOpensTheWindowAndAgainRecomposesIt)
{
    AppRun run;
    putSampleData(run.programDir);
    frmSutra* browser = run.startBrowser(1000, 700);
    ASSERT_NE(browser, nullptr);
    QAction* item = browser->action(Command::Pratyaharas);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    // The cast gives null both when no tool window exists and when it is of another type, so the
    // assertion below covers both.
    auto* window = qobject_cast<frmMSutra*>(run.app->toolWindow(Command::Pratyaharas));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow()) << "a top-level window beside the parent window";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->allPratyaharaNames().size(), 305u);
    EXPECT_FALSE(window->titlePicture().isNull());
    EXPECT_TRUE(window->Scroller1->machine().armed());

    // Used again: the same window, a new picture, restored when it was minimised.
    int draws = 0;
    // Installed after the first composition, so the counter sees only the draws made by the second
    // trigger.
    window->setRandomSource([&draws] { ++draws; return 0.5; });
    window->showMinimized();
    item->trigger();
    QApplication::processEvents();
    EXPECT_EQ(run.app->toolWindow(Command::Pratyaharas), window);
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(window->isMinimized());

    // Closed, it goes; the next use loads a new one.
    window->close();
    QApplication::processEvents();
    // processEvents does not deliver deferred deletes here, so they are sent explicitly; window
    // must not be dereferenced afterwards.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(run.app->toolWindow(Command::Pratyaharas), nullptr);
    item->trigger();
    // Checks only for non-null, since a new window may reuse the old address.
    EXPECT_NE(run.app->toolWindow(Command::Pratyaharas), nullptr);
}

TEST(PratyaharaCommand, FontsFromTheDisplaySettings)
{
    DisplaySettings d;
    d.romanFamily = "Noto Serif";
    d.dvnFamily = "Noto Serif Devanagari";
    d.romanFontSize = 12;
    d.dvnFontSize = 14;
    const PratyaharaFonts f = pratyaharaFonts(d);
    EXPECT_EQ(f.romanFamily, "Noto Serif");
    EXPECT_EQ(f.dvnFamily, "Noto Serif Devanagari");
    EXPECT_EQ(f.toolFontSize, 14);
    EXPECT_EQ(f.dvnFontSize, 14);
    d.romanFontSize = 13; // 14.5 goes to the even 14
    // Rounding halves up would give 15, so this input tells the two rounding rules apart.
    EXPECT_EQ(pratyaharaFonts(d).toolFontSize, 14);
}

} // namespace
} // namespace morvena
