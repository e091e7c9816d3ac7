#pragma once

// A Sandhi tool of its own for each test: its own folders for the examples, scripted messages and
// file dialogs, and a stand-in for the engine that records the pairs it was asked to join.

#include "controls/c_c_dialog.h"
#include "engine/engine.h"
#include "engine/siddhi_step.h"
#include "script/display_codec.h"
#include "support/scripted_prompter.h"
#include "tools/sandhi/frm_sandhi.h"
#include "tools/sandhi/sandhi_tool.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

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

class YesPada : public PadaAsker {
public:
    bool askIsPada(const PadaQuestion&) override { return true; }
};

// The result the stand-in engine gives: "a" + "i..." joins as "e...", anything with "x" is not
// joined, and every result has a detail row per word and a brief row.
inline FormResult fakeSandhi(std::string_view first, std::string_view second)
{
    FormResult r;
    r.firstInput = std::string(first);
    r.secondInput = std::string(second);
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
        s.derive = [this](std::string_view first, std::string_view second, PadaAsker&) {
            derived.emplace_back(first, second);
            return fakeSandhi(first, second);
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
    static QString cell(frmSandhi* w, int item, int col)
    {
        return w->lvSandhiResult->topLevelItem(item - 1)->text(col);
    }
    // Clicks an item of the result list as the user does.
    static void clickItem(frmSandhi* w, int item)
    {
        QTreeWidget* list = w->lvSandhiResult;
        const QRect r = list->visualItemRect(list->topLevelItem(item - 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 200, r.center().y()));
    }

    fs::path dir;
    ScriptedPrompter prompter;
    YesPada asker;
    DialogScript dialogs;
    std::vector<std::pair<std::string, std::string>> derived;
    std::unique_ptr<SandhiTool> tool;
};

} // namespace morvena::testing
