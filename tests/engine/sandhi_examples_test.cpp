#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "corpus/atomic_write.h"
#include "engine/sandhi_examples.h"

namespace fs = std::filesystem;
using morvena::SandhiExampleStore;
using morvena::SandhiPair;
using Change = SandhiExampleStore::Change;

namespace {

class SandhiExamples : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("morvena-smp-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "program");
        shipped = dir / "program" / "sandhi.smp";
        user = dir / "user" / "data" / "sandhi.smp";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string fileText(const fs::path& p)
    {
        std::string text;
        morvena::readFileBytes(p, text);
        return text;
    }

    fs::path dir, shipped, user;
};

} // namespace

TEST(SandhiExamplesText, ReadsLowerCasedPairsAndSkipsEmptyLines)
{
    const auto pairs = morvena::parseSandhiExamples("Deva , Indra\r\n\r\n  \r\nvidy\xC1,\xE1laya\nit,i,\xE1" "di\r\n"
                                                    "go indra\r\nlonely\r\n,half\r\n");
    const std::vector<SandhiPair> expected = {
        {"deva", "indra"}, {"vidy\xE1", "\xE1laya"}, {"it", "i,\xE1" "di"}, {"go", "indra"}};
    EXPECT_EQ(pairs, expected);
    EXPECT_EQ(morvena::formatSandhiExamples(expected), "deva,indra\r\nvidy\xE1,\xE1laya\r\nit,i,\xE1" "di\r\ngo,indra\r\n");
    EXPECT_EQ(morvena::sandhiExampleText(expected[0]), "deva + indra");
}

TEST_F(SandhiExamples, TheShippedFileSeedsTheUsersOwn)
{
    ASSERT_TRUE(morvena::writeFileBytes(shipped, "Deva , Indra\r\n\r\ngo,indra\r\n"));
    SandhiExampleStore store(user, shipped);
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.examples(), (std::vector<SandhiPair>{{"deva", "indra"}, {"go", "indra"}}));
    EXPECT_FALSE(fs::exists(user)) << "looking at the examples writes nothing";

    // The first change writes the user's file (folder and all); the shipped file stays as it was.
    EXPECT_EQ(store.add("Vidy\xC1 \xE1laya").change, Change::Done);
    EXPECT_EQ(fileText(user), "deva,indra\r\ngo,indra\r\nvidy\xE1,\xE1laya\r\n");
    EXPECT_EQ(fileText(shipped), "Deva , Indra\r\n\r\ngo,indra\r\n");

    // From now on the user's file is read, not the shipped one.
    ASSERT_TRUE(morvena::writeFileBytes(shipped, "x,y\r\n"));
    SandhiExampleStore again(user, shipped);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.examples().size(), 3u);

    SandhiExampleStore none(dir / "nobody" / "sandhi.smp", dir / "nowhere.smp");
    EXPECT_TRUE(none.load());
    EXPECT_TRUE(none.examples().empty());
}

TEST_F(SandhiExamples, AddAndDeleteKeepTheFileInStep)
{
    SandhiExampleStore store(user, shipped);
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.add("  deva   +  indra ").change, Change::Done);
    EXPECT_EQ(store.add("a + b  c + d").change, Change::Done);
    EXPECT_EQ(store.add("DEVA indra").change, Change::Unchanged);
    const auto revision = store.revision();

    // Every refusal says why and leaves list and file alone.
    for (const char* text : {"deva", "", "   ", "deva1 + indra", "de,va + indra", "null + a", "a // b"}) {
        const auto outcome = store.add(text);
        EXPECT_EQ(outcome.change, Change::Refused) << '"' << text << '"';
        EXPECT_FALSE(outcome.message.empty());
    }
    EXPECT_EQ(store.revision(), revision);
    EXPECT_EQ(fileText(user), "deva,indra\r\na,b c + d\r\n");

    // A pair with several "+" reads back as the pair that was added.
    SandhiExampleStore reread(user, shipped);
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.examples()[1], (SandhiPair{"a", "b c + d"}));
    EXPECT_EQ(reread.sortedTexts(), (std::vector<std::string>{"a + b c + d", "deva + indra"}));

    EXPECT_EQ(store.remove("deva+indra").change, Change::Done);
    EXPECT_EQ(store.remove("deva + indra").change, Change::Unchanged);
    EXPECT_EQ(store.remove("").change, Change::Unchanged);
    EXPECT_EQ(fileText(user), "a,b c + d\r\n");
}

TEST_F(SandhiExamples, AFailedWriteKeepsTheExampleAndSaysSo)
{
    ASSERT_TRUE(morvena::writeFileBytes(dir / "blocker", "a file where the folder should be"));
    SandhiExampleStore store(dir / "blocker" / "sandhi.smp", shipped);
    ASSERT_TRUE(store.load());
    const auto outcome = store.add("deva + indra");
    EXPECT_EQ(outcome.change, Change::NotSaved);
    EXPECT_NE(outcome.message.find("could not be saved"), std::string::npos);
    EXPECT_EQ(store.examples(), (std::vector<SandhiPair>{{"deva", "indra"}}));

    // A file that exists but cannot be read is an error, not an empty list written over it.
    SandhiExampleStore folder(dir, shipped);
    std::string error;
    EXPECT_FALSE(folder.load(&error));
    EXPECT_FALSE(error.empty());
}

TEST(SandhiExamplesShipped, TheBuiltFileHoldsEveryPairOfItsSource)
{
    std::string source, built, error;
    ASSERT_TRUE(morvena::readFileBytes(fs::path(MORVENA_SOURCE_DIR) / "data/sandhi/examples.txt", source, &error)) << error;
    ASSERT_TRUE(morvena::readFileBytes(fs::path(MORVENA_BIN_DIR) / "sandhi.smp", built, &error)) << error;
    std::vector<morvena::SandhiExampleSource> lines;
    ASSERT_TRUE(morvena::parseSandhiExampleSource(source, lines, &error)) << error;
    std::vector<SandhiPair> pairs;
    for (const auto& line : lines) {
        EXPECT_EQ(morvena::sandhiInputProblem(morvena::sandhiExampleText(line.pair)), "");
        pairs.push_back(line.pair);
    }
    EXPECT_EQ(morvena::parseSandhiExamples(built), pairs);
    EXPECT_GE(pairs.size(), 20u);
}
