/*
 * Walks a widget tree and compares the room each text has with the room its font metrics say it
 * needs. clippedTexts picks the measure by widget class and passes tree and table views to
 * clippedColumns. Both append their findings to one vector, so an empty result means that no
 * measured text was found too large. Sizes are read as they stand at the call, so the window must
 * have its final size and layout by then.
 */
#pragma once

// Finds the texts a window shows cut: labels, buttons, the program's 3-D and link labels, and the
// headings and cells of its list and grid columns that are shown (wider than zero). Each entry
// names the widget and the text, for a test's failure message.

#include "controls/lbl3d.h"
#include "controls/link_label.h"
#include "support/text_fit.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTreeView>

#include <string>
#include <vector>

namespace morvena::testing {

// The class name stands in for an empty object name. A label named lblTitle gives: lblTitle "Open"
// needs 40 px, has 32. The two numbers may be widths or heights, but must be of the same kind.
inline std::string clipNote(const QWidget* w, const QString& text, int need, int room)
{
    return (w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString()) +
           " \"" + text.toStdString() + "\" needs " + std::to_string(need) + " px, has " + std::to_string(room);
}

// Carriage returns count as line breaks too. A CR LF pair only adds an empty piece of width 0,
// which cannot change the maximum.
inline int widestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The columns of a list or grid: each shown heading and, for the first `maxRows` rows, each cell.
inline void clippedColumns(const QAbstractItemView* view, const QHeaderView* header, std::vector<std::string>& out,
                           int maxRows)
{
    const QAbstractItemModel* model = view->model();
    // A hidden header ends the check for the cells as well, not just for the headings.
    if (!model || !header || header->isHidden())
        return;
    // Space kept free on each side of a cell's text, hence doubled below: with a margin of 3, a
    // text 50 wide needs 56.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header->sectionSize(c) <= 0 || header->isSectionHidden(c))
            continue;
        // A column that runs past the view's right edge is cut there (unless one scrolls).
        const int room = std::min(header->sectionSize(c), view->viewport()->width() - header->sectionPosition(c));
        const QString heading = model->headerData(c, Qt::Horizontal).toString();
        QFont hf = header->font();
        // A font supplied by the model replaces the header's own, since a bold heading, for one,
        // is usually wider.
        const QVariant headingFont = model->headerData(c, Qt::Horizontal, Qt::FontRole);
        if (headingFont.isValid())
            hf = headingFont.value<QFont>();
        const int needHeading = QFontMetrics(hf).horizontalAdvance(heading) +
                                2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // A section 80 wide that starts at 150 in a viewport of 200 has room for 50, so a heading
        // needing 60 is reported although the section alone would hold it.
        if (!heading.trimmed().isEmpty() && needHeading > room)
            out.push_back(clipNote(view, QStringLiteral("heading ") + heading, needHeading, room));
        // Row count and indexes are taken without a parent, so in a tree these are the top-level
        // rows.
        for (int r = 0; r < std::min(model->rowCount(), maxRows); ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data().toString();
            if (text.trimmed().isEmpty())
                continue;
            QFont f = view->font();
            const QVariant cellFont = index.data(Qt::FontRole);
            if (cellFont.isValid())
                f = cellFont.value<QFont>();
            int need = QFontMetrics(f).horizontalAdvance(text) + 2 * margin;
            // A decorated root shifts the first column's text right by one indentation step: 56
            // needed becomes 76 with a step of 20.
            if (c == 0 && qobject_cast<const QTreeView*>(view))
                need += static_cast<const QTreeView*>(view)->indentation() *
                        (static_cast<const QTreeView*>(view)->rootIsDecorated() ? 1 : 0);
            if (need > room) {
                out.push_back(clipNote(view, text, need, room));
                break; // one cut cell names the column
            }
        }
    }
}

inline std::vector<std::string> clippedTexts(const QWidget* root, int maxRows = 400)
{
    std::vector<std::string> out;
    // findChildren returns descendants only, so the root is put in by hand.
    QList<const QWidget*> widgets{root};
    for (const QWidget* w : root->findChildren<const QWidget*>())
        widgets << w;
    for (const QWidget* w : widgets) {
        // Visibility is judged relative to the root, so the root need not be on screen, while
        // widgets hidden inside it are skipped.
        if (!w->isVisibleTo(root) && w != root)
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // Markup in rich text would be measured as if it were shown, so such labels are left
            // out.
            if (label->text().isEmpty() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText)
                continue;
            const QRect room = label->contentsRect();
            const QFontMetrics fm(label->font());
            if (label->wordWrap()) {
                // A wrapped text adapts to the width, so only its height at the present width can
                // be too large.
                const int need = label->heightForWidth(label->width());
                if (need > label->height())
                    out.push_back(clipNote(label, label->text(), need, label->height()));
            } else {
                const int lines = static_cast<int>(QString(label->text()).replace('\r', '\n').count('\n')) + 1;
                // Two lines in a font 15 high need 29, one pixel less than their full height.
                // Height is compared only when the width fits, so a label yields at most one
                // entry.
                const int needW = widestLine(fm, label->text()), needH = lines * fm.height() - 1;
                if (needW > room.width())
                    out.push_back(clipNote(label, label->text(), needW, room.width()));
                else if (needH > room.height())
                    out.push_back(clipNote(label, label->text() + " (height)", needH, room.height()));
            }
        } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            opt.features = QStyleOptionButton::None;
            // The style decides how much of the button its frame takes, so the room is asked of
            // the style rather than taken from the button's width.
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
            // The ampersand marks the shortcut letter and takes no width: "&Open" is measured as
            // "Open".
            const QString shown = QString(button->text()).remove(QLatin1Char('&'));
            const int need = button->fontMetrics().horizontalAdvance(shown) + 4;
            if (need > contents.width())
                out.push_back(clipNote(button, shown, need, contents.width()));
        } else if (const auto* l3 = qobject_cast<const lbl3D*>(w)) {
            // Its three copies, each moved a little, within the label (and its bevel).
            if (!l3->caption().isEmpty())
                if (const ::testing::AssertionResult fits = captionFits(l3); !fits)
                    out.push_back((l3->objectName().isEmpty() ? std::string("lbl3D") : l3->objectName().toStdString()) +
                                  " " + fits.message());
        } else if (const auto* link = qobject_cast<const linkLabel*>(w)) {
            const int need = QFontMetrics(link->font()).horizontalAdvance(link->caption()) + 1; // and its shadow
            if (!link->caption().isEmpty() && need > link->width())
                out.push_back(clipNote(link, link->caption(), need, link->width()));
        } else if (const auto* tree = qobject_cast<const QTreeView*>(w)) {
            // Trees and tables reach their column header through different calls, so the caller
            // passes it in.
            clippedColumns(tree, tree->header(), out, maxRows);
        } else if (const auto* table = qobject_cast<const QTableView*>(w)) {
            clippedColumns(table, table->horizontalHeader(), out, maxRows);
        }
    }
    return out;
}

} // namespace morvena::testing
