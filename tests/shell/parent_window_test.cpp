/*
 * Shows a main window of its own and checks the caption's beginning and an MDI area without child
 * windows.
 */
#include <QMdiArea>
#include <gtest/gtest.h>

#include "shell/parent_window.h"

TEST(ParentWindow, IsAnMdiParentCaptionedWithNameVersionAndNotice)
{
    morvena::ParentWindow w;
    w.show();
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Morvena 4.3 - ")));
    ASSERT_NE(w.mdiArea(), nullptr);
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
}
