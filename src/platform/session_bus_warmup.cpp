#include "platform/session_bus_warmup.h"

#include "platform/thread_start.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#if MORVENA_HAVE_QTDBUS
#include <QDBusConnection>
#endif

namespace morvena {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A value of a D-Bus address with its %XX escapes undone.
std::string unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 && hexDigit(value[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2]));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The socket addresses (the bytes of sun_path as getpeername gives them) of the unix entries of
// a D-Bus address.
std::vector<std::string> unixPeers(std::string_view address)
{
    std::vector<std::string> peers;
    while (!address.empty()) {
        const std::size_t end = std::min(address.find(';'), address.size());
        std::string_view entry = address.substr(0, end);
        address.remove_prefix(std::min(end + 1, address.size()));
        if (entry.substr(0, 5) != "unix:")
            continue;
        entry.remove_prefix(5);
        while (!entry.empty()) {
            const std::size_t comma = std::min(entry.find(','), entry.size());
            const std::string_view pair = entry.substr(0, comma);
            entry.remove_prefix(std::min(comma + 1, entry.size()));
            const std::size_t eq = pair.find('=');
            if (eq == std::string_view::npos)
                continue;
            const std::string_view key = pair.substr(0, eq);
            const std::string value = unescaped(pair.substr(eq + 1));
            if (key == "path" && !value.empty())
                peers.push_back(value);
            else if (key == "abstract" && !value.empty())
                peers.push_back(std::string(1, '\0') + value);
        }
    }
    return peers;
}

} // namespace

int shutDownBusSockets(std::string_view address)
{
    const std::vector<std::string> peers = unixPeers(address);
    if (peers.empty())
        return 0;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return 0;
    int count = 0;
    while (const dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(fds))
            continue;
        struct stat st {};
        if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        sockaddr_un peer {};
        socklen_t length = sizeof peer;
        if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
            peer.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path))
            continue;
        std::string name(peer.sun_path, length - offsetof(sockaddr_un, sun_path));
        if (!name.empty() && name[0] != '\0')
            name = name.c_str(); // a path ends at its terminating zero
        for (const std::string& wanted : peers) {
            if (name == wanted && ::shutdown(static_cast<int>(fd), SHUT_RDWR) == 0) {
                ++count;
                break;
            }
        }
    }
    ::closedir(fds);
    return count;
}

SessionBusWarmUp::SessionBusWarmUp() : started_(std::chrono::steady_clock::now())
{
#if MORVENA_HAVE_QTDBUS
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return;
    // With no thread to spare the future is not valid, and the menu bar connects when it is made.
    connected_ = startOnThread([] { QDBusConnection::sessionBus(); }).share();
    if (!connected_.valid())
        return;
    // Past the deadline the sockets to the bus are shut down: the library's wait for the bus's
    // greeting ends, the connection fails, and whatever waits on it goes on.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    deadline_ = startOnThread([connected = connected_, until = started_ + kDeadline,
                               address = std::string(address ? address : "")] {
        if (connected.wait_until(until) != std::future_status::ready)
            shutDownBusSockets(address);
    });
#endif
}

SessionBusWarmUp::~SessionBusWarmUp()
{
    if (deadline_.valid())
        deadline_.wait();
    if (connected_.valid())
        connected_.wait();
}

bool SessionBusWarmUp::answered() const
{
    // The sockets are shut down at the deadline; the connection's failure follows at once.
    constexpr std::chrono::milliseconds kFailing{200};
    return !connected_.valid() ||
           connected_.wait_until(started_ + kDeadline + kFailing) == std::future_status::ready;
}

void SessionBusWarmUp::endProcessIfUnanswered(int code) const
{
    if (answered())
        return;
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace morvena
