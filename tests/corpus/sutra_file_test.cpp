/*
 * Pins down the byte format under the corpus: numbers in base 255, records split into fields, the
 * header with its directory, and the names and code page conversions around them. Most tests write
 * bytes with an encoder or fixture and read them back with the matching decoder, and literal bytes
 * are compared as well so that an error shared by both sides would show. Limits are tried on both
 * sides of the boundary.
 */
#include "corpus_fixtures.h"

#include "corpus/atomic_write.h"
#include "corpus/sutra_file.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace morvena;
using morvena::testing::bytes;

// The lowest digit comes first and the digits weigh 1, 255 and 65025. So 32767 is 127 + 128 * 255,
// and 65280 is 0 + 255 + 65025.
TEST(Num2Num3, WriterDigitsAndValuesRoundTrip)
{
    struct Case {
        std::int64_t n;
        std::string two;   // "" when it does not fit in 2 bytes
        std::string three;
    };
    const Case cases[] = {
        {0, bytes({0, 0}), bytes({0, 0, 0})},
        {255, bytes({0xFF, 0}), bytes({0xFF, 0, 0})},
        {256, bytes({1, 1}), bytes({1, 1, 0})},
        {32767, bytes({127, 128}), bytes({127, 128, 0})},
        {65100, "", bytes({0x4B, 0xFF, 0})},
        {65280, "", bytes({0, 1, 1})},
        {8355839, "", bytes({254, 127, 128})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // An empty expectation skips the two-byte form, since numbers above 32767 are refused
        // there.
        if (!c.two.empty()) {
            EXPECT_EQ(encodeNum2(c.n), c.two);
            EXPECT_EQ(decodeNum2(c.two), c.n);
        }
        EXPECT_EQ(encodeNum3(c.n), c.three);
        EXPECT_EQ(decodeNum3(c.three), c.n);
    }
    // Readers only sum: (0, 1) is 255 too, and 255 is a digit like any other.
    EXPECT_EQ(decodeNum2(bytes({0, 1})), 255u);
    // Three digits of 255 give 16646655, well above 8355839, the most that the writer produces;
    // reading has no such limit.
    EXPECT_EQ(decodeNum3(bytes({255, 255, 255})), 255u + 255u * 255u + 65025u * 255u);
}

// Each upper value is one past the largest that can be written.
TEST(Num2Num3, WritersRefuseNumbersOutsideTheirRange)
{
    EXPECT_THROW(encodeNum2(32768), std::out_of_range);
    EXPECT_THROW(encodeNum2(-1), std::out_of_range);
    EXPECT_THROW(encodeNum3(8355840), std::out_of_range);
    EXPECT_THROW(encodeNum3(-1), std::out_of_range);
}

TEST(Num2Num3, ReadNum3StaysInsideTheFile)
{
    const std::string file = std::string("QZPNI") + bytes({12, 0, 27, ' ', 1, 1, 0, ' ', ' '});
    EXPECT_EQ(readNum3(file, 10), 256);
    // The last position with three bytes left in this 14-byte text: 0, 32 and 32 give 8160 +
    // 2080800 = 2088960. From 13 on a byte would be missing, and position 0 lies before the start,
    // so both give -1.
    EXPECT_EQ(readNum3(file, 12), 0 + 255 * ' ' + 65025 * ' ');
    EXPECT_EQ(readNum3(file, 13), -1);
    EXPECT_EQ(readNum3(file, 0), -1);
}

TEST(RomanRecord, NumberBlockWithZeroDigitsIsTakenByLength)
{
    // All numbers below 256: the block has byte 0 at its 2nd, 4th, 6th and 8th byte.
    const KaumudiNumbers numbers{5, 17, 0, 200};
    const std::string rec = morvena::testing::romanRecord(
        "1.1.001", {"vṛddhirādaic", "pada", "", "", "", "", "", "", "tr", "ex"}, numbers, "fifteen", "sixteen");
    const RomanRecordFields f = splitRomanRecord(rec);
    EXPECT_EQ(f[0], "1.1.001");
    EXPECT_EQ(f[1], "vṛddhirādaic");
    EXPECT_EQ(f[9], "tr");
    EXPECT_EQ(f[10], "ex");
    // Zero bytes end the text fields but also occur as digits, so this block must be taken as
    // eight bytes. Splitting it at zeros would break it after the 5 and shift every later field.
    EXPECT_EQ(f[11], bytes({5, 0, 17, 0, 0, 0, 200, 0}));
    EXPECT_TRUE(f[12].empty() && f[13].empty() && f[14].empty());
    EXPECT_EQ(f[15], "fifteen");
    EXPECT_EQ(f[16], "sixteen");
    // Joining must restore the record byte for byte, empty fields included, or an unchanged record
    // would alter the file when saved.
    EXPECT_EQ(joinRomanRecord(f), rec);

    const KaumudiNumbers back = decodeKaumudiNumbers(f[11]);
    EXPECT_EQ(back.kashika, 5u);
    EXPECT_EQ(back.siddhanta, 17u);
    EXPECT_EQ(back.madhya, 0u);
    EXPECT_EQ(back.laghu, 200u);

    const SutraFields byslot = romanRecordToFields(rec);
    EXPECT_EQ(byslot[1], "vṛddhirādaic");
    EXPECT_EQ(byslot[15], "fifteen");
    EXPECT_TRUE(byslot[17].empty());
}

TEST(RomanRecord, ShortRecordsGiveEmptyFields)
{
    // The length is given because the literal contains zero bytes, at which the plain constructor
    // would stop.
    const std::string rec = std::string("1.1.1\0abc\r\n\0", 12);
    const RomanRecordFields f = splitRomanRecord(rec);
    EXPECT_EQ(f[0], "1.1.1");
    // Line ends belong to the field; only the zero byte closes it.
    EXPECT_EQ(f[1], "abc\r\n");
    for (int i = 2; i < kRomanFieldCount; ++i)
        EXPECT_TRUE(f[i].empty()) << i;
    EXPECT_TRUE(splitRomanRecord("").at(0).empty());
}

// Reading a single field must agree with the full split, also for records that end early. In the
// 14-byte one, eleven zero bytes close fields 0 to 10 and leave two of the eight block bytes.
TEST(RomanRecord, FieldViewsMatchTheSplit)
{
    const std::string records[] = {
        morvena::testing::romanRecord("1.1.001", {"a", "", "c"}, {0, 0, 0, 0}, "x", "y"),
        morvena::testing::romanRecord("2.2.002", {"a"}, {300, 1, 65000 % 32767, 5}),
        std::string("1.1.1\0abc", 9),
        std::string("r\0\0\0\0\0\0\0\0\0\0\0\1\2", 14), // block cut short
        "",
    };
    for (const std::string& rec : records) {
        const RomanRecordFields f = splitRomanRecord(rec);
        for (int i = 0; i < kRomanFieldCount; ++i)
            EXPECT_EQ(romanRecordField(rec, i), f[i]) << i;
    }
    const std::string d = morvena::testing::dvnRecord({"a", "b", "", "d"});
    // Devanagari fields are numbered from 1, while the split result is an array from 0.
    for (int i = 1; i <= kDvnFieldCount; ++i)
        EXPECT_EQ(dvnRecordField(d, i), splitDvnRecord(d)[i - 1]) << i;
}

TEST(DvnRecord, EightFieldsBySlot)
{
    const std::string rec = morvena::testing::dvnRecord({"a", "b", "", "d", "", "", "", "h"});
    const SutraFields f = dvnRecordToFields(rec);
    EXPECT_EQ(f[1], "a");
    EXPECT_EQ(f[2], "b");
    EXPECT_EQ(f[4], "d");
    EXPECT_EQ(f[8], "h");
    EXPECT_EQ(joinDvnRecord(splitDvnRecord(rec)), rec);
}

TEST(SutraFileLayout, HeaderRecordsAndDirectory)
{
    using morvena::testing::romanRecord;
    const std::string r1 = romanRecord("1.1.001", {"one"});
    const std::string d1 = morvena::testing::dvnRecord({"x"});
    const std::string r2 = romanRecord("1.1.002", {"two"});
    const std::string file = morvena::testing::sutraFile({{r1, d1}, {r2, ""}});

    // The explicit length keeps the zero byte after version 12 from ending the expected text.
    EXPECT_EQ(file.substr(0, 9), std::string("QZPNI\x0c\0\x1b ", 9));
    EXPECT_EQ(file.substr(12, 2), "  ");
    const std::int32_t dirPos = readNum3(file, 10);
    ASSERT_EQ(static_cast<std::size_t>(dirPos), 15 + r1.size() + d1.size() + r2.size());
    // The added 1 makes up for positions counting from 1. The check must stop the test, as the
    // three entries are read next.
    ASSERT_EQ(file.size() + 1 - dirPos, 18u); // three entries, ending the file exactly
    // Position dirPos is offset dirPos - 1, and each further entry is six bytes on, at + 5 and +
    // 11.
    const SutraDirEntry e1 = decodeDirEntry(std::string_view(file).substr(dirPos - 1, 6));
    const SutraDirEntry e2 = decodeDirEntry(std::string_view(file).substr(dirPos + 5, 6));
    const SutraDirEntry e3 = decodeDirEntry(std::string_view(file).substr(dirPos + 11, 6));
    EXPECT_EQ(e1.position, 15u);
    EXPECT_EQ(e1.length, r1.size());
    EXPECT_EQ(e1.kind, 1);
    EXPECT_EQ(e2.position, 15 + r1.size());
    EXPECT_EQ(e2.kind, 2);
    EXPECT_EQ(e3.position, 15 + r1.size() + d1.size());
    EXPECT_EQ(e3.kind, 1);
    EXPECT_EQ(file.substr(14, r1.size()), r1);
}

TEST(SutraFileLayout, WriterRefusesOversizedRecords)
{
    std::string out = "untouched";
    std::string error;
    // Two bytes plus 32766 make 32768, one more than a length can express. Dropping the first byte
    // later gives 32767, which is accepted although its reference is empty.
    const std::string big = std::string("1", 2) + std::string(32766, 'a');
    EXPECT_FALSE(buildSutraFileBytes({{"", big}}, 12, 27, out, &error));
    EXPECT_NE(error.find("32767"), std::string::npos);
    // A refused build must leave the caller's output as it was.
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(buildSutraFileBytes({{big.substr(1), ""}}, 12, 27, out, &error));
    // Refused for want of a zero byte to close the reference.
    EXPECT_FALSE(buildSutraFileBytes({{"no reference", ""}}, 12, 27, out, &error));
}

TEST(ViewSlots, VersionChoosesTheOrderAndCaptionsFollowTheView)
{
    const ViewSlots older = ViewSlots::forVersion(11);
    const ViewSlots current = ViewSlots::forVersion(12);
    EXPECT_EQ(older.idxAnuVritti, 8);
    EXPECT_EQ(older.idxVartika, 3);
    EXPECT_EQ(current.idxAnuVritti, 3);
    EXPECT_EQ(current.idxVartika, 4);
    EXPECT_EQ(current.idxLaghu, 8);
    // The order changes at version 12, and the extremes 0 and 255 fall to the nearer side.
    EXPECT_EQ(ViewSlots::forVersion(0), older);
    EXPECT_EQ(ViewSlots::forVersion(255), current);

    const std::string anuVritti = bytes({0x44, 0xF2, 0x72, 0xF2, 0x66, 0x4A, 0xF2, 0x3D, 0xF2, 0x65, 0xCA, 0xF2, 0xEB});
    // The caption moves with its slot, from 8 in the older order to 3.
    EXPECT_EQ(dvnViewCaptionsFor(current)[3], anuVritti);
    EXPECT_EQ(dvnViewCaptionsFor(older)[8], anuVritti);
    EXPECT_EQ(dvnViewCaptionsFor(current)[1], bytes({0x6B, 0xF2, 0x70, 0x24, 0xF2, 0x62}));
}

TEST(ConvertCodePage, MapsTheOlderAssignment)
{
    // Bytes outside the mapping pass through unchanged. Both 199 and 212 become 138, so the
    // conversion cannot be undone.
    EXPECT_EQ(convertCodePage(bytes({224, 199, 213, 'a', 192, 212, 244, 191, 245})),
              bytes({225, 138, 213, 'a', 193, 138, 154, 191, 245}));
    EXPECT_EQ(convertCodePage(""), "");
}

TEST(BackupPath, ReplacesTheLastThreeCharacters)
{
    EXPECT_EQ(sutraBackupPath("/data/sutra.pni"), std::filesystem::path("/data/sutra.pn~"));
    // The working copy names the process that fills it.
    EXPECT_EQ(sutraWorkingCopyPath("/data/sutra.pni"),
              std::filesystem::path("/data/.morvena-tmp-" + std::to_string(currentProcessId()) + "-sutra.tmp"));
}
