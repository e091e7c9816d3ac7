#pragma once

#include <array>
#include <string>

namespace morvena {

// The question a derivation asks when a rule needs to know whether the word at hand is a pada.
// Texts are RomanEncoding bytes, as the rule table holds them.
struct PadaQuestion {
    std::string caption;         // window caption, "Is Pada" by default
    std::string word;            // the word asked about, without quotes
    std::string wordAndQuestion; // the word followed by the question
    // "Ref: …", "SK/LK: …", "Sutra: …", "Rule: …"
    std::array<std::string, 4> ruleLines;
    // Set by a sandhi when the question is about its first word (as the rules read it); clear
    // for the word the join made, asked about at the end of the phrase.
    bool aboutFirstWord = false;
};

// How the derivation asks it: the program shows the "Is Pada" dialog, tests answer from a script.
class PadaAsker {
public:
    virtual ~PadaAsker() = default;
    // True for Yes, false for No (closing the dialog without a button counts as No).
    virtual bool askIsPada(const PadaQuestion& question) = 0;
};

} // namespace morvena
