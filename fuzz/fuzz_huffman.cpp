// The adaptive Huffman decoder on arbitrary bytes, and encode/decode round trips.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "corpus/huffman.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);

    std::string decoded = input;
    morvena::decompressDynHuff(decoded);

    std::string packed = input;
    morvena::compressDynHuff(packed);
    std::string back = packed;
    if (!morvena::decompressDynHuff(back) || back != input)
        std::abort();
    return 0;
}
