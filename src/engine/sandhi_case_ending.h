#pragma once
// A case ending typed as the second word of a sandhi after its stem (hari + bhis). The bare sandhi
// of the unchanged stem and the unchanged ending is the standard form of some gender of the stem
// only in some cells of (the stem's final, the ending, the answer to "Is Pada"); those cells are
// listed here, and every other cell is refused with the sūtra that changes the stem or the ending
// first, or that makes the stem a pada or none.

#include "engine/sutra_number.h"

#include <optional>
#include <string>
#include <string_view>

namespace morvena {

struct CaseEndingCell {
    // Refused whatever the answer: the stem or the ending changes before the sandhi (7.1.9:
    // rāma + bhis is rāmaiḥ).
    std::optional<std::string> always;
    // Refused on one side of the answer only (pada true: the stem answered a pada), with the
    // sūtra and rule the question cites, and the reason; the other side is joined.
    std::optional<std::string> oneSide;
    bool pada = true;
    SutraNumber sutra{1, 4, 17};
    std::string rule;
};

// The names of the engine's refusals of a case ending (FormResult::refusedBy): the stem or the
// ending changes first, the stem answered a pada where it is none, and answered none where it is.
inline constexpr std::string_view kCaseEndingChangesName = "case-ending-changes";
inline constexpr std::string_view kCaseEndingNoPadaName = "case-ending-stem-no-pada";
inline constexpr std::string_view kCaseEndingPadaName = "case-ending-stem-a-pada";

// The cell of a stem and a case ending typed after it; nothing when the second word is no case
// ending, or the first word a prefix or a particle of one vowel, which are no stems. Both words
// are Roman bytes.
std::optional<CaseEndingCell> caseEndingCell(std::string_view stem, std::string_view ending);

} // namespace morvena
