/*
 * Checks the store of sandhi example pairs against real files: how text is parsed and formatted,
 * how the list is loaded, and what each add or remove leaves on disk and in memory. The fixture
 * gives each test a scratch folder with a shipped path to read from and a user path to write to. A
 * store is loaded first and then changed, and the tests compare the outcome, the list and the
 * bytes of the file after the change. Later tests bring in unreadable files, a size limit, a
 * second store on the same file and several processes at once.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
        // The process id keeps test programs running side by side out of each other's folders; a
        // folder left by an earlier run with the same id is cleared first.
        dir = fs::temp_directory_path() / ("morvena-smp-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        // Only the program folder is made. The user folder is left out so that a first change has
        // to create it.
        fs::create_directories(dir / "program");
        shipped = dir / "program" / "sandhi.smp";
        user = dir / "user" / "data" / "sandhi.smp";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string fileText(const fs::path& p)
    {
        // The result of the read is dropped: a failure shows up as a text that differs from what
        // the caller expects.
        std::string text;
        morvena::readFileBytes(p, text);
        return text;
    }

    fs::path dir, shipped, user;
};

} // namespace

TEST(SandhiExamplesText, ReadsLowerCasedPairsAndSkipsEmptyLines)
{
    // A line splits at its first comma, so "it,i,..." keeps the second comma in its second half;
    // without a comma it splits at the blank, as "go indra" does. A line lacking either half is
    // dropped. The literal is broken before "di" because d is a hex digit and would be read as
    // part of the \xE1 escape.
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
    // The seeded pairs are written in the normal form, so "Deva , Indra" becomes "deva,indra" and
    // the empty line is gone.
    EXPECT_EQ(fileText(user), "deva,indra\r\ngo,indra\r\nvidy\xE1,\xE1laya\r\n");
    EXPECT_EQ(fileText(shipped), "Deva , Indra\r\n\r\ngo,indra\r\n");

    // From now on the user's file is read, not the shipped one.
    ASSERT_TRUE(morvena::writeFileBytes(shipped, "x,y\r\n"));
    SandhiExampleStore again(user, shipped);
    ASSERT_TRUE(again.load());
    // Three pairs show that the user's file was read; the shipped one now holds a single pair.
    EXPECT_EQ(again.examples().size(), 3u);

    // With neither file present the load succeeds with an empty list: a missing file is no error,
    // unlike one that exists and cannot be read.
    SandhiExampleStore none(dir / "nobody" / "sandhi.smp", dir / "nowhere.smp");
    EXPECT_TRUE(none.load());
    EXPECT_TRUE(none.examples().empty());
}

TEST_F(SandhiExamples, AddAndDeleteKeepTheFileInStep)
{
    SandhiExampleStore store(user, shipped);
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.add("  deva   +  indra ").change, Change::Done);
    // The first "+" divides the pair and runs of blanks shrink to one, giving "a" and "b c + d".
    EXPECT_EQ(store.add("a + b  c + d").change, Change::Done);
    // Case and the missing "+" make no difference: this reads as deva + indra, which is already
    // listed.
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
    // The sorted texts are for showing; the list and the file keep the order in which pairs were
    // added.
    EXPECT_EQ(reread.sortedTexts(), (std::vector<std::string>{"a + b c + d", "deva + indra"}));

    EXPECT_EQ(store.remove("deva+indra").change, Change::Done);
    EXPECT_EQ(store.remove("deva + indra").change, Change::Unchanged);
    // Removing an empty text is no change, whereas adding one is refused.
    EXPECT_EQ(store.remove("").change, Change::Unchanged);
    EXPECT_EQ(fileText(user), "a,b c + d\r\n");
}

TEST_F(SandhiExamples, AFailedWriteKeepsTheExampleAndSaysSo)
{
    // A plain file standing where the folder belongs makes the save fail at creating the folder.
    ASSERT_TRUE(morvena::writeFileBytes(dir / "blocker", "a file where the folder should be"));
    SandhiExampleStore store(dir / "blocker" / "sandhi.smp", shipped);
    ASSERT_TRUE(store.load());
    const auto outcome = store.add("deva + indra");
    EXPECT_EQ(outcome.change, Change::NotSaved);
    EXPECT_NE(outcome.message.find("could not be saved"), std::string::npos);
    // NotSaved differs from Refused: the pair stays in the list in memory although no file holds
    // it.
    EXPECT_EQ(store.examples(), (std::vector<SandhiPair>{{"deva", "indra"}}));

    // A file that exists but cannot be read is an error, not an empty list written over it.
    SandhiExampleStore folder(dir, shipped);
    std::string error;
    EXPECT_FALSE(folder.load(&error));
    EXPECT_FALSE(error.empty());
}

// A store whose file could not be read is never written: whatever the fault, of the user's
// file or of the shipped one, Add and Delete say why and the file stays as it was.
TEST_F(SandhiExamples, AFileThatCouldNotBeReadIsNeverWritten)
{
    const std::string userText = "deva,indra\r\ngo,indra\r\n";
    struct Fault {
        const char* name;
        bool inShipped;
        // A plain function pointer is enough because the lambdas capture nothing. They return
        // void, which the ASSERT macros inside them require.
        void (*make)(const fs::path&, const std::string&);
    };
    // Opening a pipe for reading normally waits for a writer, so a load that did this would hang
    // the test. The too large files are 5 bytes over the limit, which is the 22 bytes of userText.
    const Fault faults[] = {
        {"a folder", false, [](const fs::path& p, const std::string&) { fs::create_directories(p); }},
        {"a pipe", false, [](const fs::path& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"too large", false, [](const fs::path& p, const std::string& t) { ASSERT_TRUE(morvena::writeFileBytes(p, t + "x,y\r\n")); }},
        {"a shipped folder", true, [](const fs::path& p, const std::string&) { fs::create_directories(p); }},
        {"a shipped file too large", true, [](const fs::path& p, const std::string& t) { ASSERT_TRUE(morvena::writeFileBytes(p, t + "x,y\r\n")); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Each fault starts without either file. For the shipped faults the user's file stays
        // absent, so the load has to turn to the shipped one.
        fs::remove_all(dir / "user");
        fs::remove_all(shipped);
        fs::create_directories(user.parent_path());
        const fs::path broken = fault.inShipped ? shipped : user;
        fault.make(broken, userText);
        const auto before = fs::symlink_status(broken).type();

        SandhiExampleStore store(user, shipped, userText.size());
        std::string error;
        EXPECT_FALSE(store.load(&error));
        EXPECT_FALSE(error.empty());
        // Both calls run, add before remove, before the loop looks at the first outcome.
        for (const auto& outcome : {store.add("rama + iti"), store.remove("deva + indra")}) {
            EXPECT_EQ(outcome.change, Change::Refused);
            EXPECT_NE(outcome.message.find("could not be read"), std::string::npos) << outcome.message;
        }
        EXPECT_EQ(fs::symlink_status(broken).type(), before);
        // Only a regular file is read back; reading the pipe here could block.
        if (fs::is_regular_file(broken)) {
            EXPECT_EQ(fileText(broken), userText + "x,y\r\n");
        }
        if (fault.inShipped) {
            EXPECT_FALSE(fs::exists(user)) << "the user's file was made from nothing";
        }
        EXPECT_TRUE(store.examples().empty());
    }
}

TEST_F(SandhiExamples, AReadOnlyFileIsNotReplaced)
{
    fs::create_directories(user.parent_path());
    ASSERT_TRUE(morvena::writeFileBytes(user, "deva,indra\r\n"));
    fs::permissions(user, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    SandhiExampleStore store(user, shipped);
    ASSERT_TRUE(store.load());
    // The refusal comes before the list is touched, so memory and file still agree, unlike a save
    // that fails midway.
    for (const auto& outcome : {store.add("rama + iti"), store.remove("deva + indra")}) {
        EXPECT_EQ(outcome.change, Change::Refused);
        EXPECT_NE(outcome.message.find("read-only"), std::string::npos) << outcome.message;
    }
    EXPECT_EQ(fileText(user), "deva,indra\r\n");
    EXPECT_EQ(store.examples(), (std::vector<SandhiPair>{{"deva", "indra"}}));
}

TEST_F(SandhiExamples, AFileIsNotWrittenBeyondWhatIsRead)
{
    // The limit covers reading and writing alike; a file allowed to grow past it could not be
    // loaded the next time.
    SandhiExampleStore store(user, shipped, 24);
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.add("deva + indra").change, Change::Done);
    EXPECT_EQ(store.add("rama + iti").change, Change::Done); // 24 bytes in all
    // The lines take 12, 10 and 9 bytes with their line ends, so this third one would bring the
    // file to 31, over the limit of 24.
    const auto outcome = store.add("go + agra");
    EXPECT_EQ(outcome.change, Change::Refused);
    EXPECT_NE(outcome.message.find("24 bytes"), std::string::npos) << outcome.message;
    EXPECT_EQ(fileText(user), "deva,indra\r\nrama,iti\r\n");
    EXPECT_EQ(store.examples().size(), 2u);
}

// Two running copies of the program each keep their own list; every change either makes is kept.
TEST_F(SandhiExamples, TwoRunningCopiesLoseNoChange)
{
    SandhiExampleStore a(user, shipped);
    SandhiExampleStore b(user, shipped);
    ASSERT_TRUE(a.load());
    ASSERT_TRUE(b.load());
    EXPECT_EQ(a.add("deva + indra").change, Change::Done);
    // Store b loaded before a's pair existed, so it must take in the file again before writing, or
    // deva + indra would be lost.
    EXPECT_EQ(b.add("rama + iti").change, Change::Done);
    EXPECT_EQ(a.remove("deva + indra").change, Change::Done);
    EXPECT_EQ(fileText(user), "rama,iti\r\n");
    EXPECT_EQ(a.examples(), (std::vector<SandhiPair>{{"rama", "iti"}}));

    // A change the other copy already made still brings the list up to date.
    EXPECT_EQ(b.add("rama + iti").change, Change::Done);
    // The file already held rama + iti, but b still listed the removed deva + indra. Done
    // therefore means that the file or the list in memory changed.
    EXPECT_EQ(b.examples(), (std::vector<SandhiPair>{{"rama", "iti"}}));
    const auto revision = b.revision();
    // Now file and memory both lack the pair, so nothing changes and the revision stays.
    EXPECT_EQ(b.remove("deva + indra").change, Change::Unchanged);
    EXPECT_EQ(b.revision(), revision);
    EXPECT_EQ(a.add("go + agra").change, Change::Done);
    // Store b has never listed this pair; it is found in the file and removed there.
    EXPECT_EQ(b.remove("go + agra").change, Change::Done);
    EXPECT_EQ(a.remove("go + agra").change, Change::Done) << "the list in memory was out of date";
    EXPECT_EQ(a.examples(), (std::vector<SandhiPair>{{"rama", "iti"}}));
}

// No user file exists at the start, so the processes also compete to create the folder and the
// first file.
TEST_F(SandhiExamples, ManyProcessesAddingAtOnceLoseNothing)
{
    constexpr int kProcesses = 6;
    constexpr int kAdds = 8;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit on every path. Returning would run the fixture's
        // TearDown, which deletes the folder the others are using, and then the remaining tests.
        // Exit codes 2 and 3 tell a failed load from a failed add.
        if (child == 0) {
            SandhiExampleStore store(user, shipped);
            if (!store.load())
                ::_exit(2);
            for (int i = 0; i < kAdds; ++i) {
                // Every pair is different, from "kata + taka" to "kfta + thka", so each add must
                // report Done and 6 * 8 = 48 pairs must remain.
                const std::string pair = std::string("k") + char('a' + p) + "ta + t" + char('a' + i) + "ka";
                if (store.add(pair).change != Change::Done)
                    ::_exit(3);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    SandhiExampleStore after(user, shipped);
    ASSERT_TRUE(after.load());
    EXPECT_EQ(after.examples().size(), static_cast<std::size_t>(kProcesses * kAdds));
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
        // An empty problem text means the pair would be accepted if a user typed it.
        EXPECT_EQ(morvena::sandhiInputProblem(morvena::sandhiExampleText(line.pair)), "");
        pairs.push_back(line.pair);
    }
    // Comparing the vectors checks the order of the pairs as well as their presence.
    EXPECT_EQ(morvena::parseSandhiExamples(built), pairs);
    // Without a lower bound, an empty source and an empty built file would agree and pass.
    EXPECT_GE(pairs.size(), 20u);
}
