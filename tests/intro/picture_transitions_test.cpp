#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <random>

#include "intro/picture_transitions.h"

namespace morvena {
namespace {

// A picture whose every pixel differs from its neighbours, and a plain one.
QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 5 % 256, y * 7 % 256, 200));
    return img;
}

QImage plain(int w, int h, QColor c = Qt::black)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Effects time their frames from the last frame any effect drew, so every test runs on a clock
// that starts after all earlier ones.
std::int64_t freshNow()
{
    static std::int64_t base = 0;
    return base += 100000000;
}

Random seeded(unsigned seed)
{
    auto rng = std::make_shared<std::mt19937>(seed);
    return [rng] { return std::uniform_real_distribution<double>(0, 1)(*rng); };
}

// Runs an effect with a clock that moves 100 ms a call; returns the frames drawn.
int runToEnd(PictureTransition& t, std::int64_t& now)
{
    int calls = 0;
    while (t.step(now) && calls < 100000) {
        now += 100;
        ++calls;
    }
    return calls;
}

// A copied rectangle, narrow or wide, clipped or whole, changes exactly its pixels (clipped to
// both pictures), each from the source pixel at the same offset from `from`.
TEST(Transitions, BlitRectCopiesExactlyItsRectangle)
{
    struct Case {
        const char* name;
        QRect rect;
        QPoint from;
    };
    const Case cases[] = {
        {"one pixel wide", QRect(5, 2, 1, 20), QPoint(9, 0)},
        {"a narrow strip", QRect(30, 0, 7, 24), QPoint(30, 0)},
        {"sixteen wide", QRect(3, 4, 16, 9), QPoint(40, 10)},
        {"seventeen wide", QRect(3, 4, 17, 9), QPoint(40, 10)},
        {"a wide band", QRect(0, 10, 64, 3), QPoint(0, 20)},
        {"past the right and bottom", QRect(55, 20, 20, 10), QPoint(1, 1)},
        {"from before the source's corner", QRect(10, 10, 12, 6), QPoint(-4, -2)},
    };
    const QImage src = pattern(64, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage dst = plain(64, 24, QColor(1, 2, 3));
        blitRect(dst, c.rect, src, c.from);
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x) {
                const QPoint at = c.from + QPoint(x, y) - c.rect.topLeft();
                const bool copied = c.rect.contains(x, y) && src.rect().contains(at);
                const QRgb want = copied ? src.pixel(at) : qRgb(1, 2, 3);
                ASSERT_EQ(dst.pixel(x, y), want) << x << "," << y;
            }
    }
}

TEST(Transitions, EveryEffectEndsOnTheNewPicture)
{
    const QImage oldPic = plain(41, 29, Qt::blue);
    const QImage newPic = pattern(41, 29);
    std::int64_t now = freshNow();
    for (int effect = -1; effect <= 15; ++effect) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            const TransParams p = transParamsFor(effect, seeded(seed));
            QImage dest = oldPic;
            PictureTransition t;
            ASSERT_TRUE(t.start(p, &dest, &newPic, &oldPic, now, seeded(seed))) << effect;
            runToEnd(t, now);
            EXPECT_FALSE(t.running());
            EXPECT_FALSE(PictureTransition::anyRunning());
            EXPECT_EQ(dest, newPic) << "effect " << effect << " direction " << p.direction;
        }
    }
}

TEST(Transitions, DispatcherTable)
{
    const auto r = seeded(7);
    for (int wipe : {0, 3, 15, -1, 99})
        EXPECT_EQ(transParamsFor(wipe, r).kind, TransKind::Wipe) << wipe;
    const TransParams blinds = transParamsFor(8, r);
    EXPECT_EQ(blinds.kind, TransKind::Blinds);
    EXPECT_EQ(blinds.stripWidth, 12);
    EXPECT_EQ(blinds.delayMs, 75);
    EXPECT_EQ(blinds.step, 2);
    for (int e = 9; e <= 14; ++e) {
        const TransParams m = transParamsFor(e, r);
        EXPECT_EQ(m.kind, TransKind::MaskSweep);
        EXPECT_EQ(m.maskKind, e - 8);
        EXPECT_EQ(m.step, 70);
    }
    EXPECT_EQ(transParamsFor(4, r).step, 10);
    EXPECT_EQ(transParamsFor(7, r).step, 9);
    for (int i = 0; i < 50; ++i) {
        const TransParams c = transParamsFor(5, r);
        EXPECT_GE(c.stripWidth, 1);
        EXPECT_LE(c.stripWidth, 25);
        EXPECT_TRUE(c.direction == 1 || c.direction == 2);
        const int d = transParamsFor(7, r).direction;
        EXPECT_TRUE(d == 1 || d == 2 || d == 4 || d == 8);
    }
}

TEST(Transitions, RectanglesPerStepAndDirection)
{
    const int w = 40, h = 30;
    auto rects = [&](TransKind kind, int dir, int s, int strip = 12, int phase = 1) {
        TransParams p;
        p.kind = kind;
        p.direction = dir;
        p.stripWidth = strip;
        std::vector<QRect> out;
        for (const TransCopy& c : transFrameCopies(p, s, w, h, phase))
            out.push_back(c.rect);
        return out;
    };
    using V = std::vector<QRect>;
    EXPECT_EQ(rects(TransKind::Wipe, 1, 7), (V{{0, 0, 40, 7}}));
    EXPECT_EQ(rects(TransKind::Wipe, 2, 7), (V{{0, 23, 40, 7}}));
    EXPECT_EQ(rects(TransKind::Wipe, 4, 7), (V{{0, 0, 7, 30}}));
    EXPECT_EQ(rects(TransKind::Wipe, 8, 7), (V{{33, 0, 7, 30}}));
    EXPECT_TRUE(rects(TransKind::Wipe, 3, 7).empty());
    EXPECT_TRUE(rects(TransKind::Wipe, 1, 0).empty()) << "the first frame shows nothing new";
    EXPECT_EQ(rects(TransKind::CloseDoors, 1, 7), (V{{0, 0, 40, 7}, {0, 23, 40, 7}}));
    EXPECT_EQ(rects(TransKind::CloseDoors, 2, 7), (V{{0, 0, 7, 30}, {33, 0, 7, 30}}));
    EXPECT_EQ(rects(TransKind::OpenDoors, 1, 7), (V{{0, 8, 40, 7}, {0, 15, 40, 7}}));
    EXPECT_EQ(rects(TransKind::OpenDoors, 2, 7), (V{{13, 0, 7, 30}, {20, 0, 7, 30}}));
    EXPECT_EQ(rects(TransKind::Blinds, 1, 2), (V{{0, 0, 40, 2}, {0, 12, 40, 2}, {0, 24, 40, 2}}));
    EXPECT_EQ(rects(TransKind::Blinds, 2, 2), (V{{0, 10, 40, 2}, {0, 22, 40, 2}, {0, 34, 40, 2}}));
    EXPECT_EQ(rects(TransKind::Blinds, 4, 2), (V{{0, 0, 2, 30}, {12, 0, 2, 30}, {24, 0, 2, 30}, {36, 0, 2, 30}}));
    EXPECT_EQ(rects(TransKind::Blinds, 8, 2), (V{{10, 0, 2, 30}, {22, 0, 2, 30}, {34, 0, 2, 30}, {46, 0, 2, 30}}));
    // Combs: columns alternate from the top and the bottom, rows from the left and the right.
    EXPECT_EQ(rects(TransKind::CombReveal, 1, 6, 15), (V{{0, 0, 15, 6}, {15, 24, 15, 6}, {30, 0, 15, 6}}));
    EXPECT_EQ(rects(TransKind::CombReveal, 2, 6, 15), (V{{0, 0, 6, 15}, {34, 15, 6, 15}, {0, 30, 6, 15}}));
    // The slide takes the strip from the far end of the new picture.
    TransParams slide;
    slide.kind = TransKind::CombSlide;
    slide.direction = 1;
    slide.stripWidth = 15;
    const auto copies = transFrameCopies(slide, 6, w, h);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0].from, QPoint(0, 24));
    EXPECT_EQ(copies[1].from, QPoint(15, 0));
    // The roll: the old picture moves up while the new one rolls in below it.
    TransParams roll;
    roll.kind = TransKind::Roll;
    roll.direction = 1;
    const auto r1 = transFrameCopies(roll, 9, w, h, 1);
    ASSERT_EQ(r1.size(), 2u);
    EXPECT_EQ(r1[0], (TransCopy{{0, 0, 40, 21}, {0, 9}, true}));
    EXPECT_EQ(r1[1], (TransCopy{{0, 21, 40, 9}, {0, 12}, false}));
    // The second phase: the old picture shrinks back while the new one comes down (or up) whole.
    EXPECT_EQ(transFrameCopies(roll, 9, w, h, 2),
              (std::vector<TransCopy>{{{0, 0, 40, 9}, {0, 9}, true}, {{0, 9, 40, 21}, {0, 0}, false}}));
    roll.direction = 2;
    EXPECT_EQ(transFrameCopies(roll, 9, w, h, 1),
              (std::vector<TransCopy>{{{0, 9, 40, 21}, {0, 0}, true}, {{0, 0, 40, 9}, {0, 9}, false}}));
    EXPECT_EQ(transFrameCopies(roll, 9, w, h, 2),
              (std::vector<TransCopy>{{{0, 9, 40, 21}, {0, 0}, true}, {{0, 0, 40, 21}, {0, 9}, false}}));
    for (int phase : {1, 2}) {
        roll.direction = 4;
        EXPECT_TRUE(transFrameCopies(roll, 9, w, h, phase).empty()) << "sideways rolls draw nothing";
        roll.direction = 8;
        EXPECT_TRUE(transFrameCopies(roll, 9, w, h, phase).empty());
    }
}

// The rows of `dest` from `destRow` on equal those of `pic` from `picRow` on, for `count` rows.
bool sameRows(const QImage& dest, int destRow, const QImage& pic, int picRow, int count)
{
    for (int r = 0; r < count; ++r)
        if (dest.copy(0, destRow + r, dest.width(), 1) != pic.copy(0, picRow + r, pic.width(), 1))
            return false;
    return true;
}

TEST(Transitions, RollComesBackWithTheNewPictureWhole)
{
    // 30 rows, 9 a frame: phase one draws at 0 and 9, phase two at 18 and 9 and 0, then the end.
    const QImage oldPic = plain(40, 30, Qt::blue);
    QImage newPic = pattern(40, 30);
    for (int y = 0; y < 30; ++y) // every row differs from every other
        newPic.setPixel(0, y, qRgb(y, 255 - y, 7));
    for (int direction : {1, 2}) {
        TransParams p;
        p.kind = TransKind::Roll;
        p.direction = direction;
        p.step = 9;
        QImage dest = oldPic;
        PictureTransition t;
        std::int64_t now = freshNow();
        ASSERT_TRUE(t.start(p, &dest, &newPic, &oldPic, now, {}));
        t.step(now += 1);
        t.step(now += 1);
        for (int s : {18, 9}) {
            ASSERT_EQ(t.progress(), s);
            t.step(now += 1);
            // Coming down from the top (1) or up from the bottom (2): the new picture's top part
            // below the old one's rest, or its bottom part above it.
            if (direction == 1)
                EXPECT_TRUE(sameRows(dest, s, newPic, 0, 30 - s)) << direction << " s " << s;
            else
                EXPECT_TRUE(sameRows(dest, 0, newPic, s, 30 - s)) << direction << " s " << s;
        }
        runToEnd(t, now);
        EXPECT_EQ(dest, newPic);
    }
}

TEST(Transitions, RadarSweepsClockwiseFromTheCentre)
{
    const int w = 101, h = 81; // centre (50, 40)
    const QImage oldPic = plain(w, h, Qt::blue);
    const QImage newPic = plain(w, h, Qt::red);
    TransParams p;
    p.kind = TransKind::MaskSweep;
    p.maskKind = 1;
    p.step = 70;
    QImage dest = oldPic;
    PictureTransition t;
    std::int64_t now = freshNow();
    ASSERT_TRUE(t.start(p, &dest, &newPic, &oldPic, now, {}));
    auto uncovered = [&dest](int x, int y) { return dest.pixelColor(x, y) == QColor(Qt::red); };
    // The first frame: lines from the centre to the top edge's first 70 points, a wedge upwards.
    t.step(now += 1);
    for (QPoint inWedge : {QPoint(50, 39), QPoint(50, 20), QPoint(10, 2), QPoint(60, 2), QPoint(40, 30)})
        EXPECT_TRUE(uncovered(inWedge.x(), inWedge.y())) << inWedge.x() << "," << inWedge.y();
    for (QPoint outside : {QPoint(95, 2), QPoint(2, 40), QPoint(50, 60), QPoint(95, 78), QPoint(2, 78), QPoint(90, 40)})
        EXPECT_FALSE(uncovered(outside.x(), outside.y())) << outside.x() << "," << outside.y();
    // Two more frames reach down the right edge (points 71 to 209 of the sweep): the right half
    // opens before the left.
    t.step(now += 1);
    t.step(now += 1);
    EXPECT_TRUE(uncovered(95, 2));
    EXPECT_TRUE(uncovered(90, 40));
    EXPECT_TRUE(uncovered(95, 60));
    EXPECT_FALSE(uncovered(2, 60));
    EXPECT_FALSE(uncovered(10, 78));
    runToEnd(t, now);
    EXPECT_EQ(dest, newPic);
}

TEST(Transitions, StopMidWayKeepsWhatWasDrawn)
{
    const QImage oldPic = plain(40, 30, Qt::blue);
    const QImage newPic = plain(40, 30, Qt::red);
    QImage dest = oldPic;
    TransParams p;
    p.kind = TransKind::Wipe;
    p.direction = 1;
    p.step = 7;
    PictureTransition t;
    std::int64_t now = freshNow();
    ASSERT_TRUE(t.start(p, &dest, &newPic, &oldPic, now, {}));
    for (int i = 0; i < 3; ++i)
        t.step(now += 10); // frames with s = 0, 7, 14
    t.abandon();
    EXPECT_FALSE(t.running());
    EXPECT_FALSE(PictureTransition::anyRunning());
    EXPECT_EQ(dest.pixelColor(5, 13), QColor(Qt::red));
    EXPECT_EQ(dest.pixelColor(5, 14), QColor(Qt::blue)) << "no final copy";
    EXPECT_FALSE(t.step(now += 10));
    EXPECT_EQ(dest.pixelColor(5, 29), QColor(Qt::blue));
}

TEST(Transitions, ACallWhileOneRunsDrawsNothing)
{
    const QImage oldPic = plain(20, 20, Qt::blue);
    const QImage newPic = plain(20, 20, Qt::red);
    QImage first = oldPic, second = oldPic;
    TransParams p = transParamsFor(0, seeded(3));
    PictureTransition a, b;
    std::int64_t now = freshNow();
    ASSERT_TRUE(a.start(p, &first, &newPic, &oldPic, now, {}));
    a.step(now += 10);
    EXPECT_FALSE(b.start(p, &second, &newPic, &oldPic, now, {}));
    EXPECT_FALSE(b.step(now += 10));
    EXPECT_EQ(second, oldPic);
    runToEnd(a, now);
    EXPECT_EQ(first, newPic);
    EXPECT_TRUE(b.start(p, &second, &newPic, &oldPic, now, {})) << "free again once the first ended";
    b.abandon();
}

TEST(Transitions, BlindsTakeSevenDueFramesSeventyFiveApart)
{
    const QImage oldPic = plain(30, 30, Qt::blue);
    const QImage newPic = plain(30, 30, Qt::red);
    QImage dest = oldPic;
    TransParams p = transParamsFor(8, seeded(1));
    p.direction = 1;
    PictureTransition t;
    std::int64_t now = freshNow();
    ASSERT_TRUE(t.start(p, &dest, &newPic, &oldPic, now, {}));
    int due = 0;
    for (std::int64_t ms = now; ms < now + 1000 && t.running(); ms += 1) {
        const int before = t.framesDrawn();
        const bool wasRunning = t.running();
        t.step(ms);
        if (t.framesDrawn() != before || (wasRunning && !t.running()))
            ++due;
    }
    EXPECT_EQ(due, 7);
    EXPECT_EQ(dest, newPic);
}

TEST(Transitions, DissolveAndMaskSweepsCoverEveryPixel)
{
    const QImage oldPic = plain(55, 33, Qt::blue);
    const QImage newPic = pattern(55, 33);
    std::int64_t now = freshNow();
    {
        TransParams p = transParamsFor(4, seeded(2));
        p.direction = 1; // 55 columns, 11 a frame: five frames, then the final copy
        QImage dest = oldPic;
        PictureTransition t;
        ASSERT_TRUE(t.start(p, &dest, &newPic, &oldPic, now, seeded(2)));
        int calls = 0;
        while (t.step(now += 1))
            ++calls;
        EXPECT_EQ(t.framesDrawn(), 5);
        EXPECT_EQ(dest, newPic);
    }
    for (int kind = 1; kind <= 6; ++kind) {
        TransParams p;
        p.kind = TransKind::MaskSweep;
        p.maskKind = kind;
        p.step = 70;
        QImage dest = oldPic;
        PictureTransition t;
        ASSERT_TRUE(t.start(p, &dest, &newPic, &oldPic, now, {}));
        t.step(now += 1);
        // After the first frame part of the picture is new and part is old.
        int fresh = 0;
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 55; ++x)
                fresh += dest.pixel(x, y) == newPic.pixel(x, y);
        EXPECT_GT(fresh, 0) << kind;
        runToEnd(t, now);
        EXPECT_EQ(dest, newPic) << kind;
    }
}

} // namespace
} // namespace morvena
