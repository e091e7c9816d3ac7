/*
 * Checks the text search: records become a snapshot for one topic, the scan runs over that
 * snapshot, and the results are an RTF report, the hit lines and the paragraphs that link the two.
 * Tests built on the search helper use records made in memory, while the TextSearchCorpus fixture
 * loads a file to cover pending edits, gaps and the older view order. The helpers head and para
 * spell out the expected RTF byte for byte, so a change in the report's layout has to be made
 * there as well.
 */
#include "corpus/text_search.h"

#include "corpus/sutra_corpus.h"
#include "corpus_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>

namespace morvena {
namespace {

using testing::romanRecord;

const ViewSlots kSlots = ViewSlots::currentOrder(); // Sutra 1, Vartika 4, Kashika 5, SK 6, MK 7, LK 8

// A record with the sūtra text, optionally a text in another slot, and the four numbers.
std::string rec(const std::string& ref, const std::string& sutra, int slot = 0, const std::string& text = {},
                KaumudiNumbers numbers = {})
{
    // Views count from 0 and slots from 1, so slot 5 is views[4]. Slot 0 adds no second text, and
    // slot 1 would replace the sūtra text.
    std::vector<std::string> views(10);
    views[0] = sutra;
    if (slot > 0)
        views[slot - 1] = text;
    return romanRecord(ref, views, numbers);
}

// The part of the report before its first paragraph. Its RTF group is still open, so callers add
// the closing brace and line end after the last paragraph. The Kaumudi topics use the indent 250
// instead of 150.
std::string head(bool indented = false)
{
    return std::string(SutraCorpus::rtfHeader()) + "\r\n" + std::string(kReportColorTable)
        + (indented ? "\\li250\\ql" : "\\li150\\ql") + "\r\n";
}

// One paragraph as the report writes it. A reference of up to four characters, such as 42, is
// followed by a dot and a blank after the tab, a longer one such as 1.1.001 by two blanks. The
// body brings its own \par, and the one added here makes the empty line after it.
std::string para(const std::string& ref, const std::string& body)
{
    return "\\plain\\fi-852\\li994\\tx852\\f0\\fs20\\b\\cf3 " + ref + "\\tab "
        + (ref.size() > 4 ? "  " : ". ") + "\\plain\\f1\\fs26 " + body + "\\par\r\n";
}

TextSearchResult search(const std::vector<std::string>& records, const std::string& topic, const std::string& word)
{
    return runTextSearch(TextSearchSnapshot::fromRecords(records, kSlots, topic), word);
}

// Five characters decide, so "Vartikas galore" gives "varti" and is Vartika. A leading blank
// counts as one of them: " Sutra" gives " sutr", which is unknown.
TEST(TextSearchTopic, KeyIsLowerCasedFirstFiveCharacters)
{
    EXPECT_EQ(searchTopicKey("Siddhanta Kaumudi"), "siddh");
    EXPECT_EQ(searchTopicKey("LAGHU"), "laghu");
    EXPECT_EQ(searchTopicKey("Sut"), "sut");
    EXPECT_EQ(searchTopicOf(searchTopicKey("Sutra")), SearchTopic::Sutra);
    EXPECT_EQ(searchTopicOf(searchTopicKey("Vartikas galore")), SearchTopic::Vartika);
    EXPECT_EQ(searchTopicOf(searchTopicKey(" Sutra")), SearchTopic::Unknown);
    EXPECT_EQ(searchTopicOf(searchTopicKey("Madhya Kaumudi")), SearchTopic::Madhya);
}

TEST(TextSearchReport, WholeReportOfASutraHit)
{
    // "vádi" with ā (225), found once in the sūtra text of 1.1.001, not in 1.1.002.
    const auto r = search({rec("1.1.001", "v\xE1" "di r\xE1" "ij"), rec("1.1.002", "other")}, "Sutra", "\xE1" "di");
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.reportRtf,
              head() + para("1.1.001", "v\\cf1\\ul \\'e1di\\cf0\\ulnone  r\\'e1ij\\par\r\n") + "}\r\n");
    ASSERT_EQ(r.hitLines.size(), 1u);
    EXPECT_EQ(r.hitLines[0].text, " 1.1.001 - v\xE1" "di r\xE1" "ij");
    EXPECT_EQ(r.hitLines[0].sutra, 1);
    ASSERT_EQ(r.paragraphs.size(), 1u);
    EXPECT_EQ(r.paragraphs[0].firstBlock, 0);
    EXPECT_EQ(r.paragraphs[0].blockCount, 2); // its line and the empty line after it
}

// A commentary hit is labelled with the sūtra's number in that commentary, a Vartika hit with the
// sūtra's own reference although its numbers are set too. The hit line shows the first line of the
// sūtra text, not the text that matched.
TEST(TextSearchReport, CommentaryTopicsUseTheirNumberAndIndent)
{
    struct Case {
        const char* topic;
        int slot;
        KaumudiNumbers numbers;
        const char* ref;
        bool indented;
    };
    const Case cases[] = {
        {"Kashika", 5, {7, 0, 0, 0}, "7", false},
        {"Siddhanta Kaumudi", 6, {0, 1234, 0, 0}, "1234", true},
        {"Madhya Kaumudi", 7, {0, 0, 300, 0}, "300", true},
        {"Laghu Kaumudi", 8, {0, 0, 0, 42}, "42", true},
        {"Vartika", 4, {1, 2, 3, 4}, "3.2.010", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        const auto r = search({rec("3.2.010", "title line\r\nsecond", c.slot, "xx word", c.numbers)}, c.topic, "word");
        ASSERT_EQ(r.hitLines.size(), 1u);
        std::string ref = c.ref;
        // References are set right in four places after a leading blank: 7 gets three more blanks,
        // 1234 none, and 3.2.010 is longer already.
        EXPECT_EQ(r.hitLines[0].text, " " + std::string(ref.size() < 4 ? 4 - ref.size() : 0, ' ') + ref + " - title line");
        EXPECT_EQ(r.reportRtf,
                  head(c.indented) + para(ref, "xx \\cf1\\ul word\\cf0\\ulnone \\par\r\n") + "}\r\n");
    }
}

TEST(TextSearchReport, MarkingEscapesAndLineBreaks)
{
    struct Case {
        const char* name;
        std::string text;
        std::string word;
        std::string body;
    };
    // The search goes on after the end of a match, so "aaa" has one "aa" and a plain a. CR LF
    // becomes \par, a lone CR does too, and a lone LF passes without one. Leading blanks take part
    // in the matching but are cut from the report, so a word found there alone counts as a hit
    // with nothing marked.
    const Case cases[] = {
        {"three occurrences", "ab ab ab", "ab",
         "\\cf1\\ul ab\\cf0\\ulnone  \\cf1\\ul ab\\cf0\\ulnone  \\cf1\\ul ab\\cf0\\ulnone \\par\r\n"},
        {"no overlap", "aaa", "aa", "\\cf1\\ul aa\\cf0\\ulnone a\\par\r\n"},
        {"braces and backslash", "x{\\}y", "{\\}", "x\\cf1\\ul \\{\\\\\\}\\cf0\\ulnone y\\par\r\n"},
        {"markup bytes escaped, tab kept", "\x82" "b\tq", "q", "\\'82b\t\\cf1\\ul q\\cf0\\ulnone \\par\r\n"},
        {"CR LF lines", "one\r\ntwo q", "q", "one\\par\r\ntwo \\cf1\\ul q\\cf0\\ulnone \\par\r\n"},
        {"ends with CR LF already", "q\r\n", "q", "\\cf1\\ul q\\cf0\\ulnone \\par\r\n"},
        {"lone CR and LF", "a\rb\nq", "q", "a\\par\rb\n\\cf1\\ul q\\cf0\\ulnone \\par\r\n"},
        {"leading blanks", "   q q", "q", "\\cf1\\ul q\\cf0\\ulnone  \\cf1\\ul q\\cf0\\ulnone \\par\r\n"},
        {"occurrence only in the leading blanks", "   abc", "  ", "abc\\par\r\n"},
        {"character 127", "\x7F" "q", "q", "\\'7f\\cf1\\ul q\\cf0\\ulnone \\par\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = search({rec("1.1.001", c.text)}, "Sutra", c.word);
        // Counts sūtras, not occurrences: "ab ab ab" is one.
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.reportRtf, head() + para("1.1.001", c.body) + "}\r\n");
    }
}

TEST(TextSearchReport, LeadingBlanksAndEmptyTextAfterThem)
{
    // The hit line starts at the first non-blank; a text of blanks only writes no line break.
    const auto r = search({rec("1.1.001", "    first\r\nnext"), rec("1.1.002", "   ")}, "Sutra", " ");
    ASSERT_EQ(r.hitLines.size(), 2u);
    EXPECT_EQ(r.hitLines[0].text, " 1.1.001 - first");
    EXPECT_EQ(r.hitLines[1].text, " 1.1.002 - ");
    EXPECT_EQ(r.reportRtf, head() + para("1.1.001", "first\\par\r\nnext\\par\r\n") + para("1.1.002", "") + "}\r\n");
    // The blocks are "first", "next" and the empty line, 0 to 2, so the next paragraph starts at
    // 3. The text of blanks leaves just the empty line, hence its count of 1.
    EXPECT_EQ(r.paragraphs[0].blockCount, 3);
    EXPECT_EQ(r.paragraphs[1].firstBlock, 3);
    EXPECT_EQ(r.paragraphs[1].blockCount, 1);
}

// Merging looks at the hit line before and no further. The shared line keeps the text and number
// of its first sūtra, while each paragraph keeps its own sūtra and points back through hitLine.
TEST(TextSearchReport, SameReferenceInARowSharesOneHitLine)
{
    const KaumudiNumbers lk42{0, 0, 0, 42};
    const auto r = search({rec("1.1.001", "s1", 8, "w", lk42), rec("1.1.002", "s2", 8, "w", lk42),
                           rec("1.1.003", "s3", 8, "w", {0, 0, 0, 43}), rec("1.1.004", "s4", 8, "w", lk42)},
                          "Laghu Kaumudi", "w");
    EXPECT_EQ(r.count, 4);
    ASSERT_EQ(r.paragraphs.size(), 4u);
    ASSERT_EQ(r.hitLines.size(), 3u); // 42 twice in a row merges; 42 after 43 is a line again
    EXPECT_EQ(r.hitLines[0].text, "   42 - s1");
    EXPECT_EQ(r.hitLines[0].sutra, 1);
    EXPECT_EQ(r.hitLines[0].paragraphCount, 2);
    EXPECT_EQ(r.hitLines[1].text, "   43 - s3");
    EXPECT_EQ(r.hitLines[1].firstParagraph, 2);
    EXPECT_EQ(r.hitLines[2].sutra, 4);
    EXPECT_EQ(r.paragraphs[1].sutra, 2);
    EXPECT_EQ(r.paragraphs[1].hitLine, 0);
}

TEST(TextSearchReport, OpeningIsTheFirstParagraphsReachingThePaneClosedLikeTheWhole)
{
    // Three hits of two lines each (the line and the empty line after it): paragraphs end at
    // lines 2, 4 and 6. The last paragraph is never an opening: then the whole report is as short.
    const auto r = search({rec("1.1.001", "w1"), rec("1.1.002", "w2"), rec("1.1.003", "w3")}, "Sutra", "w");
    ASSERT_EQ(r.paragraphs.size(), 3u);
    const std::string p1 = para("1.1.001", "\\cf1\\ul w\\cf0\\ulnone 1\\par\r\n");
    const std::string p2 = para("1.1.002", "\\cf1\\ul w\\cf0\\ulnone 2\\par\r\n");
    const struct {
        int lines;
        std::string expected;
    } cases[] = {
        {0, head() + p1 + "}\r\n"},
        {2, head() + p1 + "}\r\n"},
        {3, head() + p1 + p2 + "}\r\n"},
        {4, head() + p1 + p2 + "}\r\n"},
        {5, ""},
        {100, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportOpening(r, c.lines), c.expected) << c.lines << " lines";
    // A single paragraph is also the last one, so it gives no opening either.
    EXPECT_EQ(reportOpening(search({rec("1.1.001", "w1")}, "Sutra", "w"), 0), "");
    EXPECT_EQ(reportOpening(search({rec("1.1.001", "x")}, "Sutra", "w"), 0), "");
}

// An unknown topic still gives a complete report without paragraphs; an empty word gives no report
// text at all.
TEST(TextSearchReport, UnknownTopicAndEmptyWord)
{
    const std::vector<std::string> records = {rec("1.1.001", "word")};
    const auto unknown = search(records, "Nirukta", "word");
    EXPECT_FALSE(unknown.found);
    EXPECT_TRUE(unknown.hitLines.empty());
    EXPECT_EQ(unknown.reportRtf, head() + "}\r\n");

    const auto empty = search(records, "Sutra", "");
    EXPECT_FALSE(empty.found);
    EXPECT_TRUE(empty.reportRtf.empty());
}

// A topic whose view no sūtra fills (a commentary not in the file) is told apart from a word that
// is not found; the Sutra view with text and an unknown topic are not.
TEST(TextSearchScan, ATopicWithoutTextAnywhereIsToldApart)
{
    const std::vector<std::string> records = {
        rec("1.1.001", "alpha", 5, "kashika text"), // Kashika in slot 5, nothing in the Kaumudis
        rec("1.1.002", "beta", 8, " \r\n  \r\n"),  // Laghu holds only blanks and line ends
        rec("1.1.003", "gamma"),
    };
    struct Case {
        const char* topic;
        const char* word;
        bool found;
        bool noText;
    };
    // In the rows without text, the word occurs in another view, such as "text" in Kashika for the
    // Siddhanta row, so reading the wrong slot would show up as a hit.
    const Case cases[] = {
        {"Kashika", "text", true, false},          // found
        {"Kashika", "absent", false, false},       // text there, word not
        {"Siddhanta Kaumudi", "text", false, true}, // no sūtra has this view
        {"Madhya Kaumudi", "alpha", false, true},
        {"Laghu Kaumudi", "text", false, true},     // blanks are no text
        {"Vartika", "beta", false, true},
        {"Sutra", "delta", false, false},
        {"Nirukta", "alpha", false, false},         // not a topic: nothing found, as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.topic) + " / " + c.word);
        const auto r = search(records, c.topic, c.word);
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(r.noText, c.noText);
    }
    // One sūtra with text in the view is enough.
    auto withLaghu = records;
    withLaghu.push_back(rec("1.1.004", "delta", 8, "x"));
    EXPECT_FALSE(search(withLaghu, "Laghu Kaumudi", "text").noText);
    EXPECT_TRUE(TextSearchSnapshot::fromRecords(withLaghu, kSlots, "Laghu Kaumudi").hasText());
    EXPECT_FALSE(TextSearchSnapshot::fromRecords(records, kSlots, "Laghu Kaumudi").hasText());
}

TEST(TextSearchScan, RecordsThatGiveNoHit)
{
    // Records that are passed over still count, so the third keeps number 3.
    const std::vector<std::string> records = {
        "",                   // empty record
        "w w w no reference", // no byte 0
        rec("", "w"),         // an empty reference is still a reference
    };
    const auto r = search(records, "Sutra", "w");
    ASSERT_EQ(r.hitLines.size(), 1u);
    EXPECT_EQ(r.hitLines[0].sutra, 3);

    // Laghu number 42 lies in bytes 7 and 8 of the block: a record ending before them keeps its
    // reference.
    const auto lk = search({rec("1.1.009", "s", 8, "w", {0, 0, 0, 42})}, "Laghu Kaumudi", "w");
    ASSERT_EQ(lk.hitLines.size(), 1u);
    EXPECT_EQ(lk.hitLines[0].reference, "42");
    std::string shortBlock = rec("1.1.009", "s", 8, "w", {0, 0, 0, 42});
    std::size_t blockStart = 0;
    // Eleven zero bytes end fields 0 to 10, so the loop stops at the first byte of the number
    // block, field 11.
    for (int zeros = 0; zeros < 11; ++zeros)
        blockStart = shortBlock.find('\0', blockStart) + 1;
    // Seven of the eight bytes stay. The Laghu number has lost its second byte and must not be
    // half read; the hit then falls back to the reference 1.1.009.
    shortBlock.resize(blockStart + 7); // the record ends inside the last number
    ASSERT_EQ(romanRecordField(shortBlock, kKaumudiBlockField).size(), 7u);
    const auto kept = search({shortBlock}, "Laghu Kaumudi", "w");
    ASSERT_EQ(kept.hitLines.size(), 1u);
    EXPECT_EQ(kept.hitLines[0].reference, "1.1.009");
}

TEST(TextSearchScan, EndsAfterSutra4500)
{
    std::vector<std::string> records(kMaxSutras + 1, rec("1.1.001", "nothing"));
    // Index kMaxSutras - 1 is the last sūtra to be searched. The record after it holds the word
    // too and must not be reported.
    records[kMaxSutras - 1] = rec("9.9.500", "last w");
    records[kMaxSutras] = rec("9.9.501", "beyond w");
    const auto r = search(records, "Sutra", "w");
    ASSERT_EQ(r.hitLines.size(), 1u);
    EXPECT_EQ(r.hitLines[0].sutra, kMaxSutras);
}

TEST(TextSearchScan, StopFlagEndsTheScanWithAClosedReport)
{
    // The flag is up before the scan starts, so the one record with the word is not reported. The
    // options hold a pointer to it, so the flag has to live until the search returns.
    std::atomic<bool> stop{true};
    TextSearchOptions options;
    options.stop = &stop;
    const auto r = runTextSearch(TextSearchSnapshot::fromRecords({rec("1.1.001", "w")}, kSlots, "Sutra"), "w", options);
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.reportRtf, head() + "}\r\n");
}

class TextSearchCorpus : public ::testing::Test {
protected:
    testing::ScratchDir dir;
    SutraCorpus corpus;

    void open(const std::vector<SutraRecordPair>& sutras, std::uint8_t version = 12)
    {
        const auto path = dir.write("sutra.pni", testing::sutraFile(sutras, version));
        LoadOptions options;
        // No index file is written here, so the word index is left out of the load.
        options.loadWordIndex = false;
        ASSERT_TRUE(loadSutraFile(corpus, path, options).ok());
    }
};

// The edits move the word: sūtra 1 gains it and sūtra 2 loses it, so a search of the file's own
// records would report 2 instead of 1.
TEST_F(TextSearchCorpus, EditedRecordWinsAndTheShownRecordsStayUntouched)
{
    open({{rec("1.1.001", "old text"), ""}, {rec("1.1.002", "old word"), ""}});
    corpus.setEditedRecE(1, rec("1.1.001", "new word"));
    corpus.setEditedRecE(2, rec("1.1.002", "replaced"));
    const std::string before1 = corpus.romanRecord(1);
    const auto r = runTextSearch(TextSearchSnapshot::take(corpus, "Sutra"), "word");
    ASSERT_EQ(r.hitLines.size(), 1u);
    EXPECT_EQ(r.hitLines[0].text, " 1.1.001 - new word");
    EXPECT_EQ(corpus.romanRecord(1), before1);
}

TEST_F(TextSearchCorpus, SutraWithoutRomanRecordIsPassedOverNotTheEndOfTheScan)
{
    // The writer keeps a sūtra without a Roman record as a position-0 entry; the sūtras after it
    // must still be searched, under their own numbers.
    open({{rec("1.1.001", "w"), ""}, {"", ""}, {rec("1.1.003", "w"), ""}});
    ASSERT_EQ(corpus.recOffsetE(2), 0u);
    ASSERT_NE(corpus.recOffsetE(3), 0u);
    const auto snap = TextSearchSnapshot::take(corpus, "Sutra");
    // The gap takes no item, but the items carry their sūtra numbers, so the second hit is still
    // sūtra 3.
    EXPECT_EQ(snap.items().size(), 2u);
    const auto r = runTextSearch(snap, "w");
    ASSERT_EQ(r.hitLines.size(), 2u);
    EXPECT_EQ(r.hitLines[0].sutra, 1);
    EXPECT_EQ(r.hitLines[1].sutra, 3);
}

TEST_F(TextSearchCorpus, OlderFileSearchesItsOwnSlots)
{
    // Version 11 keeps Vartika in field 3; version 12 in field 4.
    std::vector<std::string> views(10);
    views[0] = "s";
    views[2] = "field three";
    views[3] = "field four";
    open({{romanRecord("1.1.001", views), ""}}, 11);
    ASSERT_TRUE(corpus.isOlderVersion());
    EXPECT_TRUE(runTextSearch(TextSearchSnapshot::take(corpus, "Vartika"), "three").found);
    EXPECT_FALSE(runTextSearch(TextSearchSnapshot::take(corpus, "Vartika"), "four").found);
}

} // namespace
} // namespace morvena
