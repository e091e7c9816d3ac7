// morvena-derive as a user runs it: forms on standard output, refusals on the error output, and
// an exit status that tells a refused or stopped derivation from a form.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct CommandRun {
    std::string output; // standard and error output together
    int status = -1;
};

CommandRun derive(const std::string& args) {
    CommandRun run;
    const std::string command = std::string(MORVENA_BIN_DIR) + "/morvena-derive " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        run.output += buffer.data();
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

} // namespace

TEST(DeriveCommand, FormsRefusalsAndTheirExitStatus) {
    const CommandRun rama = derive("decline rāma m");
    EXPECT_EQ(rama.status, 0);
    EXPECT_NE(rama.output.find("10\trāmeṇa\n"), std::string::npos) << rama.output;

    const CommandRun pati = derive("decline pati m");
    EXPECT_EQ(pati.status, 2);
    EXPECT_NE(pati.output.find("Incomplete. 'pati'"), std::string::npos) << pati.output;
    EXPECT_EQ(pati.output.find("1\t"), std::string::npos) << pati.output; // no forms

    const CommandRun hiatus = derive("decline tāi m");
    EXPECT_EQ(hiatus.status, 2);
    EXPECT_NE(hiatus.output.find("two vowels"), std::string::npos) << hiatus.output;

    const CommandRun feminine = derive("decline ramā f");
    EXPECT_EQ(feminine.status, 2);
    EXPECT_NE(feminine.output.find("Incomplete."), std::string::npos) << feminine.output;
}

namespace {

// A word of `times` syllables, each `syllable`.
std::string repeated(const std::string& syllable, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += syllable;
    return out;
}

// The arguments for the shell, each in single quotes (which keep line ends and control bytes).
std::string quoted(std::initializer_list<std::string> args) {
    std::string out;
    for (const std::string& a : args) {
        out += " '";
        for (char c : a)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        out += '\'';
    }
    return out;
}

} // namespace

// Words are read as the windows read what is typed: blanks at both ends trimmed, capitals made
// small; a line end, a tab or another control character is never dropped or taken as a letter but
// refused with "cannot read" and its number in the word, like a character the Roman encoding
// cannot hold.
TEST(DeriveCommand, WordsAreReadAsTheWindowsReadThem) {
    struct Case {
        std::initializer_list<std::string> args;
        int status;
        const char* output; // a part of the output
    };
    const Case cases[] = {
        {{"decline", " deva", "m"}, 0, "1\tdevaḥ\n"},
        {{"decline", "deva  ", "m"}, 0, "1\tdevaḥ\n"},
        {{"decline", "Deva", "m"}, 0, "1\tdevaḥ\n"},
        {{"decline", "dev\na", "m"}, 2, "cannot read the stem: character 4 (U+000A) is a control character"},
        {{"decline", "deva\n", "m"}, 2, "cannot read the stem: character 5 (U+000A)"},
        {{"decline", "\tdeva", "m"}, 2, "cannot read the stem: character 1 (U+0009)"},
        {{"decline", "ra\x7Fma", "m"}, 2, "cannot read the stem: character 3 (U+007F)"},
        {{"decline", "rāдa", "m"}, 2, "cannot read the stem: character 3 (U+0434) is no letter of the transliteration"},
        {{"decline", "   ", "m"}, 2, "cannot read the stem: it is empty"},
        {{"sandhi", " deva ", "indra  "}, 0, "devendra\n"},
        {{"sandhi", "Deva", "Indra"}, 0, "devendra\n"},
        // ṁ is the anusvāra, read as ṃ.
        {{"sandhi", "ahaṁ", "abhavat", "--pada", "yes"}, 0, "ahamabhavat, ahamabhavad\n"},
        {{"sandhi", "AHAṀ", "cet", "--pada", "yes"}, 0, "ahaṃ cet, ahaṃ ced\n"},
        {{"decline", "haṁsa", "m"}, 0, "1\thaṃsaḥ\n"},
        {{"sandhi", "a\x01", "\x01i"}, 2, "cannot read the first word: character 2 (U+0001)"},
        {{"sandhi", "deva", "\x1Findra"}, 2, "cannot read the second word: character 1 (U+001F)"},
        {{"sandhi", "de\nva", "indra"}, 2, "cannot read the first word: character 3 (U+000A)"},
        {{"sandhi", "deva", "  "}, 2, "cannot read the second word: it is empty"},
        {{"sandhi", "de{va", "indra"}, 2, "belongs to the rule notation"},
        // Each word is an argument of its own: a "+" in one is refused, never taken as the
        // separator, and so is other ASCII punctuation, which is no letter.
        {{"sandhi", "deva", "in+dra"}, 2, "cannot read the second word: \"+\" joins two words"},
        {{"sandhi", "rāma+ indra", "indra"}, 2, "cannot read the first word: \"+\" joins two words"},
        {{"sandhi", "de!va", "indra"}, 2, "cannot read the first word: \"!\" is no letter of a word"},
        {{"sandhi", "deva", "indra,"}, 2, "cannot read the second word: \",\" is no letter of a word"},
        {{"decline", "de.va", "m"}, 2, "cannot read the stem: \".\" is no letter of a word"},
        {{"decline", "de+va", "m"}, 2, "cannot read the stem: \"+\""},
        // The second word may be a phrase, whose words after the first come back as typed; a
        // blank inside the first word parts it, and is refused as "+" is.
        {{"sandhi", "deva", "indra gacchati"}, 0, "devendra gacchati\n"},
        {{"sandhi", "de va", "indra"}, 2, "cannot read the first word: a blank parts two words"},
        {{"sandhi", " rāma  iti ", "indra"}, 2, "cannot read the first word: a blank parts two words"},
        // The engine joins words of up to 256 letters; a longer one is refused as too long, not
        // answered "Sandhi Not Found".
        {{"sandhi", repeated("ka", 129), "indra"}, 2, "cannot read the first word: it is longer than 256 letters"},
        {{"sandhi", "deva", repeated("ki", 150)}, 2, "cannot read the second word: it is longer than 256 letters"},
        // ... before anything inside it is looked at.
        {{"sandhi", repeated("a", 300), "indra"}, 2, "cannot read the first word: it is longer than 256 letters"},
        {{"sandhi", "deva", repeated("ā", 257) + "{"}, 2, "cannot read the second word: it is longer than 256 letters"},
        {{"sandhi", "raḥma", "indra"}, 2, "\"raḥma\" has a visarga (ḥ) where none stands"},
        {{"sandhi", "rāmaḥḥ", "indra", "--pada", "yes"}, 2, "\"rāmaḥḥ\" has a visarga (ḥ) where none stands"},
    };
    for (const Case& c : cases) {
        const std::string args = quoted(c.args);
        const CommandRun run = derive(args);
        EXPECT_EQ(run.status, c.status) << args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << args << "\n" << run.output;
    }
}

// --pada answers "Is Pada" about the first word only (No unless given): the word the join made,
// asked about at the end of the phrase, is a pada, so its final s is ḥ (8.2.66, 8.3.15) whichever
// the answer about the first word; a root's stem before a kṛt suffix is none.
TEST(DeriveCommand, PadaAnswersAboutTheFirstWordOnly) {
    struct Case {
        const char* args;
        int status;
        const char* output; // a part of the output
    };
    const Case cases[] = {
        {"sandhi nadī os", 0, "nadyoḥ\n"},
        {"sandhi go os --pada no", 0, "gavoḥ\n"},
        {"sandhi nadī as --pada no", 0, "nadyaḥ\n"},
        {"sandhi deva ebhyas --pada no", 0, "devebhyaḥ\n"},
        // The stem a root makes with a kṛt suffix has no ending and is no pada: labdhavat alone.
        {"sandhi labh tavat --pada no", 0, "labdhavat\n"},
        // Yes for a stem before a vowel ending is refused, naming the form No gives.
        {"sandhi nadī os --pada yes", 1, "answer No to Is Pada to join them inside one word: nadyoḥ."},
        {"sandhi rāmas gacchati --pada yes", 0, "rāmo gacchati\n"},
        {"sandhi rāmas gacchati --pada no", 1, "no sūtra of the rule table changes these two words"},
        // Inside one word s before ṣ is ṣ (8.4.41), which the rule table does not do: refused, not
        // offered as harisṣaṭ for the pause's change at the end.
        {"sandhi haris ṣaṣ --pada no", 1, "(8.4.40, 8.4.41)"},
    };
    for (const Case& c : cases) {
        const CommandRun run = derive(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << c.args << "\n" << run.output;
    }
}

// "sandhi -" answers each line of its input as "sandhi WORD1 WORD2 --pada ..." answers alone: the
// same exit status and the same text (the form, the engine's message or the refused word's reason),
// one line a pair, with "Is Pada" taken from the line or else from --pada; a pair the engine refused
// has the name of the check that refused it after another tab.
TEST(DeriveCommand, PairsFromTheInputAreAnsweredAsEachAlone) {
    struct Pair {
        std::string first, second, pada; // pada "" leaves the answer to --pada no
        int status;
        std::string refusedBy; // the check named after the text
    };
    const Pair pairs[] = {
        {"deva", "indra", "", 0, ""},
        {"rāmas", "gacchati", "yes", 0, ""},
        {"rāmas", "gacchati", "no", 1, "no-rule-changes"},
        {"rāma", "xyz", "", 1, "no-rule-changes"},
        {"ati", "sthāsyati", "no", 1, "s-after-prefix-in-i-u"},
        {"de{va", "indra", "yes", 2, ""},
        {"deva", "", "yes", 2, ""},
        {"Deva", " indra", "", 0, ""},
        {"nadī", "os", "", 0, ""},
        {"deva", "ebhyas", "no", 0, ""},
    };
    std::string input;
    std::string expected;
    for (const Pair& p : pairs) {
        input += p.first + "\t" + p.second + (p.pada.empty() ? "" : "\t" + p.pada) + "\n";
        const CommandRun alone =
            derive("sandhi" + quoted({p.first, p.second}) + " --pada " + (p.pada.empty() ? "no" : p.pada));
        EXPECT_EQ(alone.status, p.status) << p.first << " + " << p.second << "\n" << alone.output;
        std::string text = alone.output.substr(0, alone.output.find('\n'));
        if (text.starts_with("morvena-derive: "))
            text = text.substr(16);
        expected += std::to_string(alone.status) + "\t" + text + (p.refusedBy.empty() ? "" : "\t" + p.refusedBy) + "\n";
    }
    input += "one field only\n";
    expected += "2\ta line holds WORD1<TAB>WORD2 or WORD1<TAB>WORD2<TAB>yes|no\n";
    char path[] = "/tmp/morvena-derive-pairs-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fd);
    const CommandRun lines = derive(std::string("sandhi - --pada no <") + path);
    std::remove(path);
    EXPECT_EQ(lines.status, 0);
    EXPECT_EQ(lines.output, expected);
}

// "sandhi -" reads no more of a line than two words the engine joins can fill (4096 bytes): a
// longer line, with or without a line end, is answered with status 2 and why, the rest of it
// dropped, and the next line is read as ever.
TEST(DeriveCommand, ALineLongerThanTwoWordsCanFillIsReadNoFurther) {
    const std::string refused = "2\tthe line is longer than 4096 bytes, more than two words the engine joins can fill; "
                                "it was not read\n";
    const std::string pair = "deva\tindra";
    const std::string input = std::string(4096 - pair.size(), ' ') + pair + "\n" // at the bound
                              + std::string(4097 - pair.size(), ' ') + pair + "\n" // one byte over
                              + std::string(1u << 20, 'a') + "\tindra\n" + pair + "\n" + std::string(100000, 'k');
    char path[] = "/tmp/morvena-derive-long-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fd);
    const CommandRun lines = derive(std::string("sandhi - <") + path);
    std::remove(path);
    EXPECT_EQ(lines.status, 0);
    EXPECT_EQ(lines.output, "0\tdevendra\n" + refused + refused + "0\tdevendra\n" + refused);

    // A word of 100,000 letters given alone is refused in a line of its own size, not its word's.
    const CommandRun word = derive("sandhi " + repeated("a", 100000) + " indra");
    EXPECT_EQ(word.status, 2);
    EXPECT_LT(word.output.size(), 1000u) << word.output.substr(0, 200);
}
