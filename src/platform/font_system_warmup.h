#pragma once

// The font system's own set-up, started early on a thread of its own. Where Qt finds its fonts
// through fontconfig, most of what the first question to the font database costs is fontconfig
// reading its configuration and the caches of every installed font; that needs no Qt at all.
// main() starts it before the application object exists, and the font check waits for it before
// it asks the font database, which then finds the configuration loaded. Elsewhere both are no-ops.
namespace morvena {

// Starts the set-up once; later calls do nothing.
void startFontSystemWarmUp();
// Returns once the set-up started by startFontSystemWarmUp has ended (at once when none was started).
void waitForFontSystem();

} // namespace morvena
