// Reading the editable pane's plain text back into the two records.
#include "browse/pane_commit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace morvena;

namespace {

// Prompt that opens a Roman text in the pane: the letter r, byte A0 and a blank. Q does the same
// for Devanagari. Neither prompt shows up in an expected record, so the commit has to strip all
// three bytes.
const std::string R = std::string("r") + '\xA0' + ' ';
const std::string Q = std::string("q") + '\xA0' + ' ';
const std::string kCap = "\x6B\xF2\x70\x24\xF2\x62"; // the Devanagari caption of the Sutra view
// A permutation of 1 to 10, so no two views share a field. With it AnuVritti lands in field 3 and
// Vartika in field 4; the default ViewSlots gives 8 and 3, as the last test shows.
const ViewSlots kCurrentOrder = {1, 2, 4, 5, 6, 7, 8, 3, 9, 10};

// The cast keeps the low eight bits, so b(149) is the single byte 95 hex even where char is
// signed. Writing the byte as a hex escape inside a literal would not do: the escape would swallow
// a following letter from a to f, such as the "b" in the markup case.
std::string b(int byte)
{
    return std::string(1, static_cast<char>(byte));
}

struct RomanFields {
    std::vector<std::string> views; // fields 0..10
    std::string block;              // field 11
    std::vector<std::string> tail;  // fields 12..16
};

// Cuts the Roman record in three steps: eleven fields ended by byte 0, a number block of fixed
// length, then five more fields ended by byte 0. The order matters, because the start of each part
// is known only from the end of the one before.
RomanFields splitRoman(const std::string& rec)
{
    RomanFields f;
    std::size_t pos = 0;
    for (int i = 0; i <= 10; ++i) {
        const std::size_t z = rec.find('\0', pos);
        EXPECT_NE(z, std::string::npos);
        f.views.push_back(rec.substr(pos, z - pos));
        pos = z + 1;
    }
    // Taken by length and not by searching for byte 0, because the numbers themselves contain zero
    // bytes: 7 is stored as 07 00.
    f.block = rec.substr(pos, 8);
    // Eight bytes of block and the one byte 0 that ends it.
    pos += 9;
    for (int i = 12; i <= 16; ++i) {
        const std::size_t z = rec.find('\0', pos);
        EXPECT_NE(z, std::string::npos);
        f.tail.push_back(rec.substr(pos, z - pos));
        pos = z + 1;
    }
    // Catches bytes left over after field 16 as well as a record that is too short.
    EXPECT_EQ(pos, rec.size());
    return f;
}

// Splits at byte 0 and expects one after the last field too. Eight bytes 0 in a row therefore give
// eight empty fields. There is no reference field in front, so field n is found at index n - 1.
std::vector<std::string> splitDvn(const std::string& rec)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < rec.size()) {
        const std::size_t z = rec.find('\0', pos);
        out.push_back(rec.substr(pos, z - pos));
        pos = z + 1;
    }
    return out;
}

// Starting point for the tests: zero in all four numbers, nothing carried over and nothing hidden.
// A test changes just the members it is about.
CommitInput inputFor(const std::string& pane)
{
    CommitInput in;
    in.paneText = pane;
    // The current file layout: the slots follow the view order, so field numbers are view numbers.
    in.viewSlots = kCurrentOrder;
    // Sutra is the one view whose Devanagari heading appears in these panes, so the other captions
    // can stay unset.
    in.captions[1] = kCap;
    in.refCaption = "Rurire: 1.1.001";
    in.kaumudiCaptions = {"KK: 0", "SK: 0", "MK: 0", "LK: 0"};
    return in;
}

TEST(PaneCommit, Sections)
{
    struct Case {
        const char* name;
        std::string pane;
        int view; // Roman field / Devanagari field number in view order
        std::string roman;
        std::string dvn;
    };
    // The blank line after a section belongs to the pane and not to the text: "E\r\n\r\n" comes
    // back as "E\r\n". A section left open with no text keeps one line end, "\r\n", which sets it
    // apart from a section that is absent and gives "".
    const Case cases[] = {
        {"two scripts", "Sutra (" + kCap + ")\r\n" + Q + "D\r\n" + R + "E\r\n\r\nKashika\r\n" + R + "k\r\n\r\n", 1,
         "E\r\n", "D\r\n"},
        {"Roman only", "Sutra\r\n" + R + "E\r\n\r\n", 1, "E\r\n", ""},
        {"Devanagari only", kCap + "\r\n" + Q + "D\r\n\r\n", 1, "", "D\r\n"},
        {"empty section kept open", "Sutra\r\n" + R + "\r\n\r\nVartika\r\n" + R + "v\r\n\r\n", 1, "\r\n", ""},
        {"empty Devanagari line", "Sutra (" + kCap + ")\r\n" + Q + "\r\n" + R + "E\r\n\r\n", 1, "E\r\n", "\r\n"},
        {"multi-line Roman", "Pada-Patha\r\n" + R + "a\r\nb\r\n\r\nExplanation\r\n" + R + "x\r\n\r\n", 2, "a\r\nb\r\n",
         ""},
        {"markup bytes come back", "Kashika\r\n" + R + "a" + b(149) + "b" + b(149) + b(151) + "c" + b(153) + "\r\n\r\n",
         5, "a" + b(149) + "b" + b(149) + b(151) + "c" + b(153) + "\r\n", ""},
    };
    for (const Case& c : cases) {
        const CommittedRecords out = commitPaneText(inputFor(c.pane));
        const RomanFields rf = splitRoman(out.roman);
        const std::vector<std::string> df = splitDvn(out.devanagari);
        // Must stop the test on failure, since the checks below index up to element 7.
        ASSERT_EQ(df.size(), 8u) << c.name;
        EXPECT_EQ(rf.views[c.view], c.roman) << c.name;
        EXPECT_EQ(df[c.view - 1], c.dvn) << c.name;
        // A text filed under the wrong view would show here. The Roman fields get no such check
        // because some panes hold a second Roman section.
        for (int v = 1; v <= 8; ++v) {
            if (v != c.view) {
                EXPECT_TRUE(df[v - 1].empty()) << c.name << " dvn " << v;
            }
        }
    }
}

TEST(PaneCommit, ExplanationAsLastSectionRunsToTheEnd)
{
    const CommittedRecords out = commitPaneText(inputFor("Explanation\r\n" + R + "X\r\ny\r\n\r\n"));
    EXPECT_EQ(splitRoman(out.roman).views[10], "X\r\ny\r\n");
}

// All languages share field 9. A part is wrapped in a byte of its own, 178 for English and 179 for
// French, with a line end after the opening byte and another after the closing one.
TEST(PaneCommit, TranslationPartsBecomeMarkerPairs)
{
    const std::string pane = "English Translation\r\n" + R + "EN\r\n\r\nFrench Translation\r\n" + R +
                             "FR\r\n\r\nExplanation\r\n" + R + "X\r\n\r\n";
    const RomanFields rf = splitRoman(commitPaneText(inputFor(pane)).roman);
    // Each part reads back without the line ends the pane adds after it.
    EXPECT_EQ(rf.views[9], b(178) + "\r\nEN" + b(178) + "\r\n" + b(179) + "\r\nFR" + b(179) + "\r\n");
    EXPECT_EQ(rf.views[10], "X\r\n");
}

// Unlike an empty Sutra section, which is kept as "\r\n", an empty language part leaves no trace:
// not even a bare pair of bytes 179 is written between the English and German parts.
TEST(PaneCommit, EmptyLanguagePartVanishes)
{
    const std::string pane = "English Translation\r\n" + R + "EN\r\n\r\nFrench Translation\r\n" + R +
                             "\r\n\r\nGerman Translation\r\n" + R + "DE\r\n\r\n";
    const RomanFields rf = splitRoman(commitPaneText(inputFor(pane)).roman);
    EXPECT_EQ(rf.views[9].find(b(179)), std::string::npos);
    EXPECT_EQ(rf.views[9], b(178) + "\r\nEN" + b(178) + "\r\n" + b(180) + "\r\nDE" + b(180) + "\r\n");
}

TEST(PaneCommit, TranslationStartingWithTheFrenchHeading)
{
    // A French heading first: the cut starts at the heading itself.
    const std::string pane = "French Translation\r\n" + R + "FR\r\n\r\n";
    const RomanFields rf = splitRoman(commitPaneText(inputFor(pane)).roman);
    EXPECT_EQ(rf.views[9], b(179) + "\r\nFR" + b(179) + "\r\n");
}

TEST(PaneCommit, NumbersReferenceAndCarriedFields)
{
    CommitInput in = inputFor("Sutra\r\n" + R + "E\r\n\r\n");
    in.kaumudiCaptions = {"KK: 300", "SK: 0", "MK: 45", "LK: 1234"};
    in.refCaption = "Rurire: 1.1.001";
    CommittedRecords out = commitPaneText(in);
    RomanFields rf = splitRoman(out.roman);
    // The caption is cut after "Rurire: "; what remains is stored as text, with or without dots.
    EXPECT_EQ(rf.views[0], "1.1.001");
    EXPECT_EQ(rf.block, std::string("\x2D\x01\x00\x00\x2D\x00\xD6\x04", 8));
    // Empty carried fields: the eight number bytes then six bytes 0.
    EXPECT_EQ(out.roman.substr(out.roman.size() - 14), std::string("\x2D\x01\x00\x00\x2D\x00\xD6\x04", 8) + std::string(6, '\0'));
    // With no Devanagari in the pane the record is still complete: eight empty fields, one byte 0
    // each.
    EXPECT_EQ(out.devanagari, std::string(8, '\0'));

    in.field15 = "fifteen";
    in.field16 = "sixteen";
    in.refCaption = "Rurire: 12"; // the reference editor wrote a plain number
    in.kaumudiCaptions = {"KK: 99999", "SK: abc", "MK: -3", "LK: 7"};
    rf = splitRoman(commitPaneText(in).roman);
    EXPECT_EQ(rf.views[0], "12");
    // Each number takes two bytes, low byte first, so 7 fills the last pair as 07 00. 99999 does
    // not fit into 16 bits, "abc" is no number and -3 is negative; all three are stored as 00 00.
    EXPECT_EQ(rf.block, std::string("\0\0\0\0\0\0\x07\0", 8)); // out-of-range numbers keep the block at 8 bytes
    // The tail starts at field 12, so index 3 is field 15.
    EXPECT_EQ(rf.tail[3], "fifteen");
    EXPECT_EQ(rf.tail[4], "sixteen");
}

TEST(PaneCommit, HeadingWordsInsideATextAreNotHeadings)
{
    // "Sutra" ends a Kashika line: only a heading on a line of its own counts.
    const std::string pane = "Pada-Patha\r\n" + R + "p\r\n\r\nKashika\r\n" + R + "the Sutra\r\nmore\r\n\r\n";
    const RomanFields rf = splitRoman(commitPaneText(inputFor(pane)).roman);
    // Had the word been taken for a heading, field 1 would hold "more" and field 5 would end
    // early.
    EXPECT_EQ(rf.views[1], "");
    EXPECT_EQ(rf.views[2], "p\r\n");
    EXPECT_EQ(rf.views[5], "the Sutra\r\nmore\r\n");
}

TEST(PaneCommit, HiddenTextsAreCarriedOver)
{
    // The pane holds just what was visible: Sutra in Roman and the English part. Everything else
    // expected below has to come from the loaded texts.
    CommitInput in = inputFor("Sutra\r\n" + R + "E\r\n\r\nEnglish Translation\r\n" + R + "EN\r\n\r\n");
    PaneShownState shown;
    shown.loadedE[1] = "E";
    shown.loadedD[1] = "hidden dvn";
    shown.loadedE[5] = "hidden kashika";
    shown.loadedE[9] = b(178) + "EN" + b(178) + b(179) + "FR" + b(179);
    shown.loadedE[10] = "hidden explanation";
    shown.hide.hideDvn(View::Sutra) = true;
    shown.hide.hideRoman(View::Kashika) = true;
    shown.hide.hideRoman(View::Explanation) = true;
    // Unticks French, so its part is missing from the pane although the loaded field 9 has one.
    // The commit must not read that absence as a deletion.
    shown.languages.transF = 0;
    in.shown = shown;
    const CommittedRecords out = commitPaneText(in);
    const RomanFields rf = splitRoman(out.roman);
    EXPECT_EQ(splitDvn(out.devanagari)[0], "hidden dvn");
    // A visible text is taken from the pane, hence "E\r\n" and not the loaded "E". The hidden
    // texts below come back as loaded, with no line end added.
    EXPECT_EQ(rf.views[1], "E\r\n");
    EXPECT_EQ(rf.views[5], "hidden kashika");
    EXPECT_EQ(rf.views[10], "hidden explanation");
    EXPECT_NE(rf.views[9].find(b(179) + "FR" + b(179)), std::string::npos) << rf.views[9];
    EXPECT_NE(rf.views[9].find("EN"), std::string::npos);
}

// One pane is committed with two slot tables. The index into views is a slot of the file here, so
// the same two texts must change places with the table.
TEST(PaneCommit, FieldsGoToTheSlotsOfTheLoadedFile)
{
    const std::string pane = "AnuVritti\r\n" + R + "anu\r\n\r\nVartika\r\n" + R + "var\r\n\r\n";
    // The start-up (older) order keeps AnuVritti in slot 8 and Vartika in slot 3.
    CommitInput older = inputFor(pane);
    older.viewSlots = ViewSlots{};
    RomanFields rf = splitRoman(commitPaneText(older).roman);
    EXPECT_EQ(rf.views[8], "anu\r\n");
    EXPECT_EQ(rf.views[3], "var\r\n");
    // The current order: AnuVritti in slot 3, Vartika in slot 4.
    CommitInput current = inputFor(pane);
    rf = splitRoman(commitPaneText(current).roman);
    EXPECT_EQ(rf.views[3], "anu\r\n");
    EXPECT_EQ(rf.views[4], "var\r\n");
}

} // namespace
