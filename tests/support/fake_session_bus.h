#pragma once

// A stand-in for a session bus: a listening socket at a path, in the abstract namespace or on this
// machine's TCP loopback, that takes connections and answers them in one of a few manners, from
// saying nothing at all to carrying the exchange up to the reply to Hello. Plain C++.

#include <atomic>
#include <cstddef>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace morvena::testing {

class FakeSessionBus {
public:
    enum class Manner {
        Silent,       // nobody accepts: the system completes the connections all the same, and nothing is said
        Refusing,     // answers the first bytes with "REJECTED EXTERNAL" and closes the connection
        Rejecting,    // answers the authentication with "REJECTED EXTERNAL ANONYMOUS", then never a word
        Garbling,     // answers the authentication with a line no bus sends, then never a word
        Stalling,     // answers the authentication as a bus does ("OK", "AGREE_UNIX_FD"), then never a word
        SignalOnly,   // as Stalling, but sends a signal after BEGIN and Hello, never the reply to Hello
        Replying,     // carries the exchange up to the reply to Hello, as a bus does, and answers nothing after it
        ReplyingOnce, // as Replying on the first connection (a probe's), as Stalling on every later one
    };

    // The bus's id, as its OK gives it (an address may name it: ",guid=…").
    static constexpr const char* kGuid = "0123456789abcdef0123456789abcdef";

    // At a path, or with `abstract` at that name in the abstract namespace.
    FakeSessionBus(const std::string& path, Manner manner, bool abstract = false)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)), manner_(manner)
    {
        sockaddr_un a {};
        a.sun_family = AF_UNIX;
        path.copy(a.sun_path + (abstract ? 1 : 0), sizeof a.sun_path - 2);
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), length) == 0 && ::listen(fd_, 64) == 0;
        address_ = (abstract ? "unix:abstract=" : "unix:path=") + path;
        start();
    }
    // On a free TCP port of the loopback.
    explicit FakeSessionBus(Manner manner)
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)), manner_(manner)
    {
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 64) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) == 0;
        address_ = "tcp:host=127.0.0.1,port=" + std::to_string(ntohs(a.sin_port));
        start();
    }
    ~FakeSessionBus()
    {
        stop_ = true;
        if (answerer_.joinable())
            answerer_.join();
        for (const Client& c : clients_)
            if (c.fd >= 0)
                ::close(c.fd);
        ::close(fd_);
    }
    FakeSessionBus(const FakeSessionBus&) = delete;
    FakeSessionBus& operator=(const FakeSessionBus&) = delete;

    bool listening() const { return listening_; }
    const std::string& address() const { return address_; }
    // How many connections came since the last call.
    int connectionsCome()
    {
        if (manner_ == Manner::Silent)
            for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0;) {
                ::close(c);
                ++connections_;
            }
        return connections_.exchange(0);
    }

private:
    struct Client {
        int fd;
        bool first;
        std::string received;
        bool begun = false;
        bool mute = false; // says nothing more on this connection
    };

    void start()
    {
        if (manner_ == Manner::Silent || !listening_)
            return;
        answerer_ = std::thread([this] {
            while (!stop_) {
                std::vector<pollfd> watched{{fd_, POLLIN, 0}};
                for (const Client& c : clients_)
                    watched.push_back({c.fd, POLLIN, 0});
                if (::poll(watched.data(), watched.size(), 20) <= 0)
                    continue;
                if (watched[0].revents != 0)
                    for (int c; (c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++connections_)
                        clients_.push_back({c, clients_.empty(), {}});
                for (std::size_t i = 1; i < watched.size(); ++i)
                    if (watched[i].revents != 0)
                        answer(clients_[i - 1]);
            }
        });
    }

    static void say(int fd, const std::string& text) { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

    // A message of the bus: for a method return the reply to Hello as a bus gives it (REPLY_SERIAL 1,
    // SIGNATURE "s", the client's unique name in the body); for a signal one with no body and a
    // MEMBER alone.
    static std::string message(char type)
    {
        if (type == 2)
            return std::string{'l', 2, 1, 1, 10, 0, 0, 0, 7, 0, 0, 0, 15, 0, 0, 0,         // body 10, serial 7, fields 15
                               5, 1, 'u', 0, 1, 0, 0, 0, 8, 1, 'g', 0, 1, 's', 0, 0,        // REPLY_SERIAL, SIGNATURE, padding
                               5, 0, 0, 0, ':', '1', '.', '4', '2', 0};                   // ":1.42"
        return std::string{'l', type, 1, 1, 0, 0, 0, 0, 7, 0, 0, 0, 12, 0, 0, 0,
                           3, 1, 's', 0, 3, 0, 0, 0, 'N', 'a', 'm', 0, 0, 0, 0, 0};
    }

    void answer(Client& c)
    {
        char chunk[4096];
        const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0)
            return;
        if (n == 0 || manner_ == Manner::Refusing) {
            if (n > 0)
                say(c.fd, "REJECTED EXTERNAL\r\n");
            ::close(c.fd);
            c.fd = -1; // poll passes it over
            return;
        }
        if (c.begun || c.mute)
            return; // the messages after Hello go unanswered
        c.received.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t end; !c.begun && !c.mute && (end = c.received.find("\r\n")) != std::string::npos;) {
            std::string line = c.received.substr(0, end);
            c.received.erase(0, end + 2);
            if (!line.empty() && line[0] == '\0')
                line.erase(0, 1);
            if (line.rfind("AUTH", 0) == 0 && (manner_ == Manner::Rejecting || manner_ == Manner::Garbling)) {
                say(c.fd, manner_ == Manner::Rejecting ? "REJECTED EXTERNAL ANONYMOUS\r\n" : "220 mail.example.org ESMTP\r\n");
                c.mute = true;
            } else if (line.rfind("AUTH", 0) == 0) {
                say(c.fd, std::string("OK ") + kGuid + "\r\n");
            } else if (line == "NEGOTIATE_UNIX_FD") {
                say(c.fd, "AGREE_UNIX_FD\r\n");
            } else if (line == "BEGIN") {
                c.begun = true;
                if (manner_ == Manner::SignalOnly)
                    say(c.fd, message(4));
                else if (manner_ == Manner::Replying || (manner_ == Manner::ReplyingOnce && c.first))
                    say(c.fd, message(2));
            } else {
                say(c.fd, "ERROR\r\n");
            }
        }
    }

    int fd_;
    Manner manner_;
    bool listening_ = false;
    std::string address_;
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::vector<Client> clients_;
    std::thread answerer_;
};

// The manner's name, for test names and messages.
inline const char* nameOf(FakeSessionBus::Manner manner)
{
    using Manner = FakeSessionBus::Manner;
    switch (manner) {
    case Manner::Silent: return "Silent";
    case Manner::Refusing: return "Refusing";
    case Manner::Rejecting: return "Rejecting";
    case Manner::Garbling: return "Garbling";
    case Manner::Stalling: return "Stalling";
    case Manner::SignalOnly: return "SignalOnly";
    case Manner::Replying: return "Replying";
    case Manner::ReplyingOnce: return "ReplyingOnce";
    }
    return "?";
}

// How GoogleTest prints a manner.
inline void PrintTo(FakeSessionBus::Manner manner, std::ostream* out)
{
    *out << nameOf(manner);
}

} // namespace morvena::testing
