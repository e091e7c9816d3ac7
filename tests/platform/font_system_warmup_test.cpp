#include <gtest/gtest.h>

#include <QFontDatabase>

#include "platform/font_check_qt.h"
#include "platform/font_system_warmup.h"

using namespace morvena;

// The set-up may be asked for more than once and waited for from more than one place (start-up
// waits in the font check); the font database answers afterwards as it always does.
TEST(FontSystemWarmUp, StartedAndWaitedForTwiceLeavesTheFontDatabaseAsEver)
{
    startFontSystemWarmUp();
    startFontSystemWarmUp();
    waitForFontSystem();
    waitForFontSystem();
    const QStringList families = QFontDatabase::families();
    EXPECT_FALSE(families.isEmpty());
    const FontCheckResult dvn = checkDvnFont(QString());
    EXPECT_EQ(dvn.ok, !devanagariFamilies().isEmpty());
}
