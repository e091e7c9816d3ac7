#include "shell/startup_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace morvena {

namespace {

// Milliseconds since the process started: the start time the kernel keeps (in clock ticks since
// boot, so good to a tick) against the boot-time clock. Negative when it cannot be read.
double msSinceProcessStart()
{
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f)
        return -1;
    char buffer[1024] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = '\0';
    // Fields after the command name, which is in brackets and may hold blanks; start time is field 22.
    const char* p = std::strrchr(buffer, ')');
    if (!p)
        return -1;
    unsigned long long startTicks = 0;
    int field = 2;
    for (const char* q = p + 1; *q; ++q) {
        if (*q == ' ') {
            ++field;
            if (field == 22) {
                startTicks = std::strtoull(q + 1, nullptr, 10);
                break;
            }
        }
    }
    timespec now{};
    if (startTicks == 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - startTicks / ticks) * 1000.0;
}

class PaintWatcher : public QObject {
public:
    PaintWatcher(QTextEdit* pane, QElapsedTimer sinceMain, std::shared_ptr<std::string> steps)
        : QObject(pane), pane_(pane), sinceMain_(sinceMain), watchedAt_(sinceMain.nsecsElapsed() / 1e6),
          steps_(std::move(steps))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint && !pane_->document()->isEmpty()) {
            done_ = true;
            // Measured once this paint is done and the event loop is back: what the user waits for.
            QTimer::singleShot(0, this, [this] {
                report();
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report() const
    {
        const double sinceMain = sinceMain_.nsecsElapsed() / 1e6;
        const double sinceStart = msSinceProcessStart();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("startup-probe first_sutra_ms=%.1f since_main_ms=%.1f peak_rss_mb=%.1f epoch_ns=%lld\n", sinceStart,
                    sinceMain, usage.ru_maxrss / 1024.0,
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::printf("startup-steps%s paint=%.1f\n", steps_->c_str(), sinceMain - watchedAt_);
        std::fflush(stdout);
    }

    QTextEdit* pane_;
    QElapsedTimer sinceMain_;
    double watchedAt_;
    std::shared_ptr<std::string> steps_;
    bool done_ = false;
};

} // namespace

StartupProbe::StartupProbe()
{
    sinceMain_.start();
    const char* v = std::getenv("MORVENA_STARTUP_PROBE");
    active_ = v && std::strcmp(v, "1") == 0;
}

void StartupProbe::mark(const char* name)
{
    if (!active_)
        return;
    const double now = sinceMain_.nsecsElapsed() / 1e6;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, " %s=%.1f", name, now - lastMark_);
    *steps_ += buffer;
    lastMark_ = now;
}

void StartupProbe::noteSteps(const std::vector<std::string>& names, const std::vector<double>& ms)
{
    if (!active_)
        return;
    for (std::size_t i = 0; i < names.size() && i < ms.size(); ++i) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "=%.1f", ms[i]);
        *steps_ += " " + names[i] + buffer;
    }
    lastMark_ = sinceMain_.nsecsElapsed() / 1e6;
}

void StartupProbe::watch(QTextEdit* pane)
{
    if (!active_ || !pane)
        return;
    pane->viewport()->installEventFilter(new PaintWatcher(pane, sinceMain_, steps_));
    // A start-up that never shows a sūtra must not hang the measurement.
    QTimer::singleShot(60000, qApp, [] {
        std::fprintf(stderr, "startup-probe: no sutra was shown within 60 s\n");
        std::exit(1);
    });
}

} // namespace morvena
