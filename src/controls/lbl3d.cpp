/*
 * Paints one caption three times at offsets taken from fixed tables and reports mouse activity
 * over the text copy. Style, alignment, border and size changes pass through layoutLayers, which
 * looks up the offsets, computes the bevel and schedules a repaint. Both results stay in twips in
 * offsets_ and frame_; paintEvent and the mouse handlers convert them with the dpi of the moment.
 * A press records in pressedOnText_ whether it hit the text copy, and the release depends on that
 * flag.
 */
#include "controls/lbl3d.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/twips.h"

namespace morvena {

namespace {

// A copy whose pair equals the text pair lies exactly beneath the text, which is painted last. So
// style 0 without a border (all 30) looks flat, while style 1 shows the shade 15 twips up and left
// of the text and hides the shadow.
struct Row {
    int sx, sy, tx, ty, hx, hy; // shade, text, shadow
};

// Rows by 3-D style 0 to 5.
constexpr std::array<Row, 6> kNoBorder{{
    {30, 30, 30, 30, 30, 30},
    {15, 15, 30, 30, 30, 30},
    {15, 15, 30, 30, 45, 45},
    {45, 45, 30, 30, 30, 30},
    {45, 45, 30, 30, 45, 15},
    {30, 30, 30, 30, 75, 75},
}};

// With a single-line border, one table per alignment (left, right, centre).
constexpr std::array<std::array<Row, 6>, 3> kBorder{{
    {{
        {90, 60, 60, 30, 90, 60},
        {75, 45, 60, 30, 75, 45},
        {75, 45, 60, 30, 105, 75},
        {105, 75, 60, 30, 90, 60},
        {105, 75, 60, 30, 75, 45},
        {90, 60, 60, 30, 135, 105},
    }},
    {{
        {-30, 60, 0, 30, -30, 60},
        {-45, 45, 0, 30, -30, 45},
        {-45, 45, 0, 30, -15, 75},
        {-15, 75, 0, 30, -30, 60},
        {-15, 75, 0, 30, -45, 45},
        {-30, 60, 0, 30, 30, 105},
    }},
    {{
        {0, 30, 0, 0, 0, 30},
        {-15, 15, 0, 0, 0, 15},
        {-15, 15, 0, 0, 30, 45},
        {15, 45, 0, 0, 0, 30},
        {15, 45, 0, 0, -15, 15},
        {0, 30, 0, 0, 30, 75},
    }},
}};

// Takes a mask, so it serves a single button as well as the buttons held during a move: left and
// right give 1 | 2 = 3. Other buttons add nothing.
int vbButton(Qt::MouseButtons b)
{
    int r = 0;
    if (b & Qt::LeftButton)
        r |= 1;
    if (b & Qt::RightButton)
        r |= 2;
    if (b & Qt::MiddleButton)
        r |= 4;
    return r;
}

int vbShift(Qt::KeyboardModifiers m)
{
    int r = 0;
    if (m & Qt::ShiftModifier)
        r |= 1;
    if (m & Qt::ControlModifier)
        r |= 2;
    if (m & Qt::AltModifier)
        r |= 4;
    return r;
}

} // namespace

std::optional<Lbl3DLayerOffsets> lbl3DLayerOffsets(int font3D, int borderStyle, int alignment)
{
    if (font3D < 0 || font3D > 5)
        return std::nullopt;
    Row r;
    if (borderStyle == 0) {
        r = kNoBorder[static_cast<std::size_t>(font3D)];
    } else if (borderStyle == 1 && alignment >= 0 && alignment <= 2) {
        // Centred style 1, for example, reads {-15, 15, 0, 0, 0, 15}: shade at (-15, 15), text at
        // (0, 0), shadow at (0, 15).
        r = kBorder[static_cast<std::size_t>(alignment)][static_cast<std::size_t>(font3D)];
    } else {
        return std::nullopt;
    }
    return Lbl3DLayerOffsets{{r.sx, r.sy}, {r.tx, r.ty}, {r.hx, r.hy}};
}

// For 1500 × 300 twips the rectangle starts at (10, 10) and measures 1455 × 255; the two lines
// meet at (1480, 280). A side below 45 gives zero instead of a negative length.
Lbl3DFrame lbl3DFrame(int w, int h, bool borderShade)
{
    Lbl3DFrame f;
    f.visible = borderShade;
    f.rect = QRect(10, 10, std::max(0, w - 45), std::max(0, h - 45));
    f.bottom = QLine(30, h - 20, w - 20, h - 20);
    f.right = QLine(w - 20, 30, w - 20, h - 20);
    return f;
}

QSize lbl3DClampSize(QSize t)
{
    return QSize(std::max(t.width(), kLbl3DMinTwips), std::max(t.height(), kLbl3DMinTwips));
}

lbl3D::lbl3D(QWidget* parent) : QWidget(parent)
{
    // A new instance: the host's font at 8 points.
    QFont f = parent ? parent->font() : font();
    f.setPointSizeF(8);
    setFont(f);
    const double dpi = logicalDpi(this);
    // Rounded up so that the minimum in pixels is not below 100 twips: at 96 dpi, 100 / 15 = 6.67
    // becomes 7.
    const int minPx = static_cast<int>(std::ceil(twipsToPixelsF(kLbl3DMinTwips, dpi)));
    setMinimumSize(minPx, minPx);
    // Qt then no longer erases the background, so paintEvent has to fill the whole widget before
    // anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    layoutLayers();
}

QSize lbl3D::sizeTwips() const
{
    const double dpi = logicalDpi(this);
    return QSize(pixelsToTwips(width(), dpi), pixelsToTwips(height(), dpi));
}

void lbl3D::setCaption(const QString& caption)
{
    caption_ = caption;
    update(); // no layout: the copies keep their offsets
    emit propertyChanged(QStringLiteral("Caption"));
}

void lbl3D::setForeColor(OleColor c)
{
    foreColor_ = c;
    update();
    emit propertyChanged(QStringLiteral("ForeColor"));
}

void lbl3D::setShadeColor(OleColor c)
{
    shadeColor_ = c;
    // No layout runs here, so the shadow has to follow the shade by hand. After leaving style 5 it
    // keeps the last shade colour, as nothing sets it back to grey.
    if (font3D_ == 5)
        shadowColor_ = c;
    update();
    emit propertyChanged(QStringLiteral("ShadeColor"));
}

void lbl3D::setBackColor(OleColor c)
{
    backColor_ = c;
    update();
    emit propertyChanged(QStringLiteral("BackColor"));
}

void lbl3D::setAlignment(int alignment)
{
    alignment_ = alignment;
    // Sent before the layout: a directly connected slot that reads offsets() still gets the old
    // ones, unlike in setFont3D.
    emit propertyChanged(QStringLiteral("Alignment"));
    layoutLayers();
}

bool lbl3D::setFont3D(int value)
{
    // Checked before the cast, which would turn 256 into 0.
    if (value < 0 || value > 255)
        return false;
    font3D_ = static_cast<std::uint8_t>(value);
    layoutLayers();
    emit propertyChanged(QStringLiteral("Font3D"));
    return true;
}

void lbl3D::setBorderStyle(int style)
{
    borderStyle_ = style;
    emit propertyChanged(QStringLiteral("BorderStyle"));
    layoutLayers();
}

bool lbl3D::setBorderShade(int value)
{
    if (value < 0 || value > 255)
        return false;
    borderShade_ = static_cast<std::uint8_t>(value);
    layoutLayers();
    emit propertyChanged(QStringLiteral("BorderShade"));
    return true;
}

void lbl3D::layoutLayers()
{
    const QSize t = lbl3DClampSize(sizeTwips());
    if (auto o = lbl3DLayerOffsets(font3D_, borderStyle_, alignment_))
        offsets_ = *o;
    frame_ = lbl3DFrame(t.width(), t.height(), borderShade_ != 0);
    // Covers the switch to style 5; setShadeColor takes care of later colour changes.
    if (font3D_ == 5)
        shadowColor_ = shadeColor_;
    update();
}

QSize lbl3D::sizeHint() const
{
    const QFontMetrics fm(font());
    const double dpi = logicalDpi(this);
    // The additions exceed the largest offsets in the tables (135 across, 105 down), so a
    // left-aligned copy moved right or down still fits.
    return QSize(fm.horizontalAdvance(caption_) + twipsToPixels(150, dpi), fm.height() + twipsToPixels(120, dpi));
}

QSize lbl3D::minimumSizeHint() const
{
    return minimumSize();
}

QPoint lbl3D::toPixels(QPoint t) const
{
    const double dpi = logicalDpi(this);
    return QPoint(twipsToPixels(t.x(), dpi), twipsToPixels(t.y(), dpi));
}

int lbl3D::alignFlags() const
{
    switch (alignment_) {
    case 1:
        return Qt::AlignRight | Qt::AlignTop;
    case 2:
        return Qt::AlignHCenter | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

void lbl3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), toQColor(backColor_, pal));
    p.setFont(font());
    const int flags = alignFlags() | Qt::TextSingleLine;
    const bool on = isEnabled();
    const QColor grey = pal.color(QPalette::Disabled, QPalette::WindowText);

    auto drawLayer = [&](QPoint offsetTwips, OleColor colour) {
        p.setPen(on ? toQColor(colour, pal) : grey);
        // The rectangle is shifted, not shrunk: a right-aligned copy at x = 0 ends at the
        // control's edge, and a positive x pushes its end out of view.
        p.drawText(QRect(toPixels(offsetTwips), size()), flags, caption_);
    };
    // Later copies cover earlier ones, so the order matters; the border comes before the text so
    // that the text lies over it.
    drawLayer(offsets_.shadow, shadowColor_);
    drawLayer(offsets_.shade, shadeColor_);
    if (borderStyle_ == 1) {
        // The single-line border belongs to the shade copy and moves with it.
        const QRect r(toPixels(offsets_.shade), size() - QSize(1, 1));
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    drawLayer(offsets_.text, foreColor_);

    if (frame_.visible) {
        const QPoint tl = toPixels(frame_.rect.topLeft());
        const QPoint sz = toPixels(QPoint(frame_.rect.width(), frame_.rect.height()));
        if (sz.x() > 0 && sz.y() > 0) {
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(Qt::NoBrush);
            // Drawn inside its bounds: the last pixel row and column belong to the rectangle.
            p.drawRect(QRect(tl, QSize(sz.x(), sz.y())).adjusted(0, 0, -1, -1));
        }
        QPen dark(QColor(64, 64, 64), 2);
        dark.setCapStyle(Qt::FlatCap);
        p.setPen(dark);
        p.drawLine(toPixels(frame_.bottom.p1()), toPixels(frame_.bottom.p2()));
        p.drawLine(toPixels(frame_.right.p1()), toPixels(frame_.right.p2()));
    }
}

void lbl3D::resizeEvent(QResizeEvent*)
{
    layoutLayers();
}

void lbl3D::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) {
        update();
        emit propertyChanged(QStringLiteral("Font"));
    } else if (e->type() == QEvent::EnabledChange) {
        update();
        emit propertyChanged(QStringLiteral("Enabled"));
    }
    QWidget::changeEvent(e);
}

// Writes x and y only when it returns true; callers must not read them otherwise. At 96 dpi (15
// twips per pixel) with the text at (30, 30), a pointer at pixel (10, 6) gives 10 × 15 - 30 = 120
// and 6 × 15 - 30 = 60.
bool lbl3D::overTextLayer(QPointF pos, double* x, double* y) const
{
    const double dpi = logicalDpi(this);
    const QPointF originPx = toPixels(offsets_.text);
    if (!rect().contains(pos.toPoint()) || pos.x() < originPx.x() || pos.y() < originPx.y())
        return false;
    const double tpp = twipsPerPixel(dpi);
    *x = pos.x() * tpp - offsets_.text.x();
    *y = pos.y() * tpp - offsets_.text.y();
    return true;
}

void lbl3D::mousePressEvent(QMouseEvent* e)
{
    double x, y;
    pressedOnText_ = overTextLayer(e->position(), &x, &y);
    if (pressedOnText_)
        emit mouseDown(vbButton(e->button()), vbShift(e->modifiers()), x, y);
}

void lbl3D::mouseMoveEvent(QMouseEvent* e)
{
    double x, y;
    if (overTextLayer(e->position(), &x, &y))
        emit mouseMove(vbButton(e->buttons()), vbShift(e->modifiers()), x, y);
}

void lbl3D::mouseReleaseEvent(QMouseEvent* e)
{
    double x, y;
    const bool over = overTextLayer(e->position(), &x, &y);
    if (pressedOnText_) {
        // The copy that took the press sees the release, wherever the pointer is.
        const double tpp = twipsPerPixel(logicalDpi(this));
        // Worked out afresh because x and y are unset when the pointer is off the copy; the result
        // can be negative.
        emit mouseUp(vbButton(e->button()), vbShift(e->modifiers()), e->position().x() * tpp - offsets_.text.x(),
                     e->position().y() * tpp - offsets_.text.y());
        // A click needs the release over the copy too, and follows mouseUp.
        if (over && e->button() == Qt::LeftButton)
            emit clicked();
    }
    pressedOnText_ = false;
}

void lbl3D::mouseDoubleClickEvent(QMouseEvent* e)
{
    double x, y;
    if (overTextLayer(e->position(), &x, &y)) {
        // Qt sends this event in place of the second press, so the flag is set here too; the
        // release that follows then raises mouseUp and, for the left button over the copy, clicked
        // again.
        pressedOnText_ = true;
        emit doubleClicked();
        emit mouseDown(vbButton(e->button()), vbShift(e->modifiers()), x, y);
    }
}

} // namespace morvena
