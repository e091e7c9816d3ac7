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
    if (!beginOperator())
        return;
    if (!writeByOperator())
        return;
    finishOperator();
}

// The values the step of this rule shows; false when the rule applied last applies again (a
// repeat, which ends the cycle).
bool Derivation::beginOperator() {
    if (ruleSutraNum == lastAppliedSutra) {
        repeatSeen = true;
        return false;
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
        shownSubstitute = substituteIsNull() ? std::string() : substitute;
    }
    if (!secondWord.empty() && rightRest.empty() && !endingHasItFlag && rightMatch != secondWord)
        rightRest = secondWord;
    return true;
}

// The substitute "Null": the matched sounds are deleted.
bool Derivation::substituteIsNull() const { return lowerAscii(substitute) == "null"; }

// Writes the new form and the equation as the rule's operator says. False when the operator
// changes nothing (and no step is recorded).
bool Derivation::writeByOperator() {
    const std::string& op = ruleOperator;
    if (op == "<")
        return replaceLeftMatch(false);
    if (op == "<-")
        return replaceLeftMatch(true);
    if (op == ">")
        return replaceRightMatch();
    if (op == "=")
        return replaceBothMatches();
    if (op == "<=" || op == "=>")
        return insertBetween();
    if (op == "<<")
        return optionalBeforeRight();
    if (op == ">>")
        return optionalAfterLeft();
    if (op == "&>" || op == "<&")
        return addAugment();
    if (op == "<>" || op == "><")
        return mergeOrKeepApart();
    // "x" blocks the rule applied before: the equation stays as that rule left it.
    return op == "x" || op == "X";
}

// "<": the substitute takes the place of the left match. "<-" (anchored): of the letters before
// the left match that the pre-condition found, which stay after it (leftAnchor).
bool Derivation::replaceLeftMatch(bool anchored) {
    const std::string& L = leftRest;
    const std::string& T = rightRest;
    const std::string M0 = leftMatch, R0 = rightMatch;
    const std::string A = anchored ? leftAnchor : std::string();
    if (substitute.empty())
        return false;
    if (substituteIsNull()) {
        substitute.clear();
        if (M0.empty())
            return false;
        newForm = L + A + R0 + T;
        equation = anchored ? L + " + " + A + " + " + R0 + T : L + " + " + R0 + T;
        shownSubstitute = "Null";
    } else if (secondWord.empty()) {
        if (leftMatch == substitute)
            return false;
        newForm = L + substitute + A;
        equation = L + substitute + A;
    } else {
        if (leftMatch == substitute)
            return false;
        newForm = L + substitute + A + R0 + T;
        equation = L + " + " + substitute + A + " + " + R0 + T;
    }
    return true;
}

// ">": the substitute takes the place of the right match.
bool Derivation::replaceRightMatch() {
    const std::string& L = leftRest;
    const std::string& T = rightRest;
    const std::string M0 = leftMatch;
    if (substitute.empty())
        return false;
    if (substituteIsNull()) {
        substitute.clear();
        newForm = L + M0 + T;
        equation = L + leftMatch + " + " + T;
        shownSubstitute = "Null";
        return true;
    }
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
    return true;
}

// "=": one substitute for both matches (ekādeśa).
bool Derivation::replaceBothMatches() {
    const std::string& L = leftRest;
    const std::string& T = rightRest;
    if (substituteIsNull()) {
        substitute.clear();
        equation = L + " + " + T;
        return false;
    }
    newForm = L + substitute + T;
    equation = L + " + " + substitute + " + " + T;
    return true;
}

// "<=" and "=>": the substitute goes between the two matches.
bool Derivation::insertBetween() {
    const std::string& L = leftRest;
    const std::string& T = rightRest;
    const std::string X = substituteIsNull() ? std::string() : substitute;
    equation = rightContext.empty() ? L + " + " + X + " + " + T : L + " + " + X + T;
    newForm = ruleOperator == "<=" ? L + leftMatch + X + rightMatch + T : L + leftMatch + X + T;
    return true;
}

// "<<": optionally, the substitute before the right match; the form before it is kept as the
// other form when the rule is one of the tripādī.
bool Derivation::optionalBeforeRight() {
    const std::string& L = leftRest;
    const std::string& T = rightRest;
    const std::string before = equation;
    if (substituteIsNull())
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
    return true;
}

// ">>": optionally, the substitute after the left match, as "<<".
bool Derivation::optionalAfterLeft() {
    const std::string& L = leftRest;
    const std::string& T = rightRest;
    const std::string before = equation;
    if (substituteIsNull())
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
    return true;
}

// "&>" and "<&": an augment between the matches, written with the right or the left one.
bool Derivation::addAugment() {
    const std::string& L = leftRest;
    const std::string X = substituteIsNull() ? std::string() : substitute;
    newForm = L + leftMatch + X + rightMatch;
    equation = ruleOperator == "&>" ? L + leftMatch + " + " + X + rightMatch : L + leftMatch + X + " + " + rightMatch;
    // 7.1.72 (napuṃsakasya jhalacaḥ) brings in the augment num; 6.4.8 lengthens before its n
    // (see exceptionBlocksRule).
    if (ruleIs(kSutra7_1_72))
        numAugment = true;
    return true;
}

// "<>": the substitute takes the place of both matches, written as one part. "><": both stay, only
// written as one part (the step shows "<>" and "-").
bool Derivation::mergeOrKeepApart() {
    const std::string& L = leftRest;
    const std::string& T = rightRest;
    const std::string M0 = leftMatch, R0 = rightMatch;
    if (substituteIsNull()) {
        substitute.clear();
        leftMatch.clear();
        rightMatch.clear();
    }
    if (ruleOperator == "<>") {
        newForm = L + substitute + T;
        equation = L + substitute + T;
        return true;
    }
    newForm = L + M0 + R0 + T;
    equation = L + leftMatch + rightMatch + T;
    shownOperator = "<>";
    shownSubstitute = "-";
    return true;
}

// After an applied operator: what later rules must know of it, the rule history that shows a
// repeat, the parts still waiting behind the pair, and the step record.
void Derivation::finishOperator() {
    rightContext.clear();
    noteTripadiChange();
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

// The changes of the tripādī the earlier rules must not see (tripadiBlocks reads them): the r
// that 8.2.66 made, the voiced stop of 8.2.39, the s that 8.3.34 or 8.3.36 made of the visarga,
// the gap 8.3.19 or 8.3.22 left, the y that 8.3.17 made of an r.
void Derivation::noteTripadiChange() {
    if (sutraIs(stepSutraNum, kSutra8_2_66))
        rutvaMade_ = true;
    else if (sutraIs(stepSutraNum, kSutra8_2_39))
        jashtvaDone_ = true;
    else if (sutraIs(stepSutraNum, kSutra8_3_34) || sutraIs(stepSutraNum, kSutra8_3_36))
        sFromVisarga_ = true;
    else if (sutraIs(stepSutraNum, kSutra8_3_19) || sutraIs(stepSutraNum, kSutra8_3_22))
        gapLeft_ = true;
    if (sutraIs(stepSutraNum, kSutra8_3_17))
        yFromRu_ = true;
}

} // namespace morvena
