#pragma once
// The full-size generated corpus (4,500 sūtras) and the words the text-search benchmarks look up.

#include "corpus/sutra_corpus.h"

#include <string>

namespace morvena::bench {

// Written by the project's own generator into a temporary folder, loaded once per process.
const SutraCorpus& fullCorpus();

// A rare and a common word of the topic's word list: among the first 300 words, the one with the
// fewest hits (at least one) and the one with the most.
struct Words {
    std::string rare, common;
    int rareHits = 0, commonHits = 0;
};
const Words& wordsOf(int topic);

} // namespace morvena::bench
