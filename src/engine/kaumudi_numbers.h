#pragma once
// The Siddhānta and Laghu Kaumudī numbers of the sūtras, as the shipped table gives them. Every
// step of a derivation takes its SK/LK numbers from here, the same table the sūtra file's
// Kaumudī lists are written from, so a step's number always finds its own sūtra there.

#include "engine/sutra_number.h"

#include <string>
#include <string_view>

namespace morvena {

// "SK/LK" of a sūtra ("197/137"); a commentary that does not take the sūtra has 0 ("34/0").
// Empty for a number the table does not hold.
std::string kaumudiNumbers(SutraNumber n);
// The same for a number as text, with or without leading zeros ("8.4.002" or "8.4.2"); empty for
// text that is no sūtra number.
std::string kaumudiNumbers(std::string_view sutraNum);

} // namespace morvena
