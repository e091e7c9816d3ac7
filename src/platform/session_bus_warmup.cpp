#include "platform/session_bus_warmup.h"

#include <QGuiApplication>

#include <system_error>

#if MORVENA_HAVE_QTDBUS
#include <QDBusConnection>
#endif

namespace morvena {

SessionBusWarmUp::SessionBusWarmUp()
{
#if MORVENA_HAVE_QTDBUS
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return;
    try {
        thread_ = std::thread([] { QDBusConnection::sessionBus(); });
    } catch (const std::system_error&) {
        // No thread to spare: the menu bar connects when it is made.
    }
#endif
}

SessionBusWarmUp::~SessionBusWarmUp()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace morvena
