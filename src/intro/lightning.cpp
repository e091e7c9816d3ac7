/*
 * Brightens a picture for the flash and draws a lightning bolt over it, pixel by pixel. makeBolt
 * settles the whole strike beforehand, a column for each row and the choice of branches, so the
 * two drawing passes, given the same Bolt, follow the same path without needing random numbers.
 * Both passes go down row by row and move a branch's offset from the core in the same way. They
 * count in the picture's own pixels, and setPixel spreads these over device pixels.
 */
#include "intro/lightning.h"

#include <algorithm>
#include <cmath>

namespace morvena {
namespace {

// In the default rounding mode a half goes to the even neighbour: 10.5 becomes 10 and 11.5 becomes
// 12. The width of the bolt's core depends on this.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Pixel (x, y) of the picture's own pixels; on a picture of more device pixels a pixel, the
// device pixels that pixel covers.
void setPixel(QImage& img, int x, int y, QRgb c)
{
    const double r = img.devicePixelRatio();
    if (r == 1.0) {
        if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
            img.setPixel(x, y, c);
        return;
    }
    // Neighbouring pixels share an edge, so their blocks leave no gap and don't overlap: at a
    // ratio of 1.5, pixel 0 covers device column 0 and pixel 1 covers columns 1 and 2. For a pixel
    // outside the picture the clamped range is empty.
    const int left = std::max(0, static_cast<int>(std::floor(x * r)));
    const int top = std::max(0, static_cast<int>(std::floor(y * r)));
    const int right = std::min(img.width(), static_cast<int>(std::floor((x + 1) * r)));
    const int bottom = std::min(img.height(), static_cast<int>(std::floor((y + 1) * r)));
    for (int yy = top; yy < bottom; ++yy)
        for (int xx = left; xx < right; ++xx)
            img.setPixel(xx, yy, c);
}

constexpr double kBranchFractions[3] = {0.25, 0.5, 0.75};

} // namespace

void brightenDIB(QImage& image, int delta)
{
    if (image.isNull())
        return;
    // The loop reads and writes rows as QRgb, which needs a 32-bit layout.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    auto add = [delta](int v) { return std::clamp(v + delta, 0, 255); };
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba(add(qRed(c)), add(qGreen(c)), add(qBlue(c)), qAlpha(c));
        }
    }
}

void brightenInto(QImage& dest, const QImage& source, int delta)
{
    if (source.isNull()) {
        dest = QImage();
        return;
    }
    const bool direct = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    const QImage src = direct ? source : source.convertToFormat(QImage::Format_RGB32);
    // Writing to a dest that shares its pixels would first copy them all, only to overwrite them,
    // so it is replaced instead.
    if (dest.size() != src.size() || dest.format() != src.format() || !dest.isDetached())
        dest = QImage(src.size(), src.format());
    dest.setDevicePixelRatio(src.devicePixelRatio());
    // A negative delta has to take the general path: here it would lower the alpha byte as well.
    if (src.format() == QImage::Format_RGB32 && delta >= 0) {
        // Each byte of the row gains delta up to 255: the alpha byte of an opaque picture is 255
        // and stays so. A plain loop over bytes, which the compiler turns into saturating adds.
        const int add = std::min(delta, 255);
        const qsizetype bytes = static_cast<qsizetype>(src.width()) * 4;
        for (int y = 0; y < src.height(); ++y) {
            const uchar* from = src.constScanLine(y);
            uchar* to = dest.scanLine(y);
            for (qsizetype i = 0; i < bytes; ++i)
                to[i] = static_cast<uchar>(std::min(255, from[i] + add));
        }
        return;
    }
    auto add = [delta](int v) { return std::clamp(v + delta, 0, 255); };
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(dest.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = from[x];
            to[x] = qRgba(add(qRed(c)), add(qGreen(c)), add(qBlue(c)), qAlpha(c));
        }
    }
}

// Random numbers are taken in a fixed order: three for the branches, one for the start, then on
// each row two where a new run begins and one for the jitter. x stays in twips and is rounded only
// when stored, so small shifts add up from row to row. With fewer rows than the start row, no row
// is filled.
Bolt makeBolt(int rows, double widthTwips, double tpp, bool firstStrike, const Random& rnd)
{
    Bolt b;
    rows = std::max(rows, 0);
    for (bool& flag : b.branches)
        flag = static_cast<int>(rnd() * 2) + 1 == 1;
    b.points.assign(static_cast<std::size_t>(rows) + 1, QPoint(0, 0));
    double x = static_cast<int>(rnd() * (widthTwips / 2)) + widthTwips / 5;
    b.startRow = 1;
    if (firstStrike) {
        x = 2300;
        b.startRow = 180;
    }
    int run = 0;
    bool left = false;
    for (int r = b.startRow; r <= rows; ++r) {
        // The row that draws a run moves too: a draw of 3 gives four rows one way, this one and
        // three that count run down to 0.
        if (run == 0) {
            left = static_cast<int>(rnd() * 2) + 1 == 1;
            run = static_cast<int>(rnd() * 10) + 3;
        } else {
            --run;
        }
        x += left ? -tpp : tpp;
        static constexpr int jitter[6] = {-10, 10, -15, 15, -20, 20};
        const int k = static_cast<int>(rnd() * 10) + 1;
        if (k <= 6)
            x += jitter[k - 1];
        b.points[static_cast<std::size_t>(r)] = QPoint(roundEven(x / tpp), r);
    }
    return b;
}

// The half steps round to even, which makes the width depend on x. For x = 10 the edge colour
// lands on 8 and 12, over the 248 set there before. For x = 11 it lands on 8 and 14, leaving 248
// on 9 and 13 and 250 on 10 and 12.
std::vector<std::pair<int, QRgb>> boltCorePixels(int x)
{
    const QRgb c255 = qRgb(255, 255, 255), c253 = qRgb(253, 253, 253), c250 = qRgb(250, 250, 250),
               c248 = qRgb(248, 248, 248), edge = qRgb(240, 240, 200);
    return {{x, c255},
            {roundEven(x + 0.5), c255},
            {roundEven(x - 0.5), c255},
            {x + 1, c253},
            {x - 1, c253},
            {roundEven(x + 1.5), c250},
            {roundEven(x - 1.5), c250},
            {x + 2, c248},
            {x - 2, c248},
            {roundEven(x + 2.5), edge},
            {roundEven(x - 2.5), edge}};
}

int branchStartRow(int branch, int rows)
{
    // 768 rows give the start rows 193, 385 and 577.
    return static_cast<int>(rows * kBranchFractions[std::clamp(branch, 0, 2)]) + 1;
}

void drawBoltFirstPass(QImage& image, const Bolt& bolt)
{
    const int rows = static_cast<int>(bolt.points.size()) - 1;
    // Each branch's distance from the core, growing by a pixel a row: branch 1 goes left, the
    // others right. Being added to the core's column, it makes the branch repeat the core's
    // zigzag.
    int c[3] = {0, 0, 0};
    for (int r = bolt.startRow; r <= rows; ++r) {
        const QPoint pt = bolt.points[static_cast<std::size_t>(r)];
        for (const auto& [col, colour] : boltCorePixels(pt.x()))
            setPixel(image, col, pt.y(), colour);
        for (int i = 0; i < 3; ++i) {
            if (!bolt.branches[static_cast<std::size_t>(i)] || r < branchStartRow(i, rows))
                continue;
            const int bx = pt.x() + c[i];
            setPixel(image, bx, pt.y(), qRgb(255, 255, 255));
            setPixel(image, bx + 1, pt.y(), qRgb(250, 250, 250));
            setPixel(image, bx - 1, pt.y(), qRgb(250, 250, 250));
            if (i == 1) {
                setPixel(image, roundEven(bx + 1.5), pt.y(), qRgb(245, 245, 245));
                setPixel(image, roundEven(bx - 1.5), pt.y(), qRgb(245, 245, 245));
            } else if (i == 2) {
                setPixel(image, bx + 2, pt.y(), qRgb(255, 255, 100));
                setPixel(image, bx - 2, pt.y(), qRgb(255, 255, 100));
            }
            c[i] += i == 1 ? -1 : 1;
        }
    }
}

void drawBoltSecondPass(QImage& image, const Bolt& bolt, const std::function<bool()>& keepGoing)
{
    const int rows = static_cast<int>(bolt.points.size()) - 1;
    // These offsets must change exactly as in the first pass, or the white would miss the branches
    // already drawn.
    int c[3] = {0, 0, 0};
    for (int r = bolt.startRow; r <= rows; ++r) {
        const QPoint pt = bolt.points[static_cast<std::size_t>(r)];
        setPixel(image, pt.x(), pt.y(), qRgb(255, 255, 255));
        for (int i = 0; i < 3; ++i) {
            if (!bolt.branches[static_cast<std::size_t>(i)] || r < branchStartRow(i, rows))
                continue;
            setPixel(image, pt.x() + c[i], pt.y(), qRgb(255, 255, 255));
            c[i] += i == 1 ? -1 : 1;
        }
        if (keepGoing && !keepGoing())
            return;
    }
}

} // namespace morvena
