// The display codec and the shaper on arbitrary bytes: nothing may crash, and Roman bytes must
// come back unchanged through their Unicode form.
#include <cstdint>
#include <string>

#include "script/display_codec.h"
#include "script/shaper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (morvena::iastToRoman(morvena::romanToIast(bytes)) != bytes)
        __builtin_trap();
    (void)morvena::dvnGlyphsToUnicode(bytes);
    (void)morvena::dvnCodesToUnicode(bytes);
    (void)morvena::convertToDvn(bytes);
    (void)morvena::unicodeDvnToGlyphs(bytes);
    (void)morvena::iastToRoman(bytes);
    return 0;
}
