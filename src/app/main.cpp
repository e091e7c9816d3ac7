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
int runProgram(morvena::StartupProbe& probe, const std::string& display, morvena::TerminationSignals& endSignals)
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
        if (!started)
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
    // SIGTERM, SIGINT and SIGHUP end the program as File > Exit does, without its questions: the
    // event loop ends (any dialog's with it) and the program's objects clean up as after Exit,
    // the run folder with them. A signal that came during start-up is taken now.
    endSignals.watch([](int) { QCoreApplication::exit(0); });
    // At a desktop logout the program asks Exit's questions through the session manager and ends
    // as Exit does; Cancel there keeps it and asks the desktop to cancel the logout.
    morvena::answerLogoutsWith([&morvenaApp] { return morvenaApp.exitProgram(); });
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    morvena::StartupProbe probe; // MORVENA_STARTUP_PROBE=1: report when the first sūtra is shown, then quit
    // Fontconfig reads its configuration and font caches while Qt starts; the font check waits for it.
    morvena::startFontSystemWarmUp();
    const std::string display = morvena::xDisplayName(argc, argv); // before QApplication takes "-display" away
    QApplication app(argc, argv);
    // The session bus is connected to on a thread of its own while the program starts: the browser's
    // menu bar asks it about the desktop's menus.
    morvena::SessionBusWarmUp sessionBus;
    morvena::TerminationSignals endSignals;
    const int code = runProgram(probe, display, endSignals);
    // Everything the program made is cleaned up; a bus that never answered would hold up the end.
    sessionBus.endProcessIfUnanswered(code);
    return code;
}
