#pragma once

// What the three Dhātupāṭha windows share for the run: the screen fonts, the script of the
// conjugation window, whether the Dhātupāṭha grid's header is built, where the two tables are,
// the prompts, and the roots-and-meanings window, which lives as long as the program once made.

#include "lexicon/dhatupatha.h"
#include "tools/tool_display.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

namespace morvena {

class MorvenaApp;
class Prompter;
class frmUSarga;

class DhatuToolContext : public QObject {
    Q_OBJECT
public:
    explicit DhatuToolContext(QObject* parent = nullptr) : QObject(parent) {}

    ToolDisplay display;
    // The script of the conjugation window, shared with the declension window (true: Devanagari);
    // the run's display settings hold it, a context of its own (in tests) its own flag.
    bool* devanagariMode = &ownDevanagariMode_;
    bool dhatuGridBuilt = false;
    // Kept for the whole run, across openings of the Dhātupāṭha window.
    DhatuSortClicks sortClicks;
    bool hoverTipsOff = false;
    int pressedButton = 0;
    std::filesystem::path dhatupathaTmp;
    std::filesystem::path upadhatuTmp;
    Prompter* prompter = nullptr;       // may be null: nothing is shown
    QWidget* windowParent = nullptr;    // the parent of the top-level windows (may be null)
    std::function<void()> openDhatupatha; // shows the Dhātupāṭha window

    // The roots-and-meanings window; made hidden on first use.
    frmUSarga* rootsWindow();
    frmUSarga* existingRootsWindow() const;

    // Shows a message (title, UTF-8 text) through the prompter.
    void tell(const std::string& title, const std::string& text);

private:
    QPointer<frmUSarga> roots_;
    bool ownDevanagariMode_ = false;
};

// Where the roots-and-meanings window opens, in twips of the screen: its left edge 180 twips right
// of the Dhātupāṭha grid's left edge, its top 340 twips below the top of the title over the grid,
// its right edge 180 twips from the screen's right edge and its bottom 700 from the screen's bottom.
struct RootsWindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const RootsWindowPlace&) const = default;
};
RootsWindowPlace rootsWindowPlace(int gridLeft, int captionTop, int screenWidth, int screenHeight);

// The context of an application's run (made on first use, owned by its parent window).
DhatuToolContext& dhatuToolContext(MorvenaApp& app);

// Registers the conjugation window (the browser's Dhāturūpa command) and the Dhātupāṭha window
// it opens.
void registerDhatuTools(MorvenaApp& app);

} // namespace morvena
