#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string_view>

#include <sys/types.h>

// The connection to the desktop's session bus, made early on a thread of its own.
//
// Under a desktop session Qt asks the session bus, the first time a menu bar is made, whether the
// desktop shows application menus of its own. The first question connects to the bus, and where
// no bus is known (no DBUS_SESSION_BUS_ADDRESS) the connection first tries to start one, which
// takes tens of milliseconds to fail. The browser's menu bar is made on the main thread while the
// program starts, and it waited that long. Made here instead, while the program reads its files
// and checks its fonts, the connection (or its failure) is known when the menu bar asks, and the
// answer is the same: the connection is the process's one session bus connection either way.
//
// A bus that accepts the connection and never answers would hold the connection up for good: the
// D-Bus library waits for the bus's greeting without a time limit, and every use of the bus (the
// menu bar's question, the accessibility bridge's) waits for the connection. A bus that answers
// the greeting and then no question would hold each of those questions up for the library's time
// limit (25 s each). So the bus has a deadline, counted in the program's own running time: by
// then the connection must be made and the bus must have answered one question, the one the menu
// bar asks first. When it has not, the process's sockets to the bus are shut down, the connection
// and every wait on it end as where no bus runs, and the menu bars are the windows' own. A
// termination signal brings the deadline forward, so that the program's end waits on no bus.
//
// A bus that answers that question may still leave a later one unanswered (a hung accessibility
// service, a bus that answers once and then stops). Until the first window is up, the main
// thread's waits are watched: a wait that Qt's D-Bus module made (found by the return addresses
// on the blocked thread's stack) and that has lasted the deadline with no answer, or any such
// wait once a termination signal has come, ends the same way.
namespace morvena {

class SessionBusWarmUp {
public:
    // How long the bus has to connect and answer the question, counted from the start of the
    // connection in the program's own running time (see running_deadline.h): time in which the
    // program was frozen, starved of processor time or busy reading the bus's answer does not
    // count, and an answer that waits unread in the socket is an answer.
    static constexpr std::chrono::milliseconds kDeadline{1000};

    // Starts the connection where the platform connects to a session bus for its menus (X11 and
    // Wayland); elsewhere, in a build without Qt's D-Bus module, or with no thread to spare, it
    // does nothing, and Qt connects when it first needs to, as it always does. Needs the
    // application object.
    SessionBusWarmUp();
    // Waits for the connection, so that no thread outlives the application object.
    ~SessionBusWarmUp();

    // Called once the program has shown its first window: the watch on the main thread's waits
    // on the bus ends, after a grace (kGrace) in which the first window is painted.
    void startedUp();

    // True when the connection and its question have ended (answered, failed or cut off) by the
    // deadline (waiting for what is left of it), or when none was started.
    bool answered() const;
    // Called last, after the program's own clean-up: when the connection still hangs past the
    // deadline (a bus at an address whose sockets could not be told apart), ends the process here
    // with `code` instead of waiting for Qt's D-Bus thread, which waits on the bus for good.
    // Otherwise it returns.
    void endProcessIfUnanswered(int code) const;

    static constexpr std::chrono::milliseconds kGrace{2000};

private:
    // Shared with the watching thread: whether the program has started up, and until when (in
    // steady-clock ticks) the watch goes on all the same.
    struct Watch {
        std::atomic<bool> over{false};
        std::atomic<std::chrono::steady_clock::rep> graceEndsAt{0};
        // The warm-up's thread (0 until it has begun), and when the bus was first cut off (in
        // steady-clock ticks; 0 while it has not been).
        std::atomic<pid_t> warmUpThread{0};
        std::atomic<std::chrono::steady_clock::rep> cutAt{0};
        // The process's session bus connection, once the warm-up has made it (held as the .cpp's
        // type, so that this header names no D-Bus class).
        std::mutex busMutex;
        std::shared_ptr<void> bus;
        std::chrono::steady_clock::time_point graceEnd() const
        {
            return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(graceEndsAt.load()));
        }
    };

    std::chrono::steady_clock::time_point started_;
    std::shared_ptr<Watch> watch_ = std::make_shared<Watch>();
    std::shared_future<bool> connected_;
    std::future<void> deadline_;
};

// Shuts down this process's sockets connected to the D-Bus server `address` (unix:path=…,
// unix:abstract=…, unix:runtime=yes and tcp: entries, separated by ';'), so that whatever waits on
// them wakes up to a closed connection. A socket is known by what it is connected to, not by the
// address's spelling: a unix socket file by its device and inode (a path through a symbolic link
// such as /var/run, "..", a doubled slash), a TCP server by its address and port. Returns how many
// it shut down; other kinds of address are left alone.
int shutDownBusSockets(std::string_view address);

// True when one of this process's sockets connected to the D-Bus server `address` (known as
// shutDownBusSockets knows them) holds bytes not read yet: the bus has answered, and the program
// has not yet taken the answer in.
bool busAnswerUnread(std::string_view address);

// What a session bus address gave when its server was asked to begin a connection.
enum class BusProbe {
    Answered, // a server answered the authentication with OK and replied to Hello (or closed the connection
              // first): connecting will not hang
    NoServer, // no entry could be connected to: connecting fails at once
    Silent,   // no bus to use: a server took the connection (or never let it finish) and stopped answering
              // before Hello's reply, or answered the authentication with anything but OK
    NotTried, // the first entry that might be the bus is of a kind the probe does not try
};

// Tries the entries of a D-Bus address (';' between them) in order, as the D-Bus library does:
// unix:path=, unix:abstract=, unix:runtime=yes, and tcp: and nonce-tcp: with host=, port= and
// family=. The first entry whose server takes the connection is led through the exchange the
// D-Bus library begins every connection with: the authentication (a zero byte and "AUTH EXTERNAL
// <uid in hex>", on a unix socket the question about passing descriptors), "BEGIN" and the bus's
// Hello call. Only a server that answers the authentication with OK and replies to Hello by
// `deadline` (counted from the call in the program's own running time, as RunningDeadline counts
// it) is a bus to use; a bus that answers the authentication and
// then waits would otherwise hold the library's connection up for its own time limit (25 s). Any
// other answer to the authentication ("REJECTED" with the ways the server takes, or a line no bus
// sends) counts as silence: after a refusal the library tries the other ways of proving who it
// is, after a line it cannot read it answers with an error, and either way it then waits for the
// server with no time limit at all. The probe follows neither, so a bus that takes the client
// only by another way (as the bus daemon on TCP takes it only by its cookie file) is not used
// either. A server that closes the connection before it answers is no hang: the library fails at
// once. A termination signal (terminationRequested) ends the wait as the deadline does. The socket
// is compared with nothing, so any spelling of the same socket (a symbolic link, "..", a doubled
// slash) is probed alike.
BusProbe probeBusAddress(std::string_view address, std::chrono::milliseconds deadline);

// Called on the first lines of main, before the application object and before any thread: probes
// the session bus (DBUS_SESSION_BUS_ADDRESS, or the bus socket in XDG_RUNTIME_DIR where no
// address is set), with kProbeDeadline to reply to Hello. A bus that takes the connection and
// stops answering on the way, or answers the authentication with anything but OK, would hold up
// Qt's first use of the bus (the menu bar's question, on the main thread) for the library's time
// limit or for good; the warm-up's deadline would end that wait too, but only after it, and only
// under X11 and Wayland. An address of a kind the probe does not try (unixexec:, autolaunch: …)
// is not used either: what it starts could hold the connection up as long as it takes, and its
// socket is not one the warm-up can find to shut down. The process then runs without a bus (its
// windows keep their own menu bars): DBUS_SESSION_BUS_ADDRESS is set to an address the D-Bus
// library refuses at once, for every user of the library in the process, and one line on the
// error output says why. Programs the process starts inherit that address.
void avoidSilentSessionBus();
// How long the session bus has to reply to the probe's Hello: a bus does in about a millisecond,
// and the first window should still come within about a second.
inline constexpr std::chrono::milliseconds kProbeDeadline{500};

} // namespace morvena
