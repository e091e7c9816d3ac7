#pragma once
// Test texts are written in IAST and turned into the program's Roman bytes.

#include "script/display_codec.h"

#include <string>

namespace morvena::test {

inline std::string R(const std::string& iast) { return iastToRoman(iast); }
inline std::string I(const std::string& roman) { return romanToIast(roman); }

} // namespace morvena::test
