/*
 * Builds small sutra.pni files in a scratch folder, loads them into a corpus, puts edits into its
 * caches and checks what saving, converting, failing or aborting leaves on disk and in memory. A
 * write goes through a working copy; when it succeeds, the former bytes are in sutra.pn~ and the
 * same corpus holds the new file. The fixture shares the folder, the corpus and the loaded bytes,
 * and loadFile has to run first because it fills them. One plain test covers the byte cleanup of
 * Devanagari records by itself.
 */
#include "corpus_fixtures.h"

#include "corpus/sutra_writer.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::testing::bytes;
using morvena::testing::dvnRecord;
using morvena::testing::romanRecord;
using morvena::testing::ScratchDir;
using morvena::testing::ScriptedPrompter;
using morvena::testing::sutraFile;

namespace fs = std::filesystem;

namespace {

class SutraWriting : public ::testing::Test {
protected:
    ScratchDir dir;
    SutraCorpus corpus;
    std::string original;

    fs::path workingCopy() const { return sutraWorkingCopyPath(dir.path() / "sutra.pni"); }

    // The index file gets one word, so the load finds rurire.idx beside the sutra file and a test
    // can count that word after a save. ASSERT_TRUE needs a void function, and on failure it
    // leaves this helper, not the calling test.
    void loadFile(const std::string& fileBytes)
    {
        original = fileBytes;
        dir.write("rurire.idx", "SUT1\r\nword\r\n");
        ASSERT_TRUE(loadSutraFile(corpus, dir.write("sutra.pni", fileBytes)).ok());
    }
    // Looks at two paths: sutra.pni must exist and the working copy must be gone. Other files,
    // such as the backup sutra.pn~, do not change the answer.
    bool onlyTheSutraFileAndIndexAreThere() const
    {
        return fs::exists(dir.path() / "sutra.pni") && !fs::exists(workingCopy());
    }
};

} // namespace

// AnuVritti moves from view 8 to view 3, and views 3 to 7 go up by one, so "v" passes from field 3
// to 4 and "lk" from 7 to 8. Roman bytes change as well: \xE0 becomes \xE1 and \xC7 becomes \x8A,
// while \xD5 stays.
TEST_F(SutraWriting, ConvertsAnOlderFile)
{
    // Old view order: 1 Sutra, 2 Pada-Patha, 3 Vartika … 7 Laghu, 8 AnuVritti; texts in the old bytes.
    const std::string oldE = romanRecord(
        "1.1.001", {"s\xE0", "p", "v", "k\xC7", "sk", "mk", "lk", "anu\xE0", "tr\xD5", "ex"}, {1, 2, 3, 4});
    // Holds \xE0 too, but here it must come through unchanged: the byte conversion is for Roman
    // records, the reordering for both.
    const std::string oldD = dvnRecord({"S\xE0", "P", "V", "K", "SK", "MK", "LK", "A"});
    loadFile(sutraFile({{oldE, oldD}, {romanRecord("1.1.002", {"two"}), ""}}, 11));
    ASSERT_TRUE(corpus.isOlderVersion());
    // A pending edit of sūtra 2, committed in the older order, follows the conversion.
    corpus.setEditedRecE(2, romanRecord("1.1.002", {"two", "", "", "", "", "", "", "anu"}));

    const WriteOutcome out = convertSutraFile(corpus);
    ASSERT_TRUE(out.ok()) << out.error;
    EXPECT_EQ(dir.read("sutra.pn~"), original);
    EXPECT_TRUE(onlyTheSutraFileAndIndexAreThere());

    // The corpus now holds the converted file.
    EXPECT_EQ(corpus.sutraFileVersion(), 12);
    const RomanRecordFields f = splitRomanRecord(corpus.fileRecordE(1));
    const std::vector<std::string> expected = {"1.1.001", "s\xE1", "p", "anu\xE1", "v", "k\x8A", "sk", "mk", "lk", "tr\xD5", "ex"};
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(f[i], expected[i]) << "field " << i;
    EXPECT_EQ(f[11], encodeKaumudiNumbers({1, 2, 3, 4}));
    for (int i = 12; i <= 16; ++i)
        EXPECT_TRUE(f[i].empty()) << i;
    EXPECT_EQ(corpus.fileRecordD(1), dvnRecord({"S\xE0", "P", "A", "V", "K", "SK", "MK", "LK"}));
    // A conversion does not save edits: the file keeps plain "two", while the pending record stays
    // in the cache with its "anu" moved from view 8 to view 3.
    EXPECT_EQ(corpus.fileRecordE(2), romanRecord("1.1.002", {"two"}));
    EXPECT_EQ(corpus.viewSlots().idxAnuVritti, 3);
    EXPECT_EQ(corpus.editedRecE(2), romanRecord("1.1.002", {"two", "", "anu"}));
}

TEST_F(SutraWriting, SaveRoundTripKeepsEverythingButTheEdit)
{
    const std::vector<SutraRecordPair> sutras = {
        {romanRecord("1.1.001", {"one"}, {1, 0, 0, 0}), dvnRecord({"d1"})},
        {romanRecord("1.1.002", {"two"}, {2, 7, 0, 9}), dvnRecord({"d2"})},
        {romanRecord("1.1.003", {"three"}, {3, 0, 0, 0}), dvnRecord({"d3"})},
    };
    loadFile(sutraFile(sutras));
    const std::string newE = romanRecord("1.1.002", {"two, edited", "pada"}, {2, 7, 0, 9}, "f15", "f16");
    const std::string newD = dvnRecord({"d2 edited"});
    corpus.setEditedRecords(2, newE, newD);

    const WriteOutcome out = saveSutraFile(corpus);
    ASSERT_TRUE(out.ok()) << out.error;
    EXPECT_EQ(dir.read("sutra.pn~"), original);
    EXPECT_TRUE(onlyTheSutraFileAndIndexAreThere());

    // Reloaded: the edit is in the file, the caches are empty, nothing else changed.
    EXPECT_FALSE(corpus.hasEdits());
    EXPECT_EQ(corpus.sutraCount(), 3);
    EXPECT_EQ(corpus.fileRecordE(2), newE);
    EXPECT_EQ(corpus.fileRecordD(2), newD);
    // The neighbours on both sides of the edited record must come back byte for byte, although the
    // edit changed the record lengths between them. Sūtra n lies at index n - 1 of the vector.
    for (int n : {1, 3}) {
        EXPECT_EQ(corpus.fileRecordE(n), sutras[n - 1].roman);
        EXPECT_EQ(corpus.fileRecordD(n), sutras[n - 1].devanagari);
    }
    EXPECT_EQ(corpus.indexList(IndexListId::E0)[1].text, " 1.1.002 - two, edited");
    EXPECT_EQ(corpus.wordIndex().wordsE[0].size(), 1u);

    // A second corpus reads the disk, so the bytes in memory are compared with what was really
    // written.
    SutraCorpus fresh;
    ASSERT_TRUE(fresh.open(dir.path() / "sutra.pni").ok());
    EXPECT_EQ(fresh.fileBytes(), corpus.fileBytes());
}

TEST_F(SutraWriting, SaveWritesTheUserColoursBack)
{
    loadFile(sutraFile({{romanRecord("1.1.001", {"one"}), ""}}));
    // The blanks around the numbers are there to be dropped: " 255 , 65280,16711680 " comes back
    // as "255,65280,16711680". The comment line and the section heading have to survive.
    dir.write("rurire.clr", "; colours\r\n[Settings]\r\nColor= 255 , 65280,16711680 \r\n");
    ColorSettings colors;
    colors.makeColorTable(false, colorFilePath(dir.path().string()));
    SaveOptions options;
    options.colors = &colors;
    ASSERT_TRUE(saveSutraFile(corpus, options).ok());
    EXPECT_EQ(dir.read("rurire.clr"), "; colours\r\n[Settings]\r\nColor=255,65280,16711680\r\n");

    // No colour read: the file is left alone.
    dir.write("rurire.clr", "[Settings]\r\nColor=\r\n");
    ColorSettings none;
    none.makeColorTable(false, colorFilePath(dir.path().string()));
    // The pointer is set here too; it is the table without a colour that keeps the file as it is.
    options.colors = &none;
    ASSERT_TRUE(saveSutraFile(corpus, options).ok());
    EXPECT_EQ(dir.read("rurire.clr"), "[Settings]\r\nColor=\r\n");
}

// Bytes 176 and 173 both become 179. One blank directly before a z is dropped, not a run of them:
// "a  z" keeps one of its two, and the last blank of "z z " stays because no z follows.
TEST(DvnSaveCleanup, GlyphBytesAndBlanksBeforeZ)
{
    EXPECT_EQ(normalizeDvnRecordForSave(bytes({176, 'a', 173, 179})), bytes({179, 'a', 179, 179}));
    EXPECT_EQ(normalizeDvnRecordForSave("a z"), "az");
    EXPECT_EQ(normalizeDvnRecordForSave("a  z"), "a z");
    EXPECT_EQ(normalizeDvnRecordForSave("z z "), "zz ");
}

// No edit is set, yet the cleanup reaches the record: "a z" with 176 and 173 is stored as "az"
// with 179 twice, one byte shorter. The Roman record must not change.
TEST_F(SutraWriting, SaveCleansUnchangedDevanagariRecords)
{
    loadFile(sutraFile({{romanRecord("1.1.001", {"one"}), dvnRecord({"a z" + bytes({176, 173})})}}));
    ASSERT_TRUE(saveSutraFile(corpus).ok());
    EXPECT_EQ(corpus.fileRecordD(1), dvnRecord({"az" + bytes({179, 179})}));
    EXPECT_EQ(corpus.fileRecordE(1), romanRecord("1.1.001", {"one"}));
}

TEST_F(SutraWriting, SutraWithoutRomanRecordKeepsTheNumberingOfLaterSutras)
{
    loadFile(sutraFile({
        {romanRecord("1.1.001", {"one"}), ""},
        {"", dvnRecord({"only devanagari"})},
        {romanRecord("1.1.003", {"three"}), dvnRecord({"d3"})},
    }));
    ASSERT_EQ(corpus.sutraCount(), 3);
    // Position 0 marks a sūtra that has no Roman record; it still takes up number 2.
    EXPECT_EQ(corpus.recOffsetE(2), 0u);
    EXPECT_EQ(corpus.dvnFields(2)[1], "only devanagari");
    EXPECT_EQ(corpus.reference(3), "1.1.003");
    EXPECT_EQ(corpus.indexList(IndexListId::E0).back().sutra, 3);

    // Editing the sūtra behind the gap shows whether the writer counts the gap; otherwise the new
    // text would land under another number.
    corpus.setEditedRecE(3, romanRecord("1.1.003", {"three edited"}));
    ASSERT_TRUE(saveSutraFile(corpus).ok());
    ASSERT_EQ(corpus.sutraCount(), 3);
    EXPECT_EQ(corpus.reference(3), "1.1.003");
    EXPECT_EQ(corpus.romanFields(3)[1], "three edited");
    EXPECT_EQ(corpus.dvnFields(2)[1], "only devanagari");
    EXPECT_EQ(corpus.dvnFields(3)[1], "d3");
}

TEST_F(SutraWriting, SavingIntoAnOlderFileConvertsItFirst)
{
    // Older view order: 3 Vartika … 7 Laghu, 8 AnuVritti; Roman texts in the older bytes.
    const std::string oldE1 = romanRecord("1.1.001", {"on\xE0", "p", "v", "k", "sk", "mk", "lk", "anu"}, {1, 2, 3, 4});
    const std::string oldE = romanRecord("1.1.002", {"tw\xE0", "p", "v", "k", "sk", "mk", "lk", "anu"});
    loadFile(sutraFile({{oldE1, dvnRecord({"1", "2", "3", "4", "5", "6", "7", "8"})},
                        {oldE, dvnRecord({"1", "2", "3", "4", "5", "6", "7", "8"})}},
                       11));
    ASSERT_EQ(corpus.viewSlots().idxAnuVritti, 8);
    // The pane commits in the file's own view order: Sutra untouched (older bytes), Pada-Patha and
    // AnuVritti (slot 8) typed anew in the current bytes, a number changed, field 15 set.
    corpus.setEditedRecords(1,
                            romanRecord("1.1.001", {"on\xE0", "pada \xE1", "v", "k", "sk", "mk", "lk", "anu edited"},
                                        {1, 2, 3, 9}, "f15"),
                            dvnRecord({"1", "2", "3", "4", "5", "6", "7", "8 edited"}));
    // One save has to treat the fields of one record differently: the unchanged "on\xE0" is
    // converted to \xE1, while the newly typed \xE1 is current already and must not be converted
    // again. The views are put in the new order in the same step.
    ASSERT_TRUE(saveSutraFile(corpus).ok());
    EXPECT_EQ(corpus.sutraFileVersion(), 12);
    EXPECT_EQ(corpus.viewSlots().idxAnuVritti, 3);
    EXPECT_EQ(corpus.fileRecordE(1),
              romanRecord("1.1.001", {"on\xE1", "pada \xE1", "anu edited", "v", "k", "sk", "mk", "lk"}, {1, 2, 3, 9}, "f15"));
    EXPECT_EQ(corpus.fileRecordD(1), dvnRecord({"1", "2", "8 edited", "3", "4", "5", "6", "7"}));
    const SutraFields f2 = corpus.romanFields(2);
    EXPECT_EQ(f2[1], "tw\xE1");
    EXPECT_EQ(f2[3], "anu");
    EXPECT_EQ(f2[4], "v");
    EXPECT_EQ(corpus.dvnFields(2)[3], "8");
}

TEST_F(SutraWriting, FailedWriteLeavesFileAndCachesAsTheyWere)
{
    loadFile(sutraFile({{romanRecord("1.1.001", {"one"}), dvnRecord({"d1"})}}));
    const std::string edit = romanRecord("1.1.001", {"changed"});

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string record;
        std::string errorPart;
    };
    // The cases run in turn on one corpus and one folder, so a failed save that altered either
    // would upset the cases after it.
    const Case cases[] = {
        // The working copy cannot be created: its name is taken by a folder.
        {"working copy blocked", [&] { fs::create_directory(workingCopy()); }, edit, "working copy"},
        {"record over 32767 bytes", [] {}, romanRecord("1.1.001", {std::string(40000, 'a')}), "32767"},
        {"Roman record without its reference", [] {}, "no byte zero", "no reference"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        corpus.setEditedRecE(1, c.record);
        const WriteOutcome out = saveSutraFile(corpus);
        EXPECT_EQ(out.status, WriteStatus::Failed);
        EXPECT_NE(out.error.find(c.errorPart), std::string::npos) << out.error;
        EXPECT_EQ(dir.read("sutra.pni"), original);
        EXPECT_FALSE(fs::exists(dir.path() / "sutra.pn~"));
        EXPECT_EQ(corpus.editedRecE(1), c.record);
        EXPECT_EQ(corpus.fileRecordE(1), romanRecord("1.1.001", {"one"}));
        // The first case puts a folder under this name, which would block the cases that follow.
        std::error_code ec;
        fs::remove(workingCopy(), ec);
    }

    // A full disk: the working copy leads to a device that takes no bytes.
    if (fs::exists("/dev/full")) {
        fs::create_symlink("/dev/full", workingCopy());
        corpus.setEditedRecE(1, edit);
        const WriteOutcome out = saveSutraFile(corpus);
        EXPECT_EQ(out.status, WriteStatus::Failed);
        EXPECT_NE(out.error.find("No space left"), std::string::npos) << out.error;
        EXPECT_EQ(dir.read("sutra.pni"), original);
        EXPECT_FALSE(fs::exists(dir.path() / "sutra.pn~"));
        // is_symlink looks at the link itself; exists would follow it to the device and say
        // nothing about whether the writer removed its working copy.
        EXPECT_FALSE(fs::is_symlink(workingCopy()));
        EXPECT_EQ(corpus.editedRecE(1), edit);
    }
}

TEST_F(SutraWriting, AbortAnsweredYesWritesNothing)
{
    loadFile(sutraFile({{romanRecord("1.1.001", {"one"}), ""}, {romanRecord("1.1.002", {"two"}), ""}}));
    corpus.setEditedRecE(2, romanRecord("1.1.002", {"edited"}));
    ScriptedPrompter prompter;
    // The first question is answered No and the save goes on; the second is answered Yes and ends
    // it. The callback below reports a request on its first two polls, one for each answer.
    prompter.answers = {PromptAnswer::No, PromptAnswer::Yes};
    int polls = 0;
    SaveOptions options;
    options.prompter = &prompter;
    options.takeAbortRequest = [&] { return ++polls <= 2; };

    const WriteOutcome out = saveSutraFile(corpus, options);
    EXPECT_EQ(out.status, WriteStatus::Aborted);
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0].title, "Abort");
    EXPECT_EQ(prompter.asked[0].text, "Terminate Saving the File: " + (dir.path() / "sutra.pni").string());
    EXPECT_EQ(dir.read("sutra.pni"), original);
    EXPECT_FALSE(fs::exists(workingCopy()));
    EXPECT_EQ(corpus.romanFields(2)[1], "edited");
}
