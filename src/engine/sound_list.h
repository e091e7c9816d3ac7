#pragma once
// The sounds of the fourteen Māheśvara sūtras, the basis of every pratyāhāra.

#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// The sounds of the fourteen sūtras in order (RomanEncoding bytes, 62 items, 151 bytes), each
// long vowel right after its short one and each sūtra followed by its it-marker written as the
// letter and "*". A "2" marks the second of two equal letters: "õ2*" is the second ṇ marker and
// "h2" the h of the last sūtra.
inline constexpr std::string_view kSoundList =
    "a,\xE1" ",i,\xE5" ",u,\xED" ",\xF5" "*,\xF8" ",\xBD" ",\xF3" ",\xBB" ",k*,e,o,\xFE" "*,ai,au,c*,h,y,v,r,\xFD"
    "*,l,\xF5" "2*,\xF1" ",m,\xFE" ",\xF5" ",n,m*,jh,bh,\xF1" "*,gh,\xF0" "h,dh,\xFA" "*,j,b,g,\xF0" ",d,\xFF"
    "*,kh,ph,ch,\xFD" "h,th,c,\xFD" ",t,v*,k,p,y*,\xFF" ",\xFA" ",s,r*,h2,l*";

// The 62 items of kSoundList, in order, markers and "2" included.
const std::vector<std::string>& soundListItems();

// 1-based byte position of the sound s in kSoundList: where "," + s + "," stands in
// "," + kSoundList + ",". 0 when s is no item of the list (markers count as items: "k*" is found).
int soundPos(std::string_view s);

// True when s is a sound of the list (not an it-marker); "h2" is not, plain "h" is.
bool isSound(std::string_view s);

// The last and the first sound of a word: two letters for an aspirate, ai or au; empty for an
// empty word.
std::string lastSound(std::string_view word);
std::string firstSound(std::string_view word);

// A pratyāhāra cut from kSoundList: the sounds from its head up to, not including, its marker.
// name is the head followed by the marker letter and "*" ("ac*", "jhal*", "yaõ2*" for the second
// ṇ marker); a final "a" of a head of two or more letters is dropped ("jhal*" runs from "jh").
struct PratyaharaCut {
    bool valid = false;          // false when the head or the marker is not in the list
    int start = 0;               // 1-based position of the head in kSoundList
    int markerPos = 0;           // 1-based position of the marker letter
    std::vector<std::string> sounds; // the sounds, markers removed, "h2" written "h"
};
PratyaharaCut cutPratyahara(std::string_view name);

// The sounds of a pratyāhāra name joined by "," ("ac*" -> "a,á,i,å,u,í,ø,½,ó,»,e,o,ai,au"); empty
// for a name whose head or marker the list does not hold.
std::string pratyaharaSounds(std::string_view name);

} // namespace morvena
