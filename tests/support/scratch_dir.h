#pragma once

// A folder of its own for one test, removed with everything in it when the test ends, and the
// two helpers that read and write whole files. Plain C++, for the core and the window tests alike.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

namespace morvena::testing {

namespace fs = std::filesystem;

class ScratchDir {
public:
    explicit ScratchDir(const std::string& stem = "morvena-shell")
    {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path sub(const std::string& name) const
    {
        const fs::path p = path_ / name;
        fs::create_directories(p);
        return p;
    }

private:
    fs::path path_;
};

inline std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeAll(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

} // namespace morvena::testing
