// Files that are damaged, oversized, or changed by a second running copy of the program.

#include "corpus_fixtures.h"

#include "corpus/atomic_write.h"
#include "corpus/huffman.h"
#include "corpus/ini_file.h"
#include "corpus/sutra_corpus.h"
#include "corpus/sutra_writer.h"
#include "corpus/ucf_container.h"
#include "corpus/word_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace morvena;
using morvena::testing::dvnRecord;
using morvena::testing::romanRecord;
using morvena::testing::ScratchDir;
using morvena::testing::ScriptedPrompter;
using morvena::testing::sutraFile;

namespace fs = std::filesystem;

namespace {

// A pid that no process can have (above the kernel's largest).
constexpr long kDeadPid = 99'999'999;

std::string threeSutras()
{
    return sutraFile({
        {romanRecord("1.1.001", {"one"}), dvnRecord({"d1"})},
        {romanRecord("1.1.002", {"two"}), dvnRecord({"d2"})},
        {romanRecord("1.1.003", {"three"}), ""},
    });
}

// Makes `path` a sparse file of `size` bytes; false where the file system cannot.
bool makeSparse(const fs::path& path, std::uintmax_t size)
{
    std::ofstream(path, std::ios::binary) << "QZPNI";
    std::error_code ec;
    fs::resize_file(path, size, ec);
    return !ec;
}

} // namespace

TEST(SutraFileDirectory, ACutOrOverlappingDirectoryIsDamage)
{
    ScratchDir dir;
    SutraCorpus corpus;
    const std::string good = threeSutras();
    ASSERT_TRUE(corpus.open(dir.write("sutra.pni", good)).ok());
    const std::size_t dirPos = static_cast<std::size_t>(readNum3(good, 10));

    // The file cut exactly after each whole directory entry (the header still points at the
    // directory) once opened with fewer sūtras and no warning.
    for (std::size_t end = dirPos - 1; end < good.size(); end += 6) {
        SCOPED_TRACE("cut after " + std::to_string(end) + " bytes");
        const LoadOutcome out = corpus.open(dir.write("sutra.pni", good.substr(0, end)));
        EXPECT_EQ(out.status, LoadStatus::Damaged);
        EXPECT_NE(out.message.find("directory is incomplete"), std::string::npos) << out.message;
    }

    // Every entry pointing at one long record multiplies its text; a repeated position too.
    const std::string longRecord = romanRecord("1.1.001", {std::string(2000, 'a')});
    const auto len = static_cast<std::uint32_t>(longRecord.size());
    std::string sameRecord = makeSutraHeader(12, 27) + longRecord;
    const std::size_t sameDir = sameRecord.size() + 1;
    for (int i = 0; i < 50; ++i)
        sameRecord += encodeDirEntry({15, len, 1});
    sameRecord.replace(9, 3, encodeNum3(static_cast<std::int64_t>(sameDir)));
    const LoadOutcome overlapping = corpus.open(dir.write("sutra.pni", sameRecord));
    EXPECT_EQ(overlapping.status, LoadStatus::Damaged);
    EXPECT_NE(overlapping.message.find("share"), std::string::npos) << overlapping.message;
    EXPECT_EQ(corpus.sutraCount(), 0);

    // The good file loads again afterwards.
    EXPECT_TRUE(corpus.open(dir.write("sutra.pni", good)).ok());
    EXPECT_EQ(corpus.sutraCount(), 3);
}

// Every reader refuses a file beyond what its format can hold before reading it, naming the file;
// a sparse file of 64 GB costs neither time nor memory.
TEST(OversizedFiles, AreRefusedBeforeTheyAreRead)
{
    ScratchDir dir;
    constexpr std::uintmax_t huge = 64ull << 30;
    if (!makeSparse(dir.path() / "sutra.pni", huge))
        GTEST_SKIP() << "no sparse files here";
    for (const char* name : {"rurire.ini", "rurire.clr", "rurire.idx", "dhatupatha.cse"})
        ASSERT_TRUE(makeSparse(dir.path() / name, huge));

    SutraCorpus corpus;
    const LoadOutcome sutra = corpus.open(dir.path() / "sutra.pni");
    EXPECT_EQ(sutra.status, LoadStatus::Damaged);
    EXPECT_NE(sutra.message.find("sutra.pni"), std::string::npos);

    for (const char* name : {"rurire.ini", "rurire.clr"}) {
        IniFile ini;
        std::string error;
        EXPECT_FALSE(ini.load(dir.path() / name, &error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }

    WordIndex index;
    std::string error;
    EXPECT_FALSE(loadWordIndex(dir.path() / "rurire.idx", index, &error));
    EXPECT_NE(error.find("rurire.idx"), std::string::npos) << error;

    UcfContainer container;
    EXPECT_FALSE(container.loadCompFile(dir.path() / "dhatupatha.cse"));
    EXPECT_NE(container.lastError().find("dhatupatha.cse"), std::string::npos) << container.lastError();
}

// A pipe by the name of any data file is refused at once, never waited on. The readers run in a
// child process, so a reader that waits fails the test instead of hanging it.
TEST(OnlyRegularFiles, PipesByTheNamesOfDataFilesAreRefused)
{
    ScratchDir dir;
    for (const char* name : {"sutra.pni", "rurire.idx", "rurire.ini", "dhatupatha.cse"})
        ASSERT_EQ(::mkfifo((dir.path() / name).c_str(), 0644), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int faults = 0;
        SutraCorpus corpus;
        faults += corpus.open(dir.path() / "sutra.pni").ok();
        WordIndex index;
        faults += loadWordIndex(dir.path() / "rurire.idx", index);
        IniFile ini;
        faults += ini.load(dir.path() / "rurire.ini");
        UcfContainer container;
        faults += container.loadCompFile(dir.path() / "dhatupatha.cse");
        ::_exit(faults);
    }
    // A reader that waits on a pipe waits for ever; a minute is room for a slow machine.
    int status = 0;
    pid_t done = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "a reader waited on a pipe (no end within 60 s)";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a pipe was read as a file";
}

TEST(OversizedFiles, LimitsCanBeLoweredAndAreExact)
{
    ScratchDir dir;
    const std::string good = threeSutras();
    const fs::path file = dir.write("sutra.pni", good);
    SutraCorpus corpus;
    EXPECT_TRUE(corpus.open(file, good.size()).ok());
    EXPECT_EQ(corpus.open(file, good.size() - 1).status, LoadStatus::Damaged);

    WordIndex index;
    dir.write("rurire.idx", "SUT1\r\nword\r\n");
    EXPECT_TRUE(loadWordIndex(dir.path() / "rurire.idx", index, nullptr, 12));
    EXPECT_FALSE(loadWordIndex(dir.path() / "rurire.idx", index, nullptr, 11));
}

// Unpacking stops at its limit: data that would unpack to far more are refused, not allocated.
TEST(OversizedFiles, UnpackingStopsAtItsLimit)
{
    std::string data(100'000, 'a');
    compressDynHuff(data);
    ASSERT_LT(data.size(), 20'000u);
    std::string copy = data;
    std::string error;
    EXPECT_TRUE(decompressDynHuff(copy, &error, 100'000)) << error;
    EXPECT_EQ(copy.size(), 100'000u);
    copy = data;
    EXPECT_FALSE(decompressDynHuff(copy, &error, 99'999));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

class SutraFileRewrite : public ::testing::Test {
protected:
    ScratchDir dir;
    SutraCorpus corpus;
    std::string original = sutraFile({{romanRecord("1.1.001", {"one"}), dvnRecord({"d1"})}});

    fs::path sutraPath() const { return dir.path() / "sutra.pni"; }
    void load() { ASSERT_TRUE(corpus.open(dir.write("sutra.pni", original)).ok()); }
    WriteOutcome saveEdit()
    {
        corpus.setEditedRecE(1, romanRecord("1.1.001", {"edited"}));
        return saveSutraFile(corpus);
    }
};

TEST_F(SutraFileRewrite, AFileChangedSinceItWasLoadedIsNotOverwritten)
{
    load();
    const std::string byOther = sutraFile({{romanRecord("1.1.001", {"other"}), ""}});
    dir.write("sutra.pni", byOther);
    const WriteOutcome out = saveEdit();
    EXPECT_EQ(out.status, WriteStatus::Failed);
    EXPECT_NE(out.error.find("changed by another program"), std::string::npos) << out.error;
    EXPECT_EQ(dir.read("sutra.pni"), byOther);
    EXPECT_FALSE(fs::exists(dir.path() / "sutra.pn~"));
    EXPECT_FALSE(fs::exists(dir.path() / std::string(FolderLock::kFileName)));
}

TEST_F(SutraFileRewrite, TheFolderLockOfARunningProcessStopsTheWrite)
{
    load();
    {
        const std::optional<FolderLock> held = FolderLock::acquire(dir.path());
        ASSERT_TRUE(held);
        const WriteOutcome out = saveEdit();
        EXPECT_EQ(out.status, WriteStatus::Failed);
        EXPECT_NE(out.error.find("process " + std::to_string(currentProcessId())), std::string::npos) << out.error;
        EXPECT_EQ(dir.read("sutra.pni"), original);
        EXPECT_FALSE(fs::exists(dir.path() / "sutra.pn~"));
    }

    // A lock file left by a process that has ended is taken over, and removed after the write.
    dir.write(std::string(FolderLock::kFileName), std::to_string(kDeadPid) + "\n");
    const WriteOutcome out = saveEdit();
    EXPECT_TRUE(out.ok()) << out.error;
    EXPECT_EQ(dir.read("sutra.pn~"), original);
    EXPECT_FALSE(fs::exists(dir.path() / std::string(FolderLock::kFileName)));
}

TEST_F(SutraFileRewrite, AWorkingCopyLeftByAKilledSaveGoesWithTheNextSave)
{
    load();
    const std::string leftover = std::string(kTemporaryPrefix) + std::to_string(kDeadPid) + "-sutra.tmp";
    dir.write(leftover, "half a file");
    ASSERT_TRUE(saveEdit().ok());
    EXPECT_FALSE(fs::exists(dir.path() / leftover));
    EXPECT_TRUE(fs::exists(dir.path() / "sutra.pn~"));
}

TEST_F(SutraFileRewrite, AReadOnlyFileIsNotReplaced)
{
    load();
    fs::permissions(sutraPath(), fs::perms::owner_read | fs::perms::group_read);
    const WriteOutcome out = saveEdit();
    EXPECT_EQ(out.status, WriteStatus::Failed);
    EXPECT_NE(out.error.find("read-only"), std::string::npos) << out.error;
    EXPECT_EQ(dir.read("sutra.pni"), original);
    EXPECT_FALSE(fs::exists(dir.path() / "sutra.pn~"));
}

TEST_F(SutraFileRewrite, KeepsModeAndWritesThroughALink)
{
    const fs::path real = dir.path() / "real";
    fs::create_directory(real);
    std::ofstream(real / "sutra.pni", std::ios::binary) << original;
    fs::permissions(real / "sutra.pni", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real / "sutra.pni", sutraPath());
    ASSERT_TRUE(corpus.open(sutraPath()).ok());

    ASSERT_TRUE(saveEdit().ok());
    EXPECT_TRUE(fs::is_symlink(sutraPath()));
    EXPECT_EQ(corpus.romanFields(1)[1], "edited");
    EXPECT_EQ(fs::status(real / "sutra.pni").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dir.read("sutra.pn~"), original);
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Only the program's own temporary files of ended processes go: a user's files that merely look
// temporary, folders and links stay, whatever number they carry.
TEST(StaleTemporaries, OnlyTheProgramsOwnFilesOfEndedProcessesAreRemoved)
{
    ScratchDir dir;
    const std::string dead = std::to_string(kDeadPid);
    const std::string live = std::to_string(currentProcessId());
    const std::string ours = std::string(kTemporaryPrefix) + dead + "-7-results.srf";
    std::vector<std::string> kept = {
        "report.2024.tmp", "sutra." + dead + ".tmp", ".notes.txt.tmp-" + dead + "-7", "sutra.tmp", "notes.txt",
        std::string(kTemporaryPrefix) + live + "-7-rurire.ini", std::string(kTemporaryPrefix) + "x-7-a",
        std::string(kTemporaryPrefix) + "-7-a", "morvena-" + dead};
    for (const std::string& name : kept)
        dir.write(name, "x");
    dir.write(ours, "x");
    for (const std::string& folder : {std::string("photos.31337.tmp"), std::string(kTemporaryPrefix) + dead + "-folder"}) {
        fs::create_directory(dir.path() / folder);
        dir.write(folder + "/keep.jpg", "x");
        kept.push_back(folder);
    }
    const std::string link = std::string(kTemporaryPrefix) + dead + "-link";
    fs::create_symlink(dir.path() / "notes.txt", dir.path() / link);
    kept.push_back(link);

    EXPECT_EQ(removeStaleTemporaries(dir.path()), 1);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(namesIn(dir.path()), kept);
    EXPECT_TRUE(fs::exists(dir.path() / "photos.31337.tmp" / "keep.jpg"));
}

TEST(StaleTemporaries, OnlyRunFoldersOfTheProgramsShapeAreRemoved)
{
    ScratchDir dir;
    ScratchDir elsewhere;
    elsewhere.write("precious", "x");
    const std::string dead = std::to_string(kDeadPid);
    const std::string live = std::to_string(currentProcessId());
    const std::string prefix = "morvena-run-";
    for (const std::string& folder : {prefix + dead + "-aB3xY9", prefix + live + "-aB3xY9", prefix + dead,
                                      prefix + dead + "-abc", prefix + dead + "-aB3xY9z", prefix + "x-aB3xY9",
                                      std::string("photos.31337.tmp"), "morvena-" + dead}) {
        fs::create_directory(dir.path() / folder);
        dir.write(folder + "/dhatupatha.tmp", "x");
    }
    dir.write(prefix + dead + "-fileAB", "x");
    fs::create_directory_symlink(elsewhere.path(), dir.path() / (prefix + dead + "-linkAB"));

    EXPECT_EQ(removeStaleRunFolders(dir.path(), prefix), 1);
    EXPECT_FALSE(fs::exists(dir.path() / (prefix + dead + "-aB3xY9")));
    EXPECT_EQ(namesIn(dir.path()).size(), 9u);
    EXPECT_TRUE(fs::exists(elsewhere.path() / "precious"));
}

// A writer killed while it writes leaves its temporary file; the next write into that folder
// removes it, and a finished write leaves only the file itself.
TEST(StaleTemporaries, AKillDuringASaveLeavesNoLitterAfterTheNextWrite)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "results.srf";
    const std::string big(8u << 20, 'r');
    for (int round = 0; round < 3; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                writeFileAtomically(file, big);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 20 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    // One leftover for certain, as a kill between write and rename leaves it.
    dir.write(std::string(kTemporaryPrefix) + std::to_string(kDeadPid) + "-1-results.srf", big);
    ASSERT_TRUE(writeFileAtomically(file, "saved"));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"results.srf"});
    EXPECT_EQ(dir.read("results.srf"), "saved");
}

TEST(AtomicWriteRefusals, ReadOnlyAndOtherThanRegularFilesAreNotReplaced)
{
    ScratchDir dir;
    const fs::path readOnly = dir.write("mine.srf", "old");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path fifo = dir.path() / "pipe.srf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(dir.path() / "folder.srf");
    for (const auto& [path, why] : std::vector<std::pair<fs::path, std::string>>{
             {readOnly, "read-only"}, {fifo, "not a regular file"}, {dir.path() / "folder.srf", "not a regular file"}}) {
        SCOPED_TRACE(path.string());
        std::string error;
        EXPECT_FALSE(writeFileAtomically(path, "new", &error));
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    EXPECT_EQ(dir.read("mine.srf"), "old");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A pipe, a device or a folder by the name of a file is refused at once, never waited on.
TEST(ReadFileBytes, OnlyRegularFilesAreRead)
{
    ScratchDir dir;
    const fs::path fifo = dir.path() / "sandhi.smp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const fs::path& path : {fifo, fs::path("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path.string());
        std::string out, error;
        EXPECT_FALSE(readFileBytes(path, out, &error));
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
}

// The folder lock is arbitrated by the system: however many processes ask at once, with or
// without a lock file left behind by one that ended, one holds it at a time. Each process adds
// to a counter with a read, a pause and a write; any overlap loses an increment.
TEST(FolderLockTest, ManyProcessesHoldItOneAtATime)
{
    constexpr int kProcesses = 12;
    constexpr int kRounds = 25;
    for (bool staleLockFile : {false, true}) {
        SCOPED_TRACE(staleLockFile ? "a stale lock file present" : "no lock file");
        ScratchDir dir;
        const fs::path counter = dir.write("counter", "0");
        if (staleLockFile)
            dir.write(std::string(FolderLock::kFileName), std::to_string(kDeadPid) + "\n");
        std::vector<pid_t> children;
        for (int p = 0; p < kProcesses; ++p) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int r = 0; r < kRounds; ++r) {
                    // Waiters are not served in turn: one may wait while the others take many
                    // turns, each of which a loaded machine stretches.
                    const std::optional<FolderLock> lock =
                        FolderLock::acquire(dir.path(), nullptr, std::chrono::seconds(300));
                    if (!lock)
                        ::_exit(2);
                    std::string value;
                    if (!readFileBytes(counter, value))
                        ::_exit(3);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    if (!writeFileBytes(counter, std::to_string(std::stoi(value) + 1)))
                        ::_exit(4);
                }
                ::_exit(0);
            }
            children.push_back(child);
        }
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << status << (WIFEXITED(status) && WEXITSTATUS(status) == 2 ? ": a process waited 300 s for the lock" : "");
        }
        EXPECT_EQ(dir.read("counter"), std::to_string(kProcesses * kRounds));
        EXPECT_FALSE(fs::exists(dir.path() / std::string(FolderLock::kFileName)));
    }
}

TEST(FolderLockTest, AHeldLockIsRefusedNamingItsHolder)
{
    ScratchDir dir;
    const std::optional<FolderLock> held = FolderLock::acquire(dir.path());
    ASSERT_TRUE(held);
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FolderLock::acquire(dir.path(), &error, std::chrono::milliseconds(50)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_NE(error.find("process " + std::to_string(currentProcessId())), std::string::npos) << error;
}

// Two copies of the program started on an older file both answer Yes to its upgrade, at once or
// one after the other. The backup must hold the original file every time, and the file must be a
// sound converted one.
TEST(TwoInstances, UpgradingAnOlderFileKeepsTheOriginalInTheBackup)
{
    const std::string oldFile = sutraFile({{romanRecord("1.1.001", {"s\xE0"}), dvnRecord({"S"})},
                                           {romanRecord("1.1.002", {"two"}), ""}}, 11);
    for (int round = 0; round < 10; ++round) {
        const bool together = round % 2 == 0;
        SCOPED_TRACE(std::string(together ? "together" : "one after the other") + ", round " + std::to_string(round));
        ScratchDir dir;
        const fs::path file = dir.write("sutra.pni", oldFile);
        const fs::path loaded[2] = {dir.path() / "loaded0", dir.path() / "loaded1"};
        const fs::path go[2] = {dir.path() / "go0", dir.path() / "go1"};
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = ::fork();
            ASSERT_GE(children[i], 0);
            if (children[i] == 0) {
                // Each loads the file, says so, and waits for its start signal to write.
                SutraCorpus corpus;
                if (!corpus.open(file).ok())
                    ::_exit(3);
                std::ofstream(loaded[i]) << "";
                while (!fs::exists(go[i]))
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                const WriteOutcome w = convertSutraFile(corpus);
                ::_exit(w.ok() ? 0 : 1);
            }
        }
        while (!fs::exists(loaded[0]) || !fs::exists(loaded[1]))
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        int status[2] = {0, 0};
        std::ofstream(go[0]) << "";
        if (!together) {
            ASSERT_EQ(::waitpid(children[0], &status[0], 0), children[0]);
        }
        std::ofstream(go[1]) << "";
        if (together) {
            ASSERT_EQ(::waitpid(children[0], &status[0], 0), children[0]);
        }
        ASSERT_EQ(::waitpid(children[1], &status[1], 0), children[1]);
        int succeeded = 0;
        for (int st : status) {
            ASSERT_TRUE(WIFEXITED(st));
            ASSERT_NE(WEXITSTATUS(st), 3);
            succeeded += WEXITSTATUS(st) == 0;
        }
        EXPECT_GE(succeeded, 1);
        if (!together) {
            EXPECT_EQ(WEXITSTATUS(status[1]), 1) << "the second copy wrote over the first one's file";
        }
        EXPECT_EQ(dir.read("sutra.pn~"), oldFile);
        SutraCorpus after;
        ASSERT_TRUE(after.open(file).ok());
        EXPECT_EQ(after.sutraFileVersion(), 12);
        EXPECT_FALSE(fs::exists(dir.path() / std::string(FolderLock::kFileName)));
    }
}
