#pragma once

class QWidget;

namespace morvena {

class MorvenaApp;
struct DisplaySettings;
struct PratyaharaFonts;

// The fonts of the pratyāhāra window from the display settings start-up made: the screen
// families, the Devanagari size and the Roman size of the tool windows (the Roman size plus one
// and a half points, halves to even: 14 for 12).
PratyaharaFonts pratyaharaFonts(const DisplaySettings& display);

// The browser's Pratyāhāras command: loads the window when it is not open and composes its title
// picture afresh (a window that is open already gets a new picture, comes back from the task bar
// and to the front). Returns the window it loaded, or null when the open one was reused.
QWidget* openPratyaharaWindow(MorvenaApp& app);

} // namespace morvena
