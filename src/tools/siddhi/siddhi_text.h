#pragma once

// The text rules of the Rupa-Siddhi grids, kept apart from the widgets so tests call them
// directly: which grid is the brief one, the columns of each kind, how a stored step row becomes
// the cells of a grid row, how equations and pratyāhāras are shown, and the clipboard text.
// Texts are RomanEncoding bytes (DvnEncoding glyph bytes for the Devanagari sūtra column).

#include <string>
#include <string_view>
#include <vector>

namespace morvena {

enum class SiddhiGridKind { Brief, Detail };

// A grid whose name holds "short" (in any case) is a brief grid; every other grid is a detail grid.
SiddhiGridKind siddhiGridKindOf(std::string_view gridName);

// Titles and default widths (twips) of each kind's columns.
const std::vector<std::string>& siddhiColumnTitles(SiddhiGridKind kind);
const std::vector<int>& siddhiDefaultWidths(SiddhiGridKind kind);
int siddhiDefaultWidth(SiddhiGridKind kind, int col); // 0 outside the list
int siddhiFixedColumns(SiddhiGridKind kind);           // 2 brief, 3 detail

// Column numbers of a kind (the brief grid has no Ok column, so from Samyoga on one less).
struct SiddhiColumns {
    int sl = 0;
    int ok = -1; // none in the brief grid
    int samyoga, rule, equation, rupaSiddhi, ref, skLk, sutraE, sutraD;
};
SiddhiColumns siddhiColumns(SiddhiGridKind kind);

// The widths of the two sūtra columns for the script shown: the Devanagari column takes the Roman
// column's default width and the Roman one 0, or the reverse.
struct SutraColumnWidths {
    int roman;
    int devanagari;
};
SutraColumnWidths sutraColumnWidths(SiddhiGridKind kind, bool devanagariMode);

// The widths (twips) of a step grid's columns as it shows its rows in `roomTwips` of width:
// `widths` are the columns' widths now (0: hidden, by the column menu or the script), `needTwips`
// what each column's title and texts need. A shown column grows to what it needs and otherwise
// keeps its width. The number columns (Sl, Ok, Ref, SK/LK) always keep what they need; the long
// texts give way where the room is short: first the widest grown columns are cut to one common
// width, never below the width they had, so that the shown sūtra column (the Devanagari one when
// both show) keeps the room its text needs up to its default width; in a grid too narrow for that,
// the long text columns and the sūtra column are cut to one common width together, each to
// kSiddhiCutFloor at the least. The cut texts show elided. The sūtra column takes the room the
// other columns leave, so the columns fill the grid and none lies beyond it while the room holds
// the number columns and the floors. Hidden columns stay hidden.
inline constexpr int kSiddhiCutFloor = 450;
std::vector<int> siddhiFittedWidths(SiddhiGridKind kind, const std::vector<int>& widths,
                                    const std::vector<int>& needTwips, int roomTwips);

// A Samyoga or Rupa-Siddhi text bracketed from the left: "a + b + c" -> "[(a + b) + c]".
std::string bracketEquation(std::string_view text);

// The text with each pratyāhāra token ("ik*", "yaõ2*") spelled out as its comma list of sounds. A
// token is a run ending in "*" that starts the text or follows ",", "(" or a blank; a token that
// names no pratyāhāra stays as it is and the search goes on after it. A text beginning with "*"
// comes back unchanged.
std::string expandStarText(std::string_view text);

// The Equation as the declension window shows it: "$" removed, then each rule operator (">>",
// "<<", "><", "=>", "<=", "&>", "<&", "<-", "<>", ">", "<", "=", in this order) turned into the
// arrow byte 135.
std::string replaceEquationOperators(std::string_view equation);
inline constexpr char kArrowByte = '\x87';

// True when a step label starts a shaded group (its first letter is one of B D F H J L N P R T V
// X Z, either case).
bool isShadedLabel(std::string_view label);

// The cells of one grid row made from a stored step row (fields joined by byte 0xA0), in the
// grid's columns, with the brackets and (for the declension window) the arrows applied. A row
// whose label is empty (a separator step) gives nothing.
struct SiddhiGridRow {
    std::vector<std::string> cells; // one per column of the kind
    bool ok = false;                // detail rows: the tick is shown
    bool shaded = false;
};
struct SiddhiFillOptions {
    bool replaceOperators = true; // the declension window shows arrows
};
bool siddhiGridRow(std::string_view storedRow, SiddhiGridKind kind, const SiddhiFillOptions& options,
                   SiddhiGridRow& out);
// The rows of one result: stored rows from the first up to the first empty one (at most 100).
std::vector<SiddhiGridRow> siddhiGridRows(const std::vector<std::string>& storedRows, SiddhiGridKind kind,
                                          const SiddhiFillOptions& options);
inline constexpr int kMaxShownSteps = 100;

// The clipboard text of a grid: cells 0 to 7 of rows 1 to endRow (all rows when endRow is 0 or
// less), joined by tabs, each line ended by CR LF. `rows` are the data rows' cell texts as shown.
std::string siddhiCopyText(const std::vector<std::vector<std::string>>& rows, int endRow);

// Fitting a column by a header double click, as a list of the columns fitted (one digit each, in
// the order fitted). True when `col` is recorded (the next double click restores its default
// width); removes every record of it.
bool takeWidenedColumn(std::string& widened, int col);
void recordWidenedColumn(std::string& widened, int col);

} // namespace morvena
