// The rule engine on arbitrary words: sandhi of two words, every ending of a stem (inside and
// outside the declension domain), with "Is Pada" answers taken from the input. Every derivation
// must end, within its pass limit, without failing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/derivation.h"
#include "engine/engine.h"

namespace {

// The longest stem a declension takes.
constexpr std::size_t kMaxStemBytes = 64;

class InputAsker : public morvena::PadaAsker {
public:
    explicit InputAsker(std::uint8_t bits) : bits_(bits) {}
    bool askIsPada(const morvena::PadaQuestion& q) override
    {
        if (q.word.empty())
            std::abort(); // the question always names its word
        const bool answer = bits_ & 1u;
        bits_ = static_cast<std::uint8_t>((bits_ >> 1) | (answer ? 0x80 : 0));
        return answer;
    }

private:
    std::uint8_t bits_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t mode = data[0];
    const std::uint8_t answers = data[1];
    std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t cut = rest.find('\0');
    std::string first = rest.substr(0, cut);
    std::string second = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
    // Words up to one byte beyond what the engine takes: a sandhi derives words of up to
    // kMaxWordBytes, a declension stems of up to 64 bytes; longer ones must be refused cleanly.
    const std::size_t limit = (mode & 1u) ? morvena::Engine::kMaxWordBytes + 1 : kMaxStemBytes + 1;
    if (first.size() > limit)
        first.resize(limit);
    if (second.size() > limit)
        second.resize(limit);

    const morvena::Engine& engine = morvena::Engine::instance();
    if (mode & 1u) {
        InputAsker asker(answers);
        const morvena::FormResult r = engine.sandhi(first, second, asker);
        // No rule joined the words (the refusal may name what the rule table lacks), or the
        // derivation was stopped by its pass limit: each says so.
        if (!r.found && r.shownResult.rfind(morvena::kSandhiNotFound, 0) != 0
            && !(r.stoppedByCap && r.shownResult == morvena::kStoppedByCap))
            std::abort();
        if (r.briefRows.size() != r.briefSteps.size())
            std::abort();
    } else {
        const char gender = "mnf"[(mode >> 1) % 3];
        const int ending = 1 + (mode >> 3) % 24;
        morvena::Derivation d(engine.rules());
        morvena::FormResult r;
        d.runShabda(first, gender, ending, r);
        if (r.detailSteps.empty() || r.detailRows.size() != r.detailSteps.size())
            std::abort();
        const morvena::Gender g = gender == 'n' ? morvena::Gender::Neuter : morvena::Gender::Masculine;
        const morvena::FormResult checked = engine.declineEnding(first, g, ending);
        if (!morvena::canDecline(first, g) && !checked.form.empty())
            std::abort();
    }
    return 0;
}
