#include "controls/frm_images.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/busy_cursor.h"

namespace morvena {

int titleBackgroundIndex(double r)
{
    r = std::clamp(r, 0.0, std::nextafter(1.0, 0.0));
    const int n = static_cast<int>(std::floor(17 * r)) + 1;
    return n == 1 ? 17 : n;
}

namespace {

// The test itself, which the paste's loop takes in; a call of the exported isNearWhite stays a
// call (another library may stand in for it), and the loop then runs a pixel at a time.
inline bool nearWhite(QRgb c)
{
    return qRed(c) >= 246 && qGreen(c) >= 246 && qBlue(c) >= 246;
}

} // namespace

bool isNearWhite(QRgb c)
{
    return nearWhite(c);
}

void doTransition(QImage& target, const QImage& source, int posX, int posY, bool showRunning)
{
    if (target.isNull())
        return;
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32 &&
        target.format() != QImage::Format_ARGB32_Premultiplied)
        target = target.convertToFormat(QImage::Format_RGB32);
    if (source.isNull())
        return;
    const bool blend = source.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage src = blend ? source : source.convertToFormat(QImage::Format_RGB32);
    // The passes stop after the first row of each column when no show runs.
    const int rows = showRunning ? src.height() : std::min(1, src.height());
    // The columns of the source that land inside the target.
    const int firstX = std::max(0, -posX);
    const int endX = std::min(src.width(), target.width() - posX);
    if (firstX >= endX)
        return;
    BusyCursor busy;
    // Row by row over the scan lines: every pasted pixel is opaque in all three formats the
    // target may have.
    for (int y = 0; y < rows; ++y) {
        const int ty = posY + y;
        if (ty < 0 || ty >= target.height())
            continue;
        const QRgb* from = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(target.scanLine(ty)) + posX;
        if (blend) {
            // Source over target: the target keeps 255 − alpha of itself under each pixel.
            for (int x = firstX; x < endX; ++x) {
                const QRgb c = from[x];
                const int keep = 255 - qAlpha(c);
                if (keep == 255 || nearWhite(c))
                    continue;
                const QRgb d = to[x];
                auto mix = [keep](int s, int t) { return s + (t * keep + 127) / 255; };
                to[x] = qRgb(mix(qRed(c), qRed(d)), mix(qGreen(c), qGreen(d)), mix(qBlue(c), qBlue(d)));
            }
            continue;
        }
        // Every pixel of the row is written, the near-white ones with what they had: a loop
        // without branches, which the compiler runs several pixels at a time.
        for (int x = firstX; x < endX; ++x) {
            const QRgb c = from[x];
            to[x] = nearWhite(c) ? to[x] : 0xFF000000u | (c & 0x00FFFFFFu);
        }
    }
}

namespace {

constexpr std::array<QSize, frmImages::kSplashCount> kSplashSizes{{
    {300, 300}, {500, 335}, {500, 337}, {500, 336}, {499, 352}, {517, 346}, {446, 296}, {500, 341}, {550, 343},
    {500, 342}, {500, 299}, {400, 369}, {500, 338}, {440, 263}, {500, 329}, {500, 330}, {500, 331},
}};

QImage whiteCanvas(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// A picture of `size` pixels for a screen of `ratio` device pixels a pixel, transparent.
QImage clearCanvas(QSize size, double ratio)
{
    QImage img(std::max(1, static_cast<int>(std::ceil(size.width() * ratio))),
               std::max(1, static_cast<int>(std::ceil(size.height() * ratio))), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setDevicePixelRatio(ratio);
    return img;
}

// A trident with a small drum tied below its prongs, in a box of 100 × 122.
void paintFigure(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor steel(40, 40, 90);
    p.setPen(Qt::NoPen);
    p.setBrush(steel);
    p.drawRect(QRectF(47, 38, 6, 80)); // shaft
    QPainterPath prongs;
    prongs.moveTo(50, 4); // middle prong
    prongs.lineTo(55, 24);
    prongs.lineTo(53, 40);
    prongs.lineTo(47, 40);
    prongs.lineTo(45, 24);
    prongs.closeSubpath();
    // The side prongs curve up from a crossbar.
    prongs.moveTo(22, 14);
    prongs.cubicTo(20, 34, 34, 44, 50, 44);
    prongs.lineTo(50, 38);
    prongs.cubicTo(38, 38, 28, 32, 27, 22);
    prongs.closeSubpath();
    prongs.moveTo(78, 14);
    prongs.cubicTo(80, 34, 66, 44, 50, 44);
    prongs.lineTo(50, 38);
    prongs.cubicTo(62, 38, 72, 32, 73, 22);
    prongs.closeSubpath();
    p.drawPath(prongs);
    // The drum: two cones meeting at the waist, with its cord.
    p.setBrush(QColor(150, 60, 20));
    p.drawPolygon(QPolygonF({QPointF(36, 50), QPointF(64, 50), QPointF(52, 61), QPointF(64, 72), QPointF(36, 72),
                             QPointF(48, 61)}));
    p.setPen(QPen(QColor(200, 40, 40), 2));
    p.drawLine(QPointF(36, 61), QPointF(28, 80));
    p.drawLine(QPointF(64, 61), QPointF(72, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QPointF(28, 81), 3, 3);
    p.drawEllipse(QPointF(72, 81), 3, 3);
}

QImage drawFigure()
{
    QImage img = whiteCanvas(100, 122);
    QPainter p(&img);
    paintFigure(p);
    return img;
}

// A lotus of sixteen petals round a sun disc, in a box of 300 × 300.
void paintOverlay(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(150, 150);
    for (int ring = 0; ring < 2; ++ring) {
        const int petals = 16;
        const double len = ring == 0 ? 140 : 100;
        const QColor col = ring == 0 ? QColor(200, 80, 20) : QColor(230, 150, 30);
        p.setBrush(col);
        p.setPen(QPen(QColor(120, 30, 10), 1.5));
        for (int i = 0; i < petals; ++i) {
            p.save();
            p.rotate(360.0 / petals * i + (ring ? 360.0 / petals / 2 : 0));
            QPainterPath petal;
            petal.moveTo(0, 0);
            petal.cubicTo(len * 0.22, -len * 0.35, len * 0.12, -len * 0.8, 0, -len);
            petal.cubicTo(-len * 0.12, -len * 0.8, -len * 0.22, -len * 0.35, 0, 0);
            p.drawPath(petal);
            p.restore();
        }
    }
    QRadialGradient sun(0, 0, 60);
    sun.setColorAt(0, QColor(255, 230, 90));
    sun.setColorAt(1, QColor(220, 110, 20));
    p.setBrush(sun);
    p.setPen(QPen(QColor(120, 30, 10), 2));
    p.drawEllipse(QPointF(0, 0), 58, 58);
}

QImage drawOverlay()
{
    QImage img = whiteCanvas(300, 300);
    QPainter p(&img);
    paintOverlay(p);
    return img;
}

// A landscape in the colours of one time of day: sky, sun, two ranges of hills, water, drawn over
// `size` pixels of the painter's; the hills' edges take a point every `step` of them.
void paintBackground(QPainter& p, int index, QSize size, double step)
{
    struct Palette {
        QColor skyTop, skyLow, sun, far, near, water;
    };
    static const std::array<Palette, 4> palettes{{
        {{20, 40, 110}, {240, 140, 60}, {255, 220, 120}, {90, 60, 100}, {40, 30, 60}, {60, 80, 130}},
        {{60, 130, 210}, {190, 225, 245}, {255, 250, 210}, {90, 130, 110}, {40, 90, 60}, {70, 120, 170}},
        {{110, 30, 50}, {250, 170, 90}, {255, 240, 180}, {120, 60, 60}, {60, 25, 30}, {150, 80, 70}},
        {{10, 10, 40}, {60, 60, 130}, {235, 235, 255}, {40, 40, 80}, {15, 15, 40}, {30, 40, 90}},
    }};
    const Palette& pal = palettes[static_cast<std::size_t>(index % 4)];
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    QLinearGradient sky(0, 0, 0, h * 0.7);
    sky.setColorAt(0, pal.skyTop);
    sky.setColorAt(1, pal.skyLow);
    p.fillRect(QRectF(0, 0, w, h), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.sun);
    const double sunX = w * (0.2 + 0.6 * ((index * 37) % 100) / 100.0);
    p.drawEllipse(QPointF(sunX, h * 0.35), h * 0.08, h * 0.08);
    auto ridge = [&](double base, double amp, double freq, double phase, const QColor& c) {
        QPainterPath path;
        path.moveTo(0, h);
        auto heightAt = [&](double x) {
            return base - amp * (0.6 * std::sin(x * freq + phase) + 0.4 * std::sin(x * freq * 2.7 + phase * 1.3));
        };
        for (int i = 0; i * step < w; ++i)
            path.lineTo(i * step, heightAt(i * step));
        path.lineTo(w, heightAt(w));
        path.lineTo(w, h);
        path.closeSubpath();
        p.setBrush(c);
        p.drawPath(path);
    };
    ridge(h * 0.62, h * 0.12, 0.011 + index * 0.0007, index * 0.9, pal.far);
    ridge(h * 0.74, h * 0.08, 0.019 + index * 0.0005, index * 1.7, pal.near);
    QLinearGradient water(0, h * 0.82, 0, h);
    water.setColorAt(0, pal.water);
    water.setColorAt(1, pal.water.darker(160));
    p.fillRect(QRectF(0, h * 0.82, w, h * 0.18), water);
}

QImage drawBackground(int index, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    paintBackground(p, index, size, 4);
    return img;
}

// The side panels' tall strip: a deep red band with a column of small lotus marks.
QImage drawStrip()
{
    QImage img(85, 639, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 85, 0);
    g.setColorAt(0, QColor(110, 20, 20));
    g.setColorAt(0.5, QColor(170, 50, 30));
    g.setColorAt(1, QColor(110, 20, 20));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(240, 190, 80), 2));
    p.drawLine(8, 0, 8, 639);
    p.drawLine(77, 0, 77, 639);
    p.setBrush(QColor(240, 190, 80));
    p.setPen(Qt::NoPen);
    for (int y = 30; y < 639; y += 60) {
        p.drawEllipse(QPointF(42.5, y), 9, 9);
        p.drawEllipse(QPointF(42.5, y + 20), 3, 3);
    }
    return img;
}

// The side panels' small picture: a sun over a saffron ground.
QImage drawPanelPicture()
{
    QImage img(72, 62, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 62);
    g.setColorAt(0, QColor(250, 200, 90));
    g.setColorAt(1, QColor(200, 90, 30));
    p.fillRect(img.rect(), g);
    p.setBrush(QColor(150, 30, 20));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(36, 31), 16, 16);
    p.setPen(QPen(QColor(150, 30, 20), 2));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        p.drawLine(QPointF(36 + 19 * std::cos(a), 31 + 19 * std::sin(a)), QPointF(36 + 26 * std::cos(a), 31 + 26 * std::sin(a)));
    }
    return img;
}

} // namespace

QSize frmImages::splashSize(int index)
{
    if (index < 1 || index > kSplashCount)
        return {};
    return kSplashSizes[static_cast<std::size_t>(index - 1)];
}

QImage frmImages::figureAt(double ratio)
{
    QImage img = clearCanvas(QSize(100, 122), ratio);
    QPainter p(&img);
    paintFigure(p);
    return img;
}

QImage frmImages::overlayAt(double ratio)
{
    QImage img = clearCanvas(QSize(300, 300), ratio);
    QPainter p(&img);
    paintOverlay(p);
    return img;
}

QImage frmImages::backgroundAt(int index, QSize size, QSize part)
{
    const QSize nominal = splashSize(index);
    if (index < 2 || nominal.isEmpty() || size.isEmpty())
        return {};
    QImage img(part.isValid() ? part.boundedTo(size).expandedTo(QSize(1, 1)) : size, QImage::Format_RGB32);
    QPainter p(&img);
    // The stored picture's own drawing, scaled to the size: its hills take a point every four of
    // the new pixels.
    const double sx = size.width() / static_cast<double>(nominal.width());
    const double sy = size.height() / static_cast<double>(nominal.height());
    p.scale(sx, sy);
    paintBackground(p, index, nominal, 4 / std::max(1.0, sx));
    return img;
}

frmImages::frmImages() = default;

const frmImages& frmImages::instance()
{
    static const frmImages store;
    return store;
}

// Each picture is drawn the first time a caller asks for it, so that start-up draws only the ones
// the browser shows.
const QImage& frmImages::pbShiva() const
{
    if (shiva_.isNull())
        shiva_ = drawFigure();
    return shiva_;
}

QImage frmImages::imgLSplash(int index) const
{
    if (index < 1 || index > kSplashCount)
        return {};
    const auto k = static_cast<std::size_t>(index - 1);
    std::call_once(splashOnce_[k], [this, index, k] {
        splash_[k] = index == 1 ? drawOverlay() : drawBackground(index, splashSize(index));
    });
    return splash_[k];
}

const QImage& frmImages::imgDum() const
{
    std::call_once(dumOnce_, [this] { dum_ = drawStrip(); });
    return dum_;
}

const QImage& frmImages::imgPnl() const
{
    if (pnl_.isNull())
        pnl_ = drawPanelPicture();
    return pnl_;
}

} // namespace morvena
