/*
 * Checks that a BusyCursor shows Qt's wait cursor while its scope lasts, and that nested ones each
 * undo only their own.
 */
#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/busy_cursor.h"

using namespace morvena;

TEST(BusyCursor, ShowsTheHourglassForItsScopeAndNests)
{
    // An override left by another test would spoil the null check at the end.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        BusyCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            BusyCursor inner;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "the inner scope undid only its own";
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
