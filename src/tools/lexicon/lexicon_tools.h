#pragma once

// How the lexicon windows of the thesaurus and the Gaṇapāṭha join the program: their fonts from the
// display settings, their tables from the run's working folder, and the declension window they hand
// words to.

#include "tools/lexicon/word_decliner.h"

#include <string>

class QWidget;

namespace morvena {

class AmaraIndexPopups;
class MorvenaApp;
class frmShabda;

// The screen fonts of the lexicon windows: IAST at the tool size (14 points), Devanagari at the
// Devanagari size of the display settings.
LexiconFonts lexiconFonts(MorvenaApp& app);

// Hands a word and its genders to the declension window, opening it (or bringing it forward)
// first. Nothing happens while no declension window is registered.
void declineInShabdarupa(MorvenaApp& app, const std::string& romanWord, const std::string& genders);

// Gives a declension window its Amarakośa index: the "Amara Index" menu item opens the popups
// beside its word box, and a headword chosen there is declined in that window.
AmaraIndexPopups* attachAmaraIndex(frmShabda& window, MorvenaApp& app);

// The Gaṇapāṭha window: a top-level window of its own beside the parent window.
QWidget* openGanapathaWindow(MorvenaApp& app);

} // namespace morvena
