#include "shell/tool_pictures.h"

#include "platform/thread_start.h"

#include <QCoreApplication>
#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <string>
#include <utility>

namespace morvena {

namespace {

// Every drawing is made on a 24 × 24 grid; the painter is scaled to the size asked for. Lines are
// at least 1.5 units wide so that they stay a whole pixel at 16 pixels.
const QColor kInk(45, 45, 60);
const QColor kPaper(252, 250, 242);
const QColor kLines(120, 120, 140);

void pageLines(QPainter& p, double x0, double x1, double y0, int count, double step)
{
    p.setPen(QPen(kLines, 1.2, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x0, y0 + i * step), QPointF(x1, y0 + i * step));
}

// A closed book standing upright: cover, spine band, page edges at the foot, a title label.
void closedBook(QPainter& p, const QRectF& cover, const QColor& colour, double pages)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(cover.left() + 1.5, cover.bottom() - pages, cover.width() - 1.5, pages));
    p.setBrush(colour);
    const QRectF front(cover.left(), cover.top(), cover.width(), cover.height() - pages);
    p.drawRoundedRect(front, 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(150));
    p.drawRect(QRectF(front.left() + 0.75, front.top() + 0.75, 2.5, front.height() - 1.5));
    p.setBrush(QColor(255, 244, 200));
    const double labelW = front.width() - 6.5;
    p.drawRect(QRectF(front.left() + 4.5, front.top() + front.height() * 0.25, labelW, 2.5));
}

void bookAstadhyayi(QPainter& p)
{
    // The book of the sūtras, lying open: two pages of lines over a maroon binding.
    p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(140, 30, 40));
    p.drawPolygon(QPolygonF({QPointF(1, 7), QPointF(12, 9), QPointF(23, 7), QPointF(23, 20), QPointF(12, 22),
                             QPointF(1, 20)}));
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF({QPointF(2.5, 4), QPointF(12, 6.5), QPointF(12, 20), QPointF(2.5, 17.5)}));
    p.drawPolygon(QPolygonF({QPointF(21.5, 4), QPointF(12, 6.5), QPointF(12, 20), QPointF(21.5, 17.5)}));
    p.setPen(QPen(kLines, 1.2, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 3; ++i) {
        const double y = 8.5 + i * 3;
        p.drawLine(QPointF(4.5, y - 0.9), QPointF(10, y + 0.4));
        p.drawLine(QPointF(14, y + 0.4), QPointF(19.5, y - 0.9));
    }
}

void bookSiddhanta(QPainter& p)
{
    // The great commentary: a tall, thick blue volume.
    closedBook(p, QRectF(4, 2, 16, 20), QColor(40, 80, 170), 4.5);
}

void bookLaghu(QPainter& p)
{
    // The short commentary: a small, thin green volume.
    closedBook(p, QRectF(6, 5, 12, 17), QColor(40, 140, 80), 2.5);
}

void magnifier(QPainter& p, const QPointF& centre, double radius, const QPointF& handleEnd)
{
    const double reach = radius / std::sqrt(2.0);
    p.setPen(QPen(QColor(110, 70, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(reach + 0.5, reach + 0.5), handleEnd);
    p.setPen(QPen(kInk, 2.2));
    p.setBrush(QColor(200, 230, 255, 220));
    p.drawEllipse(centre, radius, radius);
}

void zoom(QPainter& p, bool in)
{
    const QPointF c(10, 10);
    magnifier(p, c, 7, QPointF(21.5, 21.5));
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(c - QPointF(4, 0), c + QPointF(4, 0));
    if (in)
        p.drawLine(c - QPointF(0, 4), c + QPointF(0, 4));
}

void search(QPainter& p)
{
    // A page of text with a magnifier over it: looking for a word in the texts.
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2, 1.5, 14, 18));
    pageLines(p, 4.5, 13.5, 5, 4, 3);
    magnifier(p, QPointF(14.5, 13.5), 5.2, QPointF(22, 21.5));
}

// A window with a title bar; the index pane on its left when `withIndex`.
void indexPane(QPainter& p, bool withIndex)
{
    const QRectF frame(1.5, 3, 21, 18);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRect(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 110, 160));
    p.drawRect(QRectF(frame.left() + 0.75, frame.top() + 0.75, frame.width() - 1.5, 3));
    if (withIndex) {
        p.setBrush(QColor(205, 225, 250));
        p.drawRect(QRectF(frame.left() + 0.75, 6.75, 7, 13.5));
        p.setPen(QPen(QColor(40, 70, 130), 1.5, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(3.5, 9 + i * 3), QPointF(7, 9 + i * 3));
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(9, 6.75), QPointF(9, 20.25));
        pageLines(p, 11, 20.5, 9, 4, 3);
    } else {
        pageLines(p, 9.5, 20.5, 9, 4, 3);
        // An arrow to the left: the index pane folded away.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 40, 40));
        p.drawPolygon(QPolygonF({QPointF(3, 13.5), QPointF(7.5, 9), QPointF(7.5, 18)}));
    }
}

void options(QPainter& p)
{
    // A cog wheel: the settings of the view.
    QPainterPath cog;
    const int teeth = 8;
    const QPointF c(12, 12);
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i - 0.5) * M_PI * 2 / (teeth * 4);
        const double r = (i % 4 == 0 || i % 4 == 1) ? 10.5 : 7.5;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            cog.moveTo(pt);
        else
            cog.lineTo(pt);
    }
    cog.closeSubpath();
    cog.addEllipse(c, 3.2, 3.2);
    cog.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(150, 160, 180));
    p.drawPath(cog);
}

// Two signs one above the other and an arrow pointing down beside them.
void sortOrder(QPainter& p, const QString& first, const QString& last, const QColor& colour)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    f.setBold(true);
    f.setStyleStrategy(QFont::PreferAntialias);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRectF(0, -0.5, 13, 12), Qt::AlignCenter, first);
    p.drawText(QRectF(0, 11.5, 13, 12), Qt::AlignCenter, last);
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(18.5, 2), QPointF(18.5, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(14.5, 16), QPointF(22.5, 16), QPointF(18.5, 22)}));
}

void pratyahara(QPainter& p)
{
    // The ḍamaru, the drum from whose beats the fourteen sound sūtras are told to have come: two
    // cones joined at the waist, lying on its side, its cord hanging with a bead at each end.
    p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(225, 140, 45));
    p.drawPolygon(QPolygonF({QPointF(3, 3.5), QPointF(12, 9), QPointF(21, 3.5), QPointF(21, 17.5),
                             QPointF(12, 12), QPointF(3, 17.5)}));
    p.setBrush(QColor(250, 230, 190));
    p.drawEllipse(QPointF(3, 10.5), 2, 7);
    p.drawEllipse(QPointF(21, 10.5), 2, 7);
    p.setPen(QPen(QColor(150, 30, 30), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath cord;
    cord.moveTo(12, 11.5);
    cord.quadTo(11, 16, 7.5, 20);
    cord.moveTo(12, 11.5);
    cord.quadTo(13, 16, 16.5, 20);
    p.drawPath(cord);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 30, 30));
    p.drawEllipse(QPointF(7, 20.5), 1.9, 1.9);
    p.drawEllipse(QPointF(17, 20.5), 1.9, 1.9);
}

void sandhi(QPainter& p)
{
    // Two words with the tie beneath them that marks words joined in speech.
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(90, 130, 210));
    p.drawRoundedRect(QRectF(1.5, 4, 9.5, 9), 1.5, 1.5);
    p.setBrush(QColor(90, 180, 120));
    p.drawRoundedRect(QRectF(13, 4, 9.5, 9), 1.5, 1.5);
    p.setPen(QPen(QColor(190, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(5, 9, 14, 11), 180 * 16, 180 * 16);
}

void shabdarupa(QPainter& p)
{
    // The table of the case forms: a header row, a first column of case names, cells.
    const QRectF t(2, 3, 20, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRect(t);
    p.setBrush(QColor(70, 110, 160));
    p.drawRect(QRectF(t.left(), t.top(), t.width(), 4.5));
    p.setBrush(QColor(215, 225, 240));
    p.drawRect(QRectF(t.left(), t.top() + 4.5, 6, t.height() - 4.5));
    p.setPen(QPen(kInk, 1.2));
    for (double x : {8.0, 15.0})
        p.drawLine(QPointF(x, t.top()), QPointF(x, t.bottom()));
    for (double y : {7.5, 12.0, 16.5})
        p.drawLine(QPointF(t.left(), y), QPointF(t.right(), y));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(t);
}

void dhaturupa(QPainter& p)
{
    // A root: a shoot above the ground and its roots spreading below.
    p.setPen(QPen(QColor(110, 75, 40), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2, 10.5), QPointF(22, 10.5));
    p.setPen(QPen(QColor(125, 80, 35), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath roots;
    roots.moveTo(12, 10.5);
    roots.lineTo(12, 21.5);
    roots.moveTo(12, 13.5);
    roots.lineTo(6.5, 17);
    roots.lineTo(4.5, 21);
    roots.moveTo(12, 13.5);
    roots.lineTo(17.5, 17);
    roots.lineTo(19.5, 21);
    roots.moveTo(6.5, 17);
    roots.lineTo(3, 17.5);
    roots.moveTo(17.5, 17);
    roots.lineTo(21, 17.5);
    p.drawPath(roots);
    p.setPen(QPen(QColor(30, 120, 50), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 10.5), QPointF(12, 4.5));
    p.setPen(QPen(QColor(20, 90, 40), 1.2));
    p.setBrush(QColor(60, 170, 80));
    p.drawEllipse(QRectF(12.5, 2, 7, 4));
    p.drawEllipse(QRectF(4.5, 4, 7, 4));
}

void stop(QPainter& p)
{
    p.setPen(QPen(QColor(120, 20, 20), 1.5));
    p.setBrush(QColor(205, 45, 45));
    p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
}

using Drawing = void (*)(QPainter&);

const std::map<std::string, Drawing, std::less<>>& drawings()
{
    static const std::map<std::string, Drawing, std::less<>> table = {
        {"book-astadhyayi", bookAstadhyayi},
        {"book-siddhanta", bookSiddhanta},
        {"book-laghu", bookLaghu},
        {"zoom-in", [](QPainter& p) { zoom(p, true); }},
        {"zoom-out", [](QPainter& p) { zoom(p, false); }},
        {"index-show", [](QPainter& p) { indexPane(p, true); }},
        {"index-hide", [](QPainter& p) { indexPane(p, false); }},
        {"options", options},
        {"sort-alphabetical",
         [](QPainter& p) { sortOrder(p, QStringLiteral("A"), QStringLiteral("Z"), QColor(30, 60, 150)); }},
        {"sort-numerical",
         [](QPainter& p) { sortOrder(p, QStringLiteral("1"), QStringLiteral("9"), QColor(20, 110, 60)); }},
        {"search", search},
        {"pratyahara", pratyahara},
        {"sandhi", sandhi},
        {"shabdarupa", shabdarupa},
        {"dhaturupa", dhaturupa},
        {"stop", stop},
    };
    return table;
}

// A greyed, fainter copy for a button that cannot be pressed.
QImage disabledForm(QImage image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x];
            const int a = qAlpha(c) * 45 / 100;
            const int g = std::min(255, qGray(c) / 2 + 110) * a / 255; // premultiplied
            row[x] = qRgba(g, g, g, a);
        }
    }
    return image;
}

// The pictures drawn ahead, by key and side, once drawToolPicturesAhead has been asked.
using DrawnAhead = std::map<std::pair<std::string, int>, QImage>;

std::shared_future<DrawnAhead>& drawnAhead()
{
    static std::shared_future<DrawnAhead> drawn;
    return drawn;
}

// The picture of `key` at `side` as drawn ahead (waiting for the drawing if it is still under
// way); a null image where it was not drawn ahead.
QImage takenFromAhead(const std::string& key, int side)
{
    const std::shared_future<DrawnAhead>& drawn = drawnAhead();
    if (!drawn.valid())
        return {};
    const DrawnAhead& pictures = drawn.get();
    const auto it = pictures.find({key, side});
    return it == pictures.end() ? QImage() : it->second;
}

class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(std::string key) : key_(std::move(key)) {}

    QIconEngine* clone() const override { return new DrawnIconEngine(key_); }
    QString key() const override { return QStringLiteral("morvena-drawn"); }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // QIcon asks for the size in the screen's own pixels (the size in pixels times `scale`) and
    // marks the pixmap with the ratio itself.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const int side = std::max(1, std::min(size.width(), size.height()));
        const bool disabled = mode == QIcon::Disabled;
        const auto cacheKey = std::make_pair(side, disabled);
        auto it = cache_.find(cacheKey);
        if (it == cache_.end()) {
            QImage image = takenFromAhead(key_, side);
            if (image.isNull())
                image = drawToolPicture(key_, side);
            if (disabled)
                image = disabledForm(std::move(image));
            it = cache_.emplace(cacheKey, QPixmap::fromImage(image)).first;
        }
        QPixmap pm = it->second;
        pm.setDevicePixelRatio(scale);
        return pm;
    }

private:
    std::string key_;
    std::map<std::pair<int, bool>, QPixmap> cache_;
};

} // namespace

QImage drawToolPicture(std::string_view key, int size)
{
    const auto it = drawings().find(key);
    if (it == drawings().end() || size <= 0)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 24.0, size / 24.0);
    it->second(p);
    p.end();
    return image;
}

QIcon toolPicture(std::string_view key)
{
    if (drawings().find(key) == drawings().end())
        return {};
    return QIcon(new DrawnIconEngine(std::string(key)));
}

QStringList toolPictureKeys()
{
    QStringList keys;
    for (const auto& [key, drawing] : drawings())
        keys << QString::fromStdString(key);
    return keys;
}

void drawToolPicturesAhead(const std::vector<int>& sides)
{
    // On one core the thread would only take its turn from the thread that waits for it.
    if (QThread::idealThreadCount() < 2 || drawnAhead().valid())
        return;
    std::future<DrawnAhead> drawing = startOnThread([sides] {
        DrawnAhead pictures;
        for (const auto& [key, draw] : drawings())
            for (int side : sides)
                pictures.emplace(std::make_pair(key, side), drawToolPicture(key, side));
        return pictures;
    });
    if (!drawing.valid())
        return;
    drawnAhead() = drawing.share();
    // The drawing uses the application's fonts, so it must be over before the application object
    // goes: a program that ends while it still draws would have it reach a font database already
    // torn down. The application runs its post routines before it tears anything down.
    static const bool waitsForTheDrawing = [] {
        qAddPostRoutine([] {
            if (drawnAhead().valid())
                drawnAhead().wait();
        });
        return true;
    }();
    (void)waitsForTheDrawing;
}

} // namespace morvena
