#include "platform/session_bus_warmup.h"

#include "platform/running_deadline.h"
#include "platform/termination_signals.h"
#include "platform/thread_start.h"

#include <QGuiApplication>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#if MORVENA_HAVE_QTDBUS
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMetaObject>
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

// One entry of a D-Bus address: "method:key=value,key=value", its values with their escapes undone.
struct BusEntry {
    std::string_view method;
    std::vector<std::pair<std::string_view, std::string>> values;

    // The value of `key`; empty when the entry has none.
    std::string value(std::string_view key) const
    {
        for (const auto& [k, v] : values)
            if (k == key)
                return v;
        return {};
    }
};

// The entries of a D-Bus address, in order (';' between them).
std::vector<BusEntry> busEntries(std::string_view address)
{
    std::vector<BusEntry> entries;
    while (!address.empty()) {
        const std::size_t end = std::min(address.find(';'), address.size());
        std::string_view text = address.substr(0, end);
        address.remove_prefix(std::min(end + 1, address.size()));
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos)
            continue;
        BusEntry entry;
        entry.method = text.substr(0, colon);
        text.remove_prefix(colon + 1);
        while (!text.empty()) {
            const std::size_t comma = std::min(text.find(','), text.size());
            const std::string_view pair = text.substr(0, comma);
            text.remove_prefix(std::min(comma + 1, text.size()));
            const std::size_t eq = pair.find('=');
            if (eq != std::string_view::npos)
                entry.values.emplace_back(pair.substr(0, eq), unescaped(pair.substr(eq + 1)));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// ---- the probe ----

using Clock = std::chrono::steady_clock;

// A socket address to try.
struct Target {
    sockaddr_storage address{};
    socklen_t length = 0;
};

// A descriptor closed with the object.
struct OwnedFd {
    int fd;
    ~OwnedFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Waits in poll for `p` until `deadline` passes, a tick at a time: a termination signal ends the
// wait as the deadline does, since the program is ending and has no use for the bus. Returns what
// poll returns, 0 when the time is up or the program ends. A poll that was ready returns at
// once, so an answer already in the socket is taken, however late the program looks.
int pollUntil(pollfd& p, RunningDeadline& deadline)
{
    for (;;) {
        if (terminationRequested())
            return 0;
        const int ready = ::poll(&p, 1, deadline.nextWait());
        deadline.look();
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return ready;
        if (deadline.passed())
            return ::poll(&p, 1, 0) > 0 ? 1 : 0;
    }
}

enum class Reach { Connected, Refused, TimedOut };

// Connects the non-blocking socket `fd` to `target`, waiting for a connection in progress (or for
// room in a unix socket's backlog) until `deadline` passes.
Reach connectTo(int fd, const Target& target, RunningDeadline& deadline)
{
    const auto* address = reinterpret_cast<const sockaddr*>(&target.address);
    while (::connect(fd, address, target.length) != 0) {
        if (errno == EINPROGRESS || errno == EINTR)
            break;
        if (errno != EAGAIN)
            return Reach::Refused;
        // A unix socket whose server takes no connections off its full backlog.
        if (deadline.passed() || terminationRequested())
            return Reach::TimedOut;
        ::poll(nullptr, 0, std::min(10, deadline.nextWait()));
        deadline.look();
    }
    pollfd p{fd, POLLOUT, 0};
    const int ready = pollUntil(p, deadline);
    if (ready == 0)
        return Reach::TimedOut;
    int error = 0;
    socklen_t length = sizeof error;
    if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        return Reach::Refused;
    return Reach::Connected;
}

// What came from the server while the probe waited for it.
enum class Heard { More, Ended, Nothing };

// Waits until `deadline` passes for bytes from the server and adds them to `received`. An error
// counts as the connection's end.
Heard receive(int fd, std::string& received, RunningDeadline& deadline)
{
    pollfd p{fd, POLLIN, 0};
    if (pollUntil(p, deadline) == 0)
        return Heard::Nothing;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = ::recv(fd, chunk, sizeof chunk, 0)) < 0 && errno == EINTR) {
    }
    if (n < 0 && errno == EAGAIN)
        return Heard::More;
    if (n <= 0)
        return Heard::Ended;
    received.append(chunk, static_cast<std::size_t>(n));
    return Heard::More;
}

// Sends `text`; false when the connection is gone. The few bytes fit any socket's buffer.
bool sendAll(int fd, std::string_view text)
{
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// How a step of the exchange went.
enum class Step { Done, Ended, Silent };

// Where a wait for the server's bytes brought none: the exchange ends as the connection did.
Step stopped(Heard heard)
{
    return heard == Heard::Ended ? Step::Ended : Step::Silent;
}

// Waits until `deadline` passes for a line of the authentication ("\r\n" at its end) and moves
// it out of `received` into `line`. A line longer than the library takes ends the exchange as
// the library ends it.
Step readLine(int fd, std::string& received, std::string& line, RunningDeadline& deadline)
{
    constexpr std::size_t kLongestLine = 16 * 1024;
    std::size_t end = 0;
    while ((end = received.find("\r\n")) == std::string::npos) {
        if (received.size() > kLongestLine)
            return Step::Ended;
        if (const Heard heard = receive(fd, received, deadline); heard != Heard::More)
            return stopped(heard);
    }
    line = received.substr(0, end);
    received.erase(0, end + 2);
    return Step::Done;
}

// Appends zero bytes to `message` up to a multiple of `alignment`.
void pad(std::string& message, std::size_t alignment)
{
    message.append((alignment - message.size() % alignment) % alignment, '\0');
}

void appendU32(std::string& message, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        message += static_cast<char>(v >> (8 * i) & 0xff); // little-endian, as the message says
}

// The bus's Hello call as the D-Bus library sends it once the authentication is done: a method
// call (serial 1, no body) to org.freedesktop.DBus at /org/freedesktop/DBus, in little-endian.
std::string helloMessage()
{
    std::string m = {'l', 1, 0, 1};
    appendU32(m, 0); // body length
    appendU32(m, 1); // serial
    appendU32(m, 0); // length of the header fields, set below
    const struct {
        char code;
        char type;
        std::string_view value;
    } fields[] = {
        {1, 'o', "/org/freedesktop/DBus"}, // path
        {6, 's', "org.freedesktop.DBus"},  // destination
        {2, 's', "org.freedesktop.DBus"},  // interface
        {3, 's', "Hello"},                 // member
    };
    for (const auto& f : fields) {
        pad(m, 8);
        m += f.code;
        m += '\1'; // a signature of one type
        m += f.type;
        m += '\0';
        pad(m, 4);
        appendU32(m, static_cast<std::uint32_t>(f.value.size()));
        m += f.value;
        m += '\0';
    }
    const auto fieldsLength = static_cast<std::uint32_t>(m.size() - 16);
    for (int i = 0; i < 4; ++i)
        m[12 + static_cast<std::size_t>(i)] = static_cast<char>(fieldsLength >> (8 * i) & 0xff);
    pad(m, 8);
    return m;
}

std::uint32_t readU32(std::string_view bytes, std::size_t at, bool bigEndian)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto b = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(bigEndian ? i : 3 - i)]);
        v = v << 8 | b;
    }
    return v;
}

// Reads the bus's messages until `deadline` passes for the reply to Hello: the first method
// return or error, Hello being the only call made. Messages before it (signals) are passed over.
// A message the library would refuse (not D-Bus, or too long) ends the exchange as the library
// ends it.
Step readHelloReply(int fd, std::string& received, RunningDeadline& deadline)
{
    constexpr std::uint64_t kLongestMessage = 1 << 20;
    for (;;) {
        while (received.size() >= 16) {
            const bool bigEndian = received[0] == 'B';
            if ((!bigEndian && received[0] != 'l') || received[3] != 1)
                return Step::Ended;
            const std::uint64_t fields = readU32(received, 12, bigEndian);
            const std::uint64_t length = 16 + (fields + 7) / 8 * 8 + readU32(received, 4, bigEndian);
            if (length > kLongestMessage)
                return Step::Ended;
            if (received.size() < length)
                break;
            const int type = received[1];
            if (type == 2 || type == 3) // method return, error
                return Step::Done;
            received.erase(0, static_cast<std::size_t>(length));
        }
        if (const Heard heard = receive(fd, received, deadline); heard != Heard::More)
            return stopped(heard);
    }
}

// Carries the exchange a client of the bus begins with, as the D-Bus library carries it, until
// `until`: the authentication ("AUTH EXTERNAL <uid in hex>", on a unix socket the question about
// passing descriptors), then "BEGIN" and the Hello call, up to the bus's reply to Hello. True
// when it ends before the deadline in the reply, or where the server ends the connection (the
// library's own exchange then fails at once). False when the server stops answering on the way,
// or answers the authentication with anything but OK.
bool carriesTheExchange(int fd, bool unixSocket, RunningDeadline& deadline)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string greeting(1, '\0');
    greeting += "AUTH EXTERNAL ";
    for (const char c : std::to_string(::getuid())) {
        greeting += kHex[static_cast<unsigned char>(c) >> 4];
        greeting += kHex[static_cast<unsigned char>(c) & 0xf];
    }
    greeting += "\r\n";
    if (!sendAll(fd, greeting))
        return true;
    std::string received;
    std::string line;
    Step step = readLine(fd, received, line, deadline);
    if (step != Step::Done)
        return step == Step::Ended;
    // Anything but OK is no bus to use: on a refusal ("REJECTED" and the ways the server takes)
    // the library goes on with other ways of proving who it is, and on a line it cannot read it
    // answers with an error, and either way it waits for the server's next line with no time
    // limit. This probe does not follow them.
    if (line != "OK" && line.rfind("OK ", 0) != 0)
        return false;
    if (unixSocket) {
        if (!sendAll(fd, "NEGOTIATE_UNIX_FD\r\n"))
            return true;
        if ((step = readLine(fd, received, line, deadline)) != Step::Done)
            return step == Step::Ended;
    }
    if (!sendAll(fd, "BEGIN\r\n" + helloMessage()))
        return true;
    return readHelloReply(fd, received, deadline) != Step::Silent;
}

// The socket addresses of a unix entry; none when it names no socket a client can connect to.
std::vector<Target> unixTargets(const BusEntry& entry)
{
    std::string path = entry.value("path");
    bool abstract = false;
    if (path.empty()) {
        path = entry.value("abstract");
        abstract = !path.empty();
    }
    if (path.empty() && entry.value("runtime") == "yes")
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
            path = std::string(runtime) + "/bus";
    sockaddr_un a{};
    const std::size_t room = sizeof a.sun_path - (abstract ? 1 : 0);
    if (path.empty() || path.size() >= room)
        return {};
    a.sun_family = AF_UNIX;
    path.copy(a.sun_path + (abstract ? 1 : 0), path.size());
    Target t;
    std::memcpy(&t.address, &a, sizeof a);
    t.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + path.size() + (abstract ? 0 : 1));
    return {t};
}

// The socket addresses of a tcp entry, looked up on a thread of their own so that a name server
// that does not answer holds the probe up no longer than the deadline; nothing when the lookup
// did not end by then.
std::optional<std::vector<Target>> tcpTargets(const BusEntry& entry, RunningDeadline& deadline)
{
    std::string host = entry.value("host");
    if (host.empty())
        host = "localhost";
    const std::string port = entry.value("port");
    const std::string family = entry.value("family");
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_family = family == "ipv4" ? AF_INET : family == "ipv6" ? AF_INET6 : AF_UNSPEC;
    hints.ai_flags = AI_ADDRCONFIG;
    auto found = std::make_shared<std::promise<std::vector<Target>>>();
    std::future<std::vector<Target>> targets = found->get_future();
    try {
        std::thread([found, host, port, hints] {
            std::vector<Target> list;
            addrinfo* results = nullptr;
            if (::getaddrinfo(host.c_str(), port.empty() ? nullptr : port.c_str(), &hints, &results) == 0) {
                for (const addrinfo* r = results; r; r = r->ai_next) {
                    if (r->ai_addrlen > sizeof(sockaddr_storage))
                        continue;
                    Target t;
                    std::memcpy(&t.address, r->ai_addr, r->ai_addrlen);
                    t.length = r->ai_addrlen;
                    list.push_back(t);
                }
                ::freeaddrinfo(results);
            }
            found->set_value(std::move(list));
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    while (targets.wait_for(std::chrono::milliseconds(deadline.nextWait())) != std::future_status::ready) {
        deadline.look();
        if (deadline.passed())
            return std::nullopt;
    }
    return targets.get();
}

// How long shutting down a bus's sockets waits for the addresses of a tcp entry.
constexpr std::chrono::milliseconds kLookupLimit{500};

// The sockets of a bus as this process's connections see them at their other end (getpeername),
// told apart by what they are rather than by how the address spells them: a unix socket file by
// its device and inode, so that a symbolic link on its path (/var/run for /run), "..", or a
// doubled slash all name the same socket; an abstract socket, or a file no longer there, by its
// name; a TCP server by its address and port.
struct BusSockets {
    std::vector<std::pair<dev_t, ino_t>> files;
    std::vector<std::string> names; // the bytes of sun_path, a path without its terminating zero
    std::vector<Target> servers;

    bool empty() const { return files.empty() && names.empty() && servers.empty(); }

    bool holds(const sockaddr_storage& peer, socklen_t length) const
    {
        if (peer.ss_family == AF_UNIX) {
            const auto& a = reinterpret_cast<const sockaddr_un&>(peer);
            if (length <= offsetof(sockaddr_un, sun_path))
                return false;
            std::string name(a.sun_path, length - offsetof(sockaddr_un, sun_path));
            if (name[0] != '\0')
                name = name.c_str(); // a path ends at its terminating zero
            if (std::find(names.begin(), names.end(), name) != names.end())
                return true;
            struct stat st {};
            return name[0] != '\0' && ::stat(name.c_str(), &st) == 0 &&
                   std::find(files.begin(), files.end(), std::pair(st.st_dev, st.st_ino)) != files.end();
        }
        for (const Target& server : servers) {
            if (server.address.ss_family != peer.ss_family)
                continue;
            if (peer.ss_family == AF_INET) {
                const auto& a = reinterpret_cast<const sockaddr_in&>(peer);
                const auto& b = reinterpret_cast<const sockaddr_in&>(server.address);
                if (a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr)
                    return true;
            } else if (peer.ss_family == AF_INET6) {
                const auto& a = reinterpret_cast<const sockaddr_in6&>(peer);
                const auto& b = reinterpret_cast<const sockaddr_in6&>(server.address);
                if (a.sin6_port == b.sin6_port && std::memcmp(&a.sin6_addr, &b.sin6_addr, sizeof a.sin6_addr) == 0)
                    return true;
            }
        }
        return false;
    }
};

// The sockets of every entry of a D-Bus address that a client connects to (a tcp entry whose
// addresses are not known by `deadline` is passed over).
BusSockets busSockets(std::string_view address, RunningDeadline& deadline)
{
    BusSockets bus;
    for (const BusEntry& entry : busEntries(address)) {
        if (entry.method == "unix") {
            for (const Target& t : unixTargets(entry)) {
                const auto& a = reinterpret_cast<const sockaddr_un&>(t.address);
                std::string name(a.sun_path, t.length - offsetof(sockaddr_un, sun_path));
                if (name[0] != '\0') {
                    name = name.c_str();
                    struct stat st {};
                    if (::stat(name.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
                        bus.files.emplace_back(st.st_dev, st.st_ino);
                }
                bus.names.push_back(std::move(name));
            }
        } else if (entry.method == "tcp" || entry.method == "nonce-tcp") {
            if (std::optional<std::vector<Target>> found = tcpTargets(entry, deadline))
                bus.servers.insert(bus.servers.end(), found->begin(), found->end());
        }
    }
    return bus;
}

// The D-Bus library's escaping of an address value.
std::string escaped(std::string_view value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xf];
        }
    }
    return out;
}

// An address the D-Bus library refuses at once, without looking for a bus elsewhere.
constexpr const char* kNoBusAddress = "morvena-no-bus:";

// The session bus's address as the D-Bus library takes it: DBUS_SESSION_BUS_ADDRESS, or where
// none is set the bus socket of the runtime folder; empty when there is neither.
std::string sessionBusAddress()
{
    const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (set && *set)
        return set;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return {};
    const std::string socket = std::string(runtime) + "/bus";
    struct stat st {};
    if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return {};
    return "unix:path=" + escaped(socket);
}

// The line that says the process runs without the session bus at `address`, and why: the bus did
// not answer in time, or (`ending`) a termination signal came while the program waited on it,
// which lets go of a bus that answers as well, so that the program's end waits on nothing.
void sayRunningWithout(const std::string& address, bool ending)
{
    if (ending)
        std::fprintf(stderr,
                     "morvena: the program is ending on a signal and does not wait for the session bus (%s); "
                     "running without it\n",
                     address.c_str());
    else
        std::fprintf(stderr, "morvena: the session bus (%s) does not answer; running without it\n", address.c_str());
}

#if MORVENA_HAVE_QTDBUS
// Connects the process's session bus connection and asks the bus the question the menu bar asks
// first (whether the desktop's menu registrar is on the bus). The call keeps the library's own
// time limit: the deadline is the watch's, counted in the program's running time, and its cut
// ends the call. True when the bus answered, or when there is no connection to wait on.
bool connectAndAsk(const std::function<void(const QDBusConnection&)>& connected)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return true;
    connected(bus);
    QDBusMessage question = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    question << QStringLiteral("com.canonical.AppMenu.Registrar");
    const QDBusMessage reply = bus.call(question, QDBus::Block);
    return reply.type() == QDBusMessage::ReplyMessage ||
           (reply.type() == QDBusMessage::ErrorMessage && QDBusError(reply).type() != QDBusError::NoReply &&
            QDBusError(reply).type() != QDBusError::Timeout);
}

// The session bus connection as the watch keeps it: the connection (which keeps what carries it),
// and the object of Qt's D-Bus thread that carries it (the parent of the connection's bus
// interface).
struct HeldBus {
    QDBusConnection connection;
    QObject* carrier = nullptr;
};

// Lets the connection deliver the messages it holds back. Qt holds back what the process's
// session bus connection receives until the main thread's event loop has first run (so that
// nothing is taken before the program could be ready for it), and the end of the connection is one
// of those messages: a question waiting on the connection ends only once that is delivered. After
// a cut the main thread may wait in such a question (the accessibility bridge's, the menu bar's)
// before its event loop has ever run, and would wait for good; so would the warm-up's. The
// connection is gone after a cut, so nothing more could come that the program is not ready for.
// Where Qt's D-Bus thread has no such switch, nothing is done.
void deliverHeldMessages(const HeldBus& bus)
{
    QObject* const carrier = bus.carrier;
    if (carrier && carrier->metaObject()->indexOfSlot("setDispatchEnabled(bool)") >= 0)
        QMetaObject::invokeMethod(carrier, "setDispatchEnabled", Qt::QueuedConnection, Q_ARG(bool, true));
}
#endif

#if MORVENA_HAVE_QTDBUS
// ---- the watch on the main thread ----

// What an executable mapping of the process holds, for telling who made a wait.
enum class CodeKind {
    Core,  // Qt's core, whose condition variables and semaphores Qt's D-Bus module waits on
    Bus,   // Qt's D-Bus module
    Other, // anything else: the C and C++ libraries, the program itself, Qt's other modules
};

struct CodeRange {
    std::uintptr_t from;
    std::uintptr_t to;
    CodeKind kind;
};

CodeKind kindOf(std::string_view file)
{
    const std::string_view name = file.substr(file.rfind('/') == std::string_view::npos ? 0 : file.rfind('/') + 1);
    if (name.rfind("libQt6DBus.so", 0) == 0)
        return CodeKind::Bus;
    if (name.rfind("libQt6Core.so", 0) == 0)
        return CodeKind::Core;
    return CodeKind::Other;
}

// The executable mappings of the process, from /proc/self/maps.
std::vector<CodeRange> codeRanges()
{
    std::vector<CodeRange> ranges;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string span, perms, offset, device, inode, file;
        fields >> span >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, file);
        const std::size_t dash = span.find('-');
        if (perms.size() < 3 || perms[2] != 'x' || dash == std::string::npos)
            continue;
        ranges.push_back({static_cast<std::uintptr_t>(std::stoull(span.substr(0, dash), nullptr, 16)),
                          static_cast<std::uintptr_t>(std::stoull(span.substr(dash + 1), nullptr, 16)), kindOf(file)});
    }
    return ranges;
}

// Whether `address` in the code of `range` follows a call instruction, as a return address on
// a stack does. A word of a frame that only points into code (a function's address in a saved
// register) is passed over. On x86-64 the bytes before it are read (with process_vm_readv, as the
// stack is): a direct call (E8 rel32) or an indirect one through a register or memory (FF /2);
// elsewhere every address in code counts.
bool followsACall(std::uintptr_t address, const CodeRange& range)
{
#if defined(__x86_64__)
    constexpr std::size_t kBefore = 7;
    if (address < range.from + kBefore)
        return false;
    unsigned char b[kBefore] = {};
    const iovec local{b, sizeof b};
    const iovec remote{reinterpret_cast<void*>(address - kBefore), sizeof b};
    if (::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) != static_cast<ssize_t>(sizeof b))
        return false;
    // b[kBefore - n] is the byte n before the address.
    const auto at = [&b](std::size_t n) { return b[kBefore - n]; };
    const auto modrm = [](unsigned char m, unsigned char mod) { return (m & 0xc0) == mod && (m & 0x38) == 0x10; };
    return at(5) == 0xe8                                                   // call rel32
           || (at(2) == 0xff && (modrm(at(1), 0xc0) || modrm(at(1), 0x00))) // call *%reg, call *(%reg)
           || (at(3) == 0xff && modrm(at(2), 0x40))                        // call *disp8(%reg)
           || (at(4) == 0xff && modrm(at(3), 0x40))                        // call *disp8(%reg,%idx)
           || (at(6) == 0xff && (modrm(at(5), 0x80) || at(5) == 0x15))     // call *disp32(%reg), *disp32(%rip)
           || (at(7) == 0xff && modrm(at(6), 0x80));                       // call *disp32(%reg,%idx)
#else
    (void)address;
    (void)range;
    return true;
#endif
}

// Where the main thread is blocked in a system call, the voluntary context switches it has made
// so far (unchanged while it stays in one wait) and whether Qt's D-Bus module made that wait.
struct MainThreadWait {
    unsigned long long switches = 0;
    bool onTheBus = false;
};

unsigned long long voluntarySwitches(const std::string& task)
{
    std::ifstream status(task + "/status");
    std::string line;
    constexpr std::string_view kField = "voluntary_ctxt_switches:";
    while (std::getline(status, line))
        if (line.rfind(kField, 0) == 0)
            return std::strtoull(line.c_str() + kField.size(), nullptr, 10);
    return 0;
}

// Whether the thread at `task` (/proc/self/task/TID) is running or ready to run, not waiting.
bool runnable(const std::string& task)
{
    std::ifstream stat(task + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'R';
}

// Whether Qt's D-Bus thread (named after its class, QDBusConnectionManager, cut to the 15
// letters a thread's name keeps) is running or ready to run: it is reading what the bus said or
// sending a question, and the time that takes is the program's, not the bus's.
bool busThreadBusy()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return false;
    bool busy = false;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(task + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("QDBusConnection", 0) == 0 && runnable(task)) {
            busy = true;
            break;
        }
    }
    ::closedir(tasks);
    return busy;
}

// The main thread's wait, when it is blocked in a futex wait. Its system call file gives the
// stack pointer, and the return addresses on the first kilobyte of its stack tell who waits: a
// wait of the bus's is one where a return address into Qt's core (its condition variable or
// semaphore) comes before one into Qt's D-Bus module (a call's reply, the connection). The
// frames of a wait also hold stale words, return addresses of calls that have ended, so the
// first return address is not always the caller's; Qt's core followed by its D-Bus module within
// so few bytes is what a wait inside the module leaves. The stack is read with process_vm_readv,
// so that a page that went away meanwhile is an error, not a fault.
std::optional<MainThreadWait> mainThreadWait()
{
    const std::string task = "/proc/self/task/" + std::to_string(::getpid());
    std::ifstream syscall(task + "/syscall");
    std::string number;
    // Qt waits for a reply or for the connection on a condition variable: a futex wait.
    if (!(syscall >> number) || number != std::to_string(SYS_futex))
        return std::nullopt;
    std::string word;
    std::vector<std::string> rest;
    while (syscall >> word)
        rest.push_back(word);
    if (rest.size() < 8)
        return std::nullopt;
    const std::uintptr_t sp = std::stoull(rest[6], nullptr, 16);
    MainThreadWait wait;
    wait.switches = voluntarySwitches(task);
    constexpr std::size_t kLooked = 1024;
    std::uintptr_t words[kLooked / sizeof(std::uintptr_t)] = {};
    const iovec local{words, sizeof words};
    const iovec remote{reinterpret_cast<void*>(sp), sizeof words};
    const ssize_t got = ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0);
    if (got <= 0)
        return wait;
    const std::vector<CodeRange> ranges = codeRanges();
    bool inCore = false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(got) / sizeof(std::uintptr_t); ++i) {
        const auto range = std::find_if(ranges.begin(), ranges.end(),
                                         [w = words[i]](const CodeRange& r) { return w >= r.from && w < r.to; });
        if (range == ranges.end() || range->kind == CodeKind::Other || !followsACall(words[i], *range))
            continue;
        if (range->kind == CodeKind::Core) {
            inCore = true;
        } else if (inCore) {
            wait.onTheBus = true;
            break;
        }
    }
    return wait;
}
#endif

} // namespace

namespace {

// Calls `use` with each socket of this process connected to the D-Bus server `address`.
template <class Use>
void forEachBusSocket(std::string_view address, Use use)
{
    RunningDeadline lookup(kLookupLimit);
    const BusSockets bus = busSockets(address, lookup);
    if (bus.empty())
        return;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return;
    while (const dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(fds))
            continue;
        struct stat st {};
        if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        sockaddr_storage peer {};
        socklen_t length = sizeof peer;
        if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &length) != 0)
            continue;
        if (bus.holds(peer, length))
            use(static_cast<int>(fd));
    }
    ::closedir(fds);
}

} // namespace

int shutDownBusSockets(std::string_view address)
{
    int count = 0;
    forEachBusSocket(address, [&count](int fd) {
        if (::shutdown(fd, SHUT_RDWR) == 0)
            ++count;
    });
    return count;
}

bool busAnswerUnread(std::string_view address)
{
    bool unread = false;
    forEachBusSocket(address, [&unread](int fd) {
        int bytes = 0;
        if (::ioctl(fd, FIONREAD, &bytes) == 0 && bytes > 0)
            unread = true;
    });
    return unread;
}

BusProbe probeBusAddress(std::string_view address, std::chrono::milliseconds deadline)
{
    RunningDeadline left(deadline);
    for (const BusEntry& entry : busEntries(address)) {
        std::vector<Target> targets;
        if (entry.method == "unix") {
            targets = unixTargets(entry);
        } else if (entry.method == "tcp" || entry.method == "nonce-tcp") {
            std::optional<std::vector<Target>> found = tcpTargets(entry, left);
            if (!found)
                return BusProbe::Silent;
            targets = std::move(*found);
        } else {
            return BusProbe::NotTried;
        }
        for (const Target& target : targets) {
            const OwnedFd socket{::socket(target.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
            if (socket.fd < 0)
                continue;
            switch (connectTo(socket.fd, target, left)) {
            case Reach::Refused:
                continue;
            case Reach::TimedOut:
                return BusProbe::Silent;
            case Reach::Connected:
                return carriesTheExchange(socket.fd, target.address.ss_family == AF_UNIX, left) ? BusProbe::Answered
                                                                                                   : BusProbe::Silent;
            }
        }
    }
    return BusProbe::NoServer;
}

void avoidSilentSessionBus()
{
    const std::string address = sessionBusAddress();
    if (address.empty())
        return;
    const BusProbe probe = probeBusAddress(address, kProbeDeadline);
    if (probe == BusProbe::Answered || probe == BusProbe::NoServer)
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", kNoBusAddress, 1);
    // An address the probe cannot try (unixexec:, autolaunch: …) could hold the connection up as
    // long as whatever it starts takes, and its socket cannot be found to be shut down later.
    if (probe == BusProbe::NotTried)
        std::fprintf(stderr,
                     "morvena: the session bus (%s) is of a kind the program does not try (it tries unix: and tcp:); "
                     "running without it\n",
                     address.c_str());
    else
        // A termination signal ends the probe's wait as its deadline does.
        sayRunningWithout(address, terminationRequested());
}

SessionBusWarmUp::SessionBusWarmUp() : started_(std::chrono::steady_clock::now())
{
#if MORVENA_HAVE_QTDBUS
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return;
    // With no thread to spare the future is not valid, and the menu bar connects when it is made.
    connected_ = startOnThread([watch = watch_] {
        watch->warmUpThread.store(static_cast<pid_t>(::syscall(SYS_gettid)));
        return connectAndAsk([&watch](const QDBusConnection& bus) {
            QDBusConnectionInterface* const face = bus.interface();
            auto held = std::make_shared<HeldBus>(HeldBus{bus, face ? face->parent() : nullptr});
            const std::lock_guard<std::mutex> lock(watch->busMutex);
            watch->bus = std::move(held);
        });
    }).share();
    if (!connected_.valid())
        return;
    deadline_ = startOnThread([connected = connected_, address = sessionBusAddress(), watch = watch_] {
        bool said = false;
        const auto cut = [&] {
            if (watch->cutAt.load() == 0)
                watch->cutAt.store(Clock::now().time_since_epoch().count());
            if (shutDownBusSockets(address) == 0)
                return;
            // The first cut that shut a socket down is the one the line tells of: one made once a
            // termination signal has come is the signal's, whether the bus answers or not (a bus
            // that had not answered by the deadline was cut, and said so, before).
            if (!said) {
                sayRunningWithout(address, terminationRequested());
                said = true;
            }
            // The connection is gone: what it held back is let through, its end among it.
            std::shared_ptr<void> bus;
            {
                const std::lock_guard<std::mutex> lock(watch->busMutex);
                bus = watch->bus;
            }
            if (bus)
                deliverHeldMessages(*static_cast<const HeldBus*>(bus.get()));
        };
        // When the bus has not answered by the deadline, the process's sockets to it are shut
        // down: the library's wait for the bus's greeting or for its replies ends, the
        // connection is gone, and whatever waits on it (the menu bar's question, the
        // accessibility bridge's) goes on. A termination signal brings the deadline forward: the
        // program is ending. The cut is made again while the warm-up's own connection has not
        // ended, since its socket may not have been there yet.
        //
        // The deadline counts the program's own running time, a tick at a time (RunningDeadline):
        // a gap in the ticks (the program frozen, starved of processor time or slowed) counts as
        // one tick, a tick in which Qt's D-Bus thread or the waiting thread is running or ready
        // to run (the program, not the bus, is busy) does not count, and an answer that waits
        // unread in a socket to the bus is an answer: there is no cut while one does.
        //
        // A bus that answered the warm-up may stop answering later. Until the program has started
        // up, the main thread's waits are watched as well: one that Qt's D-Bus module made and
        // that has lasted the deadline with no answer (the thread has not woken since), or any
        // such wait once a termination signal has come, ends with the bus's sockets shut down.
        // Both watches share one loop, so that neither waits on the other.
        bool warmedUp = false; // the warm-up's connection has ended, and was cut if unanswered
        RunningDeadline warmUp(kDeadline);
        std::optional<RunningDeadline> mainWait; // while the main thread waits on the bus
        unsigned long long switches = 0;
        for (;;) {
            if (!warmedUp && connected.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                warmedUp = true;
                if (!connected.get())
                    cut();
            } else if (!warmedUp &&
                       (terminationRequested() || (warmUp.passed() && !busAnswerUnread(address)))) {
                cut();
            }
            if (warmedUp && watch->over.load() && Clock::now() >= watch->graceEnd() && !mainWait)
                break;
            std::this_thread::sleep_for(RunningDeadline::kTick);
            const bool busBusy = busThreadBusy();
            if (!warmedUp) {
                const pid_t waiter = watch->warmUpThread.load();
                warmUp.look(!busBusy && (waiter == 0 || !runnable("/proc/self/task/" + std::to_string(waiter))));
            }
            const std::optional<MainThreadWait> wait = mainThreadWait();
            if (!wait || !wait->onTheBus) {
                mainWait.reset();
                continue;
            }
            if (!mainWait || wait->switches != switches) {
                switches = wait->switches;
                mainWait.emplace(kDeadline);
            } else {
                mainWait->look(!busBusy);
            }
            if (terminationRequested() || (mainWait->passed() && !busAnswerUnread(address))) {
                cut();
                mainWait.emplace(kDeadline);
            }
        }
    });
#endif
}

SessionBusWarmUp::~SessionBusWarmUp()
{
    startedUp();
    watch_->graceEndsAt.store(0);
    if (deadline_.valid())
        deadline_.wait();
    if (connected_.valid())
        connected_.wait();
}

void SessionBusWarmUp::startedUp()
{
    if (watch_->over.exchange(true))
        return;
    watch_->graceEndsAt.store((Clock::now() + kGrace).time_since_epoch().count());
}

bool SessionBusWarmUp::answered() const
{
    // The sockets are shut down at the deadline; the connection's failure follows at once.
    constexpr std::chrono::milliseconds kFailing{200};
    if (!connected_.valid())
        return true;
    // Without the watch, nothing cuts the bus off: the deadline is the wall clock's.
    if (!deadline_.valid())
        return connected_.wait_until(started_ + kDeadline + kFailing) == std::future_status::ready;
    for (;;) {
        if (connected_.wait_for(RunningDeadline::kTick) == std::future_status::ready)
            return true;
        const Clock::rep cutAt = watch_->cutAt.load();
        if (cutAt != 0 && Clock::now() >= Clock::time_point(Clock::duration(cutAt)) + kFailing)
            return false;
    }
}

void SessionBusWarmUp::endProcessIfUnanswered(int code) const
{
    if (answered())
        return;
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace morvena
