#pragma once
// The rule table: the sūtras the engine applies, in rule notation, parsed once into typed rules.

#include "engine/sutra_number.h"

#include <memory>
#include <string_view>
#include <string>
#include <vector>

namespace morvena {

// What a quick look at a pair can tell about a rule before its patterns are searched (made from
// the rule's left and right patterns, see derivation_prefilter.cpp).
struct RuleQuickLook;

// One rule of the table. The patterns are the notation as written (RomanEncoding bytes); the
// sūtra's texts and Kaumudī numbers come from the shipped tables; the split lists below are made
// once when the table is built.
struct SutraRule {
    int row = 0;              // 1, 2 ...: the order every pass applies the rules in
    SutraNumber sutra;        // 6.1.77
    std::string sutraNum;     // sutra.padded(), "6.1.077", as the steps write it
    std::string skLk;         // "47/15", from the shipped Kaumudī table (kaumudiNumbers)
    // The sūtra in Roman, as the steps show it (ruleText), and in Devanagari glyphs: views of texts
    // made once for the program (every copy of the table shares them), which the steps citing the
    // rule view in turn instead of copying them (StepText::lasting).
    std::string_view textE, textD;
    // The rule as a step writes it ("left + right  op  result"), kept like the texts, for the steps
    // of a try that left the rule's patterns as they are.
    std::string_view shownRule;
    std::string left;         // left pattern: what the end of the first word must be
    std::string right;        // right pattern: what the start of the second word must be
    std::string op;           // operator token: ">", "<", "=", "=>", "<=", "x", "<<", "<-", "&>", "<&", "<>"
    std::string nearest;      // "$" when the substitute is the nearest member by place
    std::string result;       // the substitute, or the list, class or pratyāhāra it comes from
    std::string tag;          // "#it" for the rules that name it-letters
    std::string gender;       // gender restriction ("m", "N", "MN"), empty for every gender
    std::string preCond;      // what must stand just before the left match
    std::string postCond;     // what must stand just after the right match (no rule sets it)

    // The pattern items as the matchers take them (matcherItems), and the items of the result.
    std::vector<std::string> leftItems, rightItems, preItems, resultItems;
    // The quick look, made once with the table from left and right. A derivation uses it only
    // while the patterns are still those it was made from; a rule without one is searched in full.
    std::shared_ptr<const RuleQuickLook> quickLook;
};

struct RuleTable {
    std::vector<SutraRule> rules; // the rules in table order
    // The first rule of this sūtra, or nullptr.
    const SutraRule* find(SutraNumber sutra) const;
    // The same for the number as text ("6.1.077" or "6.1.77"); nullptr for text that is no number.
    const SutraRule* find(std::string_view sutraNum) const;
};

// The table, built on first use and shared.
const RuleTable& ruleTable();

// Splits a pattern or result into its items: at ")," when it holds ")", else at ","; an item that
// holds "(" without ending in ")" gets its ")" back.
std::vector<std::string> splitPatternItems(const std::string& pattern);
// The items of a pattern as the matchers take them: a pattern without a comma is one item as it
// stands, any other is split as above.
std::vector<std::string> matcherItems(const std::string& pattern);

} // namespace morvena
