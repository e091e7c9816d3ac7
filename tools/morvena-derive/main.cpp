// morvena-derive: declension and sandhi from the command line, through the program's rule engine.
//
//   morvena-derive decline STEM GENDER [--steps]
//   morvena-derive sandhi WORD1 WORD2 [--pada yes|no] [--steps]
//   morvena-derive sandhi - [--pada yes|no]
//
// Words are read and written in IAST (UTF-8), read as the windows read them: blanks at both ends
// are trimmed and capitals made small; a word holding a character the Roman encoding cannot hold
// or a control character (a line end, a tab ...) is refused with "cannot read" and the number of
// that character in the word, and sandhi refuses what the Sandhi window refuses. A word holding
// "+" (each word is an argument of its own) or other ASCII punctuation is refused, and so is a
// first sandhi word holding a blank (the second may be a phrase) and a sandhi word longer than the
// engine joins (256 letters), this one for its length before any other check. decline prints 24
// lines "N<TAB>forms" in the order of the endings (nominative singular, dual, plural, vocative,
// accusative ... locative);
// alternatives are joined by ", ". sandhi prints one line with the joined form(s). --steps adds
// the brief Rupa-Siddhi after each form, one step a line: label, rule, equation, form, sūtra.
// Exit status: 0 done, 1 no sandhi found, 2 bad input, a stem the engine cannot decline, or a
// derivation stopped by the engine's pass limit (its form is left empty and the engine's message
// for it is written to the error output).
// --pada answers "Is Pada" about the first word (No unless given); a question about the word the
// join made, at the end of the phrase, is answered Yes.
// "sandhi -" reads many pairs from the standard input, one a line: WORD1<TAB>WORD2, or
// WORD1<TAB>WORD2<TAB>yes|no to answer "Is Pada" about that pair's first word. It prints one line
// a pair: the exit status the pair would give alone, a tab, and what it would print (the form, or
// the message; a line end inside it becomes a blank) and, for a pair the engine refused, a tab and
// the name of the check that refused it. A line longer than 4096 bytes, more than two words the
// engine joins can fill, is read no further than that: it is answered with status 2 and why, and
// the next line is read. A sandhi sweep (scripts/sandhi-sweep.sh) runs thousands of pairs this way
// in one process; the exit status is 0 once every line is answered.

#include "engine/engine.h"
#include "engine/sandhi_input.h"
#include "script/display_codec.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace morvena;

int usage(const char* message) {
    if (message && *message)
        std::cerr << "morvena-derive: " << message << "\n";
    std::cerr << "usage: morvena-derive decline STEM m|n [--steps]\n"
                 "       morvena-derive sandhi WORD1 WORD2 [--pada yes|no] [--steps]\n"
                 "       morvena-derive sandhi - [--pada yes|no]   (pairs from the standard input)\n"
                 "--pada answers \"Is Pada\" about the first word (no unless given); the word the join\n"
                 "makes, when asked about at the end of the phrase, is answered yes.\n";
    return 2;
}

// Answers "Is Pada" about the first word with the answer given (--pada, or a line's yes|no), and
// about the word the join made, asked at the end of the phrase, with Yes: an inflected word there
// is a pada. The engine answers so when it looks at the other answer's form for a refusal, and so
// does a user of the Sandhi window who has answered about the first word. (The stem a root makes
// with a kṛt suffix has no ending and is no pada: the engine does not ask about it.)
class FixedAsker : public PadaAsker {
public:
    explicit FixedAsker(bool firstWord) : firstWord_(firstWord) {}
    bool askIsPada(const PadaQuestion& question) override { return !question.aboutFirstWord || firstWord_; }

private:
    bool firstWord_;
};

// A word given in IAST, read as the windows read what is typed into them: blanks at both ends
// trimmed, capitals made small. Empty, with `problem` saying why, when a character cannot be read
// (one the Roman encoding cannot hold, or a control character such as a line end) or nothing is
// left.
std::string readWord(const std::string& iast, const char* what, std::string& problem) {
    const TypedWord word = readTypedWord(iast);
    char code[16];
    if (!word.read()) {
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(word.badCharacter));
        problem = std::string("cannot read ") + what + ": character " + std::to_string(word.badAt) + " (" + code +
                  (isControlCharacter(word.badCharacter) ? ") is a control character"
                                                         : ") is no letter of the transliteration");
        return {};
    }
    if (word.roman.empty()) {
        problem = std::string("cannot read ") + what + ": it is empty";
        return {};
    }
    return romanLowerCase(word.roman);
}

// Why a sandhi word read by readWord is too long for the engine (longer than
// Engine::kMaxWordBytes), or empty. Checked before anything else about the word.
std::string lengthProblem(const std::string& roman, const char* what) {
    if (roman.size() > Engine::kMaxWordBytes)
        return std::string("cannot read ") + what + ": it is longer than " + std::to_string(Engine::kMaxWordBytes) +
               " letters, the most the engine joins";
    return {};
}

// Why a word read by readWord is no word the engine may be given, or empty when it is one. The
// words are two arguments of their own, so a "+" inside one would be taken as a separator the
// user did not mean, and other ASCII punctuation is no letter of a word.
std::string wordProblem(const std::string& roman, const char* what) {
    for (const char c : roman) {
        if (c == '+')
            return std::string("cannot read ") + what +
                   ": \"+\" joins two words; give each word as an argument of its own";
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80 && b != ' ' && !(b >= 'a' && b <= 'z'))
            return std::string("cannot read ") + what + ": \"" + c + "\" is no letter of a word";
    }
    return {};
}

void printSteps(const FormResult& r) {
    for (const SiddhiStep& s : r.briefSteps) {
        if (s.ref.empty() && s.rule.empty())
            continue; // the closing row repeats the form
        std::cout << "  " << s.sl << '\t' << romanToIast(s.rule) << '\t' << romanToIast(s.equation) << '\t'
                  << romanToIast(s.rupaSiddhi) << '\t' << s.ref << '\n';
    }
}

// One sandhi, as "sandhi WORD1 WORD2" does it: the form or the engine's message on `out`, the
// steps after it when asked; a refused word's reason in `problem`, the name of the engine's check
// that refused the pair in `refusedBy`. Returns the exit status.
int sandhiPair(const Engine& engine, const std::string& word1, const std::string& word2, bool pada, bool steps,
               std::ostream& out, std::string& problem, std::string& refusedBy) {
    const std::string first = readWord(word1, "the first word", problem);
    if (first.empty())
        return 2;
    const std::string second = readWord(word2, "the second word", problem);
    if (second.empty())
        return 2;
    // A word too long for the engine is refused for its length, whatever else it holds.
    for (const auto& [word, what] : {std::pair{&first, "the first word"}, std::pair{&second, "the second word"}})
        if (std::string refused = lengthProblem(*word, what); !refused.empty()) {
            problem = std::move(refused);
            return 2;
        }
    // What the Sandhi window refuses before the engine sees it (the rule notation's characters ...).
    for (const std::string* word : {&first, &second})
        if (const std::string refused = sandhiInputProblem(*word); !refused.empty()) {
            problem = refused;
            return 2;
        }
    for (const auto& [word, what] : {std::pair{&first, "the first word"}, std::pair{&second, "the second word"}})
        if (std::string refused = wordProblem(*word, what); !refused.empty()) {
            problem = std::move(refused);
            return 2;
        }
    // The second word may be a phrase ("indra gacchati": the words after the first come back as
    // typed), but the first word is joined whole: a blank inside it would be read as nothing.
    if (first.find(' ') != std::string::npos) {
        problem = "cannot read the first word: a blank parts two words; give each word as an argument of its own";
        return 2;
    }
    FixedAsker asker(pada);
    const FormResult r = engine.sandhi(first, second, asker, nullptr, StepRows::Omitted);
    refusedBy = r.refusedBy;
    if (r.stoppedByCap) {
        problem = std::string(kStoppedByCap);
        if (steps)
            printSteps(r);
        return 3;
    }
    if (!r.found) {
        out << (r.shownResult.empty() ? std::string(kSandhiNotFound) : romanToIast(r.shownResult)) << '\n';
        if (steps)
            printSteps(r);
        return 1;
    }
    out << romanToIast(r.form) << '\n';
    if (steps)
        printSteps(r);
    return 0;
}

// The most bytes of a line "sandhi -" reads: two words of Engine::kMaxWordBytes letters, each
// letter up to three bytes of UTF-8, the tabs and the answer take well under half of it.
constexpr std::size_t kMaxLineBytes = 4096;

// Reads the next line of `in` without its line end into `line`, keeping at most kMaxLineBytes of
// it; the rest of a longer line is read and dropped, and `overlong` says so. False at the end of
// the input.
bool readBoundedLine(std::istream& in, std::string& line, bool& overlong) {
    line.clear();
    overlong = false;
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
            return !line.empty() || overlong;
        if (c == '\n')
            return true;
        if (line.size() < kMaxLineBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            overlong = true;
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            return true;
        }
    }
}

// "sandhi -": the pairs of the standard input, one line of status and output each.
int sandhiLines(const Engine& engine, bool pada) {
    // Nothing has been read or written yet: the streams may keep buffers of their own, so that
    // reading a line byte by byte (and dropping the rest of a long one) is not a call a byte.
    std::ios::sync_with_stdio(false);
    std::string line;
    for (bool overlong = false; readBoundedLine(std::cin, line, overlong);) {
        if (overlong) {
            std::cout << "2\tthe line is longer than " << kMaxLineBytes
                      << " bytes, more than two words the engine joins can fill; it was not read\n";
            continue;
        }
        std::vector<std::string> fields;
        for (std::size_t at = 0;;) {
            const std::size_t tab = line.find('\t', at);
            fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos)
                break;
            at = tab + 1;
        }
        const bool answered = fields.size() == 3 && (fields[2] == "yes" || fields[2] == "no");
        std::string problem;
        std::string refusedBy;
        std::ostringstream out;
        int status = 2;
        if (fields.size() != 2 && !answered)
            problem = "a line holds WORD1<TAB>WORD2 or WORD1<TAB>WORD2<TAB>yes|no";
        else
            status = sandhiPair(engine, fields[0], fields[1], answered ? fields[2] == "yes" : pada, false, out,
                                problem, refusedBy);
        std::string text = problem.empty() ? out.str() : problem;
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        for (char& c : text)
            if (c == '\n' || c == '\t')
                c = ' ';
        std::cout << (status == 3 ? 2 : status) << '\t' << text;
        if (!refusedBy.empty())
            std::cout << '\t' << refusedBy;
        std::cout << '\n';
    }
    std::cout.flush();
    return std::cout.good() ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    bool steps = false;
    bool pada = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--steps") {
            steps = true;
        } else if (a == "--pada") {
            if (i + 1 >= argc)
                return usage("--pada needs yes or no");
            const std::string v = argv[++i];
            if (v != "yes" && v != "no")
                return usage("--pada needs yes or no");
            pada = v == "yes";
        } else if (a == "-h" || a == "--help") {
            usage(nullptr);
            return 0;
        } else {
            args.push_back(a);
        }
    }
    if (args.empty())
        return usage("no command");
    const Engine& engine = Engine::instance();
    if (args[0] == "decline") {
        if (args.size() != 3)
            return usage("decline takes a stem and a gender");
        std::string problem;
        const std::string stem = readWord(args[1], "the stem", problem);
        if (stem.empty())
            return usage(problem.c_str());
        if (const std::string refused = wordProblem(stem, "the stem"); !refused.empty())
            return usage(refused.c_str());
        const std::optional<Gender> gender = parseGender(args[2]);
        if (!gender)
            return usage("the gender is m or n");
        if (const std::optional<std::string> refusal = declineRefusal(stem, *gender)) {
            std::string line = *refusal;
            for (char& c : line)
                if (c == '\n')
                    c = ' ';
            std::cerr << "morvena-derive: " << line << '\n';
            return 2;
        }
        // The steps are printed from their records: the packed rows are left out.
        const Declension d = engine.decline(stem, *gender, nullptr, StepRows::Omitted);
        int status = 0;
        for (int n = 1; n <= 24; ++n) {
            const FormResult& r = d.forms[static_cast<std::size_t>(n - 1)];
            std::cout << n << '\t' << romanToIast(r.form) << '\n';
            if (r.stoppedByCap) {
                std::cerr << "morvena-derive: ending " << n << ": " << kStoppedByCap << '\n';
                status = 2;
            }
            if (steps)
                printSteps(r);
        }
        return status;
    }
    if (args[0] == "sandhi") {
        if (args.size() == 2 && args[1] == "-" && !steps)
            return sandhiLines(engine, pada);
        if (args.size() != 3)
            return usage("sandhi takes two words");
        std::string problem;
        std::string refusedBy;
        const int status = sandhiPair(engine, args[1], args[2], pada, steps, std::cout, problem, refusedBy);
        if (status == 2)
            return usage(problem.c_str());
        if (status == 3) {
            std::cerr << "morvena-derive: " << problem << '\n';
            return 2;
        }
        return status;
    }
    return usage(("unknown command \"" + args[0] + "\"").c_str());
}
