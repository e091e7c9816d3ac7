// The WAV header reader of the sound player (the program's own sound files sit beside it and may
// be anything). The input is the file size as 8 little-endian bytes, then the start of the file.
#include <cstdint>
#include <string_view>

#include "platform/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    std::uint64_t fileSize = 0;
    for (int i = 7; i >= 0; --i)
        fileSize = fileSize << 8 | data[i];
    const std::string_view head(reinterpret_cast<const char*>(data) + 8, size - 8);
    for (const std::optional<std::uint64_t> total : {std::optional<std::uint64_t>(), std::optional(fileSize)}) {
        const std::optional<int> ms = morvena::wavDurationMs(head, total);
        if (ms && *ms < 0)
            __builtin_trap();
    }
    return 0;
}
