/*
 * Pins the conversion between twips, 1440 to the inch, and pixels at a given DPI, for single
 * lengths and for rectangles. Of the two rectangle conversions, one rounds width and height on
 * their own and the other rounds the edges and takes the size from them.
 */
#include <gtest/gtest.h>

#include "platform/twips.h"

#include <QRect>

using namespace morvena;

TEST(Twips, ConvertsAtTheLogicalDpi)
{
    struct Case {
        int twips;
        double dpi;
        int pixels;
    };
    // Pixels are twips * dpi / 1440, to the nearest: at 96 DPI, 10 twips is 0.67 and gives 1,
    // while 7 is 0.47 and gives 0.
    const Case cases[] = {
        {15, 96, 1}, {1440, 96, 96}, {1440, 120, 120}, {1440, 144, 144}, {-45, 96, -3},
        {10, 96, 1}, {7, 96, 0}, {0, 96, 0}, {1000, 96, 67}, {75, 192, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
    EXPECT_EQ(pixelsToTwips(1), 15);
    EXPECT_EQ(pixelsToTwips(100, 120), 1200);
    EXPECT_DOUBLE_EQ(twipsPerPixel(), 15.0);
    EXPECT_EQ(pixelsToTwips(10, 0), 150) << "a DPI of 0 falls back to 96";
}

TEST(Twips, RectanglesByPartsOrByEdges)
{
    struct Case {
        QRectF twips;
        QRect byParts; // left, top, width and height each rounded
        QRect byEdges; // edges rounded, at least a pixel
    };
    const Case cases[] = {
        {QRectF(15, 30, 1440, 45), QRect(1, 2, 96, 3), QRect(1, 2, 96, 3)},
        {QRectF(120, 180, 915, 255), QRect(8, 12, 61, 17), QRect(8, 12, 61, 17)},
        // 22 twips is 1.47 pixels: by parts the width rounds down, by edges the right edge rounds up.
        {QRectF(22, 0, 22, 15), QRect(1, 0, 1, 1), QRect(1, 0, 2, 1)},
        {QRectF(0, 0, 0, 0), QRect(0, 0, 0, 0), QRect(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        // toRect() loses nothing, as the cases hold whole twips.
        EXPECT_EQ(twipsToPixels(c.twips.toRect(), 96), c.byParts) << c.twips.x() << "," << c.twips.width();
        EXPECT_EQ(twipsEdgesToPixels(c.twips, 96), c.byEdges) << c.twips.x() << "," << c.twips.width();
    }
    EXPECT_EQ(twipsToPixels(QRect(0, 0, 1440, 1440), 120), QRect(0, 0, 120, 120));
}
