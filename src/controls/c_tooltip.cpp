#include "controls/c_tooltip.h"

#include "platform/desktop_compositing.h"

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace morvena {

namespace {
constexpr int kPad = 4;
constexpr int kTail = 10; // height of the balloon's pointer

// The body of a tip of `size`, below the balloon's tail.
QRect bodyOf(QSize size, bool balloon)
{
    QRect r(QPoint(0, 0), size);
    r.adjust(0, 0, -1, -1);
    if (balloon)
        r.setTop(r.top() + kTail);
    return r;
}

// The balloon's outline: its rounded body with the tail on its top edge, near the left.
QPainterPath balloonPath(const QRect& body)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QPainterPath tail;
    const qreal tx = 2 * kTail;
    tail.moveTo(tx, body.top() + 1);
    tail.lineTo(tx, 0.5);
    tail.lineTo(tx + kTail, body.top() + 1);
    tail.closeSubpath();
    return path.united(tail);
}

// Draws the balloon's outline filled; with antialiasing its edges blend into what lies behind.
void drawBalloon(QPainter& p, const QRect& body, const QColor& line, const QColor& fill, bool antialiased)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawPath(balloonPath(body));
    p.restore();
}
} // namespace

TooltipWindow::TooltipWindow(QWidget* owner, QRect toolRect, Options options)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      owner_(owner), toolRect_(toolRect), options_(std::move(options))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    options_.shaped = options_.shaped && options_.balloon;
    setAttribute(Qt::WA_TranslucentBackground, options_.balloon && !options_.shaped);
    if (owner) {
        owner->installEventFilter(this);
        // The tip shows also while the window is not the active one.
        owner->setAttribute(Qt::WA_AlwaysShowToolTips);
    }
    resize(sizeHint());
}

QString TooltipWindow::shownText() const
{
    QString t = options_.text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!options_.multiLine)
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QSize TooltipWindow::sizeHint() const
{
    const QFontMetrics fm(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fb(bold);
    // Lines break only where the text breaks them.
    const QRect textRect = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, shownText());
    int w = textRect.width();
    int h = textRect.height();
    if (!options_.title.isEmpty()) {
        w = std::max(w, fb.horizontalAdvance(options_.title));
        h += fb.height() + 2;
    }
    w += 2 * kPad + (options_.balloon ? 2 * kPad : 0);
    h += 2 * kPad + (options_.balloon ? kTail + kPad : 0);
    return QSize(w + 2, h + 2);
}

QRect TooltipWindow::bodyRect() const
{
    return bodyOf(size(), options_.balloon);
}

QRegion TooltipWindow::balloonRegion(QSize size)
{
    // The outline drawn as the shaped balloon draws it, without blended edges: the region is
    // exactly the pixels it paints.
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    QPainter p(&shape);
    drawBalloon(p, bodyOf(size, true), Qt::black, Qt::black, false);
    p.end();
    return QRegion(QBitmap::fromImage(shape.createAlphaMask()));
}

void TooltipWindow::resizeEvent(QResizeEvent* event)
{
    if (options_.shaped)
        setMask(balloonRegion(size()));
    QWidget::resizeEvent(event);
}

bool TooltipWindow::showFor(QPoint localPos)
{
    if (!owner_ || !toolRect_.contains(localPos))
        return false;
    resize(sizeHint());
    QPoint anchor;
    if (options_.centered) {
        const QPoint below = owner_->mapToGlobal(QPoint(toolRect_.center().x(), toolRect_.bottom()));
        anchor = QPoint(below.x() - width() / 2, below.y() + 2);
    } else {
        const QPoint at = owner_->mapToGlobal(localPos);
        anchor = options_.balloon ? QPoint(at.x() - 2 * kTail, at.y() + 4) : at + QPoint(2, 20);
    }
    move(anchor);
    show();
    raise();
    return true;
}

bool TooltipWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == owner_) {
        switch (e->type()) {
        case QEvent::ToolTip:
            if (showFor(static_cast<QHelpEvent*>(e)->pos()))
                return true;
            hide();
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TooltipWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect body = bodyRect();
    if (options_.balloon) {
        // A shaped balloon has no pixels to blend its edges into.
        drawBalloon(p, body, options_.foreColor, options_.backColor, !options_.shaped);
    } else {
        p.setPen(QPen(options_.foreColor, 1));
        p.setBrush(options_.backColor);
        p.drawRect(body);
    }
    QRect inner = body.adjusted(kPad + 1, kPad + 1, -kPad, -kPad);
    if (options_.balloon)
        inner.adjust(kPad, 0, -kPad, 0);
    p.setPen(options_.foreColor);
    if (!options_.title.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        const QFontMetrics fb(bold);
        p.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, options_.title);
        inner.setTop(inner.top() + fb.height() + 2);
        p.setFont(font());
    }
    p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, shownText());
}

CTooltip::~CTooltip()
{
    toolTipClose();
}

bool CTooltip::toolTipClose()
{
    if (tip_) {
        tip_->hide();
        delete tip_.data();
    }
    tip_.clear();
    return false;
}

bool CTooltip::toolTip()
{
    toolTipClose();
    if (!HwndParentControl)
        return true;
    QWidget* owner = HwndParentControl;
    TooltipWindow::Options o;
    o.balloon = Style == 1;
    o.centered = Centered;
    o.multiLine = MultiLine;
    const QPalette pal = QApplication::palette();
    // Colours other than the desktop's tooltip colours are used exactly as stored.
    o.foreColor = toQColor(ForeColor, pal);
    o.backColor = toQColor(BackColor, pal);
    o.title = Title;
    o.text = Text;
    o.shaped = o.balloon && !desktopShowsTransparency();
    // The tool is the client rectangle of this moment; a later resize does not move it.
    tip_ = new TooltipWindow(owner, owner->rect(), std::move(o));
    return true;
}

} // namespace morvena
