#pragma once

// The browser's layout as a plain function of its size: every pane's rectangle in twips, placed
// from the window's inner height and width and whether the index pane is shown. The browser
// converts the result to pixels and applies it on every resize.

#include <QLineF>
#include <QRectF>

#include <array>

namespace morvena {

struct BrowserLayoutInput {
    double innerHeight = 0; // H, the form's ScaleHeight
    double innerWidth = 0;  // SW, the form's ScaleWidth
    double outerWidth = 0;  // W, the form's Width with its borders
    bool indexShown = true;
    double coolBarTop = 0;
    double kaumudiLabelWidth = 975;
};

inline constexpr double kCoolBarHeight = 420;
inline constexpr double kHeadingHeight = 540;  // frIndex and frDetail
inline constexpr double kSearchBoxWidth = 2000;

// Rectangles of the browser's parts, in twips. picSutra and imgMainPg are in the form's
// coordinates, the panes in picSutra's, the labels in their frames'. A window too small for a
// part gives that part a size of 0, never a negative one.
struct BrowserLayout {
    QRectF picSutra;
    QRectF imgMainPg;
    QRectF frPanel;
    QRectF imgPnl0; // within frPanel
    QRectF imgPnl1; // within frPanel
    QRectF frIndex;
    QRectF lbl3DIndex; // within frIndex
    QRectF tbIdxSearch; // within frIndex
    QRectF frDetail;
    QRectF lblDetail; // within frDetail
    double lbl3DRefLeft = 200;
    std::array<double, 4> lbl3DKaumudiLeft{}; // within frDetail
    QRectF indexList; // the one rectangle every index list shares
    QRectF rtbE;      // the detail pane
    std::array<QLineF, 2> lnG; // left, top edge of the sunken frame (grey)
    std::array<QLineF, 2> lnW; // right, bottom edge (white)
};

// `arrangeSutraForm`'s geometry.
BrowserLayout arrangeSutraForm(const BrowserLayoutInput& in);

} // namespace morvena
