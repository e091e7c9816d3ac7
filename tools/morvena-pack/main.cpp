// morvena-pack: compresses a file into the lexicon container format, or unpacks one.
//
//   morvena-pack pack IN OUT     compress IN with the adaptive Huffman method into OUT
//   morvena-pack unpack IN OUT   decode the container IN into the plain file OUT
//
// OUT follows the container's naming rule: a name without an extension of up to five characters
// gets ".hmf" appended. The name written is printed. Exit status 0 on success, 1 on a failure,
// 2 on wrong usage.
//
// unpack holds to the program's own limits: a shipped table ("amarakosha.cse") unpacks to no more
// than the program lets that table hold, any other container to no more than the largest table,
// so a small hostile container cannot make it write and hold tens of megabytes. It checks the
// container against the list of digests beside it (lexicon.sha256) as the program does: one whose
// bytes differ from its recorded digest is refused (status 1, nothing written), and one the list
// cannot vouch for (no list, one that cannot be read, or no usable line for it) is unpacked with
// the program's warning on the error output, naming the list and the container.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "corpus/digest.h"
#include "corpus/ucf_container.h"
#include "lexicon/lexicon_table.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: morvena-pack pack IN OUT     compress IN into the container OUT\n"
                 "       morvena-pack unpack IN OUT   unpack the container IN into OUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return usage();
    const std::string command = argv[1];
    const std::filesystem::path in = argv[2];
    const std::filesystem::path out = argv[3];
    if (in.empty() || out.empty())
        return usage();

    morvena::UcfContainer container;
    std::filesystem::path written;
    bool ok = false;
    if (command == "pack") {
        ok = container.packDataFile(in, out, &written);
    } else if (command == "unpack") {
        const morvena::LexiconLimits* own = morvena::lexiconLimitsFor(in.stem().string());
        std::uint64_t limit = own ? own->maxBytes : 0;
        if (limit == 0)
            for (const auto* l : {&morvena::kDhatupathaLimits, &morvena::kUpadhatuLimits, &morvena::kGanapathaLimits,
                                  &morvena::kAmarakoshaLimits})
                limit = std::max(limit, l->maxBytes);
        container.setUnpackLimit(static_cast<std::size_t>(limit));
        ok = container.unpackDataFile(in, out, &written);
        const std::string unchecked = morvena::uncheckedDigestWarning(container.digestCheck(), in, own != nullptr);
        if (ok && !unchecked.empty())
            std::fprintf(stderr, "morvena-pack: warning: %s was unpacked unchecked. %s\n", in.string().c_str(),
                         unchecked.c_str());
    } else {
        return usage();
    }

    if (!ok) {
        std::fprintf(stderr, "morvena-pack: %s: %s\n", command.c_str(), container.lastError().c_str());
        return 1;
    }
    std::printf("%s\n", written.string().c_str());
    return 0;
}
