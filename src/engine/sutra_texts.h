#pragma once
// The sūtra texts the steps of a derivation show, taken from the shipped tables: the sūtrapāṭha
// (data/sutrapatha.tsv) gives every sūtra's text; data/rule_readings.tsv gives, for the sūtras
// whose steps show their words apart ("iko yaṇ aci" where the sūtrapāṭha writes "iko yaṇaci"),
// that reading and how its Devanagari is written. The build turns both tables into initialisers,
// so a rule row, the head step of a declension (4.1.2) and the step of a pronoun's optional form
// name only their sūtra's number.

#include "engine/sutra_number.h"

#include <span>
#include <string>
#include <string_view>

namespace morvena {

// How the Devanagari of a rule's text is written from its Roman text.
enum class RuleGlyphs {
    CompoundsJoined, // the hyphens left out, so the members of a compound are written as one word
    WordsApart,      // as CompoundsJoined, and a word ending in a consonant keeps its virāma
                     // instead of joining the next word (आद् गुणः)
    AsWritten,       // the hyphens kept (भो-भगो-अघो-अपूर्वस्य)
};

// One row of data/rule_readings.tsv.
struct RuleReading {
    SutraNumber number;
    std::string_view iast; // the reading in IAST, without the final stop; empty: the sūtrapāṭha's text
    RuleGlyphs glyphs;
};

// The sūtra's text in the sūtrapāṭha, in IAST (UTF-8); empty for a number it does not hold.
std::string_view sutrapathaText(SutraNumber n);

// Every row of data/rule_readings.tsv, in the table's order.
std::span<const RuleReading> ruleReadings();

// A rule's text as the steps show it: in Roman bytes (the reading, or else the sūtrapāṭha's text,
// with a final stop: "iko ya\xF5 aci.") and in Devanagari glyph bytes. Empty texts for a number
// the sūtrapāṭha does not hold.
struct RuleText {
    std::string roman;
    std::string glyphs;
};
RuleText ruleText(SutraNumber n);

} // namespace morvena
