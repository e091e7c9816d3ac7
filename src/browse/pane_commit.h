#pragma once

// Reading the editable detail pane back into the two records of the sūtra it shows. A plain
// function of the pane's plain text (one character per byte of the 8-bit encodings, paragraphs
// ending in CR LF, the script markers "q"/"r", byte 160, blank) and of the labels around it.
// Each view's text goes into the field of its slot under `viewSlots`, the layout of the loaded
// file, so that the selection and the saver read it back under the same view.

#include "corpus/sutra_file.h"
#include "browse/sutra_composer.h"

#include <array>
#include <optional>
#include <string>

namespace morvena {

// What the pane was composed from, so that texts the pane could not show (a view or script hidden
// by its switch, a translation or explanation language whose box is unticked) are carried over
// into the records instead of being dropped.
struct PaneShownState {
    SutraFields loadedE{};
    SutraFields loadedD{};
    ViewHideFlags hide{};
    LanguageBoxes languages{};
};

struct CommitInput {
    std::string paneText;
    ViewSlots viewSlots{};
    DvnViewCaptions captions{};
    std::string refCaption;                      // "Rurire: " and the reference
    std::array<std::string, 4> kaumudiCaptions;  // "KK: n", "SK: n", "MK: n", "LK: n"
    std::string field15;                         // sutraFieldsE(15), carried unchanged
    std::string field16;                         // sutraFieldsE(16)
    std::optional<PaneShownState> shown;         // absent: only what the pane shows comes back
};

struct CommittedRecords {
    std::string roman;      // SutraRecordE, every field followed by byte 0
    std::string devanagari; // SutraRecordD, eight fields each followed by byte 0
};

CommittedRecords commitPaneText(const CommitInput& in);

// The reference a caption of the reference label stands for: the text after "Rurire: ", or the
// last eight characters trimmed when the caption has another form.
std::string referenceFromCaption(const std::string& caption);

// The number a commentary label shows: the decimal number that begins the text after ": "
// (0 when there is none).
long long numberFromCaption(const std::string& caption);

} // namespace morvena
