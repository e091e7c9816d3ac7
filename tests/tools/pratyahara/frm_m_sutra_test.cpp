#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "controls/frm_images.h"
#include "controls/text_scroller.h"
#include "controls/show_running.h"
#include "engine/maheshvara_texts.h"
#include "engine/pratyahara.h"
#include "script/display_codec.h"
#include "support/clipped_text.h"
#include "support/printed_lines.h"
#include "tools/pratyahara/frm_m_sutra.h"

namespace morvena {
namespace {

std::string R(const char* iast) { return iastToRoman(iast); }

int px(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }

PratyaharaFonts testFonts()
{
    return {QStringLiteral("Noto Serif"), QStringLiteral("Noto Serif Devanagari"), 14, 14};
}

struct Window {
    std::unique_ptr<frmMSutra> w;
    Window()
    {
        w = std::make_unique<frmMSutra>(testFonts());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    frmMSutra* operator->() const { return w.get(); }
    QTreeWidget* list(int i) const { return w->pratyaList(i); }
    std::string rowName(int list, int row) const
    {
        return this->list(list)->topLevelItem(row)->data(2, Qt::UserRole).toByteArray().toStdString();
    }
    QString letterCell(int row) const { return w->lvVarnas->topLevelItem(row)->text(3); }
    void click(int listIndex, const std::string& name)
    {
        QTreeWidgetItem* item = w->pratyaharaRow(listIndex, name);
        ASSERT_NE(item, nullptr) << name;
        w->lvPratya_ItemClick(listIndex, item);
    }
    void key(int listIndex, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(list(listIndex), static_cast<Qt::Key>(qtKey), mods);
    }
    std::string selectedName(int listIndex) const
    {
        const auto items = list(listIndex)->selectedItems();
        return items.isEmpty() ? std::string() : items.front()->data(2, Qt::UserRole).toByteArray().toStdString();
    }
};

TEST(PratyaharaWindow, ListsHoldEveryNameInBothScripts)
{
    Window win;
    ASSERT_EQ(win.list(0)->topLevelItemCount(), 305);
    ASSERT_EQ(win.list(1)->topLevelItemCount(), 305);
    EXPECT_EQ(win->windowTitle(), "Maheswara Sutra");
    const std::map<int, const char*> rows = {{1, "ak*"}, {3, "ac*"}, {295, "hañ"}, {301, "h2al"}, {302, "hal*"}, {305, "haṣ"}};
    for (const auto& [row, iast] : rows) {
        EXPECT_EQ(win.rowName(0, row - 1), R(iast)) << row;
        EXPECT_EQ(win.rowName(1, row - 1), R(iast)) << row;
        EXPECT_EQ(win.list(0)->topLevelItem(row - 1)->text(1), QStringLiteral("%1.").arg(row));
        EXPECT_EQ(win.list(1)->topLevelItem(row - 1)->text(1), QStringLiteral("%1.").arg(row));
    }
    // The Roman cell keeps the star; the Devanagari cell never shows one; the digit is a subscript.
    EXPECT_EQ(win.list(0)->topLevelItem(0)->text(2), "ak*");
    EXPECT_EQ(win.list(0)->topLevelItem(300)->text(2), "h₂al");
    EXPECT_EQ(win.list(0)->topLevelItem(6)->text(2), "aṇ₂*");
    EXPECT_EQ(win.list(1)->topLevelItem(301)->text(2), "हल्");
    EXPECT_EQ(win.list(1)->topLevelItem(300)->text(2), "ह₂ल्");
    EXPECT_EQ(win.list(1)->topLevelItem(6)->text(2), "अण्₂");
}

TEST(PratyaharaWindow, ListMenusRefillAndRestartTheHistory)
{
    Window win;
    win.click(0, "ak*");
    ASSERT_EQ(win->historyNames().size(), 1u);
    win->mpPratya_Click();
    EXPECT_TRUE(win->historyNames().empty());
    EXPECT_EQ(win->historyList()->topLevelItemCount(), 0);
    const char* order[] = {"ak", "ac", "aṭ", "aṇ", "aṇ2", "am", "al", "aś", "ik", "ic", "iṇ2", "uk", "eṅ", "ec", "aic",
                           "khay", "khar", "ṅam", "cay", "car", "chav", "jaś", "jhay", "jhar", "jhal", "jhaś", "jhaṣ",
                           "ñam", "baś", "bhaṣ", "may", "yañ", "yaṇ2", "yam", "yay", "yar", "ral", "val", "vaś", "śar",
                           "śal", "hal", "haś"};
    for (int list = 0; list < 2; ++list) {
        ASSERT_EQ(win.list(list)->topLevelItemCount(), 43);
        for (int r = 0; r < 43; ++r) {
            EXPECT_EQ(win.rowName(list, r), R(order[r])) << r;
            EXPECT_EQ(win.list(list)->topLevelItem(r)->text(1), QStringLiteral("%1.").arg(r + 1));
        }
    }
    // "ak" of Pāṇini's list is another history name than "ak*" of the full list.
    win.click(0, "ak");
    win.click(0, "ak");
    ASSERT_EQ(win->historyList()->topLevelItemCount(), 1);
    EXPECT_EQ(win->historyList()->topLevelItem(0)->text(1), "1.");
    win->mAllPratya_Click();
    EXPECT_EQ(win.list(0)->topLevelItemCount(), 305);
    EXPECT_EQ(win.list(1)->topLevelItemCount(), 305);
    win.click(0, "ak*");
    win.click(0, R("hal*"));
    ASSERT_EQ(win->historyList()->topLevelItemCount(), 2);
    EXPECT_EQ(win->historyList()->topLevelItem(1)->text(1), "2.");
    EXPECT_EQ(win->historyList()->topLevelItem(1)->text(2), "hal*");
}

TEST(PratyaharaWindow, ClickShowsTheLettersInThePopup)
{
    Window win;
    win->show();
    win.click(0, "ac*");
    EXPECT_TRUE(win->pbVarnas->isVisible());
    EXPECT_EQ(win->lblVarnas->text(), "a, ā, i, ī, u, ū, ṛ, ṝ, ḷ, ḹ, e, o, ai, au");
    EXPECT_EQ(win->curPratya(), "ac*");
    // Devanagari letters: ḹ has its own letter, and the popup drops the commas.
    win->mDev_Click();
    win.click(0, "ac*");
    EXPECT_EQ(win->lblVarnas->text(), "अ आ इ ई उ ऊ ऋ ॠ ऌ ॡ ए ओ ऐ औ");
    win.click(0, R("yaṇ2*"));
    EXPECT_EQ(win->lblVarnas->text(), "य् व् र् ल्");
}

TEST(PratyaharaWindow, DoubleClickAddsRowsOnceAndWrapsLongLists)
{
    Window win;
    win->show();
    win->resize(900, 600);
    win.click(0, "al*");
    win->lvPratya_DblClick(0);
    EXPECT_FALSE(win->pbVarnas->isVisible());
    const int rows = win->lvVarnas->topLevelItemCount();
    ASSERT_GT(rows, 1) << "48 letters do not fit one row of the column";
    EXPECT_EQ(win->lvVarnas->currentItem(), win->lvVarnas->topLevelItem(rows - 1)) << "the last row is selected";
    // A second double click selects the rows already there.
    win->lvPratya_DblClick(0);
    EXPECT_EQ(win->expandedNames(), ",al");
    EXPECT_EQ(win->lvVarnas->topLevelItemCount(), rows);
    EXPECT_EQ(win->lvVarnas->currentItem(), win->lvVarnas->topLevelItem(0));
    EXPECT_EQ(win->lvVarnas->topLevelItem(0)->text(1), "al");
    EXPECT_EQ(win->lvVarnas->topLevelItem(0)->text(2), "=");
    QStringList joined;
    for (int r = 0; r < rows; ++r) {
        if (r > 0) {
            EXPECT_EQ(win->lvVarnas->topLevelItem(r)->text(1), " ");
            EXPECT_EQ(win->lvVarnas->topLevelItem(r)->text(2), " ");
        }
        const QString cell = win.letterCell(r);
        EXPECT_FALSE(cell.startsWith(',')) << r;
        EXPECT_FALSE(cell.endsWith(',')) << r;
        joined << cell;
    }
    EXPECT_EQ(joined.join(", ").split(", ").size(), 48);

    // h2al holds the second h alone.
    win.click(0, "h2al");
    win->lvPratya_DblClick(0);
    EXPECT_EQ(win->expandedNames(), ",al,h2al");
    EXPECT_EQ(win->lvVarnas->topLevelItem(rows)->text(1), "h₂al");
    EXPECT_EQ(win.letterCell(rows), "h");
}

TEST(PratyaharaWindow, ScriptSwitchRebuildsTheRowsInOrder)
{
    Window win;
    win->show();
    win->resize(1600, 900); // every expansion on one row
    for (const char* name : {"ak*", "yaṇ2*", "jhaś*"}) {
        win.click(0, R(name));
        win->lvPratya_DblClick(0);
    }
    ASSERT_EQ(win->lvVarnas->topLevelItemCount(), 3);
    win->mDevPratya_Click();
    EXPECT_TRUE(win->showingDevanagariList());
    EXPECT_TRUE(win.list(1)->isVisible());
    EXPECT_FALSE(win.list(0)->isVisible());
    EXPECT_TRUE(win->varnasDevanagari());
    ASSERT_EQ(win->lvVarnas->topLevelItemCount(), 3);
    EXPECT_EQ(win->lvVarnas->topLevelItem(0)->text(1), "अक्");
    EXPECT_EQ(win->lvVarnas->topLevelItem(1)->text(1), "यण्₂");
    EXPECT_EQ(win->lvVarnas->topLevelItem(1)->text(2), "-");
    EXPECT_EQ(win.letterCell(1), "य्, व्, र्, ल्");
    EXPECT_EQ(win.letterCell(0), "अ, आ, इ, ई, उ, ऊ, ऋ, ॠ, ऌ, ॡ");
    win->mDev_Click(); // the script already shown: nothing changes
    EXPECT_EQ(win->lvVarnas->topLevelItemCount(), 3);
    win->mDevPratya_Click();
    EXPECT_FALSE(win->varnasDevanagari());
    EXPECT_EQ(win->lvVarnas->topLevelItem(2)->text(1), "jhaś");
    EXPECT_EQ(win->lvVarnas->topLevelItem(2)->text(2), "=");
    win->mClear_Click();
    win->mDev_Click();
    EXPECT_EQ(win->lvVarnas->topLevelItemCount(), 0);
    EXPECT_EQ(win->expandedNames(), "");
}

TEST(PratyaharaWindow, TypeAheadFindsTheFirstNameOfTheLetter)
{
    Window win;
    win->show();
    win.list(0)->setFocus();
    win.key(0, Qt::Key_A);
    EXPECT_EQ(win.selectedName(0), "ak*");
    EXPECT_EQ(win->popupRowY(), 100);
    win.key(0, Qt::Key_H);
    EXPECT_EQ(win.selectedName(0), R("hañ"));
    EXPECT_EQ(win.list(0)->indexOfTopLevelItem(win.list(0)->currentItem()), 294);
    EXPECT_EQ(win->lblVarnas->text(), "h, y, v, r, l, ñ, m, ṅ, ṇ, n, jh, bh");
    win.key(0, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(win.selectedName(0), R("ṣar"));
    EXPECT_EQ(win.list(0)->indexOfTopLevelItem(win.list(0)->currentItem()), 290);
    // No name begins with x: nothing changes, the popup stays as it was.
    const QString before = win->lblVarnas->text();
    win.key(0, Qt::Key_X);
    EXPECT_EQ(win.selectedName(0), R("ṣar"));
    EXPECT_EQ(win->lblVarnas->text(), before);
    // A function key types nothing (its code is that of a small letter).
    win.key(0, Qt::Key_Escape);
    win.key(0, Qt::Key_F1);
    EXPECT_EQ(win->curPratya(), "");
    // A double click right after a type-ahead key has the typed letter as its text: refused.
    win.key(0, Qt::Key_K);
    EXPECT_EQ(win->curPratya(), "k");
    win->lvPratya_DblClick(0);
    EXPECT_EQ(win->lvVarnas->topLevelItemCount(), 0);
    EXPECT_EQ(win->expandedNames(), "");
}

TEST(PratyaharaWindow, TypeAheadInTheDevanagariListSearchesTheRomanNames)
{
    Window win;
    win->show();
    win->mDevPratya_Click();
    win.list(1)->setFocus();
    win.key(1, Qt::Key_Y);
    EXPECT_EQ(win.selectedName(1), R("yañ*"));
    EXPECT_EQ(win->lblVarnas->text(), "य् व् र् ल् ञ् म् ङ् ण् न् झ् भ्");
}

TEST(PratyaharaWindow, KeysMoveThePopupAndEscapeHidesPanels)
{
    Window win;
    win->show();
    win.list(0)->setFocus();
    win.click(0, "ak*");
    win.list(0)->setCurrentItem(win.list(0)->topLevelItem(0));
    win->lvPratya_MouseDown(0, Qt::LeftButton, 400);
    win.key(0, Qt::Key_Down);
    // A row further down: the popup follows the selection by the height of a row.
    const int row = win.list(0)->visualItemRect(win.list(0)->topLevelItem(0)).height() * 15;
    EXPECT_EQ(win->popupRowY(), 400 + row);
    QApplication::processEvents();
    EXPECT_EQ(win->curPratya(), R("aṅ")) << "moving with the keyboard counts as a click";
    win.key(0, Qt::Key_Down);
    win.key(0, Qt::Key_Down);
    win.key(0, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(win->popupRowY(), 400 + 2 * row);
    EXPECT_EQ(win->curPratya(), "ac*");
    win->lblCap_Click(0);
    EXPECT_TRUE(win->pbPre->isVisible());
    win.key(0, Qt::Key_Escape);
    EXPECT_FALSE(win->pbPre->isVisible());
    EXPECT_FALSE(win->pbVarnas->isVisible());
}

// What of the letters list shows (its header and the parts of its rows in view) and where the
// popup stands, in the coordinates of the frame that holds both.
struct KeptView {
    QRect header;
    std::vector<QRect> rows;
    QRect popup;
};
KeptView keptView(const Window& win)
{
    QTreeWidget* kept = win->lvVarnas;
    QWidget* frame = win->frMSutra;
    KeptView v;
    v.header = QRect(kept->header()->mapTo(frame, QPoint(0, 0)), kept->header()->size());
    const QRect view = kept->viewport()->rect();
    for (int r = 0; r < kept->topLevelItemCount(); ++r) {
        const QRect shown = kept->visualItemRect(kept->topLevelItem(r)).intersected(view);
        if (!shown.isEmpty())
            v.rows.push_back(QRect(kept->viewport()->mapTo(frame, shown.topLeft()), shown.size()));
    }
    v.popup = win->pbVarnas->geometry();
    return v;
}

void clickRow(Window& win, int row)
{
    QTreeWidget* list = win.list(0);
    QTreeWidgetItem* item = list->topLevelItem(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

TEST(PratyaharaWindow, PopupStandsBesideTheClickedRowAndOffTheKeptRows)
{
    Window win;
    win->show();
    win->resize(1400, 900);
    QApplication::processEvents();
    QTreeWidget* list = win.list(0);

    // Beside the clicked row: the press height is taken in the list, its header included.
    for (int row : {6, 15}) {
        clickRow(win, row);
        ASSERT_TRUE(win->pbVarnas->isVisible());
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        const int pressY = list->viewport()->mapTo(win->frMSutra, r.center()).y();
        EXPECT_NEAR(win->pbVarnas->y(), pressY, 1) << row;
    }
    // A row found by typing counts as one at the top: the popup starts below the header.
    win.key(0, Qt::Key_A);
    ASSERT_TRUE(win->pbVarnas->isVisible());
    EXPECT_FALSE(keptView(win).popup.intersects(keptView(win).header));

    // Kept rows stay in sight: the popup stands below them, or the list ends above it.
    const char* names[] = {"ak*", "ac*", "al*", "hal*", "yaṇ2*", "jhaś*", "ic*", "ec*", "aic*", "yam*", "ñam*",
                           "yañ*", "jhal*", "śal*", "khar*", "car*", "ral*", "val*", "may*", "jhay*", "khay*",
                           "yay*", "yar*", "jhar*", "śar*", "haś*", "vaś*", "jaś*", "baś*", "chav*", "cay*"};
    int kept = 0;
    for (const char* name : names) {
        win.click(0, R(name));
        win->lvPratya_DblClick(0);
        ++kept;
        for (int row : {0, 3, 12}) {
            clickRow(win, row);
            ASSERT_TRUE(win->pbVarnas->isVisible());
            const KeptView v = keptView(win);
            EXPECT_FALSE(v.popup.intersects(v.header)) << kept << " " << row;
            for (const QRect& shown : v.rows)
                EXPECT_FALSE(v.popup.intersects(shown)) << kept << " kept, row " << row;
            ASSERT_FALSE(v.rows.empty());
            EXPECT_LE(v.popup.bottom(), win->lvVarnas->y() + px(win->layout().lvVarnas.height()));
        }
    }
    EXPECT_LT(win->lvVarnas->height(), px(win->layout().lvVarnas.height())) << "the rows came to fill the list";
    // The current row stays in sight above the popup; when the popup goes, the list is whole again.
    const QRect current = win->lvVarnas->visualItemRect(win->lvVarnas->currentItem());
    EXPECT_GE(current.top(), 0);
    EXPECT_LE(current.bottom(), win->lvVarnas->viewport()->height());
    win.key(0, Qt::Key_Escape);
    EXPECT_FALSE(win->pbVarnas->isVisible());
    EXPECT_EQ(win->lvVarnas->height(), px(win->layout().lvVarnas.height()));
}

// At the sizes of a large and a small screen, in both scripts, with the popup, the history and
// kept rows showing: no heading, name, letter or caption is cut.
// The rows of both lists paint as rows holding the same cells as plain item data: their texts,
// the serial number set right, the name under the name's cell; scrolled to the top, the middle and
// the end, with a row current.
TEST(PratyaharaWindow, ListRowsPaintAsPlainRowsOfTheSameCells)
{
    Window win;
    win->show();
    win->resize(1024, 740);
    QApplication::processEvents();
    for (int i : {0, 1}) {
        if (i == 1)
            win->mDevPratya_Click();
        QTreeWidget* list = win.list(i);
        const auto paint = [list](int top) {
            list->setCurrentItem(list->topLevelItem(top + 2));
            list->scrollToItem(list->topLevelItem(top), QAbstractItemView::PositionAtTop);
            QApplication::processEvents();
            return list->grab().toImage();
        };
        const int tops[] = {0, 150, 290};
        std::vector<QImage> shown;
        for (int top : tops)
            shown.push_back(paint(top));
        QList<QTreeWidgetItem*> plain;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* row = list->topLevelItem(r);
            auto* copy = new QTreeWidgetItem(QStringList{row->text(0), row->text(1), row->text(2)});
            copy->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            copy->setData(2, Qt::UserRole, row->data(2, Qt::UserRole));
            plain.append(copy);
        }
        list->clear();
        list->addTopLevelItems(plain);
        for (std::size_t k = 0; k < std::size(tops); ++k) {
            const QImage want = paint(tops[k]);
            ASSERT_EQ(shown[k].size(), want.size());
            EXPECT_TRUE(shown[k] == want) << "list " << i << " from row " << tops[k];
        }
    }
}

// The window's coloured texts and grounds as style sheets give them: the captions navy, the
// sūtra line red, the lists' panel and the letters popup on light grounds of their own, the lists'
// frames as on the window's plain ground, their headings in the window's font. Each state is
// painted, the style sheets are put on the same widgets, and it is painted again: the pixels are
// the same.
TEST(PratyaharaWindow, PaintsAsWithStyleSheets)
{
    {
        Window win;
        for (int i : {0, 1}) {
            const QFont heading = win.list(i)->header()->font();
            EXPECT_EQ(heading.family().toStdString(), win->font().family().toStdString()) << i;
            EXPECT_EQ(heading.pointSizeF(), win->font().pointSizeF()) << i;
            EXPECT_NE(heading.family().toStdString(), win.list(i)->font().family().toStdString()) << i;
        }
    }
    const auto styled = [](Window& win) {
        win->lblMSutra->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); background: transparent;"));
        for (QLabel* caption : win->lblCap)
            caption->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
        // The grounds from the style sheets alone: the window no longer paints them.
        for (QFrame* panel : {win->pbPratya, win->pbVarnas}) {
            panel->removeEventFilter(win.w.get());
            panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; }")
                                     .arg(panel->objectName(), panel == win->pbPratya ? QStringLiteral("rgb(255, 255, 224)")
                                                                                      : QStringLiteral("rgb(250, 239, 234)")));
        }
    };
    const std::function<void(Window&)> states[] = {
        [](Window&) {},
        [](Window& win) { win.click(0, R("ac*")); },
        [](Window& win) {
            win->mDevPratya_Click();
            win.click(1, R("hal*"));
        },
        [](Window& win) { win->lblCap_Click(0); },
    };
    for (const QSize size : {QSize(1600, 970), QSize(1024, 740)}) {
        for (std::size_t k = 0; k < std::size(states); ++k) {
            Window win;
            win->setRandomSource([] { return 0.5; });
            win->resize(size);
            win->createImg();
            win->resize(size);
            states[k](win);
            QApplication::processEvents();
            win->Scroller1->stopIt();
            win->Scroller1->hide(); // the strip moves on its own
            const QImage shown = win->grab().toImage();
            styled(win);
            QApplication::processEvents();
            const QImage want = win->grab().toImage();
            ASSERT_EQ(shown.size(), want.size());
            EXPECT_TRUE(shown == want) << "state " << k << ", " << size.width() << " x " << size.height();
        }
    }
}

TEST(PratyaharaWindow, EveryTextFitsInBothScripts)
{
    for (const QSize size : {QSize(1600, 970), QSize(1024, 740)}) {
        Window win;
        win->show();
        win->resize(size);
        QApplication::processEvents();
        for (const char* name : {"ak*", "al*", "yaṇ2*", "h2al"}) {
            win.click(0, R(name));
            win->lvPratya_DblClick(0);
        }
        for (bool devanagari : {false, true}) {
            if (devanagari != win->showingDevanagariList())
                win->mDevPratya_Click();
            win.click(devanagari ? 1 : 0, R("hal*"));
            win->lblCap_Click(0); // the history
            QApplication::processEvents();
            EXPECT_EQ(testing::clippedTexts(win.w.get()), std::vector<std::string>{})
                << size.width() << "x" << size.height() << (devanagari ? " Devanagari" : " Roman");
            // The letters list's columns stay within its view: no row of letters runs past its edge.
            // The lists' columns stay within their views: nothing needs scrolling sideways.
            for (QTreeWidget* list : {win->lvVarnas, win.list(devanagari ? 1 : 0), win->historyList()})
                EXPECT_LE(list->header()->length(), list->viewport()->width()) << list->objectName().toStdString();
            win->lblCap_Click(0);
        }
    }
}

// The Devanagari list and the history list are made the first time they are asked for. Made while
// the window shows, after its layout, each stands, reads and paints as one asked for before the
// window first showed, and the tab order runs through the lists as the window made them: the
// Devanagari list after the Roman one, the history list after the letters list.
TEST(PratyaharaWindow, ListsMadeWhenFirstAskedForStandAsThoseMadeBefore)
{
    const auto tabOrder = [](QWidget* window) {
        std::vector<std::string> names;
        for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->window() == window)
                names.push_back(w->objectName().toStdString());
        return names;
    };
    const auto after = [](const std::vector<std::string>& order, const std::string& name) {
        const auto it = std::find(order.begin(), order.end(), name);
        return it == order.end() || it + 1 == order.end() ? std::string() : *(it + 1);
    };
    for (const QSize size : {QSize(1600, 970), QSize(1024, 740)}) {
        Window early;
        early.list(1);
        early->historyList();
        Window late;
        for (Window* win : {&early, &late}) {
            (*win)->setRandomSource([] { return 0.5; });
            (*win)->resize(size);
            (*win)->createImg();
            (*win)->resize(size);
            QApplication::processEvents();
        }
        for (Window* win : {&early, &late}) {
            (*win)->mDevPratya_Click();
            win->click(1, R("hal*"));
            (*win)->lblCap_Click(0); // the history box
            QApplication::processEvents();
            (*win)->Scroller1->stopIt();
            (*win)->Scroller1->hide(); // the strip moves on its own
        }
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        for (const auto& [made, want] : {std::pair(late.list(1), early.list(1)), std::pair(late->historyList(), early->historyList())}) {
            const std::string name = made->objectName().toStdString() + " " + at;
            EXPECT_TRUE(made->isVisible()) << name;
            EXPECT_EQ(made->geometry(), want->geometry()) << name;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(made->columnWidth(c), want->columnWidth(c)) << name << " column " << c;
            EXPECT_EQ(made->topLevelItemCount(), want->topLevelItemCount()) << name;
        }
        const std::vector<std::string> order = tabOrder(late.w.get());
        EXPECT_EQ(after(order, "lvPratya0"), "lvPratya1") << at;
        EXPECT_EQ(after(order, "lvVarnas"), "lvPre") << at;
        EXPECT_EQ(order, tabOrder(early.w.get())) << at;
        EXPECT_TRUE(late->grab().toImage() == early->grab().toImage()) << at;
    }
}

TEST(PratyaharaTitle, BackgroundIsNeverTheTrident)
{
    std::map<int, int> seen;
    for (int i = 0; i < 17 * 1000; ++i)
        ++seen[titleBackgroundIndex((i + 0.5) / (17 * 1000.0))];
    EXPECT_EQ(seen.count(1), 0u);
    for (int n = 2; n <= 16; ++n)
        EXPECT_EQ(seen[n], 1000) << n;
    EXPECT_EQ(seen[17], 2000);
    EXPECT_EQ(titleBackgroundIndex(0.0), 17);
    EXPECT_EQ(titleBackgroundIndex(0.9999999), 17);
    EXPECT_EQ(titleBackgroundIndex(1.0), 17);
}

TEST(PratyaharaTitle, CreateImgComposesAndStartsTheStrip)
{
    Window win;
    double r = 0.5;
    win->setRandomSource([&r] { return r; });
    setShowRunning(true); // a show was running: the picture's pastes are whole and the flag ends cleared
    win->createImg();
    EXPECT_FALSE(showRunning());
    EXPECT_EQ(win->titleBackground(), 9);
    // The figure is pasted whole at (85, 15): its dark shaft shows in the picture.
    const QImage figure = frmImages::figureAt(1);
    int figurePixels = 0, shown = 0;
    for (int y = 0; y < figure.height(); ++y)
        for (int x = 0; x < figure.width(); ++x)
            if (qAlpha(figure.pixel(x, y)) == 255) {
                ++figurePixels;
                shown += win->titlePicture().pixel(85 + x, 15 + y) == figure.pixel(x, y);
            }
    EXPECT_GT(figurePixels, 100);
    EXPECT_GT(shown, figurePixels * 9 / 10) << "the verse's print may cover a few of them";
    // Under the pastes and the print, the background stretched over the working picture, which
    // reaches from the title's corner to the client area's corner.
    {
        const QImage title = win->titlePicture();
        const QRect place = win->pbMSutra->geometry();
        const QImage stretched = frmImages::backgroundAt(9, QSize(win->width() - place.left(), win->height() - place.top()));
        ASSERT_EQ(title.size(), place.size());
        qint64 same = 0;
        for (int y = 0; y < title.height(); ++y)
            for (int x = 0; x < title.width(); ++x)
                same += title.pixel(x, y) == stretched.pixel(x, y);
        EXPECT_GT(same, qint64(title.width()) * title.height() * 6 / 10);
    }
    EXPECT_TRUE(win->isVisible());
    EXPECT_FALSE(win->titlePicture().isNull());
    const ScrollMachine& strip = win->Scroller1->machine();
    EXPECT_TRUE(strip.armed());
    EXPECT_EQ(strip.settings().speed, 2);
    EXPECT_EQ(strip.settings().pauseMs, 1);
    EXPECT_TRUE(strip.settings().loop);
    EXPECT_FALSE(strip.settings().vertical);
    EXPECT_TRUE(strip.settings().text.startsWith("1. अइउण्।  2. ऋऌक्।"));
    EXPECT_TRUE(strip.settings().text.endsWith("14. हल्। "));
    // The strip's background is the band of the title picture at its own place, 50 twips up.
    const QImage band = win->Scroller1->snapshot();
    const int top = static_cast<int>(std::lround((win->layout().scroller.top() - 50) / 15.0));
    ASSERT_LT(top + 1, win->titlePicture().height());
    EXPECT_EQ(band.pixel(3, 1), win->titlePicture().pixel(3, top + 1));

    // Opened again while minimised: it comes back and composes a new picture.
    win->showMinimized();
    r = 0.01;
    win->createImg();
    EXPECT_FALSE(win->isMinimized());
    EXPECT_EQ(win->titleBackground(), 17);
    EXPECT_GT(win->titlePicture().width(), 0);
    EXPECT_GT(win->titlePicture().height(), 0);
}

// The title picture is drawn at the screen's device pixels (the suite runs this at
// QT_SCALE_FACTOR 2 and 1.5 too): its background as drawn at that size, the lotus laid over it
// with edges that blend into the background (no light fringe of a white ground), and the strip's
// line whole inside the strip.
TEST(PratyaharaTitle, PicturesAndStripAreDrawnAtTheScreensDensityWithCleanEdges)
{
    Window win;
    win->setRandomSource([] { return 0.4; });
    win->createImg();
    const double ratio = win->devicePixelRatioF();
    auto device = [ratio](QSize size) {
        return QSize(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)));
    };
    const QImage title = win->titlePicture().convertToFormat(QImage::Format_RGB32);
    const QRect place = win->pbMSutra->geometry();
    ASSERT_EQ(title.size(), device(place.size()));
    EXPECT_EQ(win->titlePicture().devicePixelRatio(), ratio);
    const QImage background = frmImages::backgroundAt(
        win->titleBackground(), device(QSize(win->width() - place.left(), win->height() - place.top())), title.size());
    ASSERT_EQ(background.size(), title.size());
    qint64 same = 0;
    for (int y = 0; y < title.height(); ++y)
        for (int x = 0; x < title.width(); ++x)
            same += title.pixel(x, y) == background.pixel(x, y);
    EXPECT_GT(same, qint64(title.width()) * title.height() * 6 / 10) << "the background drawn at the device pixels";

    // Where the lotus is partly transparent, its colour is mixed with the background under it.
    const QImage lotus = frmImages::overlayAt(ratio);
    const QPoint at(static_cast<int>(std::lround(win->titleLayout().overlay.x() * ratio)),
                    static_cast<int>(std::lround(win->titleLayout().overlay.y() * ratio)));
    int edges = 0, fringe = 0;
    for (int y = 0; y < lotus.height() && at.y() + y < title.height(); ++y)
        for (int x = 0; x < lotus.width() && at.x() + x < title.width(); ++x) {
            const QRgb c = lotus.pixel(x, y);
            if (qAlpha(c) == 0 || qAlpha(c) == 255)
                continue;
            ++edges;
            const QRgb under = background.pixel(at.x() + x, at.y() + y);
            const QRgb got = title.pixel(at.x() + x, at.y() + y);
            auto mixed = [&](int s, int t) { return s + t * (255 - qAlpha(c)) / 255; };
            fringe += std::abs(qRed(got) - mixed(qRed(c), qRed(under))) > 8 ||
                      std::abs(qGreen(got) - mixed(qGreen(c), qGreen(under))) > 8 ||
                      std::abs(qBlue(got) - mixed(qBlue(c), qBlue(under))) > 8;
        }
    EXPECT_GT(edges, 100);
    EXPECT_EQ(fringe, 0) << "of " << edges << " edge pixels";

    // The strip: drawn at the device pixels, its line's ink clear of its top and bottom rows. It
    // moves by a frame every 20 ms once its timer runs: twenty frames bring the line's start well
    // into it, however slowly the frames come.
    const ScrollMachine& strip = win->Scroller1->machine();
    ASSERT_TRUE(QTest::qWaitFor([&strip] { return strip.framesDrawn() >= 20; }, 60000))
        << "waited 60 s for the strip's first twenty frames; it drew " << strip.framesDrawn();
    const QImage frame = win->Scroller1->shownFrame().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(frame.size(), device(win->Scroller1->size()));
    EXPECT_EQ(win->Scroller1->shownFrame().devicePixelRatio(), ratio);
    int inkRows = 0, edgeInk = 0;
    for (int y = 0; y < frame.height(); ++y) {
        int white = 0;
        for (int x = 0; x < frame.width(); ++x)
            white += frame.pixel(x, y) == qRgb(255, 255, 255);
        inkRows += white > 0;
        if (y == 0 || y == frame.height() - 1)
            edgeInk += white;
    }
    EXPECT_GT(inkRows, frame.height() / 3) << "the line is on the strip";
    EXPECT_EQ(edgeInk, 0) << "the line is cut at the strip's edge";
}

// The pixels of a picture that have exactly the given colour: the cores of the strokes of a text
// printed in that colour (its edges are blended with what lies beneath).
QRect inkBox(const QImage& picture, QRgb colour, int* count = nullptr)
{
    QRect box;
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) {
                box |= QRect(x, y, 1, 1);
                ++n;
            }
    if (count)
        *count = n;
    return box;
}

// Where a block of lines printed from `at` in `font` puts its ink, drawn here on white.
QRect expectedInk(const QStringList& lines, const QFont& font, QPointF at, QSize size)
{
    QImage sheet(size, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    morvena::test::printLines(sheet, lines, font, at, Qt::black);
    QRect box;
    for (int yy = 0; yy < size.height(); ++yy)
        for (int x = 0; x < size.width(); ++x)
            if (qGray(sheet.pixel(x, yy)) < 128)
                box |= QRect(x, yy, 1, 1);
    return box;
}

bool near(const QRect& a, const QRect& b, int by)
{
    return std::abs(a.left() - b.left()) <= by && std::abs(a.top() - b.top()) <= by &&
           std::abs(a.right() - b.right()) <= by && std::abs(a.bottom() - b.bottom()) <= by;
}

TEST(PratyaharaTitle, VerseAndTranslationStandWholeAboveTheLotus)
{
    const QRgb verseColour = qRgb(0, 0, 192), transColour = qRgb(192, 0, 0);
    const frmImages& store = frmImages::instance();
    const QImage lotus = store.imgLSplash(1);
    QStringList verse;
    for (std::string_view line : kMaheshvaraVerseGlyphs)
        verse << QString::fromStdString(dvnGlyphsToUnicode(line));
    QFont verseFont(testFonts().dvnFamily);
    verseFont.setPointSize(14);
    QFont transFont(testFonts().romanFamily);
    transFont.setPointSize(12);
    transFont.setItalic(true);

    // At the least height the window takes and at a tall one, on two backgrounds.
    for (const auto& [r, tall] : {std::pair{0.5, false}, std::pair{0.3, true}}) {
        Window win;
        win->setRandomSource([r = r] { return r; });
        if (tall)
            win->resize(1400, 1000);
        else
            win->resize(win->minimumSize());
        win->createImg();
        const QImage title = win->titlePicture();
        // None of the pictures under the texts has their colours, so those pixels are the texts.
        for (const QImage& under : {store.imgLSplash(win->titleBackground()), store.pbShiva(), lotus}) {
            int n = 0;
            inkBox(under, verseColour, &n);
            inkBox(under, transColour, &n);
            ASSERT_EQ(n, 0);
        }
        const TitlePlaces places = win->titleLayout();
        ASSERT_GT(places.translationLines.size(), 6) << "the long lines wrap";

        // The verse: at (50, 150), as the four lines print there.
        EXPECT_TRUE(near(inkBox(title, verseColour), expectedInk(verse, verseFont, QPointF(50, 150), title.size()), 2))
            << tall;
        // The translation: every line printed, at x 10 below the verse, nothing cut at the right.
        int transPixels = 0;
        const QRect trans = inkBox(title, transColour, &transPixels);
        EXPECT_GT(transPixels, 500) << tall;
        EXPECT_TRUE(near(trans, expectedInk(places.translationLines, transFont, places.translation, QSize(2000, 2000)), 2))
            << tall;
        EXPECT_GT(trans.top(), inkBox(title, verseColour).bottom());
        EXPECT_LT(trans.right(), title.width() - 2) << "no line runs past the picture's edge";
        // The strip along the picture's bottom (480 twips above it) leaves the texts free.
        EXPECT_LT(trans.bottom(), title.height() - 480 / 15) << tall;
        // The lotus stands below the texts: none of its pixels carries text, and it is there.
        const QPoint at = places.overlay;
        EXPECT_GT(at.y(), trans.bottom());
        const QImage drawn = frmImages::overlayAt(1);
        for (int y = 0; y < drawn.height() && at.y() + y < title.height(); ++y)
            for (int x = 0; x < drawn.width() && at.x() + x < title.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) == 255) {
                    ASSERT_EQ(title.pixel(at.x() + x, at.y() + y), drawn.pixel(x, y)) << tall << " " << x << "," << y;
                }
    }
}


// The title picture as printing each line by itself gives it: the background's corner, the
// figure and the lotus pasted, then the verse and the translation printed line by line in four
// passes (black, twice white up and to the left, then the text's colour).
QImage titlePrintedLineByLine(const frmMSutra& win, const PratyaharaFonts& fonts)
{
    const QRect place = win.pbMSutra->geometry();
    QImage canvas = frmImages::backgroundAt(win.titleBackground(),
                                            QSize(win.width() - place.left(), win.height() - place.top()), place.size());
    const TitlePlaces places = win.titleLayout();
    doTransition(canvas, frmImages::figureAt(1), 85, 15, true);
    doTransition(canvas, frmImages::overlayAt(1), places.overlay.x(), places.overlay.y(), true);
    QStringList verse;
    for (std::string_view line : kMaheshvaraVerseGlyphs)
        verse << QString::fromStdString(dvnGlyphsToUnicode(line));
    QFont verseFont(fonts.dvnFamily);
    verseFont.setPointSize(fonts.dvnFontSize);
    QFont transFont(fonts.romanFamily);
    transFont.setPointSize(12);
    transFont.setItalic(true);
    const auto relief = [&canvas](const QStringList& lines, const QFont& font, QPointF at, QColor colour) {
        const struct {
            double dx, dy;
            QColor ink;
        } passes[] = {{0, 0, Qt::black}, {-0.2, -0.3, Qt::white}, {-0.3, -0.4, Qt::white}, {-0.5, -0.6, colour}};
        for (const auto& pass : passes)
            morvena::test::printLines(canvas, lines, font, at + QPointF(pass.dx, pass.dy), pass.ink);
    };
    relief(verse, verseFont, places.verse, QColor(0, 0, 192));
    relief(places.translationLines, transFont, places.translation, QColor(192, 0, 0));
    return canvas;
}

TEST(PratyaharaTitle, PrintIsPixelForPixelTheLineByLinePrint)
{
    // The program's fonts, larger Devanagari, and the families left to Qt (the Devanagari then
    // comes from a substitute font); windows from the least size to a wide screen's.
    const PratyaharaFonts fontSets[] = {testFonts(),
                                        {QStringLiteral("Noto Serif"), QStringLiteral("Noto Serif Devanagari"), 12, 20},
                                        PratyaharaFonts{}};
    const QSize sizes[] = {{0, 0}, {1024, 768}, {1366, 700}, {1600, 1000}, {1920, 1080}};
    int composed = 0;
    for (const PratyaharaFonts& fonts : fontSets) {
        for (const QSize& size : sizes) {
            frmMSutra win(fonts);
            win.setAttribute(Qt::WA_DeleteOnClose, false);
            const double r = (composed % 16 + 0.5) / 17.0;
            win.setRandomSource([r] { return r; });
            win.resize(size.expandedTo(win.minimumSize()));
            win.createImg();
            ++composed;
            const QImage shown = win.titlePicture().convertToFormat(QImage::Format_RGB32);
            const QImage expected = titlePrintedLineByLine(win, fonts);
            ASSERT_EQ(shown.size(), expected.size()) << fonts.dvnFamily.toStdString() << " " << size.width();
            qint64 differing = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    differing += shown.pixel(x, y) != expected.pixel(x, y);
            EXPECT_EQ(differing, 0) << "fonts " << fonts.dvnFamily.toStdString() << " " << fonts.dvnFontSize
                                    << ", window " << win.width() << " x " << win.height();
        }
    }
}

} // namespace
} // namespace morvena
