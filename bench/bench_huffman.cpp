// Adaptive Huffman codec throughput on 1 MiB of lexicon-like text: CRLF lines of comma-separated
// Roman fields (root, meanings, gana number, pada), the shape of the unpacked lexicon tables.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "corpus/huffman.h"

namespace {

// Builds one pseudo-random table of exactly this many bytes and times the codec on it in both
// directions. lexiconText() makes the text on its first call and keeps it, so the encoder and the
// decoder benchmark work on the same bytes. Both codec functions replace the string they are
// given, which is why each pass starts from a fresh copy; that copy is part of the measured time.
constexpr std::size_t kTextSize = 1 << 20;

std::string makeWord(std::mt19937& rng, int minSyllables, int maxSyllables)
{
    static const char* const onsets[] = {
        "k", "kh", "g", "gh", "c", "ch", "j", "\xFD", "\xF0", "\xF5", "t", "th", "d", "dh", "n", "p",
        "ph", "b", "bh", "m", "y", "r", "l", "v", "\xFF", "\xFA", "s", "h", "kt", "tr", "pr", "st", "",
    };
    // Repeated entries act as weights: "a" is drawn 3 times in 13, and the empty coda below 4
    // times in 10.
    static const char* const vowels[] = {"a", "a", "a", "\xE1", "i", "\xE5", "u", "\xED", "\xF8", "e", "ai", "o", "au"};
    static const char* const codas[] = {"", "", "", "", "\xF2", "\x9A", "t", "n", "s", "m"};
    const auto pick = [&rng](const auto& table) {
        // The distribution includes its upper bound, hence size - 1 for the last index.
        return table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(rng)];
    };
    std::string w;
    const int n = std::uniform_int_distribution<int>(minSyllables, maxSyllables)(rng);
    for (int i = 0; i < n; ++i) {
        w += pick(onsets);
        w += pick(vowels);
    }
    // Only the end of the word gets a coda; inside it syllables are an onset and a vowel, and the
    // onset may be empty.
    w += pick(codas);
    return w;
}

// A lexicon table: the column names, the column widths, then records until the text is 1 MiB.
const std::string& lexiconText()
{
    static const std::string text = [] {
        // A fixed seed gives the same text on each run with the same standard library, so timings
        // and ratio can be compared between runs.
        std::mt19937 rng(1024);
        // The literal is split after \xE7 because the following "a" would be read as another hex
        // digit.
        std::string t = "Dhatu,Artha,Gana,Pada,Artha (English),Artha (Fran\xE7" "ais)\r\n8,30,6,4,40,40\r\n";
        static const char* const padas[] = {"P", "A", "U"};
        static const char* const glosses[] = {"to be", "to grow", "to go", "to shine", "to speak", "to give",
                                              "to strike", "to know", "to move", "to sound"};
        while (t.size() < kTextSize) {
            t += makeWord(rng, 1, 2);
            t += ',';
            const int words = std::uniform_int_distribution<int>(1, 3)(rng);
            for (int i = 0; i < words; ++i) {
                if (i)
                    t += ' ';
                t += makeWord(rng, 2, 4);
            }
            t += ',';
            t += std::to_string(std::uniform_int_distribution<int>(1, 10)(rng));
            t += ',';
            t += padas[rng() % 3];
            t += ',';
            t += glosses[rng() % std::size(glosses)];
            // The comma before the line end leaves the sixth column, the French meaning, empty in
            // each record.
            t += ",\r\n";
        }
        // The last record usually overshoots the size, so it is cut off wherever the limit falls.
        t.resize(kTextSize);
        return t;
    }();
    return text;
}

void BM_HuffmanEncode(benchmark::State& state)
{
    const std::string& plain = lexiconText();
    for (auto _ : state) {
        std::string buf = plain;
        morvena::compressDynHuff(buf);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_HuffmanEncode)->Unit(benchmark::kMillisecond);

void BM_HuffmanDecode(benchmark::State& state)
{
    const std::string& plain = lexiconText();
    std::string packed = plain;
    morvena::compressDynHuff(packed);
    // Packed size over plain size: 0.6 would mean that the packed text takes 60% of the original.
    state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(plain.size());
    for (auto _ : state) {
        std::string buf = packed;
        if (!morvena::decompressDynHuff(buf)) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(buf.data());
    }
    // Measured in bytes of decoded text, like any unpacker.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_HuffmanDecode)->Unit(benchmark::kMillisecond);

} // namespace
