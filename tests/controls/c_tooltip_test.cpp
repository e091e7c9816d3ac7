#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <gtest/gtest.h>

#include "controls/c_tooltip.h"

using namespace morvena;

namespace {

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
    restAt(&grid, QPoint(10, 10)); // no filter left behind

    CTooltip none;
    EXPECT_TRUE(none.toolTip()) << "no window: nothing to do, but done";
    EXPECT_EQ(none.tipWindow(), nullptr);

    // A window of the tip's own goes away with the window it covers.
    auto* owner = new QWidget;
    CTooltip orphan;
    orphan.HwndParentControl = owner;
    ASSERT_TRUE(orphan.toolTip());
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
    EXPECT_EQ(w->shownText(), QStringLiteral("m: masculine\nf: feminine\nn: neuter"));

    restAt(&grid, QPoint(150, 50));
    EXPECT_TRUE(w->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&grid, &leave);
    EXPECT_FALSE(w->isVisible());

    grid.resize(400, 100);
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
    EXPECT_EQ(plain.pixelColor(plain.width() / 2, 2), QApplication::palette().color(QPalette::ToolTipBase))
        << "default colours are the desktop's tooltip colours";

    tip.BackColor = oleRgb(255, 255, 192);
    tip.ForeColor = oleRgb(128, 0, 0);
    tip.Title = QStringLiteral("Pada");
    ASSERT_TRUE(tip.toolTip());
    TooltipWindow* w = tip.tipWindow();
    const QImage img = w->grab().toImage();
    EXPECT_EQ(img.pixelColor(img.width() - 3, img.height() / 2), QColor(255, 255, 192));
    int ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 2; x < img.width() - 2; ++x)
            ink += img.pixelColor(x, y) == QColor(128, 0, 0);
    EXPECT_GT(ink, 30) << "title and text in the chosen colour";
    const QSize withTitle = w->sizeHint();
    tip.Title.clear();
    tip.toolTip();
    EXPECT_LT(tip.tipWindow()->sizeHint().height(), withTitle.height()) << "the title takes a line of its own";
}
