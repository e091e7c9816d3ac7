#pragma once
// The corpora the text-search benchmarks search (the full-size generated one of 4,500 sūtras and the
// shipped sample of 3,983) and the words they look up.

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

// The shipped sūtra file (sutra.pni beside the executables, the whole Aṣṭādhyāyī); null when it is
// not there.
const SutraCorpus* shippedCorpus();
// In its Sutra view: a word of the word list found once, and the word list's most frequent word.
const Words& shippedWords();

} // namespace morvena::bench
