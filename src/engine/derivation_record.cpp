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
    form_.resultForm = form_.newForm;
    dropAllEndingsMark();
    if (sameRuleJustRecorded())
        return;
    advanceStepLabel();
    writeStepRecord();
}

// Whether the step counts towards the final form. A rule of the tripādī counts only as the first
// step of its group; the equation it made is held until the group is closed.
bool Derivation::stepCountsForForm() {
    if (steps_.stepNum <= 1 && steps_.lastStepLetter != steps_.stepLetter) {
        it_.savedItKey.clear();
        it_.savedItForm.clear();
        it_.savedItEquation.clear();
    }
    if (pair_.shabdaMode && steps_.lastStepLetter > 64 && steps_.lastStepLetter + 1 < steps_.stepLetter)
        steps_.stepLetter = steps_.lastStepLetter + 1;
    if (!inTripadi(passes_.lastRuleNumber))
        return true;
    // In a sandhi 8.2.39 on a final stop is a step like any other of 8.2 (its change is shown and
    // ticked); on a word in s, and in the declension, it keeps its hold.
    if (passes_.lastRuleNumber == kSutra8_2_39 && (pair_.shabdaMode || endsWith(pair_.firstWord, "s"))) {
        if (pair_.firstWord.empty())
            return true;
        if (endsWith(pair_.firstWord, "s")) {
            form_.holdAfterS = true;
            return false;
        }
        if (steps_.lastStepLetter >= steps_.stepLetter || steps_.stepNum != 1)
            return false;
        form_.heldEquation = form_.equation;
        return true;
    }
    if (steps_.lastStepLetter < steps_.stepLetter) {
        form_.heldEquation = form_.equation;
        return true;
    }
    if (form_.holdAfterS) {
        form_.heldEquation = form_.equation;
        form_.holdAfterS = false;
        return true;
    }
    return false;
}

// Gives a counted step its label in the list of the final derivation's steps; of two steps on the
// same sounds the one on the longer text is kept (the it-marker form of an ending).
void Derivation::labelCountedStep() {
    const bool itVariant = !it_.keptItForm.empty() && pair_.endingHasItFlag;
    if (itVariant) {
        steps_.lastStepLetter = 0;
        if (op_.shownRight.empty())
            op_.shownRight = pair_.secondWord;
    }
    if (op_.shownLeft.empty())
        op_.shownLeft.assign(1, '*');
    const std::string& a = search_.leftCondHit.empty() ? op_.shownLeft : pair_.firstWord;
    const std::string& b = search_.rightCondHit.empty() ? op_.shownRight : pair_.secondWord;
    std::string stepKey = removeChars(a, "{}+() ");
    stepKey += removeChars(b, "{}+() ");
    if (it_.savedItKey.size() > stepKey.size()) {
        steps_.stepLabelList += concat({",", letter(steps_.stepLetter), std::to_string(steps_.stepNum + 1)});
    } else {
        it_.savedItKey = stepKey;
        it_.savedItForm = itVariant ? it_.keptItForm : pair_.secondWord;
        it_.savedItEquation = form_.equation;
        if (form_.equation.empty()) {
            it_.savedItForm.clear();
            pair_.secondWord.clear();
        } else {
            if (!itVariant && steps_.lastStepLetter == steps_.stepLetter) {
                steps_.stepLabelList = replaceAll(steps_.stepLabelList, "," + letter(steps_.stepLetter), ",");
                if (!steps_.stepLabels.empty() && startsWith(steps_.stepLabels.back(), letter(steps_.stepLetter)))
                    steps_.stepLabels.pop_back();
            }
            std::string label;
            if (!itVariant && equalsNoCase(ruleOperator, "x") && steps_.stepNum > 1) {
                if (detailCount() > 1) {
                    const SiddhiStep& prev = steps_.detail[steps_.detail.size() - 2];
                    it_.savedItEquation = prev.rupaSiddhi;
                    label = prev.sl;
                }
            } else {
                label = letter(steps_.stepLetter) +
                        std::to_string(steps_.lastStepLetter == steps_.stepLetter ? steps_.stepNum + 1 : 1);
            }
            if (!label.empty()) {
                steps_.stepLabelList += "," + label;
                steps_.stepLabels.push_back(label);
            }
        }
    }
    if (itVariant)
        it_.keptItForm.clear();
}

// The mark of the class of every ending ("00") is dropped once the ending being derived has been
// named by a class.
void Derivation::dropAllEndingsMark() {
    // Without the mark there is nothing to drop, whichever endings the list names.
    if (pair_.endingNum > 0 && has(classes_.supClassList, ",00"))
        classes_.supClassList = replaceAll(classes_.supClassList, ",00", "");
}

// The same sūtra is the last step written in this group: it is not written again.
bool Derivation::sameRuleJustRecorded() const {
    for (int i = detailCount(); i >= 1 && detailCount() > 1; --i) {
        const SiddhiStep& r = steps_.detail[static_cast<std::size_t>(i)];
        if (!r.ref.empty() || !r.rupaSiddhi.empty()) {
            const std::string& value = r.ref.empty() ? r.rupaSiddhi : r.ref;
            return value == op_.stepSutraNum && steps_.stepNum > 1;
        }
    }
    return false;
}

// The label of the step: the next number in the group of the current letter.
void Derivation::advanceStepLabel() {
    if (steps_.lastStepLetter == steps_.stepLetter)
        ++steps_.stepNum;
    else
        steps_.stepNum = 1;
    steps_.lastStepLetter = steps_.stepLetter;
    if (detailCount() > 0) {
        const std::string& sl = steps_.detail.back().sl;
        if (sl == concat({letter(steps_.stepLetter), std::to_string(steps_.stepNum)}))
            ++steps_.stepNum;
        if (pair_.shabdaMode && sl == " ")
            steps_.stepNum = 1;
    }
    steps_.curStepLabel = concat({letter(steps_.stepLetter), std::to_string(steps_.stepNum)});
}

// Writes the detail row of the applied rule: the pair, the rule as written, the rule with the
// sounds it matched, the form it made and the sūtra.
void Derivation::writeStepRecord() {
    // Written in place (nothing below reads the step records).
    SiddhiStep& rec = steps_.detail.emplace_back();
    rec.sl = steps_.curStepLabel;
    if (!form_.optionalForm.empty()) {
        rec.optional = true;
        if (steps_.stepNum > 1)
            form_.optionalMark = true;
    }
    if (passes_.pendingHeads.empty()) {
        if (pair_.secondWord.empty() && !match_.rightRest.empty())
            pair_.secondWord =
                match_.rightMatch.empty() ? match_.rightRest : match_.rightMatch + " + " + match_.rightRest;
        rec.samyoga = concat({pair_.firstWord, " + ", pair_.secondWord});
        rec.rupaSiddhi = form_.equation;
    } else {
        rec.samyoga = concat({passes_.pendingHeads.back(), " + ", passes_.pendingTails.back()});
        form_.equation = trim(form_.equation);
        std::string rs = trim(form_.equation);
        if (!rs.empty() && rs.back() == '+') {
            rs.pop_back();
            rs = trim(rs);
        }
        rec.rupaSiddhi = rs;
    }
    if (op_.shownRight.empty())
        op_.shownRight = "-";
    if (op_.shownLeft.empty() && trimView(ruleLeft).starts_with("?"))
        op_.shownLeft = "*";
    std::string_view P = ruleRight;
    if (ruleRight == "#it" && !passes_.pendingHeads.empty() && has(passes_.pendingHeads.back(), '+')) {
        const std::string& head = passes_.pendingHeads.back();
        op_.shownRight = trimView(std::string_view(head).substr(head.find('+') + 1));
        P = op_.shownRight;
    }
    if (!search_.matchedGender.empty()) {
        if (!has(ruleLeft, '#'))
            rec.rule = concat({"#", search_.matchedGender, "(", rulePreCond, ruleLeft, ") + ", P, " ", ruleOperator,
                               ruleNearest, " ", ruleResult});
        else
            rec.rule = concat({"#", search_.matchedGender, ",", rulePreCond, ruleLeft, " + ", P, " ", ruleOperator,
                               ruleNearest, " ", ruleResult});
        search_.matchedGender.clear();
    } else if (!rulePreCond.empty()) {
        rec.rule = concat({rulePreCond, "/", ruleLeft, " + ", P, "  ", ruleOperator, ruleNearest, "  ", ruleResult});
    } else if (currentRule_ && ruleLeft == currentRule_->left && P == currentRule_->right &&
               ruleOperator == currentRule_->op && ruleNearest == currentRule_->nearest &&
               ruleResult == currentRule_->result) {
        // The rule as the table writes it, kept with the table.
        rec.rule = StepText::lasting(currentRule_->shownRule);
    } else {
        rec.rule = concat({ruleLeft, " + ", P, "  ", ruleOperator, ruleNearest, "  ", ruleResult});
    }
    if (!rulePreCond.empty())
        rec.equation = concat({op_.shownLeft, "/", ruleLeft, " + ", op_.shownRight, "  ", op_.shownOperator,
                               ruleNearest, "  ", op_.shownSubstitute});
    else
        rec.equation = concat({op_.shownLeft, " + ", op_.shownRight, "  ", op_.shownOperator, ruleNearest, "  ",
                               op_.shownSubstitute});
    rec.ref = op_.stepSutraNum;
    if (currentRule_) {
        rec.skLk = currentRule_->skLk;
        rec.sutraE = StepText::lasting(currentRule_->textE);
        rec.sutraD = StepText::lasting(currentRule_->textD);
    }
}

// ---------------------------------------------------------------------------------------------
// Step records.

namespace {

// Writes one cell of a step grid: column 0 starts a new step, the others fill the last one. A
// blank repeated in the next cell is written once.
// Whether a cell holding text is written: a blank right after a blank is not. Only whether the
// last cell was a blank is read, so that is all lastText keeps.
bool cellWritten(std::string& lastText, std::string_view text) {
    const bool blank = text == " ";
    if (blank && lastText == " ")
        return false;
    lastText.assign(blank ? 1 : 0, ' ');
    return true;
}

void setStepCell(std::vector<SiddhiStep>& steps, std::string& lastText, int column, const std::string& text) {
    if (!cellWritten(lastText, text))
        return;
    if (column == 0) {
        steps.emplace_back().sl = text;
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
    default: break;
    }
}

// The same for the rule and the sūtra's texts (columns 2, 7 and 8), which keep a view of a lasting
// text as a view.
void setStepTextCell(std::vector<SiddhiStep>& steps, std::string& lastText, int column, const StepText& text) {
    if (!cellWritten(lastText, text))
        return;
    SiddhiStep& r = steps.back();
    (column == 2 ? r.rule : column == 7 ? r.sutraE : r.sutraD) = text;
}

} // namespace

void Derivation::setDetailCell(int column, const std::string& text) {
    setStepCell(steps_.detail, steps_.lastDetailText, column, text);
}

void Derivation::setShortCell(int column, const std::string& text) {
    setStepCell(steps_.brief, steps_.lastShortText, column, text);
}

void Derivation::setDetailText(int column, const StepText& text) {
    setStepTextCell(steps_.detail, steps_.lastDetailText, column, text);
}

void Derivation::setShortText(int column, const StepText& text) {
    setStepTextCell(steps_.brief, steps_.lastShortText, column, text);
}

void Derivation::addSiddhiHeadRow(const std::string& samyoga, const std::string& rule, const std::string& eq,
                                  const std::string& rupa, const std::string& ref, const std::string& skLk,
                                  const StepText& sutraE, const StepText& sutraD) {
    steps_.stepNum = 1;
    steps_.curStepLabel = letter(steps_.stepLetter) + "1";
    setDetailCell(0, steps_.curStepLabel);
    setDetailCell(1, samyoga);
    setDetailCell(2, rule);
    setDetailCell(3, eq);
    setDetailCell(4, rupa);
    setDetailCell(5, ref);
    setDetailCell(6, skLk);
    setDetailText(7, sutraE);
    setDetailText(8, sutraD);
    setDetailCell(0, " ");
    ++steps_.stepLetter;
}

void Derivation::dropLastStep() {
    if (detailCount() > 0)
        steps_.detail.pop_back();
}

} // namespace morvena
