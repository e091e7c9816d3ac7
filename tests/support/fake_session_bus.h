#pragma once

// A stand-in for a session bus: a listening socket at a path, in the abstract namespace or on this
// machine's TCP loopback, that takes connections and answers them in one of a few manners, from
// saying nothing at all to carrying the exchange up to the reply to Hello. Plain C++.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <dirent.h>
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
        AnsweringOnce, // replies to Hello and to the first question after it, then to nothing, on every connection
        A11yHung,     // answers as a bus does (the accessibility service is on it), but the accessibility
                      // service never answers: a question to org.a11y.Bus goes unanswered
        Answering,    // answers every question, as a healthy bus does (the accessibility service is on it)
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
    // From now on, before each answer on a unix socket the client's process is stopped (SIGSTOP),
    // and it runs again (SIGCONT) `frozen` after the answer was sent: every answer arrives while
    // the client is frozen, as under a freezer or heavy swapping, and waits unread meanwhile.
    void freezeTheClientAtEachAnswerFor(std::chrono::milliseconds frozen) { frozenMs_ = static_cast<int>(frozen.count()); }
    // How many times the client was frozen so.
    int freezes() const { return freezes_; }
    // Before the `answer`th answer the bus gives (counted from 1 over all its connections), the
    // client's process is sent `signal`, and the answer follows `after` later: the signal comes
    // while the client waits for an answer that comes.
    void signalTheClientBeforeAnswer(int answer, int signal, std::chrono::milliseconds after)
    {
        signal_ = signal;
        signalledAnswerMs_ = static_cast<int>(after.count());
        signalAt_ = answer;
    }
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
        pid_t pid = 0; // the client's process, where the socket tells it
        std::string received;
        bool begun = false;
        bool mute = false; // says nothing more on this connection
        int questions = 0; // method calls answered after Hello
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
                    for (int c; (c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++connections_) {
                        ucred peer {};
                        socklen_t length = sizeof peer;
                        const bool known = ::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0;
                        clients_.push_back({c, clients_.empty(), known ? peer.pid : 0, {}});
                    }
                for (std::size_t i = 1; i < watched.size(); ++i)
                    if (watched[i].revents != 0)
                        answer(clients_[i - 1]);
            }
        });
    }

    void say(const Client& c, const std::string& text)
    {
        if (++answers_ == signalAt_ && c.pid > 0 && ::kill(c.pid, signal_) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(signalledAnswerMs_));
        const int frozen = frozenMs_;
        const bool freeze = frozen > 0 && c.pid > 0 && ::kill(c.pid, SIGSTOP) == 0;
        // The answer is sent once every thread of the client has stopped.
        if (freeze) {
            ++freezes_;
            while (!stopped(c.pid))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (freeze) {
            std::this_thread::sleep_for(std::chrono::milliseconds(frozen));
            ::kill(c.pid, SIGCONT);
        }
    }
    // Whether every thread of the process `pid` has stopped (or has ended, or the process is gone).
    static bool stopped(pid_t pid)
    {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = ::opendir(tasks.c_str());
        if (!dir)
            return true;
        bool all = true;
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream stat(tasks + "/" + entry->d_name + "/stat");
            std::string text;
            std::getline(stat, text);
            const std::size_t close = text.rfind(')');
            // Stopped (T, t), or ended (Z, X).
            if (close != std::string::npos && close + 2 < text.size() &&
                std::string_view("TtZX").find(text[close + 2]) == std::string_view::npos)
                all = false;
        }
        ::closedir(dir);
        return all;
    }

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
                say(c, "REJECTED EXTERNAL\r\n");
            ::close(c.fd);
            c.fd = -1; // poll passes it over
            return;
        }
        if (c.mute)
            return;
        if (c.begun) {
            // Only the manners that read messages answer anything after Hello.
            if (manner_ == Manner::AnsweringOnce || manner_ == Manner::A11yHung || manner_ == Manner::Answering) {
                c.received.append(chunk, static_cast<std::size_t>(n));
                answerMessages(c);
            }
            return;
        }
        c.received.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t end; !c.begun && !c.mute && (end = c.received.find("\r\n")) != std::string::npos;) {
            std::string line = c.received.substr(0, end);
            c.received.erase(0, end + 2);
            if (!line.empty() && line[0] == '\0')
                line.erase(0, 1);
            if (line.rfind("AUTH", 0) == 0 && (manner_ == Manner::Rejecting || manner_ == Manner::Garbling)) {
                say(c, manner_ == Manner::Rejecting ? "REJECTED EXTERNAL ANONYMOUS\r\n" : "220 mail.example.org ESMTP\r\n");
                c.mute = true;
            } else if (line.rfind("AUTH", 0) == 0) {
                say(c, std::string("OK ") + kGuid + "\r\n");
            } else if (line == "NEGOTIATE_UNIX_FD") {
                say(c, "AGREE_UNIX_FD\r\n");
            } else if (line == "BEGIN") {
                c.begun = true;
                if (manner_ == Manner::SignalOnly)
                    say(c, message(4));
                else if (manner_ == Manner::Replying || (manner_ == Manner::ReplyingOnce && c.first))
                    say(c, message(2));
                else if (manner_ == Manner::AnsweringOnce || manner_ == Manner::A11yHung || manner_ == Manner::Answering)
                    answerMessages(c); // Hello comes with BEGIN or after it

            } else {
                say(c, "ERROR\r\n");
            }
        }
    }

    // A method call's serial, destination and member, read from the front of `bytes`; nothing
    // while the message is not whole. `length` receives the message's length.
    struct Call {
        std::uint32_t serial = 0;
        int type = 0;
        bool noReply = false;
        std::string destination;
        std::string interface;
        std::string member;
        std::string firstArgument; // of a signature beginning with s
    };
    static std::uint32_t u32(const std::string& b, std::size_t at)
    {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
    }
    static bool readCall(const std::string& b, Call& call, std::size_t& length)
    {
        if (b.size() < 16 || b[0] != 'l') // libdbus on this machine sends little-endian
            return false;
        const std::size_t fields = u32(b, 12);
        const std::size_t bodyAt = 16 + (fields + 7) / 8 * 8;
        length = bodyAt + u32(b, 4);
        if (b.size() < length)
            return false;
        call.type = b[1];
        call.noReply = (b[2] & 1) != 0;
        call.serial = u32(b, 8);
        std::string signature;
        for (std::size_t at = 16; at < 16 + fields;) {
            at = (at + 7) / 8 * 8;
            const char code = b[at];
            const char type = b[at + 2];
            at += 4;
            if (type == 's' || type == 'o') {
                at = (at + 3) / 4 * 4;
                const std::size_t n = u32(b, at);
                const std::string value = b.substr(at + 4, n);
                at += 4 + n + 1;
                if (code == 6) call.destination = value;
                if (code == 2) call.interface = value;
                if (code == 3) call.member = value;
            } else if (type == 'g') {
                const std::size_t n = static_cast<unsigned char>(b[at]);
                if (code == 8) signature = b.substr(at + 1, n);
                at += 1 + n + 1;
            } else { // 'u'
                at = (at + 3) / 4 * 4 + 4;
            }
        }
        if (!signature.empty() && signature[0] == 's' && bodyAt + 4 <= length)
            call.firstArgument = b.substr(bodyAt + 4, u32(b, bodyAt));
        return true;
    }
    // A method return to `serial`: of no body, of a boolean (true when `text` is not empty), or of
    // a string.
    static std::string reply(std::uint32_t serial, char type = 0, const std::string& text = {})
    {
        static std::uint32_t next = 100;
        std::string m{'l', 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        auto put = [&m](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                m[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xff);
        };
        put(8, next++);
        m += std::string{5, 1, 'u', 0, 0, 0, 0, 0};
        put(20, serial);
        if (type != 0)
            m += std::string{8, 1, 'g', 0, 1, type, 0};
        put(12, static_cast<std::uint32_t>(m.size() - 16));
        m.append((8 - m.size() % 8) % 8, '\0');
        std::string body;
        if (type == 'b') {
            body = std::string{text.empty() ? '\0' : '\1', 0, 0, 0};
        } else if (type == 's') {
            body = std::string(4, '\0') + text + '\0';
            for (int i = 0; i < 4; ++i)
                body[static_cast<std::size_t>(i)] = static_cast<char>(text.size() >> (8 * i) & 0xff);
        }
        put(4, static_cast<std::uint32_t>(body.size()));
        return m + body;
    }
    // Answers the whole messages received so far as the manner does.
    void answerMessages(Client& c)
    {
        Call call;
        std::size_t length = 0;
        while (!c.mute && readCall(c.received, call, length)) {
            c.received.erase(0, length);
            if (call.type != 1 || call.noReply)
                continue;
            if (call.member == "Hello") {
                say(c, reply(call.serial, 's', ":1.42"));
                continue;
            }
            if (manner_ == Manner::AnsweringOnce && c.questions == 1) {
                c.mute = true;
                return;
            }
            if (manner_ == Manner::A11yHung && call.destination == "org.a11y.Bus")
                continue;
            ++c.questions;
            // Only the accessibility service is on the bus: no desktop menus.
            if (call.member == "NameHasOwner")
                say(c, reply(call.serial, 'b', call.firstArgument == "org.a11y.Bus" ? "yes" : ""));
            else if (call.member == "GetNameOwner")
                say(c, reply(call.serial, 's', ":1.7"));
            else
                say(c, reply(call.serial));
        }
    }

    int fd_;
    Manner manner_;
    bool listening_ = false;
    std::string address_;
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::atomic<int> frozenMs_{0};
    std::atomic<int> freezes_{0};
    int answers_ = 0; // given so far, on the answering thread
    std::atomic<int> signalAt_{0};
    std::atomic<int> signal_{0};
    std::atomic<int> signalledAnswerMs_{0};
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
    case Manner::AnsweringOnce: return "AnsweringOnce";
    case Manner::A11yHung: return "A11yHung";
    case Manner::Answering: return "Answering";
    }
    return "?";
}

// How GoogleTest prints a manner.
inline void PrintTo(FakeSessionBus::Manner manner, std::ostream* out)
{
    *out << nameOf(manner);
}

} // namespace morvena::testing
