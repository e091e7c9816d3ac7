#pragma once
// Small helpers over a word's sounds in Roman bytes, shared by the engine's checks of a pair of
// words (internal to the engine).

#include "engine/sound_list.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace morvena::sound_detail {

// True when s is one of the sounds of set.
inline bool oneOf(std::string_view s, std::initializer_list<std::string_view> set) {
    return std::find(set.begin(), set.end(), s) != set.end();
}

// True when s is a vowel: a sound of the pratyāhāra ac.
inline bool isVowel(std::string_view s) {
    return oneOf(s, {"a", "\xE1", "i", "\xE5", "u", "\xED", "\xF8", "\xBD", "\xF3", "\xBB", "e", "o", "ai", "au"});
}

// A word's sounds in order: an aspirate, ai and au are one sound each.
inline std::vector<std::string> soundsOf(std::string_view word) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t n = (i + 1 < word.size() && isSound(word.substr(i, 2))) ? 2 : 1;
        out.emplace_back(word.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace morvena::sound_detail
