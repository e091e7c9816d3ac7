#pragma once
// Reaches single stages of a derivation: a stage test sets the state the stage reads, calls the
// stage and reads what it wrote, in the state groups Derivation keeps (see derivation.h). The
// public entry points, runShabda and runSandhi, need none of this.

#include "engine/derivation.h"

#include <string>

namespace morvena::test {

struct DerivationProbe {
    explicit DerivationProbe(Derivation& derivation)
        : d(derivation), pair(d.pair_), form(d.form_), match(d.match_), search(d.search_), walk(d.walk_), it(d.it_),
          classes(d.classes_), pada(d.pada_), steps(d.steps_), passes(d.passes_), made(d.made_) {}

    Derivation& d;
    // The state groups the stages read and write.
    Derivation::Pair& pair;
    Derivation::Form& form;
    Derivation::Match& match;
    Derivation::PatternSearch& search;
    Derivation::ResultWalk& walk;
    Derivation::ItMarkerForm& it;
    Derivation::ClassRecords& classes;
    Derivation::PadaCondition& pada;
    Derivation::StepRecords& steps;
    Derivation::PassRecords& passes;
    Derivation::ChangesMade& made;

    // The rule being tried: a row of the table, then what a test puts in its place.
    void loadRule(const SutraRule& rule) { d.loadRule(rule); }
    void setRuleOperator(const std::string& op) { d.ruleOperator = op; }
    void setRuleSutraNum(const std::string& num) { d.ruleSutraNum = num; }
    const std::string& ruleOperator() const { return d.ruleOperator; }
    const std::string& ruleResult() const { return d.ruleResult; }

    // The stages.
    std::string expandPratyahara(const std::string& text) { return d.expandPratyahara(text); }
    std::string expandClass(const std::string& item) { return d.expandClass(item); }
    void applySutraTable() { d.applySutraTable(); }
    bool matchLeft(bool continueSearch) { return d.matchLeft(continueSearch); }
    bool matchRight(bool continueSearch) { return d.matchRight(continueSearch); }
    bool evalLeftCond() { return d.evalLeftCond(); }
    bool evalRightCond() { return d.evalRightCond(); }
    bool matchPreCond() { return d.matchPreCond(); }
    void chooseSubstitute(const std::string& item) { d.chooseSubstitute(item); }
    void applyOperator() { d.applyOperator(); }
};

} // namespace morvena::test
