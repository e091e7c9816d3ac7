#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "corpus/atomic_write.h"

namespace fs = std::filesystem;

namespace {

// Runs the packer with its output discarded; returns its exit status, or -1 when it did not run.
int runPacker(const std::string& args)
{
    const fs::path tool = fs::path(MORVENA_BIN_DIR) / "morvena-pack";
    const std::string cmd = "'" + tool.string() + "' " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(MorvenaPack, PacksAndUnpacksAndReportsBadInput)
{
    if (!fs::exists(fs::path(MORVENA_BIN_DIR) / "morvena-pack"))
        GTEST_SKIP() << "morvena-pack is not built";
    const fs::path dir = fs::temp_directory_path() / ("morvena-pack-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string plain = "Gana,Words\r\n10,60\r\nsarvadi,sarva viÿva ubha\r\n";
    ASSERT_TRUE(morvena::writeFileAtomically(dir / "g.txt", plain));
    const std::string d = "'" + dir.string() + "/";

    EXPECT_EQ(runPacker("pack " + d + "g.txt' " + d + "g.cse'"), 0);
    EXPECT_EQ(runPacker("unpack " + d + "g.cse' " + d + "g.tmp'"), 0);
    std::string back;
    ASSERT_TRUE(morvena::readFileBytes(dir / "g.tmp", back));
    EXPECT_EQ(back, plain);

    EXPECT_EQ(runPacker("unpack " + d + "g.txt' " + d + "x.tmp'"), 1); // no container trailer
    EXPECT_EQ(runPacker("unpack " + d + "missing.cse' " + d + "x.tmp'"), 1);
    EXPECT_FALSE(fs::exists(dir / "x.tmp"));
    EXPECT_EQ(runPacker("squeeze a b"), 2);
    EXPECT_EQ(runPacker("pack onlyone"), 2);
    fs::remove_all(dir);
}

// unpack holds to the program's limits: a small container packed over and over cannot
// make it write more than the largest table the program reads (8 MiB), and a shipped table's name
// brings that table's own, lower limit.
TEST(MorvenaPack, UnpacksNoMoreThanTheProgramsTablesHold)
{
    if (!fs::exists(fs::path(MORVENA_BIN_DIR) / "morvena-pack"))
        GTEST_SKIP() << "morvena-pack is not built";
    const fs::path dir = fs::temp_directory_path() / ("morvena-pack-limit-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string d = "'" + dir.string() + "/";
    // 9 MiB of one letter, packed twice: a container of a small part of that.
    ASSERT_TRUE(morvena::writeFileAtomically(dir / "big.txt", std::string(9u << 20, 'a')));
    ASSERT_EQ(runPacker("pack " + d + "big.txt' " + d + "once.cse'"), 0);
    ASSERT_EQ(runPacker("pack " + d + "once.cse' " + d + "twice.cse'"), 0);
    EXPECT_LT(fs::file_size(dir / "twice.cse"), 1u << 20);
    EXPECT_EQ(runPacker("unpack " + d + "twice.cse' " + d + "out.tmp'"), 1);
    EXPECT_FALSE(fs::exists(dir / "out.tmp"));

    // 5 MiB is within the largest table's limit but over the Ganapāṭha's.
    ASSERT_TRUE(morvena::writeFileAtomically(dir / "five.txt", std::string(5u << 20, 'a')));
    ASSERT_EQ(runPacker("pack " + d + "five.txt' " + d + "five.cse'"), 0);
    fs::copy_file(dir / "five.cse", dir / "ganapatha.cse");
    EXPECT_EQ(runPacker("unpack " + d + "five.cse' " + d + "five.tmp'"), 0);
    EXPECT_EQ(fs::file_size(dir / "five.tmp"), 5u << 20);
    EXPECT_EQ(runPacker("unpack " + d + "ganapatha.cse' " + d + "gana.tmp'"), 1);
    EXPECT_FALSE(fs::exists(dir / "gana.tmp"));
    fs::remove_all(dir);
}
