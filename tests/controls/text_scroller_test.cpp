#include <gtest/gtest.h>

#include <limits>

#include "controls/text_scroller.h"

using namespace morvena;

namespace {

class FakeClock : public ScrollClock {
public:
    std::int64_t nowMs() const override { return now; }
    std::int64_t now = 0;
};

// A scroll machine on a 100 × 30 surface with a clock the test moves, recording its frames.
struct Scroll {
    ScrollMachine m;
    std::int64_t now = 0;
    std::vector<std::pair<std::int64_t, int>> frames; // time, moving coordinate

    explicit Scroll(int width = 100, int height = 30, int textWidth = 40)
    {
        m.setSurface(width, height);
        m.setTextWidth(textWidth);
        m.onFrame = [this](int x, int y) { frames.emplace_back(now, vertical ? y : x); };
    }
    void start(int speed, int pause, bool loop = false, bool override = false, const QString& text = "abc")
    {
        ScrollMachine::Settings s;
        s.text = text;
        s.speed = speed;
        s.pauseMs = pause;
        s.vertical = vertical;
        s.loop = loop;
        m.start(s, override, now);
    }
    // Moves the clock to `until` one millisecond at a time.
    void runTo(std::int64_t until)
    {
        for (; now <= until; ++now)
            m.step(now);
        now = until;
    }
    bool vertical = false;
};

} // namespace

TEST(ScrollMachine, ApproachPauseExitAtTwentyMillisecondFrames)
{
    Scroll s;
    s.start(10, 500);
    EXPECT_TRUE(s.m.armed());
    EXPECT_FALSE(s.m.running()) << "the scroll begins at the timer's first tick";
    s.runTo(2000);
    EXPECT_EQ(s.m.phase(), ScrollMachine::Phase::Idle);
    // Approach: x = 100, 90 … 10 (ten frames, 20 ms apart, from the first tick at 1 ms).
    ASSERT_GE(s.frames.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(s.frames[i].second, 100 - 10 * i);
        EXPECT_EQ(s.frames[i].first, 1 + 20 * i);
    }
    // After the last approach frame: 20 ms, the pause, then the exit from x = 0 until the text
    // (40 px) has left: 0, -10, -20, -30.
    ASSERT_EQ(s.frames.size(), 14u);
    EXPECT_EQ(s.frames[10], (std::pair<std::int64_t, int>{181 + 20 + 500, 0}));
    EXPECT_EQ(s.frames[13].second, -30);
}

TEST(ScrollMachine, StopEndsTheApproachKeepsThePauseAndDrawsOneExitFrame)
{
    Scroll s;
    s.start(10, 300);
    s.runTo(50); // frames at 1, 21, 41
    s.m.requestStop();
    s.runTo(60); // the next frame (61) has not come yet
    EXPECT_EQ(s.frames.size(), 3u);
    s.runTo(61);
    EXPECT_EQ(s.frames.size(), 4u) << "the approach ends after the next frame";
    s.runTo(360);
    EXPECT_EQ(s.frames.size(), 4u) << "the pause still elapses";
    s.runTo(361);
    EXPECT_EQ(s.frames.size(), 5u);
    EXPECT_EQ(s.m.phase(), ScrollMachine::Phase::Idle) << "the exit draws one frame and ends";

    // Stop during the pause: the exit draws one frame.
    Scroll p;
    p.start(50, 300); // frames at 1 (x 100), 21 (x 50); x = 0 ends the approach at 41
    p.runTo(100);
    EXPECT_EQ(p.m.phase(), ScrollMachine::Phase::Exit);
    p.m.requestStop();
    p.runTo(1000);
    EXPECT_EQ(p.frames.size(), 3u);
    EXPECT_EQ(p.frames.back().first, 41 + 300);
}

TEST(ScrollMachine, DoScrollWhileRunning)
{
    Scroll s;
    s.start(10, 0, false, false, "first");
    s.runTo(30);
    ASSERT_TRUE(s.m.running());
    s.m.requestStop();
    s.start(3, 999, true, false, "second");
    EXPECT_EQ(s.m.settings().text, QStringLiteral("first")) << "without override the running scroll goes on";
    EXPECT_EQ(s.m.settings().speed, 10);
    EXPECT_FALSE(s.m.stopRequested()) << "but the stop request is cleared";

    s.start(5, 0, false, true, "third");
    EXPECT_EQ(s.m.settings().text, QStringLiteral("third"));
    const std::size_t before = s.frames.size();
    s.runTo(32);
    ASSERT_GT(s.frames.size(), before);
    EXPECT_EQ(s.frames[before].second, 100) << "an override starts again from the edge";
}

TEST(ScrollMachine, EdgeCases)
{
    // Pause 0: the exit follows at once.
    Scroll zero;
    zero.start(50, 0); // 100, 50, then x = 0
    zero.runTo(41);
    ASSERT_EQ(zero.frames.size(), 3u);
    EXPECT_EQ(zero.frames[2].first, 41);

    // A surface at most one pixel high: the vertical approach is skipped.
    Scroll flat(100, 1);
    flat.vertical = true;
    flat.start(4, 100);
    flat.runTo(1000);
    ASSERT_FALSE(flat.frames.empty());
    EXPECT_EQ(flat.frames.front(), (std::pair<std::int64_t, int>{101, 1}));
    EXPECT_EQ(flat.frames.back().second, 1 - 4 * 4) << "the vertical exit ends at row -16";

    // A looping scroll with its stop flag set keeps restarting: one frame, the pause, one frame.
    Scroll loop;
    loop.start(10, 100, true);
    loop.runTo(5);
    loop.m.requestStop();
    loop.runTo(1000);
    EXPECT_TRUE(loop.m.armed());
    ASSERT_GE(loop.frames.size(), 6u);
    // 1: x 100; 21: x 90 (the stop ends the approach); 121: x 80 after the pause, and the round
    // ends; 122: the next round at the edge.
    EXPECT_EQ(loop.frames[2], (std::pair<std::int64_t, int>{121, 80}));
    EXPECT_EQ(loop.frames[3], (std::pair<std::int64_t, int>{122, 100})) << "a new round begins at the edge";
    EXPECT_EQ(loop.frames[4].first - loop.frames[3].first, 100);
}

TEST(ScrollMachine, ExtremeSpeedsNeverWrapThePosition)
{
    // A negative speed moves the text away to the right for ever: it must not come back from the
    // left side once the position reaches the end of its range.
    for (int speed : {-32768, std::numeric_limits<int>::min()}) {
        Scroll away;
        away.start(speed, 0);
        for (int frame = 0; frame < 70000; ++frame)
            away.m.step(away.now += ScrollMachine::kFrameMs);
        EXPECT_EQ(away.m.phase(), ScrollMachine::Phase::Approach) << speed;
        EXPECT_GT(away.m.x(), 100) << speed;
    }
}

TEST(TextScrollerRendering, FramesComposeTextOverTheSnapshot)
{
    FakeClock clock;
    TextScroller scroller;
    scroller.resize(200, 40);
    scroller.setClock(&clock);
    scroller.setAutoTick(false);
    QImage back(400, 200, QImage::Format_RGB32);
    back.fill(QColor(0, 90, 0));
    back.setPixelColor(50, 20, Qt::red);
    scroller.setBackPictureLeft(40);
    scroller.setBackPictureTop(10);
    scroller.setBackPicture(back);
    EXPECT_EQ(scroller.snapshot().pixelColor(10, 10), QColor(Qt::red)) << "copied from the given point";

    scroller.setTextColor(Qt::white);
    scroller.setTextFont(QStringLiteral("DejaVu Sans"));
    scroller.setTextSize(14);
    scroller.DoScroll(QStringLiteral("HHHH"), 20, 0, false, false, 0);
    for (clock.now = 1; clock.now <= 81; ++clock.now)
        scroller.pump(); // frames at x = 200, 180, 160, 140, 120

    auto whiteColumns = [](const QImage& img) {
        int left = img.width(), right = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == Qt::white) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair<int, int>(left, right);
    };
    const QImage frame = scroller.grab().toImage();
    const auto [left, right] = whiteColumns(frame);
    EXPECT_GE(left, 120);
    EXPECT_LE(left, 125);
    EXPECT_EQ(frame.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(5, 35), QColor(0, 90, 0)) << "the snapshot shows around the text";

    for (; clock.now <= 101; ++clock.now)
        scroller.pump();
    const auto [left2, right2] = whiteColumns(scroller.grab().toImage());
    EXPECT_EQ(left - left2, 20) << "the next frame moves the text by the speed";
    EXPECT_EQ(right - right2, 20);
}
