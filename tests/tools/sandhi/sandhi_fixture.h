#pragma once

// A Sandhi tool of its own for each test: its own folders for the examples, scripted messages and
// file dialogs, and a stand-in for the engine that records the pairs it was asked to join.

#include "controls/c_c_dialog.h"
#include "engine/engine.h"
#include "engine/siddhi_step.h"
#include "script/display_codec.h"
#include "support/scripted_prompter.h"
#include "tools/sandhi/frm_sandhi.h"
#include "tools/sandhi/sandhi_results_model.h"
#include "tools/sandhi/sandhi_tool.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <atomic>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace morvena::testing {

namespace fs = std::filesystem;

// File dialogs answered from a script: each answer a path, or nothing for Cancel.
struct DialogScript {
    std::deque<std::optional<QString>> answers;
    std::vector<FileDialogRequest> asked;
};

class ScriptedDialogs : public DialogBackend {
public:
    explicit ScriptedDialogs(DialogScript& script) : script_(script) {}
    std::optional<QString> fileDialog(const FileDialogRequest& request) override
    {
        script_.asked.push_back(request);
        if (script_.answers.empty())
            return std::nullopt;
        auto a = script_.answers.front();
        script_.answers.pop_front();
        return a;
    }
    std::optional<QColor> colorDialog(const QColor&, std::uint32_t) override { return std::nullopt; }

private:
    DialogScript& script_;
};

// Answers every "Is Pada" question alike: Yes unless told otherwise.
class FixedPada : public PadaAsker {
public:
    bool askIsPada(const PadaQuestion&) override { return answer; }
    bool answer = true;
};

// Why the stand-in engine refuses a pair with a "z", as the engine words a refusal.
inline constexpr std::string_view kFakeRefusal =
    "Sorry! Sandhi Not Found: a z before a vowel takes the sound of 9.9.99, which the rule table lacks.";

// The result the stand-in engine gives: "a" + "i..." joins as "e...", anything with "x" is not
// joined, anything with "z" is refused with kFakeRefusal (one step holding the pair, as the engine
// refuses), and every result has a detail row per word and a brief row.
inline FormResult fakeSandhi(std::string_view first, std::string_view second)
{
    FormResult r;
    r.firstInput = std::string(first);
    r.secondInput = std::string(second);
    if (first.find('z') != std::string_view::npos || second.find('z') != std::string_view::npos) {
        SiddhiStep pair;
        pair.sl = "A1";
        pair.samyoga = r.firstInput + " + " + r.secondInput;
        r.found = false;
        r.shownResult = std::string(kFakeRefusal);
        r.detailRows = {packDetailRow(pair)};
        return r;
    }
    SiddhiStep a1;
    a1.sl = "A1";
    a1.samyoga = r.firstInput + " + " + r.secondInput;
    a1.rupaSiddhi = r.firstInput + r.secondInput;
    a1.ok = true;
    if (first.find('x') != std::string_view::npos || second.find('x') != std::string_view::npos) {
        r.found = false;
        r.shownResult = std::string(kSandhiNotFound);
        r.detailRows = {packDetailRow(a1)};
        return r;
    }
    std::string joined(first);
    if (!joined.empty() && joined.back() == 'a' && !second.empty() && second.front() == 'i') {
        joined.back() = 'e';
        joined += second.substr(1);
    } else {
        joined += second;
    }
    SiddhiStep b1 = a1;
    b1.sl = "B1";
    b1.samyoga = a1.rupaSiddhi;
    b1.equation = "a + i = e";
    b1.rupaSiddhi = joined;
    b1.ref = "6.1.087";
    b1.skLk = "69/27";
    b1.sutraE = "\xE1" "d gu\xF5" "a\xF2.";
    r.form = joined;
    r.shownResult = joined;
    r.detailRows = {packDetailRow(a1), packDetailRow(b1)};
    SiddhiStep brief = b1;
    brief.sl = "A";
    r.briefRows = {packBriefRow(brief), packFinalBriefRow("B", joined)};
    return r;
}

class SandhiWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() / ("morvena-sandhi-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
        fs::create_directories(dir / "program");
        SandhiServices s;
        s.prompter = &prompter;
        s.asker = &asker;
        s.dialogs = [this] { return std::make_unique<ScriptedDialogs>(dialogs); };
        s.derive = [this](std::string_view first, std::string_view second, PadaAsker& a) {
            derived.emplace_back(first, second);
            return realEngine ? Engine::instance().sandhi(first, second, a) : fakeSandhi(first, second);
        };
        s.homeDir = dir / "home";
        s.userExamples = dir / "user" / "sandhi.smp";
        s.shippedExamples = dir / "program" / "sandhi.smp";
        tool = std::make_unique<SandhiTool>(std::move(s));
    }
    void TearDown() override
    {
        for (frmSandhi* w : tool->windows())
            delete w;
        tool.reset();
        fs::remove_all(dir);
    }

    frmSandhi* open()
    {
        frmSandhi* w = tool->makeWindow(nullptr);
        w->setWindowState(Qt::WindowNoState);
        w->resize(1000, 700);
        w->show();
        QApplication::processEvents();
        return w;
    }

    // Types IAST text into the entry box (replacing what it holds).
    static void type(frmSandhi* w, const QString& text)
    {
        w->coFirst->setEditText(text);
        w->coFirst->lineEdit()->setFocus();
    }
    // Enter as the keyboard delivers it: to the combo box, which hands it to its line edit.
    static void enter(frmSandhi* w, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(w->coFirst, Qt::Key_Return, mods);
    }
    // The items of the result list (numbered from 1) and the text the list shows in their cells.
    static int itemCount(frmSandhi* w) { return w->lvSandhiResult->model()->rowCount(); }
    static QModelIndex itemIndex(frmSandhi* w, int item, int col = 0)
    {
        return w->lvSandhiResult->model()->index(item - 1, col);
    }
    static QString cell(frmSandhi* w, int item, int col)
    {
        return itemIndex(w, item, col).data().toString();
    }
    // The item the list has as its current one; 0 for none.
    static int currentItem(frmSandhi* w) { return w->lvSandhiResult->currentIndex().row() + 1; }
    // The check box of an item as the list shows it, and a tick set through the list's model.
    static bool ticked(frmSandhi* w, int item)
    {
        return itemIndex(w, item).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    static void tick(frmSandhi* w, int item, bool on = true)
    {
        w->lvSandhiResult->model()->setData(itemIndex(w, item), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // Clicks an item of the result list as the user does.
    static void clickItem(frmSandhi* w, int item)
    {
        QTreeView* list = w->lvSandhiResult;
        const QRect r = list->visualRect(itemIndex(w, item));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 200, r.center().y()));
    }

    // Clicks the check box of an item, where the list draws it.
    static void clickCheckBox(frmSandhi* w, int item)
    {
        QTreeView* list = w->lvSandhiResult;
        QStyleOptionViewItem opt;
        opt.initFrom(list->viewport());
        opt.rect = list->visualRect(itemIndex(w, item));
        opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        opt.text = itemIndex(w, item).data().toString();
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }

    fs::path dir;
    ScriptedPrompter prompter;
    FixedPada asker;
    // The pairs are joined by the program's engine instead of the stand-in.
    bool realEngine = false;
    DialogScript dialogs;
    std::vector<std::pair<std::string, std::string>> derived;
    std::unique_ptr<SandhiTool> tool;
};

} // namespace morvena::testing
