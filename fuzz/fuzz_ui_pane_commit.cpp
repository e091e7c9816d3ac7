// Reading the editable detail pane back into records. The pane holds whatever the user typed or
// pasted, so its text is arbitrary; the records made from it must keep their field layout: the
// Devanagari record ends in a NUL after its eighth field at the least, the Roman record starts
// with the reference and its NUL.
#include <cstdint>
#include <string>

#include "browse/pane_commit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    morvena::CommitInput in;
    in.paneText = text;
    in.refCaption = "Rurire: 1.1.001";
    in.kaumudiCaptions = {"KK: 1", "SK: 12", "MK: x", "LK: 4000000000"};
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            // As an edit of a sūtra whose hidden texts are carried over from the loaded records.
            morvena::PaneShownState shown;
            for (int slot = 1; slot <= 20; ++slot) {
                shown.loadedE[slot] = text.substr(0, static_cast<std::size_t>(slot) * 7);
                shown.loadedD[slot] = text.substr(text.size() / 2);
            }
            shown.hide.roman[1] = shown.hide.dvn[2] = true;
            shown.languages.transF = shown.languages.explG = 0;
            in.shown = shown;
        }
        const morvena::CommittedRecords r = morvena::commitPaneText(in);
        if (r.devanagari.size() < 8 || r.devanagari.back() != '\0')
            __builtin_trap();
        if (r.roman.rfind(std::string("1.1.001", 8), 0) != 0)
            __builtin_trap();
    }
    return 0;
}
