#pragma once

namespace morvena {

inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 3;
// Application title: heads message boxes that name no title, and names the settings group.
inline constexpr const char* kAppTitle = "Morvena 4.3";
// The legal notice of the program's version information.
inline constexpr const char* kLegalNotice = "Copyright \u00A9 2026 The Morvena developers";

} // namespace morvena
