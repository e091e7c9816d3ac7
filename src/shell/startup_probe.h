#pragma once

// Start-up measurement for scripts/measure-startup.sh. With MORVENA_STARTUP_PROBE=1 in the
// environment the program prints one line when the detail pane first paints a sūtra, then quits:
//   startup-probe first_sutra_ms=<since process start> since_main_ms=<since main> peak_rss_mb=<so far> epoch_ns=<now>
// Without the variable nothing changes.

#include <QElapsedTimer>

class QTextEdit;

namespace morvena {

class StartupProbe {
public:
    // Made first thing in main: the time main was entered.
    StartupProbe();
    bool active() const { return active_; }
    // Watches the pane that shows the sūtra; does nothing when the probe is off.
    void watch(QTextEdit* pane);

private:
    QElapsedTimer sinceMain_;
    bool active_ = false;
};

} // namespace morvena
