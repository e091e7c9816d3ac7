#pragma once

// An X server of a test's own (Xvfb on a free display, stopped with the object), whether a
// program is on the PATH, and how a test that needs an X server skips. Plain C++.

#include <cstdlib>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvena::testing {

inline bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        if (::access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0)
            return true;
        at = end + 1;
    }
    return false;
}

// True under continuous integration (CI=true), where every test must run.
inline bool underCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// Skips a test that cannot have its X server (`why`), in a GoogleTest test body. Under CI
// (CI=true) the skip fails the test instead, so that a machine set up without the test
// dependencies cannot pass without running the tests of the X server.
#define MORVENA_SKIP_X_TEST(why)                                                                   \
    do {                                                                                           \
        if (::morvena::testing::underCi())                                                         \
            FAIL() << (why) << "; under CI every X test runs (scripts/install-deps.sh installs "    \
                   << "what they need)";                                                           \
        GTEST_SKIP() << (why);                                                                     \
    } while (0)

class PrivateXServer {
public:
    // `screen` as Xvfb takes it, e.g. "1920x1080x24". The display stays empty when Xvfb did not start.
    explicit PrivateXServer(const std::string& screen)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 3);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buf[32] = {};
        const ssize_t n = pid_ > 0 ? ::read(fds[0], buf, sizeof buf - 1) : -1;
        ::close(fds[0]);
        if (n > 0)
            display_ = ":" + std::to_string(std::atoi(buf));
    }
    ~PrivateXServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    // ":N", or empty.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace morvena::testing
