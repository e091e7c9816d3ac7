#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/early_desktop_grab.h"

namespace morvena {
namespace {

// A ZPixmap image as the server sends it: 32-bit pixels in host order, `pad` bytes after each line.
struct Fixture {
    ZPixmapLayout layout;
    std::vector<unsigned char> bytes;
};

// Pixels of many values; `premultiplied` keeps each colour at or below its alpha, as a
// premultiplied pixel is, with some lines wholly opaque and some not.
Fixture fixture(int width, int height, int pad, int depth, std::uint32_t red, std::uint32_t blue, bool premultiplied)
{
    Fixture f;
    f.layout = {.width = width, .height = height, .depth = depth, .bitsPerPixel = 32, .bytesPerLine = width * 4 + pad,
                .redMask = red, .greenMask = 0xff00, .blueMask = blue, .lsbFirst = true};
    f.bytes.assign(static_cast<std::size_t>(f.layout.bytesPerLine) * height, 0xee);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t c0 = (x * 7 + y * 3) & 0xff, c1 = (x ^ y) & 0xff, c2 = (x * 5 + y * 11) & 0xff;
            std::uint32_t top = (x * 13 + y) & 0xff; // padding byte or alpha
            if (premultiplied) {
                top = y % 3 == 0 ? 0xff : top;
                c0 = c0 * top / 255;
                c1 = c1 * top / 255;
                c2 = c2 * top / 255;
            }
            const std::uint32_t p = top << 24 | c0 << 16 | c1 << 8 | c2;
            std::memcpy(&f.bytes[static_cast<std::size_t>(y) * f.layout.bytesPerLine + 4 * x], &p, 4);
        }
    }
    return f;
}

// What Qt's own screen grab makes of the same bytes, step by step as the intro took it: the
// grab reads the bytes in the visual's format (an opaque one with its top byte set), makes a
// pixmap of a copy, and the intro turns the pixmap's picture into RGB32 and then RGB888.
QImage throughQtsGrab(const Fixture& f, QImage::Format format)
{
    std::vector<unsigned char> bytes = f.bytes;
    QImage image(bytes.data(), f.layout.width, f.layout.height, f.layout.bytesPerLine, format);
    if (format == QImage::Format_RGB32 || format == QImage::Format_RGBX8888) {
        for (int y = 0; y < image.height(); ++y) {
            auto* p = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                p[x] |= 0xff000000u;
        }
    }
    const QPixmap pixmap = QPixmap::fromImage(image.copy());
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_RGB888);
}

// Each visual the grab reads, on a picture of several pieces of lines with padded lines: every
// pixel is the one Qt's grab gives.
TEST(DesktopFromZPixmap, EveryPixelIsTheOneQtsGrabGives)
{
    struct Case {
        const char* name;
        int depth;
        std::uint32_t red, blue;
        bool premultiplied;
        QImage::Format qtFormat;
    };
    const Case cases[] = {
        {"depth 24, red high", 24, 0xff0000, 0xff, false, QImage::Format_RGB32},
        {"depth 24, red low", 24, 0xff, 0xff0000, false, QImage::Format_RGBX8888},
        {"depth 32, red high", 32, 0xff0000, 0xff, true, QImage::Format_ARGB32_Premultiplied},
        {"depth 32, red low", 32, 0xff, 0xff0000, true, QImage::Format_RGBA8888_Premultiplied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 301 pixels a line: the pieces converted at a time hold 99 lines, so 230 lines take three.
        const Fixture f = fixture(301, 230, 12, c.depth, c.red, c.blue, c.premultiplied);
        const QImage got = desktopFromZPixmap(f.bytes.data(), f.bytes.size(), f.layout);
        const QImage want = throughQtsGrab(f, c.qtFormat);
        ASSERT_EQ(got.format(), QImage::Format_RGB888);
        ASSERT_EQ(got.size(), want.size());
        for (int y = 0; y < want.height(); ++y)
            ASSERT_EQ(std::memcmp(got.constScanLine(y), want.constScanLine(y), static_cast<std::size_t>(want.width()) * 3), 0)
                << "line " << y;
    }
}

// The common screen to the byte, whatever the padding byte holds: 0x??RRGGBB gives R, G, B.
TEST(DesktopFromZPixmap, CommonScreenKeepsTheColourBytes)
{
    const std::uint32_t pixels[] = {0x00102030, 0xff102030, 0x7fa0b0c0, 0x00ffffff, 0xab000000};
    ZPixmapLayout layout{.width = 5, .height = 1, .depth = 24, .bitsPerPixel = 32, .bytesPerLine = 20,
                         .redMask = 0xff0000, .greenMask = 0xff00, .blueMask = 0xff, .lsbFirst = true};
    const QImage got = desktopFromZPixmap(reinterpret_cast<const unsigned char*>(pixels), sizeof pixels, layout);
    ASSERT_FALSE(got.isNull());
    const unsigned char want[] = {0x10, 0x20, 0x30, 0x10, 0x20, 0x30, 0xa0, 0xb0, 0xc0, 0xff, 0xff, 0xff, 0, 0, 0};
    EXPECT_EQ(std::memcmp(got.constScanLine(0), want, sizeof want), 0);
}

// Layouts Qt's grab reads otherwise, and replies too short for what they say, give no picture:
// the intro then grabs the screen through Qt.
TEST(DesktopFromZPixmap, RefusesWhatItDoesNotReadAsTheGrabDoes)
{
    const Fixture good = fixture(16, 8, 0, 24, 0xff0000, 0xff, false);
    ASSERT_FALSE(desktopFromZPixmap(good.bytes.data(), good.bytes.size(), good.layout).isNull());
    struct Case {
        const char* name;
        void (*spoil)(ZPixmapLayout&, std::size_t&);
    };
    const Case cases[] = {
        {"16 bits a pixel", [](ZPixmapLayout& l, std::size_t&) { l.bitsPerPixel = 16; }},
        {"depth 30", [](ZPixmapLayout& l, std::size_t&) { l.depth = 30; }},
        {"depth 16", [](ZPixmapLayout& l, std::size_t&) { l.depth = 16; }},
        {"the other byte order", [](ZPixmapLayout& l, std::size_t&) { l.lsbFirst = !l.lsbFirst; }},
        {"10-bit masks", [](ZPixmapLayout& l, std::size_t&) { l.redMask = 0x3ff00000; l.blueMask = 0x3ff; }},
        {"an odd green", [](ZPixmapLayout& l, std::size_t&) { l.greenMask = 0xff0000; }},
        {"lines shorter than the pixels", [](ZPixmapLayout& l, std::size_t&) { l.bytesPerLine = l.width * 4 - 4; }},
        {"a line missing", [](ZPixmapLayout&, std::size_t& n) { n -= 1; }},
        {"no width", [](ZPixmapLayout& l, std::size_t&) { l.width = 0; }},
        {"no lines", [](ZPixmapLayout& l, std::size_t&) { l.height = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZPixmapLayout layout = good.layout;
        std::size_t length = good.bytes.size();
        c.spoil(layout, length);
        EXPECT_TRUE(desktopFromZPixmap(good.bytes.data(), length, layout).isNull());
    }
    EXPECT_TRUE(desktopFromZPixmap(nullptr, good.bytes.size(), good.layout).isNull());
}

// The display the program opens: a "-display" argument (either spelling) before DISPLAY.
TEST(XDisplayName, ArgumentBeforeTheVariable)
{
    const char* saved = std::getenv("DISPLAY");
    const std::string keep = saved ? saved : "";
    ::setenv("DISPLAY", ":7", 1);
    struct Case {
        std::vector<std::string> args;
        const char* want;
    };
    const Case cases[] = {
        {{"morvena"}, ":7"},
        {{"morvena", "-display", ":3"}, ":3"},
        {{"morvena", "--display", "other:1.0", "-style", "fusion"}, "other:1.0"},
        {{"morvena", "-display"}, ":7"}, // no value: Qt does not take it either
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        EXPECT_EQ(xDisplayName(static_cast<int>(argv.size()), argv.data()), c.want) << c.args.size();
    }
    ::unsetenv("DISPLAY");
    EXPECT_EQ(xDisplayName(1, std::vector<char*>{const_cast<char*>("morvena")}.data()), "");
    if (saved)
        ::setenv("DISPLAY", keep.c_str(), 1);
}

// Away from X11 (the tests' offscreen platform) nothing starts and nothing is handed over.
TEST(EarlyDesktopGrab, OffscreenStartsNothing)
{
    EarlyDesktopGrab grab(":0");
    EXPECT_FALSE(grab.started());
    EXPECT_TRUE(grab.take(QSize(1024, 768)).isNull());
}

} // namespace
} // namespace morvena
