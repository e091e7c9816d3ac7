#include "platform/session_bus_warmup.h"

#include "platform/thread_start.h"

#include <QGuiApplication>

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
    // With no thread to spare the future is not valid, and the menu bar connects when it is made.
    connected_ = startOnThread([] { QDBusConnection::sessionBus(); });
#endif
}

SessionBusWarmUp::~SessionBusWarmUp()
{
    if (connected_.valid())
        connected_.wait();
}

} // namespace morvena
