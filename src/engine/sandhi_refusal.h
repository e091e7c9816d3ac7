#pragma once
// Pairs of words whose sandhi needs a sūtra the rule table does not hold. The engine refuses them
// with a message naming what is missing instead of offering a wrong form.

#include "engine/sutra_number.h"

#include <optional>
#include <string>
#include <string_view>

namespace morvena {

// Why the pair cannot be joined by the rule table ("a stop before a nasal (8.4.45)" ...); nothing
// when the table can join it, or leaves it apart, correctly. Words are RomanEncoding bytes.
std::optional<std::string> sandhiRefusal(std::string_view firstWord, std::string_view secondWord);

// A pair the rule table joins correctly on one side of the "Is Pada" answer only: at a pada's end
// (pada true) or inside one word (pada false) it needs a sūtra the table lacks, and on the other
// side the table's form is right. The engine asks about the first word, citing sutra and rule,
// refuses with reason on the side named, and derives on the other.
struct PadaRefusal {
    SutraNumber sutra;
    std::string rule;
    bool pada = true;
    std::string reason;
};
std::optional<PadaRefusal> padaRefusal(std::string_view firstWord, std::string_view secondWord);

// A first word that ends in two consonants (not after r), which a pada cannot (8.2.23): refused
// at a pada's end, joined inside one word. Asked after padaRefusal, whose side it leaves alone.
std::optional<PadaRefusal> conjunctRefusal(std::string_view firstWord);

// A root and a suffix typed inside a word where the root or the suffix changes first, which the
// table lacks: guṇa of a light i, u, ṛ before ana, aka, anīya (7.3.86), y after ā before aka
// (7.3.33), ṭ or ṭh of t or th after the ṭ-class (8.4.41). Refused when the first word is not a pada.
std::optional<PadaRefusal> suffixRefusal(std::string_view firstWord, std::string_view secondWord);

// Why a joined form cannot stand: a voiceless stop or a sibilant before a voiced stop, or a voiced
// stop before a voiceless one, which 8.4.53 and 8.4.55 always assimilate, and ṇ before n, which
// 8.4.41 makes ṇṇ: a last guard that no form the rules left unassimilated is offered. Nothing
// when every sound agrees with the next.
std::optional<std::string> unassimilatedStops(std::string_view form);

// Why a form of two alternatives cannot stand: the second word ends a pada, where a final s or r
// is ḥ and ṣ or an aspirate loses what a pada's end does not keep, but an alternative keeps it or
// gives it another sound (ha ojas, devāśśvad). Nothing for a single form.
std::optional<std::string> alternativeKeepsSecondFinal(std::string_view form, std::string_view secondWord);

} // namespace morvena
