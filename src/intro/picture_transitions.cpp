/*
 * Turns one picture into another, frame by frame, inside a destination picture. A caller gets an
 * effect's numbers from transParamsFor, hands them to start and then calls step until it returns
 * false. Most effects are a list of rectangles from transFrameCopies that blitRect copies; the
 * dissolve copies single rows or columns in shuffled order, and the mask sweeps paint a growing
 * white area through which the new picture shows. When an effect runs to its end, a copy of the
 * whole new picture fills whatever the frames left out. Only one effect runs at a time, guarded by
 * a flag that finish or the destructor clears.
 */
#include "intro/picture_transitions.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace morvena {
namespace {

// Effects share these: one runs at a time, and the next frame of any effect is timed from the
// last frame any effect drew.
bool transBusy = false;
// start leaves this alone, so an effect's first frame also keeps its delay from the last frame of
// the effect before it.
std::int64_t transLastTick = 0;

int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

int randDir2(const Random& rnd) { return static_cast<int>(rnd() * 2) + 1 == 1 ? 1 : 2; }

// The clamp keeps the index inside the table even if the source returns exactly 1.
int randDir4(const Random& rnd)
{
    static constexpr int dirs[4] = {1, 2, 4, 8};
    return dirs[std::clamp(static_cast<int>(rnd() * 4), 0, 3)];
}

} // namespace

TransParams transParamsFor(int effect, const Random& rnd)
{
    TransParams p;
    p.delayMs = 0;
    // Drawn for every effect, even those that don't use it, and before the direction, so a given
    // random sequence always yields the same parameters. The range is 1 to 25; blinds replace it
    // with 12.
    p.stripWidth = static_cast<int>(rnd() * 25) + 1;
    switch (effect) {
    case 1:
        p.kind = TransKind::CloseDoors, p.step = 7, p.direction = randDir2(rnd);
        break;
    case 2:
        p.kind = TransKind::OpenDoors, p.step = 7, p.direction = randDir2(rnd);
        break;
    case 4:
        p.kind = TransKind::Dissolve, p.step = 10, p.direction = randDir2(rnd);
        break;
    case 5:
        p.kind = TransKind::CombReveal, p.step = 6, p.direction = randDir2(rnd), p.alternate = true;
        break;
    case 6:
        p.kind = TransKind::CombSlide, p.step = 6, p.direction = randDir2(rnd), p.alternate = true;
        break;
    case 7:
        p.kind = TransKind::Roll, p.step = 9, p.direction = randDir4(rnd);
        break;
    case 8:
        // With a step of 2 and strips of 12, the frames have s = 0, 2, 4, 6, 8 and 10, and the
        // seventh due step makes the final copy: 450 ms from first frame to last at 75 ms each.
        p.kind = TransKind::Blinds, p.step = 2, p.direction = randDir4(rnd), p.stripWidth = 12, p.delayMs = 75;
        break;
    case 9: case 10: case 11: case 12: case 13: case 14:
        p.kind = TransKind::MaskSweep, p.step = 70, p.maskKind = effect - 8;
        break;
    default:
        p.kind = TransKind::Wipe, p.step = 7, p.direction = randDir4(rnd);
        break;
    }
    return p;
}

// Works out one frame from s alone, without regard to what earlier frames drew, so rectangles grow
// from their starting edge and cover the same ground again. The copies must be carried out in the
// order listed, as a later one may lie over an earlier one. Rectangles may reach past the picture,
// since blitRect clips them.
std::vector<TransCopy> transFrameCopies(const TransParams& p, int s, int w, int h, int rollPhase)
{
    std::vector<TransCopy> out;
    // A source point of (-1, -1) stands for the rectangle's own place, so the new picture appears
    // where it will stay.
    auto put = [&out](int x, int y, int cw, int ch, QPoint from = QPoint(-1, -1), bool old = false) {
        out.push_back({QRect(x, y, cw, ch), from == QPoint(-1, -1) ? QPoint(x, y) : from, old});
    };
    const int d = p.direction;
    switch (p.kind) {
    case TransKind::Wipe:
        if (d == 1) put(0, 0, w, s);
        else if (d == 2) put(0, h - s, w, s);
        else if (d == 4) put(0, 0, s, h);
        else if (d == 8) put(w - s, 0, s, h);
        break;
    case TransKind::CloseDoors:
        if (d == 1) put(0, 0, w, s), put(0, h - s, w, s);
        else if (d == 2) put(0, 0, s, h), put(w - s, 0, s, h);
        break;
    case TransKind::OpenDoors: {
        // For a height of 767 the middle is row 384. With a step of 7 the last drawn frame has s =
        // 378 and covers rows 6 to 761; the final copy adds the rest.
        const int half = roundEven((d == 1 ? h : w) / 2.0);
        if (d == 1) put(0, half - s, w, s), put(0, half, w, s);
        else if (d == 2) put(half - s, 0, s, h), put(half, 0, s, h);
        break;
    }
    case TransKind::CombReveal:
    case TransKind::CombSlide: {
        // A strip width of 0 would keep t from advancing and the loop from ending.
        const int sw = std::max(1, p.stripWidth);
        const bool slide = p.kind == TransKind::CombSlide;
        bool f = p.alternate;
        const int limit = d == 1 ? w : h;
        for (int t = 0; t <= limit; t += sw) {
            if (d == 1) {
                // A sliding strip takes its source from the opposite end: with s = 6 its top six
                // rows show the new picture's last six, so the strip seems to move down into
                // place. A revealed strip is copied from where it lies.
                if (f) put(t, 0, sw, s, slide ? QPoint(t, h - s) : QPoint(t, 0));
                else put(t, h - s, sw, s, slide ? QPoint(t, 0) : QPoint(t, h - s));
            } else {
                if (f) put(0, t, s, sw, slide ? QPoint(w - s, t) : QPoint(0, t));
                else put(w - s, t, s, sw, slide ? QPoint(0, t) : QPoint(w - s, t));
            }
            f = !f;
        }
        break;
    }
    case TransKind::Roll:
        // In direction 1 the old picture moves up by s while a strip of the new one follows at the
        // bottom. In the second phase s falls again and the new picture rises from row s to row 0,
        // covering the old.
        if (rollPhase == 1) {
            if (d == 1) put(0, 0, w, h - s, QPoint(0, s), true), put(0, h - s, w, s, QPoint(0, h - 2 * s));
            else if (d == 2) put(0, s, w, h - s, QPoint(0, 0), true), put(0, 0, w, s, QPoint(0, s));
        } else {
            if (d == 1) put(0, 0, w, s, QPoint(0, s), true), put(0, s, w, h - s, QPoint(0, 0));
            else if (d == 2) put(0, s, w, h - s, QPoint(0, 0), true), put(0, 0, w, h - s, QPoint(0, s));
        }
        break;
    case TransKind::Blinds: {
        const int b = std::max(1, p.stripWidth);
        if (d < 4) {
            for (int y = 0; y <= h; y += b)
                d == 1 ? put(0, y, w, s) : put(0, y + b - s, w, s);
        } else {
            for (int x = 0; x <= w; x += b)
                d == 4 ? put(x, 0, s, h) : put(x + b - s, 0, s, h);
        }
        break;
    }
    case TransKind::Dissolve:
    case TransKind::MaskSweep:
        break;
    }
    // Rectangles of no size copy nothing.
    std::erase_if(out, [](const TransCopy& c) { return c.rect.width() <= 0 || c.rect.height() <= 0; });
    return out;
}

void blitRect(QImage& dst, const QRect& rect, const QImage& src, QPoint from)
{
    if (dst.isNull() || src.isNull() || rect.isEmpty())
        return;
    // Clip the destination rectangle to both pictures, moving the source point with it.
    QRect r = rect.intersected(dst.rect());
    // Moves the source's bounds into destination coordinates, so one intersection removes whatever
    // the source can't supply.
    r = r.intersected(src.rect().translated(rect.topLeft() - from));
    if (r.isEmpty())
        return;
    // A rectangle starting at x = -5 loses five columns on the left, so its source point must move
    // five to the right as well.
    const QPoint s = from + (r.topLeft() - rect.topLeft());
    if (dst.format() == src.format() && dst.depth() == 32) {
        // The rows are reached through one pointer and stride per picture: the effects copy many
        // strips a pixel or a few wide, where a call per row (and one per narrow span) would cost
        // more than the copying.
        const qsizetype dstStride = dst.bytesPerLine() / 4;
        const qsizetype srcStride = src.bytesPerLine() / 4;
        // bits() detaches a shared destination once, before the pointer is used; asking again per
        // row would repeat that check.
        QRgb* to = reinterpret_cast<QRgb*>(dst.bits()) + r.top() * dstStride + r.left();
        const QRgb* from = reinterpret_cast<const QRgb*>(src.constBits()) + s.y() * srcStride + s.x();
        const int w = r.width();
        if (w <= 16) {
            for (int y = 0; y < r.height(); ++y, to += dstStride, from += srcStride)
                for (int x = 0; x < w; ++x)
                    to[x] = from[x];
        } else {
            const std::size_t bytes = static_cast<std::size_t>(w) * 4;
            for (int y = 0; y < r.height(); ++y, to += dstStride, from += srcStride)
                std::memcpy(to, from, bytes);
        }
        return;
    }
    // Pictures of other formats: the source's rectangle in the destination's format, copied
    // pixel for pixel whatever device pixel ratio either carries.
    QImage part = src.copy(QRect(s, r.size())).convertToFormat(dst.format());
    // With both ratios at 1 the painter's coordinates are device pixels, and nothing is scaled.
    part.setDevicePixelRatio(1);
    const qreal ratio = dst.devicePixelRatio();
    dst.setDevicePixelRatio(1);
    {
        QPainter painter(&dst);
        // Source mode replaces the pixels, alpha included, instead of blending over them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(r.topLeft(), part);
    }
    dst.setDevicePixelRatio(ratio);
}

// Clears the flag only for its own running effect; otherwise destroying an idle object would let a
// second effect start beside a running one.
PictureTransition::~PictureTransition()
{
    if (running_)
        transBusy = false;
}

bool PictureTransition::anyRunning() { return transBusy; }

std::int64_t PictureTransition::dueMs() const { return transLastTick + p_.delayMs; }

// Keeps the pointers, not copies, so the pictures must outlive the effect. Refuses while any
// effect is running, and then leaves this object unchanged. No frame is drawn here; the first
// comes from step.
bool PictureTransition::start(const TransParams& p, QImage* dest, const QImage* newPic, const QImage* oldPic,
                              std::int64_t now, const Random& rnd)
{
    if (transBusy || !dest || !newPic || dest->isNull())
        return false;
    p_ = p;
    dest_ = dest;
    new_ = newPic;
    old_ = oldPic;
    // maskCombine writes the destination's rows as QRgb, and blitRect has a fast path when the
    // formats match.
    if (dest_->format() != QImage::Format_RGB32)
        *dest_ = dest_->convertToFormat(QImage::Format_RGB32);
    w_ = dest_->width();
    h_ = dest_->height();
    s_ = 0;
    frames_ = 0;
    rollPhase_ = 1;
    finished_ = false;
    p_pos_ = phase_ = c_ = 0;
    taken_ = 0;
    (void)now;
    switch (p_.kind) {
    case TransKind::Dissolve: {
        const int n = p_.direction == 1 ? w_ : h_;
        // Holds 0 to n, one entry more than there are rows or columns. The value n lies outside
        // the picture and is clipped away, and the entry left at the end of the list isn't taken;
        // the final copy covers what that leaves undrawn.
        order_.resize(static_cast<std::size_t>(n) + 1);
        for (int k = 0; k <= n; ++k)
            order_[static_cast<std::size_t>(k)] = k;
        for (int pass = 0; pass < 3; ++pass)
            for (int j = 1; j <= n; ++j) {
                const int r = std::clamp(roundEven((rnd ? rnd() : 0.0) * n), 0, n);
                std::swap(order_[static_cast<std::size_t>(j)], order_[static_cast<std::size_t>(r)]);
            }
        break;
    }
    case TransKind::Roll:
        if (old_)
            blitRect(*dest_, QRect(0, 0, w_, h_), *old_, QPoint(0, 0));
        break;
    case TransKind::MaskSweep:
        // One pixel of border on each side lets lines begin or end at -1, or at the width or
        // height, just outside the picture.
        mask_ = QImage(w_ + 2, h_ + 2, QImage::Format_Grayscale8);
        mask_.fill(0);
        break;
    default:
        break;
    }
    running_ = true;
    transBusy = true;
    return true;
}

bool PictureTransition::endTest() const
{
    const int d = p_.direction;
    switch (p_.kind) {
    case TransKind::Wipe:
        return d < 4 ? s_ >= h_ : s_ >= w_;
    case TransKind::CloseDoors:
    case TransKind::OpenDoors:
        return s_ >= roundEven((d == 1 ? h_ : w_) / 2.0);
    case TransKind::Dissolve:
        return taken_ >= static_cast<int>(order_.size()) - 1;
    case TransKind::CombReveal:
    case TransKind::CombSlide:
        return d == 1 ? s_ >= h_ : s_ >= w_;
    // The frame at s = 0, which shows the new picture in place, is still drawn; the next
    // subtraction makes s negative and ends the roll.
    case TransKind::Roll:
        return rollPhase_ == 2 && s_ < 0;
    case TransKind::Blinds:
        return s_ >= p_.stripWidth;
    case TransKind::MaskSweep: {
        // For the growing disc c_ is a radius in pixels and the limit is half the diagonal: 640
        // for 1024 by 768. For the other masks it counts frames, and finished_ can end them
        // sooner.
        int limit = w_;
        if (p_.maskKind == 1)
            limit = 2 * w_ + 2 * h_;
        else if (p_.maskKind == 2)
            limit = roundEven(std::sqrt((w_ / 2.0) * (w_ / 2.0) + (h_ / 2.0) * (h_ / 2.0)));
        else if (p_.maskKind == 3)
            limit = w_ + h_;
        return c_ >= limit || finished_;
    }
    }
    return true;
}

void PictureTransition::finish(bool finalCopy)
{
    if (finalCopy)
        blitRect(*dest_, QRect(0, 0, w_, h_), *new_, QPoint(0, 0));
    running_ = false;
    transBusy = false;
    mask_ = QImage();
    order_.clear();
}

// Draws at most one frame a call, however late it comes, so a slow timer lengthens the effect
// rather than skipping frames. The end is tested before drawing, which makes the final copy a step
// of its own. Returns whether the effect is still running.
bool PictureTransition::step(std::int64_t now)
{
    if (!running_)
        return false;
    // A clock behind the last frame (another clock, or one set back) makes the frame due.
    if (now >= transLastTick && now < transLastTick + p_.delayMs)
        return true;
    if (endTest()) {
        finish(true);
        return false;
    }
    drawFrame();
    transLastTick = now;
    return running_;
}

void PictureTransition::abandon()
{
    if (!running_)
        return;
    if (p_.kind == TransKind::Roll && rollPhase_ == 1) {
        // The roll's second phase still draws its first frame.
        rollPhase_ = 2;
        for (const TransCopy& c : transFrameCopies(p_, s_, w_, h_, 2))
            blitRect(*dest_, c.rect, c.fromOld && old_ ? *old_ : *new_, c.from);
    }
    // No final copy: the destination stays as the last frame left it.
    finish(false);
}

void PictureTransition::drawFrame()
{
    ++frames_;
    switch (p_.kind) {
    case TransKind::Dissolve: {
        const int n = static_cast<int>(order_.size()) - 1;
        // The bound is inclusive, so a step of 10 copies eleven strips a frame. Of 1024 columns,
        // 93 frames take 1023; the next takes the last one, finds none left and finishes there.
        for (int k = 0; k <= p_.step; ++k) {
            if (taken_ >= n) {
                // finish empties order_, so nothing after it may read the list.
                finish(true);
                return;
            }
            const int v = order_[static_cast<std::size_t>(taken_++)];
            if (p_.direction == 1)
                blitRect(*dest_, QRect(v, 0, 1, h_), *new_, QPoint(v, 0));
            else
                blitRect(*dest_, QRect(0, v, w_, 1), *new_, QPoint(0, v));
        }
        return;
    }
    case TransKind::MaskSweep:
        maskFrame();
        maskCombine();
        ++c_;
        return;
    default:
        break;
    }
    for (const TransCopy& c : transFrameCopies(p_, s_, w_, h_, rollPhase_))
        blitRect(*dest_, c.rect, c.fromOld && old_ ? *old_ : *new_, c.from);
    if (p_.kind == TransKind::Roll) {
        // Phase two begins with the s that phase one ended on. At a height of 768 and a step of 9,
        // s climbs to 387, the first value at or over 384, and comes down from there.
        if (rollPhase_ == 1) {
            s_ += p_.step;
            const int half = (p_.direction == 4 || p_.direction == 8 ? w_ : h_) / 2;
            if (s_ >= half)
                rollPhase_ = 2;
        } else {
            s_ -= p_.step;
        }
        return;
    }
    s_ += p_.step;
}

namespace {

// A white line of the mask from a to b, its end point not painted (as the platform's line
// drawing does), in picture coordinates; the mask's pixel (0, 0) is the picture's (-1, -1).
// Pixels beyond the mask are left out.
class MaskPen {
public:
    explicit MaskPen(QImage& mask) : mask_(mask) {}
    // Bresenham's algorithm: err tells whether the next pixel lies across, down or diagonally.
    // Each pixel is checked against the mask, so a line may start or end outside it. A line whose
    // two ends coincide paints nothing.
    void drawLine(QPoint a, QPoint b)
    {
        int x = a.x() + 1, y = a.y() + 1;
        const int x1 = b.x() + 1, y1 = b.y() + 1;
        const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
        const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
        int err = dx + dy;
        const int w = mask_.width(), h = mask_.height();
        uchar* bits = mask_.bits();
        const qsizetype stride = mask_.bytesPerLine();
        while (x != x1 || y != y1) {
            if (x >= 0 && y >= 0 && x < w && y < h)
                bits[y * stride + x] = 255;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

private:
    QImage& mask_;
};

} // namespace

void PictureTransition::maskFrame()
{
    MaskPen p(mask_);
    const int w = w_;
    const int h = h_;
    const int n = p_.step;
    switch (p_.maskKind) {
    case 1: {
        const QPoint centre(roundEven(w / 2.0), roundEven(h / 2.0));
        // A hand turns clockwise about the centre, its tip running along the top, down the right
        // side, back along the bottom and up the left. Each frame draws n neighbouring lines.
        for (int e = 0; e < n; ++e) {
            if (!finished_) {
                QPoint to;
                int bound = 0;
                switch (phase_) {
                case 0: to = QPoint(p_pos_, -1), bound = w; break;
                case 1: to = QPoint(w, p_pos_), bound = h; break;
                case 2: to = QPoint(w - p_pos_, h), bound = w; break;
                default: to = QPoint(-1, h - p_pos_), bound = h; break;
                }
                p.drawLine(centre, to);
                if (p_pos_ > bound) {
                    p_pos_ = 0;
                    if (++phase_ > 3)
                        finished_ = true;
                }
            }
            ++p_pos_;
        }
        break;
    }
    case 2: {
        // The discs are concentric and grow: the frame's largest covers all its others.
        --c_;
        const int r = c_ + n - 1;
        const QPoint tl(roundEven(w / 2.0 - r), roundEven(h / 2.0 - r));
        const QPoint br(roundEven(w / 2.0 + r), roundEven(h / 2.0 + r));
        QPainter disc(&mask_);
        // The same shift by one pixel that MaskPen applies, so disc and lines share the picture's
        // coordinates.
        disc.translate(1, 1);
        disc.setPen(Qt::NoPen);
        disc.setBrush(Qt::white);
        disc.drawEllipse(QRect(tl, br));
        c_ += n;
        break;
    }
    case 3:
        // The hand turns about the top left corner, its tip first following the bottom edge to the
        // right, then the right edge upwards.
        for (int e = 0; e < n; ++e) {
            if (!finished_) {
                if (phase_ == 0 && p_pos_ > w) {
                    p_pos_ = 0;
                    phase_ = 1;
                }
                if (phase_ == 1 && p_pos_ > h) {
                    p_pos_ = 0;
                    finished_ = true;
                }
                if (!finished_)
                    p.drawLine(QPoint(0, 0), phase_ == 0 ? QPoint(p_pos_, h) : QPoint(w, h - p_pos_));
            }
            ++p_pos_;
        }
        break;
    case 4:
        for (int e = 0; e < n && !finished_; ++e) {
            ++p_pos_;
            // The 1 makes up for the unpainted end point. Halfway across 1024 by 768, yy is 385,
            // so the upper line fills rows 0 to 384 and meets the lower one at the diagonal.
            const int yy = roundEven(static_cast<double>(p_pos_) / std::max(1, w) * h + 1);
            if (p_pos_ >= w)
                finished_ = true;
            p.drawLine(QPoint(p_pos_, 0), QPoint(p_pos_, yy));
            p.drawLine(QPoint(w - p_pos_, h), QPoint(w - p_pos_, h - yy));
        }
        break;
    case 5:
        for (int e = 0; e < n && !finished_; ++e) {
            if (p_pos_ >= w)
                finished_ = true;
            // Both lines start on the diagonal from top right to bottom left and move apart, one
            // to the top left corner, the other to the bottom right.
            const int yy = roundEven(static_cast<double>(p_pos_) / std::max(1, w) * h);
            p.drawLine(QPoint(w - p_pos_, -1), QPoint(-1, h - yy));
            p.drawLine(QPoint(w, yy), QPoint(p_pos_, h));
            ++p_pos_;
        }
        break;
    default:
        for (int e = 0; e < n && !finished_; ++e) {
            if (p_pos_ >= w)
                finished_ = true;
            // Two hands start on the other diagonal and turn about opposite corners, each sweeping
            // one of the triangles beside it.
            p.drawLine(QPoint(0, 0), QPoint(w - p_pos_, h));
            p.drawLine(QPoint(w, h), QPoint(p_pos_, -1));
            ++p_pos_;
        }
        break;
    }
}

// Every pixel the mask has ever turned white shows the new picture; the others keep what the
// destination holds.
void PictureTransition::maskCombine()
{
    const int w = std::min(w_, new_->width());
    const int h = std::min(h_, new_->height());
    const bool same = new_->format() == QImage::Format_RGB32 || new_->format() == QImage::Format_ARGB32;
    const QImage conv = same ? QImage() : new_->convertToFormat(QImage::Format_RGB32);
    const QImage& src = same ? *new_ : conv;
    for (int y = 0; y < h; ++y) {
        // Skips the mask's border: picture pixel (0, 0) is mask pixel (1, 1).
        const uchar* m = mask_.constScanLine(y + 1) + 1;
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(dest_->scanLine(y));
        for (int x = 0; x < w; ++x)
            if (m[x])
                d[x] = s[x];
    }
}

} // namespace morvena
