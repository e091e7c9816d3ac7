#include "tools/sandhi/sandhi_fixture.h"

#include "controls/grid_adapter.h"
#include "corpus/atomic_write.h"
#include "tools/siddhi/siddhi_text.h"
#include "tools/siddhi/siddhi_views.h"
#include "support/layout_keys.h"

#include <QAction>
#include <QPushButton>
#include <QScrollBar>

using namespace morvena;
using namespace morvena::testing;

using Pair = std::pair<std::string, std::string>;

TEST_F(SandhiWindowTest, TypedTextSplitsIntoTwoLowerCaseWords)
{
    frmSandhi* w = open();
    struct Case {
        const char* typed;
        std::optional<Pair> pair;
    };
    const Case cases[] = {
        {"deva+indra", Pair{"deva", "indra"}},
        {"deva indra", Pair{"deva", "indra"}},
        {"   deva indra", Pair{"deva", "indra"}},
        {"a + b + c", Pair{"a", "b + c"}},
        {"Deva + INDRA", Pair{"deva", "indra"}},
        {"Rāmas + Gacchati", Pair{"r\xE1mas", "gacchati"}},
        {"deva", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        derived.clear();
        type(w, QString::fromUtf8(c.typed));
        enter(w);
        if (c.pair)
            EXPECT_EQ(derived, std::vector<Pair>{*c.pair}) << c.typed;
        else
            EXPECT_TRUE(derived.empty()) << c.typed;
    }
    EXPECT_TRUE(prompter.asked.empty());

    // The arrow button derives the same lower-cased pair as Enter.
    derived.clear();
    type(w, QStringLiteral("Deva + Indra"));
    QTest::mouseClick(w->cbGo, Qt::LeftButton);
    EXPECT_EQ(derived, std::vector<Pair>{Pair("deva", "indra")});
}

TEST_F(SandhiWindowTest, EnterWithAModifierDerivesNothing)
{
    frmSandhi* w = open();
    const Qt::KeyboardModifiers held[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                          Qt::ControlModifier | Qt::ShiftModifier};
    for (Qt::KeyboardModifiers mods : held) {
        type(w, QStringLiteral("deva + indra"));
        enter(w, mods);
    }
    EXPECT_TRUE(derived.empty());
    EXPECT_EQ(itemCount(w), 0);

    type(w, QStringLiteral("deva + indra"));
    QTest::keyClick(w->coFirst->lineEdit(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(derived.size(), 1u);
}

TEST_F(SandhiWindowTest, TextTheEngineCannotTakeIsRefusedWithAMessage)
{
    frmSandhi* w = open();
    for (const char* typed : {"deva1 + indra", "de{va + indra", "ik* + ac", "a\\b + c", "a//b + c", "null + indra",
                              "deva + Null", "deva + инд", "dev\na + indra", "a\x01 + \x01i"}) {
        prompter.asked.clear();
        type(w, QString::fromUtf8(typed));
        enter(w);
        ASSERT_EQ(prompter.asked.size(), 1u) << typed;
        EXPECT_EQ(prompter.asked[0].title, "Sandhi");
        EXPECT_FALSE(prompter.asked[0].text.empty());
    }
    EXPECT_TRUE(derived.empty());
    EXPECT_EQ(itemCount(w), 0);
}

// The plain keys of a Devanagari layout type nothing into the pair box, which reads the
// transliteration; the chords still type by the keys' places.
TEST_F(SandhiWindowTest, DevanagariKeysTypeOnlyTheChordsIntoThePairBox)
{
    frmSandhi* w = open();
    type(w, QString());
    for (const LayoutKey& k : {kDevanagariKa, kDevanagariSignAa, kDevanagariCtrlA, kDevanagariKa})
        pressLayoutKey(w->coFirst, k);
    EXPECT_EQ(w->coFirst->currentText(), QStringLiteral("ā"));
}

TEST_F(SandhiWindowTest, EachPairBecomesANumberedItemShownInBothGrids)
{
    frmSandhi* w = open();
    type(w, QStringLiteral("deva + indra"));
    enter(w);
    type(w, QStringLiteral("rāma + x"));
    enter(w);

    ASSERT_EQ(itemCount(w), 2);
    EXPECT_EQ(cell(w, 1, 0), QStringLiteral(" 1"));
    EXPECT_EQ(cell(w, 1, 1), QStringLiteral("deva + indra"));
    EXPECT_EQ(cell(w, 1, 2), QStringLiteral("→"));
    EXPECT_EQ(cell(w, 1, 3), QStringLiteral("devendra"));
    EXPECT_EQ(cell(w, 2, 0), QStringLiteral(" 2"));
    EXPECT_EQ(cell(w, 2, 3), QString());
    EXPECT_EQ(currentItem(w), 2);

    // No rule joined the second pair: the message stays in the result box, also when the item is
    // chosen again later.
    EXPECT_EQ(w->tbResult->text(), QStringLiteral("Sorry! Sandhi Not Found"));
    clickItem(w, 1);
    EXPECT_EQ(w->tbResult->text(), QStringLiteral("devendra"));
    EXPECT_EQ(w->coFirst->currentText(), QStringLiteral("deva + indra"));
    EXPECT_EQ(w->fgSandhiDetails->dataRowCount(), 2);
    EXPECT_EQ(w->fgSandhiShort->dataRowCount(), 2);
    clickItem(w, 2);
    EXPECT_EQ(w->tbResult->text(), QStringLiteral("Sorry! Sandhi Not Found"));
    EXPECT_EQ(w->fgSandhiDetails->dataRowCount(), 1);
    EXPECT_EQ(w->fgSandhiShort->dataRowCount(), 0);
}

// A refused pair keeps the box's short message; the engine's reason is the box's and the result
// cell's tooltip and closes the item's steps in both grids, and a results file keeps it. A file
// written without it (before the reason was kept) still opens, with the message and no reason.
TEST_F(SandhiWindowTest, ARefusalShowsItsReasonAndAResultsFileKeepsIt)
{
    const QString reason = QString::fromUtf8(kFakeRefusal.data(), static_cast<int>(kFakeRefusal.size()));
    const auto lastRupaSiddhi = [](GridAdapter* grid, int col) { return grid->text(grid->dataRowCount(), col); };
    const auto expectReasonShown = [&](frmSandhi* v, int item, const QString& expected) {
        clickItem(v, item);
        EXPECT_EQ(v->tbResult->text(), QStringLiteral("Sorry! Sandhi Not Found"));
        EXPECT_EQ(v->tbResult->toolTip(), expected);
        EXPECT_EQ(itemIndex(v, item, 3).data(Qt::ToolTipRole).toString(), expected);
        EXPECT_EQ(itemIndex(v, item, 1).data(Qt::ToolTipRole).toString(), QString());
    };

    frmSandhi* w = open();
    type(w, QStringLiteral("tasmin + zeva"));
    enter(w);
    type(w, QStringLiteral("rāma + x"));
    enter(w);
    type(w, QStringLiteral("deva + indra"));
    enter(w);
    EXPECT_EQ(w->tbResult->toolTip(), QString()); // a form has no reason
    expectReasonShown(w, 1, reason);
    // The refusal step follows the pair's step, in the brief grid (shown first) and the detail grid.
    ASSERT_EQ(w->fgSandhiShort->dataRowCount(), 1);
    EXPECT_EQ(w->fgSandhiShort->text(1, 0), QStringLiteral("A"));
    EXPECT_EQ(lastRupaSiddhi(w->fgSandhiShort, siddhiColumns(SiddhiGridKind::Brief).rupaSiddhi), reason);
    ASSERT_EQ(w->fgSandhiDetails->dataRowCount(), 2);
    EXPECT_EQ(w->fgSandhiDetails->text(2, 0), QStringLiteral("B1"));
    EXPECT_EQ(lastRupaSiddhi(w->fgSandhiDetails, siddhiColumns(SiddhiGridKind::Detail).rupaSiddhi), reason);
    expectReasonShown(w, 2, QString()); // no rule changed the pair: nothing more to say

    const QString file = QString::fromStdString((dir / "refused.srf").string());
    dialogs.answers = {file, file};
    w->mSandhiSave->trigger();
    frmSandhi* v = open();
    v->mSandhiOpen->trigger();
    EXPECT_EQ(v->results(), w->results());
    ASSERT_EQ(itemCount(v), 3);
    EXPECT_EQ(cell(v, 1, 1), QStringLiteral("tasmin + zeva"));
    expectReasonShown(v, 1, reason);
    expectReasonShown(v, 2, QString());

    // The same file as written before: the refusal record has only the pair's step.
    std::string bytes;
    ASSERT_TRUE(readFileBytes(dir / "refused.srf", bytes));
    const std::size_t step = bytes.find("\\\\B1") + 2;
    ASSERT_NE(step, std::string::npos + 2);
    bytes.erase(step, bytes.find(kSandhiPartSeparator, step) - step); // its detail step
    const std::size_t brief = bytes.find(kSandhiPartSeparator, step) + 3;
    bytes.erase(brief, bytes.find(kSandhiRecordSeparator, brief) - brief); // its brief row
    ASSERT_TRUE(writeFileBytes(dir / "refused.srf", bytes));
    dialogs.answers = {file};
    v->mSandhiOpen->trigger();
    ASSERT_EQ(itemCount(v), 3);
    EXPECT_EQ(cell(v, 1, 1), QStringLiteral("tasmin + zeva"));
    EXPECT_TRUE(v->results()[0].briefRows.empty());
    expectReasonShown(v, 1, QString());
    EXPECT_EQ(v->fgSandhiShort->dataRowCount(), 0);
    EXPECT_TRUE(prompter.asked.empty());
}

// With the program's engine: tasmin + eva answered "No" is joined by no rule. The pair's step
// shows the words joined; the reason closes the steps in both grids and is the tooltip of the
// result, and no step row stands empty.
TEST_F(SandhiWindowTest, APairNoRuleChangesSaysSoAsItsLastStep)
{
    realEngine = true;
    asker.answer = false;
    frmSandhi* w = open();
    type(w, QStringLiteral("tasmin + eva"));
    enter(w);
    ASSERT_EQ(itemCount(w), 1);
    const QString reason = QStringLiteral("Sorry! Sandhi Not Found: no sūtra of the rule table changes these two words.");
    EXPECT_EQ(w->tbResult->text(), QStringLiteral("Sorry! Sandhi Not Found"));
    EXPECT_EQ(w->tbResult->toolTip(), reason);
    EXPECT_EQ(itemIndex(w, 1, 3).data(Qt::ToolTipRole).toString(), reason);

    const auto expectSteps = [&](GridAdapter* grid, SiddhiGridKind kind, const QStringList& labels) {
        const SiddhiColumns cols = siddhiColumns(kind);
        ASSERT_EQ(grid->dataRowCount(), labels.size()) << grid->objectName().toStdString();
        for (int r = 1; r <= grid->dataRowCount(); ++r) {
            EXPECT_EQ(grid->text(r, 0), labels[r - 1]);
            EXPECT_FALSE(grid->text(r, cols.samyoga).isEmpty() && grid->text(r, cols.rupaSiddhi).isEmpty())
                << "step " << grid->text(r, 0).toStdString() << " is empty";
        }
        EXPECT_EQ(grid->text(grid->dataRowCount(), cols.rupaSiddhi), reason);
    };
    expectSteps(w->fgSandhiDetails, SiddhiGridKind::Detail, {QStringLiteral("A1"), QStringLiteral("B1")});
    EXPECT_EQ(w->fgSandhiDetails->text(1, siddhiColumns(SiddhiGridKind::Detail).rupaSiddhi), QStringLiteral("tasmineva"));
    expectSteps(w->fgSandhiShort, SiddhiGridKind::Brief, {QStringLiteral("A")});
    EXPECT_TRUE(prompter.asked.empty());
}

// The program's engine through the window: two words answered Yes stay apart in the result list
// and in every step of both grids (rāma + triṣṭubh; rāma + yāvat, whose step of 8.4.56 reads the d
// that 8.2.39 made), a visarga before s has both its forms, and a first word's s that 8.3.59 makes
// ṣ inside one word is refused answered No, naming that sūtra.
TEST_F(SandhiWindowTest, TheEnginesFormsAndStepsReachTheListAndBothGrids)
{
    realEngine = true;
    frmSandhi* w = open();
    const auto derive = [&](const char* pair, bool pada) {
        asker.answer = pada;
        type(w, QString::fromUtf8(pair));
        enter(w);
        QApplication::processEvents();
    };
    derive("rāma + triṣṭubh", true);
    derive("rāma + yāvat", true);
    derive("rāmaḥ + sarati", true);
    derive("havis + ca", false);
    ASSERT_EQ(itemCount(w), 4);
    EXPECT_EQ(cell(w, 1, 3), QStringLiteral("rāma triṣṭup, rāma triṣṭub"));
    EXPECT_EQ(cell(w, 2, 3), QStringLiteral("rāma yāvat, rāma yāvad"));
    EXPECT_EQ(cell(w, 3, 3), QStringLiteral("rāmassarati, rāmaḥ sarati"));
    EXPECT_EQ(cell(w, 4, 3), QString());
    EXPECT_TRUE(itemIndex(w, 4, 3).data(Qt::ToolTipRole).toString().contains(QStringLiteral("8.3.59")))
        << itemIndex(w, 4, 3).data(Qt::ToolTipRole).toString().toStdString();

    struct Shown { int item; QString joined; };
    for (const Shown& shown : {Shown{1, QStringLiteral("rāmatri")}, Shown{2, QStringLiteral("rāmayā")}}) {
        clickItem(w, shown.item);
        EXPECT_EQ(currentItem(w), shown.item);
        int voicelessSteps = 0;
        for (const auto& [grid, kind] : {std::pair{w->fgSandhiDetails, SiddhiGridKind::Detail},
                                         std::pair{w->fgSandhiShort, SiddhiGridKind::Brief}}) {
            const SiddhiColumns cols = siddhiColumns(kind);
            ASSERT_GT(grid->dataRowCount(), 2) << grid->objectName().toStdString();
            for (int r = 1; r <= grid->dataRowCount(); ++r) {
                for (const int c : {cols.samyoga, cols.rupaSiddhi})
                    EXPECT_FALSE(grid->text(r, c).contains(shown.joined))
                        << grid->objectName().toStdString() << " step " << r << ": " << grid->text(r, c).toStdString();
                if (kind == SiddhiGridKind::Brief && grid->text(r, cols.ref) == QStringLiteral("8.4.056")) {
                    ++voicelessSteps;
                    EXPECT_TRUE(grid->text(r, cols.equation).startsWith(shown.item == 1 ? QStringLiteral("b + ")
                                                                                        : QStringLiteral("d + ")))
                        << grid->text(r, cols.equation).toStdString();
                }
            }
        }
        EXPECT_EQ(voicelessSteps, 1) << "item " << shown.item;
    }
}

// ṁ typed for the anusvāra is read as ṃ, and the avagraha before a second word that is a alone
// stands after the joined form, in the list and in the last step of both grids.
TEST_F(SandhiWindowTest, TheAnusvaraWithTheDotAboveAndTheAvagrahaBeforeAAloneReachTheListAndGrids)
{
    realEngine = true;
    frmSandhi* w = open();
    asker.answer = true;
    for (const char* pair : {"ahaṁ + abhavat", "te + a"}) {
        type(w, QString::fromUtf8(pair));
        enter(w);
        QApplication::processEvents();
    }
    EXPECT_TRUE(prompter.asked.empty());
    ASSERT_EQ(itemCount(w), 2);
    EXPECT_EQ(cell(w, 1, 3), QStringLiteral("ahamabhavat, ahamabhavad"));
    EXPECT_EQ(cell(w, 2, 3), QStringLiteral("te'"));
    clickItem(w, 2);
    for (const auto& [grid, kind] : {std::pair{w->fgSandhiDetails, SiddhiGridKind::Detail},
                                     std::pair{w->fgSandhiShort, SiddhiGridKind::Brief}}) {
        const SiddhiColumns cols = siddhiColumns(kind);
        const int last = grid->dataRowCount();
        ASSERT_GT(last, 1) << grid->objectName().toStdString();
        EXPECT_TRUE(grid->text(last, cols.samyoga) == QStringLiteral("te'") ||
                    grid->text(last, cols.rupaSiddhi) == QStringLiteral("te'"))
            << grid->objectName().toStdString() << ": " << grid->text(last, cols.samyoga).toStdString() << " | "
            << grid->text(last, cols.rupaSiddhi).toStdString();
    }
}

// The columns of the step grids follow the result shown. A refusal's long reason is cut in its
// column (whole in the tooltip) so that Ref, SK/LK and the sūtra stay in view without a scroll
// bar, and the next result gets the widths it had before, at the sizes of small and large screens.
TEST_F(SandhiWindowTest, StepColumnsFollowTheResultShownAndALongReasonLeavesTheSutraInView)
{
    realEngine = true;
    for (const QSize size : {QSize(1024, 740), QSize(1600, 970)}) {
        frmSandhi* w = open();
        w->resize(size);
        QApplication::processEvents();
        const auto widths = [](GridAdapter* g) {
            std::vector<int> out;
            for (int c = 0; c < g->columnCount(); ++c)
                out.push_back(g->columnWidthTwips(c));
            return out;
        };
        const auto expectAllInView = [&](GridAdapter* g, const char* when) {
            const std::string what = g->objectName().toStdString() + " at " + std::to_string(size.width()) + ", " + when;
            const SiddhiColumns cols = siddhiColumns(siddhiGridKind(*g));
            EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0) << what;
            for (int c : {cols.ref, cols.skLk, cols.sutraE})
                EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), g->viewport()->width()) << what << ", column " << c;
            // The sūtra column has room for its texts, up to its default width.
            EXPECT_GE(g->columnWidthTwips(cols.sutraE),
                      std::min(g->columnTextTwips(cols.sutraE), siddhiDefaultWidth(siddhiGridKind(*g), cols.sutraE)))
                << what;
        };
        const auto derive = [&](const char* pair) {
            type(w, QString::fromUtf8(pair));
            enter(w);
            QApplication::processEvents();
        };
        derive("deva + indra");
        const std::vector<int> brief = widths(w->fgSandhiShort), detail = widths(w->fgSandhiDetails);
        expectAllInView(w->fgSandhiShort, "deva + indra");
        expectAllInView(w->fgSandhiDetails, "deva + indra");

        derive("pum + putraḥ");
        const QString reason = w->tbResult->toolTip();
        ASSERT_TRUE(reason.startsWith(QStringLiteral("Sorry! Sandhi Not Found: "))) << reason.toStdString();
        for (GridAdapter* g : {w->fgSandhiShort, w->fgSandhiDetails}) {
            expectAllInView(g, "pum + putraḥ");
            const SiddhiColumns cols = siddhiColumns(siddhiGridKind(*g));
            const int last = g->dataRowCount();
            ASSERT_EQ(g->text(last, cols.rupaSiddhi), reason);
            EXPECT_LT(g->columnWidthTwips(cols.rupaSiddhi), g->textWidthTwips(reason)) << "the reason is cut";
            w->views->updateToolTip(*g, {last, cols.rupaSiddhi});
            EXPECT_EQ(g->gridToolTip(), reason) << "and whole in the tooltip";
        }

        derive("deva + indra");
        EXPECT_EQ(widths(w->fgSandhiShort), brief);
        EXPECT_EQ(widths(w->fgSandhiDetails), detail);
        expectAllInView(w->fgSandhiShort, "deva + indra again");
        expectAllInView(w->fgSandhiDetails, "deva + indra again");
        if (HasFailure())
            return;
    }
}

TEST_F(SandhiWindowTest, ChoosingTheShownItemAgainSwitchesTheGrids)
{
    frmSandhi* w = open();
    type(w, QStringLiteral("deva + indra"));
    enter(w);
    type(w, QStringLiteral("vidyā + ālaya"));
    enter(w);
    EXPECT_TRUE(w->fgSandhiShort->isVisible());
    EXPECT_FALSE(w->fgSandhiDetails->isVisible());

    clickItem(w, 2); // the item shown by the derivation
    EXPECT_TRUE(w->fgSandhiDetails->isVisible());
    EXPECT_FALSE(w->fgSandhiShort->isVisible());
    EXPECT_TRUE(w->views->mRuleApplied[1]->isChecked());
    clickItem(w, 1); // another item: no switch
    EXPECT_TRUE(w->fgSandhiDetails->isVisible());
    clickItem(w, 1);
    EXPECT_TRUE(w->fgSandhiShort->isVisible());

    // Ticking an item's check box is no second choice of it.
    tick(w, 1);
    EXPECT_TRUE(w->fgSandhiShort->isVisible());
    EXPECT_TRUE(w->results()[0].checked);
}

TEST_F(SandhiWindowTest, TicksSetInTheListAreWhatSaveWrites)
{
    frmSandhi* w = open();
    for (const char* pair : {"deva + indra", "vidyā + ālaya", "rāma + x"}) {
        type(w, QString::fromUtf8(pair));
        enter(w);
    }
    const QString file = QString::fromStdString((dir / "ticks.srf").string());
    dialogs.answers = {file};
    w->mSandhiSave->trigger();
    std::string unticked;
    ASSERT_TRUE(readFileBytes(dir / "ticks.srf", unticked));
    EXPECT_FALSE(w->hasUnsavedResults());

    // Ticking the box of the item shown is no second choice of it: the grids stay.
    ASSERT_EQ(currentItem(w), 3);
    const bool briefShown = w->fgSandhiShort->isVisible();
    clickCheckBox(w, 3);
    EXPECT_TRUE(ticked(w, 3));
    EXPECT_EQ(w->fgSandhiShort->isVisible(), briefShown);
    EXPECT_TRUE(w->hasUnsavedResults());
    clickCheckBox(w, 1);
    clickCheckBox(w, 3); // and off again
    EXPECT_TRUE(ticked(w, 1));
    EXPECT_FALSE(ticked(w, 2));
    EXPECT_FALSE(ticked(w, 3));

    // The file differs from the unticked one in the first record's flag only.
    std::string expected = unticked;
    ASSERT_EQ(expected[0], '0');
    expected[0] = '1';
    dialogs.answers = {file};
    w->mSandhiSave->trigger();
    std::string bytes;
    ASSERT_TRUE(readFileBytes(dir / "ticks.srf", bytes));
    EXPECT_EQ(bytes, expected);
    EXPECT_FALSE(w->hasUnsavedResults());
}

TEST_F(SandhiWindowTest, SaveAsksForANameUntilAFileIsOpened)
{
    frmSandhi* w = open();
    type(w, QStringLiteral("deva + indra"));
    enter(w);
    type(w, QStringLiteral("vidyā + ālaya"));
    enter(w);
    tick(w, 2);

    const QString file = QString::fromStdString((dir / "one.srf").string());
    dialogs.answers = {file, file};
    w->mSandhiSave->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("Save as a Sandhi Results File"));
    std::string bytes;
    ASSERT_TRUE(readFileBytes(dir / "one.srf", bytes));
    EXPECT_EQ(bytes.rfind("0devendra//A1", 0), 0u);
    EXPECT_EQ(w->resultsFile(), QString());
    w->mSandhiSave->trigger(); // the name served one save only
    EXPECT_EQ(dialogs.asked.size(), 2u);

    // Open into a second window: the same items, checks and rows; Save then writes back silently.
    frmSandhi* v = open();
    dialogs.answers = {file};
    v->mSandhiOpen->trigger();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Sandhi - ") + file);
    EXPECT_EQ(v->resultsFile(), file);
    EXPECT_EQ(v->results(), w->results());
    ASSERT_EQ(itemCount(v), 2);
    EXPECT_TRUE(ticked(v, 2));
    EXPECT_EQ(cell(v, 2, 1), QStringLiteral("vidyā + ālaya"));
    tick(v, 1);
    v->mSandhiSave->trigger();
    EXPECT_EQ(dialogs.asked.size(), 3u);
    ASSERT_TRUE(readFileBytes(dir / "one.srf", bytes));
    EXPECT_EQ(bytes.rfind("1devendra//A1", 0), 0u);

    // Save As always asks and leaves the window without a file.
    dialogs.answers = {std::nullopt};
    v->mSandhiSaveAs->trigger();
    EXPECT_EQ(dialogs.asked.size(), 4u);
    EXPECT_EQ(v->resultsFile(), QString());
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(SandhiWindowTest, MenuShortcutsRunTheirItemsAndTheWordBoxKeepsItsChords)
{
    frmSandhi* w = open();
    type(w, QStringLiteral("deva + indra"));
    enter(w); // the list has the focus now
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, 60000)) << "waited 60 s for the window to become active";
    ASSERT_TRUE(w->lvSandhiResult->hasFocus());

    const QString file = QString::fromStdString((dir / "keys.srf").string());
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        FileDialogRequest::Kind kind;
        const char* title;
    };
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier, FileDialogRequest::Kind::Save, "Save as a Sandhi Results File"},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, FileDialogRequest::Kind::Save,
         "Save as a Sandhi Results File"},
        {Qt::Key_O, Qt::ControlModifier, FileDialogRequest::Kind::Open, "Open Sandhi Results File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs.asked.clear();
        dialogs.answers = {file};
        QTest::keyClick(w, c.key, c.mods);
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].kind, c.kind);
        EXPECT_EQ(dialogs.asked[0].title, QString::fromUtf8(c.title));
    }
    EXPECT_TRUE(fs::exists(dir / "keys.srf"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sandhi - ") + file); // Ctrl+O read it
    EXPECT_TRUE(prompter.asked.empty());

    // In the word box the same chords type their letters and run nothing.
    w->coFirst->setEditText(QString());
    w->coFirst->lineEdit()->setFocus();
    dialogs.asked.clear();
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w->coFirst->lineEdit(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(w->coFirst->lineEdit(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(w->coFirst->currentText(), QStringLiteral("ōṣ"));
}

TEST_F(SandhiWindowTest, TheResultBoxSelectsItsTextWhenItGetsTheFocus)
{
    frmSandhi* w = open();
    type(w, QStringLiteral("deva + indra"));
    enter(w);
    ASSERT_EQ(w->tbResult->text(), QStringLiteral("devendra"));
    w->activateWindow();
    // By the keyboard, and by a click into the box.
    w->tbResult->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(w->tbResult->selectedText(), QStringLiteral("devendra"));
    w->coFirst->lineEdit()->setFocus();
    QApplication::processEvents();
    w->tbResult->deselect();
    QTest::mouseClick(w->tbResult, Qt::LeftButton, {}, QPoint(10, w->tbResult->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(w->tbResult->hasFocus());
    EXPECT_EQ(w->tbResult->selectedText(), QStringLiteral("devendra"));
}

TEST(SandhiResultsName, AResultsFileNameEndsInSrf)
{
    struct Case {
        const char* chosen;
        const char* saved;
    };
    const Case cases[] = {
        {"/home/u/mysandhi", "/home/u/mysandhi.srf"},
        {"/home/u/r.srf", "/home/u/r.srf"},
        {"/home/u/R.SRF", "/home/u/R.SRF"},
        {"/home/u/notes.txt", "/home/u/notes.txt.srf"},
        {"/home/u/v1.2/name", "/home/u/v1.2/name.srf"},
        {"/home/u/name.srf.bak", "/home/u/name.srf.bak.srf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withResultsExtension(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.saved)) << c.chosen;
}

TEST_F(SandhiWindowTest, ANameTypedWithoutTheExtensionIsSavedWithItAndTheDialogsRememberTheFolder)
{
    frmSandhi* w = open();
    type(w, QStringLiteral("deva + indra"));
    enter(w);
    fs::create_directories(dir / "work");
    dialogs.answers = {QString::fromStdString((dir / "work" / "mysandhi").string())};
    w->mSandhiSave->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // The first dialog of the run starts in the home folder, never in the program folder.
    EXPECT_EQ(dialogs.asked[0].initialDir, QString::fromStdString((dir / "home").string()));
    EXPECT_TRUE(fs::exists(dir / "work" / "mysandhi.srf"));
    EXPECT_FALSE(fs::exists(dir / "work" / "mysandhi"));

    // Save As, Open and Open New, in this window or another, start where the last file was chosen.
    frmSandhi* v = open();
    dialogs.answers = {QString::fromStdString((dir / "work" / "mysandhi.srf").string())};
    v->mSandhiOpen->trigger();
    EXPECT_EQ(v->results(), w->results());
    dialogs.answers = {std::nullopt};
    w->mSandhiSaveAs->trigger();
    ASSERT_EQ(dialogs.asked.size(), 3u);
    for (std::size_t i = 1; i < dialogs.asked.size(); ++i)
        EXPECT_EQ(dialogs.asked[i].initialDir, QString::fromStdString((dir / "work").string())) << i;
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(SandhiWindowTest, AtTheEndSaveWritesTheResultsAndACancelledSaveKeepsTheProgram)
{
    frmSandhi* w = open();
    frmSandhi* v = open();
    EXPECT_TRUE(tool->mayExit()); // empty windows: nothing to ask
    EXPECT_TRUE(prompter.asked.empty());
    type(v, QStringLiteral("deva + indra"));
    enter(v);
    EXPECT_FALSE(w->hasUnsavedResults());
    EXPECT_TRUE(v->hasUnsavedResults());

    // Save, then the dialog cancelled: stay, the results kept and still unsaved.
    prompter.answers = {PromptAnswer::Yes};
    dialogs.answers = {std::nullopt};
    EXPECT_FALSE(tool->mayExit());
    ASSERT_EQ(prompter.questionsWith(PromptButtons::SaveDiscardCancel), 1);
    EXPECT_NE(prompter.asked[0].text.find("Sandhi window 2"), std::string::npos);
    EXPECT_TRUE(v->hasUnsavedResults());

    // Save with a name: written, and the program may end.
    const fs::path file = dir / "end.srf";
    prompter.answers = {PromptAnswer::Yes};
    dialogs.answers = {QString::fromStdString(file.string())};
    EXPECT_TRUE(tool->mayExit());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(v->hasUnsavedResults());
    EXPECT_TRUE(tool->mayExit());
    EXPECT_EQ(prompter.questionsWith(PromptButtons::SaveDiscardCancel), 2);

    // Opened from a file: saved; a changed check mark is not.
    dialogs.answers = {QString::fromStdString(file.string())};
    w->mSandhiOpen->trigger();
    EXPECT_FALSE(w->hasUnsavedResults());
    tick(w, 1);
    EXPECT_TRUE(w->hasUnsavedResults());
    prompter.answers = {PromptAnswer::No};
    EXPECT_TRUE(tool->mayExit());
    EXPECT_EQ(prompter.questionsWith(PromptButtons::SaveDiscardCancel), 3);
}

TEST_F(SandhiWindowTest, FilesThatCannotBeReadOrWrittenAreReportedAndNothingIsLost)
{
    frmSandhi* w = open();
    type(w, QStringLiteral("deva + indra"));
    enter(w);
    const auto before = w->results();

    // A missing file: reported, nothing created, the list kept.
    const QString missing = QString::fromStdString((dir / "missing.srf").string());
    dialogs.answers = {missing};
    w->mSandhiOpen->trigger();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text.rfind("Unable to Open " + missing.toStdString(), 0), 0u);
    EXPECT_FALSE(fs::exists(dir / "missing.srf"));
    EXPECT_EQ(w->results(), before);
    EXPECT_EQ(w->resultsFile(), QString());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sandhi"));

    // An empty file is reported and left where it is.
    ASSERT_TRUE(writeFileBytes(dir / "empty.srf", ""));
    dialogs.answers = {QString::fromStdString((dir / "empty.srf").string())};
    w->mSandhiOpen->trigger();
    EXPECT_EQ(prompter.asked.size(), 2u);
    EXPECT_TRUE(fs::exists(dir / "empty.srf"));

    // A save into a folder that does not exist: reported, the results stay.
    dialogs.answers = {QString::fromStdString((dir / "nowhere" / "r.srf").string())};
    w->mSandhiSave->trigger();
    ASSERT_EQ(prompter.asked.size(), 3u);
    EXPECT_EQ(prompter.asked[2].text.rfind("Unable to Save ", 0), 0u);
    EXPECT_EQ(w->results(), before);
}

TEST_F(SandhiWindowTest, OpenNewReadsTheFileIntoANewWindow)
{
    frmSandhi* w = open();
    type(w, QStringLiteral("deva + indra"));
    enter(w);
    const QString file = QString::fromStdString((dir / "r.srf").string());
    dialogs.answers = {file};
    w->mSandhiSave->trigger();

    dialogs.answers = {file};
    w->mSandhiOpenNew->trigger();
    ASSERT_EQ(tool->windows().size(), 2u);
    frmSandhi* made = tool->windows().back();
    EXPECT_NE(made, w);
    EXPECT_EQ(made->results(), w->results());
    EXPECT_EQ(made->resultsFile(), QString()); // its first Save asks for a name
    EXPECT_EQ(tool->currentWindow(), made);
    EXPECT_EQ(dialogs.asked.back().title, QStringLiteral("Open Sandhi Results File"));

    // A cancelled Open New makes no window.
    dialogs.answers = {std::nullopt};
    w->mSandhiOpenNew->trigger();
    EXPECT_EQ(tool->windows().size(), 2u);
}

TEST_F(SandhiWindowTest, OneExampleListServesEveryWindow)
{
    ASSERT_TRUE(writeFileBytes(dir / "program" / "sandhi.smp", "deva,indra\r\nvidy\xE1,\xE1laya\r\n"));
    frmSandhi* a = open();
    frmSandhi* b = open();
    EXPECT_EQ(a->coFirst->count(), 2);
    EXPECT_EQ(a->coFirst->itemText(0), QStringLiteral("deva + indra"));
    EXPECT_EQ(a->coFirst->itemText(1), QStringLiteral("vidyā + ālaya"));

    type(a, QStringLiteral("go indra"));
    a->mAdd->trigger();
    EXPECT_EQ(b->coFirst->count(), 3);
    // In the order of the alphabet, g before d.
    EXPECT_EQ(b->coFirst->findText(QStringLiteral("go + indra")), 0);

    // Deleting in the other window keeps the example added in the first.
    type(b, QStringLiteral("deva + indra"));
    b->mDel->trigger();
    EXPECT_EQ(b->coFirst->currentText(), QString());
    EXPECT_EQ(a->coFirst->count(), 2);
    std::string file;
    ASSERT_TRUE(readFileBytes(dir / "user" / "sandhi.smp", file));
    EXPECT_EQ(file, "vidy\xE1,\xE1laya\r\ngo,indra\r\n");

    // Text that is no pair is refused with a message instead of being lost.
    type(a, QStringLiteral("deva"));
    a->mAdd->trigger();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(a->coFirst->count(), 2);

    // Picking an example selects its text and empties the result box.
    a->tbResult->setText(QStringLiteral("old"));
    a->coFirst->setCurrentIndex(0);
    emit a->coFirst->activated(0);
    EXPECT_EQ(a->tbResult->text(), QString());
    EXPECT_EQ(a->coFirst->lineEdit()->selectedText(), a->coFirst->currentText());
}

TEST_F(SandhiWindowTest, LayoutFollowsTheWindowAndTheSplitter)
{
    frmSandhi* w = open();
    const SandhiLayout& l = w->layoutTwips();
    EXPECT_EQ(l.lvSandhiResult.height(), static_cast<int>(std::lround(l.frSandhi.height() / 2.5)));
    EXPECT_EQ(l.grids.top(), l.lvSandhiResult.bottom() + 1 + 60);
    EXPECT_EQ(l.columnWidths[3], l.lvSandhiResult.width() - (900 + 3300 + 750 + 80));

    w->dropSplitter(kSandhiListTop + 1000);
    EXPECT_EQ(w->layoutTwips().lvSandhiResult.height(), 1000);
    EXPECT_EQ(w->fgSandhiShort->geometry(), w->fgSandhiDetails->geometry());
    // A drop beyond the work area keeps room for nothing negative.
    w->dropSplitter(100000);
    EXPECT_GE(w->layoutTwips().grids.height(), 0);
    w->dropSplitter(-500);
    EXPECT_EQ(w->layoutTwips().lvSandhiResult.height(), 0);

    // Minimised, a resize changes nothing.
    const SandhiLayout before = w->layoutTwips();
    w->showMinimized();
    w->resize(400, 300);
    EXPECT_EQ(w->layoutTwips().frSandhi, before.frSandhi);
}

// What the user made is never replaced behind their back: a read-only results file is not saved
// over, and an examples file that could not be read is not written; each says why.
TEST_F(SandhiWindowTest, ReadOnlyAndUnreadableFilesAreNotReplaced)
{
    fs::create_directories(dir / "program" / "sandhi.smp"); // the shipped examples cannot be read
    frmSandhi* w = open();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_NE(prompter.asked[0].text.find("could not be read"), std::string::npos);
    type(w, QStringLiteral("deva + indra"));
    w->mAdd->trigger();
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_NE(prompter.asked[1].text.find("not added"), std::string::npos) << prompter.asked[1].text;
    EXPECT_FALSE(fs::exists(dir / "user" / "sandhi.smp"));
    EXPECT_EQ(w->coFirst->count(), 0);

    enter(w);
    ASSERT_TRUE(writeFileBytes(dir / "mine.srf", "0x//A1\xA0y\\\\\\-\\\\~\\"));
    fs::permissions(dir / "mine.srf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    dialogs.answers = {QString::fromStdString((dir / "mine.srf").string())};
    w->mSandhiSaveAs->trigger();
    ASSERT_EQ(prompter.asked.size(), 3u);
    EXPECT_EQ(prompter.asked[2].text.rfind("Unable to Save ", 0), 0u);
    EXPECT_NE(prompter.asked[2].text.find("read-only"), std::string::npos) << prompter.asked[2].text;
    std::string bytes;
    ASSERT_TRUE(readFileBytes(dir / "mine.srf", bytes));
    EXPECT_EQ(bytes, "0x//A1\xA0y\\\\\\-\\\\~\\");
}

// Enter takes the pair exactly as typed, however much of an example it begins; the examples still
// come into the box with the arrow keys.
TEST_F(SandhiWindowTest, EnterDerivesWhatWasTypedAndTheArrowKeysPickExamples)
{
    ASSERT_TRUE(writeFileBytes(dir / "program" / "sandhi.smp", "deva,indra\r\nrama,iti\r\n"));
    frmSandhi* w = open();
    ASSERT_EQ(w->coFirst->count(), 2);
    w->coFirst->setEditText(QString());
    w->coFirst->lineEdit()->setFocus();
    QTest::keyClicks(w->coFirst->lineEdit(), QStringLiteral("deva"));
    EXPECT_EQ(w->coFirst->currentText(), QStringLiteral("deva"));
    enter(w);
    EXPECT_TRUE(derived.empty()) << "one word is no pair";
    EXPECT_EQ(w->coFirst->currentText(), QStringLiteral("deva"));

    QTest::keyClicks(w->coFirst->lineEdit(), QStringLiteral(" ind"));
    EXPECT_EQ(w->coFirst->currentText(), QStringLiteral("deva ind"));
    enter(w);
    EXPECT_EQ(derived, std::vector<Pair>{Pair("deva", "ind")});

    derived.clear();
    w->coFirst->setEditText(QString());
    w->coFirst->lineEdit()->setFocus();
    QTest::keyClick(w->coFirst, Qt::Key_Down);
    EXPECT_EQ(w->coFirst->currentText(), w->coFirst->itemText(w->coFirst->currentIndex()));
    EXPECT_FALSE(w->coFirst->currentText().isEmpty());
    enter(w);
    ASSERT_EQ(derived.size(), 1u);
    EXPECT_EQ(QString::fromStdString(derived[0].first + " + " + derived[0].second),
              w->coFirst->itemText(w->coFirst->currentIndex()));
}

// With the program's engine: a root typed as the Dhātupāṭha window shows it gets its root's answer.
// jñapa + ana is jñapana, its brief steps the markers' going and then the mit root's ṇic; cura + ana
// is refused as cur + ana is, naming the root; ṭuośvi, whose marker stands before its vowel, passes
// the input check.
TEST_F(SandhiWindowTest, ARootTypedAsTaughtGetsTheAnswerOfItsRoot)
{
    realEngine = true;
    asker.answer = false;
    frmSandhi* w = open();
    type(w, QStringLiteral("jñapa + ana"));
    enter(w);
    ASSERT_EQ(itemCount(w), 1);
    EXPECT_EQ(cell(w, 1, 3), QStringLiteral("jñapana"));
    EXPECT_EQ(w->tbResult->text(), QStringLiteral("jñapana"));
    const SiddhiColumns cols = siddhiColumns(SiddhiGridKind::Brief);
    GridAdapter* brief = w->fgSandhiShort;
    const QStringList refs{"1.3.002", "1.3.009", "3.1.025", "7.2.116", "6.4.092", "6.4.051"};
    ASSERT_GE(brief->dataRowCount(), refs.size());
    for (int r = 1; r <= refs.size(); ++r)
        EXPECT_EQ(brief->text(r, cols.ref), refs[r - 1]) << r;
    // The grid writes a pair in brackets, the parts of three in brackets of their own.
    EXPECT_EQ(brief->text(1, cols.samyoga), QStringLiteral("[jñapa + ana]"));
    EXPECT_EQ(brief->text(2, cols.rupaSiddhi), QStringLiteral("[jñap + ana]"));
    EXPECT_EQ(brief->text(5, cols.rupaSiddhi), QStringLiteral("[(jñap + i) + ana]"));

    type(w, QStringLiteral("cura + ana"));
    enter(w);
    type(w, QStringLiteral("ṭuośvi + ana"));
    enter(w);
    EXPECT_TRUE(prompter.asked.empty());
    ASSERT_EQ(itemCount(w), 3);
    const QString cura = itemIndex(w, 2, 3).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(cura.contains(QStringLiteral("the root cur ")) && cura.contains(QStringLiteral("7.3.86"))) << cura.toStdString();
    const QString shvi = itemIndex(w, 3, 3).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(shvi.contains(QStringLiteral("the root śvi "))) << shvi.toStdString();

    // A root before a verb ending, and a teaching before ya, answered No: refused naming what grammar
    // does first, in the list, the result box and the last step of the grid.
    for (const auto& [pair, part] : {std::pair{QStringLiteral("bhū + anti"), QStringLiteral("3.1.68")},
                                     {QStringLiteral("kāci + ya"), QStringLiteral("7.3.52")}}) {
        type(w, pair);
        enter(w);
        const int item = itemCount(w);
        const QString why = itemIndex(w, item, 3).data(Qt::ToolTipRole).toString();
        EXPECT_TRUE(why.contains(part)) << why.toStdString();
        EXPECT_EQ(w->tbResult->text(), QStringLiteral("Sorry! Sandhi Not Found"));
        EXPECT_EQ(w->tbResult->toolTip(), why);
        EXPECT_TRUE(brief->text(brief->dataRowCount(), cols.rupaSiddhi).contains(part));
    }
}
