#pragma once

// The lightning of the intro: a bolt zig-zags down the picture from its start row to the bottom,
// with up to three branches, over a picture brightened for the flash. Pure drawing on QImage;
// the intro's state machine times the passes, the pauses and the thunder.

#include "intro/picture_transitions.h" // Random

#include <QImage>
#include <QPoint>
#include <QRgb>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace morvena {

// Adds `delta` to the red, green and blue of every pixel, each clamped to 0 to 255.
void brightenDIB(QImage& image, int delta);

// `source` brightened as brightenDIB does, written into `dest`: its memory is used again when it
// is the only picture holding it and has the source's size and format, else it becomes a new
// picture. A flash a strike then neither copies the picture first nor takes new memory.
void brightenInto(QImage& dest, const QImage& source, int delta);

struct Bolt {
    int startRow = 1;
    std::vector<QPoint> points;         // entry r: the bolt's column on row r (0 to rows)
    std::array<bool, 3> branches{};     // which of the three branches this strike draws
};

// The bolt of one strike on a screen `rows` pixels high and `widthTwips` wide: the first strike
// starts on row 180 at 2300 twips, the others on row 1 at a random place between a fifth and seven
// tenths of the width. Runs of 3 to 12 rows go one way a pixel a row, with a little jitter.
Bolt makeBolt(int rows, double widthTwips, double twipsPerPixel, bool firstStrike, const Random& rnd);

// The core of the bolt on a row whose column is x: (column, colour) in the order they are set,
// later ones over earlier ones: five pixels wide on even columns, seven on odd ones.
std::vector<std::pair<int, QRgb>> boltCorePixels(int x);

// The row on which branch i (0 to 2) starts: below a quarter, a half and three quarters of the
// rows.
int branchStartRow(int branch, int rows);

// The first pass: the core and the branches, drawn over the brightened picture.
void drawBoltFirstPass(QImage& image, const Bolt& bolt);
// The second pass, in white; `keepGoing` is asked after every row and ends the pass when false.
void drawBoltSecondPass(QImage& image, const Bolt& bolt, const std::function<bool()>& keepGoing);

} // namespace morvena
