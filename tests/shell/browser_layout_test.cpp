/*
 * Feeds window sizes to arrangeSutraForm and checks the rectangles and lines it returns, with no
 * window created. One test fixes the full set of numbers for a 9000 by 15000 window; the others
 * check what hiding the index changes, that sizes do not go below zero, and where the search box
 * lies in a narrow window. Lengths are in twips.
 */
#include "shell/browser_layout.h"

#include <gtest/gtest.h>

using namespace morvena;

namespace {

// Takes the height first, then the width, and uses that width for both the inner and the outer
// one.
BrowserLayoutInput sized(double h, double w, bool indexShown = true)
{
    BrowserLayoutInput in;
    in.innerHeight = h;
    in.innerWidth = w;
    in.outerWidth = w;
    in.indexShown = indexShown;
    return in;
}

void expectRect(const QRectF& r, double x, double y, double w, double h)
{
    EXPECT_DOUBLE_EQ(r.x(), x);
    EXPECT_DOUBLE_EQ(r.y(), y);
    EXPECT_DOUBLE_EQ(r.width(), w);
    // Heights such as 739.2 have no exact binary form, so this one gets a tolerance.
    EXPECT_NEAR(r.height(), h, 1e-9);
}

} // namespace

TEST(BrowserLayout, PanesOfAWindowWithTheIndexShown)
{
    const BrowserLayout r = arrangeSutraForm(sized(9000, 15000));
    // The picture starts at 420 and fills the rest of the height: 420 + 8580 = 9000.
    expectRect(r.picSutra, 0, 420, 15000, 8580);
    expectRect(r.frPanel, 80, 50, 1000, 8470);
    expectRect(r.imgPnl0, 80, 160, 840, 739.2);
    expectRect(r.imgPnl1, 80, 959.2, 840, 7430.8);
    expectRect(r.frIndex, 1140, 50, 4500, 540);
    EXPECT_DOUBLE_EQ(r.lbl3DIndex.width(), 4410);
    EXPECT_DOUBLE_EQ(r.tbIdxSearch.left(), 1250);
    expectRect(r.frDetail, 5680, 50, 9165, 540);
    EXPECT_DOUBLE_EQ(r.lblDetail.width(), 9075);
    EXPECT_DOUBLE_EQ(r.lbl3DRefLeft, 200);
    // Centred on 2/6 … 5/6 of the heading.
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(r.lbl3DKaumudiLeft[k] + 975.0 / 2, (k + 2) * 9165.0 / 6);
    expectRect(r.indexList, 1140, 620, 4500, 7880);
    expectRect(r.rtbE, 5750, 670, 9045, 7730);
    // The four lines frame the text box: lnG holds the left and top edges, lnW the right and
    // bottom ones.
    EXPECT_EQ(r.lnG[0], QLineF(5690, 610, 5690, 8480));
    EXPECT_EQ(r.lnG[1], QLineF(5690, 610, 14825, 610));
    EXPECT_EQ(r.lnW[0], QLineF(14825, 610, 14825, 8480));
    EXPECT_EQ(r.lnW[1], QLineF(5690, 8480, 14825, 8480));
}

TEST(BrowserLayout, HidingTheIndexGivesItsWidthToTheDetailPane)
{
    const BrowserLayout shown = arrangeSutraForm(sized(9000, 15000, true));
    const BrowserLayout hidden = arrangeSutraForm(sized(9000, 15000, false));
    EXPECT_DOUBLE_EQ(hidden.frDetail.left(), 1140);
    // The detail pane moves left by 4500 + 40 = 4540, from 5680 to 1140, and widens by the same
    // amount, so its right edge stays at 14845.
    EXPECT_DOUBLE_EQ(hidden.frDetail.width() - shown.frDetail.width(), shown.frIndex.width() + 40);
    EXPECT_DOUBLE_EQ(hidden.rtbE.width() - shown.rtbE.width(), shown.frIndex.width() + 40);
    EXPECT_DOUBLE_EQ(hidden.rtbE.left(), 1210);
    EXPECT_DOUBLE_EQ(hidden.lnG[0].x1(), 1150);
    // Everything else stays where it was.
    EXPECT_EQ(hidden.indexList, shown.indexList);
    EXPECT_EQ(hidden.frPanel, shown.frPanel);
    EXPECT_EQ(hidden.rtbE.height(), shown.rtbE.height());
}

TEST(BrowserLayout, SmallWindowsNeverGetNegativeSizes)
{
    // Pairs of height and width.
    const double sizes[][2] = {{0, 0}, {300, 900}, {530, 1499}, {1000, 1600}, {1569, 1769}, {1570, 1771},
                               {2000, 7000}, {600, 30000}};
    for (const auto& s : sizes) {
        for (bool index : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "H " << s[0] << " W " << s[1] << " index " << index);
            const BrowserLayout r = arrangeSutraForm(sized(s[0], s[1], index));
            for (const QRectF& q : {r.picSutra, r.imgMainPg, r.frPanel, r.imgPnl0, r.imgPnl1, r.frIndex, r.lbl3DIndex,
                                    r.frDetail, r.lblDetail, r.indexList, r.rtbE}) {
                // QRectF accepts negative sizes without complaint, so they have to be looked for
                // here.
                EXPECT_GE(q.width(), 0);
                EXPECT_GE(q.height(), 0);
            }
            for (const QLineF& l : {r.lnG[0], r.lnG[1], r.lnW[0], r.lnW[1]}) {
                EXPECT_GE(l.x2(), l.x1());
                EXPECT_GE(l.y2(), l.y1());
            }
        }
    }
}

TEST(BrowserLayout, NarrowIndexCentresTheSearchBoxBeyondItsFrame)
{
    // Below 7500 twips the index heading is narrower than the 2000-twip search box.
    const BrowserLayout r = arrangeSutraForm(sized(6000, 6000));
    EXPECT_DOUBLE_EQ(r.frIndex.width(), 1500);
    // Centring gives (1500 - 2000) / 2 = -250; the box keeps its width and sticks out on both
    // sides.
    EXPECT_DOUBLE_EQ(r.tbIdxSearch.left(), -250);
    EXPECT_DOUBLE_EQ(r.tbIdxSearch.width(), 2000);
}
