#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "intro/trident_region.h"

namespace morvena {
namespace {

QImage plain(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

TEST(TridentRegion, SilhouetteWithoutTheBackground)
{
    QImage pic = plain(10, 6, Qt::white);
    pic.setPixel(3, 1, qRgb(0, 0, 255));     // pure blue is figure, not ground
    pic.setPixel(4, 1, qRgb(40, 40, 40));
    pic.setPixel(2, 3, qRgb(244, 255, 255)); // one channel below 245: figure
    pic.setPixel(5, 3, qRgb(245, 245, 245)); // all three at 245: ground
    for (int x = 0; x < 10; ++x)
        pic.setPixel(x, 5, qRgb(10, 10, 10)); // a row without ground stays whole
    cRegion r;
    r.RegionFromPicture(pic);
    QRegion expected;
    expected += QRect(3, 1, 2, 1);
    expected += QRect(2, 3, 1, 1);
    expected += QRect(0, 5, 10, 1);
    EXPECT_EQ(r.region(), expected);
    EXPECT_TRUE(isRegionBackground(qRgb(245, 245, 245)));
    EXPECT_FALSE(isRegionBackground(qRgb(0, 0, 255)));
    EXPECT_FALSE(isRegionBackground(qRgb(100, 250, 250)));

    // Bytes and back.
    const QByteArray bytes = r.RegionToArray();
    EXPECT_EQ(bytes.size(), 32 + 16 * r.region().rectCount());
    cRegion back;
    ASSERT_TRUE(back.RegionFromArray(bytes));
    EXPECT_EQ(back.region(), r.region());
    EXPECT_EQ(r.Clone().region(), r.region());
    EXPECT_TRUE(cRegion().RegionToArray().isEmpty());
    // Damaged bytes are refused and leave the region as it was.
    for (QByteArray bad : {bytes.left(40), bytes + QByteArray(3, 'x'), QByteArray(32, '\0')}) {
        EXPECT_FALSE(back.RegionFromArray(bad));
        EXPECT_EQ(back.region(), r.region());
    }
    QByteArray flipped = bytes;
    flipped[32] = 9; // a rectangle whose left lies right of its right edge
    EXPECT_FALSE(back.RegionFromArray(flipped));

    // Applied to a widget, only the region shows.
    QWidget w;
    w.resize(10, 6);
    r.Apply(&w);
    EXPECT_EQ(w.mask(), r.region());
}

TEST(TridentFlight, StepsSpeedsAndMoves)
{
    EXPECT_EQ(tridentStep(4), 8);
    EXPECT_EQ(tridentStep(5), 8) << "8.5 goes to the even 8";
    EXPECT_EQ(tridentStep(6), 10);
    EXPECT_EQ(tridentStep(0), 4);
    EXPECT_EQ(tridentSpeed(9999), 4);
    EXPECT_EQ(tridentSpeed(10000), 5);
    EXPECT_EQ(tridentSpeed(12000), 6);
    EXPECT_EQ(tridentSpeed(15000), 6) << "a tall screen flies at the fastest step, not at 0";
    EXPECT_EQ(tridentSpeed(16200), 6);
    EXPECT_EQ(flightMoves(9000, 8), 797);
    EXPECT_EQ(flightPosition(9000, 8, 0), QPoint(9000 - 385, 9000));
    const QPoint last = flightPosition(9000, 8, 796);
    EXPECT_GE(last.y(), kFlightLowestTop);
    EXPECT_LT(last.y() - 8, kFlightLowestTop);
    EXPECT_EQ(flightMoves(2000, 8), 0);
}

} // namespace
} // namespace morvena
