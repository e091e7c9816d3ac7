#pragma once

// Pratyāhāras: the abbreviations built from the fourteen Māheśvara sūtras. Every letter of the
// sūtras paired with every it-marker after it gives one name (305 in all, Pāṇini's 43 among them);
// a name stands for the sounds from its first letter up to its marker, the markers left out.
//
// Everything here is RomanEncoding text. A "2" marks the second of two equal items: "õ2*" is the
// marker that closes the sixth sūtra, "h2" the h of the fourteenth; the digit stays part of every
// name built from it (aõ2, h2al).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sound_list.h"

namespace morvena {

// The fourteen sūtras as the pratyāhāra tool generates from them: the sounds of kSoundList
// without the long vowels, 57 items, of which 14 are markers.
inline constexpr std::string_view kMaheshvaraList =
    "a,i,u,\xF5*,\xF8,\xF3,k*,e,o,\xFE*,ai,au,c*,h,y,v,r,\xFD*,l,\xF5"
    "2*,\xF1,m,\xFE,\xF5,n,m*,jh,bh,\xF1*,gh,\xF0h,dh,\xFA*,j,b,g,\xF0,d,\xFF*,kh,ph,ch,\xFDh,th,c,"
    "\xFD,t,v*,k,p,y*,\xFF,\xFA,s,r*,h2,l*";

// The 43 pratyāhāras of Pāṇini's grammar, separated by a comma and a blank.
inline constexpr std::string_view kRurirePratyaharas =
    "a\xF5, ak, ik, uk, e\xFE, ac, ic, ec, aic, a\xFD, a\xF5" "2, i\xF5" "2, ya\xF5" "2, am, yam, \xF1"
    "am, \xFE" "am, ya\xF1, jha\xFA, bha\xFA, a\xFF, ha\xFF, va\xFF, jha\xFF, ja\xFF, ba\xFF, chav, yay, may, "
    "jhay, khay, cay, yar, jhar, khar, car, \xFF" "ar, al, hal, val, ral, jhal, \xFF" "al";

inline constexpr int kLetterCount = 43;
inline constexpr int kPratyaharaCount = 305;
inline constexpr int kRurireCount = 43;

// One entry per letter of the sūtras, in order: the name stem of the letter (the vowel itself, or
// the consonant followed by "a"), then every marker after the letter without its "*", joined by
// commas: "a,õ,k,þ,…,l" for the first letter, "h2a,l" for the last.
const std::array<std::string, kLetterCount>& letterMarkers();

// All names in display order (Sanskrit alphabetical, names with equal keys by their bytes, so aõ
// comes before aõ2 and h2al before hal); a name of Pāṇini's list carries a trailing "*". Built
// once; generatePratyaharas() builds it afresh each call.
const std::vector<std::string>& allPratyaharas();
std::vector<std::string> generatePratyaharas();

// True when `name` is one of Pāṇini's 43 (compared whole, digit included; a trailing "*" is ignored).
bool isRurirePratyahara(std::string_view name);

// True when `name`, with or without its trailing "*", is one of the generated names.
bool isGeneratedPratyahara(std::string_view name);

// The name without its trailing "*".
std::string withoutStar(std::string_view name);

// The letters a pratyāhāra stands for, in sūtra order with the long vowels, separated by a comma
// and a blank ("a, á, i, å, …"); the digit of the second h is dropped. Nothing for a text that is
// not one of the generated names.
std::optional<std::string> expandPratyahara(std::string_view name);

// How a name is shown on screen (UTF-8): IAST or Unicode Devanagari. A name with the digit 2 shows
// a subscript two after the letter it marks, in both scripts: aṇ₂ / अण्₂, h₂al / ह₂ल्. The "*" is
// never shown.
std::string pratyaharaDisplayRoman(std::string_view name);
std::string pratyaharaDisplayDvn(std::string_view name);

} // namespace morvena
