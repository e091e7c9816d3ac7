// Where the program's files are found, and that the build writes every shipped data file.

#include "corpus/data_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace morvena {
namespace {

namespace fs = std::filesystem;

TEST(DataPaths, EachKindOfFileComesFromItsFolder)
{
    const DataPaths paths("/opt/morvena", "/home/u/sutras", "/tmp/morvena-run");
    EXPECT_EQ(paths.programFile("init.wav"), fs::path("/opt/morvena/init.wav"));
    EXPECT_EQ(paths.dataFile("rurire.idx"), fs::path("/home/u/sutras/rurire.idx"));
    EXPECT_EQ(paths.sutraFile(), fs::path("/home/u/sutras/sutra.pni"));
    EXPECT_EQ(paths.workingFile("x.tmp"), fs::path("/tmp/morvena-run/x.tmp"));
    EXPECT_EQ(paths.lexiconPacked("ganapatha"), fs::path("/opt/morvena/ganapatha.cse"));
    EXPECT_EQ(paths.lexiconWorkingCopy("ganapatha"), fs::path("/tmp/morvena-run/ganapatha.tmp"));
}

TEST(DataPaths, NoWorkingFolderGivesNoWorkingFile)
{
    // A run whose working folder could not be made must not write its copies beside the program.
    const DataPaths paths("/opt/morvena", "/opt/morvena", "");
    EXPECT_TRUE(paths.workingFile("amarakosha.tmp").empty());
    EXPECT_TRUE(paths.lexiconWorkingCopy("amarakosha").empty());
    EXPECT_EQ(paths.lexiconPacked("amarakosha"), fs::path("/opt/morvena/amarakosha.cse"));
}

TEST(DataPaths, TheBuildWritesEveryShippedFileBesideTheProgram)
{
    for (std::string_view name : kShippedDataFiles) {
        const fs::path file = fs::path(MORVENA_BIN_DIR) / std::string(name);
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0, 0u) << file;
    }
}

} // namespace
} // namespace morvena
