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
    std::filesystem::path homeDir;         // where the file dialogs start first; empty: the user's home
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

    // The windows made so far, in the order made (window 1 first). Closing a window only hides
    // it, with its results.
    std::vector<frmSandhi*> windows() const;
    // The window the user worked in last (activated or clicked last).
    frmSandhi* currentWindow() const { return current_; }
    void setCurrentWindow(frmSandhi* window);
    // The window the Sandhi command shows: the current one, or window 1, made now, the first time.
    frmSandhi* commandWindow(QWidget* parent);
    // Set while "Open New" has the program make its window: the next window asked for is new.
    bool makeNextNew = false;

    // Before the program ends: each window holding results that were never saved asks Save,
    // Discard or Cancel. False when the user cancels (or a save did not happen).
    bool mayExit();

    // The folder the file dialogs start in: the folder of the last file chosen in one, first the
    // user's home folder.
    std::filesystem::path dialogFolder() const;
    void rememberDialogFile(const std::filesystem::path& chosen);

signals:
    void examplesChangedSignal();

private:
    SandhiServices services_;
    std::optional<SandhiExampleStore> examples_;
    std::vector<QPointer<frmSandhi>> windows_;
    QPointer<frmSandhi> current_;
    int lastNumber_ = 0;
    std::filesystem::path lastFolder_;
};

class MorvenaApp;

// The opener the application registers for the Sandhi command: the current Sandhi window (window 1,
// made the first time), over the tool shared by all of them (made with the first window and owned
// by the parent window).
QWidget* openSandhiWindow(MorvenaApp& app);
// Registers the Sandhi command, the Sandhi windows in the Window menu and the question at exit
// about results that were never saved.
void registerSandhi(MorvenaApp& app);

} // namespace morvena
