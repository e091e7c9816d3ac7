#include "engine/rule_table.h"

#include "script/display_codec.h"
#include "script/shaper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace morvena;

TEST(RuleTable, RowsInTableOrderWithTheirFields) {
    const RuleTable& t = ruleTable();
    ASSERT_GE(t.rules.size(), 55u);
    for (std::size_t i = 0; i < t.rules.size(); ++i) {
        const SutraRule& r = t.rules[i];
        EXPECT_EQ(r.row, static_cast<int>(i) + 1);
        EXPECT_EQ(r.sutraNum.size(), 7u) << r.row;
        EXPECT_FALSE(r.textE.empty()) << r.row;
        EXPECT_FALSE(r.textD.empty()) << r.row;
        EXPECT_FALSE(r.left.empty()) << r.row;
        EXPECT_FALSE(r.right.empty()) << r.row;
        EXPECT_FALSE(r.result.empty()) << r.row;
        EXPECT_NE(r.skLk.find('/'), std::string::npos) << r.row;
        EXPECT_FALSE(r.leftItems.empty());
        EXPECT_FALSE(r.rightItems.empty());
    }
    EXPECT_EQ(t.find("6.1.091")->skLk, "74/37");
    EXPECT_EQ(t.find("8.2.039")->sutra, (SutraNumber{8, 2, 39}));
    EXPECT_EQ(t.find("8.2.39"), t.find(SutraNumber{8, 2, 39})); // either spelling finds the rule
    EXPECT_EQ(t.find(SutraNumber{8, 2, 39})->sutraNum, "8.2.039");
    EXPECT_EQ(t.find("8.2.39x"), nullptr);
    EXPECT_EQ(t.find("9.9.999"), nullptr);
    // Optional fields only where a row names them.
    EXPECT_EQ(t.find("6.4.008")->preCond, "#hrasva");
    EXPECT_EQ(t.find("7.1.019")->gender, "N");
    EXPECT_EQ(t.find("1.3.002")->tag, "#it");
    EXPECT_TRUE(t.find("6.1.078")->nearest.empty());
    EXPECT_EQ(t.find("6.1.077")->nearest, "$");
}

TEST(RuleTable, EveryRowUsesAnOperatorTheEngineKnows) {
    // A row with any other token would be loaded and never do anything.
    const std::set<std::string> known = {">", "<", "=", "=>", "<=", "x", "<<", "<-", "&>", "<&", "<>"};
    for (const SutraRule& r : ruleTable().rules)
        EXPECT_TRUE(known.count(r.op)) << r.sutraNum << " " << r.op;
}

TEST(RuleTable, PatternsSplitAtClosingParenthesesWhenTheyHoldThem) {
    EXPECT_EQ(splitPatternItems("o,au"), (std::vector<std::string>{"o", "au"}));
    EXPECT_EQ(splitPatternItems("#sup10(x),#sup16(y)"), (std::vector<std::string>{"#sup10(x)", "#sup16(y)"}));
    EXPECT_EQ(splitPatternItems("@sarvanama(a,b)"), (std::vector<std::string>{"@sarvanama(a,b)"}));
    EXPECT_EQ(splitPatternItems("#sup3,6,9(i)"), (std::vector<std::string>{"#sup3,6,9(i)"}));
}

namespace {
// Devanagari read back as letters, without the blanks and hyphens the stored texts and the shaper
// write differently.
std::string letters(const std::string& glyphs) {
    std::string u = dvnGlyphsToUnicode(glyphs), out;
    for (char c : u)
        if (c != ' ' && c != '-')
            out += c;
    return out;
}
} // namespace

TEST(RuleTable, DevanagariTextsSpellTheRomanTexts) {
    for (const SutraRule& r : ruleTable().rules) {
        // 6.1.91 keeps "upasargād" apart from "ṛti" with a virama, where the shaper joins d and ṛ.
        if (r.sutraNum == "6.1.091")
            continue;
        std::string roman;
        for (char c : r.textE)
            if (c != '-')
                roman += c;
        EXPECT_EQ(letters(std::string(r.textD)), letters(convertToDvn(roman))) << r.row << " " << r.sutraNum;
    }
    // The two rows whose stored glyphs were damaged are the shaper's output.
    EXPECT_EQ(ruleTable().find("6.1.069")->textD, convertToDvn(std::string(ruleTable().find("6.1.069")->textE)));
    EXPECT_EQ(ruleTable().find("6.1.089")->textD, convertToDvn(std::string(ruleTable().find("6.1.089")->textE)));
}

// The Siddhānta and Laghu Kaumudī numbers of the rules are the ones the shipped sūtra file carries,
// so a step's number finds the same sūtra in the browser's Kaumudī lists.
TEST(RuleTable, KaumudiNumbersAgreeWithTheShippedTable) {
    std::ifstream in(std::string(MORVENA_SOURCE_DIR) + "/data/kaumudi_numbers.tsv");
    ASSERT_TRUE(in) << "data/kaumudi_numbers.tsv";
    std::map<std::string, std::string> numbers; // "1.3.007" -> "189/128"
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string number, sk, lk;
        std::getline(fields, number, '\t');
        std::getline(fields, sk, '\t');
        std::getline(fields, lk, '\t');
        const auto b = number.rfind('.');
        std::string last = number.substr(b + 1);
        last.insert(0, 3 - std::min<std::size_t>(3, last.size()), '0');
        numbers[number.substr(0, b + 1) + last] = (sk.empty() ? "0" : sk) + "/" + (lk.empty() ? "0" : lk);
    }
    for (const SutraRule& r : ruleTable().rules)
        EXPECT_EQ(r.skLk, numbers[r.sutraNum]) << r.sutraNum;
}
