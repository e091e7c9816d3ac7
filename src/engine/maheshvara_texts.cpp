/*
 * Joins the glyph table's entries into one numbered line, copying their bytes unconverted.
 */
#include "engine/maheshvara_texts.h"

namespace morvena {

std::string maheshvaraSutraLine(char afterNumber, std::string_view trailing)
{
    std::string line;
    for (std::size_t k = 0; k < kMaheshvaraSutraGlyphs.size(); ++k) {
        if (k > 0)
            line += "  ";
        // The index starts at 0 and the numbering at 1, so index 13 prints as 14.
        line += std::to_string(k + 1);
        line += '.';
        line += afterNumber;
        line += kMaheshvaraSutraGlyphs[k];
    }
    line += trailing;
    return line;
}

} // namespace morvena
