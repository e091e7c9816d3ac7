#include <QElapsedTimer>
#include <QLabel>
#include <QFrame>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/window_helpers.h"

using namespace morvena;

TEST(SidePanel, RectanglesForAWindowHeight)
{
    const SidePanelRects r = sidePanelRects(5000);
    EXPECT_EQ(r.frPanel, QRect(80, 0, 1000, 4900));
    EXPECT_EQ(r.imgPnl0, QRect(80, 160, 840, 750));
    EXPECT_EQ(r.imgPnl1, QRect(80, 970, 840, 3850));

    // The tall picture ends 80 twips above the panel's bottom at any height.
    const SidePanelRects tall = sidePanelRects(12000);
    EXPECT_EQ(tall.imgPnl1.top() + tall.imgPnl1.height(), tall.frPanel.height() - 80);

    // Low windows: heights stop at 0 instead of going negative.
    const SidePanelRects low = sidePanelRects(900);
    EXPECT_EQ(low.frPanel.height(), 800);
    EXPECT_EQ(low.imgPnl1.height(), 0);
    const SidePanelRects none = sidePanelRects(50);
    EXPECT_EQ(none.frPanel.height(), 0);
    EXPECT_EQ(none.imgPnl1.height(), 0);
}

TEST(SidePanelRendering, PanelShowsTheStoredPictures)
{
    QWidget form;
    form.resize(400, 320); // 4800 twips high
    SidePanel panel = createSidePanel(&form);
    layoutSidePanel(&form, panel);
    EXPECT_EQ(panel.frPanel->geometry(), QRect(5, 0, 67, 313));
    EXPECT_EQ(panel.imgPnl[0]->geometry(), QRect(5, 11, 56, 50));
    EXPECT_EQ(panel.imgPnl[1]->geometry(), QRect(5, 65, 56, 243));
    form.resize(400, 50);
    layoutSidePanel(&form, panel);
    EXPECT_EQ(panel.imgPnl[1]->height(), 0) << "a low window clamps instead of failing";
    form.resize(400, 320);
    layoutSidePanel(&form, panel);

    const QImage img = form.grab().toImage();
    // Inside the tall picture: the strip's deep red, not the window's ground.
    const QColor strip = img.pixelColor(5 + 5 + 28, 65 + 120);
    EXPECT_GT(strip.red(), 90);
    EXPECT_LT(strip.green(), 80);
    // Inside the small picture: its saffron ground near the top corner.
    const QColor small = img.pixelColor(5 + 5 + 3, 11 + 3);
    EXPECT_GT(small.red(), 200);
    EXPECT_GT(small.green(), 150);
}

// A form that shows pictures of its own in the tall place gets no strip from the store, and the
// picture it puts there stays through the panel's layout; the small picture is the store's.
TEST(SidePanelRendering, FormsOwnTallPictureStaysThroughLayout)
{
    QWidget form;
    form.resize(400, 320);
    SidePanel panel = createSidePanel(&form, TallPicture::FormsOwn);
    EXPECT_TRUE(panel.imgDum0.isNull());
    QPixmap own(20, 200);
    own.fill(QColor(0, 160, 0));
    panel.imgPnl[1]->setPixmap(own);
    layoutSidePanel(&form, panel);
    EXPECT_EQ(panel.imgPnl[1]->geometry(), QRect(5, 65, 56, 243));

    const QImage img = form.grab().toImage();
    EXPECT_EQ(img.pixelColor(5 + 5 + 28, 65 + 120), QColor(0, 160, 0));
    const QColor small = img.pixelColor(5 + 5 + 3, 11 + 3);
    EXPECT_GT(small.red(), 200);
    EXPECT_GT(small.green(), 150);
}

// A side panel whose pictures were stretched on another thread ahead of the first paint paints
// exactly as one whose labels stretch them while painting: at the size the copies were made for,
// at a size the window passed through to before its paint, on a later paint at another size, and
// after a new picture replaced the one the copy was made of.
TEST(SidePanelRendering, PicturesScaledAheadPaintAsTheLabelsDo)
{
    QPixmap other(30, 90);
    other.fill(QColor(0, 90, 160));
    struct Case {
        QSize form;          // the form's size when the copies are asked for
        QSize formAtPaint;   // its size at the first paint
        bool newTallPicture; // the tall picture replaced after the copies were asked for
        QSize formLater;     // a size for a second paint, or empty
    };
    const Case cases[] = {
        {{400, 320}, {400, 320}, false, {}},
        {{160, 1000}, {160, 1000}, false, {}},
        {{400, 320}, {400, 333}, false, {}},
        {{400, 320}, {400, 320}, true, {}},
        {{300, 700}, {300, 700}, false, {300, 520}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("form %1x%2").arg(c.form.width()).arg(c.form.height()).toStdString());
        auto paintPanel = [&](bool ahead, const QSize& later) {
            QWidget form;
            form.resize(c.form);
            SidePanel panel = createSidePanel(&form);
            // Shown, so that resizes reach the pictures when they happen, as in a window on screen.
            form.setAttribute(Qt::WA_DontShowOnScreen);
            form.show();
            layoutSidePanel(&form, panel);
            if (ahead)
                for (PanelPicture* picture : panel.imgPnl)
                    picture->scaleAhead();
            form.resize(c.formAtPaint);
            layoutSidePanel(&form, panel);
            if (c.newTallPicture)
                panel.imgPnl[1]->setPixmap(other);
            std::vector<QImage> shots{form.grab().toImage(), form.grab().toImage()};
            if (!later.isEmpty()) {
                form.resize(later);
                layoutSidePanel(&form, panel);
                shots.push_back(form.grab().toImage());
            }
            return shots;
        };
        const std::vector<QImage> plain = paintPanel(false, c.formLater);
        const std::vector<QImage> scaledAhead = paintPanel(true, c.formLater);
        ASSERT_EQ(plain.size(), scaledAhead.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(plain[i].size(), scaledAhead[i].size());
            EXPECT_TRUE(plain[i] == scaledAhead[i]);
        }
    }
}

TEST(WaitMs, RunsPendingEventsAtLeastOnce)
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    waitMs(0);
    EXPECT_TRUE(ran);

    ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    waitMs(-5);
    EXPECT_TRUE(ran);

    QElapsedTimer t;
    t.start();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    // Long beside the timer's interval, so that even a machine that keeps the test from the
    // processor for a while leaves the timer time to fall due while the wait still runs events.
    waitMs(300);
    EXPECT_GE(t.elapsed(), 300);
    EXPECT_GT(ticks, 0) << "timers run during the wait";
}

TEST(WaitMs, RunsNoEventsInsideANoPumpScope)
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    {
        NoEventPumpScope scope;
        EXPECT_TRUE(NoEventPumpScope::active());
        waitMs(5);
        EXPECT_FALSE(ran) << "no handler runs in the middle of a conversion";
    }
    EXPECT_FALSE(NoEventPumpScope::active());
    waitMs(0);
    EXPECT_TRUE(ran);
}

TEST(SetTopMost, SetsAndClearsTheStaysOnTopFlagKeepingTheWindowShown)
{
    QWidget w;
    w.resize(100, 100);
    w.show();
    setTopMost(&w, true);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    setTopMost(&w, false);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    const Qt::WindowFlags before = w.windowFlags();
    setTopMost(&w, false);
    EXPECT_EQ(w.windowFlags(), before) << "releasing a window that is not on top changes only its activation";
}

// A window's place within a screen's available area, frame and all. Openbox gives a frame with a
// title bar of 21 pixels and no sides to a window on a screen of 1024 × 768.
TEST(FitWindowToArea, MakesTheWindowSmallerInPlaceThenMovesItIn)
{
    const QRect screen(0, 0, 1024, 768);
    const QMargins openbox(0, 21, 0, 0), bordered(4, 24, 4, 4);
    const QSize minimum(467, 333);
    struct Case {
        const char* what;
        QRect client;
        QMargins frame;
        QRect area;
        QRect expected;
    };
    const Case cases[] = {
        {"within the area: as asked", {80, 100, 800, 500}, openbox, screen, {80, 100, 800, 500}},
        {"the Search window over a maximised browser: lower", {80, 100, 850, 695}, openbox, screen, {80, 100, 850, 668}},
        {"frame sides and bottom count", {80, 100, 1000, 695}, bordered, screen, {80, 100, 940, 664}},
        {"wider and taller than the screen", {80, 100, 2000, 2000}, openbox, screen, {80, 100, 944, 668}},
        {"too low for its least height: moved up", {80, 600, 600, 400}, openbox, screen, {80, 435, 600, 333}},
        {"too far right for its least width: moved left", {900, 100, 600, 400}, openbox, screen, {557, 100, 467, 400}},
        {"above and left of the area: moved in", {-50, -10, 600, 400}, bordered, screen, {4, 24, 600, 400}},
        {"an area with a panel at the top", {80, 10, 600, 800}, openbox, {0, 30, 1024, 738}, {80, 51, 600, 717}},
        {"an area smaller than the least size: top left in view", {80, 100, 600, 400}, openbox, {0, 0, 400, 300},
         {0, 21, 467, 333}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitWindowToArea(c.client, c.frame, c.area, minimum), c.expected) << c.what;
}
