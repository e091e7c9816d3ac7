#pragma once
// Word lists the engine's checks are written with: given in IAST, kept in the Roman bytes the
// typed words are compared in.

#include "script/display_codec.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

using RomanWords = std::vector<std::string>;

inline RomanWords romanWords(std::initializer_list<std::string_view> iast) {
    RomanWords out;
    for (const std::string_view w : iast)
        out.push_back(iastToRoman(w));
    return out;
}

inline bool isOneOf(std::string_view word, const RomanWords& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

} // namespace morvena
