/*
 * Pins down how one picture is pasted onto another with its near-white ground left out, and what
 * the picture store hands out. doTransition changes the target in place: source pixel (x, y) goes
 * to (posX + x, posY + y) unless it is near white or falls outside. Small filled images give cases
 * worked out by hand, then a plain pixel loop serves as the reference over several formats and
 * places. The last tests check that the store's figures have grounds pale enough to drop out of
 * that paste.
 */
#include <gtest/gtest.h>

#include "controls/frm_images.h"

using namespace morvena;

namespace {

QImage filled(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

TEST(Transition, NearWhiteRule)
{
    struct Case {
        QRgb rgb;
        bool white;
    };
    // A colour counts as near white when its red, green and blue are all 246 or more; one channel
    // at 245 is enough to keep the pixel.
    const Case cases[] = {
        {qRgb(246, 246, 246), true}, {qRgb(255, 255, 255), true}, {qRgb(255, 255, 246), true},
        {qRgb(245, 255, 255), false}, {qRgb(255, 245, 255), false}, {qRgb(255, 255, 245), false},
        {qRgb(0, 0, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNearWhite(c.rgb), c.white) << std::hex << c.rgb;
}

TEST(Transition, PastesAllButTheNearWhiteGround)
{
    QImage target = filled(10, 10, Qt::blue);
    QImage source = filled(3, 3, QColor(246, 246, 246));
    source.setPixelColor(1, 1, QColor(245, 255, 255));
    source.setPixelColor(2, 0, Qt::red);
    // Pasted at (4, 5), the 3 × 3 source covers columns 4 to 6 and rows 5 to 7: its pixel (1, 1)
    // lands on (5, 6) and (2, 0) on (6, 5).
    doTransition(target, source, 4, 5);
    EXPECT_EQ(target.pixelColor(5, 6), QColor(245, 255, 255));
    EXPECT_EQ(target.pixelColor(6, 5), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(4, 5), QColor(Qt::blue)) << "the ground leaves the target as it was";
    EXPECT_EQ(target.pixelColor(7, 8), QColor(Qt::blue)) << "the row and column beyond the source never paste";
    int changed = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            changed += target.pixelColor(x, y) != QColor(Qt::blue);
    EXPECT_EQ(changed, 2);
}

TEST(Transition, ClipsToTheTargetOnly)
{
    // A figure beyond column 600 of a wide picture lands whole, cut only at the picture's edge.
    QImage target = filled(1920, 700, Qt::black);
    doTransition(target, filled(20, 20, Qt::red), 1890, 690);
    EXPECT_EQ(target.pixelColor(1909, 699), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(1890, 690), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(1910, 695), QColor(Qt::black));
    EXPECT_EQ(target.pixelColor(601, 600), QColor(Qt::black));

    QImage small = filled(5, 5, Qt::black);
    // At x = -2 source columns 0 and 1 fall off the left, and columns 2 and 3 land on 0 and 1; at
    // y = 3 just source rows 0 and 1 fit, on rows 3 and 4.
    doTransition(small, filled(4, 4, Qt::red), -2, 3);
    EXPECT_EQ(small.pixelColor(0, 3), QColor(Qt::red)) << "source column 2";
    EXPECT_EQ(small.pixelColor(1, 4), QColor(Qt::red));
    EXPECT_EQ(small.pixelColor(2, 4), QColor(Qt::black)) << "beyond the source";

    QImage untouched = filled(5, 5, Qt::black);
    doTransition(untouched, QImage(), 1, 1);
    EXPECT_EQ(untouched, filled(5, 5, Qt::black)) << "a 0 × 0 source changes nothing";
}

TEST(Transition, WithoutARunningShowOnlyTheTopRowLands)
{
    QImage target = filled(10, 10, Qt::black);
    // The last argument tells whether a show is running; left out, as in the tests above, it
    // pastes every row.
    doTransition(target, filled(4, 4, Qt::red), 2, 3, false);
    for (int x = 2; x < 6; ++x) {
        EXPECT_EQ(target.pixelColor(x, 3), QColor(Qt::red));
        EXPECT_EQ(target.pixelColor(x, 4), QColor(Qt::black));
    }
}

// The paste against a pixel-by-pixel account of it, on every target format and at places that
// cut the source on each side.
TEST(Transition, PasteMatchesPixelByPixelOnEveryFormatAndPlace)
{
    QImage source(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            source.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(250, 250, 250) : qRgba(20 * x, 40 * y, 90, 255));
    source.setPixel(3, 2, qRgba(200, 10, 10, 128)); // half transparent: pasted as the conversion gives it
    const auto expected = [&](QImage target, int posX, int posY, bool running) {
        // A target in another format, here RGB888, comes back as RGB32. QImage's == compares
        // formats too, so this conversion is part of what is expected.
        if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32 &&
            target.format() != QImage::Format_ARGB32_Premultiplied)
            target = target.convertToFormat(QImage::Format_RGB32);
        const QImage src = source.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < (running ? src.height() : 1); ++y)
            for (int x = 0; x < src.width(); ++x) {
                const QPoint t(posX + x, posY + y);
                if (target.rect().contains(t) && !isNearWhite(src.pixel(x, y)))
                    target.setPixel(t, qRgb(qRed(src.pixel(x, y)), qGreen(src.pixel(x, y)), qBlue(src.pixel(x, y))));
            }
        return target;
    };
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                      QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888};
    // The source is 7 × 5 and the target 12 × 9: (2, 3) fits whole, (-3, -2) is cut at the left
    // and top, (8, 6) at the right and bottom; (-6, 0), (11, 0) and (0, -4) leave one column or
    // row, and (0, 9) and (-7, 0) lie wholly outside.
    const QPoint places[] = {{2, 3}, {-3, -2}, {8, 6}, {-6, 0}, {0, -4}, {11, 0}, {0, 9}, {-7, 0}};
    for (QImage::Format format : formats)
        for (QPoint at : places)
            for (bool running : {true, false}) {
                QImage target(12, 9, format);
                // An alpha of 200 shows, in the formats that have one, whether pixels the paste
                // leaves out keep their value.
                target.fill(QColor(0, 60, 0, 200));
                const QImage want = expected(target, at.x(), at.y(), running);
                doTransition(target, source, at.x(), at.y(), running);
                EXPECT_EQ(target, want) << "format " << format << " at " << at.x() << "," << at.y() << " running "
                                        << running;
            }
}

TEST(PictureStore, PicturesHaveTheirSizesAndWhiteGrounds)
{
    const frmImages& store = frmImages::instance();
    EXPECT_EQ(store.pbShiva().size(), QSize(100, 122));
    EXPECT_EQ(store.imgDum().size(), QSize(85, 639));
    EXPECT_EQ(store.imgPnl().size(), QSize(72, 62));
    const QSize expected[] = {{300, 300}, {500, 335}, {500, 337}, {500, 336}, {499, 352}, {517, 346},
                              {446, 296}, {500, 341}, {550, 343}, {500, 342}, {500, 299}, {400, 369},
                              {500, 338}, {440, 263}, {500, 329}, {500, 330}, {500, 331}};
    // Splash pictures count from 1, so picture i stands at expected[i - 1] and the table needs
    // kSplashCount entries; 0 and 18, just outside, give a null image.
    for (int i = 1; i <= frmImages::kSplashCount; ++i)
        EXPECT_EQ(store.imgLSplash(i).size(), expected[i - 1]) << i;
    EXPECT_TRUE(store.imgLSplash(0).isNull());
    EXPECT_TRUE(store.imgLSplash(18).isNull());

    // The figure and the overlay stand on white, which the paste leaves out.
    for (const QImage& figure : {store.pbShiva(), store.imgLSplash(1)}) {
        EXPECT_TRUE(isNearWhite(figure.pixel(0, 0)));
        EXPECT_TRUE(isNearWhite(figure.pixel(figure.width() - 1, figure.height() - 1)));
        EXPECT_FALSE(isNearWhite(figure.pixel(figure.width() / 2, figure.height() / 2)));
    }
}

TEST(PictureStoreRendering, FigureLandsOnABackgroundWithoutItsGround)
{
    const frmImages& store = frmImages::instance();
    QImage target = store.imgLSplash(3);
    const QImage before = target;
    doTransition(target, store.pbShiva(), 200, 100);
    EXPECT_EQ(target.pixel(200, 100), before.pixel(200, 100)) << "the white corner stays out";
    EXPECT_EQ(target.pixel(250, 160), store.pbShiva().pixel(50, 60)) << "the shaft lands";
    // Guards the check above: were both pictures alike at this point, it would pass without a
    // paste.
    EXPECT_NE(target.pixel(250, 160), before.pixel(250, 160));
}
