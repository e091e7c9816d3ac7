#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QStyleHints>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "platform/twips.h"
#include "support/text_fit.h"
#include "tools/lexicon/dhatu_fixture.h"
#include "tools/lexicon/dhatu_tools.h"
#include "tools/lexicon/frm_dhatu.h"
#include "tools/lexicon/frm_usarga.h"

// The roots-and-meanings window, opened from the Dhātupāṭha window as the user opens it.

namespace morvena::testing {
namespace {

TEST_F(DhatuWindow, RootsWindowTextsAreWholeAtItsDefaultSizes)
{
    frmDhatu* w = open();
    w->lbl3DButton_Click(1);
    GridAdapter* g = w->grid();
    int gam = 0;
    for (int r = 1; r <= g->dataRowCount(); ++r)
        if (g->text(r, 2) == "1.1137")
            gam = r;
    ASSERT_GT(gam, 0);
    w->fgDhatu_RowDblClick(gam);
    frmUSarga* roots = ctx_->existingRootsWindow();
    const double dpi = logicalDpi(roots);
    // The sizes its first showing gives it on screens of 1600 x 1000 and 1024 x 768.
    for (QSize screen : {QSize(1600, 1000), QSize(1024, 768)}) {
        const RootsWindowPlace at = rootsWindowPlace(pixelsToTwips(220, dpi), pixelsToTwips(40, dpi),
                                                     pixelsToTwips(screen.width(), dpi), pixelsToTwips(screen.height(), dpi));
        roots->resize(twipsToPixels(at.width, dpi), twipsToPixels(at.height, dpi));
        for (bool devanagari : {false, true}) {
            roots->mScript_Click(devanagari);
            QTreeWidget* tree = roots->tree(roots->visibleTree());
            roots->tvDhatu_NodeClick(roots->visibleTree(), tree->currentItem()->child(5));
            EXPECT_EQ(roots->lblUS(1)->text(), "āṅ + gam");
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(labelFits(roots->lblUS(i))) << screen.width();
            roots->tvDhatu_NodeClick(roots->visibleTree(), tree->currentItem());
            QTest::qWait(0);
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(captionFits(roots->infoLabel(i))) << screen.width();
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(labelFits(roots->lblUS(i))) << screen.width();
            for (int c = 0; c < 3; ++c)
                EXPECT_TRUE(columnFits(roots->fgMeaning(), c)) << screen.width() << " column " << c;
        }
        // The verse strip in both scripts: each line whole and inside the strip.
        for (int tick = 0; tick < 4; ++tick) {
            roots->tmrTick_Timer();
            for (int i = 0; i < 2; ++i) {
                QLabel* line = roots->lblSloka(i);
                const QRect strip = line->parentWidget()->contentsRect();
                EXPECT_TRUE(strip.contains(line->geometry())) << screen.width() << " tick " << tick << " line " << i;
                EXPECT_TRUE(labelFits(line));
            }
        }
    }
    delete w;
}

// The roots window is made hidden with every Dhātupāṭha window and puts its parts together only
// when they are first needed. A window whose parts were asked for while it was hidden, and one
// shown without being asked, show the same parts in the same places.
TEST_F(DhatuWindow, RootsWindowPartsAskedForWhileHiddenStandWhereAShownWindowHasThem)
{
    frmUSarga asked(*ctx_);
    frmUSarga shown(*ctx_);
    using Part = std::function<QWidget*(frmUSarga&)>;
    const std::vector<std::pair<const char*, Part>> parts = {
        {"meanings grid", [](frmUSarga& r) -> QWidget* { return r.fgMeaning(); }},
        {"tree 0", [](frmUSarga& r) -> QWidget* { return r.tree(0); }},
        {"tree 3", [](frmUSarga& r) -> QWidget* { return r.tree(3); }},
        {"info label 0", [](frmUSarga& r) -> QWidget* { return r.infoLabel(0); }},
        {"info label 3", [](frmUSarga& r) -> QWidget* { return r.infoLabel(3); }},
        {"upasarga title", [](frmUSarga& r) -> QWidget* { return r.lblUS(1); }},
        {"verse line 0", [](frmUSarga& r) -> QWidget* { return r.lblSloka(0); }},
        {"verse line 1", [](frmUSarga& r) -> QWidget* { return r.lblSloka(1); }},
        {"reference box", [](frmUSarga& r) -> QWidget* { return r.refBox(); }},
        {"reference text", [](frmUSarga& r) -> QWidget* { return r.refLabel(); }},
        {"zoom in", [](frmUSarga& r) -> QWidget* { return r.zoomButton(0); }},
        {"zoom out", [](frmUSarga& r) -> QWidget* { return r.zoomButton(1); }},
        {"language menu", [](frmUSarga& r) -> QWidget* { return r.langMenu(); }},
        {"tree menu", [](frmUSarga& r) -> QWidget* { return r.treeMenu(); }},
    };
    // Each part is the first thing asked of a window of its own.
    for (const auto& [name, part] : parts) {
        frmUSarga fresh(*ctx_);
        ASSERT_NE(part(fresh), nullptr) << name << " of a hidden window";
    }
    {
        frmUSarga fresh(*ctx_);
        ASSERT_NE(fresh.tickTimer(), nullptr);
        EXPECT_FALSE(fresh.tickTimer()->isActive());
    }
    {
        frmUSarga fresh(*ctx_);
        ASSERT_NE(fresh.langAction(4), nullptr);
    }
    for (const auto& [name, part] : parts)
        part(asked);
    EXPECT_EQ(asked.fgMeaning()->columnWidthTwips(1), 2500);
    asked.show();
    shown.show();
    QApplication::processEvents();
    ASSERT_EQ(asked.size(), shown.size());
    for (const auto& [name, part] : parts) {
        EXPECT_EQ(part(asked)->geometry(), part(shown)->geometry()) << name;
        EXPECT_EQ(part(asked)->isVisible(), part(shown)->isVisible()) << name;
    }
    for (int c = 0; c < asked.fgMeaning()->columnCount(); ++c)
        EXPECT_EQ(asked.fgMeaning()->columnWidthTwips(c), shown.fgMeaning()->columnWidthTwips(c)) << "column " << c;
}

TEST_F(DhatuWindow, RootTreesFollowTheGrid)
{
    frmDhatu* w = open();
    frmUSarga* roots = ctx_->existingRootsWindow();
    ASSERT_NE(roots, nullptr);
    EXPECT_FALSE(roots->isVisible());
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(roots->tree(t)->topLevelItemCount(), 2229) << t;
    w->lbl3DButton_Click(2);
    EXPECT_EQ(roots->tree(0)->topLevelItemCount(), 76);
    EXPECT_EQ(roots->tree(3)->topLevelItemCount(), 76);
    delete w;
}

// The hidden window's trees are looked at only as the user meets them: through the widgets the
// window shows, after a gaṇa was chosen while it was hidden.
TEST_F(DhatuWindow, RootTreesAreFilledWhenTheRootsWindowShows)
{
    frmDhatu* w = open();
    w->lbl3DButton_Click(2);
    frmUSarga* roots = ctx_->existingRootsWindow();
    ASSERT_NE(roots, nullptr);
    ASSERT_FALSE(roots->isVisible());
    roots->show();
    QApplication::processEvents();
    const QList<QTreeWidget*> trees = roots->findChildren<QTreeWidget*>();
    ASSERT_EQ(trees.size(), 4);
    for (QTreeWidget* tv : trees)
        EXPECT_EQ(tv->topLevelItemCount(), 76);
    roots->hide();
    w->lbl3DButton_Click(0);
    roots->show();
    for (QTreeWidget* tv : trees)
        EXPECT_EQ(tv->topLevelItemCount(), 2229);
    roots->hide();
    delete w;
}

TEST_F(DhatuWindow, ChordLettersFindARootInTheTrees)
{
    frmDhatu* w = open();
    w->lbl3DButton_Click(1);
    w->fgDhatu_RowDblClick(1);
    frmUSarga* roots = ctx_->existingRootsWindow();
    QTreeWidget* tree = roots->tree(0);
    roots->activateWindow();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_S, Qt::AltModifier);
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_TRUE(tree->currentItem()->text(0).startsWith(QStringLiteral("ś"))) << tree->currentItem()->text(0).toStdString();
    delete w;
}

TEST_F(DhatuWindow, DoubleClickShowsTheRootWithItsMeanings)
{
    frmDhatu* w = open();
    w->lbl3DButton_Click(1);
    GridAdapter* g = w->grid();
    // gam: 1.1137 in the order of the gaṇa.
    int row = 0;
    for (int r = 1; r <= g->dataRowCount(); ++r)
        if (g->text(r, 2) == "1.1137")
            row = r;
    ASSERT_GT(row, 0);
    w->fgDhatu_RowDblClick(row);
    frmUSarga* roots = ctx_->existingRootsWindow();
    ASSERT_TRUE(roots->isVisible());
    EXPECT_TRUE(roots->tickerEnabled());
    EXPECT_EQ(roots->infoLabel(0)->caption(), " gam (gamḷ)  1.1137");
    EXPECT_EQ(roots->infoLabel(1)->caption(), "śap");
    EXPECT_EQ(roots->infoLabel(2)->caption(), "Parasmaipada");
    EXPECT_EQ(roots->infoLabel(3)->caption(), "Aniṭ  ");
    GridAdapter* m = roots->fgMeaning();
    ASSERT_EQ(m->dataRowCount(), 2);
    EXPECT_EQ(m->text(1, 0), "1.");
    EXPECT_EQ(m->text(1, 1), "to go, move");
    EXPECT_EQ(m->text(2, 1), "Dhātupāṭha: gatau");
    EXPECT_EQ(roots->lblUS(1)->text(), "gam");
    QTreeWidgetItem* node = roots->tree(0)->currentItem();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), "gam");
    EXPECT_EQ(node->childCount(), 13);
    EXPECT_EQ(roots->tree(1)->currentItem()->text(0), "गम्");

    // Upasarga names in Devanagari in trees 1 and 3, in Roman in trees 0 and 2.
    QTreeWidgetItem* dvnNode = roots->tree(1)->currentItem();
    EXPECT_EQ(node->child(0)->text(0), "adhi");
    EXPECT_EQ(dvnNode->child(0)->text(0), "अधि");
    EXPECT_EQ(roots->tree(3)->currentItem()->child(5)->text(0), "आङ्");
    EXPECT_EQ(roots->tree(2)->currentItem()->child(5)->text(0), "āṅ");

    // A click on an upasarga shows its meanings under "upasarga + root"; the root's data stay.
    roots->tvDhatu_NodeClick(1, dvnNode->child(5));
    ASSERT_EQ(m->dataRowCount(), 1);
    EXPECT_EQ(m->text(1, 1), "to come, arrive");
    EXPECT_EQ(roots->lblUS(1)->text(), "āṅ + gam");
    EXPECT_EQ(roots->infoLabel(2)->caption(), "Parasmaipada");
    roots->resize(900, 520);
    shoot(roots, "roots-roman");
    roots->mScript_Click(true);
    EXPECT_TRUE(roots->tree(1)->isVisible());
    roots->mRoots_Click(true);
    EXPECT_TRUE(roots->tree(3)->isVisible());
    shoot(roots, "roots-devanagari");
    delete w;
}

// The four info captions over the trees.
QStringList infoCaptions(frmUSarga* roots)
{
    QStringList c;
    for (int i = 0; i < 4; ++i)
        c << roots->infoLabel(i)->caption();
    return c;
}

QTreeWidgetItem* childNamed(QTreeWidgetItem* node, const QString& text)
{
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text)
            return node->child(i);
    return nullptr;
}

TEST_F(DhatuWindow, KeysThatMoveThroughATreeShowTheNodeReached)
{
    frmDhatu* w = open();
    w->lbl3DButton_Click(1);
    w->fgDhatu_RowDblClick(1); // bhū
    frmUSarga* roots = ctx_->existingRootsWindow();
    QTreeWidget* tree = roots->tree(0);
    QTreeWidgetItem* first = tree->currentItem();
    ASSERT_NE(first, nullptr);

    // An arrow key: the next root, its data and its meanings, and the same node in every tree.
    QTest::keyClick(tree, Qt::Key_Down);
    QTreeWidgetItem* next = tree->currentItem();
    ASSERT_NE(next, first);
    EXPECT_EQ(roots->lblUS(1)->text(), next->text(0));
    EXPECT_TRUE(roots->infoLabel(0)->caption().startsWith(" " + next->text(0) + " (")) << roots->infoLabel(0)->caption().toStdString();
    EXPECT_NE(roots->fgMeaning()->text(1, 1), "");
    for (int t = 1; t < 4; ++t)
        EXPECT_EQ(roots->tree(t)->indexOfTopLevelItem(roots->tree(t)->currentItem()), tree->indexOfTopLevelItem(next)) << t;

    // Keys typed one after another make one search however slowly the machine takes them: the
    // interval that holds them together is long here, and short only for the pause below.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->keyboardInputInterval();
    const std::unique_ptr<QStyleHints, std::function<void(QStyleHints*)>> restore(
        hints, [interval](QStyleHints* h) { h->setKeyboardInputInterval(interval); });
    constexpr int kTyping = 60000;
    hints->setKeyboardInputInterval(kTyping);

    // Typing a root's first letters finds it and shows it as a click would.
    QTest::keyClicks(tree, "gam");
    ASSERT_EQ(tree->currentItem()->text(0), "gam");
    EXPECT_EQ(roots->lblUS(1)->text(), "gam");
    EXPECT_EQ(infoCaptions(roots), QStringList({" gam (gamḷ)  1.1137", "śap", "Parasmaipada", "Aniṭ  "}));
    EXPECT_EQ(roots->fgMeaning()->text(1, 1), "to go, move");

    // Into the root's upasarga forms: the first form's meanings under "upasarga + root".
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentItem()->text(0), "adhi");
    EXPECT_EQ(roots->lblUS(1)->text(), "adhi + gam");
    EXPECT_EQ(roots->infoLabel(2)->caption(), "Parasmaipada");

    // A chord letter goes on with the search typed so far: bh, then Ctrl+U for ū, finds bhū and
    // shows it, not the root that bh found. The search starts afresh after a pause longer than
    // the interval (made ten milliseconds for it).
    hints->setKeyboardInputInterval(10);
    QTest::qWait(100);
    QTest::keyClick(tree, Qt::Key_B);
    hints->setKeyboardInputInterval(kTyping);
    QTest::keyClick(tree, Qt::Key_H);
    ASSERT_TRUE(tree->currentItem()->text(0).startsWith("bh"));
    ASSERT_NE(tree->currentItem()->text(0), "bhū");
    QTest::keyClick(tree, Qt::Key_U, Qt::ControlModifier);
    ASSERT_EQ(tree->currentItem()->text(0), "bhū");
    EXPECT_EQ(roots->lblUS(1)->text(), "bhū");
    EXPECT_TRUE(roots->infoLabel(0)->caption().startsWith(" bhū (")) << roots->infoLabel(0)->caption().toStdString();
    for (int t = 1; t < 4; ++t)
        EXPECT_EQ(roots->tree(t)->indexOfTopLevelItem(roots->tree(t)->currentItem()),
                  tree->indexOfTopLevelItem(tree->currentItem())) << t;
    delete w;
}

TEST_F(DhatuWindow, AnUpasargaOfAnotherRootShowsThatRootsData)
{
    frmDhatu* w = open();
    w->lbl3DButton_Click(2);
    GridAdapter* g = w->grid();
    auto rowOf = [g](const QString& root) {
        for (int r = 1; r <= g->dataRowCount(); ++r)
            if (g->text(r, 5).trimmed() == root)
                return r;
        return 0;
    };
    const int ad = rowOf("ad");
    const int as = rowOf("ās");
    ASSERT_GT(ad, 0);
    ASSERT_GT(as, 0);
    w->fgDhatu_RowDblClick(as);
    frmUSarga* roots = ctx_->existingRootsWindow();
    const QStringList asData = infoCaptions(roots);
    QTreeWidget* tree = roots->tree(0);
    QTreeWidgetItem* asNode = tree->currentItem();
    ASSERT_NE(asNode, nullptr);
    QTreeWidgetItem* upa = childNamed(asNode, "upa");
    ASSERT_NE(upa, nullptr);

    w->fgDhatu_RowDblClick(ad);
    ASSERT_NE(infoCaptions(roots), asData);

    // A click on upa under ās, while ad is shown: the captions are ās's.
    asNode->setExpanded(true);
    tree->scrollToItem(upa);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(upa).center());
    ASSERT_EQ(tree->currentItem(), upa);
    EXPECT_EQ(roots->lblUS(1)->text(), "upa + ās");
    EXPECT_EQ(infoCaptions(roots), asData);

    // The same from the Devanagari tree, where the forms carry their Roman names as Tags.
    w->fgDhatu_RowDblClick(ad);
    roots->tvDhatu_NodeClick(1, roots->tree(1)->topLevelItem(tree->indexOfTopLevelItem(asNode))->child(asNode->indexOfChild(upa)));
    EXPECT_EQ(roots->lblUS(1)->text(), "upa + ās");
    EXPECT_EQ(infoCaptions(roots), asData);
    delete w;
}

TEST_F(DhatuWindow, RootsWindowZoomLanguagesTickerAndClose)
{
    frmDhatu* w = open();
    w->fgDhatu_RowDblClick(1); // bhū
    frmUSarga* roots = ctx_->existingRootsWindow();
    ASSERT_TRUE(roots->isVisible());
    EXPECT_EQ(roots->fgMeaning()->text(1, 1), "to be, become, exist");

    // Zoom: 12 14 15 16 18 points; Zoom Out is off at step 0 and Zoom In at step 4.
    EXPECT_FALSE(roots->zoomButton(1)->isEnabled());
    const int sizes[] = {12, 14, 15, 16, 18};
    EXPECT_EQ(roots->tree(0)->font().pointSize(), 12);
    for (int step = 1; step <= 4; ++step) {
        roots->cbZoom_Click(0);
        EXPECT_EQ(roots->tree(0)->font().pointSize(), sizes[step]);
        EXPECT_EQ(roots->tree(1)->font().pointSize(), sizes[step]);
        EXPECT_TRUE(roots->zoomButton(1)->isEnabled());
    }
    EXPECT_FALSE(roots->zoomButton(0)->isEnabled());
    roots->cbZoom_Click(0);
    EXPECT_EQ(roots->zoomStep(), 4);
    for (int i = 0; i < 4; ++i)
        roots->cbZoom_Click(1);
    EXPECT_FALSE(roots->zoomButton(1)->isEnabled());

    // Languages: Kannada comes at its kept width; English goes and comes back at its width.
    roots->langAction(2)->trigger();
    EXPECT_EQ(roots->fgMeaning()->columnWidthTwips(3), 2500);
    const int english = roots->fgMeaning()->columnWidthTwips(1);
    roots->langAction(0)->trigger();
    EXPECT_EQ(roots->fgMeaning()->columnWidthTwips(1), 0);
    roots->langAction(0)->trigger();
    EXPECT_EQ(roots->fgMeaning()->columnWidthTwips(1), english);

    // The tree matrix through the menu.
    roots->mRoots_Click(true);
    roots->mScript_Click(true);
    EXPECT_FALSE(roots->tree(3)->isHidden());
    roots->mRoots_Click(false);
    EXPECT_FALSE(roots->tree(1)->isHidden());
    roots->mScript_Click(false);
    EXPECT_FALSE(roots->tree(0)->isHidden());
    EXPECT_TRUE(roots->tree(1)->isHidden());

    // The ticker runs while the window shows and rests while it is hidden.
    EXPECT_TRUE(roots->tickTimer()->isActive());
    roots->tmrTick_Timer();
    EXPECT_EQ(roots->lblSloka(0)->text(), "The upasargas forcibly alter the meanings of roots");
    QTest::keyClick(roots, Qt::Key_Escape);
    EXPECT_FALSE(roots->isVisible());
    EXPECT_FALSE(roots->tickTimer()->isActive());
    EXPECT_TRUE(roots->windowFlags() & Qt::WindowStaysOnTopHint) << "Esc keeps it on top";
    roots->show();
    EXPECT_TRUE(roots->tickTimer()->isActive());
    roots->close();
    EXPECT_FALSE(roots->isVisible());
    EXPECT_FALSE(roots->windowFlags() & Qt::WindowStaysOnTopHint) << "the close box takes it out of the top band";
    delete w;
}

TEST_F(DhatuWindow, ARootWithoutBlockShowsNotFoundAndARootWithoutTagClearsTheCaptions)
{
    frmDhatu* w = open();
    w->fgDhatu_RowDblClick(1);
    frmUSarga* roots = ctx_->existingRootsWindow();
    EXPECT_EQ(roots->infoLabel(2)->caption(), "Parasmaipada");
    roots->getMeaning("x", "P1999999", false, "", 0);
    EXPECT_EQ(roots->fgMeaning()->text(1, 0), frmUSarga::kNotFound);
    EXPECT_EQ(roots->lblUS(1)->text(), "");
    EXPECT_EQ(roots->infoLabel(2)->caption(), "") << "no pada of the root before";

    // A missing table is reported once and shows the not-found cell.
    std::filesystem::remove(ctx_->upadhatuTmp);
    const std::size_t asked = prompter_.asked.size();
    roots->getMeaning("bh\xED", "P1010001", false, "p,s,\xFF" "ap,t,bh\xED", 0);
    roots->getMeaning("bh\xED", "P1010001", false, "p,s,\xFF" "ap,t,bh\xED", 0);
    EXPECT_EQ(prompter_.asked.size(), asked + 1);
    EXPECT_EQ(roots->fgMeaning()->text(1, 0), frmUSarga::kNotFound);
    EXPECT_EQ(roots->infoLabel(2)->caption(), "Parasmaipada");
    delete w;
}

TEST_F(DhatuWindow, ReferencesPopUp)
{
    // A table of one root whose entries carry references.
    const std::string table = "Code,Upadesa,Root,Upasarga,Sl,English,Reference,Hindi,Ref\r\n"
                              "1010001,bh\xED,bh\xED,,001,to be,\"Dp 1.1,2.5,Ks 3.4\",hon\xE1,\"a 1,ba 2\"\r\n"
                              ",,,,002,to exist,,,\r\n";
    std::FILE* f = std::fopen(ctx_->upadhatuTmp.c_str(), "wb");
    std::fwrite(table.data(), 1, table.size(), f);
    std::fclose(f);
    frmDhatu* w = open();
    w->fgDhatu_RowDblClick(1);
    frmUSarga* roots = ctx_->existingRootsWindow();
    GridAdapter* m = roots->fgMeaning();
    ASSERT_EQ(m->dataRowCount(), 2);
    EXPECT_EQ(m->text(1, 2), "होना");

    m->setCurrentCell(1, 1);
    roots->fgMeaning_MouseUp(Qt::LeftButton, onGrid(m, cellCentre(m, 1, 1)));
    ASSERT_TRUE(roots->refBox()->isVisible());
    EXPECT_EQ(roots->refLabel()->text(), QString("Dp\u00A01.1,2.5\nKs\u00A03.4"));
    // Over the Hindi column the Devanagari part shows; each item begins with a letter, so each
    // takes a line of its own.
    roots->fgMeaning_MouseMove(onGrid(m, cellCentre(m, 1, 2)), {});
    EXPECT_EQ(roots->refLabel()->text(), QString("अ\u00A01\nब\u00A02"));
    // The next click closes it; a row without references keeps the pop-up as it is.
    roots->fgMeaning_MouseUp(Qt::LeftButton, onGrid(m, cellCentre(m, 1, 1)));
    EXPECT_FALSE(roots->refBox()->isVisible());
    m->setCurrentCell(2, 1);
    roots->fgMeaning_MouseUp(Qt::LeftButton, onGrid(m, cellCentre(m, 2, 1)));
    EXPECT_FALSE(roots->refBox()->isVisible());
    delete w;
}

} // namespace
} // namespace morvena::testing
