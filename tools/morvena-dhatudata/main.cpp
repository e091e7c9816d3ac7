// morvena-dhatudata: writes the Dhātupāṭha and upasarga tables from their readable sources and
// packs each into its lexicon container.
//
//   morvena-dhatudata <dhatupatha.tsv> <upasarga_meanings.txt> <out folder>
//
// writes <out folder>/dhatupatha.cse and <out folder>/upadhatu.cse. Exit status 0 on success,
// 1 on a failure (the message names the file and line), 2 on wrong usage.

#include "corpus/atomic_write.h"
#include "corpus/ucf_container.h"
#include "lexicon/dhatu_source.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "morvena-dhatudata: %s\n", message.c_str());
    return 1;
}

// Writes `table` beside the target under a temporary name, packs it into `target` and removes
// the plain copy.
bool packTable(const std::string& table, const fs::path& target, std::string* error)
{
    const fs::path plain = fs::path(target).replace_extension(".plain");
    if (!morvena::writeFileAtomically(plain, table, error))
        return false;
    morvena::UcfContainer container;
    const bool ok = container.packDataFile(plain, target);
    std::error_code ec;
    fs::remove(plain, ec);
    if (!ok)
        *error = target.string() + ": " + container.lastError();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: morvena-dhatudata <dhatupatha.tsv> <upasarga_meanings.txt> <out folder>\n");
        return 2;
    }
    const fs::path tsvPath = argv[1];
    const fs::path meaningsPath = argv[2];
    const fs::path outDir = argv[3];

    std::string tsv, meaningsText, error;
    if (!morvena::readFileBytes(tsvPath, tsv, &error))
        return fail(tsvPath.string() + ": " + error);
    if (!morvena::readFileBytes(meaningsPath, meaningsText, &error))
        return fail(meaningsPath.string() + ": " + error);

    std::vector<morvena::DhatuSourceRow> rows;
    if (!morvena::parseDhatuSource(tsv, &rows, &error))
        return fail(tsvPath.string() + ": " + error);
    std::vector<morvena::RootSenses> senses;
    if (!morvena::parseUpasargaSource(meaningsText, &senses, &error))
        return fail(meaningsPath.string() + ": " + error);
    std::string upadhatu;
    if (!morvena::buildUpadhatuTable(rows, senses, &upadhatu, &error))
        return fail(meaningsPath.string() + ": " + error);

    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (!packTable(morvena::buildDhatupathaTable(rows), outDir / "dhatupatha.cse", &error)
        || !packTable(upadhatu, outDir / "upadhatu.cse", &error))
        return fail(error);
    std::size_t forms = 0;
    for (const auto& s : senses)
        forms += s.forms.size();
    std::printf("morvena-dhatudata: %zu roots, %zu with upasarga meanings (%zu forms), written to %s\n",
                rows.size(), senses.size(), forms, outDir.string().c_str());
    return 0;
}
