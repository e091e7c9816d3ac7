#pragma once

// A generated corpus of realistic size for benchmarks and tests: sūtra texts made of Sanskrit-like
// words in the Roman encoding, commentary views of a few hundred bytes to several KB where the
// sūtra has them, commentary numbers in the proportions of the real works, and Devanagari records
// of matching sizes. The same seed always gives the same bytes.

#include "corpus/sutra_file.h"
#include "corpus/word_index.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace morvena {

struct SyntheticCorpusOptions {
    int sutras = kMaxSutras;
    std::uint64_t seed = 20261212;
};

// The records of every sūtra, in Aṣṭādhyāyī order (references 1.1.001 onward).
std::vector<SutraRecordPair> makeSyntheticSutras(const SyntheticCorpusOptions& options = {});
// Words of the generated texts for the word index, by topic.
WordIndexSource makeSyntheticWordIndex(const std::vector<SutraRecordPair>& sutras);

// Writes `sutra.pni` and `rurire.idx` into `folder` (created when missing) with the project's own
// writers. False with `error` set on failure.
bool writeSyntheticCorpus(const std::filesystem::path& folder, const SyntheticCorpusOptions& options = {},
                          std::string* error = nullptr);

} // namespace morvena
