#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "corpus/atomic_write.h"
#include "corpus/digest.h"
#include "corpus/ucf_container.h"
#include "lexicon/amarakosha.h"
#include "lexicon/ganapatha.h"
#include "lexicon/lexicon_sources.h"
#include "script/display_codec.h"

using namespace morvena;
namespace fs = std::filesystem;

namespace {

// The lexicon files the build writes beside the program, unpacked as start-up does.
LexiconTable unpackShipped(const std::string& name, const LexiconLayout& layout)
{
    const fs::path packed = fs::path(MORVENA_BIN_DIR) / (name + ".cse");
    const fs::path dir = fs::temp_directory_path() / ("morvena-shipped-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path working = dir / (name + ".tmp");
    UcfContainer container;
    container.setUnpackLimit(lexiconLimitsFor(name)->maxBytes);
    EXPECT_TRUE(container.unpackDataFile(packed, working)) << container.lastError();
    LexiconFileLoad load = loadLexiconFile(working, layout, name);
    EXPECT_TRUE(load.ok()) << load.message;
    fs::remove_all(dir);
    return load.table;
}

TEST(ShippedTables, TheAmarakoshaHasItsGroupsFromTheSvargavarga)
{
    const LexiconTable table = unpackShipped("amarakosha", kAmaraLayout);
    EXPECT_TRUE(table.namesFromFile());
    const std::vector<AmaraIndexRow> rows = buildAmaraIndex(table, amaraColumnsOf(table));
    ASSERT_GE(rows.size(), 300u);

    std::set<std::string> groups;
    for (const AmaraIndexRow& r : rows) {
        EXPECT_EQ(r.code.size(), 8u) << r.words;
        EXPECT_FALSE(r.meaning.empty()) << r.words; // every row shows its group's meaning
        EXPECT_FALSE(r.devanagari.empty()) << r.words;
        EXPECT_TRUE(r.gender.find_first_not_of("mfn") == std::string::npos && !r.gender.empty()) << r.words;
        groups.insert(std::string(amaraGroup(r.code)));
    }
    // Headwords in Sanskrit alphabetical order: a before ā before i ... the first is "agni".
    EXPECT_EQ(rows.front().words, "agni");
    // The first group of the text is heaven.
    const int svarga = findAmaraHeadword(rows, amaraBuildOrder(rows), "svarga");
    ASSERT_GE(svarga, 0);
    EXPECT_EQ(amaraGroup(rows[static_cast<std::size_t>(svarga)].code), "101001");
    EXPECT_EQ(romanToIast(rows[static_cast<std::size_t>(svarga)].meaning), "heaven, the world of the gods");
    EXPECT_EQ(amaraSynonyms(rows, svarga).size(), 8u);
}

TEST(ShippedTables, TheGanapathaHasAllItsGanasAndWords)
{
    const LexiconTable table = unpackShipped("ganapatha", kGanaLayout);
    const GanaGrid grid = buildGanaGrid(table);
    EXPECT_TRUE(grid.warnings.empty());
    ASSERT_EQ(grid.rowCount(), 262);
    std::size_t words = 0;
    for (const std::string& list : grid.wordLists)
        for (const std::string& w : ganaWords(list))
            words += w.empty() ? 0 : 1;
    EXPECT_EQ(words, 5576u);

    // sarvādi: its first word, its sūtra 1.1.27 with the Kaumudī numbers, 35 words.
    EXPECT_EQ(grid.cell(0, grid.roles.gana), " sarva");
    EXPECT_EQ(grid.cell(0, grid.roles.ref), "1.1.027");
    EXPECT_EQ(grid.cell(0, grid.roles.sk), "213/150");
    EXPECT_EQ(romanToIast(grid.cell(0, grid.roles.sutra)), " sarvādīni sarvanāmāni");
    EXPECT_EQ(ganaWords(grid.wordLists[0]).size(), 35u);
    EXPECT_EQ(dvnGlyphsToUnicode(grid.cell(0, grid.roles.devanagari).substr(1)), "सर्वादिः");
    // The gaṇas whose members the text does not list keep their rows and their places.
    EXPECT_TRUE(ganaWords(grid.wordLists[207]).empty());
    EXPECT_EQ(grid.cell(208, grid.roles.code), "209");
}

TEST(LexiconSources, FaultsInTheSourcesAreReportedByLine)
{
    std::string table, error;
    struct Case {
        std::string source;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"= a group\nword m\n", "line 1: a group before the first section"},
        {"@ 1.1 x\nword m\n", "line 2: a headword before the first group"},
        {"@ 1.1 x\n= g\nword\n", "line 3: a headword needs its genders"},
        {"@ 1.1 x\n= g\nword mx\n", "line 3: genders are one to three"},
        {"@ x\n", "line 1: a section reads"},
        {"# only a comment\n", "the source holds no headword"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(buildAmarakoshaTable(c.source, table, &error)) << c.source;
        EXPECT_EQ(error.rfind(c.fault, 0), 0u) << error;
    }
    int headwords = 0;
    ASSERT_TRUE(buildAmarakoshaTable("@ 1.1 svargavarga\n= heaven\nsvarga m\nnāka m\n", table, &error, &headwords));
    EXPECT_EQ(headwords, 2);
    const LexiconTable t = LexiconTable::parse(table, kAmaraLayout);
    ASSERT_EQ(t.records().size(), 2u);
    EXPECT_EQ(splitLexiconLine(t.records()[1])[2], "10100102");

    const std::string numbers = "number\tsk\tlk\n1.1.27\t213\t150\n";
    const std::string sutras = "number\ttext_iast\n1.1.27\tsarvādīni sarvanāmāni\n";
    EXPECT_FALSE(buildGanapathaTable("number\tname_iast\tsutra\tkind\titems_iast\n1\tsarvādiḥ\t1.1.28\tbasic\tsarva\n",
                                     numbers, sutras, table, &error));
    EXPECT_NE(error.find("1.1.28 is not in the sutra table"), std::string::npos);
    EXPECT_FALSE(buildGanapathaTable("number\tname_iast\tsutra\n1\tsarvādiḥ\t1.1.27\n", numbers, sutras, table, &error));
    EXPECT_NE(error.find("ganapatha.tsv:2:"), std::string::npos);
}

// Flipped bits in a shipped packed file never pass for a table: either the file does not unpack
// (and the table names the packed file as missing or damaged), or what it unpacks to is damaged.
// A few bytes that unpack to the cap are stopped at the table's own limit.
TEST(ShippedTables, DamagedPackedFilesAreNamedAndNeverShown)
{
    const fs::path dir = fs::temp_directory_path() / ("morvena-flipped-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string packed;
    ASSERT_TRUE(readFileBytes(fs::path(MORVENA_BIN_DIR) / "dhatupatha.cse", packed));
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::string damaged = packed;
        for (int flip = 0; flip < 20; ++flip) {
            const std::size_t at = next() % (damaged.size() - 6); // the trailer stays whole
            damaged[at] = static_cast<char>(damaged[at] ^ (1u << (next() % 8)));
        }
        const fs::path cse = dir / "dhatupatha.cse";
        const fs::path working = dir / "dhatupatha.tmp";
        fs::remove(working);
        ASSERT_TRUE(writeFileBytes(cse, damaged));
        UcfContainer container;
        container.setUnpackLimit(kDhatupathaLimits.maxBytes);
        container.unpackDataFile(cse, working);
        LexiconLayout layout{"Code", "600", LexiconHeaderRule::ShortLine, kDhatupathaLimits};
        const LexiconFileLoad load = loadLexiconFile(working, layout, "Dhatupatha");
        EXPECT_FALSE(load.ok());
        EXPECT_NE(load.message.find("dhatupatha.cse"), std::string::npos) << load.message;
        EXPECT_TRUE(load.table.records().empty());
    }

    // A packed file of repeated short records: small, but it would unpack far beyond the table.
    std::string records;
    for (int i = 0; i < 200'000; ++i)
        records += "a\r\n";
    ASSERT_TRUE(writeFileBytes(dir / "plain", records));
    UcfContainer packer;
    ASSERT_TRUE(packer.packDataFile(dir / "plain", dir / "amarakosha.cse"));
    LexiconLimits small = kAmarakoshaLimits;
    small.maxBytes = records.size() - 1;
    UcfContainer container;
    container.setUnpackLimit(small.maxBytes);
    EXPECT_FALSE(container.unpackDataFile(dir / "amarakosha.cse", dir / "amarakosha.tmp"));
    EXPECT_NE(container.lastError().find("amarakosha.cse"), std::string::npos) << container.lastError();
    EXPECT_FALSE(fs::exists(dir / "amarakosha.tmp"));
    // Within the byte limit it unpacks, and the record limit refuses it before an index is built.
    container.setUnpackLimit(records.size());
    ASSERT_TRUE(container.unpackDataFile(dir / "amarakosha.cse", dir / "amarakosha.tmp"));
    const LexiconFileLoad load = loadLexiconFile(dir / "amarakosha.tmp", kAmaraLayout, "Amarakosha");
    EXPECT_EQ(load.status, LexiconFileStatus::Damaged);
    EXPECT_NE(load.message.find("more than such a table can have"), std::string::npos) << load.message;
    fs::remove_all(dir);
}

// The build records the digest of every packed file it writes, and the program's own SHA-256
// agrees with it. A bit of amarakosha.cse changed on disk (the file keeps its time) is refused
// with the message that names the packed file, wherever it falls and whatever the dates (a copy
// of the folder may make the file newer than the list): some such changes decode to a
// table of the right shape with wrong letters.
TEST(ShippedTables, APackedFileChangedOnDiskIsRefusedByItsDigest)
{
    const fs::path bin(MORVENA_BIN_DIR);
    for (const char* name : {"dhatupatha.cse", "upadhatu.cse", "ganapatha.cse", "amarakosha.cse"}) {
        std::string bytes;
        ASSERT_TRUE(readFileBytes(bin / name, bytes)) << name;
        EXPECT_EQ(checkRecordedDigest(bin / name, bytes), DigestCheck::Matches) << name;
    }

    const fs::path dir = fs::temp_directory_path() / ("morvena-flipped-bit-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string packed;
    ASSERT_TRUE(readFileBytes(bin / "amarakosha.cse", packed));
    const fs::path cse = dir / "amarakosha.cse";
    const fs::path working = dir / "amarakosha.tmp";
    fs::copy_file(bin / std::string(kPackedDigestsFileName), dir / std::string(kPackedDigestsFileName));
    const auto packedAt = fs::last_write_time(dir / std::string(kPackedDigestsFileName)) - std::chrono::seconds(1);
    std::uint32_t seed = 4711;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int trial = 0; trial < 64; ++trial) {
        std::string damaged = packed;
        const std::size_t at = next() % damaged.size();
        const int bit = static_cast<int>(next() >> 16) % 8;
        damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
        SCOPED_TRACE("byte " + std::to_string(at) + ", bit " + std::to_string(bit));
        ASSERT_TRUE(writeFileBytes(cse, damaged));
        // Older than the list, as damage on disk leaves it, or newer, as after cp -r.
        fs::last_write_time(cse, trial % 2 == 0 ? packedAt : packedAt + std::chrono::hours(1));
        fs::remove(working);
        UcfContainer container;
        container.setUnpackLimit(kAmarakoshaLimits.maxBytes);
        EXPECT_FALSE(container.unpackDataFile(cse, working));
        const LexiconFileLoad load = loadLexiconFile(working, kAmaraLayout, "Amarakosha");
        EXPECT_FALSE(load.ok());
        EXPECT_NE(load.message.find("amarakosha.cse"), std::string::npos) << load.message;
        EXPECT_TRUE(load.table.records().empty());
    }
    fs::remove_all(dir);
}

} // namespace
