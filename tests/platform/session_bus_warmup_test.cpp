#include "platform/session_bus_warmup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace morvena {
namespace {

namespace fs = std::filesystem;

// A listening socket and one connection to it from this process.
struct Server {
    int listener = -1;
    int client = -1;
    Server(const std::string& name, bool abstract)
    {
        sockaddr_un a {};
        a.sun_family = AF_UNIX;
        name.copy(a.sun_path + (abstract ? 1 : 0), sizeof a.sun_path - 2);
        const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + name.size() + (abstract ? 0 : 1));
        listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        client = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&a), length) != 0 || ::listen(listener, 4) != 0 ||
            ::connect(client, reinterpret_cast<sockaddr*>(&a), length) != 0)
            client = -1;
    }
    ~Server()
    {
        ::close(client);
        ::close(listener);
    }
    // True when the connection was shut down: a read ends at once instead of waiting.
    bool cut() const
    {
        char byte;
        return ::recv(client, &byte, 1, MSG_DONTWAIT) == 0;
    }
};

// A bus that never answers is cut off at its deadline: the process's sockets connected to the
// bus's address are shut down, and no other socket is touched.
TEST(SessionBusDeadline, OnlyTheSocketsToTheBusAddressAreShutDown)
{
    const fs::path dir = fs::temp_directory_path() / ("morvena-bus-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "a,b");
    const std::string stem = "morvena-bus-" + std::to_string(::getpid());
    Server path((dir / "bus").string(), false);
    Server escaped((dir / "a,b" / "bus").string(), false);
    Server abstract(stem, true);
    Server other((dir / "other").string(), false);
    for (const Server* s : {&path, &escaped, &abstract, &other})
        ASSERT_NE(s->client, -1);

    struct Case {
        std::string address;
        std::vector<const Server*> cut;
    };
    const std::vector<Case> cases = {
        {"tcp:host=localhost,port=1", {}},
        {"unix:path=" + (dir / "nobody").string(), {}},
        {"unix:path=" + (dir / "bus").string() + ",guid=0123", {&path}},
        {"unix:path=" + (dir / "a%2cb" / "bus").string(), {&escaped}},
        {"tcp:host=localhost,port=1;unix:abstract=" + stem, {&abstract}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(shutDownBusSockets(c.address), static_cast<int>(c.cut.size()));
        for (const Server* s : c.cut)
            EXPECT_TRUE(s->cut());
    }
    EXPECT_FALSE(other.cut());
    fs::remove_all(dir);
}

// A listening socket at a path, on this machine's TCP loopback or in the abstract namespace.
// Silent, nobody accepts its connections (the system completes them all the same); answering, a
// thread of its own answers each connection's first bytes with a line, as a bus does.
class BusServer {
public:
    BusServer(const std::string& path, bool answering, bool abstract = false) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un a {};
        a.sun_family = AF_UNIX;
        path.copy(a.sun_path + (abstract ? 1 : 0), sizeof a.sun_path - 2);
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), length) == 0 && ::listen(fd_, 16) == 0;
        address_ = (abstract ? "unix:abstract=" : "unix:path=") + path;
        start(answering);
    }
    explicit BusServer(bool answering) : fd_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 16) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) == 0;
        address_ = "tcp:host=127.0.0.1,port=" + std::to_string(ntohs(a.sin_port)) + ",family=ipv4";
        start(answering);
    }
    ~BusServer()
    {
        stop_ = true;
        if (answerer_.joinable())
            answerer_.join();
        ::close(fd_);
    }
    bool listening() const { return listening_; }
    const std::string& address() const { return address_; }

private:
    void start(bool answering)
    {
        if (!answering || !listening_)
            return;
        answerer_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0)
                    continue;
                const int c = ::accept(fd_, nullptr, nullptr);
                char first[64];
                if (c >= 0 && ::recv(c, first, sizeof first, 0) > 0)
                    ::send(c, "REJECTED EXTERNAL\r\n", 19, MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }

    int fd_;
    bool listening_ = false;
    std::string address_;
    std::atomic<bool> stop_{false};
    std::thread answerer_;
};

// The probe tells a bus that answers from one that takes the connection and says nothing, by
// asking it, whatever the address's kind or spelling: it never compares socket names. Entries are
// tried in order, as the D-Bus library tries them, up to the first whose server takes the
// connection.
TEST(SessionBusProbe, TellsASilentBusFromOneThatAnswersWhateverItsAddress)
{
    const fs::path dir = fs::temp_directory_path() / ("morvena-probe-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "real");
    fs::create_directory_symlink(dir / "real", dir / "link");
    const std::string d = dir.string();
    BusServer silent(d + "/real/silent", false);
    BusServer answering(d + "/real/answering", true);
    BusServer silentAbstract("morvena-probe-" + std::to_string(::getpid()), false, true);
    BusServer silentTcp(false);
    BusServer answeringTcp(true);
    for (const BusServer* s : {&silent, &answering, &silentAbstract, &silentTcp, &answeringTcp})
        ASSERT_TRUE(s->listening()) << s->address();

    const std::string nobody = "unix:path=" + d + "/nobody";
    struct Case {
        std::string address;
        BusProbe probe;
    };
    const Case cases[] = {
        {"unix:path=" + d + "/real/silent", BusProbe::Silent},
        {"unix:path=" + d + "/link/silent", BusProbe::Silent},
        {"unix:path=" + d + "//real/silent", BusProbe::Silent},
        {"unix:path=" + d + "/real/../real/silent,guid=0123", BusProbe::Silent},
        {"unix:path=" + d + "/re%61l/silent", BusProbe::Silent},
        {silentAbstract.address(), BusProbe::Silent},
        {silentTcp.address(), BusProbe::Silent},
        {nobody + ";" + silentTcp.address(), BusProbe::Silent},
        {"unix:path=" + d + "/link/answering", BusProbe::Answered},
        {answeringTcp.address(), BusProbe::Answered},
        {nobody + ";" + answeringTcp.address() + ";" + silent.address(), BusProbe::Answered},
        {nobody, BusProbe::NoServer},
        {"", BusProbe::NoServer},
        {"autolaunch:", BusProbe::NotTried},
        {nobody + ";autolaunch:", BusProbe::NotTried},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(probeBusAddress(c.address, std::chrono::milliseconds(200)), c.probe);
        // The deadline holds (generously: a loaded machine may wake the probe late).
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace morvena
