/*
 * Runs one Sandhi window. Text from the entry box is put in small letters, checked, split into a
 * pair and handed to the tool, and the outcome is appended to the results model as one item.
 * Making an item current then fills the entry box, the result box and both step grids from it. A
 * few flags shared by the event filter and the signal handlers tell a new choice from a click on
 * the item already current. Adding a result or changing a check mark sets unsaved_; a successful
 * save or read clears it.
 */
#include "tools/sandhi/frm_sandhi.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include "controls/c_c_dialog.h"
#include "controls/frm_dialog.h"
#include "controls/grid_adapter.h"
#include "corpus/prompter.h"
#include "engine/sandhi_input.h"
#include "platform/busy_cursor.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "script/display_codec.h"
#include "shell/command_menus.h"
#include "tools/sandhi/sandhi_results_model.h"
#include "tools/sandhi/sandhi_tool.h"
#include "tools/siddhi/siddhi_views.h"

namespace morvena {

namespace {

// fromStdString expects UTF-8, so romanToIast has to run first: a RomanEncoding byte such as the
// arrow's 0x87 is no valid UTF-8 by itself.
QString shown(const std::string& roman)
{
    return QString::fromStdString(romanToIast(roman));
}

std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

const QString kResultsExtension = QStringLiteral(".srf");

// A label and its pattern, each ended by a null character, as in the filter of a Windows common
// dialog.
const QString kResultsFilter = QStringLiteral("Sandhi Results File (*.srf)") + QChar(0) + QStringLiteral("*.srf") + QChar(0);

} // namespace

// The test ignores case and looks at this one extension only: "a.SRF" stays as it is, while
// "a.txt" becomes "a.txt.srf".
QString withResultsExtension(const QString& path)
{
    if (path.endsWith(kResultsExtension, Qt::CaseInsensitive))
        return path;
    return path + kResultsExtension;
}

frmSandhi::frmSandhi(SandhiTool& tool, int number, QWidget* parent)
    : QMainWindow(parent, Qt::Window), tool_(tool), number_(number)
{
    setObjectName(QStringLiteral("frmSandhi"));
    // Closing hides the window with its results (no WA_DeleteOnClose); the Sandhi command and the
    // Window menu show it again.
    setWindowTitle(QStringLiteral("Sandhi"));
    setFont(tool_.services().display.sansFont(14));
    resize(twipsToPixels(11700), twipsToPixels(6870));
    // The order matters: buildMenus takes two actions from the views that buildControls makes,
    // fillExamples writes into coFirst, and relayout places controls that must all exist by then.
    buildControls();
    buildMenus();
    fillExamples();
    // Each window listens to the tool they share, so a change made to the examples in one window
    // also refills the boxes of the others.
    connect(&tool_, &SandhiTool::examplesChangedSignal, this, &frmSandhi::fillExamples);
    relayout();
    setWindowState(Qt::WindowMaximized);
}

frmSandhi::~frmSandhi() = default;

void frmSandhi::buildControls()
{
    const ToolDisplay& display = tool_.services().display;
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralSandhi"));
    setCentralWidget(central);
    panel = createSidePanel(central);

    frSandhi = new QWidget(central);
    frSandhi->setObjectName(QStringLiteral("frSandhi"));

    lbl0 = new QLabel(QStringLiteral("First Word + Second Word"), frSandhi);
    lbl0->setToolTip(QStringLiteral("First Word"));
    coFirst = new QComboBox(frSandhi);
    coFirst->setObjectName(QStringLiteral("coFirst"));
    coFirst->setEditable(true);
    // The drop-down list mirrors the example store, so typed text must not be inserted into it by
    // the combo box itself.
    coFirst->setInsertPolicy(QComboBox::NoInsert);
    // No completion from the examples: Enter derives the pair as typed, never the example that
    // begins with it. The examples come into the box from the list and with the arrow keys.
    coFirst->setCompleter(nullptr);
    coFirst->setFont(display.romanFont());
    coFirst->lineEdit()->setFont(display.romanFont());

    cbGo = new QPushButton(shown("\x87"), frSandhi);
    cbGo->setObjectName(QStringLiteral("cbGo"));
    QFont arrow = display.romanFont();
    arrow.setPointSizeF(21.75);
    cbGo->setFont(arrow);
    cbGo->setToolTip(QStringLiteral("Click here"));

    lbl2 = new QLabel(QStringLiteral("Result"), frSandhi);
    tbResult = new QLineEdit(frSandhi);
    tbResult->setObjectName(QStringLiteral("tbResult"));
    tbResult->setFont(display.romanFont());
    tbResult->setReadOnly(true);

    resultsModel = new SandhiResultsModel(this);
    lvSandhiResult = new QTreeView(frSandhi);
    lvSandhiResult->setObjectName(QStringLiteral("lvSandhiResult"));
    lvSandhiResult->setModel(resultsModel);
    lvSandhiResult->setRootIsDecorated(false);
    lvSandhiResult->setUniformRowHeights(true);
    lvSandhiResult->setSelectionMode(QAbstractItemView::SingleSelection);
    lvSandhiResult->setAllColumnsShowFocus(true);
    lvSandhiResult->setFont(display.romanFont());
    lvSandhiResult->header()->setFont(display.sansFont(10));
    // applyLayout sets the width of each column; a stretching last section would override the
    // width worked out for it.
    lvSandhiResult->header()->setStretchLastSection(false);
    // Mouse presses go to the viewport and not to the view, so the filter has to sit there to see
    // a press before the view moves the current item.
    lvSandhiResult->viewport()->installEventFilter(this);

    frScroll = new QFrame(frSandhi);
    frScroll->setObjectName(QStringLiteral("frScroll"));
    frScroll->setFrameShape(QFrame::NoFrame);
    frScroll->setCursor(Qt::SizeVerCursor);
    frScroll->installEventFilter(this);

    SiddhiViewStyle style;
    style.replaceOperators = true;
    style.tooltips = true;
    views = new SiddhiViews(this, SiddhiOwner::Sandhi, display, tool_.services().jumps, BackTarget::Sandhi, style);
    fgSandhiShort = views->fgSandhiShort;
    fgSandhiDetails = views->fgSandhiDetails;
    // The layout gives the grids' rectangle relative to the work area, so both must be children of
    // frSandhi for their geometry to fit.
    fgSandhiShort->setParent(frSandhi);
    fgSandhiDetails->setParent(frSandhi);
    views->setfgViews();

    // Qt runs the filter installed last first, so attaching the key mapper has to stay ahead of
    // the installEventFilter calls below.
    keys_ = new KeyFilter(ChordTableId::LowerCase, this);
    keys_->attach(coFirst);
    // Installed after the key mapper, so Enter is seen here first.
    coFirst->lineEdit()->installEventFilter(this);
    // The keyboard's keys reach the combo box, which hands them straight to its line edit, past
    // the line edit's filters: the box is watched too.
    coFirst->installEventFilter(this);
    tbResult->installEventFilter(this);

    connect(cbGo, &QPushButton::clicked, this, &frmSandhi::doSandhi);
    // activated comes only from a choice by the user, so refilling the list does not trigger this.
    // The old result is cleared because it belongs to another pair, and the text is selected so
    // that typing replaces it.
    connect(coFirst, qOverload<int>(&QComboBox::activated), this, [this](int) {
        coFirst->lineEdit()->selectAll();
        tbResult->clear();
    });
    // A new current item (by a click or the keys) is shown; only a click on the item shown already
    // switches the grids.
    connect(lvSandhiResult->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                // Rows count from 0 and lastShownResult_ from 1, with 0 for none, hence the + 1.
                // settingCurrent_ keeps this handler out while doSandhi moves the current item, as
                // doSandhi shows the item itself.
                if (!settingCurrent_ && now.isValid() && now.row() + 1 != lastShownResult_)
                    selectSandhiResult();
            });
    connect(lvSandhiResult, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // By the time clicked arrives, the press has already moved the current item, so the row is
        // compared with the one noted before the press. With row 2 current, a click on row 2
        // switches the grids; a click on row 0 does not, as currentChanged has shown that item
        // already. A click that toggled a check mark does not count as choosing the item again.
        const bool again = index.row() == currentBeforePress_ && !checkToggled_;
        checkToggled_ = false;
        currentBeforePress_ = -1;
        if (again)
            selectSandhiResult();
    });
    connect(resultsModel, &SandhiResultsModel::checkToggled, this, [this](int) {
        checkToggled_ = true;
        unsaved_ = true; // the check marks are kept in the file
    });
}

void frmSandhi::buildMenus()
{
    // The views' own brief and detail actions are passed in for those two commands. The at() calls
    // below throw std::out_of_range if the returned map lacks a command.
    const std::map<Command, QAction*> items =
        buildWindowMenus(menuBar(), CommandWindow::Sandhi, this,
                         {{Command::SandhiBrief, views->mRuleApplied[0]}, {Command::SandhiDetail, views->mRuleApplied[1]}});
    mSandhiOpen = items.at(Command::SandhiOpen);
    mSandhiOpenNew = items.at(Command::SandhiOpenNew);
    mSandhiSave = items.at(Command::SandhiSave);
    mSandhiSaveAs = items.at(Command::SandhiSaveAs);
    mAdd = items.at(Command::SandhiAddExample);
    mDel = items.at(Command::SandhiDelExample);
    connect(mSandhiOpen, &QAction::triggered, this, &frmSandhi::mSandhiOpen_Click);
    connect(mSandhiOpenNew, &QAction::triggered, this, &frmSandhi::mSandhiOpenNew_Click);
    connect(mSandhiSave, &QAction::triggered, this, &frmSandhi::mSandhiSave_Click);
    connect(mSandhiSaveAs, &QAction::triggered, this, &frmSandhi::mSandhiSaveAs_Click);
    connect(mAdd, &QAction::triggered, this, &frmSandhi::mAdd_Click);
    connect(mDel, &QAction::triggered, this, &frmSandhi::mDel_Click);
}

// ---- Layout ----

void frmSandhi::relayout()
{
    // A minimized window has no size worth laying out, and a resize may arrive before there is a
    // central widget.
    if (isMinimized() || !centralWidget())
        return;
    const double dpi = logicalDpi(this);
    const QSize inner = centralWidget()->size();
    // The list height is worked out afresh from the window's size, so a split set by dropping the
    // bar lasts until the next resize.
    applyLayout(sandhiLayout(pixelsToTwips(inner.width(), dpi), pixelsToTwips(inner.height(), dpi)));
}

void frmSandhi::dropSplitter(int dropY)
{
    const double dpi = logicalDpi(this);
    const QSize inner = centralWidget()->size();
    // Sizes and dropY must all be in twips here; dropY counts from the top of frSandhi, not of the
    // window.
    applyLayout(sandhiLayoutSplitAt(pixelsToTwips(inner.width(), dpi), pixelsToTwips(inner.height(), dpi), dropY));
}

void frmSandhi::applyLayout(const SandhiLayout& l)
{
    layout_ = l;
    const double dpi = logicalDpi(this);
    layoutSidePanel(centralWidget(), panel);
    frSandhi->setGeometry(twipsToPixels(l.frSandhi, dpi));
    // Only the top edge moves, so the label grows upward by 6 pixels and its bottom stays put. The
    // shift comes after the conversion, so it is in pixels: at 96 dpi, 240 twips are 16 pixels and
    // the label becomes 22 high.
    lbl0->setGeometry(twipsToPixels(l.lbl0, dpi).adjusted(0, -6, 0, 0));
    coFirst->setGeometry(twipsToPixels(l.coFirst, dpi));
    cbGo->setGeometry(twipsToPixels(l.cbGo, dpi));
    lbl2->setGeometry(twipsToPixels(l.lbl2, dpi).adjusted(0, -6, 0, 0));
    tbResult->setGeometry(twipsToPixels(l.tbResult, dpi));
    lvSandhiResult->setGeometry(twipsToPixels(l.lvSandhiResult, dpi));
    frScroll->setGeometry(twipsToPixels(l.frScroll, dpi));
    // Both grids get the same rectangle, so switching between them needs no new layout.
    for (GridAdapter* g : {fgSandhiDetails, fgSandhiShort})
        g->setGeometry(twipsToPixels(l.grids, dpi));
    // The count must match columnWidths and the columns of the results model.
    for (int c = 0; c < 4; ++c)
        lvSandhiResult->setColumnWidth(c, twipsToPixels(l.columnWidths[c], dpi));
}

void frmSandhi::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    relayout();
}

void frmSandhi::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // ActivationChange is sent on losing activation as well as on gaining it; isActiveWindow lets
    // only the gain through, so a window being left does not make itself current.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        tool_.setCurrentWindow(this);
}

void frmSandhi::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    tool_.setCurrentWindow(this);
}

void frmSandhi::mousePressEvent(QMouseEvent* event)
{
    // Presses that a child control accepts do not get this far, which is why the event filter
    // makes the same call for the list.
    tool_.setCurrentWindow(this);
    QMainWindow::mousePressEvent(event);
}

// ---- Keys, the list's clicks and the splitter bar ----

bool frmSandhi::eventFilter(QObject* watched, QEvent* event)
{
    // Enter may be seen first at the combo box or at its line edit. Returning true stops it at
    // whichever comes first, so one key press derives the pair once.
    if (watched == coFirst->lineEdit() || watched == coFirst) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The keypad's Enter carries KeypadModifier, which this mask leaves out, so both
                // Enter keys count as plain. With Shift, Ctrl, Alt or Meta held, Enter is
                // swallowed without deriving.
                const Qt::KeyboardModifiers held =
                    key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
                if (held == Qt::NoModifier)
                    doSandhi();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && watched == coFirst->lineEdit()) {
            const QString text = coFirst->currentText();
            const QString lower = text.toLower();
            // setEditText moves the caret, so it is called only when the text really changes.
            if (lower != text)
                coFirst->setEditText(lower);
        }
    } else if (watched == tbResult && event->type() == QEvent::FocusIn) {
        // The result box selects its whole text when it gets the focus, by a key or a click (after
        // the click has placed the caret, so the selection stays).
        QTimer::singleShot(0, tbResult, [box = tbResult] { box->selectAll(); });
    } else if (watched == tbResult && event->type() == QEvent::KeyPress) {
        // Plain Enter in the read-only result box sends the focus back to the entry box, ready for
        // the next pair.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            coFirst->setFocus(Qt::OtherFocusReason);
            return true;
        }
    } else if (watched == lvSandhiResult->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The filter runs before the view handles the press, so this is still the row that was
        // current earlier; the clicked handler needs it. checkToggled_ is reset in case an earlier
        // toggle was not followed by a click. The event is not consumed, so the view selects as
        // usual.
        currentBeforePress_ = currentRow();
        checkToggled_ = false;
        tool_.setCurrentWindow(this);
    } else if (watched == frScroll) {
        const double dpi = logicalDpi(this);
        if (event->type() == QEvent::MouseButtonPress) {
            // While dragging, only the bar itself moves; the list and the grids are resized once,
            // on release.
            draggingSplitter_ = true;
            return true;
        }
        if (draggingSplitter_ && event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The mouse position is relative to the bar, which moves during the drag, so it is
            // mapped to the work area, whose top stays fixed.
            const int y = frScroll->mapTo(frSandhi, mouse->position().toPoint()).y();
            frScroll->move(frScroll->x(), y);
            return true;
        }
        if (draggingSplitter_ && event->type() == QEvent::MouseButtonRelease) {
            draggingSplitter_ = false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int y = frScroll->mapTo(frSandhi, mouse->position().toPoint()).y();
            // The drop position is converted to twips for the layout, which also holds it inside
            // the work area. At 96 dpi, y = 200 pixels is 3000 twips, and with the list's top at
            // 980 the list becomes 2020 high.
            dropSplitter(pixelsToTwips(y, dpi));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Deriving ----

std::string frmSandhi::entryText() const
{
    return iastToRoman(coFirst->currentText().toStdString());
}

void frmSandhi::setEntryText(const std::string& roman)
{
    coFirst->setEditText(shown(roman));
}

void frmSandhi::message(const QString& text)
{
    PromptRequest request;
    request.title = "Sandhi";
    request.text = text.toStdString();
    request.icon = PromptIcon::Warning;
    tool_.services().prompter->ask(request);
}

// Every refusal of the text returns before the derivation and leaves the list alone. Once the tool
// has been asked, an item is added whether or not a form was found.
void frmSandhi::doSandhi()
{
    tool_.setCurrentWindow(this);
    const QString typed = coFirst->currentText();
    if (typed.isEmpty())
        return;
    // Enter and the arrow button take the words alike: in small letters.
    const QString lower = typed.toLower();
    // The box is updated too, so that it shows the text that is really derived.
    if (lower != typed)
        coFirst->setEditText(lower);
    // Read as every word is read (morvena-derive too): a line end or another control character
    // is refused, never dropped.
    const TypedWord typedWords = readTypedWord(lower.toStdString());
    if (!typedWords.read()) {
        message(isControlCharacter(typedWords.badCharacter)
                    ? QStringLiteral("The text holds a control character, which cannot stand in a word.")
                    : QStringLiteral("The text holds a character that is no letter of the transliteration."));
        return;
    }
    const std::string& text = typedWords.roman;
    // An empty string from sandhiInputProblem means the engine can take the text.
    if (const std::string problem = sandhiInputProblem(text); !problem.empty()) {
        message(QString::fromStdString(problem));
        return;
    }
    const std::optional<SandhiPair> pair = splitSandhiText(text);
    if (!pair)
        return;

    FormResult derived;
    {
        // The inner block limits the busy cursor to the derivation, so it is gone before the list
        // is updated.
        BusyCursor busy;
        // An asker supplied by the services takes precedence; without one, questions raised during
        // the derivation go to a dialog owned by this window.
        if (PadaAsker* asker = tool_.services().asker) {
            derived = tool_.derive(pair->first, pair->second, *asker);
        } else {
            DialogPadaAsker dialogAsker(this);
            derived = tool_.derive(pair->first, pair->second, dialogAsker);
        }
    }
    SandhiResultItem item;
    // The pair is rebuilt from its two parts, so it reads "deva + indra" however the user spaced
    // it, and it can go back into the entry box as it stands.
    item.pair = pair->first + " + " + pair->second;
    item.result = derived.form;
    // The rows are moved out of derived, so after this only its other members may be read.
    item.detailRows = std::move(derived.detailRows);
    item.briefRows = std::move(derived.briefRows);
    // Why the pair was refused closes its steps, where the grids and a results file keep it.
    if (!derived.found)
        addRefusalStep(item, derived.shownResult);
    // The item is given away here, so a refusal step has to be added before this call.
    addResult(std::move(item));

    const QModelIndex last = resultsModel->index(resultsModel->rowCount() - 1, 0);
    lvSandhiResult->scrollTo(last);
    // Without the flag, currentChanged would show the item first, and the selectSandhiResult call
    // below would then take it for a second choice and switch the grids.
    settingCurrent_ = true;
    lvSandhiResult->setCurrentIndex(last);
    settingCurrent_ = false;
    lvSandhiResult->setFocus(Qt::OtherFocusReason);
    // The new item's number is one higher than the old row count, so it cannot equal
    // lastShownResult_ and the grids keep the view they had.
    selectSandhiResult();
}

void frmSandhi::addResult(SandhiResultItem item)
{
    resultsModel->append(std::move(item));
    unsaved_ = true;
}

const std::vector<SandhiResultItem>& frmSandhi::results() const
{
    return resultsModel->results();
}

int frmSandhi::currentRow() const
{
    const QModelIndex current = lvSandhiResult->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// ---- Showing a result ----

void frmSandhi::selectSandhiResult()
{
    // A choice of an item, by whichever handler, ends here. The same item twice in a row switches
    // the grids: row 0 gives index 1, which is stored, and the next call finds 1 again and flips.
    if (resultsModel->rowCount() == 0)
        return;
    // currentRow gives -1 when nothing is current, which becomes 0 here and is turned away by the
    // next test.
    const int index = currentRow() + 1;
    if (index < 1)
        return;
    if (index == lastShownResult_)
        views->flipView();
    sandhiResultClick();
    lastShownResult_ = index;
    // The focus stays in the list so that the arrow keys go on moving through the results.
    lvSandhiResult->setFocus(Qt::OtherFocusReason);
}

// The pair decides what an empty result means: with a pair, the box says that nothing was found;
// with neither pair nor result, it stays empty.
void frmSandhi::showResultText(const SandhiResultItem& item)
{
    // A pair that no rule joined keeps saying so, also when it is chosen again later.
    if (item.result.empty() && !item.pair.empty())
        tbResult->setText(QString::fromUtf8(kSandhiNotFound.data(), static_cast<int>(kSandhiNotFound.size())));
    else
        tbResult->setText(shown(item.result));
    // The box keeps its short message; a refusal's reason shows when the pointer rests on it.
    tbResult->setToolTip(shown(refusalReason(item)));
}

void frmSandhi::sandhiResultClick()
{
    const int index = currentRow();
    if (index < 0 || index >= resultsModel->rowCount())
        return;
    // This refers into the model's own vector, so nothing called below may append to the list or
    // replace it.
    const SandhiResultItem& item = resultsModel->at(index);
    setEntryText(item.pair);
    showResultText(item);
    // Both grids are filled, whichever is in view, so a later switch finds its rows ready.
    views->fill(SiddhiGridKind::Detail, item.detailRows);
    views->fill(SiddhiGridKind::Brief, item.briefRows);
}

void frmSandhi::setfgViews()
{
    views->setfgViews();
}

// ---- Results files ----

cCDialog& frmSandhi::dialog()
{
    // The dialog is made on first use and kept for the window's life. A backend factory from the
    // services is used when there is one, otherwise Qt's dialog.
    if (!dialog_) {
        const auto& make = tool_.services().dialogs;
        dialog_ = make ? std::make_unique<cCDialog>(make()) : std::make_unique<cCDialog>(makeQtDialogBackend(this));
    }
    return *dialog_;
}

QString frmSandhi::askForFile(bool save)
{
    cCDialog& d = dialog();
    d.Filter = kResultsFilter;
    d.DefaultExt = QStringLiteral("*.srf");
    d.DialogTitle = save ? QStringLiteral("Save as a Sandhi Results File") : QStringLiteral("Open Sandhi Results File");
    d.InitDir = QString::fromStdString(tool_.dialogFolder().string());
    d.MaxFileSize = 256;
    d.Max = 256;
    d.FileTitle.clear();
    if (save)
        d.ShowSave();
    else
        d.ShowOpen(QStringLiteral("*.*"));
    QString path = d.FileName;
    // The dialog object lives on between calls, so a name left in it would still be there the next
    // time.
    d.FileName.clear();
    // An empty path tells the callers that no file was chosen.
    if (path.isEmpty())
        return path;
    // A name typed without the extension gets it, so the Open dialog's filter lists the file.
    if (save)
        path = withResultsExtension(path);
    // Remembered after the extension is added, so the tool gets the name the file is really saved
    // under.
    tool_.rememberDialogFile(toPath(path));
    return path;
}

bool frmSandhi::saveTo(const QString& path)
{
    std::string error;
    BusyCursor busy;
    // unsaved_ is cleared only after a successful write; a failed one leaves it as it was, and the
    // message carries the writer's reason.
    if (writeSandhiResultsFile(toPath(path), resultsModel->results(), &error)) {
        unsaved_ = false;
        return true;
    }
    message(QStringLiteral("Unable to Save ") + path + QStringLiteral("\n\n") + QString::fromStdString(error));
    return false;
}

void frmSandhi::mSandhiSave_Click()
{
    saveResults();
}

bool frmSandhi::saveResults()
{
    tool_.setCurrentWindow(this);
    // A name chosen in the dialog serves this save only; the next Save asks again.
    QString path = resultsFile_;
    // Only mSandhiOpen_Click puts a name into resultsFile_, so Save writes straight back to a file
    // opened in this window and asks in other cases.
    if (path.isEmpty())
        path = askForFile(true);
    if (path.isEmpty())
        return false;
    return saveTo(path);
}

void frmSandhi::mSandhiSaveAs_Click()
{
    // Emptying the name is what makes saveResults ask. It stays empty afterwards, so later saves
    // ask too until a file is opened here again.
    resultsFile_.clear();
    mSandhiSave_Click();
}

bool frmSandhi::readResultsFile(const QString& path)
{
    // The file is read into a local vector first, so a failed read returns before the title, the
    // list or the flags have been touched.
    std::vector<SandhiResultItem> items;
    std::string error;
    if (!readSandhiResultsFile(toPath(path), items, &error)) {
        message(QStringLiteral("Unable to Open ") + path + QStringLiteral("\n\n") + QString::fromStdString(error));
        return false;
    }
    setWindowTitle(QStringLiteral("Sandhi - ") + path);
    BusyCursor busy;
    // The model reset leaves the list with no current item, so the number of the item shown last
    // is set back as well. Otherwise choosing the new item 1 after the old item 1 would count as a
    // second choice and switch the grids.
    resultsModel->replaceAll(std::move(items));
    unsaved_ = false;
    // No item of the new list has been shown yet.
    lastShownResult_ = 0;
    return true;
}

void frmSandhi::mSandhiOpen_Click()
{
    tool_.setCurrentWindow(this);
    // From here on the name is either the file just read or empty: a cancelled dialog and a failed
    // read both leave it empty, and the next Save asks.
    resultsFile_ = askForFile(false);
    if (resultsFile_.isEmpty())
        return;
    if (!readResultsFile(resultsFile_))
        resultsFile_.clear();
}

void frmSandhi::mSandhiOpenNew_Click()
{
    QString path = askForFile(false);
    resultsFile_.clear();
    if (path.isEmpty())
        return;
    // The tool may give no window, and then nothing is opened. openNew takes the path by reference
    // and may empty it, hence the local copy.
    if (frmSandhi* window = tool_.newWindowForOpenNew())
        window->openNew(path);
}

void frmSandhi::openNew(QString& fileOpened)
{
    tool_.setCurrentWindow(this);
    // Shown before reading, so the window is there also when the file cannot be read and a message
    // appears.
    show();
    if (!readResultsFile(fileOpened))
        fileOpened.clear();
}

// ---- Examples ----

void frmSandhi::fillExamples()
{
    // A refill can come while the user is typing. clear() empties the edit field and the first
    // addItem puts its own text there, so the typed text is kept and put back at the end.
    const QString typed = coFirst->currentText();
    const SandhiExampleStore& store = tool_.examples();
    // Signals are held back so that the refill does not look like a change made by the user.
    coFirst->blockSignals(true);
    coFirst->clear();
    for (const std::string& text : store.sortedTexts())
        coFirst->addItem(shown(text));
    coFirst->setEditText(typed);
    coFirst->blockSignals(false);
    examplesRevision_ = store.revision();
}

void frmSandhi::mAdd_Click()
{
    tool_.setCurrentWindow(this);
    bool exact = true;
    // iastToRoman reports through exact whether the whole text could be converted; a text that
    // could not is refused here rather than stored altered.
    const std::string text = iastToRoman(coFirst->currentText().toStdString(), &exact);
    if (!exact) {
        message(QStringLiteral("The text holds a character that is no letter of the transliteration."));
        return;
    }
    const SandhiExampleStore::Outcome outcome = tool_.examples().add(text);
    // NotSaved is announced like Done, so the entry boxes are refilled in both cases; the store's
    // message follows afterwards.
    if (outcome.change == SandhiExampleStore::Change::Done || outcome.change == SandhiExampleStore::Change::NotSaved)
        tool_.examplesChanged();
    if (!outcome.message.empty())
        message(QString::fromStdString(outcome.message));
}

void frmSandhi::mDel_Click()
{
    tool_.setCurrentWindow(this);
    if (coFirst->currentText().isEmpty())
        return;
    const SandhiExampleStore::Outcome outcome = tool_.examples().remove(entryText());
    if (outcome.change == SandhiExampleStore::Change::Unchanged)
        return;
    // The box is emptied before the change is announced, because fillExamples carries the current
    // text over and would otherwise put the removed example back.
    setEntryText({});
    tool_.examplesChanged();
    if (!outcome.message.empty())
        message(QString::fromStdString(outcome.message));
}

} // namespace morvena
