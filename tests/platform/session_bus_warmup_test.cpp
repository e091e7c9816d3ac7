#include "platform/session_bus_warmup.h"

#include "support/fake_session_bus.h"
#include "support/private_x.h"
#include "support/scratch_dir.h"

#include <QGuiApplication>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvena {
namespace {

namespace fs = std::filesystem;

// A listening socket and one connection to it from this process.
struct Server {
    int listener = -1;
    int client = -1;
    int port = 0;
    // On a free TCP port of the loopback.
    Server()
    {
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 4) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length) != 0 ||
            ::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            client = -1;
        port = ntohs(a.sin_port);
    }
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
// bus's address are shut down, however the address spells the socket, and no other socket is
// touched.
TEST(SessionBusDeadline, OnlyTheSocketsToTheBusAddressAreShutDown)
{
    const fs::path dir = fs::temp_directory_path() / ("morvena-bus-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "a,b");
    // A link to the folder, as /var/run is to /run.
    fs::create_directory_symlink(dir, dir.string() + "-link");
    const std::string link = dir.string() + "-link";
    const std::string stem = "morvena-bus-" + std::to_string(::getpid());
    Server path((dir / "bus").string(), false);
    Server escaped((dir / "a,b" / "bus").string(), false);
    Server abstract(stem, true);
    Server other((dir / "other").string(), false);
    Server linked((dir / "linked").string(), false);
    Server dotted((dir / "dotted").string(), false);
    Server tcp;
    Server nonceTcp;
    Server otherTcp;
    for (const Server* s : {&path, &escaped, &abstract, &other, &linked, &dotted, &tcp, &nonceTcp, &otherTcp})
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
        {"unix:path=" + link + "/linked", {&linked}},
        {"unix:path=" + dir.string() + "/a%2cb/..//dotted", {&dotted}},
        {"tcp:host=127.0.0.1,port=" + std::to_string(tcp.port), {&tcp}},
        {"unix:path=" + dir.string() + "/nobody;nonce-tcp:host=localhost,family=ipv4,port=" +
             std::to_string(nonceTcp.port),
         {&nonceTcp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(shutDownBusSockets(c.address), static_cast<int>(c.cut.size()));
        for (const Server* s : c.cut)
            EXPECT_TRUE(s->cut());
    }
    EXPECT_FALSE(other.cut());
    EXPECT_FALSE(otherTcp.cut());
    fs::remove(link);
    fs::remove_all(dir);
}

// The probe tells a bus that answers from one that takes the connection and stops answering on
// the way (at once, or after the authentication) or answers the authentication with anything but
// OK, by carrying the exchange up to the reply to Hello, whatever the address's kind or spelling:
// it never compares socket names. Entries are
// tried in order, as the D-Bus library tries them, up to the first whose server takes the
// connection.
TEST(SessionBusProbe, TellsASilentBusFromOneThatAnswersWhateverItsAddress)
{
    using Manner = testing::FakeSessionBus::Manner;
    const fs::path dir = fs::temp_directory_path() / ("morvena-probe-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "real");
    fs::create_directory_symlink(dir / "real", dir / "link");
    const std::string d = dir.string();
    testing::FakeSessionBus silent(d + "/real/silent", Manner::Silent);
    testing::FakeSessionBus refusing(d + "/real/refusing", Manner::Refusing);
    testing::FakeSessionBus rejecting(d + "/real/rejecting", Manner::Rejecting);
    testing::FakeSessionBus garbling(d + "/real/garbling", Manner::Garbling);
    testing::FakeSessionBus stalling(d + "/real/stalling", Manner::Stalling);
    testing::FakeSessionBus signalOnly(d + "/real/signal", Manner::SignalOnly);
    testing::FakeSessionBus replying(d + "/real/replying", Manner::Replying);
    testing::FakeSessionBus silentAbstract("morvena-probe-" + std::to_string(::getpid()), Manner::Silent, true);
    testing::FakeSessionBus silentTcp(Manner::Silent);
    testing::FakeSessionBus refusingTcp(Manner::Refusing);
    testing::FakeSessionBus rejectingTcp(Manner::Rejecting);
    testing::FakeSessionBus garblingTcp(Manner::Garbling);
    testing::FakeSessionBus stallingTcp(Manner::Stalling);
    testing::FakeSessionBus replyingTcp(Manner::Replying);
    for (const testing::FakeSessionBus* s :
         {&silent, &refusing, &rejecting, &garbling, &stalling, &signalOnly, &replying, &silentAbstract, &silentTcp,
          &refusingTcp, &rejectingTcp, &garblingTcp, &stallingTcp, &replyingTcp})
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
        // Greets and then never replies to Hello, whatever the spelling.
        {"unix:path=" + d + "/real/stalling", BusProbe::Silent},
        {"unix:path=" + d + "/link/stalling", BusProbe::Silent},
        {"unix:path=" + d + "/real/../real/stalling", BusProbe::Silent},
        {stallingTcp.address() + ",family=ipv4", BusProbe::Silent},
        {nobody + ";" + stallingTcp.address(), BusProbe::Silent},
        // A signal is no reply.
        {"unix:path=" + d + "/link/signal", BusProbe::Silent},
        // Anything but OK to the authentication: the library would go on waiting (or, where the
        // server closes, fail), so there is no bus to use.
        {"unix:path=" + d + "/link/refusing", BusProbe::Silent},
        {refusingTcp.address() + ",family=ipv4", BusProbe::Silent},
        {"unix:path=" + d + "/link/rejecting", BusProbe::Silent},
        {"unix:path=" + d + "/real/rejecting", BusProbe::Silent},
        {rejectingTcp.address(), BusProbe::Silent},
        {"unix:path=" + d + "/link/garbling", BusProbe::Silent},
        {"unix:path=" + d + "/real/garbling", BusProbe::Silent},
        {nobody + ";" + garblingTcp.address(), BusProbe::Silent},
        {"unix:path=" + d + "/link/replying", BusProbe::Answered},
        {replyingTcp.address(), BusProbe::Answered},
        {nobody + ";" + replyingTcp.address() + ";" + silent.address(), BusProbe::Answered},
        {nobody, BusProbe::NoServer},
        {"", BusProbe::NoServer},
        {"autolaunch:", BusProbe::NotTried},
        {nobody + ";autolaunch:", BusProbe::NotTried},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(probeBusAddress(c.address, std::chrono::milliseconds(200)), c.probe);
        // The deadline holds: the probe does not wait for good. The bound is generous, since the
        // deadline counts the probe's own running time and a loaded machine runs it late.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "the probe did not end in 30 s";
    }
    fs::remove_all(dir);
}

// Under an X server and a session bus that answers Hello and no question after it (run by the
// test below, in a process of its own). The menu bar's question (whether the desktop shows
// application menus) is asked on the main thread before its event loop has ever run, as the
// program's first window asks it, and waits on the connection the warm-up made. The bus is cut
// off at the warm-up's deadline, and the question ends with it: the menu bar is made, and the
// warm-up's own question ends too (the process could not end otherwise).
TEST(SessionBusCutUnderX, EndsAQuestionAskedBeforeTheEventLoopRan)
{
    if (!std::getenv("MORVENA_TEST_BUS_CHILD"))
        GTEST_SKIP() << "run by SessionBusCutUnderX.OnItsOwnServer with the bus it starts";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    SessionBusWarmUp warmUp;
    QMenuBar bar;
    EXPECT_TRUE(warmUp.answered()) << "the warm-up's question did not end with the cut";
}

// Starts an X server and a bus that answers nothing after Hello, and runs the test above there in
// a process of its own on the xcb platform. That process ends once the cut has ended both
// questions; a question still waiting after it keeps the process for good, and the bound here
// says so.
TEST(SessionBusCutUnderX, OnItsOwnServer)
{
    if (std::getenv("MORVENA_TEST_BUS_CHILD"))
        GTEST_SKIP() << "already under the test's bus";
    if (!testing::onPath("Xvfb"))
        MORVENA_SKIP_X_TEST("Xvfb is not installed");
    testing::PrivateXServer x("1280x1024x24");
    ASSERT_FALSE(x.display().empty()) << "the X server did not start";
    testing::ScratchDir scratch("morvena-bus-cut");
    testing::FakeSessionBus bus((scratch.path() / "bus").string(), testing::FakeSessionBus::Manner::Replying);
    ASSERT_TRUE(bus.listening());
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const fs::path output = scratch.path() / "output";
    const fs::path runtime = scratch.sub("runtime");
    fs::permissions(runtime, fs::perms::owner_all);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setenv("MORVENA_TEST_BUS_CHILD", "1", 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("DISPLAY", x.display().c_str(), 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::execl(self, self, "--gtest_filter=SessionBusCutUnderX.EndsAQuestionAskedBeforeTheEventLoopRan",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The cut comes a second of the process's running time after its connection; a loaded
    // machine takes longer, but nothing near this.
    constexpr std::chrono::seconds kBound{90};
    int status = 0;
    pid_t ended = 0;
    for (const auto until = std::chrono::steady_clock::now() + kBound;
         (ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(ended, child) << "a question on the bus still waited " << kBound.count()
                            << " s after the process started\n" << text.str();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text.str();
    EXPECT_NE(text.str().find("[  PASSED  ] 1 test"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("does not answer; running without it"), std::string::npos) << text.str();
    EXPECT_GT(bus.connectionsCome(), 0) << "the process never asked the bus";
}

} // namespace
} // namespace morvena
