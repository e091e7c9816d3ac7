#pragma once

// The flying trident's shape and flight: the window region cut from its picture (every
// background pixel cut away), the region as bytes and back, and the arithmetic of the flight.

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRegion>

#include <optional>

class QWidget;

namespace morvena {

// A background pixel: red, green and blue all 245 or more. (Comparing the colour as one number
// would also cut away every pixel whose blue alone is high, pure blue included.)
bool isRegionBackground(QRgb rgb);

// One window region, built from a picture or from its bytes, written out as bytes, applied to a
// widget as its mask.
class cRegion {
public:
    // The picture without its background: for every row, the runs of background pixels cut out of
    // the picture's rectangle. A null picture leaves the held region as it was.
    void RegionFromPicture(const QImage& source);
    // The region as bytes: a 32-byte header (header size 32, type 1, the number of rectangles,
    // their byte count, the bounding rectangle) and the rectangles (left, top, right, bottom,
    // right and bottom excluded), each number 32-bit little-endian. Empty for no region.
    QByteArray RegionToArray() const;
    // The region from such bytes; false, with the held region unchanged, for bytes that are not a
    // whole, consistent region.
    bool RegionFromArray(const QByteArray& bytes);
    cRegion Clone() const;
    // Shapes the widget: only the region's pixels show.
    void Apply(QWidget* widget) const;

    const QRegion& region() const { return region_; }
    bool empty() const { return region_.isEmpty(); }

private:
    QRegion region_;
};

// The flight: a step in twips from the speed (speed + 3.5, halves to even: 4 and 5 give 8, 6 gives
// 10, 0 gives 4), the speed from the screen height in twips (below 10000: 4, below 12000: 5,
// otherwise 6, the fastest, also for screens 15000 twips and taller).
int tridentStep(int speed);
int tridentSpeed(int screenHeightTwips);

inline constexpr int kFlightLowestTop = 2625;         // the flight goes on while the top is at least this
inline constexpr QPoint kTridentRest{2280, 2650};    // twips: where the trident comes to rest
inline constexpr QPoint kTridentPicture{150, 175};  // pixels: where the landed trident is painted
inline constexpr int kFlightMoveMs = 1;               // one move every millisecond of the flight

// The number of moves from the bottom of a screen `screenHeightTwips` high to the resting place,
// and the place (twips) of move k (0 first): it climbs the 45-degree line left = top − 385.
int flightMoves(int screenHeightTwips, int step);
QPoint flightPosition(int screenHeightTwips, int step, int move);

} // namespace morvena
