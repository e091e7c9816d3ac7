#pragma once

// The fifteen picture transitions of the intro: wipes, closing and opening doors, a line dissolve,
// two combs, a roll, blinds and six sweeps through a mask. Each turns a destination picture into a
// new picture frame by frame. Nothing waits here: step() draws the frame due at a given time and
// the caller (the intro's state machine) decides when to call it again, and stops the effect when
// the show-running flag is cleared. Pixel writes stay inside the destination.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

namespace morvena {

// A uniform random number in [0, 1).
using Random = std::function<double()>;

enum class TransKind { Wipe, CloseDoors, OpenDoors, Dissolve, CombReveal, CombSlide, Roll, Blinds, MaskSweep };

struct TransParams {
    TransKind kind = TransKind::Wipe;
    int direction = 0;  // 1, 2, 4 or 8; its meaning depends on the effect
    int step = 7;       // pixels a frame, or lines a frame for the dissolve and the sweeps
    int stripWidth = 1; // comb strips, blind bands
    bool alternate = true;
    int delayMs = 0;    // least time between two frames
    int maskKind = 0;   // 1 to 6 for the mask sweeps
};

// The dispatcher's choice for an effect number: 1 and 2 the doors, 4 the dissolve, 5 and 6 the
// combs, 7 the roll, 8 the blinds, 9 to 14 the mask sweeps, every other number (0, 3, 15 …) a
// wipe; directions and the strip width drawn from `rnd`.
TransParams transParamsFor(int effect, const Random& rnd);

// One block copy of a frame: the destination rectangle `rect` from the new (or old) picture at
// `from`.
struct TransCopy {
    QRect rect;
    QPoint from;
    bool fromOld = false;
    bool operator==(const TransCopy&) const = default;
};

// The block copies of the frame with progress `s` of an effect drawn by copies (every kind but the
// dissolve and the mask sweeps), for a destination `w` × `h`. `rollPhase` is 1 or 2 for the roll.
std::vector<TransCopy> transFrameCopies(const TransParams& p, int s, int w, int h, int rollPhase = 1);

// Copies `rect` of `dst` from `src` at `from`, clipped to both pictures.
void blitRect(QImage& dst, const QRect& rect, const QImage& src, QPoint from);

class PictureTransition {
public:
    PictureTransition() = default;
    ~PictureTransition();
    PictureTransition(const PictureTransition&) = delete;
    PictureTransition& operator=(const PictureTransition&) = delete;

    // Starts an effect turning `dest` into `newPic` (the roll also reads `oldPic`). The pictures
    // must outlive the run. False, with nothing drawn, while another effect runs: effects do not
    // nest.
    bool start(const TransParams& p, QImage* dest, const QImage* newPic, const QImage* oldPic, std::int64_t now,
               const Random& rnd);
    // Draws what is due at `now`: a frame, or the final copy of the whole new picture once the
    // effect's end test holds. False once the effect has ended.
    bool step(std::int64_t now);
    // The show was stopped: the effect ends with the frames drawn so far and no final copy (the
    // roll still draws one frame of its second phase).
    void abandon();

    bool running() const { return running_; }
    std::int64_t dueMs() const;
    int progress() const { return s_; }
    int framesDrawn() const { return frames_; }
    // True while any effect runs.
    static bool anyRunning();

private:
    void drawFrame();
    bool endTest() const;
    void finish(bool finalCopy);
    void maskFrame();
    void maskCombine();

    TransParams p_;
    QImage* dest_ = nullptr;
    const QImage* new_ = nullptr;
    const QImage* old_ = nullptr;
    int w_ = 0, h_ = 0;
    int s_ = 0;
    int frames_ = 0;
    bool running_ = false;
    int rollPhase_ = 1;
    // Dissolve
    std::vector<int> order_;
    int taken_ = 0;
    // Mask sweeps
    QImage mask_; // (w + 2) × (h + 2), one byte a pixel, offset by one pixel
    int p_pos_ = 0, phase_ = 0, c_ = 0;
    bool finished_ = false;
};

} // namespace morvena
