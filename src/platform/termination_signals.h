#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (the desktop's, the terminal's or the system's request to end)
// turned into a call on the main thread. A signal handler may do next to nothing safely, so the
// handler only writes the signal's number into a socket pair; a notifier on the other end makes
// the call from the event loop, where the program can end as it always does. The notifier runs in
// every event loop of the main thread, a modal question's too, so a signal is taken while the
// program starts as well as after.
namespace morvena {

class TerminationSignals {
public:
    // Installs the handlers; a signal the process was started to ignore (as nohup does with
    // SIGHUP) stays ignored. Signals that arrive from here on wait in the socket pair until
    // `watch` is called. The first signal puts the system's handlers back at once, so that a
    // second one ends the process should the first wait or its end stall. One object at a time;
    // made on the first line of main.
    TerminationSignals();
    // Puts the earlier handlers back.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // From now on each signal, and any that came before, calls `onSignal` with the signal's number
    // from the event loop (needs the application object).
    void watch(std::function<void(int signal)> onSignal);
    // False when the socket pair could not be made; the signals then keep the system's handling.
    bool installed() const { return installed_; }

private:
    bool installed_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void(int)> onSignal_;
};

// True once SIGTERM, SIGINT or SIGHUP has come to the handlers of TerminationSignals; callable
// from any thread. A wait that the event loop cannot end (the session bus probe's, the warm-up's
// wait for the bus) ends early on it, so that the program ends as soon as it is asked to.
bool terminationRequested();

// Ignores SIGXFSZ for the whole process: a write past the file-size limit (ulimit -f) then fails
// with EFBIG, which every writer reports, instead of killing the program with its unsaved work
// (Qt's and the audio library's writes as well as the program's own).
void ignoreFileSizeSignal();

} // namespace morvena
