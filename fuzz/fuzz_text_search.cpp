// The text search over a sūtra file made of arbitrary bytes. The input is
//   byte 0: the topic (its value modulo 7; 6 is a topic the search does not know),
//   byte 1: the length of the word, then the word,
//   the rest: the sūtra file.
// The file is loaded as the program loads it; when it loads, a snapshot of every topic is searched
// for the word. The report must keep its braces balanced (it is read back as RTF) and the hit
// lines, paragraphs and count must agree.
#include <cstdint>
#include <string>
#include <string_view>

#include "corpus/sutra_corpus.h"
#include "corpus/text_search.h"
#include "support/fuzz_temp_file.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Group depth of RTF text, skipping the character after every backslash.
bool bracesBalanced(std::string_view rtf)
{
    long depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

void searchAndCheck(const morvena::TextSearchSnapshot& snapshot, std::string_view word, int sutraCount)
{
    const morvena::TextSearchResult r = morvena::runTextSearch(snapshot, word);
    check(r.count == static_cast<int>(r.paragraphs.size()));
    check(r.found == (r.count > 0));
    int paragraphs = 0;
    for (const morvena::HitLine& line : r.hitLines) {
        check(line.firstParagraph == paragraphs && line.paragraphCount > 0);
        check(line.sutra >= 1 && line.sutra <= sutraCount);
        paragraphs += line.paragraphCount;
    }
    check(paragraphs == r.count);
    check(word.empty() ? r.reportRtf.empty() : bracesBalanced(r.reportRtf));

    morvena::TextSearchOptions quiet;
    quiet.buildReport = false;
    const morvena::TextSearchResult q = morvena::runTextSearch(snapshot, word, quiet);
    check(q.count == r.count && q.reportRtf.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int topic = data[0] % 7;
    const std::size_t wordLen = data[1];
    if (size < 2 + wordLen)
        return 0;
    const std::string_view word(reinterpret_cast<const char*>(data) + 2, wordLen);
    const auto path = morvena::fuzz::writeInput(data + 2 + wordLen, size - 2 - wordLen, "sutra.pni");

    morvena::SutraCorpus corpus;
    morvena::LoadOptions options;
    options.loadWordIndex = false;
    if (!morvena::loadSutraFile(corpus, path, options).ok())
        return 0;

    const std::string_view topicText = topic < 6 ? morvena::kSearchTopics[topic] : std::string_view("Translation");
    const morvena::TextSearchSnapshot snapshot = morvena::TextSearchSnapshot::take(corpus, topicText);
    check(static_cast<int>(snapshot.items().size()) <= corpus.sutraCount());
    searchAndCheck(snapshot, word, corpus.sutraCount());
    return 0;
}
