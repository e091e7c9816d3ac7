#include "platform/termination_signals.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace morvena {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// The socket pair's ends: the handler writes into [0], the notifier reads [1].
int pairEnds[2] = {-1, -1};
struct sigaction earlier[kSignals.size()];
volatile std::sig_atomic_t handled[kSignals.size()] = {};
// Set by the handler: a lock-free atomic may be written there and read on any thread.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Puts the handlers that were there before back (sigaction may be called in a handler).
void restoreHandlers()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (handled[i])
            ::sigaction(kSignals[i], &earlier[i], nullptr);
        handled[i] = false;
    }
}

extern "C" void onTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // Non-blocking: should the pair ever be full, the signals already in it end the program.
    [[maybe_unused]] const ssize_t written = ::write(pairEnds[0], &number, 1);
    requested.store(true);
    // A second signal ends the process at once, wherever the first is still waiting.
    restoreHandlers();
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pairEnds) != 0)
        return;
    installed_ = true;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(kSignals[i], nullptr, &earlier[i]) != 0 || earlier[i].sa_handler == SIG_IGN)
            continue;
        handled[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals()
{
    restoreHandlers();
    notifier_.reset();
    if (!installed_)
        return;
    ::close(pairEnds[0]);
    ::close(pairEnds[1]);
    pairEnds[0] = pairEnds[1] = -1;
}

void TerminationSignals::watch(std::function<void(int signal)> onSignal)
{
    if (!installed_)
        return;
    onSignal_ = std::move(onSignal);
    notifier_ = std::make_unique<QSocketNotifier>(pairEnds[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        unsigned char number = 0;
        if (::read(pairEnds[1], &number, 1) != 1)
            return;
        restoreHandlers();
        if (onSignal_)
            onSignal_(number);
    });
}

bool terminationRequested()
{
    return requested.load();
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace morvena
