#pragma once

#include "lexicon/rounding.h"

// The upasarga table (upadhatu): a header line and one block per verbal root. A block is the
// root's line, which begins with the root's code ("1", gaṇa, serial), and the continuation lines
// after it, which begin with ",,,". Fields are separated by commas; a field may be quoted, and a
// quoted field may hold commas. Fields of a line:
//
//   0 the root's code (root line only)    5 English meaning
//   1 not read                            6 English references (a comma list)
//   2 the root in Roman (root line only)  7 Hindi meaning (Roman)
//   3 the upasarga (continuation lines;   8 Hindi references (Roman)
//     empty where the line continues the entry group above it)
//   4 entry number
//
// This header holds the pure functions the trees, the meanings grid and the references pop-up
// are built with; the windows only apply their results. All text is RomanEncoding bytes, the
// Devanagari strings DvnEncoding glyph bytes.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

// The 22 upasargas in the order of the table below, and their Devanagari glyph strings.
inline constexpr int kUpasargaCount = 22;
const std::array<std::string_view, kUpasargaCount>& upasargaRoman();
const std::array<std::string_view, kUpasargaCount>& upasargaDvn();
// Position of an upasarga in the list (exact comparison), nothing when it is not one of the 22.
std::optional<int> upasargaIndex(std::string_view roman);

// The comma that separates quoted references inside a field is held as these two characters.
inline constexpr std::string_view kHeldComma = ".\\";
// Every ".\" back to ",".
std::string restoreCommas(std::string_view text);

// Turns a root block (its lines joined with CR LF) into plain comma lines: every quoted field
// loses its quotes and holds its commas as ".\"; a quote followed by two more quotes stays in the
// field with them. A quote that is never closed runs its field to the end of the block. Then a
// doubled CR LF becomes one and the text is split at CR LF.
std::vector<std::string> unquoteBlock(std::string_view block);

// The lines of an upasarga table: the file split at CR LF, every line trimmed of blanks.
std::vector<std::string> upasargaLines(std::string_view fileBytes);

// Reads the table's lines from a working copy. A missing, unreadable or empty file gives false
// and a sentence for the user in *message (UTF-8).
bool readUpasargaFile(const std::filesystem::path& path, std::vector<std::string>* lines, std::string* message);

// Block search by code: the first line (after the header) whose first characters are `code`,
// with every following line up to the next one that begins with "1" or the end; joined with
// CR LF. Nothing when no line begins with the code or the code is empty.
std::optional<std::string> findRootBlock(const std::vector<std::string>& lines, std::string_view code);

// ---- The upasarga branches of the root trees ----

// One upasarga node, to be added under the root node "P" + code in each of the four trees.
struct UpasargaNode {
    std::string parentKey; // "P" + code
    std::string key;       // "C" + code + n (n from 1 within the block)
    std::string roman;     // field 3, trimmed: the text in trees 0 and 2
    std::string dvn;       // the Devanagari of one of the 22, else the Roman text: trees 1 and 3
    std::string tag;       // the Tag in trees 1 and 3 (the Roman upasarga); trees 0 and 2 have none
};

// The upasarga nodes of the table for all roots (`dCode` whose numeric value is 1) or for the
// roots whose code begins with the three-character gaṇa code `dCode`. Every block is processed,
// the last one too; lines of another gaṇa and their continuation lines are skipped.
std::vector<UpasargaNode> loadDBranch(const std::vector<std::string>& lines, std::string_view dCode);

// ---- The meanings grid ----

struct MeaningEntry {
    std::string serial;  // last three characters of field 4, formatted as a whole number and "."
    std::string english; // field 5, commas restored
    std::string hindi;   // field 7, commas restored (Roman; the grid shows it in Devanagari)
    std::string englishRefs; // field 6, commas restored
    std::string hindiRefs;   // field 8, commas restored (Roman)
};

// The entries of a root (`child` false: the root line and the lines before the first upasarga
// line) or of the upasarga `upasarga` (every line naming it and the lines with an empty field 3
// after each), from the unquoted lines of its block.
std::vector<MeaningEntry> meaningEntries(const std::vector<std::string>& blockLines, std::string_view upasarga,
                                         bool child);

// The root's Roman name as its block's first line gives it (field 2, trimmed).
std::string blockRootName(const std::vector<std::string>& blockLines);

// "023" -> "23.", "001" -> "1."; text that is no number stays as it is.
std::string formatSerial(std::string_view lastThree);

// The references cell of a row: the English list, ".\", the Hindi list in Devanagari; empty when
// the English list is empty. `hindiDvn` is the Hindi list already converted.
std::string referencesCell(std::string_view englishRefs, std::string_view hindiDvn);

// ---- Captions of a root ----

// Which of the four trees a node came from: 0 Roman, 1 Devanagari, 2 Roman with it-marker,
// 3 Devanagari with it-marker.
struct RootCaptions {
    std::string info;     // " R (R1)  g.s"
    std::string vikarana; // Tag field 2, trimmed
    std::string pada;     // "Parasmaipada", "Atmanepada", "Ubhayapada" or the letter
    std::string it;       // "Aniý", "Seý", "Veý" or the letter, then two blanks
    std::string rootName; // R: the Roman root without it-marker
};
// The captions of a root node: its text, its key ("P" + code) and its Tag, taken from tree
// `tree`. Tag fields the tree's layout needs but the Tag lacks read as empty.
RootCaptions rootCaptions(std::string_view nodeText, std::string_view key, std::string_view tag, int tree);

// The reference of a root key "P" + code: gaṇa "." serial without leading zeros ("P1010023" ->
// "1.23"); empty when the key is too short.
std::string referenceOfKey(std::string_view key);

// ---- References pop-up ----

// Lays out a comma list of references one group a line: a comma followed by an item that begins
// with a character above "9" starts a new line; other commas stay, followed by one blank. A
// comma at the very end leaves the text as it is. Lines are joined with "\r\n".
std::string breakRefLines(std::string_view text);

// Where the pop-up box goes: at (refX, refY), flipped to the left or above (less the box size and
// 120) when it would pass the grid's right or bottom edge. All in twips.
struct PopupPlace {
    int left = 0;
    int top = 0;
    bool operator==(const PopupPlace&) const = default;
};
PopupPlace placeRefPopup(int refX, int refY, int boxWidth, int boxHeight, int gridRight, int gridBottom);

// ---- Window settings ----

// Sizes are rounded with roundHalfEven (lexicon/rounding.h): halves go to the even neighbour.

inline constexpr int kZoomSteps = 5;
// The point size of a zoom step 0..4: 12 + 1.5 × step, rounded halves to even (12 14 15 16 18).
int zoomPointSize(int step);

// The tree that shows roots in the chosen script with or without the it-marker.
int treeIndexFor(bool devanagari, bool withItMarker);

// The verse ticker: two pages of two lines in Devanagari glyphs and in Roman English, shown in
// turn every tick: English 1, Devanagari 2, English 2, Devanagari 1, ...
struct TickerLines {
    bool english = false;
    std::string line1;
    std::string line2;
};
class VerseTicker {
public:
    // The lines shown before the first tick (Devanagari page 1).
    static TickerLines initial();
    TickerLines tick();
private:
    int page_ = 0;
    bool english_ = false;
};

} // namespace morvena
