/*
 * Sizes itself to its caption or picture and opens a URL when clicked. Setters of visible
 * properties store the value, then repaint or lay out again through layoutControl and refreshLook;
 * painting asks look() for the colours, underline and shadow, which follow from hover_ and the
 * hovering_ flag kept by the mouse handlers. A click needs press and release on the target and
 * runs clickSequence: beforeJump, the jump, clicked. Layout and click share busy_, which keeps
 * resizeEvent from starting a further layout meanwhile.
 */
#include "controls/link_label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "platform/busy_cursor.h"
#include "platform/shell_open.h"
#include "platform/twips.h"

namespace morvena {

int clampDropOffset(int twips)
{
    return std::clamp(twips, -kDropOffsetLimit, kDropOffsetLimit);
}

LinkLabelGeometry linkLabelGeometry(QSize text, int dl, int dt)
{
    LinkLabelGeometry g;
    // Text of 600 × 195 with offsets of 15 gives a control of 615 × 210; with -15 it is 585 × 180
    // and cuts off the text's right and bottom edges.
    g.control = QSize(std::max(0, text.width() + dl), std::max(0, text.height() + dt));
    g.shadowPos = QPoint(dl, dt);
    g.shadowSize = g.control;
    return g;
}

LinkLabelLook linkLabelLook(bool hover, bool hovering)
{
    if (!hover)
        return {true, true, true};
    if (hovering)
        return {true, true, false};
    return {false, false, true};
}

QString linkLabel::defaultUrl()
{
    return QStringLiteral("https://www.morvena.example/");
}

QPixmap linkLabel::defaultPicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // "JUMP" in blue, underlined, above a white hand pointing up.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 255));
    p.drawText(QRect(0, 0, 32, 11), Qt::AlignCenter, QStringLiteral("JUMP"));
    p.drawLine(3, 11, 28, 11);
    // The hand: index finger up, three folded fingers, thumb at the left, cuff below.
    QPainterPath hand;
    hand.addRoundedRect(QRectF(13.5, 12.5, 4, 11), 2, 2);
    hand.addRoundedRect(QRectF(11.5, 19.5, 13, 9), 2.5, 2.5);
    hand.addRoundedRect(QRectF(8.5, 20.5, 5, 5), 2, 2);
    // Merges the overlapping shapes into one outline; without this their inner edges would be
    // stroked too.
    hand = hand.simplified();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    p.drawLine(QPointF(17.5, 20), QPointF(17.5, 23));
    p.drawLine(QPointF(20.5, 20), QPointF(20.5, 23));
    p.setBrush(QColor(0, 0, 255));
    p.drawRect(QRectF(12.5, 28.5, 11, 3));
    return pm;
}

linkLabel::linkLabel(QWidget* parent) : QWidget(parent), url_(defaultUrl()), opener_(&shellOpen)
{
    setCursor(Qt::PointingHandCursor);
    // Without tracking, moves arrive only while a button is held, and merely pointing at the text
    // could not light it up.
    setMouseTracking(true);
    if (parent)
        setFont(parent->font());
    layoutControl();
}

QFont linkLabel::textFont() const
{
    QFont f = font();
    // Set on a copy: changing the widget's own font would raise FontChange and with it a new
    // layout.
    f.setUnderline(look().underline);
    return f;
}

QSize linkLabel::textSizeTwips() const
{
    const QFontMetrics fm(font());
    const double dpi = logicalDpi(this);
    return QSize(pixelsToTwips(fm.horizontalAdvance(caption_), dpi), pixelsToTwips(fm.height(), dpi));
}

QPixmap linkLabel::shownPicture() const
{
    // The built-in picture is drawn anew on each call, so in picture style without a picture that
    // happens at each layout and paint.
    return picture_.isNull() ? defaultPicture() : picture_;
}

void linkLabel::layoutControl()
{
    // On a visible widget resize() delivers resizeEvent before it returns; the flag keeps that
    // from starting a nested layout.
    busy_ = true;
    const double dpi = logicalDpi(this);
    if (style_ == 0) {
        const LinkLabelGeometry g = linkLabelGeometry(textSizeTwips(), dropLeft_, dropTop_);
        shadowPos_ = g.shadowPos;
        shadowSize_ = g.shadowSize;
        resize(twipsToPixels(g.control.width(), dpi), twipsToPixels(g.control.height(), dpi));
    } else if (style_ == 1) {
        resize(shownPicture().size());
    }
    busy_ = false;
    update();
    emit resized();
}

void linkLabel::refreshLook()
{
    // Under the pointer no layout runs here; it follows when the pointer leaves and takes in
    // offsets changed meanwhile.
    if (hover_ && !hovering_)
        layoutControl();
    update();
}

void linkLabel::setCaption(const QString& caption)
{
    caption_ = caption;
    emit propertyChanged(QStringLiteral("Caption"));
    if (style_ == 0) {
        layoutControl();
        emit changed();
    }
    update();
}

void linkLabel::setBackColor(OleColor c)
{
    backColor_ = c;
    update();
    emit propertyChanged(QStringLiteral("BackColor"));
}

bool linkLabel::setBackStyle(int style)
{
    if (style != 0 && style != 1)
        return false;
    backStyle_ = style;
    update();
    emit propertyChanged(QStringLiteral("BackStyle"));
    return true;
}

void linkLabel::setForeColor(OleColor c)
{
    foreColor_ = c;
    refreshLook();
    emit propertyChanged(QStringLiteral("ForeColor"));
}

void linkLabel::setDropColor(OleColor c)
{
    dropColor_ = c;
    refreshLook();
    emit propertyChanged(QStringLiteral("DropColor"));
}

void linkLabel::setDropColorAngleLeft(int twips)
{
    dropLeft_ = clampDropOffset(twips);
    refreshLook();
    emit propertyChanged(QStringLiteral("DropColorAngleLeft"));
}

void linkLabel::setDropColorAngleTop(int twips)
{
    dropTop_ = clampDropOffset(twips);
    refreshLook();
    emit propertyChanged(QStringLiteral("DropColorAngleTop"));
}

void linkLabel::setLinkColor(OleColor c)
{
    linkColor_ = c;
    refreshLook();
    emit propertyChanged(QStringLiteral("LinkColor"));
}

void linkLabel::setHover(bool on)
{
    hover_ = on;
    refreshLook();
    emit propertyChanged(QStringLiteral("Hover"));
}

bool linkLabel::setStyle(int style)
{
    if (style != 0 && style != 1)
        return false;
    if (style != style_) {
        style_ = style;
        // Cleared first so that the new style starts in the rest look. The direct layout is needed
        // because refreshLook skips it with hover_ off.
        hovering_ = false;
        layoutControl();
        refreshLook();
    }
    emit propertyChanged(QStringLiteral("Style"));
    return true;
}

void linkLabel::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    if (style_ == 1) {
        layoutControl();
        emit changed();
    }
    update();
    emit propertyChanged(QStringLiteral("Picture"));
}

void linkLabel::setUrl(const QString& url)
{
    url_ = url;
    emit propertyChanged(QStringLiteral("URL"));
}

// Works on its argument, not on url_, and raises neither beforeJump nor clicked; those belong to
// clickSequence.
bool linkLabel::hyperJump(const QString& url)
{
    if (url.isEmpty())
        return false;
    BusyCursor busy;
    // Calling an empty std::function would throw, so a missing opener counts as a refusal.
    return opener_ ? opener_(url) : false;
}

void linkLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    if (backStyle_ == 1)
        p.fillRect(rect(), toQColor(backColor_, pal));
    if (style_ == 1) {
        p.drawPixmap(0, 0, shownPicture());
        return;
    }
    if (style_ != 0)
        return;
    const double dpi = logicalDpi(this);
    const LinkLabelLook lk = look();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if (lk.shadowVisible) {
        // Painted first and with the plain font, so the shadow lies under the text and has no
        // underline of its own; 15 twips put it one pixel off at 96 dpi.
        p.setFont(font());
        p.setPen(toQColor(dropColor_, pal));
        const QRect r(twipsToPixels(shadowPos_.x(), dpi), twipsToPixels(shadowPos_.y(), dpi),
                      twipsToPixels(shadowSize_.width(), dpi), twipsToPixels(shadowSize_.height(), dpi));
        p.drawText(r, flags, caption_);
    }
    p.setFont(textFont());
    QColor ink = toQColor(lk.linkColour ? linkColor_ : foreColor_, pal);
    if (!isEnabled())
        ink = pal.color(QPalette::Disabled, QPalette::WindowText);
    p.setPen(ink);
    const QFontMetrics fm(font());
    p.drawText(QRect(0, 0, fm.horizontalAdvance(caption_) + 1, fm.height()), flags, caption_);
}

void linkLabel::resizeEvent(QResizeEvent*)
{
    // A size given from outside does not last: the layout sets it back to that of the caption or
    // picture.
    if (!busy_)
        layoutControl();
}

void linkLabel::showEvent(QShowEvent*)
{
    if (!busy_)
        refreshLook();
}

void linkLabel::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange && !busy_) {
        layoutControl();
        refreshLook();
        emit propertyChanged(QStringLiteral("Font"));
    } else if (e->type() == QEvent::EnabledChange) {
        update();
        emit propertyChanged(QStringLiteral("Enabled"));
    }
    QWidget::changeEvent(e);
}

bool linkLabel::overTarget(QPointF pos) const
{
    if (style_ == 1)
        return rect().contains(pos.toPoint());
    if (style_ != 0)
        return false;
    // The text copy: at 0,0, sized to its text, clipped by the control.
    const QFontMetrics fm(font());
    // Leaves out the strip that only the shadow reaches: with text 40 pixels wide and an offset of
    // one pixel, x = 39 hits and x = 40 misses.
    const QRect text(0, 0, fm.horizontalAdvance(caption_), fm.height());
    return text.intersected(rect()).contains(pos.toPoint());
}

void linkLabel::setHovering(bool on)
{
    if (hovering_ == on)
        return;
    hovering_ = on;
    refreshLook();
}

void linkLabel::mouseMoveEvent(QMouseEvent* e)
{
    const bool over = style_ == 0 && overTarget(e->position());
    // With an empty URL the label does not light up, though a click still runs clickSequence.
    if (over && !busy_ && hover_ && !url_.isEmpty())
        setHovering(true);
    else if (!over && hovering_ && hover_)
        setHovering(false);
}

void linkLabel::leaveEvent(QEvent*)
{
    // No further move event reports a pointer that has left the widget, so the highlight ends
    // here.
    if (hovering_ && hover_)
        setHovering(false);
}

void linkLabel::mousePressEvent(QMouseEvent* e)
{
    pressed_ = e->button() == Qt::LeftButton && overTarget(e->position());
}

void linkLabel::mouseReleaseEvent(QMouseEvent* e)
{
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (!wasPressed || e->button() != Qt::LeftButton || !overTarget(e->position()))
        return;
    clickSequence(hovering_);
}

void linkLabel::clickSequence(bool fromTracking)
{
    busy_ = true;
    bool cancel = false;
    // Slots must be connected directly: cancel is a local variable and is read as soon as emit
    // returns.
    emit beforeJump(&cancel);
    if (!cancel)
        hyperJump(url_);
    // clicked is raised even after a cancel. A label lit by the pointer stays busy while the slots
    // run, then falls back to the rest look until the next move over it; otherwise busy_ is
    // cleared first, so a resize made by a slot is laid out as usual.
    if (fromTracking) {
        emit clicked();
        busy_ = false;
        hovering_ = false;
        refreshLook();
    } else {
        busy_ = false;
        emit clicked();
    }
}

} // namespace morvena
