#pragma once
// The table of 55 sūtras in rule notation, parsed once into typed rules.

#include <string_view>
#include <string>
#include <vector>

namespace morvena {

// One rule of the table. The texts are the notation as written (RomanEncoding bytes; textD is
// DvnEncoding glyphs); the split lists below are made once when the table is built.
struct SutraRule {
    int row = 0;              // 1, 2 ...: the order every pass applies the rules in
    std::string sutraNum;     // "6.1.077"
    std::string skLk;         // "47/15", from the shipped Kaumudī table (kaumudiNumbers)
    std::string textE;        // the sūtra in Roman
    std::string textD;        // the sūtra in Devanagari glyphs
    std::string left;         // left pattern: what the end of the first word must be
    std::string right;        // right pattern: what the start of the second word must be
    std::string op;           // operator token: ">", "<", "=", "=>", "<=", "x", "<<", "<-", "&>", "<&", "<>"
    std::string nearest;      // "$" when the substitute is the nearest member by place
    std::string result;       // the substitute, or the list, class or pratyāhāra it comes from
    std::string tag;          // "#it" for the rules that name it-letters
    std::string gender;       // gender restriction ("m", "N", "MN"), empty for every gender
    std::string preCond;      // what must stand just before the left match
    std::string postCond;     // what must stand just after the right match (no rule sets it)
    int number = 0;           // sutraNum without its dots (82039 for "8.2.039")

    // The pattern items as the matchers split them.
    std::vector<std::string> leftItems, rightItems, preItems, resultItems;
};

struct RuleTable {
    std::vector<SutraRule> rules; // the rules in table order
    // The rule with this sūtra number, or nullptr.
    const SutraRule* find(std::string_view sutraNum) const;
};

// The table, built on first use and shared.
const RuleTable& ruleTable();

// Splits a pattern or result into its items: at ")," when it holds ")", else at ","; an item that
// holds "(" without ending in ")" gets its ")" back.
std::vector<std::string> splitPatternItems(const std::string& pattern);

} // namespace morvena
