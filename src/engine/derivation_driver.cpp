// The driver of a derivation: passes of the whole rule table over the current pair, and the
// state machine between passes that splits the equation into the next pair, notices repeats
// and joins the parts when no rule applies any more.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include <bit>
#include <cstdint>
#include <string>

namespace morvena {

using namespace derivation_detail;

// ---------------------------------------------------------------------------------------------
// The derivation driver.

void Derivation::applySutraTable() {
    const std::vector<SutraRule>& rules = rules_.rules;
    const bool given = options_.quickLooks && options_.quickLooks->size() == rules.size();
    if (!given && quickLooks_.size() != rules.size())
        quickLooks_ = fittingQuickLooks(rules_);
    const std::vector<const RuleQuickLook*>& looks = given ? *options_.quickLooks : quickLooks_;
    if (given && options_.passMasks && !options_.fullSearch) {
        passOverLeftRules(*options_.passMasks, looks);
        return;
    }
    // Each rule ends with the records applySutraExit clears clear, and nothing writes them before
    // the next rule, so only the first rejection of the pass clears them.
    bool recordsClear = false;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const SutraRule& rule = rules[i];
        if (options_.asNoun && rule.left.find("@sarvanama") != std::string::npos)
            continue;
        // A rule whose patterns cannot fit the pair is not loaded at all. The commonest case, a
        // first word whose end the left list cannot match, leaves the records quickReject would.
        if (const RuleQuickLook* look = options_.fullSearch ? nullptr : looks[i]) {
            if (leftCannotEnd(*look, pair_.firstWord)) {
                if (look->leftSetsContext)
                    classes_.rightContext = look->leftContext;
                leaveRejectedRule(recordsClear);
                recordsClear = true;
                continue;
            }
            if (quickReject(rule, *look, recordsClear)) {
                recordsClear = true;
                continue;
            }
        }
        loadRule(rule);
        applySutraFull();
        recordsClear = true;
    }
}

void Derivation::passOverLeftRules(const PassMasks& masks, const std::vector<const RuleQuickLook*>& looks) {
    const std::vector<SutraRule>& rules = rules_.rules;
    // The bits of the rules from `from` up to, not including, `to`.
    auto span = [](std::size_t from, std::size_t to) {
        RuleBits bits{};
        for (std::size_t w = 0; w < bits.size(); ++w) {
            const std::size_t lo = std::max(from, w * 64), hi = std::min(to, w * 64 + 64);
            if (lo >= hi)
                continue;
            const std::size_t n = hi - lo;
            bits[w] = (n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1) << (lo - w * 64);
        }
        return bits;
    };
    const std::string& first = pair_.firstWord;
    // firstWord does not change during a pass, so the rules its end rules out are known at once.
    const RuleBits none{};
    const RuleBits& ruledOut = first.empty() ? none : masks.leftRejects[static_cast<unsigned char>(first.back())];
    RuleBits rejected{}, tried = span(0, rules.size());
    for (std::size_t w = 0; w < tried.size(); ++w) {
        const std::uint64_t skipped = options_.asNoun ? masks.nounSkips[w] : 0;
        rejected[w] = ruledOut[w] & ~skipped;
        tried[w] &= ~skipped & ~rejected[w];
    }
    bool recordsClear = false;
    std::size_t from = 0;
    // The rules before `to` (from `from` on) that the end of the first word rules out leave what the
    // loop of applySutraTable leaves: the right context of the last of them that sets one, and the
    // records of a rejected rule.
    auto below = [](std::size_t k) { return (std::uint64_t{1} << k) - 1; }; // k < 64
    auto passOver = [&](std::size_t to) {
        bool any = false;
        const RuleQuickLook* lastContext = nullptr;
        for (std::size_t w = from / 64; w < rejected.size() && w * 64 < to; ++w) {
            std::uint64_t gap = rejected[w];
            if (w == from / 64)
                gap &= ~below(from % 64);
            if (w == to / 64)
                gap &= below(to % 64);
            any = any || gap != 0;
            if (const std::uint64_t context = gap & masks.setsContext[w])
                lastContext = looks[w * 64 + static_cast<std::size_t>(63 - std::countl_zero(context))];
        }
        if (!any)
            return;
        if (lastContext)
            classes_.rightContext = lastContext->leftContext;
        leaveRejectedRule(recordsClear);
        recordsClear = true;
    };
    for (std::size_t w = 0; w < tried.size(); ++w) {
        while (tried[w]) {
            const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(tried[w]));
            tried[w] &= tried[w] - 1;
            passOver(i);
            from = i + 1;
            const SutraRule& rule = rules[i];
            if (const RuleQuickLook* look = looks[i]; look && quickReject(rule, *look, recordsClear)) {
                recordsClear = true;
                continue;
            }
            loadRule(rule);
            applySutraFull();
            recordsClear = true;
        }
    }
    passOver(rules.size());
}

namespace {

bool hasPlus(const std::string& s) { return has(s, '+'); }
int plusCount(const std::string& s) { return countOf(s, '+'); }
int nthPlus(const std::string& s, int n) {
    int p = 0;
    for (int i = 0; i < n; ++i) {
        p = instr(s, "+", p + 1);
        if (p == 0)
            return 0;
    }
    return p;
}
// The first two parts written together; the others stay behind " + ".
std::string joinFirstPair(const std::string& eq) {
    const int p = instr(eq, "+");
    if (p == 0)
        return eq;
    const std::string_view v(eq);
    const auto at = static_cast<std::size_t>(p);
    return concat({trimView(v.substr(0, at - 1)), trimView(v.substr(at))});
}
std::string stripPlusEnds(std::string s) {
    std::string_view v = trimView(s);
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    if (!v.empty() && v.back() == '+')
        v.remove_suffix(1);
    v = trimView(v);
    if (v.size() != s.size())
        s = std::string(v);
    return s;
}
// Cuts an equation at every "+": the first two parts are the head, the rest the tail.
void headAndTail(const std::string& eq, std::string& head, std::string& tail) {
    head.clear();
    tail.clear();
    std::size_t i = 0, from = 0;
    while (true) {
        const std::size_t at = eq.find('+', from);
        const std::string_view part =
            trimView(std::string_view(eq).substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (i == 0) {
            head = part;
        } else if (i == 1) {
            head += " + ";
            head += part;
        } else {
            if (i > 2)
                tail += " + ";
            tail += part;
        }
        if (at == std::string::npos)
            break;
        ++i;
        from = at + 1;
    }
    head = stripPlusEnds(head);
    tail = stripPlusEnds(tail);
}

} // namespace

// The stages the driver goes through between passes of the table.
enum class Derivation::Stage {
    CycleStart, Pass, AfterPass, IdlePass, Separator, Normalise, Split, Compare, GroupClose, Join, JoinStep4,
    RewriteJoin, Finish, EndNoProgress, Ending
};

// Where the driver stands: what it remembers from one stage to the next.
struct Derivation::DriverPosition {
    // The last two pairs the table was passed over: a pair seen three times is a repeat.
    std::string prevFirst, prevSecond, prev2First, prev2Second;
    // What the last cycle matched and put in: a substitute swapped back and forth ends the cycles.
    std::string prevLeftMatch, prevRightMatch, prevSubstitute;
    // The rule of the last idle pass.
    std::string prevRule;
    int joinPlus = 0; // position of the plus joinFrom starts from (0: the first plus)
    int cycles = 0;   // passes of the table so far
};

// Limit of the stages one derivation goes through.
constexpr long kMaxStages = 200000;

void Derivation::runDerivation() {
    startRun();
    DriverPosition pos;
    Stage stage = Stage::CycleStart;
    long transitions = 0;
    while (stage != Stage::Ending) {
        if (++transitions > kMaxStages || form_.equation.size() > kMaxEquation) {
            stopAtCap();
            break;
        }
        stage = nextStage(stage, pos);
    }
    closeDerivation();
}

Derivation::Stage Derivation::nextStage(Stage stage, DriverPosition& pos) {
    switch (stage) {
    case Stage::CycleStart: return beginCycle();
    case Stage::Pass: return passOverTable(pos);
    case Stage::AfterPass: return afterPass();
    case Stage::IdlePass: return afterIdlePass(pos);
    case Stage::Separator: return separateSteps();
    case Stage::Normalise: return normaliseEquation(pos);
    case Stage::Split: return splitEquation();
    case Stage::Compare: return compareWithPrevious(pos);
    case Stage::GroupClose: return closeOnRepeat();
    case Stage::Join: return joinParts(pos);
    case Stage::JoinStep4: return joinFrom(pos);
    case Stage::RewriteJoin: return writeJoinStep();
    case Stage::Finish: return finishForm();
    case Stage::EndNoProgress: return endWithoutProgress(pos);
    case Stage::Ending: break;
    }
    return Stage::Ending;
}

// The records of the driver start empty for each derivation.
void Derivation::startRun() {
    if (pair_.endingNum < 1) {
        steps_.stepLetter = 65;
        steps_.shortRowLetter = 65;
    }
    padaAnswers_.clear();
    passes_.pendingHeads.clear();
    passes_.pendingTails.clear();
    passes_.idlePasses = 0;
    pada_.padaCondWord.clear();
    pada_.leftPadaCond.clear();
    pada_.rightPadaCond.clear();
    passes_.repeatSeen = false;
    passes_.lastAppliedSutra.clear();
    form_.optionalMark = false;
    classes_.supClassList.clear();
    form_.newForm.clear();
    it_.savedItForm.clear();
    it_.itFormUsed = false;
    pair_.entryFirstWord = pair_.firstWord;
    passes_.ruleHistory.clear();
}

// The pass cap or the length cap stopped the derivation: what it held, written together.
void Derivation::stopAtCap() {
    form_.stoppedByCap = true;
    std::string form = noPlusBlank(form_.equation);
    if (form.empty())
        form = pair_.firstWord + pair_.secondWord;
    form_.equation = form;
    form_.resultForm = form;
}

void Derivation::clearMatches() {
    match_.leftRest.clear();
    match_.leftMatch.clear();
    match_.substitute.clear();
    match_.rightMatch.clear();
    match_.rightRest.clear();
}

std::string Derivation::lastHead() const { return lastOf(passes_.pendingHeads); }
std::string Derivation::lastTail() const { return lastOf(passes_.pendingTails); }

// Starts a cycle of passes: no rule has applied yet in it.
Derivation::Stage Derivation::beginCycle() {
    ruleSutraNum.clear();
    passes_.lastAppliedSutra.clear();
    if (steps_.stepLetter >= 90)
        steps_.stepLetter = 65;
    return Stage::Pass;
}

// One pass of the whole table over the pair; the pass cap stops the derivation.
Derivation::Stage Derivation::passOverTable(DriverPosition& pos) {
    if (++pos.cycles > Engine::kMaxCycles) {
        stopAtCap();
        return Stage::Ending;
    }
    applySutraTable();
    return Stage::AfterPass;
}

// Where the derivation goes after a pass: a repeat closes it, a pass in which no rule
// applied leads to the idle stage, and an applied rule to a new group of steps.
Derivation::Stage Derivation::afterPass() {
    if (passes_.repeatSeen)
        return Stage::GroupClose;
    if (checkSutraFound())
        return Stage::IdlePass;
    return Stage::Separator;
}

// A pass in which no rule applied: the first time the pair is compared again or its
// parts joined; after that the equation is tidied and its parts are joined.
Derivation::Stage Derivation::afterIdlePass(DriverPosition& pos) {
    if (passes_.idlePasses < 1) {
        if (!form_.newForm.empty() || !hasPlus(form_.equation)) {
            ++passes_.idlePasses;
            return Stage::Compare;
        } else if (plusCount(form_.equation) >= 2) {
            const int q = nthPlus(form_.equation, 2);
            form_.equation = trim(
                replaceAll(removeChars(left(form_.equation, q - 1), "+ ") + after(form_.equation, q - 1), "  ", " "));
            return Stage::Normalise;
        } else if (!passes_.pendingTails.empty() && !trim(passes_.pendingTails.back()).empty()) {
            ++passes_.idlePasses;
            return Stage::Compare;
        } else {
            pos.joinPlus = 0;
            return Stage::Join;
        }
    }
    if (!passes_.lastRuleSutra.empty() && passes_.lastRuleSutra == pos.prevRule) {
        pos.joinPlus = 0;
        return Stage::Join;
    }
    if (passes_.lastRuleSutra.empty() && !passes_.pendingTails.empty() && trim(passes_.pendingTails.back()).empty() &&
        lastHead() == form_.equation) {
        pos.joinPlus = 0;
        return Stage::Join;
    }
    pos.prevRule = passes_.lastRuleSutra;
    passes_.lastRuleSutra.clear();
    if (form_.equation.empty()) {
        return Stage::EndNoProgress;
    }
    if (!passes_.pendingHeads.empty() && !passes_.pendingTails.empty() && lastTail() != " ") {
        const std::string joined = lastHead() + " + " + lastTail();
        if (joined != form_.equation)
            form_.equation = joined;
        else if (passes_.idlePasses > 1)
            form_.equation = noPlusBlank(lastHead()) + " + " + lastTail();
    }
    if (passes_.pendingHeads.empty() || passes_.pendingTails.empty() || lastTail() != " ") {
        form_.equation = trim(form_.equation);
        if (!form_.equation.empty() && form_.equation.back() == '+') {
            if (!match_.substitute.empty() || passes_.pendingTails.empty()) {
                form_.equation = left(form_.equation, static_cast<int>(form_.equation.size()) - 2);
            } else {
                steps_.stepNum = 1;
                steps_.curStepLabel = letter(steps_.stepLetter) + "1";
                setDetailCell(0, steps_.curStepLabel);
                setDetailCell(1, form_.equation);
            }
        } else if (hasPlus(form_.equation)) {
            steps_.stepNum = 1;
            steps_.curStepLabel = letter(steps_.stepLetter) + "1";
            setDetailCell(0, steps_.curStepLabel);
            setDetailCell(1, form_.equation);
        }
    }
    form_.equation = stripPlusEnds(form_.equation);
    if (plusCount(form_.equation) >= 2) {
        pos.joinPlus = nthPlus(form_.equation, 2);
        return Stage::JoinStep4;
    }
    pos.joinPlus = 0;
    return Stage::Join;
}

// Closes the group of steps of the last cycle with a blank row; the next group takes the
// next letter.
Derivation::Stage Derivation::separateSteps() {
    passes_.idlePasses = 0;
    if (detailCount() > 0 && steps_.detail.back().sl != " ") {
        setDetailCell(0, " ");
        ++steps_.stepLetter;
    }
    return Stage::Normalise;
}

// Tidies the ends of the equation (taking back the equation a rule of 8.2 to 8.4 held),
// then splits it into the next pair, or joins or ends it.
Derivation::Stage Derivation::normaliseEquation(DriverPosition& pos) {
    if (!form_.heldEquation.empty() && inTripadi(passes_.lastRuleNumber)) {
        form_.equation = form_.heldEquation;
        form_.heldEquation.clear();
    }
    form_.equation = trim(form_.equation);
    if (!form_.equation.empty() && form_.equation.front() == '+')
        form_.equation.erase(0, 1);
    if (!form_.equation.empty() && form_.equation.back() == '+')
        form_.equation.pop_back();
    if (!form_.equation.empty() && form_.equation.back() == ' ')
        form_.equation.pop_back();
    if (hasPlus(form_.equation))
        return Stage::Split;
    // A first word the rule took whole (a + a gives " + ā + ") leaves no blank before the form.
    form_.equation = trim(form_.equation);
    if (form_.equation.size() <= 1)
        return Stage::Ending;
    pos.joinPlus = 0;
    return Stage::Join;
}

// Cuts the equation into the next pair of words; the parts after the pair wait behind
// it in the pending heads and tails.
Derivation::Stage Derivation::splitEquation() {
    int p = instr(form_.equation, "+");
    bool wordsSet = false;
    if (!it_.savedItForm.empty() && !it_.savedItEquation.empty()) {
        form_.equation = trim(it_.savedItEquation);
        steps_.stepLabelList.clear();
        it_.savedItForm.clear();
        it_.savedItEquation.clear();
        it_.savedItKey.clear();
        if (!form_.equation.empty() && form_.equation.back() == '+')
            form_.equation.pop_back();
        p = instr(form_.equation, "+");
        if (p == 0) {
            pair_.firstWord = form_.equation;
            pair_.secondWord.clear();
            wordsSet = true;
        }
    }
    if (!wordsSet) {
        pair_.firstWord = left(form_.equation, p - 1);
        const int next = instr(form_.equation, "+", p + 1);
        pair_.secondWord = next ? form_.equation.substr(p, next - p - 1) : after(form_.equation, p);
    }
    pair_.firstWord = noPlusBlank(pair_.firstWord);
    pair_.secondWord = noPlusBlank(pair_.secondWord);
    if (hasPlus(form_.equation)) {
        std::string head, tail;
        headAndTail(form_.equation, head, tail);
        if (!tail.empty())
            passes_.pendingTails.push_back(std::move(tail));
        else if (ruleOperator != "=" || !match_.substitute.empty())
            passes_.pendingTails.push_back(" ");
        else
            passes_.pendingTails.push_back(passes_.pendingTails.empty() ? std::string(" ")
                                                                        : passes_.pendingTails.back());
        passes_.pendingHeads.push_back(std::move(head));
    }
    return Stage::Compare;
}

// Compares the new pair with the pairs before it: a pair seen three times, a substitute
// swapped back and forth, or a pair already recorded ends the cycles.
Derivation::Stage Derivation::compareWithPrevious(DriverPosition& pos) {
    if (pair_.firstWord == pos.prevFirst && pair_.secondWord == pos.prevSecond) {
        if (pos.prevFirst == pos.prev2First && pos.prevSecond == pos.prev2Second) {
            if (!hasPlus(form_.equation)) {
                return Stage::Normalise;
            }
            if (plusCount(form_.equation) == 1) {
                passes_.repeatSeen = true;
                return Stage::GroupClose;
            }
            const SiddhiStep* last = detailCount() > 0 ? &steps_.detail.back() : nullptr;
            const SiddhiStep* beforeLast = detailCount() > 1 ? &steps_.detail[steps_.detail.size() - 2] : nullptr;
            if (last && !last->samyoga.empty() && last->samyoga == form_.equation) {
            } else if (last && last->samyoga.empty() && beforeLast && beforeLast->samyoga == form_.equation) {
                if (!trim(lastTail()).empty())
                    form_.equation = pair_.firstWord + pair_.secondWord + " + " + lastTail();
                else
                    form_.equation = noPlusBlank(form_.equation);
            } else {
                steps_.stepNum = 1;
                setDetailCell(0, letter(steps_.stepLetter) + "1");
                setDetailCell(1, form_.equation);
                ++steps_.stepLetter;
                form_.equation = joinFirstPair(form_.equation);
                setDetailCell(4, form_.equation);
            }
            passes_.repeatSeen = true;
            return Stage::GroupClose;
        }
        pos.prev2First = pos.prevFirst;
        pos.prev2Second = pos.prevSecond;
    }
    pos.prevFirst = pair_.firstWord;
    pos.prevSecond = pair_.secondWord;
    steps_.stepNum = 0;
    if ((pos.prevLeftMatch.size() >= 2 && pos.prevLeftMatch == match_.substitute && !pos.prevSubstitute.empty() &&
         pos.prevSubstitute == match_.leftMatch) ||
        (pos.prevRightMatch.size() >= 2 && pos.prevRightMatch == match_.substitute && !pos.prevSubstitute.empty() &&
         pos.prevSubstitute == match_.rightMatch)) {
        pos.prevLeftMatch.clear();
        pos.prevRightMatch.clear();
        pos.prevSubstitute.clear();
        return Stage::Ending;
    }
    pos.prevLeftMatch = match_.leftMatch;
    pos.prevRightMatch = match_.rightMatch;
    pos.prevSubstitute = match_.substitute;
    clearMatches();
    form_.newForm.clear();
    ruleTag.clear();
    const std::string pair = pair_.firstWord + " + " + pair_.secondWord;
    // The s that 8.3.34 or 8.3.36 makes of the visarga can bring back the typed pair (rāmas + ca);
    // 8.2.66 no longer sees that s, so the pair goes on to 8.4.40 instead of being a repeat.
    const bool newS = made_.sFromVisarga &&
                      (sutraIs(passes_.lastRuleSutra, kSutra8_3_34) || sutraIs(passes_.lastRuleSutra, kSutra8_3_36));
    // Likewise the am that 7.1.24 gives for the accusative's am brings back the pair (phala + am):
    // it goes on to 6.1.107 (phalam).
    const bool newAm = made_.neuterAm && sutraIs(passes_.lastRuleSutra, kSutra7_1_24);
    // A step of a sandhi that left its pair as it stood (6.4.137 keeping the a of brahman + ā) was
    // no visit of the pair that brought it back: the pair goes on to be joined.
    for (int i = newS || newAm ? 0 : detailCount(); i >= 1; --i) {
        const SiddhiStep& r = steps_.detail[static_cast<std::size_t>(i)];
        if (!pair_.shabdaMode && r.samyoga == r.rupaSiddhi)
            continue;
        if (r.samyoga == pair && !r.rupaSiddhi.empty()) {
            passes_.repeatSeen = true;
            break;
        }
        if (pair_.shabdaMode && r.sl == "A1")
            break;
    }
    return passes_.repeatSeen ? Stage::AfterPass : Stage::CycleStart;
}

// The derivation repeats itself: the parts are joined into the form, with the optional
// form after it.
Derivation::Stage Derivation::closeOnRepeat() {
    passes_.lastAppliedSutra.clear();
    steps_.stepNum = 1;
    steps_.curStepLabel = letter(steps_.stepLetter) + "1";
    setDetailCell(0, steps_.curStepLabel);
    std::string joined;
    if (passes_.pendingTails.empty()) {
        setDetailCell(1, form_.equation);
        joined = noPlusBlank(form_.equation);
        setDetailCell(4, joined);
    } else {
        if (trim(passes_.pendingTails.back()).empty() && passes_.pendingTails.size() > 1)
            passes_.pendingTails.push_back(passes_.pendingTails[passes_.pendingTails.size() - 2]);
        const int n = plusCount(form_.equation);
        if (n == 1) {
            setDetailCell(1, form_.equation);
            joined = noPlusBlank(form_.equation);
            if (joined.empty())
                dropLastStep();
            else
                setDetailCell(4, joined);
        } else if (n >= 2) {
            const int q = nthPlus(form_.equation, 2);
            std::string l = trim(left(form_.equation, q - 1));
            const std::string r = trim(after(form_.equation, q));
            setDetailCell(1, r == lastTail() ? l + " + " + r : form_.equation);
            l = noPlusBlank(l);
            setDetailCell(4, l + " + " + r);
            setDetailCell(0, " ");
            ++steps_.stepLetter;
            steps_.stepNum = 1;
            steps_.curStepLabel = letter(steps_.stepLetter) + "1";
            setDetailCell(0, steps_.curStepLabel);
            setDetailCell(1, l + " + " + r);
            joined = noPlusBlank(l + r);
            setDetailCell(4, joined);
        }
    }
    if (!form_.optionalForm.empty()) {
        joined = joined + ", " + noPlusBlank(form_.optionalForm);
        form_.optionalForm.clear();
        form_.equation = joined;
    }
    form_.resultForm = joined.empty() ? form_.equation : joined;
    dropAllEndingsMark();
    passes_.repeatSeen = false;
    passes_.lastAppliedSutra.clear();
    return Stage::Ending;
}

// Joins the first two parts of the equation; a join that leaves more parts goes on to
// joinFrom.
Derivation::Stage Derivation::joinParts(DriverPosition& pos) {
    passes_.idlePasses = 0;
    if (detailCount() > 0 && steps_.detail.back().sl != " ")
        setDetailCell(0, " ");
    if (!hasPlus(form_.equation))
        return Stage::Finish;
    steps_.stepNum = 1;
    steps_.curStepLabel = letter(steps_.stepLetter) + "1";
    form_.equation = joinFirstPair(form_.equation);
    if (!hasPlus(form_.equation))
        return Stage::RewriteJoin;
    pos.joinPlus = 0;
    return joinFrom(pos);
}

// Takes the next pair from the equation at the plus the join starts from (or from the
// form an it-marker step kept) and records the join.
Derivation::Stage Derivation::joinFrom(DriverPosition& pos) {
    const int p = pos.joinPlus > 0 ? pos.joinPlus : instr(form_.equation, "+");
    if (!it_.savedItForm.empty() && !it_.savedItEquation.empty()) {
        form_.equation = trim(it_.savedItEquation);
        steps_.stepLabelList.clear();
        it_.savedItForm.clear();
        it_.savedItEquation.clear();
        it_.savedItKey.clear();
        if (!form_.equation.empty() && form_.equation.back() == '+')
            form_.equation.pop_back();
        const int q = nthPlus(form_.equation, 2);
        const int p1 = instr(form_.equation, "+");
        if (q > 0) {
            pair_.firstWord = left(form_.equation, q - 1);
            const int next = instr(form_.equation, "+", q + 1);
            pair_.secondWord = next ? form_.equation.substr(q, next - q - 1) : after(form_.equation, q);
            form_.equation = joinFirstPair(form_.equation);
        } else if (p1 > 0) {
            pair_.firstWord = left(form_.equation, p1 - 1);
            pair_.secondWord = after(form_.equation, p1);
        } else {
            pair_.firstWord = form_.equation;
            pair_.secondWord.clear();
        }
    } else if (p > 0) {
        pair_.firstWord = left(form_.equation, p - 1);
        const int next = instr(form_.equation, "+", p + 1);
        pair_.secondWord = next ? form_.equation.substr(p, next - p - 1) : after(form_.equation, p);
        form_.equation = joinFirstPair(form_.equation);
    }
    pair_.firstWord = noPlusBlank(pair_.firstWord);
    pair_.secondWord = noPlusBlank(pair_.secondWord);
    if (hasPlus(form_.equation)) {
        std::string head, tail;
        headAndTail(form_.equation, head, tail);
        passes_.pendingTails.push_back(tail.empty() ? std::string(" ") : tail);
        passes_.pendingHeads.push_back(head);
        setDetailCell(4, form_.equation);
        steps_.stepNum = 1;
        steps_.curStepLabel = letter(steps_.stepLetter) + "1";
        setDetailCell(0, " ");
        ++steps_.stepLetter;
    }
    pos.joinPlus = 0;
    return Stage::Compare;
}

// Records the step that joined the last two parts of a sandhi.
Derivation::Stage Derivation::writeJoinStep() {
    form_.equation = removeChars(form_.equation, "()");
    if (!pair_.shabdaMode) {
        const SiddhiStep* beforeLast = detailCount() >= 2 ? &steps_.detail[steps_.detail.size() - 2] : nullptr;
        const std::string pairText = passes_.pendingHeads.empty()
                                         ? pair_.firstWord + " + " + pair_.secondWord
                                         : (trim(lastTail()).empty() ? lastHead() : lastHead() + " + " + lastTail());
        if (beforeLast && !beforeLast->samyoga.empty() && beforeLast->rupaSiddhi.empty()) {
            dropLastStep();
            dropLastStep();
            setDetailCell(0, letter(steps_.stepLetter - 1) + std::to_string(steps_.stepNum));
            setDetailCell(1, passes_.pendingHeads.empty() ? pairText : lastHead() + " + " + lastTail());
        } else {
            setDetailCell(0, steps_.curStepLabel);
            setDetailCell(1, pairText);
        }
        setDetailCell(4, form_.equation);
        steps_.stepNum = 1;
        setDetailCell(0, " ");
        ++steps_.stepLetter;
    }
    return Stage::Finish;
}

// The equation is one form: with the optional form after it; a changed form goes through
// the table again.
Derivation::Stage Derivation::finishForm() {
    if (detailCount() < 1)
        form_.equation.clear();
    if (form_.equation == pair_.firstWord + pair_.secondWord && !form_.resultAmpTail.empty() &&
        !pair_.secondWord.empty())
        form_.equation = form_.ampTailAtEnd ? form_.equation + form_.resultAmpTail
                                            : pair_.firstWord + form_.resultAmpTail + pair_.secondWord;
    if (!form_.optionalForm.empty()) {
        std::string alt = form_.optionalForm;
        const std::size_t lastPlus = alt.rfind('+');
        if (lastPlus != std::string::npos) {
            if (form_.optionalMark)
                alt[lastPlus] = '\'';
            else
                alt.erase(lastPlus, 1);
        }
        form_.equation += ", " + noPlusBlank(alt);
        form_.optionalForm.clear();
    }
    form_.resultForm = form_.equation;
    if (form_.equation != pair_.firstWord && !has(form_.equation, ',')) {
        pair_.firstWord = form_.equation;
        pair_.secondWord.clear();
        passes_.lastAppliedSutra.clear();
        passes_.pendingHeads.push_back(form_.equation);
        passes_.pendingTails.push_back(" ");
        clearMatches();
        return Stage::CycleStart;
    }
    return Stage::Ending;
}

// No rule applies to the pair: it is written together and tried again, or, in a sandhi
// with nothing to join, the sandhi is not found.
Derivation::Stage Derivation::endWithoutProgress(DriverPosition& pos) {
    if (!pair_.shabdaMode && !pair_.firstWord.empty() && !pair_.secondWord.empty()) {
        steps_.stepNum = 1;
        setDetailCell(0, letter(steps_.stepLetter) + "1");
        setDetailCell(1, pair_.firstWord + " + " + pair_.secondWord);
        pair_.firstWord += pair_.secondWord;
        pair_.secondWord.clear();
        setDetailCell(4, pair_.firstWord);
        setDetailCell(0, " ");
        ++steps_.stepLetter;
        passes_.pendingHeads.push_back(pair_.firstWord);
        passes_.pendingTails.push_back(" ");
        passes_.lastAppliedSutra.clear();
        clearMatches();
        return Stage::CycleStart;
    }
    if (pair_.shabdaMode && !pair_.firstWord.empty() && !pair_.secondWord.empty()) {
        if (pair_.firstWord == pos.prevFirst && pair_.secondWord == pos.prevSecond) {
            pair_.firstWord += pair_.secondWord;
            pair_.secondWord.clear();
        }
        pos.prevFirst = pair_.firstWord;
        pos.prevSecond = pair_.secondWord;
        passes_.pendingHeads.push_back(pair_.firstWord);
        passes_.pendingTails.push_back(" ");
        clearMatches();
        return Stage::Pass;
    }
    if (pair_.shabdaMode) {
        dropAllEndingsMark();
        form_.equation = pair_.firstWord;
        form_.resultForm = pair_.firstWord;
    } else if (form_.shownResult.empty() && natvaMakesAForm()) {
        // Joined inside one word, the pair is changed by natva alone (brahman + ā is brahmaṇā):
        // the joined word is the form, and the close writes natva's step.
        form_.equation = pair_.firstWord;
        form_.resultForm = pair_.firstWord;
    } else if (form_.shownResult.empty()) {
        form_.resultForm.clear();
        form_.shownResult = std::string(kSandhiNotFound);
        form_.sandhiNotFound = true;
    }
    return Stage::Ending;
}

} // namespace morvena
