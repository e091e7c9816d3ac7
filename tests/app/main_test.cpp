// The program itself (bin/morvena), run in child processes: how it ends on a signal, and that a
// session bus that never answers holds up neither its start nor its end.

#include "support/private_x.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvena::testing {
namespace {

const fs::path kProgram = fs::path(MORVENA_BIN_DIR) / "morvena";

// The program in a child process, with settings and temporary files in the test's own folders
// and its output in a file.
class ProgramRun {
public:
    ProgramRun(const ScratchDir& scratch, std::map<std::string, std::string> env)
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
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const auto& [name, value] : env)
            ::setenv(name.c_str(), value.c_str(), 1);
        const int fd = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execl(kProgram.c_str(), kProgram.c_str(), static_cast<char*>(nullptr));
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
    // Waits until the program has made its run folder; false when it ended first.
    bool waitForRunFolder()
    {
        while (runFolder().empty()) {
            if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
                ended_ = true;
                return false;
            }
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

// A session bus that takes every connection and never says a word: a listening socket nobody
// accepts on (the system completes the connections all the same).
class SilentBus {
public:
    explicit SilentBus(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0))
    {
        sockaddr_un a {};
        a.sun_family = AF_UNIX;
        path.string().copy(a.sun_path, sizeof a.sun_path - 1);
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 64) == 0;
        address_ = "unix:path=" + path.string();
    }
    ~SilentBus() { ::close(fd_); }
    bool listening() const { return listening_; }
    const std::string& address() const { return address_; }
    // How many connections came (and are still waiting to be taken).
    int connectionsCome()
    {
        int n = 0;
        for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0; ++n)
            ::close(c);
        return n;
    }

private:
    int fd_;
    bool listening_ = false;
    std::string address_;
};

TEST(ProgramStart, ASessionBusThatNeverAnswersHoldsUpNeitherTheStartNorTheEnd)
{
    if (!onPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    PrivateXServer x("1280x1024x24");
    ASSERT_FALSE(x.display().empty()) << "the X server did not start";
    ScratchDir scratch("morvena-app");
    SilentBus bus(scratch.path() / "bus");
    ASSERT_TRUE(bus.listening());
    // The probe reports the first sūtra shown and ends the program.
    ProgramRun run(scratch, {{"QT_QPA_PLATFORM", "xcb"},
                             {"DISPLAY", x.display()},
                             {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                             {"MORVENA_STARTUP_PROBE", "1"}});
    const int status = run.waitForEnd();
    const std::string output = run.output();
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("startup-probe first_sutra_ms="), std::string::npos) << output;
    EXPECT_TRUE(run.runFolder().empty());
    EXPECT_GT(bus.connectionsCome(), 0) << "the program never asked the bus";
}

} // namespace
} // namespace morvena::testing
