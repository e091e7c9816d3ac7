#pragma once

// Where the parts of a Sandhi window go, in twips, for a window of a given inner size: the side
// panel at the left, the work area beside it with the entry box, the arrow button, the result
// box, the result list, the splitter bar under the list and the two step grids below it.

#include <QRect>

namespace morvena {

struct SandhiLayout {
    QRect frSandhi; // the work area, in the window
    // In the work area:
    QRect lbl0, coFirst, cbGo, lbl2, tbResult;
    QRect lvSandhiResult;
    QRect frScroll; // the splitter bar; it reaches past both edges of the work area
    QRect grids;    // both step grids take this place
    // Widths of the list's four columns ("Sl", "First Word + Second Word", "=", "Result").
    int columnWidths[4] = {900, 3300, 750, 0};
};

inline constexpr int kSandhiListTop = 980;
inline constexpr int kSandhiScrollHeight = 40;

// The layout after a resize: the list takes the work area's height / 2.5.
SandhiLayout sandhiLayout(int innerWidthTwips, int innerHeightTwips);
// The layout after the splitter bar was dropped at `dropY` (twips below the top of the work
// area): the list ends there, the grids fill the rest. The drop is held inside the work area, so
// neither the list nor the grids get a negative height.
SandhiLayout sandhiLayoutSplitAt(int innerWidthTwips, int innerHeightTwips, int dropY);

} // namespace morvena
