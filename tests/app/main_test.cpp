// The program itself (bin/morvena), run in child processes: how it ends on a signal, at any time
// from its start, that a session bus that holds a client up (says nothing, refuses it, or stops
// answering on the way or after Hello) holds up neither its start nor its end whatever its
// address, and that a limit on the size of files kills it nowhere.

#include "support/fake_session_bus.h"
#include "support/private_x.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvena::testing {
namespace {

const fs::path kProgram = fs::path(MORVENA_BIN_DIR) / "morvena";

// What a run starts with besides its environment.
struct RunOptions {
    fs::path program = kProgram;
    // The most bytes a file of the process may hold (ulimit -f); none when empty.
    std::optional<rlim_t> fileSizeLimit;
};

// The program in a child process, with settings and temporary files in the test's own folders
// and its output in a file. An empty value in `env` removes the variable.
class ProgramRun {
public:
    ProgramRun(const ScratchDir& scratch, std::map<std::string, std::string> env, const RunOptions& options = {})
        : tmp_(scratch.sub("tmp")), out_(scratch.path() / "output")
    {
        const fs::path runtime = scratch.sub("runtime");
        fs::permissions(runtime, fs::perms::owner_all);
        env.emplace("TMPDIR", tmp_.string());
        env.emplace("HOME", scratch.sub("home").string());
        env.emplace("XDG_CONFIG_HOME", scratch.sub("config").string());
        env.emplace("XDG_RUNTIME_DIR", runtime.string());
        pid_ = ::fork();
        if (pid_ != 0)
            return;
        // The signals' handling as a program started from a desktop or a terminal finds it.
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            std::signal(s, SIG_DFL);
        // A process group of its own, with this test, its parent, in another group of the
        // session: the group is never orphaned while the test runs. The system sends SIGHUP to a
        // stopped member of an orphaned group (as the group the test was started in is once the
        // shell that started it has gone), and a test's bus stops the program (SIGSTOP).
        ::setpgid(0, 0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const auto& [name, value] : env) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        const int fd = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // SIGXFSZ as a shell leaves it: a write past the limit ends the process unless it says
        // otherwise.
        std::signal(SIGXFSZ, SIG_DFL);
        if (options.fileSizeLimit) {
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execl(options.program.c_str(), options.program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ~ProgramRun()
    {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    // The run folder the program made for its working copies; empty while there is none.
    fs::path runFolder() const
    {
        for (const auto& entry : fs::directory_iterator(tmp_))
            if (entry.path().filename().string().rfind("morvena-run-", 0) == 0)
                return entry.path();
        return {};
    }
    // Waits until the program has made its run folder; false when it ended first or made none
    // within `limit` (a generous bound that catches a hang).
    bool waitForRunFolder(std::chrono::seconds limit = std::chrono::seconds(60))
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (runFolder().empty()) {
            if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
                ended_ = true;
                return false;
            }
            if (std::chrono::steady_clock::now() >= until)
                return false;
            ::usleep(20000);
        }
        return true;
    }
    // Waits for the program's end (the test's time limit is the only limit) and returns its status.
    int waitForEnd()
    {
        if (!ended_ && ::waitpid(pid_, &status_, 0) == pid_)
            ended_ = true;
        return status_;
    }
    // Waits for the program's end for at most `limit` (a generous bound that catches a hang) and
    // returns its status; nothing when it had not ended by then.
    std::optional<int> waitForEnd(std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!ended_) {
            if (::waitpid(pid_, &status_, WNOHANG) == pid_)
                ended_ = true;
            else if (std::chrono::steady_clock::now() >= until)
                return std::nullopt;
            else
                ::usleep(20000);
        }
        return status_;
    }
    std::string output() const { return readAll(out_); }

private:
    fs::path tmp_;
    fs::path out_;
    pid_t pid_ = -1;
    int status_ = -1;
    bool ended_ = false;
};

// Files the program's writers leave behind when they stop before renaming them.
bool temporaryLeftIn(const fs::path& folder)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find("morvena-tmp") != std::string::npos)
            return true;
    return false;
}

TEST(ProgramEnd, TermIntAndHupEndTheProgramAsExitDoesAndRemoveTheRunFolder)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        ScratchDir scratch("morvena-app");
        ProgramRun run(scratch, {{"QT_QPA_PLATFORM", "offscreen"}});
        ASSERT_TRUE(run.waitForRunFolder()) << run.output();
        const fs::path runFolder = run.runFolder();
        // The signal may come while the program still starts; it is taken when start-up is over.
        ASSERT_EQ(::kill(run.pid(), signal), 0);
        const int status = run.waitForEnd();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself\n" << run.output();
        EXPECT_EQ(WEXITSTATUS(status), 0) << run.output();
        EXPECT_FALSE(fs::exists(runFolder));
        EXPECT_FALSE(temporaryLeftIn(scratch.path()));
    }
}

using Manner = FakeSessionBus::Manner;

// The lines the program writes when it runs without the session bus: because the bus did not
// answer in time, or because a termination signal came while the program waited on it.
constexpr const char* kRunningWithoutTheBus = "does not answer; running without it";
constexpr const char* kEndingWithoutTheBus = "is ending on a signal and does not wait for the session bus";
// Longest a start or an end may take before it counts as held up: generous for a loaded machine
// and a sanitizer's build. A bus the program did not cut off holds a start up for good (the D-Bus
// library waits for a greeting with no time limit), and the tests check the program's line that
// says it cut the bus off.
constexpr std::chrono::seconds kHeldUp{90};

// The ways one bus socket (folder/real/NAME) is named: the D-Bus library connects to each of them,
// and the program must not wait on any.
struct BusSpelling {
    const char* name;
    std::string address;
};

std::vector<BusSpelling> spellingsOf(const fs::path& folder, const std::string& name, const FakeSessionBus& tcp)
{
    // folder/link is a symbolic link to folder/real, as /var/run is to /run.
    const std::string f = folder.string();
    return {
        {"the path", "unix:path=" + f + "/real/" + name},
        {"a symbolic link to its folder", "unix:path=" + f + "/link/" + name},
        {"a doubled slash", "unix:path=" + f + "//real/" + name},
        {"a folder and ..", "unix:path=" + f + "/real/../real/" + name + ",guid=" + FakeSessionBus::kGuid},
        {"TCP on this machine", tcp.address()},
        {"after an address nobody listens at", "unix:path=" + f + "/nobody;" + tcp.address()},
    };
}

// The environment of the program on the test's X server with the session bus at `address` and
// the sound on, as a user starts it.
std::map<std::string, std::string> onXWithTheBusAt(const PrivateXServer& x, const std::string& address)
{
    return {{"QT_QPA_PLATFORM", "xcb"},
            {"DISPLAY", x.display()},
            {"DBUS_SESSION_BUS_ADDRESS", address},
            {"MORVENA_NO_SOUND", ""}};
}

// Waits until the process catches `signal` with a handler of its own (the SigCgt mask of
// /proc/PID/status), that is until its main has begun: a signal sent before then meets the
// system's default action, whatever the program does, and a loaded machine (or a sanitizer's
// start) can keep a process from its main for seconds.
bool waitForHandler(pid_t pid, int signal, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    do {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1))
                return true;
        ::usleep(20000);
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

// Where the threads of a program that did not start or end in time wait, for the failure's
// message: gdb's backtraces where gdb is installed, else each thread's system call.
std::string whereItWaits(pid_t pid)
{
    const std::string p = std::to_string(pid);
    const std::string command =
        onPath("gdb") ? "gdb -batch -p " + p + " -ex 'thread apply all bt 25' 2>/dev/null | grep -E '^(Thread|#)'"
                      : "for t in /proc/" + p + "/task/*; do echo \"$t: $(cat $t/syscall)\"; done";
    std::string text = "\nwhere the program waits:\n";
    if (FILE* out = ::popen(command.c_str(), "r")) {
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, out)) > 0;)
            text.append(chunk, n);
        ::pclose(out);
    }
    return text;
}

// The ways a session bus holds a client up: it says nothing, stops after the authentication,
// answers the authentication with anything but OK (a refusal, a line no bus sends), stops
// answering after Hello, carries only the first connection (a probe's) to Hello's reply and
// stalls on every later one (the program's own), answers one question after Hello and then
// none, or answers every question but those to its accessibility service, which hangs.
const Manner kStuckBuses[] = {Manner::Silent,       Manner::Stalling,      Manner::Rejecting,
                              Manner::Garbling,     Manner::Replying,      Manner::ReplyingOnce,
                              Manner::AnsweringOnce, Manner::A11yHung};

// The program on an X server with a session bus of one manner, at a path (folder/real/NAME, with
// folder/link a symbolic link to folder/real) and on TCP.
class AStuckSessionBus : public ::testing::TestWithParam<Manner> {
protected:
    void SetUp() override
    {
        if (!onPath("Xvfb"))
            MORVENA_SKIP_X_TEST("Xvfb is not installed");
        x_.emplace("1280x1024x24");
        ASSERT_FALSE(x_->display().empty()) << "the X server did not start";
        fs::create_directories(scratch_.path() / "real");
        fs::create_directory_symlink(scratch_.path() / "real", scratch_.path() / "link");
        bus_.emplace((scratch_.path() / "real" / name()).string(), GetParam());
        tcp_.emplace(GetParam());
        ASSERT_TRUE(bus_->listening());
        ASSERT_TRUE(tcp_->listening());
    }
    std::string name() const { return nameOf(GetParam()); }

    ScratchDir scratch_{"morvena-app"};
    std::optional<PrivateXServer> x_;
    std::optional<FakeSessionBus> bus_;
    std::optional<FakeSessionBus> tcp_;
};

// Xvfb gives the program an X server of its own, so the platform connects to the session bus for
// its menus as it does on a desktop. Whatever the bus's manner and address, it is left alone
// within a deadline: the probe's before Qt starts, or the warm-up's on the program's own
// connection, where the bus answered the probe; the program starts without it as where none runs.
// The sound is on, as a user starts the program.
TEST_P(AStuckSessionBus, HoldsUpNeitherTheStartNorTheEnd)
{
    for (const BusSpelling& spelling : spellingsOf(scratch_.path(), name(), *tcp_)) {
        SCOPED_TRACE(name() + " bus, " + spelling.name + ": " + spelling.address);
        ScratchDir own("morvena-app");
        // The probe reports the first sūtra shown and ends the program.
        auto env = onXWithTheBusAt(*x_, spelling.address);
        env.emplace("MORVENA_STARTUP_PROBE", "1");
        ProgramRun run(own, env);
        const std::optional<int> status = run.waitForEnd(kHeldUp);
        const std::string output = run.output();
        ASSERT_TRUE(status) << "no end within " << kHeldUp.count() << " s\n" << output << whereItWaits(run.pid());
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << output;
        EXPECT_EQ(WEXITSTATUS(*status), 0) << output;
        EXPECT_NE(output.find("startup-probe first_sutra_ms="), std::string::npos) << output;
        EXPECT_NE(output.find(kRunningWithoutTheBus), std::string::npos) << output;
        EXPECT_TRUE(run.runFolder().empty());
        EXPECT_GT(bus_->connectionsCome() + tcp_->connectionsCome(), 0) << "the program never asked the bus";
    }
}

// Started with such a bus behind an address of another spelling than its socket's own, the
// program ends on one SIGTERM as Exit does, whether the signal comes as soon as the program can
// take it (while it asks the bus, or waits on it) or once the browser is up.
TEST_P(AStuckSessionBus, LetsTermEndTheProgram)
{
    for (const std::string& address : {"unix:path=" + scratch_.path().string() + "/link/" + name(), tcp_->address()}) {
        for (const bool early : {true, false}) {
            SCOPED_TRACE(name() + " bus at " + address + (early ? ", SIGTERM at once" : ", SIGTERM once started"));
            ScratchDir own("morvena-app");
            ProgramRun run(own, onXWithTheBusAt(*x_, address));
            if (early) {
                ASSERT_TRUE(waitForHandler(run.pid(), SIGTERM, std::chrono::seconds(60)))
                    << "the program took no SIGTERM of its own within 60 s\n" << run.output();
            } else {
                // The run folder is made once the browser, its menu bar and the start-up sound
                // are: a start held up by the bus makes none by then.
                ASSERT_TRUE(run.waitForRunFolder(kHeldUp))
                    << "no run folder (the browser up) within " << kHeldUp.count() << " s\n"
                    << run.output() << whereItWaits(run.pid());
            }
            ASSERT_EQ(::kill(run.pid(), SIGTERM), 0);
            const std::optional<int> status = run.waitForEnd(kHeldUp);
            ASSERT_TRUE(status) << "SIGTERM did not end the program within " << kHeldUp.count() << " s\n"
                                << run.output() << whereItWaits(run.pid());
            ASSERT_TRUE(WIFEXITED(*status)) << run.output();
            EXPECT_EQ(WEXITSTATUS(*status), 0) << run.output();
            EXPECT_TRUE(run.runFolder().empty());
            EXPECT_FALSE(temporaryLeftIn(own.path()));
            if (!early) {
                EXPECT_NE(run.output().find(kRunningWithoutTheBus), std::string::npos) << run.output();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Manners, AStuckSessionBus, ::testing::ValuesIn(kStuckBuses),
                         [](const ::testing::TestParamInfo<Manner>& info) { return std::string(nameOf(info.param)); });

// A termination signal that comes while the program waits for an answer of a bus that answers
// (here the answer follows the signal by 600 ms, well within the bus's deadline) cuts the bus off,
// so that the end waits on nothing; the program says it stopped waiting because it is ending, not
// that the bus did not answer. Counted over the bus's connections, its first three answers carry
// the probe's exchange, the next three the program's own connection, the seventh answers the
// warm-up's question and the eleventh a question the accessibility bridge asks on the main thread.
TEST(ProgramEnd, ASignalWhileTheProgramWaitsOnABusThatAnswersIsTheCutsReason)
{
    if (!onPath("Xvfb"))
        MORVENA_SKIP_X_TEST("Xvfb is not installed");
    PrivateXServer x("1280x1024x24");
    ASSERT_FALSE(x.display().empty()) << "the X server did not start";
    struct Case {
        int answer;
        const char* waiting;
    };
    for (const Case c : {Case{1, "the probe"}, Case{5, "the warm-up's connection"}, Case{7, "the warm-up's question"},
                         Case{11, "the main thread's question"}}) {
        SCOPED_TRACE(std::string("SIGTERM before answer ") + std::to_string(c.answer) + ", while " + c.waiting + " waits");
        ScratchDir own("morvena-app");
        FakeSessionBus bus((own.path() / "bus").string(), Manner::Answering);
        ASSERT_TRUE(bus.listening());
        bus.signalTheClientBeforeAnswer(c.answer, SIGTERM, std::chrono::milliseconds(600));
        ProgramRun run(own, onXWithTheBusAt(x, bus.address()));
        const std::optional<int> status = run.waitForEnd(kHeldUp);
        const std::string output = run.output();
        ASSERT_TRUE(status) << "SIGTERM did not end the program within " << kHeldUp.count() << " s\n"
                            << output << whereItWaits(run.pid());
        ASSERT_TRUE(WIFEXITED(*status)) << output;
        EXPECT_EQ(WEXITSTATUS(*status), 0) << output;
        EXPECT_NE(output.find(kEndingWithoutTheBus), std::string::npos) << output;
        EXPECT_EQ(output.find(kRunningWithoutTheBus), std::string::npos) << output;
        EXPECT_TRUE(run.runFolder().empty());
    }
}

// A bus whose every answer arrives while the program is frozen (stopped before the answer and let
// run again only well past the program's deadlines: the probe's half second, the warm-up's
// second) is kept: a deadline counts the program's own running time, and an answer that waits
// unread is an answer. A bus that answers Hello and never the program's question is still cut
// off, frozen alike, once the program has run its deadline.
TEST(ProgramStart, TheBusDeadlineCountsTheProgramsOwnRunningTime)
{
    if (!onPath("Xvfb"))
        MORVENA_SKIP_X_TEST("Xvfb is not installed");
    PrivateXServer x("1280x1024x24");
    ASSERT_FALSE(x.display().empty()) << "the X server did not start";
    struct Case {
        Manner manner;
        bool cut;
    };
    for (const Case c : {Case{Manner::Answering, false}, Case{Manner::Replying, true}}) {
        SCOPED_TRACE(std::string(nameOf(c.manner)) + " bus, the program frozen at each answer");
        ScratchDir own("morvena-app");
        FakeSessionBus bus((own.path() / "bus").string(), c.manner);
        ASSERT_TRUE(bus.listening());
        bus.freezeTheClientAtEachAnswerFor(std::chrono::milliseconds(1300));
        auto env = onXWithTheBusAt(x, bus.address());
        env.emplace("MORVENA_STARTUP_PROBE", "1");
        ProgramRun run(own, env);
        // Each answer costs the program 1.3 s frozen: a start takes some tens of them.
        constexpr std::chrono::seconds kFrozenStart{180};
        const std::optional<int> status = run.waitForEnd(kFrozenStart);
        const std::string output = run.output();
        ASSERT_TRUE(status) << "no end within " << kFrozenStart.count() << " s\n" << output << whereItWaits(run.pid());
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << output;
        EXPECT_EQ(WEXITSTATUS(*status), 0) << output;
        EXPECT_NE(output.find("startup-probe first_sutra_ms="), std::string::npos) << output;
        EXPECT_GT(bus.freezes(), 3) << "the program was not frozen at the probe's answers\n" << output;
        EXPECT_EQ(output.find(kRunningWithoutTheBus) != std::string::npos, c.cut) << output;
    }
}

// An address of a kind the probe does not try (here one that starts a program which never
// answers) is not used: the program says so and starts as where no bus runs.
TEST(ProgramStart, ABusAddressOfAKindNotTriedIsNotUsed)
{
    if (!onPath("Xvfb"))
        MORVENA_SKIP_X_TEST("Xvfb is not installed");
    PrivateXServer x("1280x1024x24");
    ASSERT_FALSE(x.display().empty()) << "the X server did not start";
    ScratchDir own("morvena-app");
    auto env = onXWithTheBusAt(x, "unixexec:path=/bin/sleep,argv0=sleep,argv1=60");
    env.emplace("MORVENA_STARTUP_PROBE", "1");
    ProgramRun run(own, env);
    const std::optional<int> status = run.waitForEnd(kHeldUp);
    ASSERT_TRUE(status) << "no end within " << kHeldUp.count() << " s\n" << run.output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << run.output();
    EXPECT_NE(run.output().find("is of a kind the program does not try"), std::string::npos) << run.output();
    EXPECT_NE(run.output().find("startup-probe first_sutra_ms="), std::string::npos) << run.output();
}

// A real bus daemon on a unix socket is used: the program's connection is on it while it runs,
// and the program says nothing about running without it.
TEST(ProgramStart, ARealSessionBusIsUsed)
{
    if (!onPath("Xvfb"))
        MORVENA_SKIP_X_TEST("Xvfb is not installed");
    if (!onPath("dbus-daemon") || !onPath("dbus-send"))
        GTEST_SKIP() << "dbus-daemon or dbus-send is not installed";
    PrivateXServer x("1280x1024x24");
    ASSERT_FALSE(x.display().empty()) << "the X server did not start";
    ScratchDir own("morvena-app");
    const std::string address = "unix:path=" + (own.path() / "bus").string();
    const std::string pidFile = (own.path() / "bus.pid").string();
    ASSERT_EQ(std::system(("dbus-daemon --session --fork --nopidfile --print-pid=3 --address=" + address +
                           " 3>" + pidFile).c_str()),
              0);
    std::ifstream pidText(pidFile);
    pid_t daemon = 0;
    ASSERT_TRUE(pidText >> daemon);
    struct DaemonEnd {
        pid_t pid;
        ~DaemonEnd() { ::kill(pid, SIGTERM); }
    } daemonEnd{daemon};
    ProgramRun run(own, onXWithTheBusAt(x, address));
    ASSERT_TRUE(run.waitForRunFolder(kHeldUp))
        << "no run folder (the browser up) within " << kHeldUp.count() << " s\n" << run.output();
    // The bus knows a connection of the program's process.
    const std::string ask = "DBUS_SESSION_BUS_ADDRESS=" + address +
                            " dbus-send --session --print-reply --dest=org.freedesktop.DBus / "
                            "org.freedesktop.DBus.ListNames | grep -o '\":[0-9.]*\"' | tr -d '\"' | "
                            "while read name; do DBUS_SESSION_BUS_ADDRESS=" + address +
                            " dbus-send --session --print-reply --dest=org.freedesktop.DBus / "
                            "org.freedesktop.DBus.GetConnectionUnixProcessID string:$name; done | "
                            "grep -qw 'uint32 " + std::to_string(run.pid()) + "'";
    EXPECT_EQ(std::system(ask.c_str()), 0) << "no connection of the program on the bus\n" << run.output();
    ASSERT_EQ(::kill(run.pid(), SIGTERM), 0);
    const std::optional<int> status = run.waitForEnd(kHeldUp);
    ASSERT_TRUE(status) << "SIGTERM did not end the program within " << kHeldUp.count() << " s\n" << run.output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << run.output();
    EXPECT_EQ(run.output().find("running without it"), std::string::npos) << run.output();
}

// Where no address is set, the D-Bus library takes the bus socket in the runtime folder, and so
// does the probe.
TEST(ProgramStart, ASessionBusInTheRuntimeFolderIsProbedToo)
{
    if (!onPath("Xvfb"))
        MORVENA_SKIP_X_TEST("Xvfb is not installed");
    PrivateXServer x("1280x1024x24");
    ASSERT_FALSE(x.display().empty()) << "the X server did not start";
    ScratchDir own("morvena-app");
    FakeSessionBus runtimeBus((own.sub("runtime") / "bus").string(), Manner::Silent);
    ASSERT_TRUE(runtimeBus.listening());
    ProgramRun run(own, {{"QT_QPA_PLATFORM", "xcb"},
                         {"DISPLAY", x.display()},
                         {"DBUS_SESSION_BUS_ADDRESS", ""},
                         {"MORVENA_STARTUP_PROBE", "1"}});
    const std::optional<int> status = run.waitForEnd(kHeldUp);
    ASSERT_TRUE(status) << "no end within " << kHeldUp.count() << " s\n" << run.output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << run.output();
    EXPECT_GT(runtimeBus.connectionsCome(), 0) << "the program never asked the bus";
}


// A signal that comes while a start-up question waits for its answer ("Continue with the
// Previous Path?", asked where the program's folder holds no sūtra file) ends the program too:
// the question's own event loop takes it.
TEST(ProgramEnd, ASignalDuringAStartUpQuestionEndsTheProgram)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        ScratchDir scratch("morvena-app");
        // The program alone in a folder of its own: a link to the same file, or a copy.
        const fs::path alone = scratch.sub("program") / "morvena";
        std::error_code ec;
        fs::create_hard_link(kProgram, alone, ec);
        if (ec)
            fs::copy_file(kProgram, alone);
        ProgramRun run(scratch, {{"QT_QPA_PLATFORM", "offscreen"}}, {.program = alone, .fileSizeLimit = std::nullopt});
        // Time to reach the question; a signal that comes sooner must end the program all the same.
        ASSERT_TRUE(waitForHandler(run.pid(), signal, std::chrono::seconds(30))) << run.output();
        ::usleep(1500000);
        ASSERT_EQ(::kill(run.pid(), signal), 0);
        const std::optional<int> status = run.waitForEnd(std::chrono::seconds(30));
        ASSERT_TRUE(status) << "the signal did not end the program within 30 s\n" << run.output();
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by the signal itself\n" << run.output();
        EXPECT_EQ(WEXITSTATUS(*status), 0) << run.output();
        EXPECT_FALSE(temporaryLeftIn(scratch.path()));
        EXPECT_TRUE(run.runFolder().empty());
    }
}

// Under a limit on the size of files (ulimit -f) no write kills the program: the program's own,
// Qt's and the libraries' writes fail instead, and start-up and the end run as always.
TEST(ProgramStart, AFileSizeLimitKillsTheProgramNowhere)
{
    // 512 bytes leave room for the probe's line; at 0 no byte reaches the output file either.
    // The two are one user's first and second start: at a first start under 0 the program could
    // not record its data folder and would wait for the user to read why (the start-up tests
    // show that message).
    ScratchDir scratch("morvena-app");
    for (const rlim_t limit : {rlim_t{512}, rlim_t{0}}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        ProgramRun run(scratch, {{"QT_QPA_PLATFORM", "offscreen"}, {"MORVENA_STARTUP_PROBE", "1"}},
                       {.program = kProgram, .fileSizeLimit = limit});
        const std::optional<int> status = run.waitForEnd(std::chrono::seconds(60));
        ASSERT_TRUE(status) << run.output();
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << run.output();
        EXPECT_EQ(WEXITSTATUS(*status), 0) << run.output();
        if (limit > 0) {
            EXPECT_NE(run.output().find("startup-probe first_sutra_ms="), std::string::npos) << run.output();
        }
    }
}

} // namespace
} // namespace morvena::testing
