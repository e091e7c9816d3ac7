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
    if (ruleSutraNum == passes_.lastAppliedSutra) {
        passes_.repeatSeen = true;
        return false;
    }
    passes_.repeatSeen = false;
    op_.stepSutraNum.clear();
    if (!ruleSutraNum.empty()) {
        passes_.lastRuleSutra = ruleSutraNum;
        passes_.lastAppliedSutra = ruleSutraNum;
        op_.stepSutraNum = ruleSutraNum;
    }
    passes_.lastRuleNumber = SutraNumber::parse(passes_.lastRuleSutra).value_or(SutraNumber{});
    op_.shownLeft = match_.leftMatch;
    op_.shownRight = match_.rightMatch;
    op_.shownOperator = ruleOperator;
    if (!it_.keptItForm.empty() && it_.itFormPending) {
        match_.substitute = it_.keptItForm;
        it_.itFormPending = false;
        op_.shownSubstitute = it_.keptItForm;
    } else {
        op_.shownSubstitute = substituteIsNull() ? std::string() : match_.substitute;
    }
    if (!pair_.secondWord.empty() && match_.rightRest.empty() && !pair_.endingHasItFlag &&
        match_.rightMatch != pair_.secondWord)
        match_.rightRest = pair_.secondWord;
    return true;
}

// The substitute "Null": the matched sounds are deleted.
bool Derivation::substituteIsNull() const { return equalsNoCase(match_.substitute, "null"); }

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
    // "x" blocks the rule applied before: the equation stays as that rule left it. The first rule
    // of a sandhi's first pass leaves the pair as it stands (6.1.105 before 6.1.77).
    if ((op == "x" || op == "X") && form_.equation.empty() && !pair_.shabdaMode) {
        form_.equation = pair_.firstWord + " + " + pair_.secondWord;
        form_.newForm = pair_.firstWord + pair_.secondWord;
    }
    return op == "x" || op == "X";
}

// "<": the substitute takes the place of the left match. "<-" (anchored): of the letters before
// the left match that the pre-condition found, which stay after it (leftAnchor).
bool Derivation::replaceLeftMatch(bool anchored) {
    const std::string& L = match_.leftRest;
    const std::string& T = match_.rightRest;
    const std::string M0 = match_.leftMatch, R0 = match_.rightMatch;
    const std::string A = anchored ? match_.leftAnchor : std::string();
    if (match_.substitute.empty())
        return false;
    if (substituteIsNull()) {
        match_.substitute.clear();
        if (M0.empty())
            return false;
        form_.newForm = L + A + R0 + T;
        form_.equation = anchored ? L + " + " + A + " + " + R0 + T : L + " + " + R0 + T;
        op_.shownSubstitute = "Null";
    } else if (pair_.secondWord.empty()) {
        if (match_.leftMatch == match_.substitute)
            return false;
        form_.newForm = L + match_.substitute + A;
        form_.equation = L + match_.substitute + A;
    } else {
        if (match_.leftMatch == match_.substitute)
            return false;
        form_.newForm = L + match_.substitute + A + R0 + T;
        form_.equation = L + " + " + match_.substitute + A + " + " + R0 + T;
    }
    return true;
}

// ">": the substitute takes the place of the right match.
bool Derivation::replaceRightMatch() {
    const std::string& L = match_.leftRest;
    const std::string& T = match_.rightRest;
    const std::string M0 = match_.leftMatch;
    if (match_.substitute.empty())
        return false;
    if (substituteIsNull()) {
        match_.substitute.clear();
        form_.newForm = L + M0 + T;
        form_.equation = L + match_.leftMatch + " + " + T;
        op_.shownSubstitute = "Null";
        return true;
    }
    const std::string X0 = match_.substitute;
    // A substitute equal to the whole second word restates it (7.1.24 gives am for the am of the
    // accusative): the pair stays as it is. Equal to a part of it, the equation shows no substitute.
    if (match_.rightMatch == match_.substitute && pair_.secondWord != match_.rightMatch)
        match_.substitute.clear();
    form_.newForm = L + M0 + X0 + T;
    form_.equation = L + match_.leftMatch + " + " + match_.substitute + " + " + T;
    return true;
}

// "=": one substitute for both matches (ekādeśa).
bool Derivation::replaceBothMatches() {
    const std::string& L = match_.leftRest;
    const std::string& T = match_.rightRest;
    if (substituteIsNull()) {
        match_.substitute.clear();
        form_.equation = L + " + " + T;
        return false;
    }
    form_.newForm = L + match_.substitute + T;
    form_.equation = L + " + " + match_.substitute + " + " + T;
    form_.ampTailAtEnd = !form_.resultAmpTail.empty() && trim(T).empty();
    return true;
}

// "<=" and "=>": the substitute goes between the two matches.
bool Derivation::insertBetween() {
    const std::string& L = match_.leftRest;
    const std::string& T = match_.rightRest;
    const std::string X = substituteIsNull() ? std::string() : match_.substitute;
    form_.equation = classes_.rightContext.empty() ? L + " + " + X + " + " + T : L + " + " + X + T;
    form_.newForm =
        ruleOperator == "<=" ? L + match_.leftMatch + X + match_.rightMatch + T : L + match_.leftMatch + X + T;
    return true;
}

// "<<": optionally, the substitute before the right match; the form before it is kept as the
// other form when the rule is one of the tripādī. In a sandhi a rule that acts first on the end of
// the phrase, before any other of its pass (8.4.56 on the typed d of marud), finds no equation
// yet: the form before it is the joined word.
bool Derivation::optionalBeforeRight() {
    const std::string& L = match_.leftRest;
    const std::string& T = match_.rightRest;
    const std::string before =
        form_.equation.empty() && !pair_.shabdaMode && pair_.secondWord.empty() ? pair_.firstWord : form_.equation;
    if (substituteIsNull())
        match_.substitute.clear();
    if (match_.rightMatch == match_.substitute)
        match_.rightMatch.clear();
    if (form_.heldEquation.empty() && inTripadi(passes_.lastRuleNumber))
        form_.optionalForm = before;
    if (match_.substitute.empty()) {
        form_.newForm = L + match_.leftMatch + match_.rightMatch + T;
        form_.equation = L + " + " + match_.rightMatch + T;
    } else {
        form_.equation = L + " + " + match_.substitute + " + " + match_.rightMatch + T;
        form_.newForm = L + match_.substitute + match_.rightMatch + T;
    }
    return true;
}

// ">>": optionally, the substitute after the left match, as "<<".
bool Derivation::optionalAfterLeft() {
    const std::string& L = match_.leftRest;
    const std::string& T = match_.rightRest;
    const std::string before = form_.equation;
    if (substituteIsNull())
        match_.substitute.clear();
    if (match_.leftMatch == match_.substitute)
        match_.leftMatch.clear();
    op_.shownSubstitute = match_.substitute;
    if (form_.heldEquation.empty() && inTripadi(passes_.lastRuleNumber))
        form_.optionalForm = before;
    if (match_.substitute.empty()) {
        form_.newForm = L + match_.leftMatch + T;
        form_.equation = L + match_.leftMatch + " + " + T;
    } else {
        form_.newForm = L + match_.leftMatch + match_.substitute + T;
        form_.equation = L + match_.leftMatch + " + " + match_.substitute + " + " + T;
    }
    return true;
}

// "&>" and "<&": an augment between the matches, written with the right or the left one.
bool Derivation::addAugment() {
    const std::string& L = match_.leftRest;
    const std::string X = substituteIsNull() ? std::string() : match_.substitute;
    form_.newForm = L + match_.leftMatch + X + match_.rightMatch;
    form_.equation = ruleOperator == "&>" ? L + match_.leftMatch + " + " + X + match_.rightMatch
                                          : L + match_.leftMatch + X + " + " + match_.rightMatch;
    // 7.1.72 (napuṃsakasya jhalacaḥ) brings in the augment num; 6.4.8 lengthens before its n
    // (see exceptionBlocksRule).
    if (ruleIs(kSutra7_1_72))
        made_.numAugment = true;
    return true;
}

// "<>": the substitute takes the place of both matches, written as one part. "><": both stay, only
// written as one part (the step shows "<>" and "-").
bool Derivation::mergeOrKeepApart() {
    const std::string& L = match_.leftRest;
    const std::string& T = match_.rightRest;
    const std::string M0 = match_.leftMatch, R0 = match_.rightMatch;
    if (substituteIsNull()) {
        match_.substitute.clear();
        match_.leftMatch.clear();
        match_.rightMatch.clear();
    }
    if (ruleOperator == "<>") {
        form_.newForm = L + match_.substitute + T;
        form_.equation = L + match_.substitute + T;
        return true;
    }
    form_.newForm = L + M0 + R0 + T;
    form_.equation = L + match_.leftMatch + match_.rightMatch + T;
    op_.shownOperator = "<>";
    op_.shownSubstitute.assign(1, '-');
    return true;
}

// After an applied operator: what later rules must know of it, the rule history that shows a
// repeat, the parts still waiting behind the pair, and the step record.
void Derivation::finishOperator() {
    classes_.rightContext.clear();
    noteTripadiChange();
    if (has(form_.equation, '2'))
        form_.equation = removeChars(form_.equation, "2");
    passes_.ruleHistory.push_back(concat({form_.equation, passes_.lastRuleSutra}));
    if (passes_.ruleHistory.size() > 3 &&
        passes_.ruleHistory[passes_.ruleHistory.size() - 3] == passes_.ruleHistory.back())
        passes_.repeatSeen = true;
    if (!passes_.pendingTails.empty() && !trim(passes_.pendingTails.back()).empty()) {
        form_.equation = form_.equation + " + " + trim(passes_.pendingTails.back());
        form_.equation = replaceAll(form_.equation, "+  +", "+");
        form_.equation = replaceAll(form_.equation, "+ +", "+");
        form_.equation = replaceAll(form_.equation, "  ", " ");
    }
    recordStep();
}

// The changes of the tripādī the earlier rules must not see (tripadiBlocks reads them): the r
// that 8.2.66 made, the voiced stop of 8.2.39, the voiceless one of 8.4.56, the s that 8.3.34 or 8.3.36 made of the visarga,
// the gap 8.3.19 or 8.3.22 left, the y that 8.3.17 made of an r; and the am that 7.1.24 gave.
void Derivation::noteTripadiChange() {
    if (sutraIs(op_.stepSutraNum, kSutra8_2_66))
        made_.rutvaMade = true;
    else if (sutraIs(op_.stepSutraNum, kSutra8_2_39))
        made_.jashtvaDone = true;
    else if (sutraIs(op_.stepSutraNum, kSutra8_4_56))
        made_.avasanaDone = true;
    else if (sutraIs(op_.stepSutraNum, kSutra8_3_34) || sutraIs(op_.stepSutraNum, kSutra8_3_36))
        made_.sFromVisarga = true;
    else if (sutraIs(op_.stepSutraNum, kSutra8_3_19) || sutraIs(op_.stepSutraNum, kSutra8_3_22))
        made_.gapLeft = true;
    if (sutraIs(op_.stepSutraNum, kSutra8_3_17))
        made_.yFromRu = true;
    if (sutraIs(op_.stepSutraNum, kSutra7_1_24))
        made_.neuterAm = true;
}

} // namespace morvena
