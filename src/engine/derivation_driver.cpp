// The driver of a derivation: passes of the whole rule table over the current pair, and the
// state machine between passes that splits the equation into the next pair, notices repeats
// and joins the parts when no rule applies any more.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

#include <string>

namespace morvena {

using namespace derivation_detail;

// ---------------------------------------------------------------------------------------------
// The derivation driver.

void Derivation::applySutraTable() {
    const std::vector<SutraRule>& rules = rules_.rules;
    if (quickLooks_.size() != rules.size()) {
        quickLooks_.clear();
        quickLooks_.reserve(rules.size());
        for (const SutraRule& rule : rules)
            quickLooks_.push_back(fittingQuickLook(rule));
    }
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const SutraRule& rule = rules[i];
        if (asNoun && rule.left.find("@sarvanama") != std::string::npos)
            continue;
        // A rule whose patterns cannot fit the pair is not loaded at all.
        if (!fullSearch && quickLooks_[i] && quickReject(rule, *quickLooks_[i]))
            continue;
        loadRule(rule);
        applySutraFull();
    }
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
    return trim(left(eq, p - 1)) + trim(after(eq, p));
}
std::string stripPlusEnds(std::string s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+')
        s.erase(0, 1);
    if (!s.empty() && s.back() == '+')
        s.pop_back();
    return trim(s);
}
// Cuts an equation at every "+": the first two parts are the head, the rest the tail.
void headAndTail(const std::string& eq, std::string& head, std::string& tail) {
    const std::vector<std::string> parts = splitAt(eq, '+');
    head = trim(parts[0]) + (parts.size() > 1 ? " + " + trim(parts[1]) : std::string());
    tail.clear();
    for (std::size_t i = 2; i < parts.size(); ++i) {
        if (i > 2)
            tail += " + ";
        tail += trim(parts[i]);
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
        if (++transitions > kMaxStages || equation.size() > kMaxEquation) {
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
    if (endingNum < 1) {
        stepLetter = 65;
        shortRowLetter = 65;
    }
    padaAnswers_.clear();
    pendingHeads.clear();
    pendingTails.clear();
    idlePasses = 0;
    padaCondWord.clear();
    leftPadaCond.clear();
    rightPadaCond.clear();
    repeatSeen = false;
    lastAppliedSutra.clear();
    optionalMark = false;
    supClassList.clear();
    newForm.clear();
    savedItForm.clear();
    itFormUsed = false;
    entryFirstWord = firstWord;
    ruleHistory.clear();
}

// The pass cap or the length cap stopped the derivation: what it held, written together.
void Derivation::stopAtCap() {
    stoppedByCap = true;
    std::string form = noPlusBlank(equation);
    if (form.empty())
        form = firstWord + secondWord;
    equation = form;
    resultForm = form;
}

void Derivation::clearMatches() {
    leftRest.clear();
    leftMatch.clear();
    substitute.clear();
    rightMatch.clear();
    rightRest.clear();
}

std::string Derivation::lastHead() const { return lastOf(pendingHeads); }
std::string Derivation::lastTail() const { return lastOf(pendingTails); }

// Starts a cycle of passes: no rule has applied yet in it.
Derivation::Stage Derivation::beginCycle() {
    ruleSutraNum.clear();
    lastAppliedSutra.clear();
    if (stepLetter >= 90)
        stepLetter = 65;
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
    if (repeatSeen)
        return Stage::GroupClose;
    if (checkSutraFound())
        return Stage::IdlePass;
    return Stage::Separator;
}

// A pass in which no rule applied: the first time the pair is compared again or its
// parts joined; after that the equation is tidied and its parts are joined.
Derivation::Stage Derivation::afterIdlePass(DriverPosition& pos) {
    if (idlePasses < 1) {
        if (!newForm.empty() || !hasPlus(equation)) {
            ++idlePasses;
            return Stage::Compare;
        } else if (plusCount(equation) >= 2) {
            const int q = nthPlus(equation, 2);
            equation = trim(replaceAll(removeChars(left(equation, q - 1), "+ ") + after(equation, q - 1), "  ", " "));
            return Stage::Normalise;
        } else if (!pendingTails.empty() && !trim(pendingTails.back()).empty()) {
            ++idlePasses;
            return Stage::Compare;
        } else {
            pos.joinPlus = 0;
            return Stage::Join;
        }
    }
    if (!lastRuleSutra.empty() && lastRuleSutra == pos.prevRule) {
        pos.joinPlus = 0;
        return Stage::Join;
    }
    if (lastRuleSutra.empty() && !pendingTails.empty() && trim(pendingTails.back()).empty() && lastHead() == equation) {
        pos.joinPlus = 0;
        return Stage::Join;
    }
    pos.prevRule = lastRuleSutra;
    lastRuleSutra.clear();
    if (equation.empty()) {
        return Stage::EndNoProgress;
    }
    if (!pendingHeads.empty() && !pendingTails.empty() && lastTail() != " ") {
        const std::string joined = lastHead() + " + " + lastTail();
        if (joined != equation)
            equation = joined;
        else if (idlePasses > 1)
            equation = noPlusBlank(lastHead()) + " + " + lastTail();
    }
    if (pendingHeads.empty() || pendingTails.empty() || lastTail() != " ") {
        equation = trim(equation);
        if (!equation.empty() && equation.back() == '+') {
            if (!substitute.empty() || pendingTails.empty()) {
                equation = left(equation, static_cast<int>(equation.size()) - 2);
            } else {
                stepNum = 1;
                curStepLabel = letter(stepLetter) + "1";
                setDetailCell(0, curStepLabel);
                setDetailCell(1, equation);
            }
        } else if (hasPlus(equation)) {
            stepNum = 1;
            curStepLabel = letter(stepLetter) + "1";
            setDetailCell(0, curStepLabel);
            setDetailCell(1, equation);
        }
    }
    equation = stripPlusEnds(equation);
    if (plusCount(equation) >= 2) {
        pos.joinPlus = nthPlus(equation, 2);
        return Stage::JoinStep4;
    }
    pos.joinPlus = 0;
    return Stage::Join;
}

// Closes the group of steps of the last cycle with a blank row; the next group takes the
// next letter.
Derivation::Stage Derivation::separateSteps() {
    idlePasses = 0;
    if (detailCount() > 0 && detail.back().sl != " ") {
        setDetailCell(0, " ");
        ++stepLetter;
    }
    return Stage::Normalise;
}

// Tidies the ends of the equation (taking back the equation a rule of 8.2 to 8.4 held),
// then splits it into the next pair, or joins or ends it.
Derivation::Stage Derivation::normaliseEquation(DriverPosition& pos) {
    if (!heldEquation.empty() && inTripadi(lastRuleNumber)) {
        equation = heldEquation;
        heldEquation.clear();
    }
    equation = trim(equation);
    if (!equation.empty() && equation.front() == '+')
        equation.erase(0, 1);
    if (!equation.empty() && equation.back() == '+')
        equation.pop_back();
    if (!equation.empty() && equation.back() == ' ')
        equation.pop_back();
    if (hasPlus(equation))
        return Stage::Split;
    if (equation.size() <= 1)
        return Stage::Ending;
    pos.joinPlus = 0;
    return Stage::Join;
}

// Cuts the equation into the next pair of words; the parts after the pair wait behind
// it in the pending heads and tails.
Derivation::Stage Derivation::splitEquation() {
    int p = instr(equation, "+");
    bool wordsSet = false;
    if (!savedItForm.empty() && !savedItEquation.empty()) {
        equation = trim(savedItEquation);
        stepLabelList.clear();
        savedItForm.clear();
        savedItEquation.clear();
        savedItKey.clear();
        if (!equation.empty() && equation.back() == '+')
            equation.pop_back();
        p = instr(equation, "+");
        if (p == 0) {
            firstWord = equation;
            secondWord.clear();
            wordsSet = true;
        }
    }
    if (!wordsSet) {
        firstWord = left(equation, p - 1);
        const int next = instr(equation, "+", p + 1);
        secondWord = next ? equation.substr(p, next - p - 1) : after(equation, p);
    }
    firstWord = noPlusBlank(firstWord);
    secondWord = noPlusBlank(secondWord);
    if (hasPlus(equation)) {
        std::string head, tail;
        headAndTail(equation, head, tail);
        if (!tail.empty())
            pendingTails.push_back(tail);
        else if (ruleOperator != "=" || !substitute.empty())
            pendingTails.push_back(" ");
        else
            pendingTails.push_back(pendingTails.empty() ? std::string(" ") : pendingTails.back());
        pendingHeads.push_back(head);
    }
    return Stage::Compare;
}

// Compares the new pair with the pairs before it: a pair seen three times, a substitute
// swapped back and forth, or a pair already recorded ends the cycles.
Derivation::Stage Derivation::compareWithPrevious(DriverPosition& pos) {
    if (firstWord == pos.prevFirst && secondWord == pos.prevSecond) {
        if (pos.prevFirst == pos.prev2First && pos.prevSecond == pos.prev2Second) {
            if (!hasPlus(equation)) {
                return Stage::Normalise;
            }
            if (plusCount(equation) == 1) {
                repeatSeen = true;
                return Stage::GroupClose;
            }
            const SiddhiStep* last = detailCount() > 0 ? &detail.back() : nullptr;
            const SiddhiStep* beforeLast = detailCount() > 1 ? &detail[detail.size() - 2] : nullptr;
            if (last && !last->samyoga.empty() && last->samyoga == equation) {
            } else if (last && last->samyoga.empty() && beforeLast && beforeLast->samyoga == equation) {
                if (!trim(lastTail()).empty())
                    equation = firstWord + secondWord + " + " + lastTail();
                else
                    equation = noPlusBlank(equation);
            } else {
                stepNum = 1;
                setDetailCell(0, letter(stepLetter) + "1");
                setDetailCell(1, equation);
                ++stepLetter;
                equation = joinFirstPair(equation);
                setDetailCell(4, equation);
            }
            repeatSeen = true;
            return Stage::GroupClose;
        }
        pos.prev2First = pos.prevFirst;
        pos.prev2Second = pos.prevSecond;
    }
    pos.prevFirst = firstWord;
    pos.prevSecond = secondWord;
    stepNum = 0;
    if ((pos.prevLeftMatch.size() >= 2 && pos.prevLeftMatch == substitute && !pos.prevSubstitute.empty() &&
         pos.prevSubstitute == leftMatch) ||
        (pos.prevRightMatch.size() >= 2 && pos.prevRightMatch == substitute && !pos.prevSubstitute.empty() &&
         pos.prevSubstitute == rightMatch)) {
        pos.prevLeftMatch.clear();
        pos.prevRightMatch.clear();
        pos.prevSubstitute.clear();
        return Stage::Ending;
    }
    pos.prevLeftMatch = leftMatch;
    pos.prevRightMatch = rightMatch;
    pos.prevSubstitute = substitute;
    clearMatches();
    newForm.clear();
    ruleTag.clear();
    const std::string pair = firstWord + " + " + secondWord;
    // The s that 8.3.34 or 8.3.36 makes of the visarga can bring back the typed pair (rāmas + ca);
    // 8.2.66 no longer sees that s, so the pair goes on to 8.4.40 instead of being a repeat.
    const bool newS = sFromVisarga_ && (sutraIs(lastRuleSutra, kSutra8_3_34) || sutraIs(lastRuleSutra, kSutra8_3_36));
    for (int i = newS ? 0 : detailCount(); i >= 1; --i) {
        const SiddhiStep& r = detail[static_cast<std::size_t>(i)];
        if (r.samyoga == pair && !r.rupaSiddhi.empty()) {
            repeatSeen = true;
            break;
        }
        if (shabdaMode && r.sl == "A1")
            break;
    }
    return repeatSeen ? Stage::AfterPass : Stage::CycleStart;
}

// The derivation repeats itself: the parts are joined into the form, with the optional
// form after it.
Derivation::Stage Derivation::closeOnRepeat() {
    lastAppliedSutra.clear();
    stepNum = 1;
    curStepLabel = letter(stepLetter) + "1";
    setDetailCell(0, curStepLabel);
    std::string joined;
    if (pendingTails.empty()) {
        setDetailCell(1, equation);
        joined = noPlusBlank(equation);
        setDetailCell(4, joined);
    } else {
        if (trim(pendingTails.back()).empty() && pendingTails.size() > 1)
            pendingTails.push_back(pendingTails[pendingTails.size() - 2]);
        const int n = plusCount(equation);
        if (n == 1) {
            setDetailCell(1, equation);
            joined = noPlusBlank(equation);
            if (joined.empty())
                dropLastStep();
            else
                setDetailCell(4, joined);
        } else if (n >= 2) {
            const int q = nthPlus(equation, 2);
            std::string l = trim(left(equation, q - 1));
            const std::string r = trim(after(equation, q));
            setDetailCell(1, r == lastTail() ? l + " + " + r : equation);
            l = noPlusBlank(l);
            setDetailCell(4, l + " + " + r);
            setDetailCell(0, " ");
            ++stepLetter;
            stepNum = 1;
            curStepLabel = letter(stepLetter) + "1";
            setDetailCell(0, curStepLabel);
            setDetailCell(1, l + " + " + r);
            joined = noPlusBlank(l + r);
            setDetailCell(4, joined);
        }
    }
    if (!optionalForm.empty()) {
        joined = joined + ", " + noPlusBlank(optionalForm);
        optionalForm.clear();
        equation = joined;
    }
    resultForm = joined.empty() ? equation : joined;
    dropAllEndingsMark();
    repeatSeen = false;
    lastAppliedSutra.clear();
    return Stage::Ending;
}

// Joins the first two parts of the equation; a join that leaves more parts goes on to
// joinFrom.
Derivation::Stage Derivation::joinParts(DriverPosition& pos) {
    idlePasses = 0;
    if (detailCount() > 0 && detail.back().sl != " ")
        setDetailCell(0, " ");
    if (!hasPlus(equation))
        return Stage::Finish;
    stepNum = 1;
    curStepLabel = letter(stepLetter) + "1";
    equation = joinFirstPair(equation);
    if (!hasPlus(equation))
        return Stage::RewriteJoin;
    pos.joinPlus = 0;
    return joinFrom(pos);
}

// Takes the next pair from the equation at the plus the join starts from (or from the
// form an it-marker step kept) and records the join.
Derivation::Stage Derivation::joinFrom(DriverPosition& pos) {
    const int p = pos.joinPlus > 0 ? pos.joinPlus : instr(equation, "+");
    if (!savedItForm.empty() && !savedItEquation.empty()) {
        equation = trim(savedItEquation);
        stepLabelList.clear();
        savedItForm.clear();
        savedItEquation.clear();
        savedItKey.clear();
        if (!equation.empty() && equation.back() == '+')
            equation.pop_back();
        const int q = nthPlus(equation, 2);
        const int p1 = instr(equation, "+");
        if (q > 0) {
            firstWord = left(equation, q - 1);
            const int next = instr(equation, "+", q + 1);
            secondWord = next ? equation.substr(q, next - q - 1) : after(equation, q);
            equation = joinFirstPair(equation);
        } else if (p1 > 0) {
            firstWord = left(equation, p1 - 1);
            secondWord = after(equation, p1);
        } else {
            firstWord = equation;
            secondWord.clear();
        }
    } else if (p > 0) {
        firstWord = left(equation, p - 1);
        const int next = instr(equation, "+", p + 1);
        secondWord = next ? equation.substr(p, next - p - 1) : after(equation, p);
        equation = joinFirstPair(equation);
    }
    firstWord = noPlusBlank(firstWord);
    secondWord = noPlusBlank(secondWord);
    if (hasPlus(equation)) {
        std::string head, tail;
        headAndTail(equation, head, tail);
        pendingTails.push_back(tail.empty() ? std::string(" ") : tail);
        pendingHeads.push_back(head);
        setDetailCell(4, equation);
        stepNum = 1;
        curStepLabel = letter(stepLetter) + "1";
        setDetailCell(0, " ");
        ++stepLetter;
    }
    pos.joinPlus = 0;
    return Stage::Compare;
}

// Records the step that joined the last two parts of a sandhi.
Derivation::Stage Derivation::writeJoinStep() {
    equation = removeChars(equation, "()");
    if (!shabdaMode) {
        const SiddhiStep* beforeLast = detailCount() >= 2 ? &detail[detail.size() - 2] : nullptr;
        const std::string pairText = pendingHeads.empty()
                                         ? firstWord + " + " + secondWord
                                         : (trim(lastTail()).empty() ? lastHead() : lastHead() + " + " + lastTail());
        if (beforeLast && !beforeLast->samyoga.empty() && beforeLast->rupaSiddhi.empty()) {
            dropLastStep();
            dropLastStep();
            setDetailCell(0, letter(stepLetter - 1) + std::to_string(stepNum));
            setDetailCell(1, pendingHeads.empty() ? pairText : lastHead() + " + " + lastTail());
        } else {
            setDetailCell(0, curStepLabel);
            setDetailCell(1, pairText);
        }
        setDetailCell(4, equation);
        stepNum = 1;
        setDetailCell(0, " ");
        ++stepLetter;
    }
    return Stage::Finish;
}

// The equation is one form: with the optional form after it; a changed form goes through
// the table again.
Derivation::Stage Derivation::finishForm() {
    if (detailCount() < 1)
        equation.clear();
    if (equation == firstWord + secondWord && !resultAmpTail.empty() && !secondWord.empty())
        equation = firstWord + resultAmpTail + secondWord;
    if (!optionalForm.empty()) {
        std::string alt = optionalForm;
        const std::size_t lastPlus = alt.rfind('+');
        if (lastPlus != std::string::npos) {
            if (optionalMark)
                alt[lastPlus] = '\'';
            else
                alt.erase(lastPlus, 1);
        }
        equation += ", " + noPlusBlank(alt);
        optionalForm.clear();
    }
    resultForm = equation;
    if (equation != firstWord && !has(equation, ',')) {
        firstWord = equation;
        secondWord.clear();
        lastAppliedSutra.clear();
        pendingHeads.push_back(equation);
        pendingTails.push_back(" ");
        clearMatches();
        return Stage::CycleStart;
    }
    return Stage::Ending;
}

// No rule applies to the pair: it is written together and tried again, or, in a sandhi
// with nothing to join, the sandhi is not found.
Derivation::Stage Derivation::endWithoutProgress(DriverPosition& pos) {
    if (!shabdaMode && !firstWord.empty() && !secondWord.empty()) {
        stepNum = 1;
        setDetailCell(0, letter(stepLetter) + "1");
        setDetailCell(1, firstWord + " + " + secondWord);
        firstWord += secondWord;
        secondWord.clear();
        setDetailCell(4, firstWord);
        setDetailCell(0, " ");
        ++stepLetter;
        pendingHeads.push_back(firstWord);
        pendingTails.push_back(" ");
        lastAppliedSutra.clear();
        clearMatches();
        return Stage::CycleStart;
    }
    if (shabdaMode && !firstWord.empty() && !secondWord.empty()) {
        if (firstWord == pos.prevFirst && secondWord == pos.prevSecond) {
            firstWord += secondWord;
            secondWord.clear();
        }
        pos.prevFirst = firstWord;
        pos.prevSecond = secondWord;
        pendingHeads.push_back(firstWord);
        pendingTails.push_back(" ");
        clearMatches();
        return Stage::Pass;
    }
    if (shabdaMode) {
        dropAllEndingsMark();
        equation = firstWord;
        resultForm = firstWord;
    } else if (shownResult_.empty()) {
        resultForm.clear();
        shownResult_ = std::string(kSandhiNotFound);
        sandhiNotFound_ = true;
    }
    return Stage::Ending;
}

} // namespace morvena
