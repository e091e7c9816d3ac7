/*
 * Checks how lexicon tables become records, from single lines up to files on disk. A line is split
 * at commas or at U+00A0; the layout decides whether the first two lines are names and widths or
 * give way to defaults, and the other lines that are not blank become trimmed records. Lookups by
 * column name and field position then cope with missing columns and short records. The file tests
 * write small tables into a directory of their own and check the status and message of each load.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corpus/atomic_write.h"
#include "lexicon/amarakosha.h"
#include "lexicon/ganapatha.h"
#include "lexicon/lexicon_table.h"

using namespace morvena;
namespace fs = std::filesystem;

namespace {

const std::string NB = "\xA0";
using Fields = std::vector<std::string>;

TEST(LexiconSeparator, FirstCommaAtPositionOneToNineSplitsAtCommas)
{
    struct Case {
        std::string line;
        char separator;
    };
    // Positions count from 1, so a comma decides up to the ninth character: after eight letters it
    // splits the line, after nine it is text. A line without a comma, even an empty one, takes
    // U+00A0.
    const std::vector<Case> cases = {
        {",a" + NB + "b", ','},                 // position 1
        {"Code,Words", ','},                    // position 5
        {"abcdefgh,x", ','},                    // position 9
        {"abcdefghi,x" + NB + "y", '\xA0'},     // position 10
        {"Devanagari Sutra,x", '\xA0'},         // a long first name
        {"no comma" + NB + "at all", '\xA0'},
        {"", '\xA0'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lexiconSeparator(c.line), c.separator) << c.line;

    EXPECT_EQ(splitLexiconLine("SL,Code,,Words"), (Fields{"SL", "Code", "", "Words"}));
    // In a U+00A0 line commas are text.
    EXPECT_EQ(splitLexiconLine("Amarakosha" + NB + "a, b" + NB + NB + "c"), (Fields{"Amarakosha", "a, b", "", "c"}));
    EXPECT_EQ(splitLexiconLine("single"), (Fields{"single"}));
}

TEST(LexiconText, LinesNumbersAndCaseWithoutCase)
{
    // Only CR LF ends a line: the lone LF stays inside "b\nc", and the final CR LF leaves an empty
    // last piece.
    EXPECT_EQ(splitCrLfLines("a\r\nb\nc\r\n"), (std::vector<std::string_view>{"a", "b\nc", ""}));
    // U+00A0 is not trimmed as a blank. It separates fields, so dropping it would lose an empty
    // field at the end of a line.
    EXPECT_EQ(trimBlanks("  a" + NB + " "), "a" + NB);

    EXPECT_EQ(lexiconNumericValue("900,1000"), 900);
    // Blanks inside a number are skipped, and reading stops at the first character that cannot
    // belong to it, so this gives -12.5 and "900,1000" gives 900. Text without a leading number
    // gives 0.
    EXPECT_EQ(lexiconNumericValue("  -1 2.5x"), -12.5);
    EXPECT_EQ(lexiconNumericValue("Lexicon,SL"), 0);
    EXPECT_EQ(lexiconNumericValue("5"), 5);
    EXPECT_EQ(lexiconNumericValue(""), 0);

    // Roman capitals of the diacritic letters fold too: Ÿ/ÿ (ś), Á/á (ā), Š/š (ṃ).
    EXPECT_EQ(lowerRoman("\x9F" "ANKARA" "\xC1" "\x8A"), "\xFF" "ankara" "\xE1" "\x9A");
    EXPECT_TRUE(startsWithNoCase("\xFFiva", "\x9FI"));
    EXPECT_FALSE(startsWithNoCase("ab", "abc"));
    EXPECT_LT(compareNoCase("Ab", "ac"), 0);
    EXPECT_EQ(compareNoCase("AB", "ab"), 0);
}

TEST(LexiconTable, AmarakoshaHeaderAndWidthLinesByTheirNumericValue)
{
    // A header line, a widths line above 10, records; blank lines anywhere are no records.
    LexiconTable t = LexiconTable::parse(" Code , WORDS \r\n900,1000\r\nr1\r\n   \r\n r2 \r\n\r\n", kAmaraLayout);
    EXPECT_TRUE(t.namesFromFile());
    EXPECT_TRUE(t.widthsFromFile());
    EXPECT_EQ(t.records(), (Fields{"r1", "r2"}));
    EXPECT_EQ(t.recordLines(), (std::vector<int>{2, 4}));

    // A numeric first line selects the default header and is no record; a second line of 10 or
    // less (a digit 5, a letter) is the first record under the default widths.
    t = LexiconTable::parse("7\r\n5 x\r\nr2", kAmaraLayout);
    EXPECT_FALSE(t.namesFromFile());
    EXPECT_EQ(t.columnNames().size(), 11u);
    EXPECT_EQ(t.columnNames()[10], "IdxOrd");
    EXPECT_FALSE(t.widthsFromFile());
    EXPECT_EQ(t.widthOf(3), 2500);
    EXPECT_EQ(t.records(), (Fields{"5 x", "r2"}));

    // A widths line must be above 10: "10" is kept as a record, while "11" below is taken as a
    // width and is no record.
    t = LexiconTable::parse("Code\r\n10\r\nr2", kAmaraLayout);
    EXPECT_EQ(t.records(), (Fields{"10", "r2"}));
    t = LexiconTable::parse("Code\r\n11\r\nr2", kAmaraLayout);
    EXPECT_EQ(t.records(), (Fields{"r2"}));
    EXPECT_EQ(t.widthOf(0), 11);
    // Widths read from the file are not filled up from the defaults, so column 1 has no width
    // here.
    EXPECT_EQ(t.widthOf(1), std::nullopt);
}

TEST(LexiconTable, ShortLineRuleTakesDefaultsForLinesUnderTwoCharacters)
{
    LexiconTable t = LexiconTable::parse("X\r\n 0 \r\nrec", kGanaLayout);
    EXPECT_FALSE(t.namesFromFile());
    EXPECT_FALSE(t.widthsFromFile());
    EXPECT_EQ(t.columnNames()[5], "Devnagari Sutra");
    EXPECT_EQ(t.widthOf(5), 3500);
    EXPECT_EQ(t.records(), (Fields{"rec"}));

    // "12345" is one name and "700" one width; line 1 is never a record.
    t = LexiconTable::parse("12345\r\n700\r\n", kGanaLayout);
    // The Amarakosha layout takes a numeric first line as a sign to use the default names; in this
    // layout only its length counts.
    EXPECT_EQ(t.columnNames(), (Fields{"12345"}));
    EXPECT_EQ(t.columnWidths(), (Fields{"700"}));
    EXPECT_TRUE(t.records().empty());

    // No text at all: the defaults and nothing else.
    t = LexiconTable::parse("", kGanaLayout);
    EXPECT_EQ(t.columnNames().size(), 8u);
    EXPECT_TRUE(t.records().empty());
}

TEST(LexiconTable, ColumnsFoundByNameWithoutCaseOrBlanksTheLaterOneCounting)
{
    const LexiconTable t = LexiconTable::parse(
        "Lexicon" + NB + " DEVNAGARI " + NB + "Words" + NB + "code" + NB + "Words\r\n900\r\n", kAmaraLayout);
    EXPECT_EQ(t.findColumn({"devanagari", "devnagari"}), 1);
    EXPECT_EQ(t.findColumn({"words"}), 4);
    EXPECT_EQ(t.findColumn({"code"}), 3);
    EXPECT_EQ(t.findColumn({"meaning"}), std::nullopt);

    const AmaraColumns c = amaraColumnsOf(t, AmaraColumns{.meaning = 6});
    EXPECT_EQ(c.devanagari, 1);
    EXPECT_EQ(c.words, 4);
    EXPECT_EQ(c.meaning, 6); // not named: keeps its earlier value
    EXPECT_EQ(c.gender, 0);
}

TEST(LexiconTable, RecordsWithTooFewFieldsReadAsEmptyFields)
{
    const Fields f = splitLexiconLine("a,b");
    EXPECT_EQ(fieldAt(f, 1), "b");
    EXPECT_EQ(fieldAt(f, 2), "");
    EXPECT_EQ(fieldAt(f, 99), "");
    EXPECT_EQ(fieldAt(f, -1), "");

    // The index builds a row from a one-field record without reading past it.
    const LexiconTable t = LexiconTable::parse("1\r\n900\r\nlonely", kAmaraLayout);
    const std::vector<AmaraIndexRow> rows = buildAmaraIndex(t, amaraColumnsOf(t));
    ASSERT_EQ(rows.size(), 1u);
    // The first line is numeric and the second is above 10, so "lonely" is the only record. Its
    // one field is not in the Words or Code column, and both read as empty.
    EXPECT_EQ(rows[0].words, "");
    EXPECT_EQ(rows[0].code, "");
}

class LexiconFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run at the same time out of one
        // another's directory.
        dir = fs::temp_directory_path() /
              ("morvena-lexicon-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier run with the same process id is cleared first, so that no
        // old file stands where a test expects none.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(LexiconFileTest, MissingOrEmptyFilesAreReportedAndNeverCreatedOrDeleted)
{
    const fs::path missing = dir / "amarakosha.tmp";
    LexiconFileLoad load = loadLexiconFile(missing, kAmaraLayout, "Amarakosha");
    EXPECT_EQ(load.status, LexiconFileStatus::Missing);
    EXPECT_NE(load.message.find("Amarakosha"), std::string::npos);
    // The working copy is made from the packed file: the message names that.
    EXPECT_NE(load.message.find("amarakosha.cse"), std::string::npos) << load.message;
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(load.table.records().empty());

    const fs::path empty = dir / "ganapatha.tmp";
    ASSERT_TRUE(writeFileBytes(empty, ""));
    load = loadLexiconFile(empty, kGanaLayout, "Ganapatha");
    EXPECT_EQ(load.status, LexiconFileStatus::Empty);
    EXPECT_TRUE(fs::exists(empty));

    // A directory exists but cannot be read as a table, which gives a status apart from missing
    // and empty.
    load = loadLexiconFile(dir, kGanaLayout, "Ganapatha");
    EXPECT_EQ(load.status, LexiconFileStatus::Unreadable);

    const fs::path good = dir / "good.tmp";
    ASSERT_TRUE(writeFileBytes(good, "Code,Gana\r\n1100,2000\r\n0001,sarva\r\n"));
    const fs::perms before = fs::status(good).permissions();
    load = loadLexiconFile(good, kGanaLayout, "Ganapatha");
    ASSERT_TRUE(load.ok());
    EXPECT_TRUE(load.message.empty());
    EXPECT_EQ(load.table.records(), (Fields{"0001,sarva"}));
    EXPECT_EQ(fs::status(good).permissions(), before);
}

// A shipped table whose shape is not its kind's is damaged: the message names the packed file,
// and nothing of it is shown.
TEST_F(LexiconFileTest, DamagedShippedTablesAreNamedByTheirPackedFile)
{
    const std::string good = "Code,Gana,SK\r\n1100,2000,900\r\n0001,sarva,1\r\n0002,tyad,2\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string why;
    };
    // Loading a file is stricter than parsing text: "0" as the first line or an empty second line
    // would select defaults in parse, but here each makes the table damaged. The garbage case
    // checks only the general wording of the message.
    const std::vector<Case> cases = {
        {"no header", "0\r\n1100,2000,900\r\n0001,sarva,1\r\n", "names no columns"},
        {"no widths", "Code,Gana,SK\r\n\r\n0001,sarva,1\r\n", "no column widths"},
        {"widths for fewer columns", "Code,Gana,SK\r\n1100,2000\r\n0001,sarva,1\r\n", "2 widths for 3 columns"},
        {"a short record", good + "0003,x\r\n", "line 5 has 2 fields where 3 belong"},
        {"a long record", good + "0003,x,1,2\r\n", "line 5 has 4 fields where 3 belong"},
        {"garbage", std::string("\x93\x11" "Code\r\n\x01\x02\r\n\xff,\xA0\xA0"), "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "ganapatha.tmp";
        ASSERT_TRUE(writeFileBytes(file, c.bytes));
        const LexiconFileLoad load = loadLexiconFile(file, kGanaLayout, "Ganapatha");
        EXPECT_EQ(load.status, LexiconFileStatus::Damaged);
        EXPECT_NE(load.message.find("ganapatha.cse"), std::string::npos) << load.message;
        EXPECT_NE(load.message.find(c.why), std::string::npos) << load.message;
        EXPECT_TRUE(load.table.records().empty());
    }
    // The unchanged base loads, which shows that the appended lines cause the refusals above.
    ASSERT_TRUE(writeFileBytes(dir / "ganapatha.tmp", good));
    EXPECT_TRUE(loadLexiconFile(dir / "ganapatha.tmp", kGanaLayout, "Ganapatha").ok());
}

// Limits are checked before anything is built: bytes before the file is read, lines before it is
// split into records.
TEST_F(LexiconFileTest, TablesBeyondTheirLimitsAreRefused)
{
    const std::string table = "Code,Gana\r\n1100,2000\r\n0001,a\r\n0002,b\r\n0003,c\r\n";
    const fs::path file = dir / "ganapatha.tmp";
    ASSERT_TRUE(writeFileBytes(file, table));
    struct Case {
        LexiconLimits limits;
        LexiconFileStatus status;
    };
    // Both limits are inclusive. The table has five lines but passes with a line limit of 3, so
    // the names and widths lines are not counted. One byte too many gives Unreadable, one record
    // too many gives Damaged.
    for (const Case& c : std::vector<Case>{{{"ganapatha.cse", table.size(), 3}, LexiconFileStatus::Ok},
                                           {{"ganapatha.cse", table.size() - 1, 3}, LexiconFileStatus::Unreadable},
                                           {{"ganapatha.cse", table.size(), 2}, LexiconFileStatus::Damaged}}) {
        LexiconLayout layout = kGanaLayout;
        layout.limits = c.limits;
        const LexiconFileLoad load = loadLexiconFile(file, layout, "Ganapatha");
        EXPECT_EQ(load.status, c.status) << load.message;
        if (!load.ok()) {
            EXPECT_TRUE(load.table.records().empty());
        }
    }
    // Every shipped table has a limit of its own.
    for (const char* name : {"dhatupatha", "upadhatu", "ganapatha", "amarakosha"}) {
        const LexiconLimits* limits = lexiconLimitsFor(name);
        ASSERT_NE(limits, nullptr) << name;
        EXPECT_EQ(limits->packedName, std::string(name) + ".cse");
        EXPECT_LT(limits->maxBytes, 64u << 20);
    }
    // A name without limits gives a null pointer, which a caller must check before use.
    EXPECT_EQ(lexiconLimitsFor("sutra"), nullptr);
}

} // namespace
