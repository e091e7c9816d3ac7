#pragma once

// Whether a control's text is drawn whole: the width the text takes in the control's font against
// the room the control gives it. A failure names the text and both sizes.

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QString>
#include <gtest/gtest.h>

#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "platform/twips.h"

namespace morvena::testing {

// A 3-D label draws its caption three times, each copy moved by up to a few twips to the right
// and down and clipped at the label's edges: the caption fits when its ink lies inside the label
// for the copy moved furthest.
inline ::testing::AssertionResult captionFits(const lbl3D* l)
{
    const double dpi = logicalDpi(l);
    const Lbl3DLayerOffsets o = l->offsets();
    const int dx = twipsToPixels(std::max({o.shade.x(), o.text.x(), o.shadow.x()}), dpi);
    const int dy = twipsToPixels(std::max({o.shade.y(), o.text.y(), o.shadow.y()}), dpi);
    const QFontMetrics fm(l->font());
    const int textW = fm.horizontalAdvance(l->caption());
    // Centred text loses the same on both sides.
    const int needW = textW + (l->alignment() == 2 ? 2 * dx : dx);
    const int inkBottom = dy + fm.ascent() + fm.tightBoundingRect(l->caption()).bottom();
    // A bevel is drawn over the text: its lines along the right and bottom edges bound the room.
    const Lbl3DFrame bevel = l->frame();
    const int right = bevel.visible ? twipsToPixels(bevel.right.x1(), dpi) - 1 : l->width();
    const int bottom = bevel.visible ? twipsToPixels(bevel.bottom.y1(), dpi) - 1 : l->height();
    if (needW <= right && inkBottom < bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << l->caption().toStdString() << "\" needs " << needW << " x "
                                         << inkBottom + 1 << " px, has " << right << " x " << bottom;
}

// A label's text fits on one line (or within its width, for a label that wraps).
inline ::testing::AssertionResult labelFits(const QLabel* l)
{
    const QFontMetrics fm(l->font());
    const QRect room = l->contentsRect();
    const QRect used = fm.boundingRect(room, static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0),
                                       l->text());
    if (used.width() <= room.width() && used.height() <= room.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << l->text().toStdString() << "\" needs " << used.width() << " x "
                                         << used.height() << " px, has " << room.width() << " x " << room.height();
}

// Every cell of a shown column, and its header title, fits the column's width: the cell's text in
// its own font (or the grid's), with the few pixels the grid leaves at the cell's sides.
inline ::testing::AssertionResult columnFits(const GridAdapter* g, int col)
{
    if (g->isColumnHidden(col))
        return ::testing::AssertionSuccess();
    const int cellRoom = g->columnWidth(col) - 5;
    const int headerRoom = g->columnWidth(col) - 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin);
    auto check = [&](int row, const QString& text, const QFont& font) -> ::testing::AssertionResult {
        const int w = QFontMetrics(font).horizontalAdvance(text);
        const int room = row == 0 ? headerRoom : cellRoom;
        if (w <= room)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "column " << col << " row " << row << ": \"" << text.toStdString()
                                             << "\" needs " << w << " px, has " << room;
    };
    const QVariant headerFont = g->model()->headerData(col, Qt::Horizontal, Qt::FontRole);
    if (auto r = check(0, g->title(col), headerFont.isValid() ? headerFont.value<QFont>() : g->font()); !r)
        return r;
    for (int row = 1; row <= g->dataRowCount(); ++row) {
        const GridCell* c = g->cell(row, col);
        if (!c)
            continue;
        if (auto r = check(row, c->text, c->font ? *c->font : g->font()); !r)
            return r;
    }
    return ::testing::AssertionSuccess();
}

// The lowest line of pixels of a grid cell's text as drawn (rows count from 1), -1 when the cell
// shows no text: the pixels clearly darker than the cell's background.
inline int cellInkBottom(GridAdapter* g, int row, int col)
{
    g->clearSelection();
    g->setCurrentIndex({});
    const QImage img = g->viewport()->grab().toImage();
    const QRect cell = g->visualRect(g->model()->index(row - 1, col));
    const QRgb back = img.pixel(cell.right() - 1, cell.top() + 2);
    int bottom = -1;
    for (int y = cell.top() + 1; y < cell.bottom(); ++y)
        for (int x = cell.left() + 1; x < cell.right() - 1; ++x)
            if (qGray(img.pixel(x, y)) < qGray(back) - 80)
                bottom = y;
    return bottom;
}

} // namespace morvena::testing
