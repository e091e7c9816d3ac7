/*
 * Checks the helpers that trim, fold, compare and split byte strings, mostly by running small
 * tables of literals through them. Results are compared by content, except in the one test that
 * compares data pointers to pin down where a trimmed view lies. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include "script/text_util.h"

using namespace morvena;

TEST(TextUtil, TrimsOnlyTheBytesOfItsSet)
{
    struct Case {
        std::string_view text;
        std::string_view bytes;
        // Results of trimStart, trimEnd and trimEnds, in that order, for the same text and byte
        // set.
        std::string_view start, end, ends;
    };
    const Case cases[] = {
        {"  ab c  ", kBlanks, "ab c  ", "  ab c", "ab c"},
        {"\t ab\t\r", kBlanks, "\t ab\t\r", "\t ab\t\r", "\t ab\t\r"},
        {"\t ab\t\r", kBlanksTabs, "ab\t\r", "\t ab\t\r", "ab\t\r"},
        {"\t ab\t\r", kBlanksTabsCr, "ab\t\r", "\t ab", "ab"},
        {"\xA0 ab \xA0", kBlanksTabsCr, "\xA0 ab \xA0", "\xA0 ab \xA0", "\xA0 ab \xA0"},
        {"\r\nab\r\n", kBlanksTabsCr, "\nab\r\n", "\r\nab\r\n", "\nab\r\n"},
        {"   ", kBlanks, "", "", ""},
        {"", kBlanks, "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimStart(c.text, c.bytes), c.start) << '"' << c.text << '"';
        EXPECT_EQ(trimEnd(c.text, c.bytes), c.end) << '"' << c.text << '"';
        EXPECT_EQ(trimEnds(c.text, c.bytes), c.ends) << '"' << c.text << '"';
        // trimBlanks takes no set, so it can be held against trimEnds just in the rows that use
        // kBlanks.
        if (c.bytes == kBlanks) {
            EXPECT_EQ(trimBlanks(c.text), c.ends) << '"' << c.text << '"';
        }
    }
    EXPECT_EQ(trimBlanks(" \tx\t "), "\tx\t");
    EXPECT_EQ(trimBlanks(" a b "), "a b");
}

TEST(TextUtil, TrimmedTextStaysAViewIntoItsText)
{
    // Readers take offsets from a trimmed view, so even an all-blank text gives a view inside it.
    const std::string_view text = "ab   ";
    const std::string_view blanks = text.substr(2);
    // With nothing left, the empty view lies where trimming stopped: trimStart ends at offset 5,
    // the end of the text, while trimEnd ends at offset 2, where the blanks begin.
    EXPECT_EQ(trimStart(blanks).data(), text.data() + text.size());
    EXPECT_EQ(trimEnd(blanks).data(), blanks.data());
    EXPECT_EQ(trimBlanks(blanks).data(), text.data() + text.size());
    EXPECT_EQ(trimEnds(" x ").size(), 1u);
}

TEST(TextUtil, AsciiAndRomanSmallLetters)
{
    // ASCII lowering leaves the Latin-1 bytes of Roman text alone; Roman lowering takes them too.
    EXPECT_EQ(lowerAscii("SUTRA Vartika \xC1\x9F"), "sutra vartika \xC1\x9F");
    // D7 is the multiplication sign in Latin-1, not a letter, so it must stay although it stands
    // among the capitals.
    EXPECT_EQ(lowerRoman("SUTRA \xC1\x9F\x8A\xBA\xD7"), "sutra \xE1\xFF\x9A\xBB\xD7");
    EXPECT_TRUE(equalNoCaseAscii("Noto Serif", "noto SERIF"));
    EXPECT_FALSE(equalNoCaseAscii("Noto", "Noto "));
    EXPECT_FALSE(equalNoCaseAscii("\xC1", "\xE1"));
    EXPECT_TRUE(startsWithNoCase("\x9F" "iva", "\xFF" "I"));
    EXPECT_EQ(compareNoCase("\xC1" "b", "\xE1" "B"), 0);
    // A text that is the beginning of the other sorts first, and the result is exactly -1, not
    // just some negative number.
    EXPECT_EQ(compareNoCase("ab", "abc"), -1);
}

// A text with n separators gives n + 1 fields: three tabs give four empty fields, and the empty
// text gives one.
TEST(TextUtil, SplitsAtEverySeparator)
{
    struct Case {
        std::string_view text;
        std::vector<std::string_view> fields;
    };
    const Case cases[] = {
        {"a\tb\tc", {"a", "b", "c"}},
        {"a\t\tc", {"a", "", "c"}},
        {"\ta\t", {"", "a", ""}},
        {"abc", {"abc"}},
        {"", {""}},
        {"\t\t\t", {"", "", "", ""}},
        {"a\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\tn\to\tp\tq", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitViewsAt(c.text, '\t'), c.fields) << '"' << c.text << '"';
        // The strings need a name here because the views built from them on the next line point
        // into them.
        const std::vector<std::string> owned = splitAt(c.text, '\t');
        EXPECT_EQ(std::vector<std::string_view>(owned.begin(), owned.end()), c.fields) << '"' << c.text << '"';
    }
}

// Unlike the field splitting above, an empty text gives no line at all, and a line end closes a
// line instead of separating two.
TEST(TextUtil, SplitsLinesAtEachLineEnd)
{
    struct Case {
        std::string_view text;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},       // a closing line end adds no empty line
        {"a\n\nb\n\n", {"a", "", "b", ""}}, // empty lines inside and before the end are kept
        {"a\r\r\nb\rc", {"a\r", "b\rc"}}, // one CR before the LF goes; a CR elsewhere stays
        {"\n", {""}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << '"' << c.text << '"';
}
