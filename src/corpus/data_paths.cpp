/*
 * Joins file names to one of three folders fixed at construction, without looking at the disk; the
 * sūtra and lexicon lookups add a fixed name or extension and go through the same joins.
 */
#include "corpus/data_paths.h"

#include "corpus/sutra_file.h"

#include <utility>

namespace morvena {

namespace fs = std::filesystem;

DataPaths::DataPaths(fs::path programDir, fs::path dataDir, fs::path runDir)
    : programDir_(std::move(programDir)), dataDir_(std::move(dataDir)), runDir_(std::move(runDir))
{
}

fs::path DataPaths::programFile(std::string_view name) const { return programDir_ / fs::path(std::string(name)); }

fs::path DataPaths::dataFile(std::string_view name) const { return dataDir_ / fs::path(std::string(name)); }

fs::path DataPaths::workingFile(std::string_view name) const
{
    // An empty folder joined with a name would give the bare name, which resolves against the
    // current directory.
    if (runDir_.empty())
        return {};
    return runDir_ / fs::path(std::string(name));
}

fs::path DataPaths::sutraFile() const { return dataFile(kSutraFileName); }

fs::path DataPaths::lexiconPacked(std::string_view name) const { return programFile(std::string(name) + ".cse"); }

fs::path DataPaths::lexiconWorkingCopy(std::string_view name) const
{
    return workingFile(std::string(name) + ".tmp");
}

} // namespace morvena
