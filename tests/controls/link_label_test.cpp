/*
 * Tests a clickable link label in three stages: the pure functions that clamp offsets, size the
 * control and choose its look, then a live label under synthetic mouse events, then its grabbed
 * image. The live tests share a fixture that writes signals and opened addresses to one log, so a
 * single list comparison checks both what happened and in which order. The fixture also replaces
 * the opener, so a click starts no browser.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/link_label.h"

using namespace morvena;

namespace {

// A label on a teal ground with a crisp font, whose jumps are recorded instead of opened.
struct LinkFixture {
    QWidget host;
    linkLabel* label;
    QStringList log;

    LinkFixture()
    {
        host.resize(300, 80);
        // The host is the label's parent and deletes it, so this raw pointer is valid as long as
        // the fixture lives.
        label = new linkLabel(&host);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(20);
        f.setStyleStrategy(QFont::NoAntialias);
        label->setFont(f);
        label->setCaption(QStringLiteral("Web: www.morvena.example"));
        // Ground, text, shadow and link colour all differ (teal, green, white, blue), so
        // countPixels can tell them apart by exact match.
        label->setBackColor(oleRgb(0, 128, 128));
        label->setForeColor(oleRgb(0, 128, 0));
        label->setUrl(QStringLiteral("https://www.morvena.example/"));
        label->setOpener([this](const QString& url) {
            log << QStringLiteral("open ") + url;
            return true;
        });
        QObject::connect(label, &linkLabel::beforeJump, [this](bool*) { log << QStringLiteral("beforeJump"); });
        QObject::connect(label, &linkLabel::clicked, [this] { log << QStringLiteral("click"); });
        label->move(10, 10);
        host.show();
    }
    QPoint onText() const { return QPoint(15, 8); }
    // Moves the pointer onto the text from outside the label, so that the label sees it arrive.
    void hoverText()
    {
        // This point is inside the 300 × 80 host but below the label's single line of text, so the
        // second move crosses into the label.
        QTest::mouseMove(&host, QPoint(290, 70));
        QTest::mouseMove(label, onText());
    }
};

// The longest unbroken run of colour `c` in any row: an underline runs the whole text's width.
int longestRun(const QImage& img, QColor c)
{
    int best = 0;
    for (int y = 0; y < img.height(); ++y) {
        int run = 0;
        for (int x = 0; x < img.width(); ++x) {
            // Any other colour resets the run, so glyph strokes split a row into short pieces
            // while an underline keeps adding up.
            run = img.pixelColor(x, y) == c ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

int countPixels(const QImage& img, QColor c, int row = -1)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        if (row >= 0 && y != row)
            continue;
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == c;
    }
    return n;
}

} // namespace

TEST(LinkLabelLayout, OffsetsAreClampedAndSizeFollowsTheText)
{
    const std::pair<int, int> clamps[] = {{80, 50}, {-80, -50}, {50, 50}, {-50, -50}, {15, 15}, {0, 0}};
    for (auto [in, out] : clamps)
        EXPECT_EQ(clampDropOffset(in), out) << in;

    const LinkLabelGeometry g = linkLabelGeometry(QSize(1500, 300), 15, 15);
    EXPECT_EQ(g.control, QSize(1515, 315));
    EXPECT_EQ(g.shadowPos, QPoint(15, 15));
    const LinkLabelGeometry neg = linkLabelGeometry(QSize(1500, 300), -30, -45);
    EXPECT_EQ(neg.control, QSize(1470, 255)) << "a negative offset makes the control smaller than the text";
    EXPECT_EQ(neg.shadowPos, QPoint(-30, -45));
    // 20 - 50 = -30 and 10 - 50 = -40, and both are raised to 0.
    EXPECT_EQ(linkLabelGeometry(QSize(20, 10), -50, -50).control, QSize(0, 0)) << "never negative";
}

TEST(LinkLabelLayout, LookFollowsHoverState)
{
    // The first argument limits the link look to hovering, the second tells whether the pointer is
    // there. With the first false, link colour and underline show even at rest, and the shadow
    // stays with them.
    const LinkLabelLook restHover = linkLabelLook(true, false);
    EXPECT_FALSE(restHover.linkColour);
    EXPECT_FALSE(restHover.underline);
    EXPECT_TRUE(restHover.shadowVisible);
    const LinkLabelLook hovered = linkLabelLook(true, true);
    EXPECT_TRUE(hovered.linkColour && hovered.underline);
    EXPECT_FALSE(hovered.shadowVisible);
    const LinkLabelLook always = linkLabelLook(false, false);
    EXPECT_TRUE(always.linkColour && always.underline && always.shadowVisible);
}

TEST(LinkLabel, ClickRaisesBeforeJumpThenOpensThenClick)
{
    LinkFixture f;
    f.hoverText();
    EXPECT_TRUE(f.label->isHovering());
    QTest::mouseClick(f.label, Qt::LeftButton, Qt::NoModifier, f.onText());
    EXPECT_EQ(f.log, (QStringList{"beforeJump", "open https://www.morvena.example/", "click"}));
    EXPECT_FALSE(f.label->isHovering()) << "the click ends the hover";
}

TEST(LinkLabel, CancelledJumpOpensNothingButStillClicks)
{
    LinkFixture f;
    // Slots run in connection order, so the fixture logs first. The call is direct, so the cancel
    // flag is set by the time the label's emit returns.
    QObject::connect(f.label, &linkLabel::beforeJump, [](bool* cancel) { *cancel = true; });
    QTest::mouseClick(f.label, Qt::LeftButton, Qt::NoModifier, f.onText());
    EXPECT_EQ(f.log, (QStringList{"beforeJump", "click"}));
}

TEST(LinkLabel, EmptyUrlNeitherHighlightsNorOpens)
{
    LinkFixture f;
    f.label->setUrl(QString());
    f.hoverText();
    EXPECT_FALSE(f.label->isHovering());
    EXPECT_FALSE(f.label->look().underline);
    QTest::mouseClick(f.label, Qt::LeftButton, Qt::NoModifier, f.onText());
    // Without an address the opener is skipped, yet both signals still fire in their usual order.
    EXPECT_EQ(f.log, (QStringList{"beforeJump", "click"}));
    EXPECT_FALSE(f.label->hyperJump(QString()));
}

TEST(LinkLabel, RefusesIllegalStyleValues)
{
    LinkFixture f;
    // Created after the fixture's own setter calls, so it counts from zero and shows that refused
    // values notify nobody.
    QSignalSpy changed(f.label, &linkLabel::propertyChanged);
    EXPECT_FALSE(f.label->setStyle(2));
    EXPECT_FALSE(f.label->setBackStyle(3));
    EXPECT_EQ(f.label->style(), 0);
    EXPECT_EQ(f.label->backStyle(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(f.label->setStyle(0));
    EXPECT_EQ(changed.count(), 1) << "setting the current style still notifies";

    f.label->setDropColorAngleLeft(80);
    f.label->setDropColorAngleTop(-80);
    // Offsets are pulled to the nearest limit, whereas an illegal style is refused and the old
    // value kept.
    EXPECT_EQ(f.label->dropColorAngleLeft(), 50);
    EXPECT_EQ(f.label->dropColorAngleTop(), -50);

    // Picture style without a picture shows the built-in 32 × 32 picture and takes its size.
    EXPECT_TRUE(f.label->setStyle(1));
    EXPECT_EQ(f.label->size(), QSize(32, 32));
    QTest::mouseClick(f.label, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    // Nothing was clicked earlier in this test, so the log shows that a click on the picture takes
    // the same path as one on text.
    EXPECT_EQ(f.log, (QStringList{"beforeJump", "open https://www.morvena.example/", "click"}));
}

TEST(LinkLabelRendering, HoverUnderlinesInLinkColourAndDropsTheShadow)
{
    LinkFixture f;
    const QImage rest = f.label->grab().toImage();
    EXPECT_GT(countPixels(rest, QColor(0, 128, 0)), 20) << "text in ForeColor";
    EXPECT_GT(countPixels(rest, Qt::white), 20) << "white drop shadow";
    EXPECT_EQ(countPixels(rest, Qt::blue), 0);

    f.hoverText();
    ASSERT_TRUE(f.label->isHovering());
    const QImage hot = f.label->grab().toImage();
    EXPECT_EQ(countPixels(hot, QColor(0, 128, 0)), 0);
    EXPECT_EQ(countPixels(hot, Qt::white), 0) << "no shadow while hovered";
    // The underline: a row of blue almost as wide as the text.
    const QFontMetrics fm(f.label->font());
    const int textWidth = fm.horizontalAdvance(f.label->caption());
    // An underline spans nearly the full advance width, and the tenth left over allows for small
    // differences at the ends. At rest the gaps between strokes keep runs far shorter.
    EXPECT_GT(longestRun(hot, Qt::blue), textWidth * 9 / 10);
    EXPECT_LT(longestRun(rest, QColor(0, 128, 0)), textWidth / 4) << "no underline at rest";
}
