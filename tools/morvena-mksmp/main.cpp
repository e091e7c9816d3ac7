// morvena-mksmp: writes the Sandhi examples file sandhi.smp from its readable source.
//
//   morvena-mksmp <source.txt> <sandhi.smp>

#include "corpus/atomic_write.h"
#include "engine/sandhi_examples.h"

#include <cstdio>
#include <string>
#include <vector>

// Exit status is 2 on wrong usage, 1 when a step fails. Writing comes last, so a source that
// cannot be read or parsed leaves an existing output file untouched.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: morvena-mksmp <source.txt> <sandhi.smp>\n");
        return 2;
    }
    std::string text, error;
    if (!morvena::readFileBytes(argv[1], text, &error)) {
        std::fprintf(stderr, "morvena-mksmp: %s\n", error.c_str());
        return 1;
    }
    std::vector<morvena::SandhiExampleSource> lines;
    if (!morvena::parseSandhiExampleSource(text, lines, &error)) {
        // The parser is given only the text, so the source path is added to its message here.
        std::fprintf(stderr, "morvena-mksmp: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Only each line's pair goes on to the formatter, in source order.
    std::vector<morvena::SandhiPair> pairs;
    for (const auto& line : lines)
        pairs.push_back(line.pair);
    if (!morvena::writeFileAtomically(argv[2], morvena::formatSandhiExamples(pairs), &error)) {
        std::fprintf(stderr, "morvena-mksmp: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
