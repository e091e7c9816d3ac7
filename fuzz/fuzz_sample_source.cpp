// The reader of the sample corpus sources (the readable text files the data tool turns into a
// sūtra file): parse arbitrary text, then make the records and the word lists of what parsed.
// A parse that fails must say where.
#include <cstdint>
#include <string>
#include <vector>

#include "corpus/sample_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<morvena::SampleSutra> sutras;
    std::string error;
    if (!morvena::parseSampleSource(text, "input.txt", sutras, &error) && error.rfind("input.txt:", 0) != 0)
        __builtin_trap();
    for (const morvena::SampleSutra& s : sutras) {
        const morvena::SutraRecordPair records = morvena::makeSampleRecords(s);
        if (records.roman.empty() || records.roman.back() != '\0')
            __builtin_trap();
    }
    (void)morvena::makeSampleWordIndex(sutras);
    std::string out;
    (void)morvena::sampleValueToRoman(text, out, &error);
    (void)morvena::sampleValueToDvn(text, out, &error);
    return 0;
}
