// The right condition of a rule: whether the beginning of the second word (or, in a
// declension, the case ending by its number) fits the right pattern, and the it-marker form
// an ending keeps when the rule names one in braces.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include "engine/sound_list.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace morvena {

using namespace derivation_detail;

namespace {
// True when the first n letters of a word end inside one of its sounds: the a of ai or au, the
// stop of an aspirate. A rule for a (6.1.109, 6.1.113) does not act on the a of aiśvarya.
bool splitsSound(const std::string& word, std::size_t n) {
    if (n == 0 || n >= word.size())
        return false;
    const std::string two = word.substr(n - 1, 2);
    return two == "ai" || two == "au" || (two[1] == 'h' && isSound(two));
}

// The sounds of two letters a matched beginning keeps whole when a class list is tried on it.
constexpr const char* kKeepTwo[] = {"ai", "au", "jh", "bh", "gh", "\xF0h", "dh", "kh", "ph", "ch", "\xFDh", "th"};
} // namespace

bool Derivation::evalRightCond() {
    for (int restarts = 0; restarts <= kMaxRestarts; ++restarts) {
        classes_.classMembers.clear();
        search_.rightCondHit.clear();
        if (ruleRight.empty() || match_.rightMatch.empty()) {
            if (containsNoCase(ruleRight, "null") && match_.rightMatch.empty()) {
                match_.rightRest = after(pair_.secondWord, static_cast<int>(match_.rightMatch.size()));
                return true;
            }
            return failRightCond();
        }
        const ItemSearch search = searchRightItems();
        if (search == ItemSearch::Restart)
            continue;
        if (search == ItemSearch::Failed)
            return failRightCond();
        match_.rightRest = after(pair_.secondWord, static_cast<int>(match_.rightMatch.size()));
        keepItMarkerForm();
        return true;
    }
    return failRightCond();
}

// The records a failed right condition leaves.
bool Derivation::failRightCond() {
    search_.rightCondHit.clear();
    pada_.rightPadaCond.clear();
    clearRuleConditions();
    classes_.rightContext.clear();
    return false;
}

// Tries the items of the right pattern in turn on the beginning of the second word.
Derivation::ItemSearch Derivation::searchRightItems() {
    bool found = false;
    const bool several = has(ruleRight, ',');
    std::vector<std::string> scratch;
    const std::vector<std::string>& items = patternItemsOf(ruleRight, false, scratch);
    if (several)
        search_.rightItemNum = 0;
    int k = 0;
    // The item as selectEndingItem makes it, and in small letters (texts kept for their room).
    std::string& item = rightItem_;
    std::string& lowItem = rightItemLow_;
    for (const std::string& ruleItem : items) {
        ++k;
        item = ruleItem;
        lowItem = item;
        for (char& c : lowItem)
            c = lowByte(c);
        if (has(lowItem, "#sup") && found && several)
            break;
        const bool classItem = has(item, '#');
        if (classItem && has(lowItem, "#sup") && !selectEndingItem(item, lowItem, k, found))
            continue;
        if (classItem) {
            const ItemSearch search = matchRightClassItem(item, found);
            if (search != ItemSearch::Found)
                return search;
        } else if (has(item, '*')) {
            const int pos = soundPos(match_.rightMatch);
            if (inPratyahara(item, pos)) {
                found = true;
                search_.rightSoundPos = pos;
            }
        } else if (!item.empty() && startsWith(pair_.secondWord, item) &&
                   !(pair_.endingNum < 1 && splitsSound(pair_.secondWord, item.size()))) {
            found = true;
            match_.rightMatch = left(pair_.secondWord, static_cast<int>(item.size()));
            search_.rightSoundPos = soundPos(match_.rightMatch);
        }
        if (ruleNearest == "$" && found)
            break;
    }
    return found ? ItemSearch::Found : ItemSearch::Failed;
}

bool Derivation::typedEndingAsTyped() const {
    return options_.suffixSecond && !pair_.shabdaMode && pair_.firstWord == pair_.entryFirstWord &&
           pair_.secondWord == pair_.secondInput;
}

// An item that selects case endings ("#sup13(ṅe)", "#sup1-9()", "#sup3,6(jas)", "#sup(os)"):
// false when the ending being derived is not one of them (and the item is passed over);
// otherwise the item becomes what it names for that ending. Item k of the pattern.
bool Derivation::selectEndingItem(std::string& item, const std::string& lowItem, int k, bool& found) {
    // In a sandhi no ending is being derived; a case ending typed after its stem is one, and an
    // item that names endings by their letters alone ("#sup(ac*(am))", no number) reads it while
    // the two stand as typed.
    if (pair_.endingNum < 1 && !(lowItem.starts_with("#sup(") && typedEndingAsTyped()))
        return false;
    const std::string_view chars = std::string_view(item).substr(std::min<std::size_t>(4, item.size()), 7);
    // The ending's number as text, and the pieces of an item that name it.
    char text[16] = "#sup";
    const char* end = std::to_chars(text + 4, text + 14, pair_.endingNum).ptr;
    const std::string_view num(text + 4, static_cast<std::size_t>(end - text - 4));
    const std::string_view supNum(text, static_cast<std::size_t>(end - text));
    char selectorText[16] = "p";
    std::copy(num.begin(), num.end(), selectorText + 1);
    selectorText[1 + num.size()] = '(';
    const std::string_view selector(selectorText, num.size() + 2); // "p13("
    if (chars.find('-') != std::string_view::npos) {
        const std::size_t dash = item.find('-', 4);
        const std::size_t lp = item.find('(', dash);
        const std::string a = item.substr(4, dash - 4);
        const std::string b = lp == std::string::npos ? item.substr(dash + 1) : item.substr(dash + 1, lp - dash - 1);
        int an = 0, bn = -1;
        try {
            an = std::stoi(a);
            bn = std::stoi(b);
        } catch (...) {
            an = 1;
            bn = 0;
        }
        return an <= pair_.endingNum && pair_.endingNum <= bn;
    }
    if (chars.find(',') != std::string_view::npos) {
        const std::size_t lp = item.find('(');
        const std::string_view nums =
            std::string_view(item).substr(4, lp == std::string::npos ? std::string::npos : lp - 4);
        return forEachField(nums, [num](std::string_view n) { return n == num; });
    }
    if (const std::size_t at = lowItem.find(selector); at != std::string::npos) {
        search_.rightItemNum = k;
        const std::size_t lp = at + 1 + num.size();
        const std::size_t rp = item.find(')', lp);
        if (rp == std::string::npos)
            item.clear();
        else {
            item = item.substr(lp + 1, rp - lp - 1);
            if (item.empty())
                item = pair_.secondWord;
        }
        return true;
    }
    if (has(lowItem, "#sup(")) {
        item = replaceAll(item, "#aadi", "");
        item = replaceAll(item, "#apadanta", "");
        item = replaceAll(item, "((", "(");
        item = replaceAll(item, "))", ")");
        const std::size_t lp = item.find('(');
        if (lp == std::string::npos)
            item.clear();
        else {
            const std::size_t rp = item.find(')', lp);
            item = rp == std::string::npos ? item.substr(lp + 1) : item.substr(lp + 1, rp - lp - 1);
            if (has(item, '(') && !has(item, ')'))
                item += ')';
        }
        return true;
    }
    if (lowItem.find(supNum) == std::string::npos) {
        if (search_.rightItemNum <= 0)
            found = false;
        return false;
    }
    return true;
}

// A class item: the beginning of the second word must be one of the class's members, and then
// one of the members of the class the item names, when it names one.
Derivation::ItemSearch Derivation::matchRightClassItem(const std::string& item, bool& found) {
    std::string storage;
    const std::string_view list = expandView(false, item, storage);
    if (list.find(',') != std::string_view::npos) {
        int j = 0;
        // The right match as the members are tried, kept as a view (of itself or of the second
        // word) and written once after the walk.
        const std::string_view word(pair_.secondWord);
        std::string_view cur(match_.rightMatch);
        forEachItem(list, [&](std::string_view e) {
            ++j;
            if (!classes_.rightContext.empty() && !startsWith(pair_.secondWord, classes_.rightContext)) {
                found = false;
                return true;
            }
            if (word.size() >= e.size()) {
                if (ruleTag.empty()) {
                    // Every sound kept whole has two letters.
                    const bool keep = cur.size() == 2 && std::any_of(std::begin(kKeepTwo), std::end(kKeepTwo),
                                                                     [&](const char* t) { return cur == t; });
                    if (!keep)
                        cur = word.substr(0, e.size());
                } else if (pair_.endingNum == 1 || pair_.endingNum == 4 || pair_.endingNum == 24) {
                    cur = word;
                } else {
                    cur = word.substr(0, e.size());
                }
            }
            if (cur == e) {
                found = true;
                if (!ruleTag.empty())
                    search_.rightElementNum = j;
                return true;
            }
            return false;
        });
        if (cur.data() != match_.rightMatch.data())
            match_.rightMatch.assign(cur);
        if (!found)
            return match_.rightMatch.size() > 1 && matchRight(true) ? ItemSearch::Restart : ItemSearch::Failed;
    } else {
        if (pair_.secondWord.size() >= list.size())
            match_.rightMatch.assign(pair_.secondWord, 0, list.size());
        if (match_.rightMatch == list && !list.empty() &&
            !(pair_.endingNum < 1 && splitsSound(pair_.secondWord, list.size())))
            found = true;
        else
            return ItemSearch::Failed;
    }
    if (search_.rightItemNum <= 0) {
        search_.rightCondHit = classes_.classMembers;
        if (classes_.classMembers == "padanta") {
            pada_.rightPadaCond = "padanta";
            pada_.padaCondWord = pair_.secondWord;
        } else if (!classes_.classMembers.empty()) {
            found = false;
            forEachItem(classes_.classMembers, [&](std::string_view m) {
                if (match_.rightMatch.size() <= m.size() && m.starts_with(match_.rightMatch) &&
                    m.size() <= pair_.secondWord.size() && std::string_view(pair_.secondWord).starts_with(m))
                    found = true;
                return found;
            });
        }
    }
    return ItemSearch::Found;
}

// An ending with an it-marker keeps the form the rule's result names in braces ("s{u}"), to be
// put in by the operator in place of the matched ending.
void Derivation::keepItMarkerForm() {
    if (!(pair_.endingHasItFlag && has(ruleResult, '{') && has(ruleResult, '}')))
        return;
    // r without its braces is the matched ending.
    auto bareIsMatch = [this](std::string_view r) {
        std::size_t k = 0;
        for (char c : r) {
            if (c == '{' || c == '}')
                continue;
            if (k >= match_.rightMatch.size() || match_.rightMatch[k] != c)
                return false;
            ++k;
        }
        return k == match_.rightMatch.size();
    };
    forEachItem(ruleResult, [&](std::string_view r) {
        if (!bareIsMatch(r))
            return false;
        if (match_.rightMatch.size() < pair_.secondWord.size()) {
            it_.keptItForm = concat({r, match_.rightRest});
            match_.rightRest.clear();
            match_.rightMatch.clear();
        } else {
            it_.keptItForm = r;
        }
        it_.itFormPending = true;
        return true;
    });
}

} // namespace morvena
