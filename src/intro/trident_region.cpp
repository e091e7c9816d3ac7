/*
 * Turns a picture into a window region by dropping its background pixels, converts that region to
 * bytes and back, and computes the flight in twips. Both ways of filling a region collect a
 * rectangle list first and assign region_ last, while writing, cloning and applying only read it.
 * The flight functions keep no state: a position follows from height, step and move number alone,
 * so moves may be asked for in any order.
 */
#include "intro/trident_region.h"

#include <QWidget>

#include <cmath>
#include <cstring>
#include <vector>

namespace morvena {
namespace {

void put32(QByteArray& out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    out.append(b, 4);
}

std::int32_t get32(const QByteArray& in, qsizetype at)
{
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | static_cast<unsigned char>(in[at + i]);
    return static_cast<std::int32_t>(u);
}

constexpr std::int32_t kHeaderSize = 32;
constexpr std::int32_t kRectType = 1;
// With at most 4194304 rectangles, count * 16 reaches at most 67108864 and stays within 32 bits.
constexpr qsizetype kMaxRects = 1 << 22;

} // namespace

bool isRegionBackground(QRgb c) { return qRed(c) >= 245 && qGreen(c) >= 245 && qBlue(c) >= 245; }

void cRegion::RegionFromPicture(const QImage& source)
{
    if (source.isNull())
        return;
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    std::vector<QRect> rects;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int x = 0;
        while (x < img.width()) {
            while (x < img.width() && isRegionBackground(line[x]))
                ++x;
            // In a six-pixel row with picture pixels at 2 to 4, start is 2 and the width 3.
            // Background at the row's end leaves x equal to start, so no empty rectangle is added.
            const int start = x;
            while (x < img.width() && !isRegionBackground(line[x]))
                ++x;
            if (x > start)
                rects.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion r;
    // setRects expects rectangles sorted by row, then column, neither overlapping nor touching
    // sideways. The scan delivers that, since at least one background pixel separates two runs.
    r.setRects(rects.data(), static_cast<int>(rects.size()));
    region_ = r;
}

QByteArray cRegion::RegionToArray() const
{
    QByteArray out;
    if (region_.isEmpty())
        return out;
    const QRect bound = region_.boundingRect();
    const int count = static_cast<int>(region_.rectCount());
    put32(out, kHeaderSize);
    put32(out, kRectType);
    put32(out, count);
    put32(out, count * 16);
    put32(out, bound.left());
    put32(out, bound.top());
    put32(out, bound.right() + 1);
    put32(out, bound.bottom() + 1);
    for (const QRect& r : region_) {
        put32(out, r.left());
        put32(out, r.top());
        put32(out, r.right() + 1);
        put32(out, r.bottom() + 1);
    }
    return out;
}

bool cRegion::RegionFromArray(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderSize || get32(bytes, 0) != kHeaderSize || get32(bytes, 4) != kRectType)
        return false;
    const std::int32_t count = get32(bytes, 8);
    // The range of count is tested before it is multiplied, and the exact size test keeps every
    // read in the loop inside the array.
    if (count < 0 || count > kMaxRects || get32(bytes, 12) != count * 16 || bytes.size() != kHeaderSize + count * 16)
        return false;
    std::vector<QRect> rects;
    rects.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const qsizetype at = kHeaderSize + static_cast<qsizetype>(i) * 16;
        const std::int32_t l = get32(bytes, at), t = get32(bytes, at + 4), r = get32(bytes, at + 8),
                           b = get32(bytes, at + 12);
        if (r <= l || b <= t)
            return false;
        rects.emplace_back(QPoint(l, t), QPoint(r - 1, b - 1));
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    region_ = region;
    return true;
}

cRegion cRegion::Clone() const
{
    // An empty region writes no bytes, which RegionFromArray refuses; the copy then simply stays
    // empty.
    cRegion copy;
    copy.RegionFromArray(RegionToArray());
    return copy;
}

void cRegion::Apply(QWidget* widget) const
{
    if (widget)
        widget->setMask(region_);
}

int tridentStep(int speed) { return static_cast<int>(std::nearbyint(speed + 3.5)); }

int tridentSpeed(int heightTwips)
{
    if (heightTwips < 10000)
        return 4;
    if (heightTwips < 12000)
        return 5;
    return 6;
}

int flightMoves(int heightTwips, int step)
{
    if (step <= 0 || heightTwips < kFlightLowestTop)
        return 0;
    // Height 9000 with step 8 gives 6375 / 8 = 796, plus 1 for move 0: 797 moves. The last, move
    // 796, has its top at 2632; another would reach 2624, below the limit.
    return (heightTwips - kFlightLowestTop) / step + 1;
}

QPoint flightPosition(int heightTwips, int step, int move)
{
    const int y = heightTwips - move * step;
    return {y - 385, y};
}

} // namespace morvena
