#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>

#include "corpus/atomic_write.h"
#include "corpus/digest.h"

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

// Runs the packer with a time limit; its error output goes to `errors`. Returns its exit status,
// or -1 when it did not run or did not end in time.
int runPackerSaying(const std::string& args, const fs::path& errors)
{
    const fs::path tool = fs::path(MORVENA_BIN_DIR) / "morvena-pack";
    const std::string cmd =
        "timeout 20 '" + tool.string() + "' " + args + " >/dev/null 2>'" + errors.string() + "'";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) != 124 ? WEXITSTATUS(status) : -1;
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
    // A trailer that records 255 levels over data packed once: refused naming the file.
    std::string packed;
    ASSERT_TRUE(morvena::readFileBytes(dir / "g.cse", packed));
    packed.resize(packed.size() - 2 - 4);
    ASSERT_TRUE(morvena::writeFileAtomically(dir / "levels.cse", packed + std::string(255, '\x35') + "\xff" "0FCU"));
    EXPECT_EQ(runPackerSaying("unpack " + d + "levels.cse' " + d + "x.tmp'", dir / "errors"), 1);
    std::string said;
    ASSERT_TRUE(morvena::readFileBytes(dir / "errors", said));
    EXPECT_NE(said.find((dir / "levels.cse").string() + " are damaged"), std::string::npos) << said;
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

// unpack checks a table against the list of digests beside it as the program does: a table whose
// bytes differ from its line is refused, and one the list cannot vouch for is unpacked with the
// program's warning naming the list (and, for a missing line, the table).
TEST(MorvenaPack, UnpackNamesTheDigestListItCouldNotCheckAgainst)
{
    if (!fs::exists(fs::path(MORVENA_BIN_DIR) / "morvena-pack"))
        GTEST_SKIP() << "morvena-pack is not built";
    const fs::path dir = fs::temp_directory_path() / ("morvena-pack-digest-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string plain = "Word,Meaning\r\n10,60\r\ndeva,god\r\n";
    ASSERT_TRUE(morvena::writeFileAtomically(dir / "plain.txt", plain));
    const std::string d = "'" + dir.string() + "/";
    ASSERT_EQ(runPacker("pack " + d + "plain.txt' " + d + "amarakosha.cse'"), 0);
    std::string packed;
    ASSERT_TRUE(morvena::readFileBytes(dir / "amarakosha.cse", packed));
    const std::string digest = morvena::sha256Hex(packed);
    const fs::path list = dir / "lexicon.sha256";
    const std::string line = digest + "  amarakosha.cse\n";
    const std::string otherTable = std::string(64, '0') + "  dhatupatha.cse\n";
    const std::string listSaid = "The list of the lexicon tables' digests, " + list.string();
    const std::string missing = listSaid + ", is missing or cannot be read";
    const std::string noLine = listSaid + ", has no usable line for amarakosha.cse";
    const bool root = ::geteuid() == 0; // reads a file whatever its mode

    struct Case {
        const char* what;
        std::function<void()> makeList;
        int status;        // the packer's exit status
        std::string said;  // a part of its error output; empty: it says nothing
    };
    const std::vector<Case> cases = {
        {"its line", [&] { morvena::writeFileAtomically(list, otherTable + line); }, 0, ""},
        {"no list", [] {}, 0, missing},
        {"a folder", [&] { fs::create_directory(list); }, 0, missing},
        {"a FIFO, never opened for writing", [&] { ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0); }, 0, missing},
        {"too large to be a list", [&] { morvena::writeFileAtomically(list, std::string(100000, '#') + "\n" + line); },
         0, missing},
        {"cut inside its line", [&] { morvena::writeFileAtomically(list, otherTable + line.substr(0, 40)); }, 0, noLine},
        {"no line for it", [&] { morvena::writeFileAtomically(list, otherTable); }, 0, noLine},
        {"a digit lost", [&] { morvena::writeFileAtomically(list, line.substr(1)); }, 0, noLine},
        {"other bytes recorded", [&] { morvena::writeFileAtomically(list, std::string(64, 'a') + "  amarakosha.cse\n"); },
         1, "amarakosha.cse is damaged: its bytes differ from those the build recorded in lexicon.sha256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(list);
        fs::remove(dir / "out.txt");
        c.makeList();
        const int status = runPackerSaying("unpack " + d + "amarakosha.cse' " + d + "out.txt'", dir / "errors");
        EXPECT_EQ(status, c.status);
        std::string said;
        morvena::readFileBytes(dir / "errors", said);
        if (c.said.empty()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            if (c.status == 0) {
                EXPECT_NE(said.find("warning: " + (dir / "amarakosha.cse").string() + " was unpacked unchecked"),
                          std::string::npos)
                    << said;
            }
        }
        std::string back;
        if (c.status == 0) {
            EXPECT_TRUE(morvena::readFileBytes(dir / "out.txt", back));
            EXPECT_EQ(back, plain);
        } else {
            EXPECT_FALSE(fs::exists(dir / "out.txt"));
        }
    }
    if (!root) {
        SCOPED_TRACE("a list that cannot be read");
        fs::remove_all(list);
        ASSERT_TRUE(morvena::writeFileAtomically(list, line));
        fs::permissions(list, fs::perms::none);
        EXPECT_EQ(runPackerSaying("unpack " + d + "amarakosha.cse' " + d + "unread.txt'", dir / "errors"), 0);
        std::string said;
        morvena::readFileBytes(dir / "errors", said);
        EXPECT_NE(said.find(missing), std::string::npos) << said;
    }
    fs::remove_all(dir);
}
