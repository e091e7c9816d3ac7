#pragma once

// Start-up measurement for scripts/measure-startup.sh. With MORVENA_STARTUP_PROBE=1 in the
// environment the program prints one line when the detail pane first paints a sūtra, then quits:
//   startup-probe first_sutra_ms=<since process start> since_main_ms=<since main> peak_rss_mb=<so far> epoch_ns=<now>
// and a second line with the time of each start-up step, for finding where the time goes:
//   startup-steps qapplication=<ms> <step>=<ms> … paint=<ms from the end of start-up to the first sūtra painted>
// Without the variable nothing changes.

#include <QElapsedTimer>

#include <memory>
#include <string>
#include <vector>

class QTextEdit;

namespace morvena {

class StartupProbe {
public:
    // Made first thing in main: the time main was entered.
    StartupProbe();
    bool active() const { return active_; }
    // Notes a time in the steps line: the milliseconds since main, or since the last mark.
    void mark(const char* name);
    // Notes the steps start-up ran and how long each took.
    void noteSteps(const std::vector<std::string>& names, const std::vector<double>& ms);
    // Watches the pane that shows the sūtra; does nothing when the probe is off.
    void watch(QTextEdit* pane);

private:
    QElapsedTimer sinceMain_;
    double lastMark_ = 0;
    std::shared_ptr<std::string> steps_ = std::make_shared<std::string>();
    bool active_ = false;
};

} // namespace morvena
