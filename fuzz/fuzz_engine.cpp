// The rule engine on arbitrary typed words, read as the windows and morvena-derive read them: the
// text is IAST (UTF-8) as typed into a word box, read by readTypedWord and made small. A sandhi
// takes it as the Sandhi window's entry box does (the check that refuses what the engine must not
// see, then the split into two words); a declension takes it as a stem and derives one ending
// (inside and outside the declension domain). "Is Pada" answers come from the input. Every
// derivation must end, within its pass limit, without failing.
//
// Input: a mode byte (bit 0: sandhi; else gender and ending), a byte of "Is Pada" answers, then
// the typed text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/derivation.h"
#include "engine/engine.h"
#include "engine/sandhi_input.h"
#include "script/display_codec.h"

namespace {

// The longest stem the declension domain holds (canDecline); a stem one letter longer is still
// derived, so that the edge is reached from both sides.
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

void sandhi(const std::string& text, std::uint8_t answers)
{
    if (!morvena::sandhiInputProblem(text).empty())
        return; // the window refuses it with a message
    const std::optional<morvena::SandhiPair> pair = morvena::splitSandhiText(text);
    if (!pair)
        return;
    // Phrases of any length reach the engine, as from the window (a single word longer than
    // Engine::kMaxWordBytes is refused above): up to that length they are derived, longer ones
    // refused.
    InputAsker asker(answers);
    const morvena::FormResult r = morvena::Engine::instance().sandhi(pair->first, pair->second, asker);
    // No rule joined the words (the refusal may name what the rule table lacks), or the
    // derivation was stopped by its pass limit: each says so.
    if (!r.found && r.shownResult.rfind(morvena::kSandhiNotFound, 0) != 0
        && !(r.stoppedByCap && r.shownResult == morvena::kStoppedByCap))
        std::abort();
    if (r.found && r.form.empty())
        std::abort();
    if (r.briefRows.size() != r.briefSteps.size())
        std::abort();
}

void declineOne(std::string stem, std::uint8_t mode)
{
    if (stem.empty())
        return;
    if (stem.size() > kMaxStemBytes + 1)
        stem.resize(kMaxStemBytes + 1);
    const morvena::Engine& engine = morvena::Engine::instance();
    const char gender = "mnf"[(mode >> 1) % 3];
    const int ending = 1 + (mode >> 3) % 24;
    morvena::Derivation d(engine.rules());
    morvena::FormResult r;
    d.runShabda(stem, gender, ending, r);
    if (r.detailSteps.empty() || r.detailRows.size() != r.detailSteps.size())
        std::abort();
    const morvena::Gender g = gender == 'n' ? morvena::Gender::Neuter : morvena::Gender::Masculine;
    const morvena::FormResult checked = engine.declineEnding(stem, g, ending);
    if (!morvena::canDecline(stem, g) && !checked.form.empty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t mode = data[0];
    const std::uint8_t answers = data[1];
    const std::string_view typed(reinterpret_cast<const char*>(data + 2), size - 2);
    const morvena::TypedWord word = morvena::readTypedWord(typed);
    if (!word.read()) {
        // Refused at the character it names, which the text holds.
        if (word.badAt > typed.size())
            std::abort();
        return 0;
    }
    const std::string text = morvena::romanLowerCase(word.roman);
    if (mode & 1u)
        sandhi(text, answers);
    else
        declineOne(text, mode);
    return 0;
}
