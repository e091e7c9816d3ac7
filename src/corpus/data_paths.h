#pragma once

// Where the program's files are: the program folder (the executable, the lexicon and sound files
// the build writes beside it), the data folder (the sūtra file, its word index, the colour file,
// chosen at start-up) and the working folder of this run (the unpacked lexicon copies, removed at
// exit). Every reader asks this resolver for its path instead of joining folders itself.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace morvena {

// Every data file the program reads from the program folder. The build writes each of them there
// from the readable sources in data/ with the project's own tools; a reader of a new file adds it
// here and a step of data/CMakeLists.txt that writes it (a test checks the two agree).
inline constexpr std::array<std::string_view, 15> kShippedDataFiles = {
    "sutra.pni",     "rurire.idx",     "dhatupatha.cse", "upadhatu.cse",  "ganapatha.cse",
    "amarakosha.cse", "lexicon.sha256", "sandhi.smp",    "init.wav",       "mridanga.wav",
    "thunder1.wav",  "thunder2.wav",   "thunder3.wav",   "thunder4.wav",   "thunder5.wav",
};

class DataPaths {
public:
    DataPaths() = default;
    DataPaths(std::filesystem::path programDir, std::filesystem::path dataDir, std::filesystem::path runDir);

    const std::filesystem::path& programDir() const { return programDir_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Empty when the run has no working folder (it could not be made).
    const std::filesystem::path& runDir() const { return runDir_; }

    // A file of the program folder ("amarakosha.cse", "init.wav").
    std::filesystem::path programFile(std::string_view name) const;
    // A file of the data folder ("sutra.pni", "rurire.idx").
    std::filesystem::path dataFile(std::string_view name) const;
    // A file of the run's working folder; empty when there is no working folder, so a caller
    // never writes beside the program by mistake.
    std::filesystem::path workingFile(std::string_view name) const;

    std::filesystem::path sutraFile() const;
    // A lexicon's packed file in the program folder ("<name>.cse") and its working copy
    // ("<name>.tmp" in the working folder).
    std::filesystem::path lexiconPacked(std::string_view name) const;
    std::filesystem::path lexiconWorkingCopy(std::string_view name) const;

private:
    std::filesystem::path programDir_;
    std::filesystem::path dataDir_;
    std::filesystem::path runDir_;
};

} // namespace morvena
