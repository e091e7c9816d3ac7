#pragma once

#include "lexicon/rounding.h"

// The Gaṇapāṭha: its table (ganapatha.tmp, the common lexicon layout, one record per word of a
// gaṇa), the grid of one row per gaṇa built from it, the header sorts of that grid and the
// arithmetic of the word-list popup.

#include "lexicon/lexicon_table.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvena {

inline constexpr std::string_view kGanaDefaultColumns = "Code,Devnagari,Gana,SK,Ref,Devnagari Sutra,Sutra,IdxOrd";
inline constexpr std::string_view kGanaDefaultWidths = "1100,2000,2000,700,1350,3500,3500,0";
inline constexpr LexiconLayout kGanaLayout{kGanaDefaultColumns, kGanaDefaultWidths, LexiconHeaderRule::ShortLine,
                                            kGanapathaLimits};

// Records of one gaṇa share the first four characters of their field 0.
inline constexpr std::size_t kGanaPrefixLength = 4;
// The Sl column is this wide whatever the widths line says.
inline constexpr int kGanaSlWidth = 700;

// Column of each role; a role the header does not name is column 0.
struct GanaRoles {
    int code = 0;
    int devanagari = 0;
    int gana = 0;
    int sk = 0;
    int ref = 0;
    int devanagariSutra = 0;
    int sutra = 0;
    int idxOrd = 0;
};
GanaRoles ganaRolesOf(const LexiconTable& table);

struct GanaGrid {
    GanaRoles roles;
    std::vector<std::string> headers;            // header text per column
    std::vector<int> widths;                     // twips per column after the build (0 hides)
    std::vector<bool> devanagari;                // the column's cells are Devanagari glyph text
    std::vector<std::vector<std::string>> rows;  // one row per gaṇa, one cell per column
    std::vector<std::string> wordLists;          // the words of row i, Roman, joined with ","
    std::vector<std::string> warnings;           // what was wrong with the table, for the user

    int columnCount() const { return static_cast<int>(headers.size()); }
    int rowCount() const { return static_cast<int>(rows.size()); }
    const std::string& cell(int row, int column) const;
};

// Width of a header text in twips (the window's font); null takes every header as 0 wide.
using HeaderWidthFn = std::function<int(std::string_view header)>;

// Builds the grid. A gaṇa is a run of consecutive records with one prefix; blank lines inside a run
// do not end it, and a later run with an earlier prefix is a gaṇa of its own. Each row: Sl = serial
// number, the name and Devanagari name (after a blank) and the sort key from the gaṇa's first
// record; SK, Ref, the sūtra cells and columns without a role take the last non-empty value of the
// run. Every gaṇa has its word list, an empty one too, so list i always belongs to row i.
// A widths line with fewer widths than columns is reported in `warnings`; the missing widths are
// the default layout's (1000 twips beyond it).
GanaGrid buildGanaGrid(const LexiconTable& table, const HeaderWidthFn& headerWidth = {});

// The words of a list (split at ","); an empty list has no words.
std::vector<std::string> ganaWords(std::string_view wordList);

// ---- header sorts: the counter runs 1, 2, 3, 4, 1 ... and is shared by all columns ----
int nextGanaSortCounter(int counter);

struct GanaSort {
    int column = 0;
    bool numeric = false;
    bool descending = false;
    bool caseSensitive = false;
};
// The sort of a header click on `clickedColumn` with the counter after its step.
GanaSort ganaHeaderSort(int clickedColumn, int counter, int columnCount);

// Row order (indexes into grid.rows) sorted by `sort`; equal rows keep their order.
void sortGanaOrder(std::vector<int>& order, const GanaGrid& grid, const GanaSort& sort);

// ---- word-list popup ----

struct GanaPopupInput {
    int words = 0;           // n
    int popupWidth = 0;      // width of the popup: the gaṇa grid's width - (W + 650)
    int wordWidth = 0;       // W, the width of a word column
    int rowHeight = 0;       // H, the height of one popup row
    int captionHeight = 0;   // L
    int availableHeight = 0; // A
};

enum class GanaScrollBars { Unchanged, Horizontal, None };

struct GanaPopupLayout {
    int pairs = 1;        // serial/word column pairs used
    int pairCapacity = 1; // P: pairs the width offers (at least 1)
    int rowsPerPair = 0;  // R
    int rowCount = 0;     // rows of the popup: the words of the first pair
    int neededHeight = 0; // T
    GanaScrollBars scrollBars = GanaScrollBars::Unchanged;
    struct Place { int pair; int row; };
    std::vector<Place> places; // of word k (from 0)
};
GanaPopupLayout ganaPopupLayout(const GanaPopupInput& in);

// The word column marked after the selection reaches `column` (the popup's columns: 0 hidden, then
// serial/word pairs 1-2, 3-4 ...). A serial column moves onto a word column: to its right when it
// lies right of the previously marked column, else to its left when there is one, else to its right.
int ganaWordColumn(int column, int previousColumn);

} // namespace morvena
