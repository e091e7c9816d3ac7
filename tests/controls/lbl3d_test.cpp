/*
 * Checks a label made of three offset layers (shade, text and shadow), from its arithmetic up to
 * its pixels. The first tests call the free layout functions, which work in twips, 15 to the pixel
 * here. The later ones drive a live label through its setters and mouse events, then read back
 * properties, signals or a grabbed image. The rendering tests need distinct layer colours, because
 * they find a layer purely by its colour.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/lbl3d.h"

using namespace morvena;

namespace {

// Grows a rectangle one matching pixel at a time. Uniting with a null QRect gives the other one,
// so the first hit sets the start and a colour that never occurs leaves the result empty. The
// match is exact: a blended pixel does not count.
QRect boundsOf(const QImage& img, QColor colour)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == colour)
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

// Without antialiasing the glyph edges keep the pure layer colour; smoothed edges would blend with
// the ground and shift the bounds found by boundsOf.
QFont crispFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(24);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace

TEST(Lbl3DLayout, LayerOffsetsByStyleBorderAndAlignment)
{
    struct Case {
        int font3D, border, align;
        QPoint shade, text, shadow;
    };
    const Case cases[] = {
        // Without a border the alignment does not matter.
        {0, 0, 0, {30, 30}, {30, 30}, {30, 30}},
        {1, 0, 1, {15, 15}, {30, 30}, {30, 30}},
        {2, 0, 2, {15, 15}, {30, 30}, {45, 45}},
        {3, 0, 0, {45, 45}, {30, 30}, {30, 30}},
        {4, 0, 2, {45, 45}, {30, 30}, {45, 15}},
        {5, 0, 1, {30, 30}, {30, 30}, {75, 75}},
        // With a border each alignment has its own table.
        {0, 1, 0, {90, 60}, {60, 30}, {90, 60}},
        {5, 1, 0, {90, 60}, {60, 30}, {135, 105}},
        {1, 1, 1, {-45, 45}, {0, 30}, {-30, 45}},
        {5, 1, 1, {-30, 60}, {0, 30}, {30, 105}},
        {3, 1, 2, {15, 45}, {0, 0}, {0, 30}},
        {4, 1, 2, {15, 45}, {0, 0}, {-15, 15}},
    };
    for (const Case& c : cases) {
        const auto o = lbl3DLayerOffsets(c.font3D, c.border, c.align);
        // Must stop the test on a missing result, because the next line dereferences it.
        ASSERT_TRUE(o) << c.font3D << "/" << c.border << "/" << c.align;
        EXPECT_EQ(*o, (Lbl3DLayerOffsets{c.shade, c.text, c.shadow})) << c.font3D << "/" << c.border << "/" << c.align;
    }
    EXPECT_FALSE(lbl3DLayerOffsets(6, 0, 0)) << "styles above 5 move nothing";
    EXPECT_FALSE(lbl3DLayerOffsets(255, 1, 0));
}

TEST(Lbl3DLayout, BevelAndMinimumSize)
{
    // The rectangle is 45 twips smaller than the label both ways (2000 - 45 = 1955, 600 - 45 =
    // 555), while the dark lines lie 20 inside the far edges (1980 and 580).
    const Lbl3DFrame f = lbl3DFrame(2000, 600, true);
    EXPECT_TRUE(f.visible);
    EXPECT_EQ(f.rect, QRect(10, 10, 1955, 555));
    EXPECT_EQ(f.bottom, QLine(30, 580, 1980, 580));
    EXPECT_EQ(f.right, QLine(1980, 30, 1980, 580));
    EXPECT_FALSE(lbl3DFrame(2000, 600, false).visible);

    EXPECT_EQ(lbl3DClampSize(QSize(40, 2000)), QSize(100, 2000));
    EXPECT_EQ(lbl3DClampSize(QSize(-5, 0)), QSize(100, 100));
    EXPECT_EQ(lbl3DClampSize(QSize(100, 101)), QSize(100, 101));
}

TEST(Lbl3D, NewInstanceAndStyleChanges)
{
    lbl3D label;
    EXPECT_EQ(label.caption(), QStringLiteral("Label3D"));
    EXPECT_EQ(label.backColor(), oleRgb(192, 192, 192));
    EXPECT_EQ(label.foreColor(), oleRgb(255, 255, 255));
    EXPECT_EQ(label.font().pointSizeF(), 8.0);
    EXPECT_EQ(label.font3D(), 1);
    EXPECT_EQ(label.borderShade(), 1);
    // 30 px is already 450 twips, but 3 px is only 45, so it is the height that gets raised: 100 /
    // 15 = 6.67, hence at least 7 px.
    label.resize(30, 3);
    EXPECT_GE(label.width(), 7) << "never below 100 twips";
    EXPECT_GE(label.height(), 7);

    QSignalSpy changed(&label, &lbl3D::propertyChanged);
    label.setShadeColor(oleRgb(255, 0, 0));
    EXPECT_EQ(label.shadowColor(), oleRgb(128, 128, 128)) << "the shadow stays grey outside style 5";
    // Entering style 5 gives the shadow the shade colour that was set earlier, with no new call to
    // setShadeColor.
    ASSERT_TRUE(label.setFont3D(5));
    EXPECT_EQ(label.shadowColor(), oleRgb(255, 0, 0));
    EXPECT_EQ(label.offsets().shadow, QPoint(75, 75));
    label.setShadeColor(oleRgb(0, 0, 255));
    EXPECT_EQ(label.shadowColor(), oleRgb(0, 0, 255)) << "style 5 recolours shade and shadow together";

    // Alignment moves the layers only with a border.
    label.setFont3D(3);
    label.setAlignment(2);
    EXPECT_EQ(label.offsets(), (Lbl3DLayerOffsets{{45, 45}, {30, 30}, {30, 30}}));
    // The border brings the stored alignment 2 into play, so the offsets jump to the table row for
    // style 3, border 1, alignment 2.
    label.setBorderStyle(1);
    EXPECT_EQ(label.offsets(), (Lbl3DLayerOffsets{{15, 45}, {0, 0}, {0, 30}}));

    // Out-of-range values: 6 to 255 are kept but move nothing; beyond a byte is refused.
    const Lbl3DLayerOffsets before = label.offsets();
    EXPECT_TRUE(label.setFont3D(9));
    EXPECT_EQ(label.font3D(), 9);
    // Style 9 has no offsets of its own, so the label keeps those of style 3, the last one that
    // had some.
    EXPECT_EQ(label.offsets(), before);
    EXPECT_FALSE(label.setFont3D(256));
    EXPECT_FALSE(label.setBorderShade(-1));
    EXPECT_EQ(label.font3D(), 9);

    label.setBorderShade(0);
    EXPECT_FALSE(label.frame().visible);
    QStringList names;
    for (const auto& args : changed)
        names << args.at(0).toString();
    EXPECT_TRUE(names.contains(QStringLiteral("ShadeColor")));
    EXPECT_TRUE(names.contains(QStringLiteral("Font3D")));
    EXPECT_TRUE(names.contains(QStringLiteral("BorderShade")));
}

TEST(Lbl3D, MouseEventsComeFromTheTextLayerOnly)
{
    lbl3D label;
    label.resize(150, 30);
    label.setFont3D(2); // text layer at 30,30 twips = 2,2 px
    QSignalSpy down(&label, &lbl3D::mouseDown);
    QSignalSpy clicks(&label, &lbl3D::clicked);
    // x = 1 px is 15 twips, left of the text layer's edge at 30, so press and click are both
    // dropped although they hit the widget.
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(1, 10)); // left strip
    EXPECT_EQ(down.count(), 0);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&label, Qt::LeftButton, Qt::ShiftModifier, QPoint(12, 7));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 1);
    EXPECT_EQ(down.at(0).at(1).toInt(), 1);
    // 12 * 15 = 180, less the layer's own 30, gives 150; for y, 105 - 30 = 75.
    EXPECT_DOUBLE_EQ(down.at(0).at(2).toDouble(), 12 * 15 - 30) << "x on the text layer, in twips";
    EXPECT_DOUBLE_EQ(down.at(0).at(3).toDouble(), 7 * 15 - 30);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(Lbl3DRendering, ShadowLiesDownAndRightOfTheText)
{
    lbl3D label;
    label.setFont(crispFont());
    label.setCaption(QStringLiteral("KK"));
    label.setBackColor(oleRgb(0, 128, 128));
    label.setForeColor(oleRgb(255, 255, 255));
    label.setShadeColor(oleRgb(255, 0, 0));
    // The bevel has white parts too; left on, they would be taken for text by boundsOf.
    label.setBorderShade(0);
    label.setFont3D(5);
    label.resize(120, 40);
    const QImage img = label.grab().toImage();
    const QRect text = boundsOf(img, Qt::white);
    const QRect shadow = boundsOf(img, Qt::red);
    ASSERT_FALSE(text.isEmpty());
    ASSERT_FALSE(shadow.isEmpty());
    // Text at 30 twips (2 px), shadow at 75 twips (5 px): 3 px further right and down.
    EXPECT_EQ(shadow.right() - text.right(), 3);
    EXPECT_EQ(shadow.bottom() - text.bottom(), 3);
    EXPECT_EQ(img.pixelColor(119, 0), QColor(0, 128, 128)) << "background";

    // Style 1: the black shade sits one pixel up and left of the text.
    label.setShadeColor(oleRgb(0, 0, 0));
    label.setFont3D(1);
    const QImage img1 = label.grab().toImage();
    const QRect text1 = boundsOf(img1, Qt::white);
    const QRect shade1 = boundsOf(img1, Qt::black);
    // Here the left and top edges show the shift: the text at 30 twips starts from pixel 2, the
    // shade at 15 from pixel 1.
    EXPECT_EQ(text1.left() - shade1.left(), 1);
    EXPECT_EQ(text1.top() - shade1.top(), 1);
}

TEST(Lbl3DRendering, BevelFrame)
{
    lbl3D label;
    label.setCaption(QString());
    label.setBackColor(oleRgb(0, 128, 128));
    label.resize(100, 40); // 1500 × 600 twips
    const QImage img = label.grab().toImage();
    // White rectangle from 10 twips (1 px) inwards.
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(50, 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(0, 128, 128));
    // Dark lines two pixels wide 20 twips inside the bottom and right edges.
    EXPECT_EQ(img.pixelColor(50, 38), QColor(64, 64, 64));
    // The right line lies at 1500 - 20 = 1480 twips, or 98.67 px, which falls in column 98; the
    // bottom one at 580 falls in row 38 likewise.
    EXPECT_EQ(img.pixelColor(98, 20), QColor(64, 64, 64));
    label.setBorderShade(0);
    const QImage plain = label.grab().toImage();
    EXPECT_EQ(plain.pixelColor(50, 38), QColor(0, 128, 128));
    EXPECT_EQ(plain.pixelColor(1, 1), QColor(0, 128, 128));
}
