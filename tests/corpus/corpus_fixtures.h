/*
 * Turns short literals into the bytes the corpus readers expect, so a test spells out only the
 * fields it is about. Records from the two record builders are paired and packed by sutraFile, and
 * ScratchDir puts the result on disk for a reader to open. The folder lasts as long as its
 * ScratchDir object.
 */
#pragma once

// Small builders shared by the corpus tests: records, whole sūtra files, a scratch folder and a
// prompter that answers from a script.

#include "corpus/prompter.h"
#include "support/scripted_prompter.h"
#include "corpus/sutra_file.h"

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace morvena::testing {

inline std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// A Roman record: reference, view texts by slot 1..10, the four numbers, fields 15 and 16.
inline std::string romanRecord(const std::string& reference, const std::vector<std::string>& views,
                               KaumudiNumbers numbers = {}, const std::string& f15 = {}, const std::string& f16 = {})
{
    RomanRecordFields f;
    f[0] = reference;
    // Slot 0 holds the reference, so views shift up by one: two views fill f[1] and f[2]. Views
    // past the tenth are dropped.
    for (std::size_t i = 0; i < views.size() && i < 10; ++i)
        f[i + 1] = views[i];
    f[kKaumudiBlockField] = encodeKaumudiNumbers(numbers);
    f[15] = f15;
    f[16] = f16;
    return joinRomanRecord(f);
}

// Has no reference slot, so views[0] lands in field 0; views past the eighth are dropped.
inline std::string dvnRecord(const std::vector<std::string>& views)
{
    DvnRecordFields f;
    for (std::size_t i = 0; i < views.size() && i < 8; ++i)
        f[i] = views[i];
    return joinDvnRecord(f);
}

inline std::string sutraFile(const std::vector<SutraRecordPair>& sutras, std::uint8_t version = 12)
{
    std::string out;
    std::string error;
    // Throwing stops the test here instead of handing it unusable bytes.
    if (!buildSutraFileBytes(sutras, version, 27, out, &error))
        throw std::runtime_error(error);
    return out;
}

// A scratch folder removed again at the end of the test.
class ScratchDir {
public:
    ScratchDir()
    {
        // The process id separates test processes, the counter several folders within one.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path()
            / ("morvena-corpus-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir()
    {
        std::error_code ec;
        // A test may have made the folder read-only, which would block the removal. The error code
        // keeps the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, const std::string& content) const
    {
        const auto p = path_ / name;
        // The unnamed stream closes at the end of this statement, so the content is written out
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    std::string read(const std::string& name) const
    {
        // A missing file reads as an empty string.
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

} // namespace morvena::testing
