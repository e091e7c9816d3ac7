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

// Why a joined form cannot stand: a voiceless stop before a voiced one, or a voiced stop before a
// voiceless one, which 8.4.53 and 8.4.55 always assimilate. Inside a word (Is Pada answered No)
// 8.2.39 does not voice a final stop and the table lacks 8.4.53, so tat + jana would come out as
// tacjana; the form is refused instead. Nothing when every stop agrees with the next.
std::optional<std::string> unassimilatedStops(std::string_view form);

} // namespace morvena
