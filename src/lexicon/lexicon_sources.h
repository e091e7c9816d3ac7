#pragma once

// Writers of the lexicon tables from their readable sources in data/. The build runs them through
// morvena-lexdata and packs the tables into the program's .cse files.

#include <string>
#include <string_view>

namespace morvena {

// The Amarakośa source: UTF-8 lines, "#" starting a comment line.
//   @ 1.1 svargavarga          a section: kāṇḍa.varga and the varga's name
//   = heaven, the world of the gods   a synonym group and its meaning (English, IAST allowed)
//   svarga m                    a headword of the group (IAST) and its genders (m, f, n)
// Writes the amarakosha table: a header line, a widths line and one record per headword, fields
// separated by U+00A0. Each group gets the code kāṇḍa (1 digit), varga (2), group (3) and each
// headword its number in the group (2). False with `error` ("line N: why") at the first fault.
bool buildAmarakoshaTable(std::string_view source, std::string& table, std::string* error,
                          int* headwords = nullptr, int* groups = nullptr);

// The Gaṇapāṭha from three tables (tab-separated UTF-8, one header line each):
//   gaṇas:   number, name_iast, sutra (a.p.s), kind, items_iast (comma-separated)
//   numbers: number (a.p.s), sk, lk
//   sūtras:  number (a.p.s), text_iast
// Writes the ganapatha table: the default header line, a widths line wide enough for its numbers and texts and one record per word (a gaṇa
// without words gets one record with an empty word). Field 0 is the gaṇa number (4 digits) and the
// word number (4 digits); the first record of a gaṇa carries its Devanagari name, the SK/LK numbers
// and reference of its sūtra (1.1.027), the sūtra's text in both scripts and the sort key of its
// first word. False with `error` at the first fault.
bool buildGanapathaTable(std::string_view ganas, std::string_view numbers, std::string_view sutras,
                         std::string& table, std::string* error, int* ganaCount = nullptr,
                         int* wordCount = nullptr);

} // namespace morvena
