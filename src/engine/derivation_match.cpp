// Matching a rule against the pair: the search for the longest end of the first word in the
// left pattern and the longest beginning of the second word in the right pattern, the test
// of the left condition (classes, pratyāhāras, plain endings, the r that 8.2.66 made) and of
// the rule's pre-condition (the letters before the matched ones).

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include "engine/sound_list.h"

#include <algorithm>
#include <unordered_map>

namespace morvena {

using namespace derivation_detail;

// ---------------------------------------------------------------------------------------------
// Matching.

namespace {

} // namespace

bool Derivation::matchLeft(bool continueSearch) {
    if (ruleLeft == "?") {
        match_.leftMatch = pair_.firstWord;
        return !continueSearch; // "?" has one candidate only: the whole word
    }
    const bool expand = has(ruleLeft, '*') || has(ruleLeft, '(') || has(ruleLeft, '#') || has(ruleLeft, '@');
    std::string storage;
    std::size_t longest = 0;
    const std::string_view list = expand ? expandView(true, ruleLeft, storage, &longest) : std::string_view(ruleLeft);
    if (!expand)
        longest = longestItem(list);
    const int start = continueSearch ? search_.lastLeftPos + 1 : 1;
    const std::string_view word(pair_.firstWord);
    for (std::size_t n = longestCandidate(longest, word); n >= 1; --n) {
        const int p = findInList(list, word.substr(word.size() - n), start);
        if (p > 0) {
            search_.lastLeftPos = p;
            match_.leftMatch.assign(word.substr(word.size() - n));
            return true;
        }
    }
    match_.leftMatch.clear();
    return false;
}

bool Derivation::matchRight(bool continueSearch) {
    match_.rightMatch = pair_.secondWord;
    // These have one candidate only, so a continued search finds nothing new.
    if (equalsNoCase(pair_.secondWord, "null") || ruleRight == "#it" || ruleRight == "null" || ruleRight == "?" ||
        pair_.secondWord.empty())
        return !continueSearch;
    const bool expand = has(ruleRight, '*') || has(ruleRight, '(') || has(ruleRight, '#') || has(ruleRight, '@');
    std::string storage;
    std::size_t longest = 0;
    const std::string_view list =
        expand ? expandView(true, ruleRight, storage, &longest) : std::string_view(ruleRight);
    if (!expand)
        longest = longestItem(list);
    if (list.empty())
        return !continueSearch;
    const int start = continueSearch ? search_.lastRightPos + 1 : 1;
    const std::string_view word(pair_.secondWord);
    for (std::size_t n = longestCandidate(longest, word); n >= 1; --n) {
        const int p = findInList(list, word.substr(0, n), start);
        if (p > 0) {
            search_.lastRightPos = p;
            match_.rightMatch.assign(word.substr(0, n));
            return true;
        }
    }
    match_.rightMatch.clear();
    return false;
}


namespace derivation_detail {

// The pratyāhāra test: the sound at pos lies in the stretch of the item.
const PratyaharaCut& cachedCut(const std::string& item) {
    thread_local std::unordered_map<std::string, PratyaharaCut> cuts;
    auto it = cuts.find(item);
    if (it == cuts.end()) {
        if (cuts.size() > 4096)
            cuts.clear();
        it = cuts.emplace(item, cutPratyahara(item)).first;
    }
    return it->second;
}

bool inPratyahara(const std::string& item, int pos) {
    if (pos <= 0)
        return false;
    const PratyaharaCut& cut = cachedCut(item);
    return cut.valid && pos >= cut.start && pos < cut.markerPos;
}

std::vector<std::string> patternItems(const std::string& pattern) { return matcherItems(pattern); }

} // namespace derivation_detail


bool Derivation::evalLeftCond() {
    for (int restarts = 0; restarts <= kMaxRestarts; ++restarts) {
        classes_.classMembers.clear();
        search_.leftCondHit.clear();
        std::string collected;
        const ItemSearch search =
            ruleLeft.empty() || match_.leftMatch.empty() ? ItemSearch::Failed : searchLeftItems(collected);
        if (search == ItemSearch::Restart)
            continue;
        if (search == ItemSearch::Failed) {
            search_.leftCondHit.clear();
            pada_.leftPadaCond.clear();
            clearRuleConditions();
            return false;
        }
        if (ruleOperator == "<")
            noteLeftItemIndex(collected);
        match_.leftRest = left(pair_.firstWord, static_cast<int>(pair_.firstWord.size() - match_.leftMatch.size()));
        return true;
    }
    clearRuleConditions();
    return false;
}

// The operator and the conditions of the rule are dropped when one of its conditions fails.
void Derivation::clearRuleConditions() {
    ruleOperator.clear();
    ruleNearest.clear();
    rulePreCond.clear();
    rulePostCond.clear();
}

// Tries the items of the left pattern in turn on the end of the first word; collected gets the
// lists of the items tried, for noteLeftItemIndex.
Derivation::ItemSearch Derivation::searchLeftItems(std::string& collected) {
    bool found = false;
    // Only "<" reads the collected lists (noteLeftItemIndex).
    const bool collect = ruleOperator == "<";
    std::vector<std::string> scratch;
    const std::vector<std::string>& items = patternItemsOf(ruleLeft, true, scratch);
    std::string storage;
    for (const std::string& item : items) {
        std::string_view list;
        if (has(item, '#') || has(item, '@')) {
            list = expandView(false, item, storage);
            const ItemSearch search = matchLeftClassItem(list, found);
            if (search != ItemSearch::Found)
                return search;
        } else if (has(item, '*')) {
            const int pos = soundPos(match_.leftMatch);
            if (inPratyahara(item, pos)) {
                found = true;
                search_.leftSoundPos = pos;
            }
            list = expandView(true, item, storage);
        } else {
            if (endsWith(pair_.firstWord, item) || item == "?") {
                if (item == "?")
                    match_.leftMatch.clear();
                else
                    match_.leftMatch.assign(pair_.firstWord, pair_.firstWord.size() - item.size(), std::string::npos);
                found = true;
                search_.leftSoundPos = soundPos(match_.leftMatch);
            }
            list = item;
        }
        if (ruleNearest == "$" && found)
            break;
        if (collect) {
            collected += ',';
            collected += list;
        }
    }
    return found ? ItemSearch::Found : ItemSearch::Failed;
}

// A class item, expanded to list: the end of the first word must be one of its members, the r of
// a rutva class must be the one 8.2.66 made, and the end must be one of the members of the class
// the item names, when it names one.
Derivation::ItemSearch Derivation::matchLeftClassItem(std::string_view list, bool& found) {
    const bool wordClass = classes_.wordClassFlag;
    if (list.find(',') != std::string_view::npos) {
        // The left match becomes the end of the first word as long as the last member tried; the
        // ends are compared in place and only that one is written.
        const std::string_view word(pair_.firstWord);
        std::size_t tried = std::string_view::npos;
        forEachItem(list, [&](std::string_view e) {
            if (word.size() >= e.size()) {
                tried = e.size();
                if (word.ends_with(e)) {
                    found = true;
                    return true;
                }
            }
            return false;
        });
        if (tried != std::string_view::npos)
            match_.leftMatch.assign(word.substr(word.size() - tried));
        if (!found)
            return match_.leftMatch.size() > 1 && matchLeft(true) ? ItemSearch::Restart : ItemSearch::Failed;
    } else {
        if (match_.leftMatch == list)
            found = true;
        else
            return ItemSearch::Failed;
    }
    if (classes_.rutvaFlag) {
        if (pair_.shabdaMode && pair_.secondWord.empty() && pair_.endingNum > 0)
            found = true;
        else if (!pair_.secondWord.empty() && pair_.endingNum < 1) {
            // 6.1.113 and 6.1.114 act on the r that 8.2.66 made of a final s, never
            // on a word's own r (punar, antar).
            if (made_.rutvaMade && (passes_.pendingTails.empty() || trim(passes_.pendingTails.back()).empty()))
                found = true;
            else
                return ItemSearch::Failed;
        } else {
            return ItemSearch::Failed;
        }
    }
    search_.leftCondHit = classes_.classMembers;
    if (classes_.classMembers == "padanta") {
        pada_.leftPadaCond = "padanta";
        pada_.padaCondWord = pair_.firstWord;
    } else if (!classes_.classMembers.empty()) {
        found = false;
        forEachItem(classes_.classMembers, [&](std::string_view m) {
            if (match_.leftMatch.size() <= m.size() && m.ends_with(match_.leftMatch) &&
                m.size() <= pair_.firstWord.size()) {
                found = wordClass ? pair_.firstWord == m : std::string_view(pair_.firstWord).ends_with(m);
                return found;
            }
            return false;
        });
    }
    return ItemSearch::Found;
}

// For "<": the place of the matched end among the listed items, which picks the substitute at
// the same place of the result list.
void Derivation::noteLeftItemIndex(std::string collected) {
    if (!collected.empty() && collected.front() == ',')
        collected.erase(0, 1);
    if (ruleNearest == "$")
        return;
    int i = 0;
    forEachField(collected, [&](std::string_view elem) {
        if (elem == match_.leftMatch) {
            search_.leftItemIndex = i;
            return true;
        }
        ++i;
        return false;
    });
}

bool Derivation::matchPreCond() {
    std::string list;
    if (has(rulePreCond, ',')) {
        bool first = true;
        for (const std::string& item : splitPatternItems(rulePreCond)) {
            if (!first)
                list += ',';
            first = false;
            list += expandClass(item);
        }
    } else if (has(rulePreCond, '#')) {
        list = expandClass(rulePreCond);
    } else {
        list = rulePreCond;
    }
    bool result = false;
    std::string candidate;
    if (has(list, ',')) {
        bool decided = false;
        for (std::string p : splitAt(list, ',')) {
            p = trim(p);
            candidate = p + match_.leftMatch;
            if (!endsWith(pair_.firstWord, candidate))
                continue;
            search_.leftCondHit = classes_.classMembers;
            if (classes_.classMembers.empty()) {
                result = true;
                decided = true;
            } else if (has(classes_.classMembers, ',')) {
                search_.leftCondHit.clear();
                result = false;
                for (std::string m : splitAt(classes_.classMembers, ',')) {
                    m = trim(m);
                    if (m.size() >= candidate.size() ? endsWith(m, candidate) : startsWith(candidate, m)) {
                        result = true;
                        break;
                    }
                }
                decided = true;
            } else if (endsWith(trim(rulePreCond), candidate)) {
                result = true;
                decided = true;
            }
            if (decided)
                break;
        }
    } else {
        candidate = list + match_.leftMatch;
        result = endsWith(pair_.firstWord, candidate);
    }
    if (ruleOperator == "<-") {
        match_.leftRest = pair_.firstWord.size() >= candidate.size()
                              ? left(pair_.firstWord, static_cast<int>(pair_.firstWord.size() - candidate.size()))
                              : std::string();
        match_.leftAnchor = match_.leftMatch;
        match_.leftMatch = left(candidate, static_cast<int>(candidate.size() - match_.leftMatch.size()));
    }
    return result;
}

} // namespace morvena
