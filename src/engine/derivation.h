#pragma once
// One derivation of the rule engine with all of its working state (internal to the engine).

#include "corpus/pada_asker.h"
#include "engine/engine.h"
#include "engine/rule_table.h"

#include <string>

namespace morvena {

class Derivation {
public:
    explicit Derivation(const RuleTable& rules) : rules_(rules) {}

    void runShabda(const std::string& stem, char gender, int endingNum, FormResult& out);
    void runSandhi(const std::string& first, const std::string& second, PadaAsker& asker, FormResult& out);

private:
    const RuleTable& rules_;
};

} // namespace morvena
