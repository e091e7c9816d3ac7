#pragma once

#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include "controls/ole_color.h"

namespace morvena {

// The tip window itself: a standard or balloon-shaped tip with an optional bold title line. It
// watches the window it belongs to and shows while the mouse rests over the rectangle it covers.
class TooltipWindow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool balloon = false;
        bool centered = false;
        bool multiLine = true;
        QColor foreColor;
        QColor backColor;
        QString title;
        QString text;
        // A balloon whose outline is the window's shape, drawn without transparent pixels, for
        // desktops that cannot show them (they would show black around its corners and tail).
        bool shaped = false;
    };
    TooltipWindow(QWidget* owner, QRect toolRect, Options options);

    QRect toolRect() const { return toolRect_; }
    const Options& options() const { return options_; }
    // Shows the tip for a pointer resting at `localPos` of the owner, when it lies on the tool.
    bool showFor(QPoint localPos);
    QSize sizeHint() const override;
    QString shownText() const;
    // The pixels a balloon of `size` covers: its rounded body and its tail.
    static QRegion balloonRegion(QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QRect bodyRect() const;

    QPointer<QWidget> owner_;
    QRect toolRect_;
    Options options_;
};

// A tip over the whole client area of one window, standard or balloon-shaped, with an optional
// title. Set the properties, then call toolTip(); the tip lives until toolTipClose(), the next
// toolTip() or the object's destruction. Later property changes do not touch an existing tip.
class CTooltip {
public:
    CTooltip() = default;
    ~CTooltip();
    CTooltip(const CTooltip&) = delete;
    CTooltip& operator=(const CTooltip&) = delete;

    QWidget* HwndParentControl = nullptr;
    int Style = 0; // 0 standard, 1 balloon
    bool Centered = false;
    OleColor ForeColor = SystemToolTipForeColor();
    OleColor BackColor = SystemToolTipBackColor();
    QString Title;
    QString Text;
    bool MultiLine = true;

    static constexpr OleColor SystemToolTipForeColor() { return oleSystemColor(kColorInfoText); }
    static constexpr OleColor SystemToolTipBackColor() { return oleSystemColor(kColorInfoBk); }

    // Replaces any tip of this object with a new one from the properties. True when done (also
    // when there is no window to cover, in which case no tip is made).
    bool toolTip();
    // Destroys the tip, if any. Always false.
    bool toolTipClose();

    TooltipWindow* tipWindow() const { return tip_.data(); }

private:
    QPointer<TooltipWindow> tip_;
};

} // namespace morvena
