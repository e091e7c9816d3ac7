/*
 * Checks the root tables made from the readable Dhātupāṭha and upasarga sources. The two source
 * files are read, parsed and built into tables in memory once, on first use, and the tests that
 * need them share the result. Those tests read the tables back through the lookup functions and
 * compare counts and a few well-known roots. The last test leaves the shipped data aside and feeds
 * small texts to the parser and the builder to see which of the two refuses them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "corpus/atomic_write.h"
#include "lexicon/dhatu_source.h"
#include "lexicon/dhatupatha.h"
#include "lexicon/upasarga.h"
#include "script/display_codec.h"

namespace morvena {
namespace {

// The tables the build ships, made from the readable sources in data/lexicon.
struct ShippedTables {
    // The rows go into both tables, the senses only into upadhatu; the two strings hold the
    // finished tables.
    std::vector<DhatuSourceRow> rows;
    std::vector<RootSenses> senses;
    std::string dhatupatha;
    std::string upadhatu;
};

const ShippedTables& shipped()
{
    // A local static is initialised by the first call, so a failure in here is reported under
    // whichever test calls first, while later tests only see the incomplete data. The checks are
    // EXPECT because ASSERT returns without a value, which a lambda returning ShippedTables cannot
    // do.
    static const ShippedTables t = [] {
        ShippedTables s;
        std::string tsv, meanings, error;
        const std::string dir = std::string(MORVENA_SOURCE_DIR) + "/data/";
        EXPECT_TRUE(readFileBytes(dir + "dhatupatha.tsv", tsv, &error)) << error;
        EXPECT_TRUE(readFileBytes(dir + "upasarga_meanings.txt", meanings, &error)) << error;
        EXPECT_TRUE(parseDhatuSource(tsv, &s.rows, &error)) << error;
        EXPECT_TRUE(parseUpasargaSource(meanings, &s.senses, &error)) << error;
        s.dhatupatha = buildDhatupathaTable(s.rows);
        // The senses name their roots by code, so this step needs the parsed rows as well and can
        // fail where both files parsed.
        EXPECT_TRUE(buildUpadhatuTable(s.rows, s.senses, &s.upadhatu, &error)) << error;
        return s;
    }();
    return t;
}

TEST(ShippedDhatupatha, EveryRootIsARecordOfThirteenFields)
{
    const DhatuTable t = parseDhatuTable(shipped().dhatupatha);
    ASSERT_EQ(t.records.size(), 2229u);
    EXPECT_EQ(t.roles.root, 3);
    EXPECT_EQ(t.roles.idxRoot, 12);
    // "100" selects the whole table; "101" selects the first gaṇa alone.
    const DhatuGridFill all = fillDhatuPatha(t, *selectGana("100"));
    EXPECT_EQ(all.rows.size(), 2229u);
    EXPECT_EQ(all.nodes.size(), 2229u) << "every record has 13 fields";
    // A set drops repeats, so its size equals the number of nodes only if no key occurs twice.
    std::set<std::string> keys;
    for (const DhatuRootNode& n : all.nodes)
        keys.insert(n.key);
    EXPECT_EQ(keys.size(), 2229u) << "codes are unique";

    // These counts add up to 2229, so together with the total above they leave no root outside the
    // ten gaṇas.
    const std::map<int, std::size_t> perGana = {{1, 1156}, {2, 76}, {3, 26}, {4, 161}, {5, 38},
                                                {6, 174}, {7, 25}, {8, 10}, {9, 71}, {10, 492}};
    for (const auto& [gana, count] : perGana)
        EXPECT_EQ(fillDhatuPatha(t, *selectGana(selectionCode(gana))).rows.size(), count) << gana;
}

TEST(ShippedDhatupatha, FirstRootOfBhvadiReadsInBothScripts)
{
    const DhatuTable t = parseDhatuTable(shipped().dhatupatha);
    const DhatuGridFill g1 = fillDhatuPatha(t, *selectGana("101"));
    ASSERT_FALSE(g1.rows.empty());
    const auto& bhu = g1.rows[0];
    EXPECT_EQ(bhu[2], "1.1");
    EXPECT_EQ(romanToIast(bhu[5]), " bhū");
    // substr(1) drops the cell's leading character before the glyphs are converted; the Roman
    // cells are compared with their leading blank kept.
    EXPECT_EQ(dvnGlyphsToUnicode(bhu[4].substr(1)), "भू");
    EXPECT_EQ(dvnGlyphsToUnicode(bhu[8].substr(1)), "भू सत्तायाम्");
    EXPECT_EQ(romanToIast(bhu[10]), " sattāyām");
    EXPECT_EQ(bhu[13], "p");
    EXPECT_EQ(romanToIast(bhu[14]), "seṭ");
    // edha̐: the it-marker's nasal mark has no Roman letter and is left out.
    EXPECT_EQ(romanToIast(g1.rows[1][7]), " edha");
    EXPECT_EQ(dvnGlyphsToUnicode(g1.rows[1][6].substr(1)), "एध");
}

TEST(ShippedDhatupatha, ARootOutsideTheTenthGanaIsWrittenWithoutItsItVowel)
{
    // The root column drops the it-vowel a of the root as taught (kakha̐: kakh); only the roots of
    // the tenth gaṇa taught in a keep it (katha), the rule engine reading the final a as theirs.
    for (const DhatuSourceRow& row : shipped().rows) {
        // Characters 1 and 2 of the code are the gaṇa: 1010001 gives "01". Roots of the tenth are
        // skipped, not required to end in a.
        if (row.code.substr(1, 2) != "10") {
            EXPECT_FALSE(row.root.ends_with("a")) << row.code << " " << row.upadesha << " " << row.root;
        }
    }
}

TEST(ShippedUpadhatu, EveryRootHasItsBlockAndTheFormsHangUnderTheirRoots)
{
    const std::vector<std::string> lines = upasargaLines(shipped().upadhatu);
    std::size_t roots = 0;
    // A block opens with its root's code, which starts with 1, so counting such lines counts the
    // blocks.
    for (const std::string& l : lines)
        roots += l.starts_with('1');
    EXPECT_EQ(roots, 2229u);

    // Without this lower bound an empty meanings file would pass the comparison below as 0 equal
    // to 0.
    EXPECT_GE(shipped().senses.size(), 100u);
    const std::vector<UpasargaNode> nodes = loadDBranch(lines, "1");
    std::size_t forms = 0;
    for (const RootSenses& s : shipped().senses)
        forms += s.forms.size();
    EXPECT_EQ(nodes.size(), forms);
    // Every prefix hung under a root must be one that the upasarga list knows.
    for (const UpasargaNode& n : nodes)
        EXPECT_TRUE(upasargaIndex(n.roman)) << n.key;

    const std::vector<std::string> gam = unquoteBlock(*findRootBlock(lines, "1011137"));
    // With false the root's own meanings are asked for, with true those of the prefixed form named
    // in the second argument. The written meaning comes first and the Dhātupāṭha's gloss after it,
    // hence two entries.
    const auto own = meaningEntries(gam, "gam", false);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].english, "to go, move");
    EXPECT_EQ(romanToIast(own[1].english), "Dhātupāṭha: gatau");
    const auto come = meaningEntries(gam, "\xE1\xFE", true);
    ASSERT_EQ(come.size(), 1u);
    EXPECT_EQ(come[0].english, "to come, arrive");
    EXPECT_EQ(blockRootName(gam), "gam");

    // A root without written meanings shows the Dhātupāṭha's own.
    const auto edh = meaningEntries(unquoteBlock(*findRootBlock(lines, "1010002")), "", false);
    ASSERT_EQ(edh.size(), 1u);
    EXPECT_EQ(romanToIast(edh[0].english), "Dhātupāṭha: vṛddhau");
}

TEST(ShippedUpadhatu, TheMeaningsFileIsChecked)
{
    // With a single known root, any other code or spelling in the cases has nothing to match.
    const std::vector<DhatuSourceRow> rows = {{"1010001", "bhū", "bhū", "P", "seṭ", "sattāyām"}};
    // Two stages can refuse a text: parsing looks at its form, building compares it with the known
    // roots and prefixes. A root given twice is well formed and fails only in building.
    struct Case {
        const char* text;
        bool parses;
        bool builds;
    };
    const Case cases[] = {
        {"1010001 bhū | to be\n  anu | to experience\n", true, true},
        {"1010002 edh | to grow\n", true, false},            // no such code
        {"1010001 bhu | to be\n", true, false},              // another root
        {"1010001 bhū | to be\n  xyz | nothing\n", true, false}, // not an upasarga
        {"1010001 bhū | to be\n1010001 bhū | again\n", true, false},
        {"  anu | before any root\n", false, false},
        {"1010001 bhū to be\n", false, false},
        {"bhū | no code\n", false, false},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message found below cannot be left over from an earlier one.
        std::vector<RootSenses> senses;
        std::string error, table;
        EXPECT_EQ(parseUpasargaSource(c.text, &senses, &error), c.parses) << c.text;
        if (c.parses) {
            EXPECT_EQ(buildUpadhatuTable(rows, senses, &table, &error), c.builds) << c.text;
        }
        // Whichever stage refuses the text must also say why.
        if (!c.parses || !c.builds) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

} // namespace
} // namespace morvena
