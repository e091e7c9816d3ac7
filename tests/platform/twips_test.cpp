#include <gtest/gtest.h>

#include "platform/twips.h"

using namespace morvena;

TEST(Twips, ConvertsAtTheLogicalDpi)
{
    struct Case {
        int twips;
        double dpi;
        int pixels;
    };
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
