#include "support/fuzz_temp_file.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace morvena::fuzz {

namespace {

std::filesystem::path folder()
{
    static const std::filesystem::path dir = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path d = base / ("morvena-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

} // namespace

std::filesystem::path writeInput(const std::uint8_t* data, std::size_t size, const char* name)
{
    std::filesystem::path path = folder() / name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

} // namespace morvena::fuzz
