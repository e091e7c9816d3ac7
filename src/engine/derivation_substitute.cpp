// Choosing the substitute a rule puts in: the item of the result list that stands at the
// matched sound's place in its list, or, for a nearest-by-place rule ("$"), the candidate
// whose place and effort are nearest to the matched sounds.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include "engine/sound_list.h"

#include <utility>

namespace morvena {

using namespace derivation_detail;

// ---------------------------------------------------------------------------------------------
// Choosing the substitute.

void Derivation::placeSelection(const std::vector<std::string>& candidates, const std::vector<int>& positions,
                                bool pratyahara) {
    if (leftSoundPos == 0)
        leftSoundPos = soundPos(leftMatch);
    if (rightSoundPos == 0)
        rightSoundPos = soundPos(rightMatch);
    const std::vector<std::string>& lp = sthanaParts(leftSoundPos);
    const std::vector<std::string>& rp = sthanaParts(rightSoundPos);
    if (ruleOperator == "=" || ruleOperator == "<>") {
        if (lp.empty() || rp.empty()) {
            refPlace.clear();
            refEffort.clear();
        } else if ((lp[0] == rp[0] && lp[2] == rp[2]) || has(lp[0], rp[0])) {
            refPlace = trim(lp[0]);
            refEffort = trim(lp[2]);
        } else if (has(rp[0], lp[0])) {
            refPlace = trim(rp[0]);
            refEffort = trim(rp[2]);
        } else {
            refPlace = trim(lp[0]) + " " + trim(rp[0]);
            refEffort = trim(lp[2]) + " " + trim(rp[2]);
        }
    } else if (has(ruleOperator, '<')) {
        refPlace = lp.empty() ? std::string() : trim(lp[0]);
        refEffort = lp.empty() ? std::string() : trim(lp[2]);
    } else if (has(ruleOperator, '>')) {
        refPlace = rp.empty() ? std::string() : trim(rp[0]);
        refEffort = rp.empty() ? std::string() : trim(rp[2]);
    }
    if (refPlace.empty())
        return;
    // The text of a candidate and its entry.
    auto entryOf = [&](std::size_t i) -> const std::vector<std::string>& {
        return sthanaParts(pratyahara ? positions[i] : soundPos(trim(candidates[i])));
    };
    auto numberOf = [&](std::size_t i) { return pratyahara ? positions[i] : static_cast<int>(i); };
    auto textOf = [&](int number) -> std::string {
        if (!pratyahara)
            return trim(candidates[static_cast<std::size_t>(number)]);
        const std::string list(kSoundList);
        const std::size_t from = static_cast<std::size_t>(number - 1);
        const std::size_t comma = list.find(',', from);
        return list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    };
    for (int pass = 1; pass <= 2; ++pass) {
        std::vector<std::pair<std::string, int>> ties;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const std::vector<std::string>& e = entryOf(i);
            if (e.empty())
                continue;
            const bool fits = pass == 1 ? e[0] == refPlace : has(e[0], refPlace);
            if (!fits)
                continue;
            ties.emplace_back(e[2], numberOf(i));
            if (!pratyahara || substitute.empty())
                substitute = textOf(numberOf(i));
        }
        if (pass == 2 && ties.size() < 2)
            return;
        if (ties.size() > 1) {
            substitute.clear();
            for (const auto& [effort, number] : ties)
                if (startsWith(effort, refEffort)) {
                    substitute = textOf(number);
                    break;
                }
        }
        if (!substitute.empty())
            return;
    }
}

void Derivation::chooseSubstitute(const std::string& item) {
    if (has(item, '#')) {
        const std::vector<std::string> candidates = splitAt(expandClass(item), ',');
        if (ruleNearest == "$") {
            placeSelection(candidates, {}, false);
        } else if (ruleOperator == "<-") {
            leftSoundPos = soundPos(leftMatch);
            placeSelection(candidates, {}, false);
        } else if (leftSoundPos > 0 && !candidates.empty()) {
            const std::size_t idx = static_cast<std::size_t>(leftSoundPos - 1);
            substitute = trim(idx < candidates.size() ? candidates[idx] : candidates.back());
        }
        return;
    }
    if (has(item, '*')) {
        const PratyaharaCut& cut = cachedCut(item);
        if (!cut.valid)
            return;
        if (ruleNearest == "$") {
            std::vector<int> positions;
            for (int p = cut.start; p <= cut.markerPos; ++p)
                positions.push_back(p);
            placeSelection(std::vector<std::string>(positions.size()), positions, true);
        } else {
            if (ruleOperator == "<-")
                leftSoundPos = soundPos(leftMatch);
            const std::size_t idx = static_cast<std::size_t>(leftSoundPos - 1);
            if (leftSoundPos > 0 && idx < cut.sounds.size())
                substitute = cut.sounds[idx];
        }
        return;
    }
    if (substitute.empty())
        substitute = item;
    ++literalCount;
    if (rightItemNum != 0 && literalCount < rightItemNum) {
        if (has(ruleResult, ',') || has(ruleResult, '*'))
            substitute.clear();
    } else if (rightElementNum != 0 && literalCount < rightElementNum && !ruleTag.empty()) {
        substitute.clear();
    }
}

} // namespace morvena
