/*
 * Flattens RTF to bytes in one left-to-right pass, giving tests an expected string to compare with
 * what the pane reads back.
 */
#pragma once

#include <cctype>
#include <string>

namespace morvena::testing_support {

// The text a rich-text control gives for an RTF document: paragraphs as CR LF, escapes as their
// bytes, formatting dropped. Written independently of the pane's reader.
inline std::string plainTextOfRtf(const std::string& rtf)
{
    std::string out;
    int depth = 0;
    // Depth of the group whose text is being dropped, or -1 when text is kept.
    int skipDepth = -1;
    for (std::size_t i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            ++i;
            continue;
        }
        if (c == '}') {
            // Tested before the decrement: a table opened at depth 2 ends at the brace met at
            // depth 2, while its inner groups close at 3.
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
            ++i;
            continue;
        }
        // Raw line ends only lay out the source; breaks come from \par.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        const bool skipping = skipDepth >= 0;
        if (c != '\\') {
            if (!skipping)
                out += c;
            ++i;
            continue;
        }
        // After a final backslash this reads the string's terminating null, so the word stays
        // empty and the loop ends.
        const char d = rtf[i + 1];
        if (d == '\\' || d == '{' || d == '}') {
            if (!skipping)
                out += d;
            i += 2;
            continue;
        }
        if (d == '\'') {
            if (!skipping)
                out += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
            i += 4;
            continue;
        }
        std::size_t j = i + 1;
        std::string word;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
            word += rtf[j++];
        if (j < rtf.size() && rtf[j] == '-')
            ++j;
        while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j])))
            ++j;
        // One blank ends a control word and is swallowed; a second is text, so "\f1  x" gives "
        // x".
        if (j < rtf.size() && rtf[j] == ' ')
            ++j;
        i = j;
        if (word == "fonttbl" || word == "colortbl")
            skipDepth = depth;
        else if (!skipping && word == "par")
            out += "\r\n";
        else if (!skipping && word == "tab")
            out += '\t';
    }
    return out;
}

} // namespace morvena::testing_support
