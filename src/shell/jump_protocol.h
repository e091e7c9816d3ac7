#pragma once

// How other windows send the browser to a sūtra. A tool window never writes into the browser's
// widgets: it asks which index list the browser shows, chooses its reference by it, and calls
// jumpTo with the window the back button is to return to. The browser searches the reference like
// typed text, shows its back button with the sender's name, and the back button (or Esc in an
// index list) returns the user to that window.

#include "corpus/sutra_corpus.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace morvena {

// The window a jump came from: the back button's target.
enum class BackTarget {
    Search,     // the Search window
    Shabdarupa, // the declension window
    Ganapatha,  // the Gaṇapāṭha window
    Sandhi,     // a Sandhi window
};

// "Back to Search", "Back to Shabdarupa", "Back to Ganapatha".
QString backToolTip(BackTarget target);

class SutraJumps {
public:
    virtual ~SutraJumps() = default;

    // The index list on display (nothing while the index is hidden).
    virtual std::optional<IndexListId> displayedIndexList() const = 0;

    // Sends the browser to the sūtra of `reference` (Roman bytes: an Aṣṭādhyāyī reference as
    // 1.1.001, or a Siddhānta or Laghu number for those lists) and brings it to the front. An empty
    // reference only brings the browser forward. `sender` is the window to return to.
    virtual void jumpTo(const std::string& reference, BackTarget back, QWidget* sender) = 0;

    // The reference chosen by the list on display (see chooseJumpReference), then jumpTo.
    void jumpToSutra(std::string_view astadhyayiReference, std::string_view kaumudiCell, BackTarget back,
                     QWidget* sender);
};

} // namespace morvena
