/*
 * Checks the About box from its version text up to its life inside the running program. The
 * version line is tested first as a plain function of numbers and a date, then against the intro's
 * caption, so the two places that show a build cannot drift apart. The layout and button tests
 * build the box directly on a scripted prompter, which records messages for the test to read. The
 * last test goes through the menu action and follows one box as it is hidden, reopened, closed and
 * replaced.
 */
#include "shell/shell_fixtures.h"

#include "intro/desktop_capture.h"
#include "intro/frm_about.h"
#include "intro/frm_splash.h"
#include "intro/intro_launcher.h"
#include "controls/show_running.h"
#include "platform/sound.h"
#include "support/clipped_text.h"
#include "version.h"

#include <QRegularExpression>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace morvena;
using namespace morvena::testing;

TEST(AboutBox, VersionLineFromTheVersionAndTheBuildDate)
{
    struct Case {
        int major, minor, revision;
        const char* date;
        const char* line;
    };
    // Dates have the form of the compiler's __DATE__, which pads a one-digit day with a space,
    // hence the two spaces in "Jan  5 2027". The day is dropped and the month spelled out. An
    // unreadable or null date leaves the line ending after the build number.
    const Case cases[] = {
        {4, 3, 7, "Dec 12 2003", "Version 4.3 Build: 7 - December, 2003."},
        {4, 3, 0, "Jan  5 2027", "Version 4.3 Build: 0 - January, 2027."},
        {10, 12, 345, "Sep 30 2026", "Version 10.12 Build: 345 - September, 2026."},
        {4, 3, 0, "garbage", "Version 4.3 Build: 0."},
        {4, 3, 0, nullptr, "Version 4.3 Build: 0."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aboutVersionLine(c.major, c.minor, c.revision, c.date), c.line);
}

// The intro's version caption and the About box's version line name the same build.
TEST(AboutBox, IntroAndAboutNameTheSameBuild)
{
    // The running flag is shared by the whole process, so it is cleared before an intro is loaded.
    setShowRunning(false);
    QWidget browser;
    SilentSoundPlayer sound;
    DrawnCapture capture;
    IntroShowLauncher launcher(&sound, &capture);
    launcher.loadIntro(&browser);
    ASSERT_NE(launcher.window(), nullptr);
    const QString intro = launcher.window()->intro().settings().versionCaption;
    ScriptedPrompter prompter;
    frmAbout about(prompter);
    const QString line = about.lblVersion->text();

    const auto introMatch = QRegularExpression(QStringLiteral("^Version: (\\d+)\\.(\\d+)  build: (\\d+)$")).match(intro);
    // No end anchor here, unlike the intro's pattern: the month and year may follow the build
    // number.
    const auto aboutMatch = QRegularExpression(QStringLiteral("^Version (\\d+)\\.(\\d+) Build: (\\d+)")).match(line);
    ASSERT_TRUE(introMatch.hasMatch()) << intro.toStdString();
    ASSERT_TRUE(aboutMatch.hasMatch()) << line.toStdString();
    for (int part = 1; part <= 3; ++part)
        EXPECT_EQ(introMatch.captured(part), aboutMatch.captured(part)) << part;
    // Agreement alone would also hold if both texts showed the same wrong number, so one is tied
    // to the compiled constant.
    EXPECT_EQ(aboutMatch.captured(3).toInt(), kVersionRevision);
    launcher.window()->close();
}

// Every caption of the box stands whole: the button "System Info..." too.
TEST(AboutBox, EveryTextFits)
{
    ScriptedPrompter prompter;
    frmAbout about(prompter);
    about.show();
    EXPECT_EQ(clippedTexts(&about), std::vector<std::string>{});
    // The buttons keep their right edges and lie clear of the notice.
    EXPECT_EQ(about.cmdOK->geometry().right(), about.cmdSysInfo->geometry().right());
    // QRect::right() is the last column inside the rectangle, so this bound leaves at least 7 free
    // columns: in a box 400 wide, right() may be 392 and columns 393 to 399 stay clear.
    EXPECT_LE(about.cmdOK->geometry().right(), about.width() - 8);
    EXPECT_LT(about.lblDisclaimer->geometry().right(), about.cmdOK->x());
    EXPECT_LT(about.lblDisclaimer->geometry().right(), about.cmdSysInfo->x());
}

TEST(AboutBox, SystemInformationIsUnavailableOnLinux)
{
    ScriptedPrompter prompter;
    frmAbout about(prompter);
    about.cmdSysInfo->click();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "System Information Is Unavailable At This Time");
    EXPECT_EQ(prompter.asked[0].title, kAppTitle);
    EXPECT_EQ(prompter.asked[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(prompter.asked[0].icon, PromptIcon::None);
}

// Opened from the Help menu: "OK", Enter and Esc only hide the box, so the next opening shows the
// same box without loading it again; its close button unloads it.
TEST(AboutBox, OpensFromTheHelpMenuAndHidesOnOkEnterAndEsc)
{
    AppRun run;
    putSampleData(run.programDir);
    MorvenaApp& app = run.make();
    ASSERT_TRUE(app.Main());
    QAction* about = app.browser()->action(Command::About);
    ASSERT_TRUE(about->isEnabled());

    about->trigger();
    auto* box = qobject_cast<frmAbout*>(app.toolWindow(Command::About));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About Morvena"));
    EXPECT_TRUE(box->lblVersion->text().startsWith(QStringLiteral("Version 4.3 Build: ")));
    EXPECT_EQ(box->lblTitle->text(), QStringLiteral("Morvena"));

    box->cmdOK->click();
    EXPECT_FALSE(box->isVisible());
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        about->trigger();
        ASSERT_EQ(app.toolWindow(Command::About), box);
        EXPECT_TRUE(box->isVisible());
        QTest::keyClick(box, static_cast<Qt::Key>(key));
        EXPECT_FALSE(box->isVisible()) << key;
    }
    // Three openings so far, by the click, Enter and Esc rounds, but a single load.
    EXPECT_EQ(box->loads(), 1);

    about->trigger();
    QPointer<frmAbout> closed(box);
    box->close();
    // Deferred deletion waits for an event loop, and none is running here, so it is delivered by
    // hand. From here on box dangles; only the QPointer may be asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    about->trigger();
    auto* again = qobject_cast<frmAbout*>(app.toolWindow(Command::About));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_TRUE(run.prompter.asked.empty());
    saveShot(again, QStringLiteral("about"));
    app.shutdown();
}
