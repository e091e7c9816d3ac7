#pragma once
// Pairs of words whose sandhi needs a sūtra the rule table does not hold. The engine refuses them
// with a message naming what is missing instead of offering a wrong form.

#include <optional>
#include <string>
#include <string_view>

namespace morvena {

// Why the pair cannot be joined by the rule table ("a stop before a nasal (8.4.45)" ...); nothing
// when the table can join it, or leaves it apart, correctly. Words are RomanEncoding bytes.
std::optional<std::string> sandhiRefusal(std::string_view firstWord, std::string_view secondWord);

} // namespace morvena
