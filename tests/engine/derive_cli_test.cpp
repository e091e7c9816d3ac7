// morvena-derive as a user runs it: forms on standard output, refusals on the error output, and
// an exit status that tells a refused or stopped derivation from a form.
#include <gtest/gtest.h>

#include <sys/wait.h>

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
