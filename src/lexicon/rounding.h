#pragma once

#include <cmath>

namespace morvena {

// Rounds to the nearest whole number, halves to the even neighbour (13.5 -> 14, 16.5 -> 16), as
// the lexicon windows' size arithmetic does.
inline int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode: halves to even
}

} // namespace morvena
