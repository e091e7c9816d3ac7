#pragma once

// The lexicon tables the build ships, unpacked for one test as start-up unpacks them, and the
// screen fonts the lexicon windows use.

#include "corpus/ucf_container.h"
#include "shell/shell_fixtures.h"
#include "tools/lexicon/word_decliner.h"

#include <QFont>

#include <filesystem>
#include <string>

namespace morvena::testing {

class LexiconTables {
public:
    std::filesystem::path ganapatha() { return unpack("ganapatha"); }
    std::filesystem::path amarakosha() { return unpack("amarakosha"); }
    const std::filesystem::path& folder() const { return dir_.path(); }

private:
    std::filesystem::path unpack(const std::string& name)
    {
        const std::filesystem::path working = dir_.path() / (name + ".tmp");
        if (!std::filesystem::exists(working)) {
            UcfContainer container;
            const bool ok = container.unpackDataFile(std::filesystem::path(MORVENA_BIN_DIR) / (name + ".cse"), working);
            EXPECT_TRUE(ok) << container.lastError();
        }
        return working;
    }
    ScratchDir dir_{"morvena-lexicon-ui"};
};

inline LexiconFonts testFonts()
{
    LexiconFonts f;
    f.roman = QFont(QStringLiteral("Noto Serif"));
    f.roman.setPointSize(14);
    f.dvn = QFont(QStringLiteral("Noto Serif Devanagari"));
    f.dvn.setPointSize(14);
    return f;
}

} // namespace morvena::testing
