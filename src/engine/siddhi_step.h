#pragma once
// One step of a Rupa-Siddhi, as a record and as its packed row.

#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// The text of a step's sūtra: a copy of its own, or a view of a text that lives as long as the
// program (the rule table's texts, made once), so that the texts of the many steps that cite a rule
// of the table are not copied into every step, brief step and copy of a result. Everything a
// caller assigns is copied; only StepText::lasting takes a view, and only of such a text.
class StepText {
public:
    StepText() = default;
    StepText(std::string text) : own_(std::move(text)) {}
    StepText(std::string_view text) : own_(text) {}
    StepText(const char* text) : own_(text) {}
    // A view of text, which must outlive every step and result (a text made once for the program).
    static StepText lasting(std::string_view text) {
        StepText t;
        t.view_ = text;
        t.isView_ = true;
        return t;
    }

    std::string_view view() const { return isView_ ? view_ : std::string_view(own_); }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return view().empty(); }
    std::size_t size() const { return view().size(); }

    friend bool operator==(const StepText& a, const StepText& b) { return a.view() == b.view(); }
    friend bool operator==(const StepText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const StepText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const StepText& a, const char* b) { return a.view() == b; }

private:
    std::string own_;
    std::string_view view_;
    bool isView_ = false;
};

// A detail step (all eleven fields) or a brief step (the nine strings; the flags stay false).
// Texts are RomanEncoding bytes, sutraD DvnEncoding glyph bytes.
struct SiddhiStep {
    std::string sl;         // label: letter and number ("A1", "B2"); " " for a separator step
    std::string samyoga;    // the pair worked on ("ráma + su"), or the equation before joining
    StepText rule;          // the rule in rule notation
    std::string equation;   // the rule as it applied: matched parts, operator, substitute
    std::string rupaSiddhi; // the form reached by the step
    std::string ref;        // sūtra number ("4.1.002")
    std::string skLk;       // Siddhānta / Laghu Kaumudī numbers ("183/117")
    StepText sutraE;        // sūtra text in Roman
    StepText sutraD;        // sūtra text in Devanagari glyphs
    bool optional = false;  // recorded while an optional alternative was pending
    bool ok = false;        // belongs to the final derivation

    bool operator==(const SiddhiStep&) const = default;
};

// A step packed as one string whose fields are joined by byte 0xA0 (U+00A0 on screen).
using SiddhiRow = std::string;

inline constexpr char kRowSeparator = '\xA0';

// Detail row, 11 fields: Sl, Rupa-Siddhi, Samyoga, Rule, Equation, Rupa-Siddhi, Ref, SK/LK,
// Sutra (Roman), Sutra (Devanagari), "True" or "False" (Ok).
SiddhiRow packDetailRow(const SiddhiStep& step);
// Brief row, 9 fields: Sl, Samyoga, Rule, Equation, Rupa-Siddhi, Ref, SK/LK, Sutra (Roman),
// Sutra (Devanagari).
SiddhiRow packBriefRow(const SiddhiStep& step);
// The last brief row of a result: its label, the final form and seven empty fields.
SiddhiRow packFinalBriefRow(std::string_view label, std::string_view form);

// The fields of a packed row, split at every 0xA0 (none is dropped or trimmed).
std::vector<std::string> splitRow(std::string_view row);
// A detail row back into its record (missing fields stay empty; Ok is true for "True").
SiddhiStep unpackDetailRow(std::string_view row);
// A brief row back into its record.
SiddhiStep unpackBriefRow(std::string_view row);

} // namespace morvena
