// The quick look at a rule before its patterns are searched: the bytes a first word may end
// in and a second word may begin with, and the case endings a right pattern of ending
// selectors counts for, worked out once per rule when the table is built. A rule the look rules
// out leaves the same records behind as the full search would have on its way to failing.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include <array>
#include <memory>

namespace morvena {

using namespace derivation_detail;

// What a quick look at the pair can tell about a rule before its patterns are searched: the
// bytes a first word may end in (the last bytes of the left list's elements) and the bytes a
// second word may begin with (every byte of the right list), and what expanding the two lists
// does to the right context. Made once per rule when the table is built.
struct RuleQuickLook {
    std::string left, right; // the patterns it was worked out from
    bool leftAny = false, rightAny = false;
    std::array<bool, 256> leftLast{}, rightBytes{};
    bool leftSetsContext = false, rightSetsContext = false;
    std::string leftContext, rightContextValue;
    // Right patterns made of ending selectors only: the endings they can count for.
    bool selectorsOnly = false;
    std::array<bool, 25> endings{};
    // The right pattern is the it-marker deletion's "#it"; it names "null" (in any case).
    bool rightIsIt = false, rightNamesNull = false;
    // The items of the two patterns as the matchers take them (matcherItems).
    std::vector<std::string> leftItems, rightItems;
};

namespace {

// Reads the endings named by the selector items of a right pattern ("#sup13(ṅe)", "#sup1-9()",
// "#sup3,6(jas)", "#sup(os)"); false when an item is no selector.
bool selectorEndings(const std::string& pattern, std::array<bool, 25>& endings) {
    for (const std::string& item : splitPatternItems(pattern)) {
        const std::string low = lowerAscii(item);
        if (low.rfind("#sup", 0) != 0)
            return false;
        const std::size_t lp = item.find('(');
        const std::string spec = item.substr(4, lp == std::string::npos ? std::string::npos : lp - 4);
        if (spec.empty()) {
            endings.fill(true);
            continue;
        }
        try {
            const std::size_t dash = spec.find('-');
            if (dash != std::string::npos) {
                const int a = std::stoi(spec.substr(0, dash)), b = std::stoi(spec.substr(dash + 1));
                for (int n = std::max(a, 1); n <= std::min(b, 24); ++n)
                    endings[static_cast<std::size_t>(n)] = true;
            } else {
                for (const std::string& num : splitAt(spec, ',')) {
                    const int n = std::stoi(num);
                    if (n >= 1 && n <= 24)
                        endings[static_cast<std::size_t>(n)] = true;
                }
            }
        } catch (...) {
            return false;
        }
    }
    return true;
}

} // namespace

namespace {

// "null" in any case: the notation's word for nothing.
bool isNullWord(const std::string& s) { return equalsNoCase(s, "null"); }

} // namespace

std::shared_ptr<const RuleQuickLook> Derivation::makeQuickLook(const std::string& ruleLeft, const std::string& ruleRight) {
    static const RuleTable noRules;
    auto look = std::make_shared<RuleQuickLook>();
    look->left = ruleLeft;
    look->right = ruleRight;
    Derivation scratch(noRules);
    const std::string unset = "\x01";
    auto listOf = [&](const std::string& pattern, bool& any, bool& setsContext, std::string& context) {
        scratch.classes_.rightContext = unset;
        const bool expand = has(pattern, '*') || has(pattern, '(') || has(pattern, '#') || has(pattern, '@');
        std::string list = expand ? scratch.expandPratyahara(pattern) : pattern;
        setsContext = scratch.classes_.rightContext != unset;
        context = setsContext ? scratch.classes_.rightContext : std::string();
        any = pattern == "?" || pattern == "#it" || lowerAscii(pattern) == "null" || scratch.readSecondWord_;
        return list;
    };
    const std::string leftList = listOf(ruleLeft, look->leftAny, look->leftSetsContext, look->leftContext);
    for (const std::string& e : splitAt(leftList, ','))
        if (!e.empty())
            look->leftLast[static_cast<unsigned char>(e.back())] = true;
    scratch.pair_.secondWord = "\x02"; // an argument standing for the whole word
    const std::string rightList = listOf(ruleRight, look->rightAny, look->rightSetsContext, look->rightContextValue);
    for (char c : rightList)
        look->rightBytes[static_cast<unsigned char>(c)] = true;
    if (rightList.empty() || has(rightList, '\x02'))
        look->rightAny = true;
    look->selectorsOnly = selectorEndings(ruleRight, look->endings);
    look->rightIsIt = ruleRight == "#it";
    look->rightNamesNull = has(lowerAscii(ruleRight), "null");
    look->leftItems = matcherItems(ruleLeft);
    look->rightItems = matcherItems(ruleRight);
    return look;
}

const std::vector<std::string>& Derivation::patternItemsOf(const std::string& pattern, bool leftSide,
                                                           std::vector<std::string>& scratch) const {
    if (const RuleQuickLook* look = currentRule_ ? fittingQuickLook(*currentRule_) : nullptr) {
        if (pattern == (leftSide ? look->left : look->right))
            return leftSide ? look->leftItems : look->rightItems;
    }
    scratch = patternItems(pattern);
    return scratch;
}

const RuleQuickLook* Derivation::fittingQuickLook(const SutraRule& rule) {
    const RuleQuickLook* look = rule.quickLook.get();
    return look && look->left == rule.left && look->right == rule.right ? look : nullptr;
}

bool Derivation::quickReject(const SutraRule& rule) {
    const RuleQuickLook* look = fittingQuickLook(rule);
    return look && quickReject(rule, *look);
}

bool Derivation::quickReject(const SutraRule& rule, const RuleQuickLook& look) {
    const RuleQuickLook* filter = &look;
    const bool leftFails = !filter->leftAny && !pair_.firstWord.empty() &&
                           !filter->leftLast[static_cast<unsigned char>(pair_.firstWord.back())];
    const bool rightFails = !leftFails && !filter->rightAny && !pair_.secondWord.empty() &&
                            !isNullWord(pair_.secondWord) &&
                            !filter->rightBytes[static_cast<unsigned char>(pair_.secondWord.front())];
    const bool endingFails =
        !leftFails && !rightFails && filter->selectorsOnly && !pair_.secondWord.empty() &&
        (pair_.endingNum < 1 || pair_.endingNum > 24 || !filter->endings[static_cast<std::size_t>(pair_.endingNum)]);
    // The it-marker rule without braces in either word fails in its right evaluation.
    if (!leftFails && !rightFails && filter->rightIsIt && !has(pair_.firstWord, '{') && !has(pair_.secondWord, '{')) {
        classes_.rightContext.clear();
        search_.leftItemIndex = 0;
        search_.rightElementNum = 0;
        classes_.savarnaFlag = false;
        classes_.rutvaFlag = false;
        applySutraExit();
        return true;
    }
    // Without a second word only "null", "?" and "#it" rules can apply; a gender restriction
    // the word does not satisfy stops the rule before its contexts are evaluated.
    const bool noSecondFails = !leftFails && !rightFails && pair_.secondWord.empty() && !filter->rightAny &&
                               !filter->rightNamesNull;
    const bool genderFails = !leftFails && !rightFails && !rule.gender.empty() &&
                             !containsNoCase(rule.gender, pair_.curGender);
    if (noSecondFails || genderFails) {
        if (!pair_.firstWord.empty() && filter->leftSetsContext)
            classes_.rightContext = filter->leftContext;
        if (genderFails && !pair_.secondWord.empty() && filter->rightSetsContext)
            classes_.rightContext = filter->rightContextValue;
        search_.leftItemIndex = 0;
        search_.rightElementNum = 0;
        classes_.savarnaFlag = false;
        classes_.rutvaFlag = false;
        applySutraExit();
        return true;
    }
    if (endingFails) {
        // The searches would have expanded both lists and the right evaluation failed.
        if (!pair_.firstWord.empty() && filter->leftSetsContext)
            classes_.rightContext = filter->leftContext;
        classes_.rightContext.clear();
        search_.leftItemIndex = 0;
        search_.rightElementNum = 0;
        classes_.savarnaFlag = false;
        classes_.rutvaFlag = false;
        applySutraExit();
        return true;
    }
    if (leftFails || rightFails) {
        // The searches would have expanded the lists on their way to failing.
        if (!pair_.firstWord.empty() && filter->leftSetsContext)
            classes_.rightContext = filter->leftContext;
        if (rightFails && filter->rightSetsContext)
            classes_.rightContext = filter->rightContextValue;
        search_.leftItemIndex = 0;
        search_.rightElementNum = 0;
        classes_.savarnaFlag = false;
        classes_.rutvaFlag = false;
        applySutraExit();
        return true;
    }
    return false;
}

} // namespace morvena
