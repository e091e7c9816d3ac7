#pragma once

// The readable sources of the sample corpus and their turning into the records of the sūtra file and
// the words of the word index. Used by the build tool that writes the sample data folder.
//
// Two tables give every sūtra: the sūtra table (data/sutrapatha.tsv: reference and IAST text) and the
// Kaumudī numbers (data/kaumudi_numbers.tsv: reference, Siddhānta and Laghu Kaumudī numbers). The
// written records (data/sources/*.txt, UTF-8, IAST for Roman text) add the other views of some
// sūtras.
//
// A source file holds one entry per sūtra:
//   @ 1.1.001
//   numbers: 0 0 0 0
//   sutra: vṛddhirādaic
//   translation: {en}The vowels ā, ai and au are called {b}vṛddhi{b}.{en}
//   explanation: {en}First line
//     continuation line (two blanks in front; joined to the line before with a blank)
//
//     after a blank line, a continuation line starts a new paragraph (CR LF){en}
// Keys: numbers, sutra, pada, anuvritti, vartika, kashika, siddhanta, madhya, laghu, translation,
// explanation, and <view>.dvn for ready-made Unicode Devanagari of one of the first eight views.
// Markup: {b} {i} {-} {=} {+} {<} {>} {en} {fr} {de} {kn} and {NNN} for a byte by its value.

#include "corpus/sutra_file.h"
#include "corpus/word_index.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

struct SampleSutra {
    std::string reference;
    KaumudiNumbers numbers;
    // Roman view texts by current slot 1..10 (index 0 unused): RomanEncoding bytes with markup.
    std::array<std::string, 11> roman;
    // Ready-made Devanagari glyph bytes by slot 1..8 from a `<view>.dvn` key; used when set.
    std::array<std::string, 9> dvn;
    std::array<bool, 9> hasDvn{};
    std::string source; // "file:line" of the entry, for messages
};

// Parses one source file's text and appends its sūtras. False with `error` ("name:line: why") at
// the first fault; sūtras parsed before it stay in `out`.
bool parseSampleSource(std::string_view text, const std::string& name, std::vector<SampleSutra>& out,
                       std::string* error);

// Turns a value (UTF-8 with markup) into RomanEncoding bytes. False with `error` set when a
// character has no byte or a markup token is unknown.
bool sampleValueToRoman(std::string_view value, std::string& out, std::string* error);
// Turns a `.dvn` value (Unicode Devanagari with markup) into glyph bytes.
bool sampleValueToDvn(std::string_view value, std::string& out, std::string* error);
// Turns IAST text (a sūtra table row, a run of a source value) into RomanEncoding bytes: each letter
// becomes its byte, decomposed letters composed first. The anunāsika mark (U+0310
// after its vowel) becomes the sign ṁ (byte 176) after the vowel; the jihvāmūlīya ẖ and the
// upadhmānīya ḫ become the visarga ḥ, of which they are variants and which is the nearest letter
// the program's scripts have. False with `error` set when a character has no byte or the mark
// follows no vowel.
bool sampleIastToRoman(std::string_view iast, std::string& out, std::string* error);

// Reads the sūtra table (a header line `number<TAB>text_iast`, then one row per sūtra, the number
// as chapter.quarter.sūtra) and appends one sūtra per row with its reference (1.1.1 -> 1.1.001)
// and Sutra view. False with `error` ("name:line: why") at the first fault.
bool parseSutraTable(std::string_view text, const std::string& name, std::vector<SampleSutra>& out,
                     std::string* error);

// Reads the Kaumudī numbers (a header line `number<TAB>sk<TAB>lk`, then one row per sūtra) and sets
// the Siddhānta and Laghu Kaumudī numbers of the sūtras in `sutras` that the rows name. A row whose
// sūtra is not in `sutras`, or a number outside 0..32767, is a fault.
bool applyKaumudiNumbers(std::string_view text, const std::string& name, std::vector<SampleSutra>& sutras,
                         std::string* error);

// Lays the written records over the sūtras of the table: every view a written record gives is taken,
// and its Kāśikā and Madhya Kaumudī numbers. A written record whose sūtra the table lacks, a Sutra
// view that differs from the table's text, or a Siddhānta or Laghu number (other than 0) that
// differs from the table's is a fault: the table is the one source of those.
bool mergeWrittenRecords(std::vector<SampleSutra>& table, const std::vector<SampleSutra>& written, std::string* error);

// Devanagari glyph bytes of a Roman view text: the text between markup bytes and line ends is
// shaped, the markup bytes and line ends stay where they are. The sign ṁ (the anunāsika of the
// sūtra table) is shaped as the candrabindu. The shaper joins a word ending in a
// consonant to the next word, as continuous text is written; with `keepWordsApart` every blank
// is shaped as two, so each word keeps its own final virama (for views that list separate
// words: Pada-Patha and AnuVritti).
std::string shapeRomanView(std::string_view roman, bool keepWordsApart = false);

// The two records of a sūtra (the Devanagari record from the `.dvn` values or by shaping).
SutraRecordPair makeSampleRecords(const SampleSutra& sutra);

// The words of the Sutra, Vartika, Kashika, Siddhanta, Madhya and Laghu views, Roman and
// Devanagari, each list without repeats in Sanskrit alphabetical order.
WordIndexSource makeSampleWordIndex(const std::vector<SampleSutra>& sutras);

// What the sample data folder is made of. Without a sūtra table the corpus is the written records
// alone.
struct SampleDataInputs {
    std::filesystem::path sutraTable;    // sutrapatha.tsv; empty for none
    std::filesystem::path numbersTable;  // kaumudi_numbers.tsv; empty for none (needs the sūtra table)
    std::vector<std::filesystem::path> sources; // written records, read in file-name order
};

// Reads the tables and the source files, lays the written records over the table's sūtras, checks
// that references are unique and in Aṣṭādhyāyī order, and writes `sutra.pni` and `rurire.idx` into
// `folder`.
bool buildSampleDataFolder(const SampleDataInputs& inputs, const std::filesystem::path& folder, std::string* error,
                           int* sutraCount = nullptr);

} // namespace morvena
