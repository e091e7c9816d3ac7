#pragma once

// The Dhātupāṭha table (dhatupatha.tmp) and the arithmetic of its grid: column roles, root codes
// and gaṇas, the grid's header, rows and root-tree nodes, column widths, the header-sort cycle,
// type-to-find and the hover tips. The window applies what these functions compute.
//
// A record holds 13 fields: 0 the code, 1 to 8 shown in grid columns 3 to 10 (the Devanagari
// roots, the Roman root, the entry and the meaning among them), 9 to 12 in columns 13 to 16
// (pada, it-class letter, ending index, root index). A code is "1", the gaṇa in two digits
// ("01" to "10", "11" for the others) and the root's serial within its gaṇa.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

inline constexpr std::string_view kDhatuDefaultColumns =
    "Code,Sl,Ref,Anta,Dh\xE1tu,Root,Dh\xE1tu1,Root1,Dh\xE1tup\xE1\xFDha,Text,Meaning,Pada,It,IdxAnta,IdxRoot";
inline constexpr std::string_view kDhatuDefaultWidths = "700,500,700,705,1200,1200,1200,1200,1200,1500,1500,705,705,0,0";

// Field position of each role; 0 when no column carries its name (the later column wins).
struct DhatuRoles {
    int code = 0;
    int root = 0;
    int root1 = 0;
    int dhatu = 0;
    int dhatu1 = 0;
    int dhatupatha = 0;
    int text = 0;
    int meaning = 0;
    int pada = 0;
    int it = 0;
    int idxRoot = 0;
};
DhatuRoles dhatuRoles(const std::vector<std::string>& columnNames);

// What the window keeps of the table for its lifetime.
struct DhatuTable {
    std::vector<std::string> columnNames;  // items as they stand (untrimmed)
    std::vector<std::string> columnWidths; // items as they stand
    std::vector<std::string> records;      // record lines, trimmed, empty lines left out
    DhatuRoles roles;
};

// Reads the table's bytes: names and widths from lines 0 and 1 (the defaults for a trimmed line
// shorter than two characters), the records from line 2 on.
DhatuTable parseDhatuTable(std::string_view bytes);

// Reads the working copy. A missing, unreadable or empty file gives nothing and a sentence for
// the user in *message (UTF-8).
std::optional<DhatuTable> readDhatuPatha(const std::filesystem::path& path, std::string* message);

// ---- Gaṇas and codes ----

struct GanaEntry {
    std::string_view name;     // RomanEncoding
    std::string_view vikarana; // RomanEncoding
};
inline constexpr int kGanaCount = 11;
// Entries 1 to 11 (index 0 is unused and empty).
const std::array<GanaEntry, kGanaCount + 1>& ganaTable();

// The gaṇa of a code: the numeric value of its first three characters minus 100, when that is
// 1 to 11.
std::optional<int> ganaOfCode(std::string_view code);
// "1.23" for a code with gaṇa digits 01 and serial digits 0023; empty for a code of fewer than
// four characters.
std::string rootReference(std::string_view code);

// The selection code of gaṇa button `button` (0 "All", 1 to 10): "100" to "110".
std::string selectionCode(int button);

// What a selection code selects: every root (prefix "1") or the roots of one gaṇa (prefix the
// code). A gaṇa code outside 101..111 is refused.
struct GanaSelection {
    bool allRoots = true;
    int gana = 0;       // 1..11 for one gaṇa
    std::string prefix; // "1" or the three-character code
};
std::optional<GanaSelection> selectGana(std::string_view dCods);

// The grid column of record field `field` (0 -> 0, 1..8 -> f + 2, 9..12 -> f + 4); -1 beyond.
int fieldColumn(int field);

// "a" -> "aniý", "s" -> "seý", "v" -> "veý"; anything else unchanged.
std::string itWord(std::string_view letter);

// ---- The grid ----

inline constexpr int kDhatuExtraColumns = 4; // Sl, Ref, Gana, Vikarana
inline constexpr int kDhatuGanaColumn = 11;
inline constexpr int kDhatuVikaranaColumn = 12;

struct DhatuHeader {
    std::vector<std::string> titles;           // N + 4
    std::vector<std::optional<int>> widths;    // twips; nothing for columns beyond 16
};
// The header of a table with N column names: titles and the widths the header build gives.
// A width that is not a whole number counts as 0.
DhatuHeader dhatuHeader(const DhatuTable& table);

// One root node in each of the four trees: Roman, Devanagari, Roman with it-marker, Devanagari
// with it-marker. Its Tag begins with pada, it letter, vikaraṇa and entry text.
struct DhatuRootNode {
    std::string key; // "P" + code
    std::array<std::string, 4> text;
    std::array<std::string, 4> tag;
};

struct DhatuGridFill {
    std::string title;    // "1. Bhvádi" or "Dhátupáýha" (RomanEncoding)
    std::string vikarana; // beside the title; empty for all roots
    bool allRoots = true;
    std::string prefix;   // "1" or the gaṇa code
    int columnCount = 0;  // N + 4
    std::vector<std::vector<std::string>> rows; // cells of every data row, columns 0..N+3
    std::vector<int> dvnColumns;                // columns drawn in the Devanagari font
    std::vector<DhatuRootNode> nodes;           // in the order of roots
};

// Fills the grid for a selection: the rows of every record that begins with the selection's
// prefix (numbered, with reference, gaṇa and vikaraṇa), and a root node for every record that
// has 13 fields and all its roles within them, in the order of the root index.
DhatuGridFill fillDhatuPatha(const DhatuTable& table, const GanaSelection& selection);
// The same without the root nodes (`nodes` stays empty), and the root nodes alone: a window that
// shows the rows now and the nodes only later makes each when it needs them.
DhatuGridFill fillDhatuGrid(const DhatuTable& table, const GanaSelection& selection);
std::vector<DhatuRootNode> dhatuRootNodes(const DhatuTable& table, const GanaSelection& selection);

// The grid columns of the roles the window uses; -1 when the role has no column.
struct DhatuColumns {
    int root = -1;
    int pada = -1;
    int text = -1;
    int meaning = -1;
};
DhatuColumns dhatuColumns(const DhatuRoles& roles);

// The width of the Meaning column (the Text column takes the same) from the grid's size, as the
// grid builder sets it. `sumOthers` is the total width of the other columns; `allRowsFit` tells
// whether every row fits without a vertical scroll bar.
int rSetColWid(int gridWidth, int sumOthers, bool allRowsFit, int currentMeaning);
// The same as the window's resize sets it: a width when the grid is more than 4250 twips wider
// than the other columns, else nothing (the widths stay).
std::optional<int> resizeTextMeaningWidth(int gridWidth, int sumOthers);

// ---- Header-click sorting ----

enum class DhatuSortKind {
    None,
    NumericAscending,
    NumericDescending,
    TextAscending,  // ignoring case
    TextDescending, // ignoring case
    CaseTextAscending,
    CaseTextDescending,
};
struct DhatuSortStep {
    int keyColumn = 0;
    DhatuSortKind kind = DhatuSortKind::None;
    int clicks = 0; // the counter after this click
};

// The click counter shared by all columns: 1, 2, 3, 1 ... Columns without a third sort of their
// own (every column but 3 to 7) take a third click as a first one.
class DhatuSortClicks {
public:
    DhatuSortStep click(int column, int columnCount);
    int clicks() const { return clicks_; }
private:
    int clicks_ = 0;
};

// ---- Type-to-find ----

// What a key pressed in the grid types into the find box (RomanEncoding): a letter (a chord
// letter with Shift, Ctrl or Alt, which may be nothing), a digit, or one of * + , - . /;
// nothing for any other key, which the grid handles itself. Key codes are Windows codes.
std::optional<std::string> findBoxText(std::uint16_t keyCode, std::uint16_t modifiers);

// The first data row (from 1) whose trimmed Root cell begins with the trimmed text, letter case
// ignored; 0 when none does or the text is empty.
int findRootRow(const std::vector<std::string>& rootCells, std::string_view typed);

// ---- Hover tips ----

enum class DhatuHoverTip { None, Pada, DoubleClickHint };
DhatuHoverTip dhatuHoverTip(int mouseX, int mouseY, int headerHeight, int padaLeft, int padaWidth, bool editMode);
inline constexpr std::string_view kPadaTipTitle = "Pada";
inline constexpr std::string_view kPadaTipText = " p = parasmaipada\r\n a = atmanepada\r\n u = ubhayapada";
inline constexpr std::string_view kRowTipText = " Double click to view Verbal Roots \r\n and Meanings ";

} // namespace morvena
