#pragma once

// Generated lexicon tables of full size for the benchmarks: an Amarakośa table of any number of
// headwords (groups of eight, a meaning on each group's first row) and a Gaṇapāṭha table of the
// shipped size (262 gaṇas, 5,576 words), both in the layout the program reads.

#include "lexicon/amarakosha.h"
#include "lexicon/ganapatha.h"
#include "script/shaper.h"
#include "script/sort_key.h"

#include <string>

namespace morvena::bench {

// A headword made of syllables picked by `n`: distinct for distinct n.
inline std::string syllableWord(int n)
{
    static const char* syl[] = {"ka", "ga", "ca", "ja", "\xFD" "a", "\xF0" "a", "ta", "da", "pa", "ba", "ma", "ya",
                                "ra", "la", "va", "\xFF" "a", "sa", "ha", "ni", "\xE1", "ru", "\xF8", "e", "o"};
    std::string w;
    int v = n + 1;
    while (v > 0) {
        w += syl[v % 24];
        v /= 24;
    }
    return w;
}

inline std::string amaraTable(int headwords)
{
    const char nb = '\xA0';
    std::string t = std::string(kAmaraDefaultColumns) + "\r\n" + std::string(kAmaraDefaultWidths) + "\r\n";
    for (int i = 0; i < headwords; ++i) {
        const int group = i / 8 + 1, member = i % 8 + 1;
        std::string code = "1" + std::to_string(10 + group / 1000) + std::to_string(100 + group % 1000).substr(1) +
                           std::to_string(100 + member).substr(1);
        code.resize(8, '0');
        std::string word = syllableWord(i);
        const std::string key = makeSortKey(word, false);
        t += std::string("Amarakosha") + nb + std::to_string(i + 1) + nb + code + nb + word + nb + convertToDvn(word) +
             nb + (i % 3 == 0 ? "m" : i % 3 == 1 ? "f" : "mn") + nb +
             (member == 1 ? "the meaning of group " + std::to_string(group) + ", in a few words" : std::string()) + nb +
             "1.1" + nb + nb + nb + key + "\r\n";
    }
    return t;
}

inline std::string ganaTable()
{
    const char nb = '\xA0';
    std::string t = std::string(kGanaDefaultColumns) + "\r\n" + std::string(kGanaDefaultWidths) + "\r\n";
    int word = 0;
    for (int g = 1; g <= 262; ++g) {
        const int words = 5576 / 262 + (g <= 5576 % 262 ? 1 : 0);
        for (int k = 1; k <= words; ++k) {
            std::string w = syllableWord(word++);
            std::string code = std::to_string(10000 + g).substr(1) + std::to_string(10000 + k).substr(1);
            if (k == 1) {
                const std::string sutra = w + "\xE1" "dibhya\xFF" "ca";
                t += code + nb + convertToDvn(w + "\xE1" "di\xF2") + nb + w + nb + "1234/567" + nb + "4.1.0" +
                     std::to_string(10 + g % 90) + nb + convertToDvn(sutra) + nb + sutra + nb +
                     makeSortKey(w, false) + "\r\n";
            } else {
                t += code + nb + nb + w + nb + nb + nb + nb + nb + "\r\n";
            }
        }
    }
    return t;
}

} // namespace morvena::bench
