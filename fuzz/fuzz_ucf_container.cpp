// The lexicon container: trailer recognition and unpacking of arbitrary files.
#include <cstdint>
#include <string>

#include "corpus/ucf_container.h"
#include "support/fuzz_temp_file.h"

// Feeds the same bytes to the container reader twice: once from memory, for the trailer alone, and
// once as a file to unpack. Each pass has its own object, so the first leaves no state for the
// second.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string buffer(reinterpret_cast<const char*>(data), size);
    morvena::UcfContainer trailerOnly;
    trailerOnly.readUcfTrailer(buffer);

    const auto source = morvena::fuzz::writeInput(data, size, "input.cse");
    const auto target = source.parent_path() / "output.tmp";
    morvena::UcfContainer container;
    container.unpackDataFile(source, target);
    return 0;
}
