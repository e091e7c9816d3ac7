#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (the desktop's, the terminal's or the system's request to end)
// turned into a call on the main thread. A signal handler may do next to nothing safely, so the
// handler only writes the signal's number into a socket pair; a notifier on the other end makes
// the call from the event loop, where the program can end as it always does.
namespace morvena {

class TerminationSignals {
public:
    // Installs the handlers; a signal the process was started to ignore (as nohup does with
    // SIGHUP) stays ignored. Signals that arrive from here on wait in the socket pair until
    // `watch` is called. One object at a time.
    TerminationSignals();
    // Puts the earlier handlers back.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // From now on each signal, and any that came before, calls `onSignal` with the signal's number
    // from the event loop (needs the application object). After the first the handlers are the
    // system's again, so a second signal ends the process at once should the first's end stall.
    void watch(std::function<void(int signal)> onSignal);
    // False when the socket pair could not be made; the signals then keep the system's handling.
    bool installed() const { return installed_; }

private:
    bool installed_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void(int)> onSignal_;
};

} // namespace morvena
