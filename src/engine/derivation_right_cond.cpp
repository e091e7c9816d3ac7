// The right condition of a rule: whether the beginning of the second word (or, in a
// declension, the case ending by its number) fits the right pattern, and the it-marker form
// an ending keeps when the rule names one in braces.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include "engine/sound_list.h"

#include <algorithm>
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
} // namespace

bool Derivation::evalRightCond() {
    auto fail = [this] {
        rightCondHit.clear();
        rightPadaCond.clear();
        ruleOperator.clear();
        ruleNearest.clear();
        rulePreCond.clear();
        rulePostCond.clear();
        rightContext.clear();
        return false;
    };
    static const char* const kKeepTwo[] = {"ai", "au", "jh", "bh", "gh", "\xF0h", "dh", "kh", "ph", "ch", "\xFDh", "th"};
    for (int restarts = 0; restarts <= kMaxRestarts; ++restarts) {
        classMembers.clear();
        rightCondHit.clear();
        bool found = false;
        bool restart = false;
        bool failed = false;
        if (ruleRight.empty() || rightMatch.empty()) {
            if (has(lowerAscii(ruleRight), "null") && rightMatch.empty()) {
                rightRest = after(secondWord, static_cast<int>(rightMatch.size()));
                return true;
            }
            return fail();
        }
        const bool several = has(ruleRight, ',');
        const std::vector<std::string> items = patternItems(ruleRight);
        if (several)
            rightItemNum = 0;
        int k = 0;
        for (std::string item : items) {
            ++k;
            const std::string lowItem = lowerAscii(item);
            if (has(lowItem, "#sup") && found && several)
                break;
            bool classItem = false;
            bool skip = false;
            if (has(item, '#')) {
                classItem = true;
                if (has(lowItem, "#sup")) {
                    if (endingNum < 1) {
                        skip = true;
                    } else {
                        const std::string chars = item.substr(std::min<std::size_t>(4, item.size()), 7);
                        const std::string num = std::to_string(endingNum);
                        if (has(chars, '-')) {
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
                            if (!(an <= endingNum && endingNum <= bn))
                                skip = true;
                        } else if (has(chars, ',')) {
                            const std::size_t lp = item.find('(');
                            const std::string nums = item.substr(4, lp == std::string::npos ? std::string::npos : lp - 4);
                            if (!has("," + nums + ",", "," + num + ","))
                                skip = true;
                        } else if (has(lowItem, "p" + num + "(")) {
                            rightItemNum = k;
                            const std::size_t at = lowItem.find("p" + num + "(");
                            const std::size_t lp = at + 1 + num.size();
                            const std::size_t rp = item.find(')', lp);
                            if (rp == std::string::npos)
                                item.clear();
                            else {
                                item = item.substr(lp + 1, rp - lp - 1);
                                if (item.empty())
                                    item = secondWord;
                            }
                        } else if (has(lowItem, "#sup(")) {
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
                        } else {
                            if (!has(lowItem, "#sup" + num)) {
                                skip = true;
                                if (rightItemNum <= 0)
                                    found = false;
                            }
                        }
                    }
                }
            }
            if (skip)
                continue;
            if (classItem) {
                const std::string list = expandClass(item);
                if (has(list, ',')) {
                    int j = 0;
                    for (std::string e : splitAt(list, ',')) {
                        ++j;
                        e = trim(e);
                        if (!rightContext.empty() && !startsWith(secondWord, rightContext)) {
                            found = false;
                            break;
                        }
                        if (secondWord.size() >= e.size()) {
                            if (ruleTag.empty()) {
                                const bool keep = std::any_of(std::begin(kKeepTwo), std::end(kKeepTwo),
                                                              [&](const char* t) { return rightMatch == t; });
                                if (!keep)
                                    rightMatch = left(secondWord, static_cast<int>(e.size()));
                            } else {
                                rightMatch = (endingNum == 1 || endingNum == 4 || endingNum == 24)
                                                 ? secondWord
                                                 : left(secondWord, static_cast<int>(e.size()));
                            }
                        }
                        if (rightMatch == e) {
                            found = true;
                            if (!ruleTag.empty())
                                rightElementNum = j;
                            break;
                        }
                    }
                    if (!found) {
                        if (rightMatch.size() > 1 && matchRight(true))
                            restart = true;
                        else
                            failed = true;
                        break;
                    }
                } else {
                    if (secondWord.size() >= list.size())
                        rightMatch = left(secondWord, static_cast<int>(list.size()));
                    if (rightMatch == list && !list.empty() && !(endingNum < 1 && splitsSound(secondWord, list.size())))
                        found = true;
                    else {
                        failed = true;
                        break;
                    }
                }
                if (rightItemNum <= 0) {
                    rightCondHit = classMembers;
                    if (classMembers == "padanta") {
                        rightPadaCond = "padanta";
                        padaCondWord = secondWord;
                    } else if (!classMembers.empty()) {
                        found = false;
                        for (std::string m : splitAt(classMembers, ',')) {
                            m = trim(m);
                            if (rightMatch.size() <= m.size() && startsWith(m, rightMatch) && m.size() <= secondWord.size() &&
                                startsWith(secondWord, m)) {
                                found = true;
                                break;
                            }
                        }
                    }
                }
            } else if (has(item, '*')) {
                const int pos = soundPos(rightMatch);
                if (inPratyahara(item, pos)) {
                    found = true;
                    rightSoundPos = pos;
                }
            } else if (!item.empty() && startsWith(secondWord, item) &&
                       !(endingNum < 1 && splitsSound(secondWord, item.size()))) {
                found = true;
                rightMatch = left(secondWord, static_cast<int>(item.size()));
                rightSoundPos = soundPos(rightMatch);
            }
            if (ruleNearest == "$" && found)
                break;
        }
        if (restart)
            continue;
        if (failed || !found)
            return fail();
        rightRest = after(secondWord, static_cast<int>(rightMatch.size()));
        if (endingHasItFlag && has(ruleResult, '{') && has(ruleResult, '}')) {
            for (std::string r : splitAt(ruleResult, ',')) {
                r = trim(r);
                if (removeChars(r, "{}") == rightMatch) {
                    if (rightMatch.size() < secondWord.size()) {
                        keptItForm = r + rightRest;
                        rightRest.clear();
                        rightMatch.clear();
                    } else {
                        keptItForm = r;
                    }
                    itFormPending = true;
                    break;
                }
            }
        }
        return true;
    }
    return fail();
}

} // namespace morvena
