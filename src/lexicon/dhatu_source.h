#pragma once

// Builds the two Dhātupāṭha tables the program ships from their readable sources:
//
// - the Dhātupāṭha table (`dhatupatha`): a header line of 13 column names, a widths line and one
//   record per root with 13 fields: code, ending, the root in Devanagari glyphs and in Roman, the
//   same with its it-markers, the entry (root as taught and its meaning) in Devanagari and in
//   Roman, the meaning, pada, it-class letter, and the sort keys of the ending and of the root;
// - the upasarga table (`upadhatu`): a header line and one block per root: the root line with the
//   root's own meanings, then one line per meaning of each upasarga form.
//
// The sources are dhatupatha.tsv (UTF-8 IAST, one root per row) and the upasarga meanings file
// written for this program. All output is 8-bit text with CR LF lines.

#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// One row of dhatupatha.tsv, still in UTF-8.
struct DhatuSourceRow {
    std::string code;     // seven digits: "1", gaṇa (2), serial (4)
    std::string upadesha; // the root as taught, with its it-markers
    std::string root;     // the root without them
    std::string pada;     // "P", "A", "U" or empty
    std::string itClass;  // "seṭ", "aniṭ", "veṭ" or empty
    std::string meaning;  // the Sanskrit meaning phrase
};

// Reads the rows of dhatupatha.tsv (header line first, TAB-separated). False with a message that
// names the line when a row has fewer than eight fields or a code that is not seven digits.
bool parseDhatuSource(std::string_view tsv, std::vector<DhatuSourceRow>* rows, std::string* error);

// One upasarga form of a root with its English meaning (UTF-8).
struct UpasargaSense {
    std::string upasarga;
    std::string meaning;
};

// The English meanings of one root and of its upasarga forms (UTF-8).
struct RootSenses {
    std::string code;
    std::string root;
    std::string meaning;
    std::vector<UpasargaSense> forms;
};

// Reads the upasarga meanings file: "<code> <root> | <meaning>" starts a root, an indented
// "<upasarga> | <meaning>" adds a form to it; "#" lines and blank lines are skipped. False with
// a message naming the line for any other line.
bool parseUpasargaSource(std::string_view text, std::vector<RootSenses>* roots, std::string* error);

// UTF-8 IAST as RomanEncoding bytes. The anunāsika mark (U+0310) that the source puts after a
// nasalised it-vowel has no letter in the Roman encoding and is left out.
std::string sourceToRoman(std::string_view iast);

// The last letter of a Roman root: an aspirate with its "h", and "ai" and "au", count as one.
std::string rootEnding(std::string_view romanRoot);

// The Dhātupāṭha table. Records take "," between their fields unless a field holds a comma; then
// they take U+00A0.
std::string buildDhatupathaTable(const std::vector<DhatuSourceRow>& rows);

// The upasarga table. Every root of `rows` gets its block; a root that `senses` covers gets its
// English meaning first and its upasarga forms. False when `senses` names a code that is not in
// `rows`, a root that differs from the row's, or an upasarga outside the 22.
bool buildUpadhatuTable(const std::vector<DhatuSourceRow>& rows, const std::vector<RootSenses>& senses,
                        std::string* table, std::string* error);

} // namespace morvena
