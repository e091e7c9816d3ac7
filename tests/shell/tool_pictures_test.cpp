// The toolbar's pictures: a drawing for every button, each unlike the others at the sizes a
// toolbar uses, sharp on a high-DPI screen, greyed when the button is off; and the toolbar of the
// running program shows them and fits a small screen.

#include "shell_fixtures.h"

#include "shell/commands.h"
#include "shell/frm_sutra.h"
#include "shell/parent_window.h"
#include "shell/tool_pictures.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace morvena;
using namespace morvena::testing;

namespace {

// The picture keys of the commands that have a toolbar button, in toolbar order.
std::vector<std::string> toolbarPictureKeys()
{
    std::vector<std::string> keys;
    for (const ToolbarSlot& slot : toolbarLayout())
        if (slot.kind == ToolbarSlot::Button)
            keys.emplace_back(commandInfo(slot.command).picture);
    return keys;
}

// The share of pixels that are not transparent.
double inkShare(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y)) > 40;
    return static_cast<double>(ink) / (image.width() * image.height());
}

// The pixels whose colour or opacity differs clearly between two pictures of one size.
int differingPixels(const QImage& a, const QImage& b)
{
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
            differ += d > 96;
        }
    return differ;
}

// How many different colours (ignoring opacity below 40) a picture holds.
int colourCount(const QImage& image)
{
    std::vector<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 40 && std::find(seen.begin(), seen.end(), p | 0xff000000u) == seen.end())
                seen.push_back(p | 0xff000000u);
        }
    return static_cast<int>(seen.size());
}

} // namespace

TEST(ToolPictures, EveryButtonHasADrawingUnlikeTheOthersAtToolbarSizes)
{
    const std::vector<std::string> keys = toolbarPictureKeys();
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys)
        EXPECT_TRUE(toolPictureKeys().contains(QString::fromStdString(key))) << key;
    EXPECT_TRUE(toolPicture("no-such-picture").isNull());
    EXPECT_TRUE(drawToolPicture("no-such-picture", 24).isNull());

    // With MORVENA_SHOTS_DIR set, a sheet of every picture at 16, 24 and 48 pixels and greyed.
    if (const QString dir = qEnvironmentVariable("MORVENA_SHOTS_DIR"); !dir.isEmpty()) {
        const QStringList all = toolPictureKeys();
        QImage sheet(4 * 56, static_cast<int>(all.size()) * 52, QImage::Format_ARGB32);
        sheet.fill(QColor(240, 240, 240));
        QPainter p(&sheet);
        for (int i = 0; i < all.size(); ++i) {
            const QIcon icon = toolPicture(all[i].toStdString());
            p.drawPixmap(4, i * 52 + 4, icon.pixmap(QSize(16, 16)));
            p.drawPixmap(28, i * 52 + 4, icon.pixmap(QSize(24, 24)));
            p.drawPixmap(60, i * 52 + 2, icon.pixmap(QSize(48, 48)));
            p.drawPixmap(116, i * 52 + 4, icon.pixmap(QSize(24, 24), QIcon::Disabled));
        }
        p.end();
        sheet.save(dir + QStringLiteral("/tool_pictures.png"));
    }

    for (const int size : {16, 24}) {
        std::vector<QImage> pictures;
        for (const std::string& key : keys) {
            SCOPED_TRACE(key + " at " + std::to_string(size));
            const QImage image = drawToolPicture(key, size);
            ASSERT_EQ(image.size(), QSize(size, size));
            // A drawing, neither an empty square nor a tile filled to its edges.
            const double ink = inkShare(image);
            EXPECT_GT(ink, 0.12);
            EXPECT_LT(ink, 0.95);
            EXPECT_GE(colourCount(image), 3);
            pictures.push_back(image);
        }
        for (std::size_t i = 0; i < keys.size(); ++i)
            for (std::size_t j = i + 1; j < keys.size(); ++j)
                // At least a stroke's worth: the bar of a plus sign is about a third of the side.
                EXPECT_GE(differingPixels(pictures[i], pictures[j]), size / 3)
                    << keys[i] << " and " << keys[j] << " look alike at " << size;
    }
}

TEST(ToolPictures, IconsAreDrawnForTheScreensPixelsAndGreyedWhenOff)
{
    for (const QString& key : toolPictureKeys()) {
        SCOPED_TRACE(key.toStdString());
        const std::string k = key.toStdString();
        const QIcon icon = toolPicture(k);
        ASSERT_FALSE(icon.isNull());
        // On a screen of two device pixels to the pixel the picture is drawn at twice the size,
        // not enlarged from the small one.
        const QPixmap sharp = icon.pixmap(QSize(24, 24), 2.0);
        EXPECT_EQ(sharp.deviceIndependentSize().toSize(), QSize(24, 24));
        EXPECT_EQ(sharp.size(), QSize(48, 48));
        EXPECT_EQ(sharp.toImage().format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(sharp.toImage().devicePixelRatio(), 2.0);
        EXPECT_EQ(sharp.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawToolPicture(k, 48));
        const QImage normal = icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(normal, drawToolPicture(k, 16));
        // Off: grey and fainter, in the same shape.
        const QImage off = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
        bool grey = true;
        int fainter = 0, inked = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb p = off.pixel(x, y);
                grey = grey && std::abs(qRed(p) - qGreen(p)) <= 2 && std::abs(qGreen(p) - qBlue(p)) <= 2;
                if (qAlpha(normal.pixel(x, y)) > 200) {
                    ++inked;
                    fainter += qAlpha(p) < qAlpha(normal.pixel(x, y));
                }
            }
        EXPECT_TRUE(grey);
        EXPECT_GT(inked, 0);
        EXPECT_EQ(fainter, inked);
    }
}

namespace {

class ToolbarPictures : public ::testing::TestWithParam<QSize> {
protected:
    AppRun run;
};

} // namespace

TEST_P(ToolbarPictures, EveryButtonShowsItsDrawingAndTheToolbarFits)
{
    putSampleData(run.programDir);
    frmSutra* b = run.startBrowser(GetParam().width(), GetParam().height());
    ASSERT_NE(b, nullptr);
    QToolBar* bar = b->toolBar();
    for (const ToolbarSlot& slot : toolbarLayout()) {
        if (slot.kind != ToolbarSlot::Button)
            continue;
        const CommandInfo& c = commandInfo(slot.command);
        SCOPED_TRACE(c.key);
        // The widget the user sees: a group button is the toolbar's button of its action.
        QWidget* w = bar->widgetForAction(b->toolButton(QString::fromUtf8(c.key)));
        auto* button = qobject_cast<QToolButton*>(w ? w : bar->findChild<QToolButton*>(QString::fromUtf8(c.key)));
        ASSERT_NE(button, nullptr);
        const QImage shown = button->icon().pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, drawToolPicture(c.picture, 24));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.tooltip));
        // Shown whole inside the toolbar, none pushed into an overflow menu.
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(bar->rect().contains(button->geometry())) << button->geometry().x() << "+" << button->width();
        EXPECT_GE(button->iconSize().width(), 16);
    }
    EXPECT_TRUE(b->toolBarBand()->rect().contains(bar->geometry()));
    EXPECT_LE(b->toolBarBand()->mapTo(b, QPoint(b->toolBarBand()->width(), 0)).x(), b->width());
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, ToolbarPictures, ::testing::Values(QSize(1600, 1000), QSize(1024, 768)));

TEST(ToolPictures, PicturesDrawnAheadAreThePicturesDrawnWhenAsked)
{
    // The browser has the pictures drawn on a thread while it is built; an icon then takes its
    // picture from there at the sides drawn ahead and draws any other side itself. Either way an
    // icon shows exactly the drawing of its key.
    drawToolPicturesAhead({18, 24});
    for (const QString& key : toolPictureKeys()) {
        for (int side : {18, 24, 20}) {
            const QImage shown = toolPicture(key.toStdString()).pixmap(side, side).toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(shown, drawToolPicture(key.toStdString(), side)) << key.toStdString() << " at " << side;
        }
    }
}
