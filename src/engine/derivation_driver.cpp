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
    for (const SutraRule& rule : rules_.rules) {
        if (asNoun && rule.left.find("@sarvanama") != std::string::npos)
            continue;
        // A rule whose patterns cannot fit the pair is not loaded at all.
        if (!fullSearch && quickReject(rule))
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

void Derivation::runDerivation() {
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

    std::string prevFirst, prevSecond, prev2First, prev2Second;
    std::string prevLeftMatch, prevRightMatch, prevSubstitute, prevRule;
    int joinPlus = 0; // position of the plus Join step 4 starts from (0: the first plus)

    enum class Stage {
        CycleStart, Pass, AfterPass, IdlePass, Separator, Normalise, Split, Compare, GroupClose, Join, JoinStep4,
        RewriteJoin, Finish, EndNoProgress, Ending
    };
    Stage stage = Stage::CycleStart;
    int cycles = 0;
    long transitions = 0;
    auto clearMatches = [this] {
        leftRest.clear();
        leftMatch.clear();
        substitute.clear();
        rightMatch.clear();
        rightRest.clear();
    };
    auto lastHead = [this] { return lastOf(pendingHeads); };
    auto lastTail = [this] { return lastOf(pendingTails); };
    auto capStop = [&] {
        stoppedByCap = true;
        std::string form = noPlusBlank(equation);
        if (form.empty())
            form = firstWord + secondWord;
        equation = form;
        resultForm = form;
        stage = Stage::Ending;
    };

    while (stage != Stage::Ending) {
        if (++transitions > 200000 || equation.size() > kMaxEquation) {
            capStop();
            break;
        }
        switch (stage) {
        case Stage::CycleStart:
            ruleSutraNum.clear();
            lastAppliedSutra.clear();
            if (stepLetter >= 90)
                stepLetter = 65;
            stage = Stage::Pass;
            break;
        case Stage::Pass:
            if (++cycles > Engine::kMaxCycles) {
                capStop();
                break;
            }
            applySutraTable();
            stage = Stage::AfterPass;
            break;
        case Stage::AfterPass:
            if (repeatSeen)
                stage = Stage::GroupClose;
            else if (checkSutraFound())
                stage = Stage::IdlePass;
            else
                stage = Stage::Separator;
            break;
        case Stage::IdlePass:
            if (idlePasses < 1) {
                if (!newForm.empty() || !hasPlus(equation)) {
                    ++idlePasses;
                    stage = Stage::Compare;
                } else if (plusCount(equation) >= 2) {
                    const int q = nthPlus(equation, 2);
                    equation = trim(replaceAll(removeChars(left(equation, q - 1), "+ ") + after(equation, q - 1), "  ", " "));
                    stage = Stage::Normalise;
                } else if (!pendingTails.empty() && !trim(pendingTails.back()).empty()) {
                    ++idlePasses;
                    stage = Stage::Compare;
                } else {
                    joinPlus = 0;
                    stage = Stage::Join;
                }
                break;
            }
            if (!lastRuleSutra.empty() && lastRuleSutra == prevRule) {
                joinPlus = 0;
                stage = Stage::Join;
                break;
            }
            if (lastRuleSutra.empty() && !pendingTails.empty() && trim(pendingTails.back()).empty() && lastHead() == equation) {
                joinPlus = 0;
                stage = Stage::Join;
                break;
            }
            prevRule = lastRuleSutra;
            lastRuleSutra.clear();
            if (equation.empty()) {
                stage = Stage::EndNoProgress;
                break;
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
                joinPlus = nthPlus(equation, 2);
                stage = Stage::JoinStep4;
            } else {
                joinPlus = 0;
                stage = Stage::Join;
            }
            break;
        case Stage::Separator:
            idlePasses = 0;
            if (detailCount() > 0 && detail.back().sl != " ") {
                setDetailCell(0, " ");
                ++stepLetter;
            }
            stage = Stage::Normalise;
            break;
        case Stage::Normalise:
            if (!heldEquation.empty() && lastRuleNumber > 81999) {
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
                stage = Stage::Split;
            else if (equation.size() <= 1)
                stage = Stage::Ending;
            else {
                joinPlus = 0;
                stage = Stage::Join;
            }
            break;
        case Stage::Split: {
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
            stage = Stage::Compare;
            break;
        }
        case Stage::Compare: {
            if (firstWord == prevFirst && secondWord == prevSecond) {
                if (prevFirst == prev2First && prevSecond == prev2Second) {
                    if (!hasPlus(equation)) {
                        stage = Stage::Normalise;
                        break;
                    }
                    if (plusCount(equation) == 1) {
                        repeatSeen = true;
                        stage = Stage::GroupClose;
                        break;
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
                    stage = Stage::GroupClose;
                    break;
                }
                prev2First = prevFirst;
                prev2Second = prevSecond;
            }
            prevFirst = firstWord;
            prevSecond = secondWord;
            stepNum = 0;
            if ((prevLeftMatch.size() >= 2 && prevLeftMatch == substitute && !prevSubstitute.empty() &&
                 prevSubstitute == leftMatch) ||
                (prevRightMatch.size() >= 2 && prevRightMatch == substitute && !prevSubstitute.empty() &&
                 prevSubstitute == rightMatch)) {
                prevLeftMatch.clear();
                prevRightMatch.clear();
                prevSubstitute.clear();
                stage = Stage::Ending;
                break;
            }
            prevLeftMatch = leftMatch;
            prevRightMatch = rightMatch;
            prevSubstitute = substitute;
            clearMatches();
            newForm.clear();
            ruleTag.clear();
            const std::string pair = firstWord + " + " + secondWord;
            // The s that 8.3.34 or 8.3.36 makes of the visarga can bring back the typed pair (rāmas + ca);
            // 8.2.66 no longer sees that s, so the pair goes on to 8.4.40 instead of being a repeat.
            const bool newS = sFromVisarga_ && (lastRuleSutra == "8.3.034" || lastRuleSutra == "8.3.036");
            for (int i = newS ? 0 : detailCount(); i >= 1; --i) {
                const SiddhiStep& r = detail[static_cast<std::size_t>(i)];
                if (r.samyoga == pair && !r.rupaSiddhi.empty()) {
                    repeatSeen = true;
                    break;
                }
                if (shabdaMode && r.sl == "A1")
                    break;
            }
            stage = repeatSeen ? Stage::AfterPass : Stage::CycleStart;
            break;
        }
        case Stage::GroupClose: {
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
            if (endingNum > 0 && (has(supClassList, "," + std::to_string(endingNum) + ",") || has(supClassList, ",00")))
                supClassList = replaceAll(supClassList, ",00", "");
            repeatSeen = false;
            lastAppliedSutra.clear();
            stage = Stage::Ending;
            break;
        }
        case Stage::Join:
            idlePasses = 0;
            if (detailCount() > 0 && detail.back().sl != " ")
                setDetailCell(0, " ");
            if (!hasPlus(equation)) {
                stage = Stage::Finish;
                break;
            }
            stepNum = 1;
            curStepLabel = letter(stepLetter) + "1";
            equation = joinFirstPair(equation);
            if (!hasPlus(equation)) {
                stage = Stage::RewriteJoin;
                break;
            }
            joinPlus = 0;
            [[fallthrough]];
        case Stage::JoinStep4: {
            const int p = joinPlus > 0 ? joinPlus : instr(equation, "+");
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
            joinPlus = 0;
            stage = Stage::Compare;
            break;
        }
        case Stage::RewriteJoin:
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
            stage = Stage::Finish;
            break;
        case Stage::Finish:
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
                stage = Stage::CycleStart;
            } else {
                stage = Stage::Ending;
            }
            break;
        case Stage::EndNoProgress:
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
                stage = Stage::CycleStart;
                break;
            }
            if (shabdaMode && !firstWord.empty() && !secondWord.empty()) {
                if (firstWord == prevFirst && secondWord == prevSecond) {
                    firstWord += secondWord;
                    secondWord.clear();
                }
                prevFirst = firstWord;
                prevSecond = secondWord;
                pendingHeads.push_back(firstWord);
                pendingTails.push_back(" ");
                clearMatches();
                stage = Stage::Pass;
                break;
            }
            if (shabdaMode) {
                if (endingNum > 0 && (has(supClassList, "," + std::to_string(endingNum) + ",") || has(supClassList, ",00")))
                    supClassList = replaceAll(supClassList, ",00", "");
                equation = firstWord;
                resultForm = firstWord;
            } else if (shownResult_.empty()) {
                resultForm.clear();
                shownResult_ = std::string(kSandhiNotFound);
                sandhiNotFound_ = true;
            }
            stage = Stage::Ending;
            break;
        case Stage::Ending:
            break;
        }
    }
    closeDerivation();
}

} // namespace morvena
