/*
 * Generates sūtra records from a seed and builds a word index from such records. The generator
 * first fills a vocabulary, then draws the texts of each sūtra from it, and in a second pass puts
 * the Siddhanta and Laghu numbers in random order. One Random runs through the whole generation,
 * so the order and number of draws are part of the result: an added, dropped or moved draw changes
 * what follows for the same seed. The index step draws nothing; it splits finished records into
 * words, and writeSyntheticCorpus gives both output files the same records.
 */
#include "corpus/synthetic_corpus.h"

#include "corpus/atomic_write.h"
#include "script/text_util.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace morvena {

namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        // The state only moves on by this constant and the mixing works on a copy, so a draw
        // depends on the seed and on how many draws came before it.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Both ends are included, and hi must not be below lo: with hi = lo - 1 the divisor would be
    // 0. range(1, 4) takes next() % 4, which is 0 to 3, and adds 1.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool chance(int percent) { return range(1, 100) <= percent; }

private:
    std::uint64_t state_;
};

// Letters of the Roman encoding: consonants (aspirates as letter + h) and vowels.
constexpr std::array<std::string_view, 29> kConsonants = {
    "k", "kh", "g", "gh", "c", "j", "\xFD", "\xF0", "\xF5", "t", "th", "d", "dh", "n", "p",
    "b", "bh", "m", "y", "r", "l", "v", "\xFF", "\xFA", "s", "h", "t", "n", "r"};
// Repeated entries act as weights: "a" holds 4 of the 14 places here, as t, n and r hold 2 of 29
// each among the consonants.
constexpr std::array<std::string_view, 14> kVowels = {"a", "a", "a", "\xE1", "i", "\xE5", "u", "\xED",
                                                      "\xF8", "e", "ai", "o", "au", "a"};
constexpr std::array<std::string_view, 16> kEnglish = {
    "the", "rule", "sound", "is", "called", "in", "place", "of", "when", "follows",
    "a", "root", "suffix", "word", "and", "before"};

std::string sanskritWord(Random& rng)
{
    std::string w;
    if (rng.chance(15))
        w += kVowels[rng.range(0, kVowels.size() - 1)];
    // At least one consonant and vowel follow, so a word is never empty.
    const int syllables = rng.range(1, 4);
    for (int s = 0; s < syllables; ++s) {
        w += kConsonants[rng.range(0, kConsonants.size() - 1)];
        w += kVowels[rng.range(0, kVowels.size() - 1)];
    }
    if (rng.chance(20))
        w += rng.chance(50) ? "\x9A" : "\xF2"; // ṃ or ḥ
    return w;
}

std::string dvnWord(Random& rng)
{
    std::string w;
    const int glyphs = rng.range(2, 7);
    for (int g = 0; g < glyphs; ++g) {
        int b = rng.range(0x21, 0xFE);
        // 0x95 is the bold mark of vocabularyText and a word separator in collectWords, so inside
        // a word it would split it. Blanks, line ends and the NUL that separates record fields lie
        // below the range drawn here.
        if (b == ',' || b == '"' || b == 0x7F || b == 0x95)
            b = 0xF2;
        w += static_cast<char>(b);
    }
    return w;
}

// A vocabulary of words with their Devanagari twins; texts draw from it, the common words often.
struct Vocabulary {
    std::vector<std::string> roman;
    std::vector<std::string> dvn;

    Vocabulary(Random& rng, int size)
    {
        roman.reserve(size);
        dvn.reserve(size);
        // Both lists grow in step, so one index from pick serves either script.
        for (int i = 0; i < size; ++i) {
            roman.push_back(sanskritWord(rng));
            dvn.push_back(dvnWord(rng));
        }
    }
    std::size_t pick(Random& rng) const
    {
        // The top 53 bits give u from 0 up to but not including 1, which keeps the index inside
        // the list. Squaring favours low indexes: with 8000 words, the half of the draws with u
        // below 0.5 lands in the first 2000.
        const double u = static_cast<double>(rng.next() >> 11) / static_cast<double>(1ull << 53);
        return static_cast<std::size_t>(u * u * static_cast<double>(roman.size()));
    }
};

// Text of about `size` bytes, in lines of some 70 characters, with a bold stretch now and then.
std::string vocabularyText(Random& rng, const Vocabulary& vocabulary, int size, bool devanagari)
{
    std::string t;
    std::size_t lineStart = 0;
    bool bold = false;
    // Whole words are added until the size is reached, so the text may run past it by the end of
    // the last word.
    while (static_cast<int>(t.size()) < size) {
        if (!t.empty() && t.back() != '\n')
            t += ' ';
        if (rng.chance(3)) {
            t += '\x95';
            bold = !bold;
        }
        const std::size_t w = vocabulary.pick(rng);
        t += devanagari ? vocabulary.dvn[w] : vocabulary.roman[w];
        // The second test keeps a line break from ending the text.
        if (t.size() - lineStart > 70 && static_cast<int>(t.size()) < size) {
            t += "\r\n";
            lineStart = t.size();
        }
    }
    // Marks toggle, so a stretch still open here is closed to keep them paired.
    if (bold)
        t += '\x95';
    return t;
}

std::string englishText(Random& rng, int size)
{
    std::string t;
    while (static_cast<int>(t.size()) < size) {
        if (!t.empty())
            t += ' ';
        t += kEnglish[rng.range(0, kEnglish.size() - 1)];
    }
    return t;
}

int sized(Random& rng, int percent, int lo, int hi)
{
    return rng.chance(percent) ? rng.range(lo, hi) : 0;
}

std::string reference(int n)
{
    // 8 chapters of 4 quarters; sūtras spread evenly over the 32 quarters.
    const int perQuarter = (kMaxSutras + 31) / 32;
    // perQuarter is rounded up, so n from 1 to kMaxSutras stays within quarters 0 to 31. n =
    // perQuarter + 1 gives q = 1 and place 1, which is 1.2.001; q = 4 opens chapter 2.
    const int q = (n - 1) / perQuarter;
    const int inQuarter = (n - 1) % perQuarter + 1;
    std::string num = std::to_string(inQuarter);
    num.insert(0, 3 - std::min<std::size_t>(3, num.size()), '0');
    return std::to_string(q / 4 + 1) + "." + std::to_string(q % 4 + 1) + "." + num;
}

// Adds the words of the text to the set, which drops repeats and keeps byte order. Bold marks
// separate words just as blanks and line ends do.
void collectWords(std::string_view text, std::set<std::string>& out)
{
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n' || text[i] == '\x95'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\r' && text[i] != '\n' && text[i] != '\x95')
            ++i;
        if (i > start)
            out.emplace(text.substr(start, i - start));
    }
}

} // namespace

std::vector<SutraRecordPair> makeSyntheticSutras(const SyntheticCorpusOptions& options)
{
    Random rng(options.seed);
    const Vocabulary vocabulary(rng, 8000);
    const int count = std::clamp(options.sutras, 0, kMaxSutras);
    std::vector<SutraRecordPair> out(static_cast<std::size_t>(count));
    int sk = 0, mk = 0, lk = 0;
    for (int n = 1; n <= count; ++n) {
        // View sizes by slot (current order): Sutra, Pada-Patha, AnuVritti, Vartika, Kashika,
        // Siddhanta, Madhya, Laghu. Long commentaries now and then.
        std::array<int, 9> size{};
        size[1] = rng.range(15, 60);
        size[2] = rng.range(20, 80);
        size[3] = sized(rng, 60, 5, 40);
        size[4] = sized(rng, 12, 40, 400);
        size[5] = sized(rng, 60, 80, 700);
        // The second draw happens only when the view exists; it replaces the size already drawn.
        if (size[5] && rng.chance(3))
            size[5] = rng.range(1500, 4000);
        const bool hasSk = rng.chance(88);
        const bool hasMk = rng.chance(50);
        const bool hasLk = rng.chance(28);
        size[6] = hasSk ? rng.range(60, 500) : 0;
        size[7] = hasMk ? rng.range(50, 300) : 0;
        size[8] = hasLk ? rng.range(50, 350) : 0;

        RomanRecordFields e;
        e[0] = reference(n);
        for (int s = 1; s <= 8; ++s)
            e[s] = size[s] ? vocabularyText(rng, vocabulary, size[s], false) : std::string();
        e[9] = concat({"\xB2", englishText(rng, rng.range(60, 250)), "\xB2"});
        e[10] = rng.chance(20) ? concat({"\xB2", englishText(rng, rng.range(100, 600)), "\xB2"}) : std::string();
        KaumudiNumbers k;
        k.kashika = static_cast<std::uint32_t>(n);
        // Counting starts at 1 because 0 stands for a sūtra without this commentary; the second
        // pass relies on that to find its candidates.
        k.siddhanta = hasSk ? static_cast<std::uint32_t>(++sk) : 0;
        k.madhya = hasMk ? static_cast<std::uint32_t>(++mk) : 0;
        k.laghu = hasLk ? static_cast<std::uint32_t>(++lk) : 0;
        e[kKaumudiBlockField] = encodeKaumudiNumbers(k);

        DvnRecordFields d;
        // The Devanagari record has no reference field, so slot s goes to index s - 1. Its text is
        // drawn separately, at 85 percent of the Roman size: 60 bytes become 51.
        for (int s = 1; s <= 8; ++s)
            d[s - 1] = size[s] ? vocabularyText(rng, vocabulary, size[s] * 85 / 100, true) : std::string();

        out[n - 1].roman = joinRomanRecord(e);
        out[n - 1].devanagari = joinDvnRecord(d);
    }
    // Siddhānta and Laghu numbers do not follow the Aṣṭādhyāyī order: shuffle them among the sūtras.
    std::vector<std::size_t> withSk, withLk;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const RomanRecordFields f = splitRomanRecord(out[i].roman);
        const KaumudiNumbers k = decodeKaumudiNumbers(f[kKaumudiBlockField]);
        if (k.siddhanta)
            withSk.push_back(i);
        if (k.laghu)
            withLk.push_back(i);
    }
    auto shuffled = [&](std::size_t count) {
        std::vector<std::uint32_t> v(count);
        for (std::size_t i = 0; i < count; ++i)
            v[i] = static_cast<std::uint32_t>(i + 1);
        // Swaps each place with a random one at or below it, so v stays a permutation of 1 to
        // count and no number is lost or doubled. Counts of 0 and 1 draw nothing.
        for (std::size_t i = count; i > 1; --i)
            std::swap(v[i - 1], v[rng.next() % i]);
        return v;
    };
    const auto skOrder = shuffled(withSk.size());
    const auto lkOrder = shuffled(withLk.size());
    auto renumber = [&](const std::vector<std::size_t>& who, const std::vector<std::uint32_t>& order, bool laghu) {
        for (std::size_t j = 0; j < who.size(); ++j) {
            // The record is read again from out, so the Laghu pass keeps the Siddhanta number that
            // the pass before it wrote.
            RomanRecordFields f = splitRomanRecord(out[who[j]].roman);
            KaumudiNumbers k = decodeKaumudiNumbers(f[kKaumudiBlockField]);
            (laghu ? k.laghu : k.siddhanta) = order[j];
            f[kKaumudiBlockField] = encodeKaumudiNumbers(k);
            out[who[j]].roman = joinRomanRecord(f);
        }
    };
    renumber(withSk, skOrder, false);
    renumber(withLk, lkOrder, true);
    return out;
}

WordIndexSource makeSyntheticWordIndex(const std::vector<SutraRecordPair>& sutras)
{
    // Topic t reads the view in slot: Sutra 1, Vartika 4, Kashika 5, Siddhanta 6, Madhya 7, Laghu 8.
    constexpr int kTopicSlots[kWordTopicCount] = {1, 4, 5, 6, 7, 8};
    std::array<std::set<std::string>, kWordTopicCount> e, d;
    for (const SutraRecordPair& s : sutras) {
        // Both conversions give fields in the same slot order, which lets one slot table serve the
        // two scripts.
        const SutraFields fe = romanRecordToFields(s.roman);
        const SutraFields fd = dvnRecordToFields(s.devanagari);
        for (int t = 0; t < kWordTopicCount; ++t) {
            collectWords(fe[kTopicSlots[t]], e[t]);
            collectWords(fd[kTopicSlots[t]], d[t]);
        }
    }
    WordIndexSource out;
    for (int t = 0; t < kWordTopicCount; ++t) {
        // The sets hand over their words sorted and without repeats.
        out.wordsE[t].assign(e[t].begin(), e[t].end());
        out.wordsD[t].assign(d[t].begin(), d[t].end());
    }
    return out;
}

bool writeSyntheticCorpus(const std::filesystem::path& folder, const SyntheticCorpusOptions& options, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::vector<SutraRecordPair> sutras = makeSyntheticSutras(options);
    std::string bytes;
    if (!buildSutraFileBytes(sutras, kCurrentSutraFileVersion, kDefaultHdrByte8, bytes, error))
        return false;
    if (!writeFileAtomically(folder / std::string(kSutraFileName), bytes, error))
        return false;
    // Runs last, so when this write fails the sūtra file is already in place.
    return writeWordIndexFile(folder / std::string(kWordIndexFileName), makeSyntheticWordIndex(sutras), error);
}

} // namespace morvena
