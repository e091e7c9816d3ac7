/*
 * Works out the places of a Sandhi window's parts as plain numbers, touching no widget. The two
 * public functions differ in how they choose the list height, from the area's height or from the
 * drop position, and in the gap above the grids; withListHeight does the rest.
 */
#include "tools/sandhi/sandhi_layout.h"

#include <algorithm>
#include <cmath>

#include "controls/window_helpers.h"

namespace morvena {

namespace {

SandhiLayout withListHeight(int innerWidth, int innerHeight, int listHeight, bool fromResize)
{
    SandhiLayout l;
    const QRect panel = sidePanelRects(innerHeight).frPanel;
    l.frSandhi = QRect(panel.left() + panel.width() + 60, panel.top(), std::max(0, innerWidth - (panel.width() + 180)),
                       panel.height());
    const int w = l.frSandhi.width();
    const int h = l.frSandhi.height();

    l.lbl0 = QRect(120, 240, 3915, 240);
    l.coFirst = QRect(120, 480, 3915, 435);
    l.cbGo = QRect(4260, 480, 675, 420);
    l.lbl2 = QRect(5160, 240, 2000, 240);
    l.tbResult = QRect(5160, 480, std::max(0, w - (l.cbGo.left() + l.cbGo.width() + 405)), 435);

    const int listWidth = std::max(0, w - 240);
    const int room = std::max(0, h - (kSandhiListTop + 180));
    // With h = 5000 the room is 3840. A resize asks for 2000 and leaves the grids 1840; a drop at
    // 6000 asks for 5020, gets 3840 and leaves them 0.
    listHeight = std::clamp(listHeight, 0, room);
    l.lvSandhiResult = QRect(120, kSandhiListTop, listWidth, listHeight);
    const int scrollTop = kSandhiListTop + listHeight;
    l.frScroll = QRect(-1500, scrollTop, w + 2000, kSandhiScrollHeight);
    const int gridTop = scrollTop + (fromResize ? 60 : kSandhiScrollHeight);
    l.grids = QRect(120, gridTop, listWidth, std::max(0, h - (listHeight + kSandhiListTop + 180)));
    // The last column takes what is left: a list 8000 wide gives it 8000 - 5030 = 2970.
    l.columnWidths[3] = std::max(0, listWidth - (l.columnWidths[0] + l.columnWidths[1] + l.columnWidths[2] + 80));
    return l;
}

} // namespace

SandhiLayout sandhiLayout(int innerWidthTwips, int innerHeightTwips)
{
    const int h = sidePanelRects(innerHeightTwips).frPanel.height();
    return withListHeight(innerWidthTwips, innerHeightTwips, static_cast<int>(std::lround(h / 2.5)), true);
}

SandhiLayout sandhiLayoutSplitAt(int innerWidthTwips, int innerHeightTwips, int dropY)
{
    return withListHeight(innerWidthTwips, innerHeightTwips, dropY - kSandhiListTop, false);
}

} // namespace morvena
