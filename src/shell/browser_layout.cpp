#include "shell/browser_layout.h"

#include <algorithm>

namespace morvena {

namespace {

double atLeast0(double v)
{
    return std::max(0.0, v);
}

} // namespace

BrowserLayout arrangeSutraForm(const BrowserLayoutInput& in)
{
    BrowserLayout r;
    const double H = in.innerHeight;
    const double SW = in.innerWidth;
    const double W = in.outerWidth;

    // picSutra fills the form below the cool bar.
    const double P = atLeast0(H - kCoolBarHeight);
    r.picSutra = QRectF(0, in.coolBarTop + kCoolBarHeight, atLeast0(SW), P);
    r.imgMainPg = QRectF(0, 0, atLeast0(SW), atLeast0(H));

    // Side panel with its two pictures.
    r.frPanel = QRectF(80, 50, 1000, atLeast0(P - 110));
    const double imgW = r.frPanel.width() - 160;
    const double img0H = imgW / 100 * 88;
    r.imgPnl0 = QRectF(80, 160, imgW, img0H);
    r.imgPnl1 = QRectF(80, img0H + 220, imgW, atLeast0(r.frPanel.height() - (img0H + 300)));

    // Index heading.
    const double indexLeft = r.frPanel.left() + r.frPanel.width() + 60;
    r.frIndex = QRectF(indexLeft, r.frPanel.top(), atLeast0(W / 3 - 500), kHeadingHeight);
    r.lbl3DIndex = QRectF(0, 0, atLeast0(r.frIndex.width() - 90), kHeadingHeight);
    r.tbIdxSearch = QRectF(r.frIndex.width() / 2 - kSearchBoxWidth / 2, 0, kSearchBoxWidth, 0);

    // Detail heading: beside the index, or in its place when the index is hidden.
    const double detailLeft = in.indexShown ? r.frIndex.left() + r.frIndex.width() + 40 : indexLeft;
    r.frDetail = QRectF(detailLeft, r.frPanel.top(), atLeast0(W - 155 - detailLeft), kHeadingHeight);
    r.lblDetail = QRectF(0, 0, atLeast0(r.frDetail.width() - 90), kHeadingHeight);

    // Reference labels: the four commentary numbers centred on 2/6 … 5/6 of the heading.
    const double u = r.frDetail.width() / 6;
    for (int k = 0; k < 4; ++k)
        r.lbl3DKaumudiLeft[static_cast<std::size_t>(k)] = (k + 2) * u - in.kaumudiLabelWidth / 2;

    // All index lists share one rectangle.
    const double listTop = r.frDetail.top() + r.frDetail.height() + 30;
    r.indexList = QRectF(r.frIndex.left(), listTop, r.frIndex.width(), atLeast0(P - listTop - 80));

    // The detail pane and its sunken frame.
    r.rtbE = QRectF(r.frDetail.left() + 70, 670, atLeast0(r.frDetail.width() - 120),
                    atLeast0(P - (r.frDetail.top() + r.frDetail.height()) - 260));
    const double xl = r.frDetail.left() + 10;
    const double xr = std::max(xl, r.frDetail.left() + r.frDetail.width() - 20);
    const double yt = 610;
    const double yb = std::max(yt, r.frPanel.top() + r.frPanel.height() - 40);
    r.lnG = {QLineF(xl, yt, xl, yb), QLineF(xl, yt, xr, yt)};
    r.lnW = {QLineF(xr, yt, xr, yb), QLineF(xl, yb, xr, yb)};
    return r;
}

} // namespace morvena
