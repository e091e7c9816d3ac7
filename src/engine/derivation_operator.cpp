// The operators of the rule table: how the substitute takes the place of the matched sounds
// (<, >, =, <=, =>, <<, >>, &>, <&, <-, <>, ><, x), writing the new form and the equation, and
// the records later rules read (the r of 8.2.66, the voiced stop of 8.2.39 ...).

#include "engine/derivation.h"
#include "engine/derivation_internal.h"

namespace morvena {

using namespace derivation_detail;

// ---------------------------------------------------------------------------------------------
// Operators.

void Derivation::applyOperator() {
    if (ruleSutraNum == lastAppliedSutra) {
        repeatSeen = true;
        return;
    }
    repeatSeen = false;
    stepSutraNum.clear();
    if (!ruleSutraNum.empty()) {
        lastRuleSutra = ruleSutraNum;
        lastAppliedSutra = ruleSutraNum;
        stepSutraNum = ruleSutraNum;
    }
    {
        const std::string digits = removeChars(lastRuleSutra, ".");
        lastRuleNumber = 0;
        for (char c : digits)
            if (c >= '0' && c <= '9' && lastRuleNumber < 10000000)
                lastRuleNumber = lastRuleNumber * 10 + (c - '0');
    }
    shownLeft = leftMatch;
    shownRight = rightMatch;
    shownOperator = ruleOperator;
    if (!keptItForm.empty() && itFormPending) {
        substitute = keptItForm;
        itFormPending = false;
        shownSubstitute = keptItForm;
    } else {
        shownSubstitute = lowerAscii(substitute) == "null" ? std::string() : substitute;
    }
    if (!secondWord.empty() && rightRest.empty() && !endingHasItFlag && rightMatch != secondWord)
        rightRest = secondWord;

    const bool isNull = lowerAscii(substitute) == "null";
    const std::string M0 = leftMatch, R0 = rightMatch;
    const std::string& L = leftRest;
    const std::string& T = rightRest;
    const std::string before = equation;
    const std::string& op = ruleOperator;
    if (op == "<") {
        if (substitute.empty())
            return;
        if (isNull) {
            substitute.clear();
            if (M0.empty())
                return;
            newForm = L + R0 + T;
            equation = L + " + " + R0 + T;
            shownSubstitute = "Null";
        } else if (secondWord.empty()) {
            if (leftMatch == substitute)
                return;
            newForm = L + substitute;
            equation = L + substitute;
        } else {
            if (leftMatch == substitute)
                return;
            newForm = L + substitute + R0 + T;
            equation = L + " + " + substitute + " + " + R0 + T;
        }
    } else if (op == ">") {
        if (substitute.empty())
            return;
        if (isNull) {
            substitute.clear();
            newForm = L + M0 + T;
            equation = L + leftMatch + " + " + T;
            shownSubstitute = "Null";
        } else {
            const std::string X0 = substitute;
            bool dropLeft = false;
            if (rightMatch == substitute) {
                if (secondWord == rightMatch) {
                    leftMatch.clear();
                    dropLeft = true;
                } else {
                    substitute.clear();
                }
            }
            newForm = L + (dropLeft ? std::string() : M0) + X0 + T;
            equation = L + leftMatch + " + " + substitute + " + " + T;
        }
    } else if (op == "=") {
        if (isNull) {
            substitute.clear();
            equation = L + " + " + T;
            return;
        }
        newForm = L + substitute + T;
        equation = L + " + " + substitute + " + " + T;
    } else if (op == "<=" || op == "=>") {
        const std::string X = isNull ? std::string() : substitute;
        equation = rightContext.empty() ? L + " + " + X + " + " + T : L + " + " + X + T;
        newForm = op == "<=" ? L + M0 + X + R0 + T : L + leftMatch + X + T;
    } else if (op == "<<") {
        if (isNull)
            substitute.clear();
        if (rightMatch == substitute)
            rightMatch.clear();
        if (heldEquation.empty() && inTripadi(lastRuleNumber))
            optionalForm = before;
        if (substitute.empty()) {
            newForm = L + leftMatch + rightMatch + T;
            equation = L + " + " + rightMatch + T;
        } else {
            equation = L + " + " + substitute + " + " + rightMatch + T;
            newForm = L + substitute + rightMatch + T;
        }
    } else if (op == ">>") {
        if (isNull)
            substitute.clear();
        if (leftMatch == substitute)
            leftMatch.clear();
        shownSubstitute = substitute;
        if (heldEquation.empty() && inTripadi(lastRuleNumber))
            optionalForm = before;
        if (substitute.empty()) {
            newForm = L + leftMatch + T;
            equation = L + leftMatch + " + " + T;
        } else {
            newForm = L + leftMatch + substitute + T;
            equation = L + leftMatch + " + " + substitute + " + " + T;
        }
    } else if (op == "&>" || op == "<&") {
        const std::string X = isNull ? std::string() : substitute;
        newForm = L + leftMatch + X + rightMatch;
        equation = op == "&>" ? L + leftMatch + " + " + X + rightMatch : L + leftMatch + X + " + " + rightMatch;
        if (ruleSutraNum == "7.1.072")
            numAugment = true;
    } else if (op == "<-") {
        const std::string& A = leftAnchor;
        if (substitute.empty())
            return;
        if (isNull) {
            substitute.clear();
            if (M0.empty())
                return;
            newForm = L + A + R0 + T;
            equation = L + " + " + A + " + " + R0 + T;
            shownSubstitute = "Null";
        } else if (secondWord.empty()) {
            if (leftMatch == substitute)
                return;
            newForm = L + substitute + A;
            equation = L + substitute + A;
        } else {
            if (leftMatch == substitute)
                return;
            newForm = L + substitute + A + R0 + T;
            equation = L + " + " + substitute + A + " + " + R0 + T;
        }
    } else if (op == "<>") {
        if (isNull) {
            substitute.clear();
            leftMatch.clear();
            rightMatch.clear();
        }
        newForm = L + substitute + T;
        equation = L + substitute + T;
    } else if (op == "><") {
        if (isNull) {
            substitute.clear();
            leftMatch.clear();
            rightMatch.clear();
        }
        newForm = L + M0 + R0 + T;
        equation = L + leftMatch + rightMatch + T;
        shownOperator = "<>";
        shownSubstitute = "-";
    } else if (op == "x" || op == "X") {
        // Blocks the rule applied before: the equation stays as that rule left it.
    } else {
        return;
    }
    rightContext.clear();
    if (stepSutraNum == "8.2.066")
        rutvaMade_ = true;
    else if (stepSutraNum == "8.2.039")
        jashtvaDone_ = true;
    else if (stepSutraNum == "8.3.034" || stepSutraNum == "8.3.036")
        sFromVisarga_ = true;
    else if (stepSutraNum == "8.3.019" || stepSutraNum == "8.3.022")
        gapLeft_ = true;
    if (stepSutraNum == "8.3.017")
        yFromRu_ = true;
    equation = removeChars(equation, "2");
    ruleHistory.push_back(equation + lastRuleSutra);
    if (ruleHistory.size() > 3 && ruleHistory[ruleHistory.size() - 3] == ruleHistory.back())
        repeatSeen = true;
    if (!pendingTails.empty() && !trim(pendingTails.back()).empty()) {
        equation = equation + " + " + trim(pendingTails.back());
        equation = replaceAll(equation, "+  +", "+");
        equation = replaceAll(equation, "+ +", "+");
        equation = replaceAll(equation, "  ", " ");
    }
    recordStep();
}

} // namespace morvena
