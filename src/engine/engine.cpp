#include "engine/engine.h"

#include "engine/derivation.h"
#include "engine/rule_table.h"
#include "engine/sound_list.h"

namespace morvena {

const std::array<std::string, 24> kSupEndings = {
    "su", "au", "jas", "su", "au", "jas", "am", "au\xFD", "\xFF" "as", "\xFD\xE1", "bhy\xE1m", "bhis",
    "\xFE" "e", "bhy\xE1m", "bhyas", "\xFE" "asi", "bhy\xE1m", "bhyas", "\xFE" "as", "os", "\xE1m", "\xFE" "i", "os", "sup"};

const std::array<std::string, 3> kDeclineRefusalLines = {
    "Incomplete.", "Declension of words ending with 'a', 'i' or 'u' in masculine gender only is possible.",
    "Words ending with 'a' in neuter gender also is possible."};

std::optional<Gender> parseGender(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.size() != 1)
        return std::nullopt;
    switch (text.front()) {
    case 'm': case 'M': return Gender::Masculine;
    case 'f': case 'F': return Gender::Feminine;
    case 'n': case 'N': return Gender::Neuter;
    default: return std::nullopt;
    }
}

char genderLetter(Gender gender) {
    switch (gender) {
    case Gender::Feminine: return 'f';
    case Gender::Neuter: return 'n';
    default: return 'm';
    }
}

bool endingHasIt(int endingNum) {
    switch (endingNum) {
    case 1: case 3: case 4: case 6: case 8: case 9: case 10: case 13: case 16: case 19: case 22: case 24:
        return true;
    default:
        return false;
    }
}

namespace {

// The stem must be written in sounds of the list only (lower-case letters, aspirates as letter
// and h); anything else (blanks, digits, braces, "+", capitals) cannot be declined.
bool isWordOfSounds(std::string_view word) {
    if (word.empty() || word.size() > 64)
        return false;
    std::size_t i = 0;
    while (i < word.size()) {
        if (i + 1 < word.size() && isSound(word.substr(i, 2))) {
            i += 2;
            continue;
        }
        if (!isSound(word.substr(i, 1)))
            return false;
        ++i;
    }
    return true;
}

} // namespace

bool canDecline(std::string_view stem, Gender gender) {
    if (!isWordOfSounds(stem))
        return false;
    // The diphthongs ai and au end in i and u but are vowels of their own.
    if (stem.size() >= 2 && stem[stem.size() - 2] == 'a' && (stem.back() == 'i' || stem.back() == 'u'))
        return false;
    const char last = stem.back();
    if (gender == Gender::Masculine)
        return last == 'a' || last == 'i' || last == 'u';
    if (gender == Gender::Neuter)
        return last == 'a';
    return false;
}

std::optional<std::string> declineRefusal(std::string_view stem, Gender gender) {
    if (canDecline(stem, gender))
        return std::nullopt;
    return kDeclineRefusalLines[0] + "\n" + kDeclineRefusalLines[1] + "\n" + kDeclineRefusalLines[2];
}

std::vector<std::string> FormResult::alternatives() const {
    std::vector<std::string> out;
    if (form.empty())
        return out;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = form.find(", ", from);
        out.push_back(form.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 2;
    }
    return out;
}

Engine::Engine() : rules_(std::make_unique<RuleTable>(ruleTable())) {}
Engine::~Engine() = default;

const Engine& Engine::instance() {
    static const Engine engine;
    return engine;
}

FormResult Engine::declineEnding(std::string_view stem, Gender gender, int endingNum) const {
    FormResult r;
    r.endingNum = endingNum;
    r.firstInput = std::string(stem);
    if (endingNum >= 1 && endingNum <= 24)
        r.secondInput = kSupEndings[endingNum - 1];
    if (endingNum < 1 || endingNum > 24 || !canDecline(stem, gender)) {
        r.found = false;
        return r;
    }
    Derivation d(*rules_);
    d.runShabda(std::string(stem), genderLetter(gender), endingNum, r);
    return r;
}

Declension Engine::decline(std::string_view stem, Gender gender, ResultSink* sink) const {
    Declension out;
    out.stem = std::string(stem);
    out.gender = gender;
    for (int n = 1; n <= 24; ++n) {
        out.forms[n - 1] = declineEnding(stem, gender, n);
        if (sink)
            sink->shabdaResult(out.forms[n - 1]);
    }
    return out;
}

FormResult Engine::sandhi(std::string_view firstWord, std::string_view secondWord, PadaAsker& asker,
                          ResultSink* sink) const {
    FormResult r;
    r.firstInput = std::string(firstWord);
    r.secondInput = std::string(secondWord);
    if (firstWord.size() > kMaxWordBytes || secondWord.size() > kMaxWordBytes) {
        r.found = false;
        r.shownResult = std::string(kSandhiNotFound);
        if (sink)
            sink->sandhiResult(r);
        return r;
    }
    Derivation d(*rules_);
    d.runSandhi(r.firstInput, r.secondInput, asker, r);
    if (sink)
        sink->sandhiResult(r);
    return r;
}

} // namespace morvena
