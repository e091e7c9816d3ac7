#include "platform/session_bus_warmup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

} // namespace
} // namespace morvena
