#pragma once

// What all Sandhi windows share: the examples list (one for every window), the services they use
// (messages, the "Is Pada" question, file dialogs, the rule engine, the screen fonts, the door
// into the browser) and the way a window makes the next one for "Open New".

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/sandhi_examples.h"
#include "tools/sandhi/frm_sandhi.h"
#include "tools/tool_display.h"

class QWidget;

namespace morvena {

class DialogBackend;
class PadaAsker;
class Prompter;
class SutraJumps;

// Joins two words: the engine's sandhi by default; tests give their own.
using SandhiDeriver = std::function<FormResult(std::string_view first, std::string_view second, PadaAsker& asker)>;

struct SandhiServices {
    Prompter* prompter = nullptr; // required
    PadaAsker* asker = nullptr;   // null: the "Is Pada" dialog over the window
    std::function<std::unique_ptr<DialogBackend>()> dialogs; // null: the program's file dialogs
    SandhiDeriver derive;         // null: Engine::instance().sandhi
    ToolDisplay display;
    SutraJumps* jumps = nullptr;  // null: a step's sūtra cannot be shown in the browser
    std::filesystem::path programDir;      // where the file dialogs start
    std::filesystem::path userExamples;    // the user's sandhi.smp
    std::filesystem::path shippedExamples; // the sandhi.smp shipped beside the program
};

class SandhiTool : public QObject {
    Q_OBJECT
public:
    explicit SandhiTool(SandhiServices services, QObject* parent = nullptr);
    ~SandhiTool() override;

    const SandhiServices& services() const { return services_; }
    SandhiServices& services() { return services_; }

    // The shared examples, read from their file on first use. A file that cannot be read is
    // reported once, through the prompter, and the list starts empty.
    SandhiExampleStore& examples();
    // Tells every window that the examples changed.
    void examplesChanged() { emit examplesChangedSignal(); }

    FormResult derive(std::string_view first, std::string_view second, PadaAsker& asker) const;

    // Makes a new Sandhi window (not shown). `parent` owns it; the window is a top-level window.
    frmSandhi* makeWindow(QWidget* parent);
    // How "Open New" gets its window: made and shown by the program (the application's tool
    // registry), or by makeWindow when nothing else is set.
    std::function<frmSandhi*()> openNewWindow;
    frmSandhi* newWindowForOpenNew();

    // The windows made so far that are still open, in the order made.
    std::vector<frmSandhi*> windows() const;
    // The window the user worked in last (activated or clicked last).
    frmSandhi* currentWindow() const { return current_; }
    void setCurrentWindow(frmSandhi* window);

signals:
    void examplesChangedSignal();

private:
    SandhiServices services_;
    std::optional<SandhiExampleStore> examples_;
    std::vector<QPointer<frmSandhi>> windows_;
    QPointer<frmSandhi> current_;
    int lastNumber_ = 0;
};

class MorvenaApp;

// The opener the application registers for the Sandhi command: a new window each time, over the
// tool shared by all of them (made with the first window and owned by the parent window).
QWidget* openSandhiWindow(MorvenaApp& app);

} // namespace morvena
