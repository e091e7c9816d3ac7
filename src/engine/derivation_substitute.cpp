// Choosing the substitute a rule puts in: the item of the result list that stands at the
// matched sound's place in its list, or, for a nearest-by-place rule ("$"), the candidate
// whose place and effort are nearest to the matched sounds.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include "engine/sound_list.h"

#include <algorithm>
#include <utility>

namespace morvena {

using namespace derivation_detail;

// ---------------------------------------------------------------------------------------------
// Choosing the substitute.

void Derivation::placeSelection(const std::vector<std::string_view>& candidates, const std::vector<int>& positions,
                                bool pratyahara) {
    // A position of 0 means the sound has not been looked up yet, so a nonzero position already in
    // search_ is kept and used as it stands.
    if (search_.leftSoundPos == 0)
        search_.leftSoundPos = soundPos(match_.leftMatch);
    if (search_.rightSoundPos == 0)
        search_.rightSoundPos = soundPos(match_.rightMatch);
    const std::vector<std::string>& lp = sthanaParts(search_.leftSoundPos);
    const std::vector<std::string>& rp = sthanaParts(search_.rightSoundPos);
    // Both sounds set the reference here. With a and i neither place contains the other, so the
    // places are joined into the one the table gives e and ai; with a and e the place of e already
    // contains that of a and is taken alone.
    if (ruleOperator == "=" || ruleOperator == "<>") {
        if (lp.empty() || rp.empty()) {
            walk_.refPlace.clear();
            walk_.refEffort.clear();
        } else if ((lp[0] == rp[0] && lp[2] == rp[2]) || has(lp[0], rp[0])) {
            walk_.refPlace = trim(lp[0]);
            walk_.refEffort = trim(lp[2]);
        } else if (has(rp[0], lp[0])) {
            walk_.refPlace = trim(rp[0]);
            walk_.refEffort = trim(rp[2]);
        } else {
            walk_.refPlace = trim(lp[0]) + " " + trim(rp[0]);
            walk_.refEffort = trim(lp[2]) + " " + trim(rp[2]);
        }
    } else if (has(ruleOperator, '<')) {
        walk_.refPlace = lp.empty() ? std::string() : trim(lp[0]);
        walk_.refEffort = lp.empty() ? std::string() : trim(lp[2]);
    } else if (has(ruleOperator, '>')) {
        walk_.refPlace = rp.empty() ? std::string() : trim(rp[0]);
        walk_.refEffort = rp.empty() ? std::string() : trim(rp[2]);
    }
    // Without a reference place nothing is chosen, and match_.substitute keeps what it held.
    if (walk_.refPlace.empty())
        return;
    // The text of a candidate and its entry.
    // A pratyāhāra's candidates are the sounds at its positions of the sound list.
    const std::size_t count = pratyahara ? positions.size() : candidates.size();
    auto entryOf = [&](std::size_t i) -> const std::vector<std::string>& {
        return sthanaParts(pratyahara ? positions[i] : soundPos(trimView(candidates[i])));
    };
    // A candidate's number is its 1-based position in the sound list for a pratyāhāra, but its
    // 0-based index in candidates otherwise; textOf relies on the same split.
    auto numberOf = [&](std::size_t i) { return pratyahara ? positions[i] : static_cast<int>(i); };
    auto textOf = [&](int number) -> std::string_view {
        if (!pratyahara)
            return trimView(candidates[static_cast<std::size_t>(number)]);
        const std::size_t from = static_cast<std::size_t>(number - 1);
        const std::size_t comma = kSoundList.find(',', from);
        return kSoundList.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    };
    // The candidates of one pass that fit the place: their effort and number.
    std::vector<std::pair<const std::string*, int>>& ties = placeTies_;
    // The first pass wants the very same place, the second accepts a place that contains it. For i
    // against a, e, o the first pass finds nothing, and the second finds e alone.
    for (int pass = 1; pass <= 2; ++pass) {
        ties.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const std::vector<std::string>& e = entryOf(i);
            // Positions of a pratyāhāra that hold no sound have an empty entry and drop out here.
            if (e.empty())
                continue;
            const bool fits = pass == 1 ? e[0] == walk_.refPlace : has(e[0], walk_.refPlace);
            if (!fits)
                continue;
            // The pointer stays good after this round because the entries live in the static table
            // of sthanaParts.
            ties.emplace_back(&e[2], numberOf(i));
            // A lone fit is thereby already chosen. Among several, a pratyāhāra keeps the first
            // and a class list the last, until effort decides below.
            if (!pratyahara || match_.substitute.empty())
                match_.substitute = textOf(numberOf(i));
        }
        if (pass == 2 && ties.size() < 2)
            return;
        // Several fits are settled by effort, the first match winning: for y against c and y, both
        // palatal, only y has the right effort. Nasality is not compared. If no effort matches,
        // the substitute stays empty and the wider pass follows.
        if (ties.size() > 1) {
            match_.substitute.clear();
            for (const auto& [effort, number] : ties)
                if (startsWith(*effort, walk_.refEffort)) {
                    match_.substitute = textOf(number);
                    break;
                }
        }
        if (!match_.substitute.empty())
            return;
    }
}

void Derivation::chooseSubstitute(const std::string& item) {
    if (has(item, '#')) {
        // The list may be a view of this string, so it has to outlive every use of the candidates.
        std::string storage;
        const std::string_view list = expandView(false, item, storage);
        std::vector<std::string_view>& candidates = substituteCandidates_;
        candidates.clear();
        candidates.reserve(static_cast<std::size_t>(std::count(list.begin(), list.end(), ',')) + 1);
        forEachField(list, [&candidates](std::string_view c) {
            candidates.push_back(c);
            return false;
        });
        if (ruleNearest == "$") {
            placeSelection(candidates, {}, false);
        } else if (ruleOperator == "<-") {
            // Looked up afresh, since placeSelection would keep an older nonzero position.
            search_.leftSoundPos = soundPos(match_.leftMatch);
            placeSelection(candidates, {}, false);
        } else if (search_.leftSoundPos > 0 && !candidates.empty()) {
            // The left position counts from 1 and picks the item of the same rank; past the end
            // the last item stands in. In "a,i,u,ṛ" position 3 gives u and position 6 gives ṛ.
            const std::size_t idx = static_cast<std::size_t>(search_.leftSoundPos - 1);
            match_.substitute = trim(idx < candidates.size() ? candidates[idx] : candidates.back());
        }
        return;
    }
    if (has(item, '*')) {
        const PratyaharaCut& cut = cachedCut(item);
        if (!cut.valid)
            return;
        if (ruleNearest == "$") {
            std::vector<int>& positions = substitutePositions_;
            positions.clear();
            for (int p = cut.start; p <= cut.markerPos; ++p)
                positions.push_back(p);
            placeSelection({}, positions, true);
        } else {
            if (ruleOperator == "<-")
                search_.leftSoundPos = soundPos(match_.leftMatch);
            // Position 0 would wrap to a huge index, hence the test below. Unlike a class list, a
            // position past the end changes nothing.
            const std::size_t idx = static_cast<std::size_t>(search_.leftSoundPos - 1);
            if (search_.leftSoundPos > 0 && idx < cut.sounds.size())
                match_.substitute = cut.sounds[idx];
        }
        return;
    }
    // A plain item only fills an empty substitute, so an earlier choice is not overwritten.
    if (match_.substitute.empty())
        match_.substitute = item;
    ++walk_.literalCount;
    // Literals before the wanted number are cleared again so that a later one can fill the place:
    // with rightItemNum 3 the first two are dropped and the third stays. A result with neither
    // comma nor asterisk is kept regardless.
    if (search_.rightItemNum != 0 && walk_.literalCount < search_.rightItemNum) {
        if (has(ruleResult, ',') || has(ruleResult, '*'))
            match_.substitute.clear();
    } else if (search_.rightElementNum != 0 && walk_.literalCount < search_.rightElementNum && !ruleTag.empty()) {
        match_.substitute.clear();
    }
}

} // namespace morvena
