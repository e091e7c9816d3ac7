/*
 * Checks the lightning drawing code on small images whose pixels can be worked out by hand. The
 * tests paint or brighten a QImage, then read pixels back and compare exact colours. Bolts are
 * tested in two ways: generated ones against bounds on their path, and a hand-built straight one
 * against exact columns. Each test builds its own images and random source, so none depends on
 * another having run.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <random>

#include "intro/lightning.h"

namespace morvena {
namespace {

// The fill is needed because a newly sized QImage has uninitialised pixels, and the tests count on
// a known background.
QImage plain(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

TEST(Lightning, CoreIsFiveWideOnEvenColumnsSevenOnOdd)
{
    // Column 40 should light 38 to 42, and column 41 should light 38 to 44, so both start at 38
    // but differ in width.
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
    // Adding 60 takes 196 to 256, which clamps to 255, while 195 lands on 255 exactly.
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

// Brightening into a picture gives the pixels brightening a copy in place gives, whether the
// picture's memory is used again (its own, of the same size) or cannot be (shared, or of another
// size), and leaves the source as it was.
TEST(Lightning, BrightenIntoIsBrightenOfACopy)
{
    QImage source(5, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            source.setPixel(x, y, qRgb(x * 60, y * 80, 250 - x * y * 10));
    const QImage before = source.copy();
    QImage want = source.copy();
    brightenDIB(want, 60);

    QImage own(5, 4, QImage::Format_RGB32);
    own.fill(Qt::red);
    // constBits() does not detach, so reading the address leaves the image's memory where it is
    // for the comparison at the end.
    const uchar* ownBits = own.constBits();
    QImage shared = own.copy();
    // Copying a QImage shares its pixels, so this second reference is what makes the memory of
    // `shared` unusable for writing in place.
    const QImage holder = shared;
    QImage otherSize(7, 2, QImage::Format_RGB32);
    QImage none;
    struct Case {
        const char* name;
        QImage* dest;
    };
    for (const Case& c : {Case{"its own", &own}, Case{"shared", &shared}, Case{"another size", &otherSize},
                          Case{"none", &none}}) {
        SCOPED_TRACE(c.name);
        brightenInto(*c.dest, source, 60);
        EXPECT_EQ(*c.dest, want);
    }
    // Darkening, and a picture with an alpha channel, go by each channel alike.
    QImage darker = source.copy();
    brightenDIB(darker, -100);
    brightenInto(none, source, -100);
    EXPECT_EQ(none, darker);
    const QImage withAlpha = source.convertToFormat(QImage::Format_ARGB32);
    QImage wantAlpha = withAlpha.copy();
    brightenDIB(wantAlpha, 60);
    // `none` now holds an RGB32 picture of the same size, so the result must take on the source's
    // format too: QImage equality compares formats.
    brightenInto(none, withAlpha, 60);
    EXPECT_EQ(none, wantAlpha);
    EXPECT_EQ(own.constBits(), ownBits) << "its own memory, used again";
    EXPECT_EQ(holder.pixel(0, 0), qRgb(255, 0, 0)) << "a picture sharing the old memory keeps its pixels";
    EXPECT_EQ(source, before);
}

TEST(Lightning, BoltStartsAndBranches)
{
    // The fixed seed makes the sequence repeatable, and capturing the generator by reference lets
    // each bolt continue it instead of starting over.
    std::mt19937 rng(5);
    const Random rnd = [&rng] { return std::uniform_real_distribution<double>(0, 1)(rng); };
    const Bolt first = makeBolt(400, 9600, 15, true, rnd);
    EXPECT_EQ(first.startRow, 180);
    // Points are indexed by row, 0 to 400, hence 401. The assertion ends the test before a shorter
    // vector could be indexed out of range.
    ASSERT_EQ(first.points.size(), 401u);
    EXPECT_NEAR(first.points[180].x(), 2300 / 15.0, 3);
    for (int r = 181; r <= 400; ++r)
        EXPECT_LE(std::abs(first.points[r].x() - first.points[r - 1].x()), 3) << r;
    for (int i = 0; i < 20; ++i) {
        const Bolt other = makeBolt(400, 9600, 15, false, rnd);
        EXPECT_EQ(other.startRow, 1);
        // Points are in pixels and the width is in units of 15 per pixel, so x is scaled up: the
        // start must lie within 1920 to 6720, give or take 40.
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
    // Three rows below its start at row 101, the branch has drifted three columns from 50.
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
    // The callback returns false on its first call, since 1 < 1 fails, so only row 1 is drawn.
    drawBoltSecondPass(second, straight, [&rows] { return ++rows < 1; });
    EXPECT_EQ(second.pixel(50, 1), qRgb(255, 255, 255));
    EXPECT_EQ(second.pixel(50, 2), qRgb(0, 0, 0));
}

} // namespace
} // namespace morvena
