#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>

#include <mutex>

namespace morvena {

// ---- Transparent paste ----

// A pixel whose red, green and blue are all 246 or more counts as the white ground of a figure.
bool isNearWhite(QRgb rgb);

// Pastes `source` onto `target` with its top-left corner at (posX, posY), leaving out the
// near-white pixels of the source, so that a figure drawn on white lands without its ground. A
// source in premultiplied ARGB (a figure drawn on a transparent ground: figureAt, overlayAt) is
// laid over the target by its alpha instead: its ground leaves the target as it was and its edges
// blend into it. Positions are the pictures' own pixels, whatever device pixel ratio they carry.
// Only target pixels inside the target change; a figure placed far right on a wide screen lands
// whole (no fixed plane of 600 pixels cuts it). While no picture
// show is running (`showRunning` false) the paste is cut short after the first row of each
// column: only the source's top row lands, at row posY. Shows the hourglass while it works.
void doTransition(QImage& target, const QImage& source, int posX = 0, int posY = 0, bool showRunning = true);

// The background of a title picture for a uniform `r` in [0, 1): 2 to 16 one share each, 17 two
// shares; never picture 1, which is the trident. The intro and the pratyahara tool choose alike.
int titleBackgroundIndex(double r);

// ---- Picture store ----

// The pictures several windows share, each made once on first use and copied by the callers:
// the figure pasted by the intro and the pratyahara tool, the intro's overlay and its sixteen
// backgrounds, and the two pictures of the side panels. They are drawn by the program itself, each
// when it is first asked for. Used from the GUI thread only, but for the tall strip and the
// overlay and backgrounds, which any thread may ask for (the browser draws its first title strip
// over the strip on a thread of its own; the intro stretches its background on one).
class frmImages {
public:
    static const frmImages& instance();

    static constexpr int kSplashCount = 17;
    static QSize splashSize(int index); // 1 to 17; an empty size outside

    // The figure on a white ground, 100 × 122.
    const QImage& pbShiva() const;
    // 1: the overlay on a white ground, 300 × 300; 2 to 17: the backgrounds. Null outside 1 to 17.
    QImage imgLSplash(int index) const;
    // The figure (100 × 122) and the overlay (300 × 300) on a transparent ground, for a screen of
    // `ratio` device pixels a pixel: drawn at that many pixels a pixel, with the ratio set, so
    // that they land with clean edges on any picture.
    static QImage figureAt(double ratio);
    static QImage overlayAt(double ratio);
    // Background `index` (2 to 17) as it shows stretched to `size` pixels, drawn at that size with
    // clean edges; with a valid `part`, only its top-left part of that size (clipped to `size`).
    // Null outside 2 to 17. Any thread may call it.
    static QImage backgroundAt(int index, QSize size, QSize part = QSize());

    // The tall strip of the side panels, 85 × 639.
    const QImage& imgDum() const;
    // The small picture at the top of the side panels, 72 × 62.
    const QImage& imgPnl() const;

private:
    frmImages();
    mutable QImage shiva_;
    mutable std::once_flag splashOnce_[kSplashCount];
    mutable QImage splash_[kSplashCount];
    mutable std::once_flag dumOnce_;
    mutable QImage dum_;
    mutable QImage pnl_;
};

} // namespace morvena
