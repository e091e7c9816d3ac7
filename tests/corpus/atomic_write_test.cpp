#include <filesystem>
#include <gtest/gtest.h>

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
