// Recording the steps of a derivation: the detail row of each applied rule with its label
// (A1, A2, B1 ...), which steps count towards the final form, and the cells of the detail and
// brief grids.

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

namespace morvena {

using namespace derivation_detail;

// ---------------------------------------------------------------------------------------------
// Recording an applied rule.

void Derivation::recordStep() {
    if (stepCountsForForm())
        labelCountedStep();
    resultForm = newForm;
    dropAllEndingsMark();
    if (sameRuleJustRecorded())
        return;
    advanceStepLabel();
    writeStepRecord();
}

// Whether the step counts towards the final form. A rule of the tripādī counts only as the first
// step of its group; the equation it made is held until the group is closed.
bool Derivation::stepCountsForForm() {
    if (stepNum <= 1 && lastStepLetter != stepLetter) {
        savedItKey.clear();
        savedItForm.clear();
        savedItEquation.clear();
    }
    if (shabdaMode && lastStepLetter > 64 && lastStepLetter + 1 < stepLetter)
        stepLetter = lastStepLetter + 1;
    if (!inTripadi(lastRuleNumber))
        return true;
    // In a sandhi 8.2.39 on a final stop is a step like any other of 8.2 (its change is shown and
    // ticked); on a word in s, and in the declension, it keeps its hold.
    if (lastRuleNumber == numberOf(kSutra8_2_39) && (shabdaMode || endsWith(firstWord, "s"))) {
        if (firstWord.empty())
            return true;
        if (endsWith(firstWord, "s")) {
            holdAfterS = true;
            return false;
        }
        if (lastStepLetter >= stepLetter || stepNum != 1)
            return false;
        heldEquation = equation;
        return true;
    }
    if (lastStepLetter < stepLetter) {
        heldEquation = equation;
        return true;
    }
    if (holdAfterS) {
        heldEquation = equation;
        holdAfterS = false;
        return true;
    }
    return false;
}

// Gives a counted step its label in the list of the final derivation's steps; of two steps on the
// same sounds the one on the longer text is kept (the it-marker form of an ending).
void Derivation::labelCountedStep() {
    const bool itVariant = !keptItForm.empty() && endingHasItFlag;
    if (itVariant) {
        lastStepLetter = 0;
        if (shownRight.empty())
            shownRight = secondWord;
    }
    if (shownLeft.empty())
        shownLeft = "*";
    const std::string a = leftCondHit.empty() ? shownLeft : firstWord;
    const std::string b = rightCondHit.empty() ? shownRight : secondWord;
    const std::string stepKey = removeChars(a + b, "{}+() ");
    if (savedItKey.size() > stepKey.size()) {
        stepLabelList += "," + letter(stepLetter) + std::to_string(stepNum + 1);
    } else {
        savedItKey = stepKey;
        savedItForm = itVariant ? keptItForm : secondWord;
        savedItEquation = equation;
        if (equation.empty()) {
            savedItForm.clear();
            secondWord.clear();
        } else {
            if (!itVariant && lastStepLetter == stepLetter) {
                stepLabelList = replaceAll(stepLabelList, "," + letter(stepLetter), ",");
                if (!stepLabels.empty() && startsWith(stepLabels.back(), letter(stepLetter)))
                    stepLabels.pop_back();
            }
            std::string label;
            if (!itVariant && lowerAscii(ruleOperator) == "x" && stepNum > 1) {
                if (detailCount() > 1) {
                    const SiddhiStep& prev = detail[detail.size() - 2];
                    savedItEquation = prev.rupaSiddhi;
                    label = prev.sl;
                }
            } else {
                label = letter(stepLetter) + std::to_string(lastStepLetter == stepLetter ? stepNum + 1 : 1);
            }
            if (!label.empty()) {
                stepLabelList += "," + label;
                stepLabels.push_back(label);
            }
        }
    }
    if (itVariant)
        keptItForm.clear();
}

// The mark of the class of every ending ("00") is dropped once the ending being derived has been
// named by a class.
void Derivation::dropAllEndingsMark() {
    if (endingNum > 0 && (has(supClassList, "," + std::to_string(endingNum) + ",") || has(supClassList, ",00")))
        supClassList = replaceAll(supClassList, ",00", "");
}

// The same sūtra is the last step written in this group: it is not written again.
bool Derivation::sameRuleJustRecorded() const {
    for (int i = detailCount(); i >= 1 && detailCount() > 1; --i) {
        const SiddhiStep& r = detail[static_cast<std::size_t>(i)];
        if (!r.ref.empty() || !r.rupaSiddhi.empty()) {
            const std::string& value = r.ref.empty() ? r.rupaSiddhi : r.ref;
            return value == stepSutraNum && stepNum > 1;
        }
    }
    return false;
}

// The label of the step: the next number in the group of the current letter.
void Derivation::advanceStepLabel() {
    if (lastStepLetter == stepLetter)
        ++stepNum;
    else
        stepNum = 1;
    lastStepLetter = stepLetter;
    if (detailCount() > 0) {
        const std::string& sl = detail.back().sl;
        if (sl == letter(stepLetter) + std::to_string(stepNum))
            ++stepNum;
        if (shabdaMode && sl == " ")
            stepNum = 1;
    }
    curStepLabel = letter(stepLetter) + std::to_string(stepNum);
}

// Writes the detail row of the applied rule: the pair, the rule as written, the rule with the
// sounds it matched, the form it made and the sūtra.
void Derivation::writeStepRecord() {
    SiddhiStep rec;
    rec.sl = curStepLabel;
    if (!optionalForm.empty()) {
        rec.optional = true;
        if (stepNum > 1)
            optionalMark = true;
    }
    if (pendingHeads.empty()) {
        if (secondWord.empty() && !rightRest.empty())
            secondWord = rightMatch.empty() ? rightRest : rightMatch + " + " + rightRest;
        rec.samyoga = firstWord + " + " + secondWord;
        rec.rupaSiddhi = equation;
    } else {
        rec.samyoga = pendingHeads.back() + " + " + pendingTails.back();
        equation = trim(equation);
        std::string rs = trim(equation);
        if (!rs.empty() && rs.back() == '+') {
            rs.pop_back();
            rs = trim(rs);
        }
        rec.rupaSiddhi = rs;
    }
    if (shownRight.empty())
        shownRight = "-";
    if (shownLeft.empty() && startsWith(trim(ruleLeft), "?"))
        shownLeft = "*";
    std::string P = ruleRight;
    if (ruleRight == "#it" && !pendingHeads.empty() && has(pendingHeads.back(), '+')) {
        P = trim(pendingHeads.back().substr(pendingHeads.back().find('+') + 1));
        shownRight = P;
    }
    if (!matchedGender.empty()) {
        if (!has(ruleLeft, '#'))
            rec.rule = "#" + matchedGender + "(" + rulePreCond + ruleLeft + ") + ";
        else
            rec.rule = "#" + matchedGender + "," + rulePreCond + ruleLeft + " + ";
        rec.rule += P + " " + ruleOperator + ruleNearest + " " + ruleResult;
        matchedGender.clear();
    } else if (!rulePreCond.empty()) {
        rec.rule = rulePreCond + "/" + ruleLeft + " + " + P + "  " + ruleOperator + ruleNearest + "  " + ruleResult;
    } else {
        rec.rule = ruleLeft + " + " + P + "  " + ruleOperator + ruleNearest + "  " + ruleResult;
    }
    if (!rulePreCond.empty())
        rec.equation = shownLeft + "/" + ruleLeft + " + " + shownRight + "  " + shownOperator + ruleNearest + "  " + shownSubstitute;
    else
        rec.equation = shownLeft + " + " + shownRight + "  " + shownOperator + ruleNearest + "  " + shownSubstitute;
    rec.ref = stepSutraNum;
    if (currentRule_) {
        rec.skLk = currentRule_->skLk;
        rec.sutraE = currentRule_->textE;
        rec.sutraD = currentRule_->textD;
    }
    detail.push_back(std::move(rec));
}

// ---------------------------------------------------------------------------------------------
// Step records.

namespace {

// Writes one cell of a step grid: column 0 starts a new step, the others fill the last one. A
// blank repeated in the next cell is written once.
void setStepCell(std::vector<SiddhiStep>& steps, std::string& lastText, int column, const std::string& text) {
    if (text == lastText && text == " ")
        return;
    lastText = text;
    if (column == 0) {
        SiddhiStep s;
        s.sl = text;
        steps.push_back(std::move(s));
        return;
    }
    SiddhiStep& r = steps.back();
    switch (column) {
    case 1: r.samyoga = text; break;
    case 2: r.rule = text; break;
    case 3: r.equation = text; break;
    case 4: r.rupaSiddhi = text; break;
    case 5: r.ref = text; break;
    case 6: r.skLk = text; break;
    case 7: r.sutraE = text; break;
    case 8: r.sutraD = text; break;
    default: break;
    }
}

} // namespace

void Derivation::setDetailCell(int column, const std::string& text) {
    setStepCell(detail, lastDetailText, column, text);
}

void Derivation::setShortCell(int column, const std::string& text) {
    setStepCell(brief, lastShortText, column, text);
}

void Derivation::addSiddhiHeadRow(const std::string& samyoga, const std::string& rule, const std::string& eq,
                                  const std::string& rupa, const std::string& ref, const std::string& skLk,
                                  const std::string& sutraE, const std::string& sutraD) {
    stepNum = 1;
    curStepLabel = letter(stepLetter) + "1";
    setDetailCell(0, curStepLabel);
    setDetailCell(1, samyoga);
    setDetailCell(2, rule);
    setDetailCell(3, eq);
    setDetailCell(4, rupa);
    setDetailCell(5, ref);
    setDetailCell(6, skLk);
    setDetailCell(7, sutraE);
    setDetailCell(8, sutraD);
    setDetailCell(0, " ");
    ++stepLetter;
}

void Derivation::dropLastStep() {
    if (detailCount() > 0)
        detail.pop_back();
}

} // namespace morvena
