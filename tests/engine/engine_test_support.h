#pragma once
// Small helpers the engine tests share: a fixed "Is Pada" answer that records what was asked, and
// the sūtras a derivation's brief steps cite.

#include "engine/derivation.h"
#include "engine/engine.h"
#include "roman.h"

#include <string>
#include <vector>

namespace morvena::test {

// Gives the same answer to every "Is Pada" question and keeps the words asked about, in IAST.
class FixedAsker : public PadaAsker {
public:
    explicit FixedAsker(bool answer) : answer_(answer) {}
    bool askIsPada(const PadaQuestion& q) override
    {
        asked.push_back(I(q.word));
        askedRefs.push_back(q.ruleLines[0]);
        return answer_;
    }
    std::vector<std::string> asked;
    std::vector<std::string> askedRefs; // the "Ref: …" line of each question

private:
    bool answer_;
};

// The references of the brief steps that cite a sūtra, in order.
inline std::vector<std::string> briefRefs(const FormResult& r)
{
    std::vector<std::string> refs;
    for (const SiddhiStep& s : r.briefSteps)
        if (!s.ref.empty())
            refs.push_back(s.ref);
    return refs;
}

} // namespace morvena::test
