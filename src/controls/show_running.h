#pragma once

namespace morvena {

// The show-running flag: true while a picture show runs. The intro sets it when its show starts
// and clears it at the end or when a double-click skips the rest; every animation stops as soon as
// it finds it cleared. The pratyāhāra window sets it around its two pastes, which are whole only
// while it is set, and leaves it cleared.
bool showRunning();
void setShowRunning(bool running);

} // namespace morvena
