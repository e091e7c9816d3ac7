#include <QApplication>

#include <new>
#include <string>

#include "intro/desktop_capture.h"
#include "intro/intro_launcher.h"
#include "platform/early_desktop_grab.h"
#include "platform/font_system_warmup.h"
#include "platform/message_prompter.h"
#include "platform/session_bus_warmup.h"
#include "platform/session_logout.h"
#include "platform/termination_signals.h"
#include "shell/application.h"
#include "shell/frm_sutra.h"
#include "shell/startup_probe.h"
#include "tools/register_tools.h"
#include "views/detail_pane.h"

namespace {

// Everything between the application object and the end: start-up, the event loop, and the
// clean-up of what the program made (its objects end here). Returns the exit code.
int runProgram(morvena::StartupProbe& probe, const std::string& display, const bool& endRequested,
               morvena::SessionBusWarmUp& sessionBus)
{
    // Under X11 the desktop picture for the intro is read on a thread of its own while the program
    // loads its files.
    morvena::EarlyDesktopGrab desktopGrab(display);
    // Elsewhere the intro's drawn desktop is drawn on a thread of its own in the meantime.
    morvena::ScreenCapture capture(&desktopGrab);
    capture.drawAhead(morvena::introScreenDeviceSize());
    QApplication::setApplicationName(QStringLiteral("Morvena"));
    probe.mark("qapplication");
    morvena::MessagePrompter prompter;
    morvena::AppSetup setup;
    setup.prompter = &prompter;
    morvena::IntroShowLauncher intro(nullptr, &capture);
    setup.intro = &intro;
    morvena::MorvenaApp morvenaApp(std::move(setup));
    intro.setState(&morvenaApp.state());
    morvena::registerTools(morvenaApp);
    probe.mark("setup");
    try {
        const bool started = morvenaApp.Main();
        probe.noteSteps(morvenaApp.trace(), morvenaApp.stepTimes());
        // The first window is up: the watch on the main thread's waits on the session bus ends
        // once it is painted.
        sessionBus.startedUp();
        // A signal taken while the program started (during a question, say) ends it here, as
        // File > Exit would: the program's objects clean up on the way out.
        if (!started || endRequested)
            return 0;
    } catch (const std::bad_alloc&) {
        // Every reader checks its file's size first; should memory still run out while starting,
        // say so instead of ending without a word.
        prompter.ask({.title = "Morvena",
                      .text = "Morvena ran out of memory while loading its files and has to end. A file of its data "
                              "or settings folders may be damaged.",
                      .icon = morvena::PromptIcon::Critical});
        return 1;
    }
    if (probe.active() && morvenaApp.browser())
        probe.watch(morvenaApp.browser()->detailPane());
    // At a desktop logout the program asks Exit's questions through the session manager and ends
    // as Exit does; Cancel there keeps it and asks the desktop to cancel the logout.
    morvena::answerLogoutsWith([&morvenaApp] { return morvenaApp.exitProgram(); });
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    // From the first line: a write past the file-size limit fails with a message instead of
    // ending the program, and SIGTERM, SIGINT and SIGHUP wait to be taken (a second one ends the
    // process at once).
    morvena::ignoreFileSizeSignal();
    morvena::TerminationSignals endSignals;
    morvena::StartupProbe probe; // MORVENA_STARTUP_PROBE=1: report when the first sūtra is shown, then quit
    // A session bus that takes the connection and never answers is not used at all: asked before
    // Qt or any thread starts, it has a deadline whatever its address.
    morvena::avoidSilentSessionBus();
    // Fontconfig reads its configuration and font caches while Qt starts; the font check waits for it.
    morvena::startFontSystemWarmUp();
    const std::string display = morvena::xDisplayName(argc, argv); // before QApplication takes "-display" away
    QApplication app(argc, argv);
    // SIGTERM, SIGINT and SIGHUP end the program as File > Exit does, without its questions: every
    // event loop ends (a start-up question's or any dialog's with the program's own), a question
    // still to come closes at once as its title-bar button closes it, and the program's objects
    // clean up as after Exit, the run folder with them. A signal that came before this line is
    // taken as soon as events are.
    bool endRequested = false;
    endSignals.watch([&endRequested](int) {
        endRequested = true;
        QCoreApplication::exit(0);
    });
    // The session bus is connected to on a thread of its own while the program starts: the browser's
    // menu bar asks it about the desktop's menus.
    morvena::SessionBusWarmUp sessionBus;
    const int code = runProgram(probe, display, endRequested, sessionBus);
    // Everything the program made is cleaned up; a bus that never answered would hold up the end.
    sessionBus.endProcessIfUnanswered(code);
    return code;
}
