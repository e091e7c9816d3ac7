/*
 * Checks the tooltip object and the window it creates over another widget. A test sets the public
 * fields, calls toolTip() to build a TooltipWindow from them, and then sends events to the covered
 * widget or grabs the tip's pixels. The fields are read at the moment of that call, so a later
 * change needs another toolTip(), which replaces the window. A tip ends with its CTooltip object
 * or with the widget it covers, whichever goes first.
 */
#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <gtest/gtest.h>

#include "controls/c_tooltip.h"

using namespace morvena;

namespace {

// Delivers the event Qt sends when the pointer rests, without a real mouse or the usual delay.
// sendEvent returns after the event has been handled, so the result can be checked on the next
// line.
void restAt(QWidget* w, QPoint p)
{
    QHelpEvent e(QEvent::ToolTip, p, w->mapToGlobal(p));
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(CTooltip, TipLivesAsLongAsItsObject)
{
    QWidget grid;
    grid.resize(200, 100);
    grid.show();
    // A QPointer turns null when its object is deleted, which lets the test see the end of a
    // window it does not own.
    QPointer<TooltipWindow> first;
    {
        CTooltip tip;
        EXPECT_FALSE(tip.toolTipClose()) << "closing without a tip does nothing";
        tip.HwndParentControl = &grid;
        tip.Text = QStringLiteral("Click: show the sutra");
        ASSERT_TRUE(tip.toolTip());
        first = tip.tipWindow();
        ASSERT_TRUE(first);
        ASSERT_TRUE(tip.toolTip());
        EXPECT_FALSE(first) << "a second toolTip() replaces the first tip";
        first = tip.tipWindow();
        ASSERT_TRUE(first);
    }
    EXPECT_FALSE(first) << "destroying the object closes its tip";
    // An event filter that outlived the tip would be called here on a dead object.
    restAt(&grid, QPoint(10, 10)); // no filter left behind

    CTooltip none;
    EXPECT_TRUE(none.toolTip()) << "no window: nothing to do, but done";
    EXPECT_EQ(none.tipWindow(), nullptr);

    // A window of the tip's own goes away with the window it covers.
    auto* owner = new QWidget;
    CTooltip orphan;
    orphan.HwndParentControl = owner;
    ASSERT_TRUE(orphan.toolTip());
    // Here the covered widget dies first. The CTooltip is still alive and must notice, or it would
    // later close a window that no longer exists.
    delete owner;
    EXPECT_EQ(orphan.tipWindow(), nullptr);
    EXPECT_FALSE(orphan.toolTipClose());
}

TEST(CTooltip, ShowsOverTheClientRectangleOfItsCreation)
{
    QWidget grid;
    grid.resize(200, 100);
    grid.show();
    CTooltip tip;
    tip.HwndParentControl = &grid;
    tip.Style = 1;
    tip.Title = QStringLiteral("Gender Please?");
    tip.Text = QStringLiteral("m: masculine\r\nf: feminine\r\nn: neuter");
    ASSERT_TRUE(tip.toolTip());
    TooltipWindow* w = tip.tipWindow();
    EXPECT_EQ(w->toolRect(), QRect(0, 0, 200, 100));
    // Line ends are reduced to a single LF for display, while options() still holds the text as it
    // was set.
    EXPECT_EQ(w->shownText(), QStringLiteral("m: masculine\nf: feminine\nn: neuter"));

    // Inside the 200 by 100 rectangle stored at creation, so the tip appears; leaving the widget
    // hides it.
    restAt(&grid, QPoint(150, 50));
    EXPECT_TRUE(w->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&grid, &leave);
    EXPECT_FALSE(w->isVisible());

    grid.resize(400, 100);
    // x = 300 lies within the widened widget but outside the stored rectangle, which still ends at
    // 200.
    restAt(&grid, QPoint(300, 50));
    EXPECT_FALSE(w->isVisible()) << "the tool keeps the rectangle of the moment of creation";
    tip.Text = QStringLiteral("changed later");
    EXPECT_EQ(w->options().text, QStringLiteral("m: masculine\r\nf: feminine\r\nn: neuter"));
}

TEST(CTooltipRendering, ColoursAndTitle)
{
    QWidget grid;
    grid.resize(200, 100);
    CTooltip tip;
    tip.HwndParentControl = &grid;
    tip.Text = QStringLiteral("Double Click: decline this word");
    ASSERT_TRUE(tip.toolTip());
    const QImage plain = tip.tipWindow()->grab().toImage();
    // Row 2 in the middle lies inside the frame and above the text, so it shows the bare
    // background.
    EXPECT_EQ(plain.pixelColor(plain.width() / 2, 2), QApplication::palette().color(QPalette::ToolTipBase))
        << "default colours are the desktop's tooltip colours";

    tip.BackColor = oleRgb(255, 255, 192);
    tip.ForeColor = oleRgb(128, 0, 0);
    tip.Title = QStringLiteral("Pada");
    ASSERT_TRUE(tip.toolTip());
    TooltipWindow* w = tip.tipWindow();
    const QImage img = w->grab().toImage();
    // Three pixels from the right edge there is background and neither frame nor text.
    EXPECT_EQ(img.pixelColor(img.width() - 3, img.height() / 2), QColor(255, 255, 192));
    int ink = 0;
    // The two outermost columns on either side are left out, so that side borders cannot pass for
    // text.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 2; x < img.width() - 2; ++x)
            ink += img.pixelColor(x, y) == QColor(128, 0, 0);
    EXPECT_GT(ink, 30) << "title and text in the chosen colour";
    // Copied before the next toolTip(), which replaces the window that w points to.
    const QSize withTitle = w->sizeHint();
    tip.Title.clear();
    tip.toolTip();
    EXPECT_LT(tip.tipWindow()->sizeHint().height(), withTitle.height()) << "the title takes a line of its own";
}

TEST(CTooltipRendering, ShapedBalloonIsExactlyThePixelsItPaints)
{
    // Where the desktop cannot show transparent pixels the balloon's outline is its window's shape:
    // nothing beside its corners or its tail shows, and nothing it paints is cut off.
    QWidget grid;
    grid.resize(200, 100);
    grid.show();
    TooltipWindow::Options o;
    o.balloon = true;
    // Set by hand, since CTooltip leaves it off on a desktop that shows transparency, as the end
    // of this test confirms.
    o.shaped = true;
    o.foreColor = Qt::black;
    o.backColor = QColor(255, 255, 225);
    o.title = QStringLiteral("Gender Please?");
    o.text = QStringLiteral("Select a Gender\r\n\r\nM = Masculine\r\nN = Neuter\r\n\r\nand Hit Enter.");
    TooltipWindow w(&grid, grid.rect(), o);
    ASSERT_TRUE(w.showFor(QPoint(50, 50)));
    EXPECT_FALSE(w.testAttribute(Qt::WA_TranslucentBackground));
    const QRegion shape = w.mask();
    ASSERT_FALSE(shape.isEmpty());
    EXPECT_EQ(shape, TooltipWindow::balloonRegion(w.size()));

    // Every pixel it paints lies in its shape, and every pixel of its shape is painted whole.
    QImage painted(w.size(), QImage::Format_ARGB32_Premultiplied);
    // Starting fully transparent makes an untouched pixel recognisable by alpha 0.
    painted.fill(Qt::transparent);
    // IgnoreMask lets the balloon paint past its shape; with the mask applied, such pixels would
    // be clipped and the second count could never fail. The flag also replaces the default ones,
    // so no window background is filled in first.
    w.render(&painted, QPoint(), QRegion(), QWidget::IgnoreMask);
    int bare = 0;
    int cut = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const int alpha = qAlpha(painted.pixel(x, y));
            // Inside the shape alpha must be 255 and outside it 0. A softened edge pixel with a
            // value between would fail on either side, so the shaped balloon has to paint hard
            // edges.
            if (shape.contains(QPoint(x, y)))
                bare += alpha != 255;
            else
                cut += alpha != 0;
        }
    EXPECT_EQ(bare, 0) << "pixels of the shape the balloon leaves unpainted";
    EXPECT_EQ(cut, 0) << "painted pixels outside the shape";
    EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "the corner left of the tail";
    EXPECT_FALSE(shape.contains(QPoint(w.width() - 1, w.height() - 1))) << "a rounded corner";
    EXPECT_FALSE(shape.contains(QPoint(w.width() - 1, 2))) << "beside the tail";
    // Row 3 is above the balloon's body: at this height the tail belongs to the shape, while the
    // right-hand end of row 2 does not.
    EXPECT_TRUE(shape.contains(QPoint(21, 3))) << "the tail";
    EXPECT_TRUE(shape.contains(QPoint(w.width() / 2, w.height() / 2)));

    // Where the desktop shows transparency (as here), a balloon keeps its soft edges and no shape.
    CTooltip tip;
    tip.HwndParentControl = &grid;
    tip.Style = 1;
    tip.Text = QStringLiteral("Pada");
    ASSERT_TRUE(tip.toolTip());
    EXPECT_FALSE(tip.tipWindow()->options().shaped);
    EXPECT_TRUE(tip.tipWindow()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(tip.tipWindow()->mask().isEmpty());
}
