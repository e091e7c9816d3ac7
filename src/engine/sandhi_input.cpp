#include "engine/sandhi_input.h"

#include <algorithm>
#include <array>

#include "engine/engine.h"        // Engine::kMaxWordBytes
#include "engine/taught_root.h"   // isTaughtShape
#include "script/display_codec.h" // romanToIast
#include "script/text_util.h"     // trimBlanks

namespace morvena {

namespace {

constexpr std::array<unsigned char, 256> buildLowerTable()
{
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b)
        t[b] = static_cast<unsigned char>(b + 32);
    // Windows-1252 capitals: À..Þ without ×, and Š, Œ, Ž, Ÿ.
    for (int b = 0xC0; b <= 0xDE; ++b)
        if (b != 0xD7)
            t[b] = static_cast<unsigned char>(b + 32);
    t[0x8A] = 0x9A;
    t[0x8C] = 0x9C;
    t[0x8E] = 0x9E;
    t[0x9F] = 0xFF;
    // Capital transliteration letters outside the Windows-1252 pairs.
    t[188] = 189; // ṝ
    t[186] = 187; // ḹ
    t[175] = 176; // ṁ
    t[190] = 191; // ḻ
    return t;
}

constexpr std::array<unsigned char, 256> kLower = buildLowerTable();

bool isNotationCharacter(unsigned char c)
{
    switch (c) {
    case '{': case '}': case '(': case ')': case '*': case '#': case '@':
    case '?': case '&': case '$': case '<': case '>': case '=':
        return true;
    default:
        return c >= '0' && c <= '9';
    }
}

bool isVowelLetter(char c)
{
    static constexpr std::string_view vowels = "a\xE1i\xE5u\xED\xF8\xBD\xF3\xBB" "eo";
    return vowels.find(c) != std::string_view::npos;
}

} // namespace

std::string_view wordWithHiatus(std::string_view text)
{
    std::size_t wordStart = 0;
    bool lastVowel = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' || text[i] == '+')
            wordStart = i + 1;
        if (!isVowelLetter(text[i])) {
            lastVowel = false;
            continue;
        }
        if (lastVowel) {
            const std::size_t end = text.find_first_of(" +", i);
            return text.substr(wordStart, (end == std::string_view::npos ? text.size() : end) - wordStart);
        }
        if (text[i] == 'a' && i + 1 < text.size() && (text[i + 1] == 'i' || text[i + 1] == 'u'))
            ++i; // the diphthong
        lastVowel = true;
    }
    return {};
}

namespace {

// The first word with two vowels side by side that is not a root as the Dhātupāṭha teaches it
// (ṭuośvi, ñiindhī: a marker before a root in a vowel), which the engine reads before a kṛt suffix
// and refuses before any other word.
std::string_view untaughtWordWithHiatus(std::string_view text)
{
    for (std::size_t from = 0; from < text.size();) {
        const std::string_view word = wordWithHiatus(text.substr(from));
        if (word.empty() || !isTaughtShape(word))
            return word;
        from = static_cast<std::size_t>(word.data() - text.data()) + word.size();
    }
    return {};
}

} // namespace

// Whether the letter after a visarga lets it stand: a word's end, or a voiceless consonant (k, c,
// ṭ, t, p with their aspirates, ś, ṣ, s).
static bool endsWordOrVoiceless(char next)
{
    static constexpr std::string_view voiceless = "kc\xFDtp\xFF\xFAs";
    return next == ' ' || next == '+' || voiceless.find(next) != std::string_view::npos;
}

std::string_view wordWithInnerVisarga(std::string_view text)
{
    constexpr char kVisarga = '\xF2';
    std::size_t wordStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' || text[i] == '+')
            wordStart = i + 1;
        else if (text[i] == kVisarga && (i == wordStart || (i + 1 < text.size() && !endsWordOrVoiceless(text[i + 1])))) {
            const std::size_t end = text.find_first_of(" +", i);
            return text.substr(wordStart, (end == std::string_view::npos ? text.size() : end) - wordStart);
        }
    }
    return {};
}

std::string romanLowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
    return out;
}

std::optional<SandhiPair> splitSandhiText(std::string_view text)
{
    std::string_view first, second;
    const auto plus = text.find('+');
    if (plus != std::string_view::npos) {
        first = text.substr(0, plus);
        second = text.substr(plus + 1);
    } else {
        const std::string_view trimmed = trimBlanks(text);
        const auto blank = trimmed.find(' ');
        if (blank == std::string_view::npos)
            return std::nullopt;
        first = trimmed.substr(0, blank);
        second = trimmed.substr(blank + 1);
    }
    first = trimBlanks(first);
    second = trimBlanks(second);
    if (first.empty() || second.empty())
        return std::nullopt;
    return SandhiPair{std::string(first), std::string(second)};
}

std::string sandhiInputProblem(std::string_view text)
{
    // A word longer than the engine joins is refused for its length before anything inside it is
    // looked at, and the message quotes only its start: the word may be any length.
    for (std::size_t pos = 0; pos < text.size();) {
        const auto start = text.find_first_not_of(" +", pos);
        if (start == std::string_view::npos)
            break;
        const auto end = std::min(text.find_first_of(" +", start), text.size());
        if (end - start > Engine::kMaxWordBytes) {
            constexpr std::size_t kQuoted = 24;
            return concat({"\"", romanToIast(text.substr(start, kQuoted)), "\u2026\" is longer than ",
                           std::to_string(Engine::kMaxWordBytes), " letters, the most the engine joins."});
        }
        pos = end;
    }
    for (unsigned char c : text) {
        if (isNotationCharacter(c))
            return std::string("The character \"") + static_cast<char>(c) +
                   "\" belongs to the rule notation and cannot stand in a word.";
        if (c == '\\')
            return "A backslash cannot stand in a word.";
        if (c == 0xA0)
            return "A no-break space cannot stand in a word; separate the words with \"+\" or a blank.";
        if (c < 0x20 || c == 0x7F)
            return "The text holds a control character, which cannot stand in a word.";
    }
    if (text.find("//") != std::string_view::npos)
        return "\"//\" cannot stand in a word.";
    // Words are the runs between blanks and "+".
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto start = text.find_first_not_of(" +", pos);
        if (start == std::string_view::npos)
            break;
        auto end = text.find_first_of(" +", start);
        if (end == std::string_view::npos)
            end = text.size();
        if (romanLowerCase(text.substr(start, end - start)) == "null")
            return "\"null\" is not accepted as a word.";
        pos = end;
    }
    if (const std::string_view word = untaughtWordWithHiatus(text); !word.empty())
        return concat({"\"", romanToIast(word),
                       "\" has two vowels side by side, which no word written as one has: write a diphthong as ai or au, "
                       "and two words apart (ta iha)."});
    if (const std::string_view word = wordWithInnerVisarga(text); !word.empty())
        return concat({"\"", romanToIast(word), "\" ", kInnerVisargaReason});
    return {};
}

} // namespace morvena
