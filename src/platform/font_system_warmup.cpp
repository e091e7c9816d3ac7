#include "platform/font_system_warmup.h"

#include <mutex>
#include <system_error>
#include <thread>

#if MORVENA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace morvena {

namespace {

std::mutex warmUpMutex;
std::thread warmUpThread;

// A set-up that nobody waited for still ends before the program does.
struct JoinAtExit {
    ~JoinAtExit() { waitForFontSystem(); }
} joinAtExit;

} // namespace

void startFontSystemWarmUp()
{
#if MORVENA_HAVE_FONTCONFIG
    const std::lock_guard<std::mutex> lock(warmUpMutex);
    static bool started = false;
    if (started)
        return;
    started = true;
    try {
        // FcInit loads the default configuration once per process; fontconfig may be called from
        // any thread, and a caller that comes first simply loads it itself.
        warmUpThread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt sets fontconfig up when it first needs it, as it always does.
    }
#endif
}

void waitForFontSystem()
{
    const std::lock_guard<std::mutex> lock(warmUpMutex);
    if (warmUpThread.joinable())
        warmUpThread.join();
}

} // namespace morvena
