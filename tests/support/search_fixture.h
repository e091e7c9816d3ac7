#pragma once

// A small sūtra file for the index search, jump and reference editor tests: seven sūtras with
// Siddhānta and Laghu numbers chosen so that prefixes collide (SK 12, 120, 121; LK 3, 5, 1).

#include "corpus/sample_source.h"
#include "corpus/sutra_corpus.h"
#include "corpus/sutra_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace morvena::testing {

inline constexpr const char* kSearchFixtureSource = R"(
@ 1.1.001
numbers: 1 1 0 0
sutra: vṛddhirādaic

@ 1.1.002
numbers: 2 12 0 3
sutra: adeṅguṇaḥ

@ 1.1.003
numbers: 3 120 0 0
sutra: iko guṇavṛddhī

@ 1.1.005
numbers: 5 121 0 5
sutra: kṅiti ca

@ 1.1.012
numbers: 12 45 0 1
sutra: Adaso māt

@ 1.2.045
numbers: 0 123 0 7
sutra: arthavat - prātipadikam

@ 8.4.068
numbers: 0 0 0 0
sutra: a a
)";

// Writes the fixture's sūtra file as `file`.
inline void writeSearchFixture(const std::string& file)
{
    std::vector<SampleSutra> sutras;
    std::string error;
    ASSERT_TRUE(parseSampleSource(kSearchFixtureSource, "fixture", sutras, &error)) << error;
    std::vector<SutraRecordPair> pairs;
    for (const SampleSutra& s : sutras)
        pairs.push_back(makeSampleRecords(s));
    std::string bytes;
    ASSERT_TRUE(buildSutraFileBytes(pairs, 12, kDefaultHdrByte8, bytes, &error)) << error;
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes the fixture's sūtra file into `dir` and opens it into `corpus`.
inline void openSearchFixture(const std::filesystem::path& dir, SutraCorpus& corpus)
{
    const std::string file = (dir / "sutra.pni").string();
    writeSearchFixture(file);
    ASSERT_TRUE(corpus.open(file).ok());
}

} // namespace morvena::testing
