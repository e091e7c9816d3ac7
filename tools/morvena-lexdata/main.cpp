// morvena-lexdata: writes the lexicon tables from their readable sources and packs each into the
// container the program unpacks at start-up.
//
//   morvena-lexdata amarakosha <amarakosha.txt> <out.cse>
//   morvena-lexdata ganapatha <ganapatha.tsv> <kaumudi_numbers.tsv> <sutrapatha.tsv> <out.cse>
//
// With an output name ending in ".tmp" the plain table is written instead of the container.
// Exit status 0 on success, 1 on a failure, 2 on wrong usage.
#include "corpus/atomic_write.h"
#include "corpus/ucf_container.h"
#include "lexicon/lexicon_sources.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: morvena-lexdata amarakosha <amarakosha.txt> <out.cse>\n"
                 "       morvena-lexdata ganapatha <ganapatha.tsv> <kaumudi_numbers.tsv> <sutrapatha.tsv> <out.cse>\n");
    return 2;
}

int failWith(const std::string& text)
{
    std::fprintf(stderr, "morvena-lexdata: %s\n", text.c_str());
    return 1;
}

bool readAll(const std::vector<std::string_view>& paths, std::vector<std::string>& out, std::string& error)
{
    for (std::string_view p : paths) {
        std::string bytes;
        if (!morvena::readFileBytes(fs::path(std::string(p)), bytes, &error))
            return false;
        out.push_back(std::move(bytes));
    }
    return true;
}

// Writes the table, or packs it: the plain table goes to a file beside the output first.
int writeTable(const std::string& table, const fs::path& out)
{
    std::string error;
    if (out.extension() == ".tmp") {
        if (!morvena::writeFileAtomically(out, table, &error))
            return failWith(error);
        return 0;
    }
    const fs::path plain = fs::path(out).replace_extension(".plain.tmp");
    if (!morvena::writeFileAtomically(plain, table, &error))
        return failWith(error);
    morvena::UcfContainer container;
    const bool ok = container.packDataFile(plain, out);
    std::error_code ec;
    fs::remove(plain, ec);
    if (!ok)
        return failWith(out.string() + ": " + container.lastError());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty())
        return usage();
    std::vector<std::string> inputs;
    std::string error;
    std::string table;
    if (args[0] == "amarakosha" && args.size() == 3) {
        if (!readAll({args[1]}, inputs, error))
            return failWith(error);
        int headwords = 0, groups = 0;
        if (!morvena::buildAmarakoshaTable(inputs[0], table, &error, &headwords, &groups))
            return failWith(std::string(args[1]) + ": " + error);
        if (int rc = writeTable(table, fs::path(std::string(args[2]))))
            return rc;
        std::printf("morvena-lexdata: %d headwords in %d groups written to %s\n", headwords, groups,
                    std::string(args[2]).c_str());
        return 0;
    }
    if (args[0] == "ganapatha" && args.size() == 5) {
        if (!readAll({args[1], args[2], args[3]}, inputs, error))
            return failWith(error);
        int ganas = 0, words = 0;
        if (!morvena::buildGanapathaTable(inputs[0], inputs[1], inputs[2], table, &error, &ganas, &words))
            return failWith(error);
        if (int rc = writeTable(table, fs::path(std::string(args[4]))))
            return rc;
        std::printf("morvena-lexdata: %d ganas with %d words written to %s\n", ganas, words,
                    std::string(args[4]).c_str());
        return 0;
    }
    return usage();
}
