#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "controls/ole_color.h"

namespace morvena {

// ---- Layout of the 3-D label, in twips of the control's client area ----

// Where the three copies of the caption lie: the shade copy, the text copy and the shadow copy.
// Each copy is as large as the control and is clipped at its edges.
struct Lbl3DLayerOffsets {
    QPoint shade;
    QPoint text;
    QPoint shadow;
    bool operator==(const Lbl3DLayerOffsets&) const = default;
};

// Offsets for a 3-D style (0 to 5), border style (0 none, 1 single line) and alignment
// (0 left, 1 right, 2 centre). Without a border the alignment does not matter. Nothing for a
// style above 5 (the copies then stay where they were) or a border style or alignment out of range.
std::optional<Lbl3DLayerOffsets> lbl3DLayerOffsets(int font3D, int borderStyle, int alignment);

// The bevel: a white rectangle drawn inside its bounds and two dark grey lines two pixels wide
// along the bottom and the right edge.
struct Lbl3DFrame {
    bool visible = false;
    QRect rect; // left, top, width, height
    QLine bottom;
    QLine right;
};
Lbl3DFrame lbl3DFrame(int widthTwips, int heightTwips, bool borderShade);

// The smallest size the label takes: 100 × 100 twips.
inline constexpr int kLbl3DMinTwips = 100;
QSize lbl3DClampSize(QSize twips);

// ---- The control ----

// One line of text drawn three times (shadow, shade, text), each copy at its own offset and in its
// own colour, so that the caption looks raised, sunk or shadowed; optionally inside a bevel.
// Mouse activity over the text copy is reported with coordinates (in twips) relative to that copy;
// the strip the text copy leaves uncovered at the left and top takes no mouse events.
class lbl3D : public QWidget {
    Q_OBJECT
public:
    explicit lbl3D(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    OleColor foreColor() const { return foreColor_; }
    void setForeColor(OleColor c);
    OleColor shadeColor() const { return shadeColor_; }
    void setShadeColor(OleColor c);
    OleColor backColor() const { return backColor_; }
    void setBackColor(OleColor c);
    // The shadow copy's colour: grey until style 5 gives it the shade colour.
    OleColor shadowColor() const { return shadowColor_; }

    int alignment() const { return alignment_; }
    void setAlignment(int alignment);
    std::uint8_t font3D() const { return font3D_; }
    // Values outside 0 to 255 are refused (false, nothing changes); 6 to 255 are kept but move nothing.
    bool setFont3D(int value);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    std::uint8_t borderShade() const { return borderShade_; }
    bool setBorderShade(int value);

    // The current layout, in twips.
    Lbl3DLayerOffsets offsets() const { return offsets_; }
    Lbl3DFrame frame() const { return frame_; }
    QSize sizeTwips() const;

    // Runs the layout again (the control does this itself on resize and on style changes).
    void layoutLayers();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Any property changed, by its stored name ("Caption", "ForeColor", "Font3D" …).
    void propertyChanged(const QString& name);
    void clicked();
    void doubleClicked();
    // Button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x and y in twips on the text copy.
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    QPoint toPixels(QPoint twips) const;
    bool overTextLayer(QPointF pos, double* xTwips, double* yTwips) const;
    int alignFlags() const;

    QString caption_ = QStringLiteral("Label3D");
    OleColor foreColor_ = oleRgb(255, 255, 255);
    OleColor shadeColor_ = oleRgb(0, 0, 0);
    OleColor shadowColor_ = oleRgb(128, 128, 128);
    OleColor backColor_ = oleRgb(192, 192, 192);
    int alignment_ = 0;
    std::uint8_t font3D_ = 1;
    int borderStyle_ = 0;
    std::uint8_t borderShade_ = 1;
    Lbl3DLayerOffsets offsets_{{15, 15}, {30, 30}, {30, 30}};
    Lbl3DFrame frame_;
    bool pressedOnText_ = false;
};

} // namespace morvena
