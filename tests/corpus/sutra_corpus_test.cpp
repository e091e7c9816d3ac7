/*
 * Checks that sūtra data files turn into the right index lists, that edits and reloads change the
 * corpus as expected, and that damaged input is refused with a message. Files are assembled in
 * memory, by sutraFile when they are well formed or by handMadeFile when the directory itself must
 * be unusual, then written to a scratch folder and read back from there. Tests of parsed content
 * call SutraCorpus::open, while those about the word index or the prompter's questions call
 * loadSutraFile. Several tests load repeatedly into one corpus to show that nothing of the earlier
 * state remains.
 */
#include "corpus_fixtures.h"

#include "corpus/sutra_corpus.h"

#include <gtest/gtest.h>

#include <future>

using namespace morvena;
using morvena::testing::bytes;
using morvena::testing::dvnRecord;
using morvena::testing::romanRecord;
using morvena::testing::ScratchDir;
using morvena::testing::ScriptedPrompter;
using morvena::testing::sutraFile;

namespace {

// A single byte 0xA0, which stands between text and reference in the Ey and Dy captions. It is
// built from a char because the UTF-8 form of the same character would be two bytes and would not
// compare equal.
const std::string NB(1, '\xA0');

// Collects the captions in list order, so one comparison covers the length, the order and the
// wording of a list.
std::vector<std::string> texts(const SutraCorpus& c, IndexListId id)
{
    std::vector<std::string> out;
    for (const IndexEntry& e : c.indexList(id))
        out.push_back(e.text);
    return out;
}

// Counterpart of texts for the sūtra number behind each caption. A list can show the right words
// and still lead to the wrong sūtra, which only this comparison reveals.
std::vector<int> numbers(const SutraCorpus& c, IndexListId id)
{
    std::vector<int> out;
    for (const IndexEntry& e : c.indexList(id))
        out.push_back(e.sutra);
    return out;
}

// A file laid out by hand: records from position 15 and the given directory entries.
std::string handMadeFile(const std::vector<std::string>& records, const std::vector<SutraDirEntry>& entries)
{
    // The header takes 14 bytes and file positions count from 1, which is why the first record
    // stands at 15.
    std::string f = makeSutraHeader(12, 27);
    for (const auto& r : records)
        f += r;
    // Must be taken after the records and before the entries are appended. With no records the
    // size is 14 and the directory starts at 15.
    const std::size_t dirPos = f.size() + 1;
    for (const auto& e : entries)
        f += encodeDirEntry(e);
    // Fills in the directory position at offset 9, which is position 10 counted from 1. The new
    // text is three bytes like the old one, so the records stay where the entries say they are.
    f.replace(9, 3, encodeNum3(static_cast<std::int64_t>(dirPos)));
    return f;
}

} // namespace

// The limit is 35 bytes with the flag false and 55 with it true. A text within the limit is kept
// whole, and a longer one is cut and gets a blank and three dots.
TEST(IndexCaption, CutsAtTheLastBlankOrHyphenWithinTheLimit)
{
    const std::string exactly35 = "abcdefghij abcdefghij abcdefghij ab"; // 35
    ASSERT_EQ(exactly35.size(), 35u);
    EXPECT_EQ(makeIndexCaption(exactly35, false), exactly35);
    // The 36th character forces a cut to 35, which then goes back to the last blank, at offset 32,
    // and loses the "ab".
    EXPECT_EQ(makeIndexCaption(exactly35 + "c", false), "abcdefghij abcdefghij abcdefghij ...");
    // The first 35 characters happen to end with a whole word, but the blank after them lies
    // beyond the limit and is not considered. The cut therefore goes back to the hyphen at offset
    // 21.
    EXPECT_EQ(makeIndexCaption("abcdefghij abcdefghij-abcdefghijabc xyz", false), "abcdefghij abcdefghij ...");
    // Without a blank or hyphen to go back to, the cut stays at the limit itself.
    EXPECT_EQ(makeIndexCaption(std::string(40, 'a'), false), std::string(35, 'a') + " ...");
    EXPECT_EQ(makeIndexCaption(std::string(55, 'd'), true), std::string(55, 'd'));
    EXPECT_EQ(makeIndexCaption(std::string(56, 'd'), true), std::string(55, 'd') + " ...");
    // Only the first line counts, and leading blanks go after the cut.
    EXPECT_EQ(makeIndexCaption("  first\r\nsecond", false), "first");
    EXPECT_EQ(makeIndexCaption("", false), "");
}

TEST(IndexCaption, CutAtWordKeepsTextWithoutASeparatorAfterItsFirstCharacter)
{
    EXPECT_EQ(cutAtWord("ab cd-ef"), "ab cd");
    EXPECT_EQ(cutAtWord("abc"), "abc");
    // A separator at offset 0 does not count, since cutting there would leave an empty text.
    EXPECT_EQ(cutAtWord(" abc"), " abc");
    EXPECT_EQ(cutAtWord(""), "");
    // Numbers are padded on the left to five characters, so that captions sorted as text are also
    // in numeric order: "    5" comes before "  100".
    EXPECT_EQ(right5(12), "   12");
    EXPECT_EQ(right5(65000), "65000");
}

// Gives each test its own folder and an unopened corpus; googletest builds a new fixture object
// for every test, so no state passes between them.
class CorpusLists : public ::testing::Test {
protected:
    ScratchDir dir;
    SutraCorpus corpus;

    // Writes under one fixed name, so a further call in the same test replaces the file and
    // reopens it in the same corpus.
    LoadOutcome load(const std::string& fileBytes)
    {
        return corpus.open(dir.write("sutra.pni", fileBytes));
    }
};

// One small file feeds all the kinds of lists. The braces after the texts hold the Kāśikā,
// Siddhānta, Madhya and Laghu numbers in that order, and 0 means the sūtra has no place in that
// work.
TEST_F(CorpusLists, EveryListInItsOrderWithSutraNumbers)
{
    // Three sūtras: SK numbers 100 and 5, LK 12 on the second (without SK) and 3 on the third.
    const std::string file = sutraFile({
        {romanRecord("1.1.001", {"kha first"}, {1, 100, 0, 0}), dvnRecord({"D-one"})},
        {romanRecord("1.1.002", {"ka second"}, {2, 0, 0, 12}), dvnRecord({"D-two"})},
        {romanRecord("1.1.003", {"a third\r\nmore"}, {3, 5, 0, 3}), dvnRecord({"D-three"})},
    });
    ASSERT_TRUE(load(file).ok());
    EXPECT_EQ(corpus.sutraCount(), 3);

    // The third record has a second line, "more", which must not reach any caption.
    EXPECT_EQ(texts(corpus, IndexListId::E0),
              (std::vector<std::string>{" 1.1.001 - kha first", " 1.1.002 - ka second", " 1.1.003 - a third"}));
    EXPECT_EQ(numbers(corpus, IndexListId::E0), (std::vector<int>{1, 2, 3}));
    // Ordered by the Siddhānta number and not by the file, so 5 on sūtra 3 precedes 100 on sūtra
    // 1. Sūtra 2 has 0 there and is left out.
    EXPECT_EQ(texts(corpus, IndexListId::E1), (std::vector<std::string>{"    5 - a third", "  100 - kha first"}));
    EXPECT_EQ(numbers(corpus, IndexListId::E1), (std::vector<int>{3, 1}));
    EXPECT_EQ(texts(corpus, IndexListId::Ey1),
              (std::vector<std::string>{"    5 - a third" + NB + "1.1.003", "  100 - kha first" + NB + "1.1.001"}));
    // SK 0 with LK 12: Laghu list and anthology, no Siddhānta list.
    EXPECT_EQ(texts(corpus, IndexListId::E2), (std::vector<std::string>{"    3 - a third", "   12 - ka second"}));
    // Holds the same sūtras as E2, those with a Laghu number, but in file order and captioned by
    // reference.
    EXPECT_EQ(texts(corpus, IndexListId::E3), (std::vector<std::string>{" 1.1.002 - ka second", " 1.1.003 - a third"}));
    // Alphabetical: a < ka < kha.
    EXPECT_EQ(texts(corpus, IndexListId::Ex0),
              (std::vector<std::string>{" 1.1.003 - a third", " 1.1.002 - ka second", " 1.1.001 - kha first"}));
    EXPECT_EQ(numbers(corpus, IndexListId::Ex0), (std::vector<int>{3, 2, 1}));
    // The text is compared from offset 20 on; the part before it is checked further down, where
    // the Devanagari twin must begin with the same 20 characters.
    EXPECT_EQ(corpus.indexList(IndexListId::Ey0).front().text.substr(20), "  a third" + NB + "1.1.003");
    EXPECT_EQ(numbers(corpus, IndexListId::Ex3), (std::vector<int>{3, 2}));

    // Devanagari twins.
    EXPECT_EQ(texts(corpus, IndexListId::D0),
              (std::vector<std::string>{" 1.1.001 - D-one", " 1.1.002 - D-two", " 1.1.003 - D-three"}));
    EXPECT_EQ(texts(corpus, IndexListId::D1), (std::vector<std::string>{"    5 - D-three", "  100 - D-one"}));
    EXPECT_EQ(texts(corpus, IndexListId::D2), (std::vector<std::string>{"    3 - D-three", "   12 - D-two"}));
    EXPECT_EQ(texts(corpus, IndexListId::D3), (std::vector<std::string>{" 1.1.002 - D-two", " 1.1.003 - D-three"}));
    // The Devanagari lists take their alphabetical order from the Roman text. Sorted by their own
    // captions they would give D-one, D-three, D-two, that is 1, 3, 2.
    EXPECT_EQ(numbers(corpus, IndexListId::Dx0), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(texts(corpus, IndexListId::Dx0).front(), " 1.1.003 - D-three");
    EXPECT_EQ(corpus.indexList(IndexListId::Dy0).front().text,
              corpus.indexList(IndexListId::Ey0).front().text.substr(0, 20) + " D-three" + NB + "1.1.003");
    EXPECT_EQ(numbers(corpus, IndexListId::Dx3), (std::vector<int>{3, 2}));

    EXPECT_EQ(corpus.reference(2), "1.1.002");
    EXPECT_EQ(corpus.kaumudiNumbers(2).laghu, 12u);
    // The eight bytes of the number block come first and the reference follows directly, here 8 +
    // 7 = 15 bytes.
    EXPECT_EQ(corpus.sutraRefNumbers(2), encodeKaumudiNumbers({2, 0, 0, 12}) + "1.1.002");
}

// A reference of eight characters uses up the blank that otherwise precedes the hyphen in E0 and
// D0, while Dx0 keeps that blank.
TEST_F(CorpusLists, EightCharacterReferencesUseTheShortSeparatorAndPairByNumber)
{
    // The first reference is the beginning of the second, so pairing records by a partial match of
    // the reference could mix them up. The text "aa" sorts before "ba", which puts sūtra 2 ahead
    // of sūtra 1 in the alphabetical lists.
    const std::string file = sutraFile({
        {romanRecord("1.1.001", {"ba"}), dvnRecord({"d1"})},
        {romanRecord("1.1.001a", {"aa"}), dvnRecord({"d2"})},
    });
    ASSERT_TRUE(load(file).ok());
    EXPECT_EQ(texts(corpus, IndexListId::E0)[1], " 1.1.001a- aa");
    EXPECT_EQ(texts(corpus, IndexListId::D0)[1], " 1.1.001a- d2");
    // The alphabetical Devanagari list pairs the two sūtras with their own records.
    EXPECT_EQ(numbers(corpus, IndexListId::Dx0), (std::vector<int>{2, 1}));
    EXPECT_EQ(texts(corpus, IndexListId::Dx0), (std::vector<std::string>{" 1.1.001a - d2", " 1.1.001 - d1"}));
}

TEST_F(CorpusLists, FileWithoutDevanagariRecordsFillsOnlyTheRomanLists)
{
    // Both the Siddhānta and the Laghu number are 1, so the sūtra qualifies for every Roman list.
    // The empty second string means that no Devanagari entry is written to the directory.
    ASSERT_TRUE(load(sutraFile({{romanRecord("1.1.001", {"a"}, {0, 1, 0, 1}), ""}})).ok());
    for (IndexListId id : {IndexListId::E0, IndexListId::E1, IndexListId::E2, IndexListId::E3, IndexListId::Ex0,
                           IndexListId::Ex3, IndexListId::Ey0, IndexListId::Ey1, IndexListId::Ey2, IndexListId::Ey3})
        EXPECT_EQ(corpus.indexList(id).size(), 1u) << static_cast<int>(id);
    for (IndexListId id : {IndexListId::D0, IndexListId::D1, IndexListId::D2, IndexListId::D3, IndexListId::Dx0,
                           IndexListId::Dx3, IndexListId::Dy0, IndexListId::Dy1, IndexListId::Dy2, IndexListId::Dy3})
        EXPECT_TRUE(corpus.indexList(id).empty()) << static_cast<int>(id);
}

// An entry of kind 1 starts the next sūtra, and an entry of kind 2 belongs to the sūtra started
// last. Other kinds must not advance the count.
TEST_F(CorpusLists, DirectoryNumbersSutrasByTheirRomanEntries)
{
    const std::string r1 = romanRecord("1.1.001", {"one"});
    const std::string d1 = dvnRecord({"x"});
    const std::string r2 = romanRecord("1.1.002", {"two"});
    const std::string r3 = romanRecord("1.1.003", {"three"});
    // Each position is the previous one plus the length of the record before it. The kind 3 entry
    // shares p3 with the real entry of r2, so counting it would give four sūtras and shift r3 to
    // number 4.
    const std::uint32_t p1 = 15, p2 = p1 + r1.size(), p3 = p2 + d1.size(), p4 = p3 + r2.size();
    const std::string file = handMadeFile({r1, d1, r2, r3}, {{p1, (std::uint32_t)r1.size(), 1},
                                                             {p2, (std::uint32_t)d1.size(), 2},
                                                             {p3, (std::uint32_t)r2.size(), 3}, // skipped
                                                             {p3, (std::uint32_t)r2.size(), 1},
                                                             {p4, (std::uint32_t)r3.size(), 1}});
    ASSERT_TRUE(load(file).ok());
    EXPECT_EQ(corpus.sutraCount(), 3);
    EXPECT_EQ(corpus.fileRecordE(1), r1);
    EXPECT_EQ(corpus.fileRecordD(1), d1);
    EXPECT_EQ(corpus.fileRecordE(2), r2);
    // Offset 0 stands for no record, which is unambiguous because positions start at 1.
    EXPECT_EQ(corpus.recOffsetD(2), 0u);
    EXPECT_EQ(corpus.fileRecordE(3), r3);
    EXPECT_EQ(corpus.recOffsetE(4), 0u);
    // Numbers past the last sūtra, and 0 below the first, give an empty record instead of failing.
    EXPECT_EQ(corpus.romanRecord(4500), "");
    EXPECT_EQ(corpus.romanRecord(0), "");
}

// The romanRecord and romanFields calls see an edit at once, whereas fileRecordE keeps returning
// what was loaded. An edit of the Roman side leaves the Devanagari side alone.
TEST_F(CorpusLists, EditCachesComeBeforeTheFile)
{
    const std::string r1 = romanRecord("1.1.001", {"one"});
    ASSERT_TRUE(load(sutraFile({{r1, dvnRecord({"x"})}})).ok());
    EXPECT_FALSE(corpus.hasEdits());
    const std::string edited = romanRecord("1.1.001", {"changed"});
    corpus.setEditedRecE(1, edited);
    EXPECT_TRUE(corpus.hasEdits());
    EXPECT_EQ(corpus.romanRecord(1), edited);
    EXPECT_EQ(corpus.romanFields(1)[1], "changed");
    EXPECT_EQ(corpus.fileRecordE(1), r1);
    EXPECT_EQ(corpus.dvnFields(1)[1], "x");
}

TEST_F(CorpusLists, ReloadEmptiesEveryListBeforeFillingIt)
{
    // With both numbers set and a Devanagari record present, each list gets exactly one entry, so
    // a list that was not emptied would show two after the second load.
    const std::string file = sutraFile({{romanRecord("1.1.001", {"a"}, {0, 1, 0, 1}), dvnRecord({"d"})}});
    const auto path = dir.write("sutra.pni", file);
    // The word index is found by its name beside the data file. The SUT1 section fills the first
    // Roman word list and SUD1 the first Devanagari one, and each word gains a leading blank.
    dir.write("rurire.idx", "SUT1\r\nword\r\nSUD1\r\ndword\r\n");
    ASSERT_TRUE(loadSutraFile(corpus, path).ok());
    corpus.setEditedRecE(1, "x");
    ASSERT_TRUE(loadSutraFile(corpus, path).ok());
    for (int i = 0; i < kIndexListCount; ++i)
        EXPECT_EQ(corpus.indexList(static_cast<IndexListId>(i)).size(), 1u) << i;
    EXPECT_EQ(corpus.wordIndex().wordsE[0], std::vector<std::string>{" word"});
    EXPECT_EQ(corpus.wordIndex().wordsD[0], std::vector<std::string>{" dword"});
    EXPECT_FALSE(corpus.hasEdits());
}

TEST_F(CorpusLists, OlderFileKeepsTheOlderSlotsAndAsksToUpgrade)
{
    const auto path = dir.write("sutra.pni", sutraFile({{romanRecord("1.1.001", {"a"}), ""}}, 11));
    // An empty index file is enough to avoid the missing-index message, so the upgrade question is
    // the only one asked.
    dir.write("rurire.idx", "");
    ScriptedPrompter prompter;
    prompter.answers = {PromptAnswer::No};
    LoadOptions options;
    options.prompter = &prompter;
    const LoadOutcome out = loadSutraFile(corpus, path, options);
    ASSERT_TRUE(out.ok());
    EXPECT_FALSE(out.converted);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].title, "Older version");
    EXPECT_EQ(prompter.asked[0].text, "Lower version of data file loaded save it for new?");
    EXPECT_EQ(prompter.asked[0].buttons, PromptButtons::YesNo);
    // Declining leaves both the slots and the reported version as in version 11, where this view
    // sits in slot 8 and not 3.
    EXPECT_EQ(corpus.viewSlots().idxAnuVritti, 8);
    EXPECT_EQ(corpus.sutraFileVersion(), 11);

    // The refusal changed nothing on disk, so loading the same path again raises the question a
    // second time.
    prompter.answers = {PromptAnswer::Yes};
    const LoadOutcome converted = loadSutraFile(corpus, path, options);
    ASSERT_TRUE(converted.ok());
    EXPECT_TRUE(converted.converted);
    EXPECT_EQ(corpus.sutraFileVersion(), 12);
    EXPECT_EQ(corpus.viewSlots().idxAnuVritti, 3);
    // The upgrade reaches the file as well as the corpus: offset 5, right after the five-letter
    // signature, holds the version byte.
    EXPECT_EQ(static_cast<unsigned char>(dir.read("sutra.pni")[5]), 12);
}

// A missing word index costs only a warning. The load still counts as successful, and
// wordIndexLoaded is what tells the caller about it.
TEST_F(CorpusLists, MissingWordIndexIsReportedAndLoadingGoesOn)
{
    const auto path = dir.write("sutra.pni", sutraFile({{romanRecord("1.1.001", {"a"}), ""}}));
    ScriptedPrompter prompter;
    LoadOptions options;
    options.prompter = &prompter;
    const LoadOutcome out = loadSutraFile(corpus, path, options);
    EXPECT_TRUE(out.ok());
    EXPECT_FALSE(out.wordIndexLoaded);
    ASSERT_EQ(prompter.asked.size(), 1u);
    // Finding the text at offset 0 means that the message starts with it; whatever follows is left
    // open.
    EXPECT_EQ(prompter.asked[0].text.rfind("Error loading Index File: rurire.idx", 0), 0u);
    EXPECT_EQ(prompter.asked[0].icon, PromptIcon::Warning);
    EXPECT_EQ(corpus.sutraCount(), 1);
}

// Start-up reads the file on another thread and finishes the load later on its own: every case
// must end exactly as a load done in one go, with the same questions and messages in the same
// order, and a corpus that held another file (with an edit) must keep nothing of it.
TEST_F(CorpusLists, FileReadOnAnotherThreadLoadsAsALoadInOneGo)
{
    // The second sūtra has neither a Devanagari record nor a Laghu number, so the two corpora are
    // also compared where lists differ in length.
    const std::string current = sutraFile({{romanRecord("1.1.001", {"one"}, {0, 1, 0, 1}), dvnRecord({"d"})},
                                           {romanRecord("1.1.002", {"two"}, {2, 0, 3, 0}), ""}});
    const std::string older = sutraFile({{romanRecord("1.1.001", {"a"}), dvnRecord({"x"})}}, 11);
    const std::string index = "SUT1\r\nword\r\nSUD1\r\ndword\r\n";
    struct Case {
        const char* name;
        std::string file; // empty: no sūtra file
        bool withIndex;
        std::vector<PromptAnswer> answers;
    };
    // A cut of three bytes leaves 15 of the 18 directory bytes, which is no whole number of
    // six-byte entries.
    const Case cases[] = {
        {"current file and word index", current, true, {}},
        {"word index missing", current, false, {}},
        {"older file, kept", older, true, {PromptAnswer::No}},
        {"older file, upgraded", older, true, {PromptAnswer::Yes}},
        {"older file, no word index", older, false, {PromptAnswer::No}},
        {"damaged", current.substr(0, current.size() - 3), true, {}},
        {"wrong signature", "QZPNX" + std::string(30, ' '), true, {}},
        {"missing", "", true, {}},
    };
    // What a load leaves behind outside the corpus: its outcome, the questions in the order asked,
    // and the data file as it then stands, which an upgrade rewrites.
    struct Result {
        LoadOutcome out;
        std::vector<PromptRequest> asked;
        std::string fileAfter;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir d; // both loads read the same folder, laid out afresh for each
        // Performs one load from a fresh start. Both files are removed first because an earlier
        // run may have upgraded the data file to version 12, and the next one would then not be
        // asked.
        auto run = [&](SutraCorpus& target, bool onThread) {
            const auto path = d.path() / "sutra.pni";
            std::filesystem::remove(path);
            std::filesystem::remove(d.path() / "rurire.idx");
            if (!c.file.empty())
                d.write("sutra.pni", c.file);
            if (c.withIndex)
                d.write("rurire.idx", index);
            ScriptedPrompter prompter;
            prompter.answers.assign(c.answers.begin(), c.answers.end());
            LoadOptions options;
            options.prompter = &prompter;
            Result r;
            if (onThread) {
                // Only the path and a flag go to the other thread, so the prompter is used solely
                // by the load that follows on this one. The get call waits for the reading to end
                // before the corpus is touched.
                auto read = std::async(std::launch::async, readSutraFile, path, true);
                r.out = loadSutraFile(target, read.get(), options);
            } else {
                r.out = loadSutraFile(target, path, options);
            }
            r.asked = prompter.asked;
            r.fileAfter = c.file.empty() ? std::string() : d.read("sutra.pni");
            return r;
        };
        SutraCorpus inOneGo;
        const Result want = run(inOneGo, false);
        // The corpus that takes the file over held another one, with an edit.
        ASSERT_TRUE(corpus.open(dir.write("sutra.pni", sutraFile({{romanRecord("2.2.002", {"old"}), ""}}))).ok());
        corpus.setEditedRecE(1, romanRecord("2.2.002", {"edited"}));
        // The address is kept to show that the load refills the existing list object and does not
        // put another in its place.
        const std::vector<IndexEntry>* e0 = &corpus.indexList(IndexListId::E0);
        const Result got = run(corpus, true);

        EXPECT_EQ(got.out.status, want.out.status);
        EXPECT_EQ(got.out.title, want.out.title);
        EXPECT_EQ(got.out.message, want.out.message);
        EXPECT_EQ(got.out.converted, want.out.converted);
        EXPECT_EQ(got.out.wordIndexLoaded, want.out.wordIndexLoaded);
        EXPECT_EQ(got.out.wordIndexError, want.out.wordIndexError);
        // Stops the test when the counts differ, as the loop below indexes both vectors.
        ASSERT_EQ(got.asked.size(), want.asked.size());
        for (std::size_t i = 0; i < got.asked.size(); ++i) {
            EXPECT_EQ(got.asked[i].title, want.asked[i].title);
            EXPECT_EQ(got.asked[i].text, want.asked[i].text);
            EXPECT_EQ(got.asked[i].icon, want.asked[i].icon);
            EXPECT_EQ(got.asked[i].buttons, want.asked[i].buttons);
        }
        EXPECT_EQ(got.fileAfter, want.fileAfter);

        // What the corpus holds is what opening the file as it now stands gives.
        EXPECT_EQ(&corpus.indexList(IndexListId::E0), e0) << "a list model may still point at the list";
        SutraCorpus opened;
        // The result is not checked because some cases are meant to fail; the corpus must then
        // match one whose open failed too.
        opened.open(d.path() / "sutra.pni");
        WordIndex words;
        // In the other cases words stays empty, so a failed load must also leave the corpus
        // without index words.
        if (got.out.ok() && c.withIndex) {
            ASSERT_TRUE(loadWordIndex(d.path() / "rurire.idx", words));
        }
        EXPECT_EQ(corpus.isOpen(), opened.isOpen());
        EXPECT_FALSE(corpus.hasEdits());
        EXPECT_EQ(corpus.sutraCount(), opened.sutraCount());
        EXPECT_EQ(corpus.sutraFileVersion(), opened.sutraFileVersion());
        EXPECT_EQ(corpus.hdrByte8(), opened.hdrByte8());
        EXPECT_TRUE(corpus.viewSlots() == opened.viewSlots());
        EXPECT_EQ(corpus.dvnViewCaptions(), opened.dvnViewCaptions());
        EXPECT_EQ(corpus.fileBytes(), opened.fileBytes());
        EXPECT_EQ(corpus.sutraFilePath(), opened.sutraFilePath());
        // The longest file here has two sūtras, so 3 also compares the answers for a number past
        // the end.
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(corpus.romanRecord(n), opened.romanRecord(n)) << n;
            EXPECT_EQ(corpus.dvnRecord(n), opened.dvnRecord(n)) << n;
            EXPECT_EQ(corpus.sutraRefNumbers(n), opened.sutraRefNumbers(n)) << n;
        }
        for (int i = 0; i < kIndexListCount; ++i)
            EXPECT_EQ(corpus.indexList(static_cast<IndexListId>(i)), opened.indexList(static_cast<IndexListId>(i))) << i;
        EXPECT_EQ(corpus.wordIndex().wordsE, words.wordsE);
        EXPECT_EQ(corpus.wordIndex().wordsD, words.wordsD);
    }
}

// The padding makes the file longer than the 14-byte header, so the status comes from the fifth
// letter of the signature and not from the length.
TEST_F(CorpusLists, WrongSignatureAndMissingFile)
{
    LoadOutcome out = load("QZPNX" + std::string(30, ' '));
    EXPECT_EQ(out.status, LoadStatus::WrongSignature);
    EXPECT_EQ(out.title, "Unknown File Format");
    EXPECT_EQ(out.message, "Invalid File(s) Found.\rReinstall the Software and Try.");
    EXPECT_FALSE(corpus.isOpen());

    out = corpus.open(dir.path() / "none.pni");
    EXPECT_EQ(out.status, LoadStatus::ReadError);
    // The number in the title is the system error code, 2 being ENOENT.
    EXPECT_EQ(out.title, "Error: 2");
    EXPECT_EQ(out.message, "No such file or directory\r\nKindly Report this bug to author.");
}

// Every case passes the signature check or is cut after it, and must leave the corpus closed and
// empty, whichever part of the layout is broken.
TEST_F(CorpusLists, DamagedFilesAreRejectedWithAMessage)
{
    const std::string r1 = romanRecord("1.1.001", {"one"});
    const std::string d1 = dvnRecord({"x"});
    const std::string good = sutraFile({{r1, d1}, {romanRecord("1.1.002", {"two"}), ""}});
    const std::uint32_t len1 = static_cast<std::uint32_t>(r1.size());

    std::string dirPastEnd = good;
    dirPastEnd.replace(9, 3, encodeNum3(static_cast<std::int64_t>(good.size()) + 7));
    std::string dirInHeader = good;
    dirInHeader.replace(9, 3, encodeNum3(3));
    // One entry more than the limit. Position 0 and length 0 make a sūtra that is counted but has
    // no record, so no record bytes are needed.
    std::vector<SutraDirEntry> tooMany(kMaxSutras + 1, SutraDirEntry{0, 0, 1});

    struct Case {
        const char* name;
        std::string bytes;
    };
    // Truncated files keep their old directory position, which may then point past the end.
    // Literal positions of 15 are the first byte after the header, and 15 plus a length is the
    // record that follows. The text "abc" fails because no zero byte ends its reference.
    const Case cases[] = {
        {"header cut short", good.substr(0, 10)},
        {"truncated", good.substr(0, good.size() - 3)},
        {"truncated to the records", good.substr(0, 40)},
        {"directory past the end", dirPastEnd},
        {"directory inside the header", dirInHeader},
        {"kind 2 before any kind 1", handMadeFile({d1, r1}, {{15, (std::uint32_t)d1.size(), 2}, {15 + (std::uint32_t)d1.size(), len1, 1}})},
        {"length past the end", handMadeFile({r1}, {{15, len1 + 50, 1}})},
        {"position inside the header", handMadeFile({r1}, {{3, len1, 1}})},
        {"more than 4500 sutras", handMadeFile({}, tooMany)},
        {"Roman record without reference", handMadeFile({"abc"}, {{15, 3, 1}})},
        {"two Devanagari records", handMadeFile({r1, d1}, {{15, len1, 1}, {15 + len1, (std::uint32_t)d1.size(), 2}, {15 + len1, (std::uint32_t)d1.size(), 2}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadOutcome out = load(c.bytes);
        EXPECT_EQ(out.status, LoadStatus::Damaged);
        EXPECT_EQ(out.title, "Damaged File");
        EXPECT_NE(out.message.find("damaged"), std::string::npos);
        EXPECT_FALSE(corpus.isOpen());
        EXPECT_EQ(corpus.sutraCount(), 0);
        EXPECT_TRUE(corpus.indexList(IndexListId::E0).empty());
    }
    // Exactly 4500 sūtras (numbers without records) are fine.
    tooMany.pop_back();
    // The limit itself is accepted. The count reaches 4500 while the lists stay empty, because
    // captions come from records and these entries have none.
    EXPECT_TRUE(load(handMadeFile({}, tooMany)).ok());
    EXPECT_EQ(corpus.sutraCount(), kMaxSutras);
    EXPECT_TRUE(corpus.indexList(IndexListId::E0).empty());
}

TEST(CorpusRtfHeader, FontTable)
{
    // RTF text picks a font by number, so each number must keep its font; deff0 makes the first
    // one the default.
    EXPECT_EQ(SutraCorpus::rtfHeader(),
              "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times Orvel Roman Extended;}"
              "{\\f2\\fnil Zarnik Sanskrit 10;}{\\f3\\fnil\\fcharset2 Wingdings;}{\\f4\\froman Times Orvel Roman Extended;}}");
}

// Every cut and every single-byte change of a small file either loads or is rejected; a file that
// loads can be read in full.
TEST_F(CorpusLists, CutOrChangedFilesNeverReadOutOfBounds)
{
    const std::string good = sutraFile({
        {romanRecord("1.1.001", {"one"}, {1, 2, 3, 4}), dvnRecord({"d1"})},
        {romanRecord("1.1.002", {"two"}, {0, 0, 0, 9}), ""},
    });
    // Accepts either outcome, but a refusal must carry a message and a loaded file must survive
    // reading all its fields and lists.
    auto check = [&](const std::string& bytes) {
        const LoadOutcome out = load(bytes);
        if (!out.ok()) {
            EXPECT_FALSE(out.message.empty());
            return;
        }
        for (int n = 1; n <= corpus.sutraCount(); ++n) {
            // Positions count from 1, so a record that ends with the file reaches size + 1: ten
            // bytes at position 15 fill 15 to 24 of a 24-byte file, and 15 + 10 = 25.
            EXPECT_LE(corpus.recOffsetE(n) + corpus.recLenE(n), bytes.size() + 1);
            EXPECT_LE(corpus.recOffsetD(n) + corpus.recLenD(n), bytes.size() + 1);
            (void)corpus.romanFields(n);
            (void)corpus.dvnFields(n);
        }
        for (int i = 0; i < kIndexListCount; ++i)
            for (const IndexEntry& e : corpus.indexList(static_cast<IndexListId>(i))) {
                EXPECT_GE(e.sutra, 1);
                EXPECT_LE(e.sutra, corpus.sutraCount());
            }
    };
    // Starts with the empty file and ends one byte short of the whole one.
    for (std::size_t len = 0; len < good.size(); ++len)
        check(good.substr(0, len));
    for (std::size_t i = 0; i < good.size(); ++i)
        for (unsigned char b : {0x00, 0x01, 0x02, 0xFF}) {
            std::string changed = good;
            changed[i] = static_cast<char>(b);
            check(changed);
        }
}
