#pragma once

// An X server of a test's own (Xvfb on a free display, stopped with the object), whether a
// program is on the PATH, and how a test that needs an X server skips. Plain C++.

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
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

// Whether the X server of display number `number` on this machine answers a client: connected to
// through its socket in the abstract namespace (as the X library connects first) or in
// /tmp/.X11-unix, it accepts the connection setup within `limit`.
inline bool xServerAnswers(int number, std::chrono::milliseconds limit)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    for (const bool abstract : {true, false}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        sockaddr_un a {};
        a.sun_family = AF_UNIX;
        path.copy(a.sun_path + (abstract ? 1 : 0), sizeof a.sun_path - 2);
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        // The setup request: byte order, protocol 11.0, no authorization.
        const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        char reply = -1;
        pollfd p{fd, POLLIN, 0};
        const bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&a), length) == 0 &&
                              ::send(fd, setup, sizeof setup, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof setup) &&
                              ::poll(&p, 1, static_cast<int>(limit.count())) == 1 && ::recv(fd, &reply, 1, 0) == 1 &&
                              reply == 1; // Success
        ::close(fd);
        if (accepted)
            return true;
    }
    return false;
}

class PrivateXServer {
public:
    // `screen` as Xvfb takes it, e.g. "1920x1080x24". The display stays empty when Xvfb did not
    // start or does not answer.
    //
    // Xvfb picks the display itself (-displayfd): the first number whose sockets no other server
    // holds, so no two servers of tests running side by side share one. It names it on a pipe once
    // it is ready for clients, and is asked for a connection once more before the display is handed
    // on. It never resets (-noreset): by default an X server starts over whenever its last client
    // goes, and a client that connects during that moment is turned away ("could not connect to
    // display"), which would happen to a test that runs one program after another on its server.
    explicit PrivateXServer(const std::string& screen)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Descriptor 3 for Xvfb to name its display on, open across the exec.
            if (fds[1] == 3)
                ::fcntl(3, F_SETFD, 0);
            else
                ::dup2(fds[1], 3);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the number and the end of the line apart, and ends with a fatal error when the
        // pipe is gone by the second write: the pipe stays open to the end of the line.
        std::string named;
        char chunk[32];
        ssize_t n = 0;
        while (pid_ > 0 && named.find('\n') == std::string::npos && named.size() < 32 &&
               ((n = ::read(fds[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0)
                named.append(chunk, static_cast<std::size_t>(n));
        ::close(fds[0]);
        if (named.find('\n') == std::string::npos || named[0] < '0' || named[0] > '9')
            return;
        const int number = std::atoi(named.c_str());
        if (xServerAnswers(number, std::chrono::seconds(30)))
            display_ = ":" + std::to_string(number);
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
