// The word index reader on arbitrary files.
#include <cstdint>

#include "corpus/word_index.h"
#include "support/fuzz_temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = morvena::fuzz::writeInput(data, size, "rurire.idx");
    morvena::WordIndex index;
    morvena::loadWordIndex(path, index);
    return 0;
}
