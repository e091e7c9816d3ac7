// The quick look at a rule before its patterns are searched: the bytes a first word may end
// in and a second word may begin with, and the case endings a right pattern of ending
// selectors counts for, worked out once per rule when the table is built. A rule the look rules
// out leaves the same records behind as the full search would have on its way to failing.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace morvena {

using namespace derivation_detail;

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

// Two bytes as one number, the first the high byte.
std::uint16_t twoBytes(char a, char b) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(a) << 8 | static_cast<unsigned char>(b));
}

// "null" in any case: the notation's word for nothing.
bool isNullWord(const std::string& s) { return equalsNoCase(s, "null"); }

// Some beginning of the second word ends an element of the right list, as the search of the
// right pattern looks for one (Derivation::matchRight): the first byte must be in the list, and
// then the search itself is made on the list the look keeps.
bool rightCanStart(const RuleQuickLook& look, std::string_view second) {
    const auto first = static_cast<unsigned char>(second.front());
    if (!look.rightBytes[first])
        return false;
    if (look.rightLast[first])
        return true; // the first letter alone ends an element
    if (second.size() < 2 ||
        !std::binary_search(look.twoStarts.begin(), look.twoStarts.end(), twoBytes(second[0], second[1])))
        return false;
    for (std::size_t n = longestCandidate(look.rightLongest, second); n >= 1; --n)
        if (findInList(look.rightList, second.substr(0, n), 1) > 0)
            return true;
    return false;
}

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
    scratch.pair_.secondWord.assign(1, '\x02'); // an argument standing for the whole word
    const std::string rightList = listOf(ruleRight, look->rightAny, look->rightSetsContext, look->rightContextValue);
    for (char c : rightList)
        look->rightBytes[static_cast<unsigned char>(c)] = true;
    if (rightList.empty() || has(rightList, '\x02'))
        look->rightAny = true;
    look->selectorsOnly = selectorEndings(ruleRight, look->endings);
    look->rightIsIt = ruleRight == "#it";
    look->rightNamesNull = has(lowerAscii(ruleRight), "null");
    if (!look->rightAny) {
        look->rightList = rightList;
        look->rightLongest = longestItem(rightList);
        forEachField(rightList, [&look](std::string_view e) {
            if (!e.empty())
                look->rightLast[static_cast<unsigned char>(e.back())] = true;
            for (std::size_t j = 0; j + 1 < e.size(); ++j)
                look->twoStarts.push_back(twoBytes(e[j], e[j + 1]));
            return false;
        });
        std::sort(look->twoStarts.begin(), look->twoStarts.end());
        look->twoStarts.erase(std::unique(look->twoStarts.begin(), look->twoStarts.end()), look->twoStarts.end());
    }
    look->leftItems = matcherItems(ruleLeft);
    look->rightItems = matcherItems(ruleRight);
    return look;
}

const std::vector<std::string>& Derivation::patternItemsOf(const std::string& pattern, bool leftSide,
                                                           std::vector<std::string>& scratch) const {
    // The items were split from the look's own patterns, so they serve any pattern equal to those.
    if (const RuleQuickLook* look = currentRule_ ? currentRule_->quickLook.get() : nullptr) {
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

std::vector<const RuleQuickLook*> Derivation::fittingQuickLooks(const RuleTable& rules) {
    std::vector<const RuleQuickLook*> looks;
    looks.reserve(rules.rules.size());
    for (const SutraRule& rule : rules.rules)
        looks.push_back(fittingQuickLook(rule));
    return looks;
}

std::unique_ptr<const PassMasks> Derivation::makePassMasks(const RuleTable& rules,
                                                           const std::vector<const RuleQuickLook*>& looks) {
    if (rules.rules.size() > kMaxMaskedRules || looks.size() != rules.rules.size())
        return nullptr;
    auto masks = std::make_unique<PassMasks>();
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const std::size_t w = i / 64;
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        if (rules.rules[i].left.find("@sarvanama") != std::string::npos)
            masks->nounSkips[w] |= bit;
        const RuleQuickLook* look = looks[i];
        if (!look)
            continue;
        if (look->leftSetsContext)
            masks->setsContext[w] |= bit;
        for (std::size_t b = 0; b < 256; ++b)
            if (!look->leftAny && !look->leftLast[b])
                masks->leftRejects[b][w] |= bit;
    }
    return masks;
}

bool Derivation::quickReject(const SutraRule& rule) {
    const RuleQuickLook* look = fittingQuickLook(rule);
    return look && quickReject(rule, *look);
}

bool Derivation::quickReject(const SutraRule& rule, const RuleQuickLook& look, bool recordsClear) {
    const std::string& first = pair_.firstWord;
    const std::string& second = pair_.secondWord;
    const bool leftFails = !look.leftAny && !first.empty() && !look.leftLast[static_cast<unsigned char>(first.back())];
    const bool rightFails =
        !leftFails && !look.rightAny && !second.empty() && !isNullWord(second) && !rightCanStart(look, second);
    const bool bothFit = !leftFails && !rightFails;
    auto rejected = [&] {
        leaveRejectedRule(recordsClear);
        return true;
    };
    // The it-marker rule without braces in either word fails in its right evaluation.
    if (bothFit && look.rightIsIt && !has(first, '{') && !has(second, '{')) {
        classes_.rightContext.clear();
        return rejected();
    }
    // Without a second word only "null", "?" and "#it" rules can apply; a gender restriction
    // the word does not satisfy stops the rule before its contexts are evaluated.
    const bool noSecondFails = bothFit && second.empty() && !look.rightAny && !look.rightNamesNull;
    const bool genderFails = bothFit && !rule.gender.empty() && !containsNoCase(rule.gender, pair_.curGender);
    if (noSecondFails || genderFails) {
        if (!first.empty() && look.leftSetsContext)
            classes_.rightContext = look.leftContext;
        if (genderFails && !second.empty() && look.rightSetsContext)
            classes_.rightContext = look.rightContextValue;
        return rejected();
    }
    // A case ending typed after its stem is read by the selectors that name no number
    // (selectEndingItem): the full search decides.
    const int ending = pair_.endingNum;
    const bool endingFails = bothFit && look.selectorsOnly && !second.empty() &&
                             (ending < 1 ? !typedEndingAsTyped()
                                         : ending > 24 || !look.endings[static_cast<std::size_t>(ending)]);
    if (endingFails) {
        // The searches would have expanded both lists and the right evaluation failed.
        classes_.rightContext.clear();
        return rejected();
    }
    if (!bothFit) {
        // The searches would have expanded the lists on their way to failing.
        if (!first.empty() && look.leftSetsContext)
            classes_.rightContext = look.leftContext;
        if (rightFails && look.rightSetsContext)
            classes_.rightContext = look.rightContextValue;
        return rejected();
    }
    return false;
}

} // namespace morvena
