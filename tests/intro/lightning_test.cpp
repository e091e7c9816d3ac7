#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <random>

#include "intro/lightning.h"
#include "intro/trident_region.h"

namespace morvena {
namespace {

QImage plain(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

TEST(Lightning, CoreIsFiveWideOnEvenColumnsSevenOnOdd)
{
    for (int x : {40, 41}) {
        QImage img = plain(100, 3, Qt::black);
        for (const auto& [col, colour] : boltCorePixels(x))
            img.setPixel(col, 1, colour);
        std::vector<QRgb> lit;
        int first = -1;
        for (int c = 0; c < 100; ++c)
            if (img.pixel(c, 1) != qRgb(0, 0, 0)) {
                if (first < 0)
                    first = c;
                lit.push_back(img.pixel(c, 1));
            }
        const QRgb edge = qRgb(240, 240, 200);
        if (x % 2 == 0) {
            EXPECT_EQ(first, x - 2);
            EXPECT_EQ(lit, (std::vector<QRgb>{edge, qRgb(253, 253, 253), qRgb(255, 255, 255), qRgb(253, 253, 253), edge}));
        } else {
            EXPECT_EQ(first, x - 3);
            EXPECT_EQ(lit, (std::vector<QRgb>{edge, qRgb(248, 248, 248), qRgb(250, 250, 250), qRgb(255, 255, 255),
                                              qRgb(250, 250, 250), qRgb(248, 248, 248), edge}));
        }
    }
}

TEST(Lightning, BrightenClampsEachChannel)
{
    QImage img(3, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(196, 195, 10));
    img.setPixel(1, 0, qRgb(255, 0, 100));
    img.setPixel(2, 0, qRgb(0, 0, 0));
    brightenDIB(img, 60);
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 70));
    EXPECT_EQ(img.pixel(1, 0), qRgb(255, 60, 160));
    EXPECT_EQ(img.pixel(2, 0), qRgb(60, 60, 60));
    brightenDIB(img, -100);
    EXPECT_EQ(img.pixel(2, 0), qRgb(0, 0, 0));
}

TEST(Lightning, BoltStartsAndBranches)
{
    std::mt19937 rng(5);
    const Random rnd = [&rng] { return std::uniform_real_distribution<double>(0, 1)(rng); };
    const Bolt first = makeBolt(400, 9600, 15, true, rnd);
    EXPECT_EQ(first.startRow, 180);
    ASSERT_EQ(first.points.size(), 401u);
    EXPECT_NEAR(first.points[180].x(), 2300 / 15.0, 3);
    for (int r = 181; r <= 400; ++r)
        EXPECT_LE(std::abs(first.points[r].x() - first.points[r - 1].x()), 3) << r;
    for (int i = 0; i < 20; ++i) {
        const Bolt other = makeBolt(400, 9600, 15, false, rnd);
        EXPECT_EQ(other.startRow, 1);
        EXPECT_GE(other.points[1].x() * 15, 9600 / 5 - 40);
        EXPECT_LE(other.points[1].x() * 15, 9600 * 7 / 10 + 40);
    }
    EXPECT_EQ(branchStartRow(0, 400), 101);
    EXPECT_EQ(branchStartRow(1, 400), 201);
    EXPECT_EQ(branchStartRow(2, 400), 301);

    // A straight bolt down column 50: each branch starts at its row, beside the bolt, and drifts
    // a pixel a row (the second to the left).
    Bolt straight;
    straight.startRow = 1;
    straight.points.resize(401);
    for (int r = 0; r <= 400; ++r)
        straight.points[r] = QPoint(50, r);
    straight.branches = {true, true, true};
    QImage img = plain(120, 401, Qt::black);
    drawBoltFirstPass(img, straight);
    EXPECT_EQ(img.pixel(50, 100), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(54, 100), qRgb(0, 0, 0)) << "branch 1 is not there before row 101";
    EXPECT_EQ(img.pixel(53, 104), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(50 + 10, 111), qRgb(255, 255, 255)) << "branch 1, ten rows on";
    EXPECT_EQ(img.pixel(50 - 10, 211), qRgb(255, 255, 255)) << "branch 2 drifts left";
    EXPECT_EQ(img.pixel(50 + 10 + 2, 311), qRgb(255, 255, 100)) << "branch 3's yellow edge";
    straight.branches = {false, false, false};
    QImage alone = plain(120, 401, Qt::black);
    drawBoltFirstPass(alone, straight);
    EXPECT_EQ(alone.pixel(60, 111), qRgb(0, 0, 0));
    // The second pass stops after the row on which the show was stopped.
    QImage second = plain(120, 401, Qt::black);
    int rows = 0;
    drawBoltSecondPass(second, straight, [&rows] { return ++rows < 1; });
    EXPECT_EQ(second.pixel(50, 1), qRgb(255, 255, 255));
    EXPECT_EQ(second.pixel(50, 2), qRgb(0, 0, 0));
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
