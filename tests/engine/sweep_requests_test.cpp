// morvena-sweep, the request list of the sandhi sweep (scripts/sandhi-sweep.sh): the families it
// promises, each pair with both answers to "Is Pada", no request twice, the same list every run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

std::string sweepRequests() {
    const std::string command =
        std::string(MORVENA_BIN_DIR) + "/morvena-sweep " + std::string(MORVENA_SOURCE_DIR) + "/data";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string text;
    std::array<char, 65536> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        text.append(buffer.data(), n);
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string();
}

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

} // namespace

TEST(SweepRequests, EveryFamilyWithBothAnswersOnceAndTheSameEachRun) {
    const std::string text = sweepRequests();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text, sweepRequests());

    std::set<std::string> lines;
    std::map<std::pair<std::string, std::string>, std::set<std::string>> answers;
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "the last line has no line end";
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        ++count;
        EXPECT_TRUE(lines.insert(line).second) << "twice: " << line;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        ASSERT_NE(tab2, std::string::npos) << line;
        const std::string pada = line.substr(tab2 + 1);
        ASSERT_TRUE(pada == "yes" || pada == "no") << line;
        const std::string first = line.substr(0, tab1);
        const std::string second = line.substr(tab1 + 1, tab2 - tab1 - 1);
        ASSERT_FALSE(first.empty() || second.empty()) << line;
        answers[{first, second}].insert(pada);
    }
    EXPECT_GE(count, 10000u);
    std::size_t oneAnswer = 0;
    std::string example;
    for (const auto& [pair, padas] : answers)
        if (padas.size() != 2 && oneAnswer++ == 0)
            example = pair.first + " + " + pair.second;
    EXPECT_EQ(oneAnswer, 0u) << "pairs asked with one answer only, among them " << example;

    // One pair of each family: upasarga + verb form (those beginning with e, o, ṛ, n, sth, ay), the
    // visarga's edge, roots + kṛt suffixes, stems + case endings.
    for (const auto& [first, second] :
         {std::pair<std::string, std::string>{"nis", "kṣetram"}, {"pra", "nayati"}, {"nis", "namati"},
          {"upa", "eṣate"}, {"pra", "okhati"}, {"ā", "ṛcchati"}, {"āṅ", "ṛcchati"}, {"ud", "sthāsyati"},
          {"ud", "stambhate"}, {"parā", "ayate"}, {"bandh", "ta"}, {"kṣubh", "nāti"}, {"labh", "tvā"},
          {"brahman", "bhis"}, {"karman", "bhyām"}, {"rāma", "nām"}, {"hari", "os"},
          // every root of the Dhātupāṭha before every suffix, stems of the classes added, and a
          // final s or r typed as ḥ (or ḥ as s) beside the pair as first written
          {"spardh", "anīya"}, {"gādh", "in"}, {"svasṛ", "bhyām"}, {"sudhī", "ām"}, {"niḥ", "kṣetram"},
          {"havis", "su"}, {"punaḥ", "kharaḥ"}, {"rāmaḥ", "phala"}, {"sas", "tatra"}})
        EXPECT_EQ(answers.count({first, second}), 1u) << first << " + " << second;

    // Word-final sounds before word-initial sounds, vowels, stops and the visarga among them.
    for (const auto& [last, initial] : {std::pair<std::string_view, std::string_view>{"ḥ", "g"}, {"ḥ", "c"},
                                        {"t", "ś"}, {"n", "c"}, {"m", "y"}, {"e", "a"}, {"ṛ", "ḷ"}, {"au", "u"},
                                        {"k", "h"}, {"ṭ", "n"}, {"s", "ṣ"}, {"r", "r"}}) {
        bool found = false;
        for (const auto& [pair, padas] : answers)
            found = found || (endsWith(pair.first, last) && pair.second.starts_with(initial));
        EXPECT_TRUE(found) << "no word ending in " << last << " before one beginning with " << initial;
    }
}
