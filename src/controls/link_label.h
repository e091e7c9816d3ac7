#pragma once

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

#include "controls/ole_color.h"

namespace morvena {

// ---- Layout and look of the hyperlink label, in twips ----

// Shadow offsets are kept within -50 to 50 twips.
inline constexpr int kDropOffsetLimit = 50;
int clampDropOffset(int twips);

struct LinkLabelGeometry {
    QSize control; // text size plus the shadow offsets, never negative
    QPoint shadowPos;
    QSize shadowSize;
};
// The text copy sits at 0,0 sized to its text; the control and the shadow copy are the text's size
// plus the offsets, so a negative offset makes the control smaller than the text.
LinkLabelGeometry linkLabelGeometry(QSize textTwips, int dropLeft, int dropTop);

struct LinkLabelLook {
    bool linkColour; // LinkColor, else ForeColor
    bool underline;
    bool shadowVisible;
};
// Hover off: always highlighted with its shadow. Hover on: highlighted and without shadow only
// while the pointer is over the text.
LinkLabelLook linkLabelLook(bool hover, bool hovering);

// ---- The control ----

// A caption that behaves as a hyperlink: at rest its text in ForeColor over a drop shadow; under
// the pointer LinkColor, underlined, without shadow, and a hand pointer. A click raises
// beforeJump (which may cancel), opens the URL with the desktop's handler, then raises clicked.
// In picture style it shows a picture instead of the text.
class linkLabel : public QWidget {
    Q_OBJECT
public:
    explicit linkLabel(QWidget* parent = nullptr);

    static QString defaultUrl();
    // The built-in 32 × 32 picture shown in picture style when no picture is set.
    static QPixmap defaultPicture();

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    OleColor backColor() const { return backColor_; }
    void setBackColor(OleColor c);
    int backStyle() const { return backStyle_; }
    bool setBackStyle(int style); // 0 transparent, 1 opaque; anything else refused
    OleColor foreColor() const { return foreColor_; }
    void setForeColor(OleColor c);
    OleColor dropColor() const { return dropColor_; }
    void setDropColor(OleColor c);
    int dropColorAngleLeft() const { return dropLeft_; }
    void setDropColorAngleLeft(int twips);
    int dropColorAngleTop() const { return dropTop_; }
    void setDropColorAngleTop(int twips);
    OleColor linkColor() const { return linkColor_; }
    void setLinkColor(OleColor c);
    bool hover() const { return hover_; }
    void setHover(bool on);
    int style() const { return style_; }
    bool setStyle(int style); // 0 text, 1 picture; anything else refused
    QPixmap picture() const { return picture_; }
    void setPicture(const QPixmap& picture);
    QString url() const { return url_; }
    void setUrl(const QString& url);

    bool isHovering() const { return hovering_; }
    LinkLabelLook look() const { return linkLabelLook(hover_, hovering_); }
    QPoint shadowPos() const { return shadowPos_; } // twips
    QSize textSizeTwips() const;

    // Opens `url` with the desktop's handler (hourglass meanwhile). False for an empty URL or a refusal.
    bool hyperJump(const QString& url);
    // Repaints in the look the hover state calls for (and lays out again while at rest).
    void refreshLook();
    void layoutControl();

    // What a jump calls to open a URL; the desktop's handler by default.
    void setOpener(std::function<bool(const QString&)> opener) { opener_ = std::move(opener); }

signals:
    void clicked();
    // Set *cancel to true to keep the URL from being opened.
    void beforeJump(bool* cancel);
    void changed();
    void resized();
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void changeEvent(QEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    bool overTarget(QPointF pos) const;
    void setHovering(bool on);
    void clickSequence(bool fromTracking);
    QFont textFont() const;
    QPixmap shownPicture() const;

    QString caption_ = QStringLiteral("linkLabel");
    OleColor backColor_ = oleSystemColor(kColorButtonFace);
    int backStyle_ = 1;
    OleColor foreColor_ = oleSystemColor(kColorButtonText);
    OleColor dropColor_ = oleRgb(255, 255, 255);
    int dropLeft_ = 15;
    int dropTop_ = 15;
    OleColor linkColor_ = oleRgb(0, 0, 255);
    bool hover_ = true;
    int style_ = 0;
    QPixmap picture_;
    QString url_;
    bool busy_ = false;
    bool hovering_ = false;
    bool pressed_ = false;
    QPoint shadowPos_;
    QSize shadowSize_;
    std::function<bool(const QString&)> opener_;
};

} // namespace morvena
