#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QTest>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#if MORVENA_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "intro/desktop_capture.h"
#include "platform/early_desktop_grab.h"
#include "support/private_x.h"

namespace morvena {
namespace {

// The drawn desktop as a painter draws it: the diagonal gradient, then a faint white line every
// 48 pixels, the columns before the rows.
QImage paintedDesktop(QSize size)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, img.width(), img.height());
    g.setColorAt(0, QColor(32, 74, 110));
    g.setColorAt(1, QColor(12, 30, 52));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(255, 255, 255, 18));
    for (int x = 0; x < img.width(); x += 48)
        p.drawLine(x, 0, x, img.height());
    for (int y = 0; y < img.height(); y += 48)
        p.drawLine(0, y, img.width(), y);
    return img;
}

// Every pixel of the drawn desktop, grid lines and their crossings included, is the one a painter
// gives, on screens of several shapes.
TEST(DrawnDesktop, IsThePaintersPictureToThePixel)
{
    for (const QSize size : {QSize(1920, 1080), QSize(1024, 768), QSize(97, 49), QSize(1, 1), QSize(0, 0)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        const QImage want = paintedDesktop(size);
        const QImage got = drawnDesktop(size);
        ASSERT_EQ(got.size(), want.size());
        ASSERT_EQ(got.format(), QImage::Format_RGB32);
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << "," << y;
    }
}


// Where the screen cannot be read, the desktop drawn ahead while the program starts is the intro's
// picture only for the screen it was drawn for, and then the very desktop drawn when asked; asked
// for another size (the screen changed meanwhile) the intro gets that size's desktop. A second
// capture draws afresh.
TEST(ScreenCapture, DesktopDrawnAheadIsTheDesktopOfTheSizeAsked)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "under X11 the screen's own picture is taken";
    struct Case {
        QSize ahead;
        QSize asked;
    };
    for (const Case& c : {Case{{640, 480}, {640, 480}}, Case{{640, 480}, {480, 640}}, Case{{320, 200}, {321, 200}},
                          Case{{97, 49}, {97, 49}}, Case{{0, 0}, {0, 0}}, Case{{0, 0}, {1, 1}}}) {
        SCOPED_TRACE(QStringLiteral("ahead %1 x %2, asked %3 x %4")
                         .arg(c.ahead.width())
                         .arg(c.ahead.height())
                         .arg(c.asked.width())
                         .arg(c.asked.height())
                         .toStdString());
        ScreenCapture capture;
        capture.drawAhead(c.ahead);
        const QImage want = drawnDesktop(c.asked).convertToFormat(QImage::Format_RGB888);
        for (int call = 0; call < 2; ++call) {
            const QImage got = capture.captureDesktop(c.asked).convertToFormat(QImage::Format_RGB888);
            ASSERT_EQ(got.size(), want.size()) << "capture " << call;
            EXPECT_TRUE(got == want) << "capture " << call;
        }
    }
}

// The desktop an X server of the test shows: a pattern every pixel of which differs from its
// neighbours', so that a picture shifted, cut, or with its colours swapped is told apart.
std::uint32_t patternPixel(int x, int y)
{
    return static_cast<std::uint32_t>((x * 7 + y) & 0xff) << 16 | static_cast<std::uint32_t>((y * 3 + x / 5) & 0xff) << 8 |
           static_cast<std::uint32_t>((x ^ y) & 0xff);
}

// Under an X server (run from the test below, on its own server): the early picture is the one
// Qt's grab gives, to the pixel, in the format the waiting intro keeps, and the pattern the server
// shows; a window of the program shown before the picture is taken is not in it.
TEST(ScreenCaptureUnderX, EarlyPictureIsQtsGrab)
{
    const char* display = std::getenv("MORVENA_TEST_X_DISPLAY");
    if (!display || std::getenv("QT_SCALE_FACTOR"))
        GTEST_SKIP() << "run by ScreenCaptureUnderX.OnItsOwnServer on the server it starts";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();

    EarlyDesktopGrab early(display);
    ASSERT_TRUE(early.started());
    // A window over the whole screen, shown at once: the picture is read before it maps.
    QWidget cover;
    cover.setWindowFlags(Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    QPalette pal = cover.palette();
    pal.setColor(QPalette::Window, QColor(255, 0, 0));
    cover.setPalette(pal);
    cover.setGeometry(QRect(QPoint(0, 0), size));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover, 60000)) << "waited 60 s for the window to show";

    ScreenCapture withEarly(&early);
    const QImage got = withEarly.captureDesktop(size);
    cover.hide();
    QApplication::processEvents();
    // Qt's grab below goes to the server after the window's unmapping on the same connection, so
    // the server has taken the window away by then; this pause is no more than a margin.
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 200)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    const QImage qts = ScreenCapture().captureDesktop(size).convertToFormat(QImage::Format_RGB888);

    ASSERT_EQ(got.format(), QImage::Format_RGB888);
    ASSERT_EQ(got.size(), size);
    ASSERT_EQ(qts.size(), size);
    for (int y = 0; y < size.height(); ++y) {
        const unsigned char* line = got.constScanLine(y);
        ASSERT_EQ(std::memcmp(line, qts.constScanLine(y), static_cast<std::size_t>(size.width()) * 3), 0) << "line " << y;
        for (int x = 0; x < size.width(); ++x) {
            const std::uint32_t p = patternPixel(x, y);
            ASSERT_EQ(line[3 * x], p >> 16 & 0xff) << x << "," << y;
            ASSERT_EQ(line[3 * x + 1], p >> 8 & 0xff) << x << "," << y;
            ASSERT_EQ(line[3 * x + 2], p & 0xff) << x << "," << y;
        }
    }
    // Taken once: a second capture is Qt's grab again.
    EXPECT_TRUE(early.take(size).isNull());
}

#if MORVENA_HAVE_XCB
// An X server of the test's own (Xvfb) with the pattern as its root window's background.
class TestXServer {
public:
    explicit TestXServer(QSize size)
        : server_(std::to_string(size.width()) + "x" + std::to_string(size.height()) + "x24")
    {
        if (display().empty())
            return;
        conn_ = xcb_connect(display().c_str(), nullptr);
        if (xcb_connection_has_error(conn_))
            return;
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
        const xcb_pixmap_t pixmap = xcb_generate_id(conn_);
        xcb_create_pixmap(conn_, s->root_depth, pixmap, s->root, static_cast<std::uint16_t>(size.width()),
                          static_cast<std::uint16_t>(size.height()));
        const xcb_gcontext_t gc = xcb_generate_id(conn_);
        xcb_create_gc(conn_, gc, pixmap, 0, nullptr);
        constexpr int kLines = 16;
        std::vector<std::uint32_t> lines(static_cast<std::size_t>(size.width()) * kLines);
        for (int top = 0; top < size.height(); top += kLines) {
            const int rows = std::min(kLines, size.height() - top);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < size.width(); ++x)
                    lines[static_cast<std::size_t>(y) * size.width() + x] = patternPixel(x, top + y);
            xcb_put_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<std::uint16_t>(size.width()),
                          static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0, s->root_depth,
                          static_cast<std::uint32_t>(rows * size.width() * 4),
                          reinterpret_cast<const std::uint8_t*>(lines.data()));
        }
        xcb_change_window_attributes(conn_, s->root, XCB_CW_BACK_PIXMAP, &pixmap);
        xcb_clear_area(conn_, 0, s->root, 0, 0, 0, 0);
        free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr)); // all drawn
        ready_ = true;
    }
    ~TestXServer()
    {
        if (conn_)
            xcb_disconnect(conn_);
    }
    bool ready() const { return ready_; }
    const std::string& display() const { return server_.display(); }

private:
    testing::PrivateXServer server_;
    xcb_connection_t* conn_ = nullptr;
    bool ready_ = false;
};

#endif

// Under an X server, on a screen Qt scales (the intro covers fewer pixels than the root has):
// nothing is read early and the intro gets Qt's grab, as before.
TEST(ScreenCaptureUnderX, ScaledScreenKeepsQtsGrab)
{
    const char* display = std::getenv("MORVENA_TEST_X_DISPLAY");
    if (!display || !std::getenv("QT_SCALE_FACTOR"))
        GTEST_SKIP() << "run by ScreenCaptureUnderX.OnItsOwnServer on the server it starts";
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    EarlyDesktopGrab early(display);
    EXPECT_FALSE(early.started());
    ScreenCapture withEarly(&early);
    const QImage got = withEarly.captureDesktop(size);
    const QImage qts = ScreenCapture().captureDesktop(size);
    ASSERT_EQ(got.size(), size);
    EXPECT_EQ(got.format(), qts.format());
    EXPECT_TRUE(got == qts);
}

// Starts an X server of its own (Xvfb, when installed) and runs the tests above there, each in a
// process of its own on the xcb platform.
TEST(ScreenCaptureUnderX, OnItsOwnServer)
{
#if MORVENA_HAVE_XCB
    if (std::getenv("MORVENA_TEST_X_DISPLAY"))
        GTEST_SKIP() << "already on the test's server";
    if (!testing::onPath("Xvfb"))
        MORVENA_SKIP_X_TEST("Xvfb is not installed");
    TestXServer server(QSize(1920, 1080));
    ASSERT_TRUE(server.ready()) << "the X server did not start";
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const struct {
        const char* test;
        const char* environment;
    } runs[] = {
        {"EarlyPictureIsQtsGrab", ""},
        {"ScaledScreenKeepsQtsGrab", "QT_SCALE_FACTOR=2 "},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.test);
        const std::string command = std::string(run.environment) + "MORVENA_TEST_X_DISPLAY='" + server.display() +
                                    "' DISPLAY='" + server.display() + "' QT_QPA_PLATFORM=xcb '" + self +
                                    "' --gtest_filter=ScreenCaptureUnderX." + run.test + " 2>&1";
        FILE* child = ::popen(command.c_str(), "r");
        ASSERT_NE(child, nullptr);
        std::string out;
        char buf[4096];
        while (const std::size_t n = std::fread(buf, 1, sizeof buf, child))
            out.append(buf, n);
        const int status = ::pclose(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    }
#else
    MORVENA_SKIP_X_TEST("built without libxcb");
#endif
}

} // namespace
} // namespace morvena
