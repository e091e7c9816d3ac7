/*
 * Gives fuzz targets an input file in a per-process folder, a way to pad an input to a wanted
 * size, and a repeatable choice of a share of the inputs.
 */
#include "support/fuzz_temp_file.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace morvena::fuzz {

namespace {

std::filesystem::path folder()
{
    // The static is initialised on the first call, so the folder is created once; the process id
    // in its name keeps fuzzers running side by side out of each other's files.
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
        // An empty input still leaves an empty file, because opening with "wb" has already cut off
        // the previous content.
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

std::string paddedTo(std::string_view input, std::string_view between, std::size_t size)
{
    std::string out(input);
    out.append(between);
    if (out.size() < size)
        out.append(size - out.size(), ' ');
    return out;
}

bool oneInputIn(std::uint32_t n, const std::uint8_t* data, std::size_t size)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    // Mixed, so that the low bits taken below depend on every bit of the input.
    hash ^= hash >> 16;
    hash *= 0x85ebca6bu;
    hash ^= hash >> 13;
    hash *= 0xc2b2ae35u;
    hash ^= hash >> 16;
    // Testing n first makes 0 pick nothing instead of dividing by zero; 1 picks every input.
    return n > 0 && hash % n == 0;
}

} // namespace morvena::fuzz
