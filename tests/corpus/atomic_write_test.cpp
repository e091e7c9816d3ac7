#include <filesystem>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "corpus/atomic_write.h"

namespace fs = std::filesystem;

TEST(AtomicWrite, ReplacesFileAndLeavesNoTemporary)
{
    const fs::path dir = fs::temp_directory_path() / "morvena-atomic-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "sutra.pni";
    std::string bytes("a\0b\xff", 4);
    ASSERT_TRUE(morvena::writeFileAtomically(file, bytes));
    ASSERT_TRUE(morvena::writeFileAtomically(file, "second"));
    std::string back;
    ASSERT_TRUE(morvena::readFileBytes(file, back));
    EXPECT_EQ(back, "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(AtomicWrite, FailureInMissingFolderKeepsNothingAndReports)
{
    std::string error;
    EXPECT_FALSE(morvena::writeFileAtomically("/nonexistent-morvena-dir/x.ini", "x", &error));
    EXPECT_NE(error.find("Cannot create"), std::string::npos);
    std::string out;
    EXPECT_FALSE(morvena::readFileBytes("/nonexistent-morvena-dir/x.ini", out, &error));
}

TEST(AtomicWrite, ReadingAFolderFailsCleanly)
{
    std::string out, error;
    EXPECT_FALSE(morvena::readFileBytes(std::filesystem::temp_directory_path(), out, &error));
    EXPECT_NE(error.find("folder"), std::string::npos);
}

namespace {

// The message of a write of `bytes` to `file` in a folder that takes no new files, made by a user
// whom the folder refuses: this process, or under the superuser (whom permissions do not stop) a
// child that gives up its rights first.
std::string errorOfWriteIntoReadOnlyFolder(const fs::path& file, const std::string& bytes)
{
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                            | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    std::string error;
    if (::geteuid() != 0) {
        EXPECT_FALSE(morvena::writeFileAtomically(file, bytes, &error));
        return error;
    }
    int fds[2];
    if (::pipe(fds) != 0)
        return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        if (!dropped)
            error = "(could not give up the superuser's rights)";
        else if (morvena::writeFileAtomically(file, bytes, &error))
            error = "(written)";
        [[maybe_unused]] const ssize_t n = ::write(fds[1], error.data(), error.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return error;
}

// The message of a write that the system stops part way, as a full disk does: the size of the
// files this process may write is lowered below the bytes for the time of the write. SIGXFSZ
// keeps the system's handling, which ends the process: the writer itself keeps the signal from
// ending it.
std::string errorOfWriteStoppedPartWay(const fs::path& file, const std::string& bytes)
{
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = bytes.size() / 2;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_DFL);
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    const bool written = morvena::writeFileAtomically(file, bytes, &error);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    return error;
}

} // namespace

// A failed write names the file the caller asked for and the system's reason, never the
// temporary file it was written to, and leaves the old file and no temporary file behind.
TEST(AtomicWrite, AFailedWriteNamesTheChosenFileAndTheReason)
{
    const fs::path dir = fs::temp_directory_path() / ("morvena-atomic-fail-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::all); // traversable by the unprivileged child
    const fs::path file = dir / "results.srf";
    const std::string old = "the results saved before";
    const std::string bytes(4096, 'x');
    struct Case {
        const char* name;
        bool fileExists;
        bool readOnlyFolder;
        const char* verb;
        const char* reason;
    };
    const Case cases[] = {
        {"a read-only folder, the file there", true, true, "Cannot write ", "Permission denied"},
        {"a read-only folder, a new file", false, true, "Cannot create ", "Permission denied"},
        {"a write stopped part way", true, false, "Cannot write ", "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(dir, fs::perms::all);
        fs::remove(file);
        if (c.fileExists) {
            ASSERT_TRUE(morvena::writeFileBytes(file, old));
            fs::permissions(file, fs::perms::all); // only the folder refuses the write
        }
        const std::string error = c.readOnlyFolder ? errorOfWriteIntoReadOnlyFolder(file, bytes)
                                                   : errorOfWriteStoppedPartWay(file, bytes);
        EXPECT_EQ(error, c.verb + file.string() + ": " + c.reason);
        fs::permissions(dir, fs::perms::all);
        std::string now;
        if (c.fileExists) {
            ASSERT_TRUE(morvena::readFileBytes(file, now));
            EXPECT_EQ(now, old);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), c.fileExists ? 1 : 0)
            << "no temporary file left";
    }
    fs::remove_all(dir);
}
