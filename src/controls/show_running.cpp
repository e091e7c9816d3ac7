/*
 * Keeps one flag shared by the whole process.
 */
#include "controls/show_running.h"

namespace morvena {
namespace {
// Not a count: one clear undoes any number of sets.
bool running = false;
} // namespace

bool showRunning() { return running; }

void setShowRunning(bool on) { running = on; }

} // namespace morvena
