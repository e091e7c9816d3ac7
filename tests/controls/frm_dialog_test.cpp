/*
 * Drives the yes/no question dialog with key presses, clicks and closes, then reads back its
 * answer, geometry and painted pixels. The answer tests show a dialog, act on it and check whether
 * it hid and what isPadaAnswer holds; the asker test answers from a timer, because askIsPada
 * blocks until the dialog closes. The rendering tests call setQuestion first and then measure the
 * labels or grab the widget, without showing it. A QApplication must exist for the tests to run.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/frm_dialog.h"
#include "support/text_fit.h"

using namespace morvena;

// Shift makes no difference to Y and N, but Control does: with it, or with another letter such as
// A, the dialog must stay open.
TEST(FrmDialog, YAndNAnswerWithOrWithoutShift)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool answered;
        bool answer;
    };
    const Case cases[] = {
        {Qt::Key_Y, Qt::NoModifier, true, true},
        {Qt::Key_Y, Qt::ShiftModifier, true, true},
        {Qt::Key_N, Qt::NoModifier, true, false},
        {Qt::Key_N, Qt::ShiftModifier, true, false},
        {Qt::Key_Y, Qt::ControlModifier, false, false},
        {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, false, false},
        {Qt::Key_A, Qt::NoModifier, false, false},
    };
    for (const Case& c : cases) {
        frmDialog dlg;
        dlg.show();
        // Wherever the focus is, the window sees the key first.
        for (QWidget* target : {static_cast<QWidget*>(&dlg), static_cast<QWidget*>(dlg.CancelButton())}) {
            // An answering key hides the dialog in the first round, so the No button gets a key
            // press just in the cases that must stay open: Ctrl+Y goes to the dialog and then to
            // the button, plain Y to the dialog alone.
            if (!dlg.isVisible())
                break;
            QTest::keyClick(target, c.key, c.mods);
        }
        EXPECT_EQ(!dlg.isVisible(), c.answered) << c.key << " " << c.mods;
        if (c.answered) {
            EXPECT_EQ(dlg.isPadaAnswer(), c.answer) << c.key;
        }
    }
}

TEST(FrmDialog, ButtonsAndCloseAnswer)
{
    frmDialog yes;
    yes.show();
    yes.OKButton()->click();
    EXPECT_TRUE(yes.isPadaAnswer());
    EXPECT_EQ(yes.result(), QDialog::Accepted);
    EXPECT_EQ(yes.OKButton()->text(), QStringLiteral("&Yes"));
    EXPECT_EQ(yes.CancelButton()->text(), QStringLiteral("&No"));
    EXPECT_FALSE(yes.OKButton()->isDefault());

    frmDialog closed;
    closed.show();
    closed.OKButton()->click();
    EXPECT_TRUE(closed.isPadaAnswer());
    // A Yes is stored first and the same dialog shown again, so that the false after close() can't
    // be just a value the dialog began with.
    closed.show();
    closed.close();
    EXPECT_FALSE(closed.isPadaAnswer()) << "closing without a button answers No";
}

TEST(FrmDialog, AskerShowsTheQuestionModally)
{
    PadaQuestion q;
    q.wordAndQuestion = "r\xe1ma: Is it a Pada?";
    // The literal is split after \xfe because a hex escape takes in each hex digit that follows:
    // unsplit, the a of antam would become part of it.
    q.ruleLines = {"Ref: 1.4.14", "SK/LK: 19/22", "Sutra: sup-ti\xfe" "antam padam", "Rule: + sup"};
    DialogPadaAsker asker;
    QString seenTitle, seenWord, seenRule;
    // The timer must be set before askIsPada: that call blocks in the modal loop, which then runs
    // the zero-delay timer while the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<frmDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        seenTitle = dlg->windowTitle();
        seenWord = dlg->lblPada()->text();
        seenRule = dlg->lblRule(2)->text();
        QTest::keyClick(dlg, Qt::Key_Y);
    });
    EXPECT_TRUE(asker.askIsPada(q));
    EXPECT_EQ(seenTitle, QStringLiteral("Is Pada"));
    EXPECT_EQ(seenWord, QString::fromUtf8("rāma: Is it a Pada?")) << "Roman bytes show as IAST";
    EXPECT_EQ(seenRule, QString::fromUtf8("Sutra: sup-tiṅantam padam"));

    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_N); });
    EXPECT_FALSE(asker.askIsPada(q));
}

TEST(FrmDialogRendering, PartsSitWhereTheLayoutPutsThem)
{
    frmDialog dlg;
    PadaQuestion q;
    q.wordAndQuestion = "agni: Is it a Pada?";
    dlg.setQuestion(q);
    // The layout is in twips, 15 to the pixel at 96 dpi: 1980 / 15 = 132 and 1215 / 15 = 81.
    const frmDialog::Layout l = frmDialog::layoutTwips();
    EXPECT_EQ(dlg.OKButton()->geometry(), QRect(132, 152, 81, 25)) << "1980, 2280, 1215 × 375 twips";
    EXPECT_EQ(dlg.CancelButton()->geometry().topLeft(), QPoint(232, 152));
    EXPECT_EQ(dlg.size(), QSize(l.client.width() / 15, l.client.height() / 15));
    const QImage img = dlg.grab().toImage();
    const QColor ground = img.pixelColor(5, 100);
    // The horizontal rule at 900 twips (row 60 to 65) across from column 60.
    bool ruleDrawn = false;
    for (int y = 60; y < 65; ++y)
        ruleDrawn |= img.pixelColor(200, y) != ground;
    EXPECT_TRUE(ruleDrawn);
    // The question text inside lblPada (900, 180 twips = 60, 12 px).
    bool textDrawn = false;
    for (int y = 12; y < 40; ++y)
        for (int x = 60; x < 200; ++x)
            textDrawn |= img.pixelColor(x, y) != ground;
    EXPECT_TRUE(textDrawn);
}

TEST(FrmDialogRendering, RuleLinesKeepTheMarksBelowTheLine)
{
    // The rule lines are lower than a line of their 14.25-point font: the dot below ṃ and the
    // descender of p must still be drawn below the baseline.
    auto inkBelowBaseline = [](const std::string& text) {
        frmDialog dlg;
        PadaQuestion q;
        // The other lines stay empty, so that ink from a neighbouring label can't be counted.
        q.ruleLines = {"", "", text, ""};
        dlg.setQuestion(q);
        const QImage img = dlg.grab().toImage();
        const QLabel* label = dlg.lblRule(2);
        const QFontMetrics fm(label->font());
        const QColor ground = img.pixelColor(2, img.height() / 2);
        int ink = 0;
        // The baseline lies ascent rows below the label's top. With an ascent of 20 and a descent
        // of 6, say, rows 22 to 26 of the label are scanned; the two rows skipped keep the foot of
        // a letter such as m out of the count.
        for (int y = label->y() + fm.ascent() + 2; y <= label->y() + fm.ascent() + fm.descent() && y < img.height(); ++y)
            for (int x = label->x(); x < label->x() + 40; ++x)
                ink += img.pixelColor(x, y) != ground;
        return ink;
    };
    // The control: m has nothing below the line, so a count above 0 for the other two comes from
    // the dot or the descender.
    EXPECT_EQ(inkBelowBaseline("m"), 0);
    EXPECT_GT(inkBelowBaseline("\x9a"), 0) << "the dot below \u1e43 is cut off";
    EXPECT_GT(inkBelowBaseline("p"), 0) << "the descender of p is cut off";
}

// The question the derivation asks runs to two lines, and a long sūtra to more: every line shows
// whole, each below the one before, the buttons below the last one, the window tall enough.
TEST(FrmDialogRendering, EveryLineOfTheQuestionShows)
{
    struct Case {
        const char* word;
        const char* sutra;
    };
    const Case cases[] = {
        {"r\xe1mas", "Sutra: sup-ti\xfe" "antam padam"},
        {"devan\xe1garilipyak\xfar\xe1\xf2i", "Sutra: sup-ti\xfe" "antam padam"},
        {"agni", "Sutra: iko ya\xf5" "aci, eco 'yav\xe1yava\xfe, v\xe1nto yi pratyaye, dh\xe1to\xfe" " tannimittasyaiva"},
    };
    for (const Case& c : cases) {
        frmDialog dlg;
        PadaQuestion q;
        q.wordAndQuestion = std::string("\"") + c.word + "\" Is this Word a `Pada' as defined in the Sutra `Sup-ti\xfe" "antam Padam'?";
        q.ruleLines = {"Ref: 8.2.066", "SK/LK: 162/104", c.sutra, "Rule: s + - > r"};
        dlg.setQuestion(q);
        EXPECT_TRUE(morvena::testing::labelFits(dlg.lblPada())) << c.word;
        // Uses the height the wrapped text needs at the label's width, not the label's own height,
        // which may be smaller.
        auto textBottom = [](const QLabel* l) { return l->y() + l->heightForWidth(l->width()); };
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(morvena::testing::labelFits(dlg.lblRule(i))) << c.word << " rule " << i;
        EXPECT_GE(dlg.lblRule(0)->y(), textBottom(dlg.lblPada())) << c.word;
        EXPECT_GE(dlg.lblRule(2)->y(), textBottom(dlg.lblRule(0)) - 6) << c.word;
        EXPECT_GE(dlg.lblRule(3)->y(), textBottom(dlg.lblRule(2)) - 6) << c.word;
        EXPECT_GE(dlg.OKButton()->y(), textBottom(dlg.lblRule(3)) - 6) << c.word;
        EXPECT_LE(dlg.OKButton()->geometry().bottom(), dlg.height()) << c.word;
    }
}
