#include "shell/frm_sutra.h"

#include "controls/frm_images.h"
#include "controls/lbl3d.h"
#include "platform/busy_cursor.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "platform/win_keys.h"
#include "script/display_codec.h"
#include "script/key_chords.h"
#include "script/shaper.h"
#include "shell/browser_actions.h"
#include "shell/browser_interaction.h"
#include "views/detail_pane.h"
#include "browse/sutra_composer.h"
#include "views/sutra_view.h"
#include "views/view_options.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace morvena {

// ---- IndexListModel ----

IndexListModel::IndexListModel(bool devanagari, QObject* parent) : QAbstractListModel(parent), devanagari_(devanagari)
{
}

void IndexListModel::setEntries(const std::vector<IndexEntry>& entries)
{
    beginResetModel();
    shown_.clear();
    sutras_.clear();
    shown_.reserve(entries.size());
    sutras_.reserve(entries.size());
    for (const IndexEntry& e : entries) {
        shown_.push_back(QString::fromStdString(indexEntryDisplayText(e.text, devanagari_)));
        sutras_.push_back(e.sutra);
    }
    endResetModel();
}

int IndexListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant IndexListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(shown_.size()))
        return {};
    if (role == Qt::DisplayRole)
        return shown_[static_cast<std::size_t>(index.row())];
    if (role == Qt::UserRole)
        return sutras_[static_cast<std::size_t>(index.row())];
    return {};
}

// ---- pictures ----

QPixmap bookTitleStrip(Book book)
{
    // The titles in Roman letters, shaped into Devanagari and decoded for the screen.
    static const char* const kTitles[3] = {"a\xfd\xfd" "\xe1" "dhy\xe1" "y\xe5", "siddh\xe1nta kaumud\xe5",
                                           "laghusiddh\xe1nta kaumud\xe5"};
    QImage strip = frmImages::instance().imgDum().convertToFormat(QImage::Format_ARGB32);
    if (strip.isNull())
        strip = QImage(85, 639, QImage::Format_ARGB32);
    const int b = book == Book::Anthology ? 0 : static_cast<int>(book);
    // The strip of the store is drawn with the Aṣṭādhyāyī in mind; paint it over with a pale ground.
    QPainter p(&strip);
    p.fillRect(strip.rect(), QColor(246, 241, 226));
    p.setPen(QColor(214, 204, 180));
    for (int y = 0; y < strip.height(); y += 6)
        p.drawLine(0, y, strip.width(), y + 3);
    const QString title = QString::fromStdString(dvnGlyphsToUnicode(convertToDvn(kTitles[b])));
    QFont f(QStringLiteral("Noto Serif Devanagari"));
    f.setPixelSize(b == 2 ? 30 : 36);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 170));
    p.translate(strip.width() / 2.0, strip.height() / 2.0);
    p.rotate(-90);
    const QRectF box(-strip.height() / 2.0 + 10, -strip.width() / 2.0, strip.height() - 20, strip.width());
    p.drawText(box, Qt::AlignCenter, title);
    p.end();
    return QPixmap::fromImage(strip);
}

namespace {

QPixmap backgroundPicture()
{
    QImage img(256, 256, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 256, 256);
    g.setColorAt(0, QColor(0, 96, 96));
    g.setColorAt(1, QColor(0, 60, 70));
    p.fillRect(img.rect(), g);
    return QPixmap::fromImage(img);
}

QIcon toolIcon(const QString& text)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(236, 232, 216));
    p.setPen(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    QFont f = QApplication::font();
    f.setPixelSize(text.size() > 2 ? 8 : 11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 125));
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, text);
    return QIcon(pm);
}

QRect toPx(const QRectF& t, double dpi)
{
    return QRect(twipsToPixels(static_cast<int>(t.left()), dpi), twipsToPixels(static_cast<int>(t.top()), dpi),
                 twipsToPixels(static_cast<int>(t.width()), dpi), twipsToPixels(static_cast<int>(t.height()), dpi));
}

} // namespace

// ---- frmSutra ----

frmSutra::frmSutra(ShellState& state, QWidget* parent) : QWidget(parent), s_(state)
{
    setObjectName(QStringLiteral("frmSutra"));
    for (Book b : {Book::Astadhyayi, Book::Siddhanta, Book::Laghu})
        imgDum_[bookIndex(b)] = bookTitleStrip(b);
    imgMainPg = new QLabel(this);
    imgMainPg->setObjectName(QStringLiteral("imgMainPg"));
    imgMainPg->setScaledContents(true);
    imgMainPg->setPixmap(backgroundPicture());
    createCommands();
    createToolBar();
    createPanes();
    createIndexLists();
    interaction_ = new BrowserInteraction(*this, s_);
}

frmSutra::~frmSutra()
{
    if (menuBar && !menuBar->parent())
        delete menuBar;
}

QAction* frmSutra::action(Command command) const
{
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* frmSutra::buttonAction(Command command) const
{
    const CommandInfo& info = commandInfo(command);
    if (!info.key)
        return nullptr;
    const auto it = groupButtons_.find(command);
    return it != groupButtons_.end() ? it->second : action(command);
}

QAction* frmSutra::menuItem(const QString& name) const
{
    const std::optional<Command> c = commandOfMenuItem(name.toStdString());
    return c ? action(*c) : nullptr;
}

QAction* frmSutra::toolButton(const QString& key) const
{
    const std::optional<Command> c = commandOfToolbarKey(key.toStdString());
    return c ? buttonAction(*c) : nullptr;
}

void frmSutra::createCommands()
{
    menuBar = new QMenuBar(nullptr);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    for (const CommandInfo& c : commandTable()) {
        if (!c.item)
            continue; // toolbar-only buttons and windows opened from other windows
        auto* a = new QAction(QString::fromUtf8(c.caption), this);
        a->setObjectName(QString::fromUtf8(c.item));
        a->setCheckable(c.checkable);
        if (c.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut), QKeySequence::PortableText));
        if (c.tooltip)
            a->setToolTip(QString::fromUtf8(c.tooltip));
        if (c.picture && c.style == ButtonStyle::DropDown) {
            a->setIcon(toolIcon(QString::fromUtf8(c.picture)));
            a->setIconVisibleInMenu(false);
        }
        actions_[c.command] = a;
        connect(a, &QAction::triggered, this, [this, command = c.command] { runCommand(command); });

        if (c.menu && *c.menu == '\0') {
            // A menu title that is a command of its own.
            menuBar->addAction(a);
            a->setVisible(false); // start-up shows the menus
            continue;
        }
        QMenu*& menu = menus_[c.menu];
        if (!menu) {
            for (const MenuInfo& m : menuTable())
                if (std::string_view(m.name) == c.menu) {
                    menu = menuBar->addMenu(QString::fromUtf8(m.caption));
                    menu->setObjectName(QString::fromUtf8(m.name));
                    menu->menuAction()->setObjectName(QString::fromUtf8(m.name));
                    menu->menuAction()->setVisible(false); // start-up shows the menus
                }
        }
        for (const MenuSeparator& line : menuSeparators())
            if (line.before == c.command)
                menu->addSeparator()->setObjectName(QString::fromUtf8(line.name));
        menu->addAction(a);
    }
    mSort = menus_["mSort"];

    action(Command::BookAstadhyayi)->setChecked(true);
    action(Command::ViewIndex)->setChecked(true);
    action(Command::SortNumerical)->setChecked(true);

    // The zoom items follow the zoom level; opening the View menu shows them again as well.
    connect(menus_["mView"], &QMenu::aboutToShow, this, &frmSutra::refreshCommands);
}

void frmSutra::createToolBar()
{
    cBar = new QWidget(this);
    cBar->setObjectName(QStringLiteral("cBar"));
    cBar->setAutoFillBackground(true);
    cBar->hide(); // start-up shows it
    tBarUser = new QToolBar(cBar);
    tBarUser->setObjectName(QStringLiteral("tBarUser"));
    tBarUser->setIconSize(QSize(24, 24));
    tBarUser->setMovable(false);

    bookGroup_ = new QActionGroup(this);
    indexGroup_ = new QActionGroup(this);
    sortGroup_ = new QActionGroup(this);
    auto groupOf = [this](Command c) {
        switch (c) {
        case Command::ShowIndex:
        case Command::HideIndex:
            return indexGroup_;
        case Command::SortNumerical:
        case Command::SortAlphabetical:
            return sortGroup_;
        default:
            return bookGroup_;
        }
    };
    for (const ToolbarSlot& slot : toolbarLayout()) {
        if (slot.kind == ToolbarSlot::Separator) {
            tBarUser->addSeparator();
            continue;
        }
        if (slot.kind == ToolbarSlot::Gap) {
            auto* gap = new QWidget(tBarUser);
            gap->setFixedWidth(6);
            tBarUser->addWidget(gap);
            continue;
        }
        const CommandInfo& c = commandInfo(slot.command);
        const QString key = QString::fromUtf8(c.key);
        if (c.style == ButtonStyle::DropDown) {
            // The search button runs its command; its arrow offers every Search topic.
            searchButton_ = new QToolButton(tBarUser);
            searchButton_->setObjectName(key);
            searchButton_->setDefaultAction(action(slot.command));
            searchButton_->setPopupMode(QToolButton::MenuButtonPopup);
            auto* drop = new QMenu(searchButton_);
            for (Command entry : searchDropDown())
                drop->addAction(action(entry));
            searchButton_->setMenu(drop);
            tBarUser->addWidget(searchButton_)->setObjectName(key);
        } else if (c.style == ButtonStyle::Group) {
            auto* a = new QAction(toolIcon(QString::fromUtf8(c.picture)), QString::fromUtf8(c.tooltip), this);
            a->setObjectName(key);
            a->setToolTip(QString::fromUtf8(c.tooltip));
            a->setCheckable(true);
            groupOf(slot.command)->addAction(a);
            connect(a, &QAction::triggered, this, [this, command = slot.command] { pressToolbarButton(command); });
            tBarUser->addAction(a);
            groupButtons_[slot.command] = a;
        } else {
            // A plain button runs the command's own action and follows its enabled state. The
            // picture stays on the button: a menu-bar title that is a command shows no picture.
            QAction* a = action(slot.command);
            auto* button = new QToolButton(tBarUser);
            button->setObjectName(key);
            button->setIcon(toolIcon(QString::fromUtf8(c.picture)));
            button->setToolTip(QString::fromUtf8(c.tooltip));
            button->setAutoRaise(true);
            button->setEnabled(a->isEnabled());
            connect(a, &QAction::changed, button, [button, a] { button->setEnabled(a->isEnabled()); });
            connect(button, &QToolButton::clicked, a, &QAction::trigger);
            tBarUser->addWidget(button)->setObjectName(key);
        }
    }
    groupButtons_[Command::BookAstadhyayi]->setChecked(true);
    groupButtons_[Command::ShowIndex]->setChecked(true);
    groupButtons_[Command::SortNumerical]->setChecked(true);
    refreshCommands();
}

void frmSutra::setCommandAvailable(Command command, bool available)
{
    available_[command] = available;
    refreshCommands();
}

void frmSutra::refreshCommands()
{
    const int z = s_.display.zoomLevel;
    for (const auto& [command, a] : actions_) {
        bool on = true;
        switch (commandInfo(command).enabled) {
        case EnabledRule::Always:
            break;
        case EnabledRule::ZoomNotNormal:
            on = z > 1;
            break;
        case EnabledRule::ZoomBelowLargest:
            on = z < 5;
            break;
        case EnabledRule::ViewOptions:
            on = viewOptions_ != nullptr;
            break;
        case EnabledRule::SearchWindow:
            on = static_cast<bool>(onSearchTopic);
            break;
        case EnabledRule::Registered: {
            const auto it = available_.find(command);
            on = it != available_.end() && it->second;
            break;
        }
        }
        a->setEnabled(on);
    }
}

void frmSutra::runCommand(Command command)
{
    switch (command) {
    case Command::Devanagari:
        mFileDev_Click();
        break;
    case Command::BookAstadhyayi:
        bookChosen(Book::Astadhyayi);
        break;
    case Command::BookSiddhanta:
        bookChosen(Book::Siddhanta);
        break;
    case Command::BookLaghu:
        bookChosen(Book::Laghu);
        break;
    case Command::BookAnthology:
        bookChosen(Book::Anthology);
        break;
    case Command::Exit:
        if (onExit)
            onExit();
        break;
    case Command::ZoomNormal:
        mViewNormal_Click();
        break;
    case Command::ZoomIn:
        mViewZoomIn_Click();
        break;
    case Command::ZoomOut:
        mViewZoomOut_Click();
        break;
    case Command::ViewIndex:
        mViewIndex_Click();
        break;
    case Command::ShowIndex:
    case Command::HideIndex:
        pressToolbarButton(command);
        break;
    case Command::Options:
        if (viewOptions_)
            viewOptions_->showOptionsDialog();
        break;
    case Command::SortNumerical:
        sortChosen(SortOrder::Numerical);
        break;
    case Command::SortAlphabetical:
        sortChosen(SortOrder::Alphabetical);
        break;
    default:
        if (const char* topic = commandInfo(command).topic) {
            if (onSearchTopic)
                onSearchTopic(QString::fromUtf8(topic));
        } else if (isToolCommand(command) && onToolCommand) {
            onToolCommand(command);
        }
        break;
    }
}

void frmSutra::pressToolbarButton(Command command)
{
    switch (command) {
    case Command::BookAstadhyayi:
    case Command::BookSiddhanta:
    case Command::BookLaghu:
        runCommand(command);
        return;
    case Command::ShowIndex:
    case Command::HideIndex:
        // Each button sets the state it names; only a change runs View > Index.
        if (pane_.indexShown() != (command == Command::ShowIndex))
            mViewIndex_Click();
        else
            applyMenuState();
        return;
    case Command::SortNumerical:
    case Command::SortAlphabetical: {
        const SortOrder order = command == Command::SortAlphabetical ? SortOrder::Alphabetical : SortOrder::Numerical;
        if (!pane_.sortEnabled()) {
            // Sorting is off for this book: only the button shows the choice.
            pane_.pressSortButton(order);
            applyMenuState();
        } else {
            sortChosen(order);
        }
        return;
    }
    default:
        if (QAction* a = buttonAction(command); a && a->isEnabled())
            a->trigger();
        return;
    }
}

void frmSutra::createPanes()
{
    picSutra = new QWidget(this);
    picSutra->setObjectName(QStringLiteral("picSutra"));
    picSutra->hide(); // start-up shows it

    panel = createSidePanel(picSutra);
    panel.frPanel->setObjectName(QStringLiteral("frPanel"));
    panel.frPanel->setAutoFillBackground(true);
    panel.imgPnl[1]->setPixmap(imgDum_[0]);

    frIndex = new QFrame(picSutra);
    frIndex->setObjectName(QStringLiteral("frIndex"));
    lbl3DIndex = new lbl3D(frIndex);
    lbl3DIndex->setObjectName(QStringLiteral("lbl3DIndex"));
    lbl3DIndex->setFont3D(2);
    lbl3DIndex->setAlignment(2);
    lbl3DIndex->setBackColor(oleRgb(0, 128, 128));
    lbl3DIndex->setForeColor(oleRgb(255, 255, 255));
    lbl3DIndex->setCaption(QString());
    connect(lbl3DIndex, &lbl3D::mouseDown, this, [this](int, int, double, double) { openSortPopup(); });
    tbIdxSearch = new QLineEdit(frIndex);
    tbIdxSearch->setObjectName(QStringLiteral("tbIdxSearch"));
    tbIdxSearch->hide();

    frDetail = new QFrame(picSutra);
    frDetail->setObjectName(QStringLiteral("frDetail"));
    lblDetail = new QLabel(frDetail);
    lblDetail->setObjectName(QStringLiteral("lblDetail"));
    lblDetail->setAutoFillBackground(true);
    QPalette teal = lblDetail->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    lblDetail->setPalette(teal);
    lbl3DRef = new lbl3D(frDetail);
    lbl3DRef->setObjectName(QStringLiteral("lbl3DRef"));
    lbl3DRef->setBackColor(oleRgb(0, 128, 128));
    lbl3DRef->setFont3D(2);
    lbl3DRef->setCaption(QStringLiteral("Rurire: "));
    const char* prefixes[4] = {"KK: ", "SK: ", "MK: ", "LK: "};
    for (int k = 0; k < 4; ++k) {
        lbl3D* l = new lbl3D(frDetail);
        l->setObjectName(QStringLiteral("lbl3DKaumudi%1").arg(k));
        l->setBackColor(oleRgb(0, 128, 128));
        l->setFont3D(2);
        l->setAlignment(2);
        l->setCaption(QString::fromUtf8(prefixes[k]));
        lbl3DKaumudi[static_cast<std::size_t>(k)] = l;
    }

    rtbE0 = new DetailPane(picSutra);
    sutraView = new SutraView(&s_.corpus, rtbE0, this);
    sutraView->bindLabels(lbl3DRef, lbl3DKaumudi);
    sutraView->setColorTableSource([this] {
        s_.display.colors.makeColorTable(true);
        return s_.display.colors.rtfColorTable();
    });
    connect(sutraView, &SutraView::focusIndexList, this, [this] {
        if (pane_.displayed())
            if (QListView* v = indexList(*pane_.displayed()); v && v->isVisible() && isActiveWindow())
                v->setFocus();
    });
    for (std::size_t i = 0; i < 2; ++i) {
        lnG[i] = new QFrame(picSutra);
        lnG[i]->setObjectName(QStringLiteral("lnG%1").arg(i));
        lnG[i]->setStyleSheet(QStringLiteral("background-color: rgb(128,128,128);"));
        lnW[i] = new QFrame(picSutra);
        lnW[i]->setObjectName(QStringLiteral("lnW%1").arg(i));
        lnW[i]->setStyleSheet(QStringLiteral("background-color: white;"));
    }

    // The Save panel: never offered while editing is off.
    frStore = new QFrame(picSutra);
    frStore->setObjectName(QStringLiteral("frStore"));
    frStore->setStyleSheet(QStringLiteral("QFrame#frStore { background-color: rgb(0,128,128); }"));
    const double dpi = logicalDpi(this);
    frStore->setGeometry(toPx(QRectF(960, 1620, 3015, 915), dpi));
    cbOk = new QPushButton(QStringLiteral("&Save"), frStore);
    cbOk->setObjectName(QStringLiteral("cbOk"));
    cbOk->setGeometry(toPx(QRectF(420, 270, 795, 375), dpi));
    cbCancel = new QPushButton(QStringLiteral("&Cancel"), frStore);
    cbCancel->setObjectName(QStringLiteral("cbCancel"));
    cbCancel->setGeometry(toPx(QRectF(1800, 270, 795, 375), dpi));
    cbTerm = new QPushButton(frStore);
    cbTerm->setObjectName(QStringLiteral("cbTerm"));
    cbTerm->setIcon(toolIcon(QStringLiteral("\u25a0")));
    cbTerm->setGeometry(toPx(QRectF(180, 180, 615, 555), dpi));
    cbTerm->hide();
    lbl3DProgress = new lbl3D(frStore);
    lbl3DProgress->setObjectName(QStringLiteral("lbl3DProgress"));
    lbl3DProgress->setFont3D(3);
    lbl3DProgress->setBackColor(oleRgb(0, 128, 128));
    lbl3DProgress->setCaption(QStringLiteral("Saving... Please Wait..."));
    lbl3DProgress->setGeometry(toPx(QRectF(720, 300, 2235, 315), dpi));
    lbl3DProgress->hide();
    frStore->hide();
    connect(cbOk, &QPushButton::clicked, this, &frmSutra::cbOk_Click);
    connect(cbCancel, &QPushButton::clicked, this, &frmSutra::cbCancel_Click);
    connect(cbTerm, &QPushButton::clicked, this, &frmSutra::cbTerm_Click);
}

void frmSutra::createIndexLists()
{
    for (IndexListId id : kShownIndexLists) {
        const bool dvn = isDevanagariList(id);
        auto* model = new IndexListModel(dvn, this);
        auto* view = new QListView(picSutra);
        view->setObjectName(QStringLiteral("lstPni") + QString::fromUtf8(indexListTag(id).data(),
                                                                         static_cast<int>(indexListTag(id).size())));
        view->setModel(model);
        view->setUniformItemSizes(true);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QPalette pal = view->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        view->setPalette(pal);
        view->hide();
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        // The click action runs when the selected entry changes (a click, a key, or a selection
        // made by the program), not when the list only moves its current row: a list that takes
        // the focus must not select its first entry by that alone.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, id](const QItemSelection& selected, const QItemSelection&) {
                    if (!selected.indexes().isEmpty())
                        indexList_Click(id, selected.indexes().front().row());
                });
        lists_[id] = view;
        models_[id] = model;
    }
}

QListView* frmSutra::indexList(IndexListId id) const
{
    const auto it = lists_.find(id);
    return it == lists_.end() ? nullptr : it->second;
}

IndexListModel* frmSutra::indexModel(IndexListId id) const
{
    const auto it = models_.find(id);
    return it == models_.end() ? nullptr : it->second;
}

std::optional<IndexListId> frmSutra::listOf(const QObject* widget) const
{
    for (const auto& [id, view] : lists_)
        if (view == widget || view->viewport() == widget)
            return id;
    return std::nullopt;
}

void frmSutra::setViewOptions(ViewOptions* options)
{
    viewOptions_ = options;
    sutraView->setViewOptions(options);
    refreshCommands();
}

// ---- one-time creation ----

void frmSutra::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    {
        BusyCursor busy;
        // Lists: hidden and empty until the sūtra file is loaded.
        for (auto& [id, view] : lists_) {
            view->hide();
            models_[id]->setEntries({});
        }
    }
    rtbE0->setPaneText(std::string());
    s_.display.zoomLevel = 1;
    s_.browser.curBook = Book::Astadhyayi;
    s_.browser.sortOrder = SortOrder::Numerical;
    for (std::size_t i = 0; i < 2; ++i) {
        lnG[i]->hide();
        lnW[i]->hide();
    }
    rtbE0->hide();
    pane_.reset();
    applyMenuState();
    refreshCommands();
}

// ---- index lists ----

void frmSutra::fillIndexLists()
{
    for (IndexListId id : kShownIndexLists)
        models_[id]->setEntries(s_.corpus.indexList(id));
    applyListFonts();
}

void frmSutra::applyListFonts()
{
    for (IndexListId id : kShownIndexLists) {
        const bool dvn = isDevanagariList(id);
        if (dvn ? !s_.display.dvnFontOk : !s_.display.romanFontOk)
            continue;
        QFont f = lists_[id]->font();
        f.setFamily(QString::fromStdString(dvn ? s_.display.dvnFamily : s_.display.romanFamily));
        f.setPointSize(dvn ? s_.display.dvnFontSize - 2 : s_.display.romanFontSize);
        lists_[id]->setFont(f);
    }
    if (s_.display.romanFontOk) {
        QFont f = tbIdxSearch->font();
        f.setFamily(QString::fromStdString(s_.display.romanFamily));
        f.setPointSize(s_.display.romanFontSize);
        tbIdxSearch->setFont(f);
    }
}

std::vector<IndexListId> frmSutra::visibleLists() const
{
    std::vector<IndexListId> out;
    for (const auto& [id, view] : lists_)
        if (view->isVisibleTo(picSutra))
            out.push_back(id);
    return out;
}

void frmSutra::selectRow(IndexListId id, int row)
{
    QListView* view = indexList(id);
    IndexListModel* model = indexModel(id);
    if (!view || !model || row < 0 || row >= model->rowCount())
        return;
    const QModelIndex index = model->index(row);
    if (view->currentIndex().row() == row && view->selectionModel()->isSelected(index)) {
        indexList_Click(id, row); // selected already: shown again
        return;
    }
    view->setCurrentIndex(index);
}

void frmSutra::indexList_Click(IndexListId id, int row)
{
    const bool alphabetical = id == IndexListId::Ex0 || id == IndexListId::Ex3;
    std::optional<BusyCursor> busy;
    if (alphabetical)
        busy.emplace();
    if (std::optional<int> n = sutraOfRow(s_.corpus, id, row))
        selectSutra(*n);
}

// ---- sūtra display ----

void frmSutra::selectSutra(int n)
{
    if (n < 1 || n > s_.corpus.sutraCount())
        return; // nothing selected, or no such sūtra: the pane stays as it is
    s_.browser.curSutra = n;
    sutraView->zoomLevel = s_.display.zoomLevel;
    sutraView->sizes = s_.display.sizes;
    sutraView->selectSutra(n);
}

void frmSutra::showSutraDetail()
{
    sutraView->zoomLevel = s_.display.zoomLevel;
    sutraView->sizes = s_.display.sizes;
    sutraView->showSutraDetail();
}

void frmSutra::setSizes()
{
    selectSutra(s_.browser.curSutra);
    refreshCommands(); // the zoom items and buttons follow every zoom change
}

// ---- books, script, order ----

void frmSutra::applyMenuState()
{
    const std::array<Command, 4> books = {Command::BookAstadhyayi, Command::BookSiddhanta, Command::BookLaghu,
                                          Command::BookAnthology};
    for (Book b : kBooks)
        action(books[bookIndex(b)])->setChecked(pane_.checkedBook() == b);
    action(Command::Devanagari)->setChecked(pane_.devanagariChecked());
    action(Command::SortNumerical)->setChecked(pane_.sortNumericalChecked());
    action(Command::SortAlphabetical)->setChecked(pane_.sortAlphabeticalChecked());
    mSort->setEnabled(pane_.sortEnabled());
    mSort->menuAction()->setEnabled(pane_.sortEnabled());
    action(Command::ViewIndex)->setChecked(pane_.indexShown());
    groupButtons_[books[bookIndex(pane_.pressedBookButton())]]->setChecked(true);
    groupButtons_[pane_.indexShown() ? Command::ShowIndex : Command::HideIndex]->setChecked(true);
    groupButtons_[pane_.sortAlphaButtonPressed() ? Command::SortAlphabetical : Command::SortNumerical]->setChecked(true);
    if (viewOptions_) {
        viewOptions_->showBookChecks(pane_.checkedBook());
        viewOptions_->showSortChecks(pane_.sortNumericalChecked() ? SortOrder::Numerical : SortOrder::Alphabetical,
                                     pane_.sortEnabled());
    }
}

void frmSutra::applyIndexPane()
{
    const std::optional<IndexListId> shown = s_.flags.loadingData ? std::nullopt : pane_.displayed();
    // Hide first, then show: at no moment are two lists visible.
    for (auto& [id, view] : lists_)
        if (!shown || id != *shown)
            view->hide();
    if (shown) {
        markCurrentSutra(*shown);
        lists_[*shown]->show();
    }
    frIndex->setVisible(pane_.indexShown());
    const Book book = pane_.checkedBook();
    panel.imgPnl[1]->setPixmap(imgDum_[bookIndex(book == Book::Anthology ? Book::Astadhyayi : book)]);
    if (shown)
        s_.browser.curListTag = std::string(indexListTag(*shown));
}

void frmSutra::markCurrentSutra(IndexListId id)
{
    // The list that comes into view marks the sūtra on show, without selecting it again; a list
    // that does not hold it marks nothing.
    QListView* view = lists_[id];
    IndexListModel* model = models_[id];
    if (!view || !model || model->rowCount() == 0)
        return;
    const std::optional<int> row = rowOfSutra(s_.corpus, id, s_.browser.curSutra);
    const QModelIndex current = view->currentIndex();
    if (row && current.row() == *row && view->selectionModel()->isSelected(current))
        return;
    {
        const QSignalBlocker quiet(view->selectionModel());
        if (row)
            view->selectionModel()->setCurrentIndex(model->index(*row), QItemSelectionModel::ClearAndSelect);
        else
            view->selectionModel()->clearSelection();
    }
    if (row)
        view->scrollTo(model->index(*row));
    view->viewport()->update();
}

void frmSutra::selectBook(Book book)
{
    pane_.selectBook(book);
    applyIndexPane();
    applyMenuState();
    if (pane_.displayed())
        if (QListView* v = indexList(*pane_.displayed()); v && v->isVisible())
            v->setFocus();
    setIndexCaption();
}

void frmSutra::setSortOrder(SortOrder order)
{
    pane_.setSortOrder(order);
    applyIndexPane();
    applyMenuState();
}

void frmSutra::setIndexCaption()
{
    std::array<std::string, 4> names = s_.display.bookNames;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].empty())
            names[i] = kBookNames[i];
    lbl3DIndex->setCaption(QString::fromStdString(pane_.indexCaption(names)));
}

void frmSutra::bookChosen(Book book)
{
    selectBook(book);
    s_.browser.curBook = book;
}

void frmSutra::mFileDev_Click()
{
    pane_.toggleDevanagari();
    s_.browser.indexScript = pane_.indexScript();
    selectBook(pane_.checkedBook());
}

void frmSutra::sortChosen(SortOrder order)
{
    // With the Sort menu off (books 1 and 2) nothing changes; the menu shows its state again.
    if (!pane_.sortEnabled()) {
        applyMenuState();
        return;
    }
    setSortOrder(order);
    s_.browser.sortOrder = order;
}

// ---- layout, index pane, zoom ----

BrowserLayoutInput frmSutra::layoutInput() const
{
    const double dpi = logicalDpi(this);
    BrowserLayoutInput in;
    in.innerHeight = pixelsToTwips(height(), dpi);
    in.innerWidth = pixelsToTwips(width(), dpi);
    in.outerWidth = in.innerWidth;
    in.indexShown = pane_.indexShown();
    return in;
}

void frmSutra::arrangeSutraForm()
{
    if (height() == 0)
        return; // minimised
    const double dpi = logicalDpi(this);
    layout_ = morvena::arrangeSutraForm(layoutInput());
    const BrowserLayout& r = layout_;

    if (!s_.flags.loadingData) {
        rtbE0->show();
        for (std::size_t i = 0; i < 2; ++i) {
            lnG[i]->show();
            lnW[i]->show();
        }
        applyIndexPane();
    }
    cBar->setGeometry(0, 0, width(), twipsToPixels(static_cast<int>(kCoolBarHeight), dpi));
    tBarUser->setGeometry(0, 0, width(), cBar->height());
    picSutra->setGeometry(toPx(r.picSutra, dpi));
    imgMainPg->setGeometry(toPx(r.imgMainPg, dpi));
    imgMainPg->lower();
    panel.frPanel->setGeometry(toPx(r.frPanel, dpi));
    panel.imgPnl[0]->setGeometry(toPx(r.imgPnl0, dpi));
    panel.imgPnl[1]->setGeometry(toPx(r.imgPnl1, dpi));
    frIndex->setGeometry(toPx(r.frIndex, dpi));
    lbl3DIndex->setGeometry(toPx(QRectF(45, 60, r.lbl3DIndex.width(), 420), dpi));
    tbIdxSearch->setGeometry(toPx(QRectF(r.tbIdxSearch.left(), 105, r.tbIdxSearch.width(), 330), dpi));
    frDetail->setGeometry(toPx(r.frDetail, dpi));
    lblDetail->setGeometry(toPx(QRectF(45, 60, r.lblDetail.width(), 420), dpi));
    // The reference label ends a little before the first number label.
    const double refWidth = std::clamp(r.lbl3DKaumudiLeft[0] - r.lbl3DRefLeft - 60, 900.0, 1800.0);
    lbl3DRef->setGeometry(toPx(QRectF(r.lbl3DRefLeft, 105, refWidth, 330), dpi));
    for (std::size_t k = 0; k < 4; ++k)
        lbl3DKaumudi[k]->setGeometry(toPx(QRectF(r.lbl3DKaumudiLeft[k], 105, 975, 330), dpi));
    for (auto& [id, view] : lists_)
        view->setGeometry(toPx(r.indexList, dpi));
    rtbE0->setGeometry(toPx(r.rtbE, dpi));
    auto placeLine = [dpi](QFrame* f, const QLineF& l) {
        const QRectF box = QRectF(l.p1(), l.p2()).normalized();
        QRect px = toPx(box, dpi);
        px.setWidth(std::max(1, px.width()));
        px.setHeight(std::max(1, px.height()));
        f->setGeometry(px);
    };
    for (std::size_t i = 0; i < 2; ++i) {
        placeLine(lnG[i], r.lnG[i]);
        placeLine(lnW[i], r.lnW[i]);
    }
}

void frmSutra::mViewIndex_Click()
{
    if (!pane_.indexShown()) {
        pane_.setIndexShown(true);
        if (pane_.sortNumericalChecked())
            selectBook(pane_.checkedBook());
        else
            applyIndexPane();
    } else {
        pane_.setIndexShown(false);
        applyIndexPane();
    }
    applyMenuState();
    arrangeSutraForm();
}

void frmSutra::mViewNormal_Click()
{
    if (s_.display.zoomLevel == 1)
        return;
    s_.display.zoomLevel = 1;
    setSizes();
}

void frmSutra::mViewZoomIn_Click()
{
    if (s_.display.zoomLevel >= 5)
        return;
    ++s_.display.zoomLevel;
    setSizes();
}

void frmSutra::mViewZoomOut_Click()
{
    if (s_.display.zoomLevel <= 1)
        return;
    --s_.display.zoomLevel;
    setSizes();
}

void frmSutra::showBrowser()
{
    show();
    for (QAction* a : menuBar->actions())
        a->setVisible(true);
    picSutra->show();
    cBar->show();
    if (pane_.displayed())
        if (QListView* v = indexList(*pane_.displayed()))
            v->setFocus();
}

// ---- Save panel ----

void frmSutra::cbOk_Click()
{
    selectSutra(s_.browser.curSutra);
    cBar->hide();
    cbOk->hide();
    cbCancel->hide();
    cbTerm->show();
    lbl3DProgress->show();
    QApplication::processEvents();
    if (onSaveAndReload)
        onSaveAndReload();
}

void frmSutra::cbCancel_Click()
{
    frStore->hide();
}

void frmSutra::cbTerm_Click()
{
    s_.flags.abortSave = true;
}

// ---- events ----

void frmSutra::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (height() != 0)
        arrangeSutraForm();
}

void frmSutra::openSortPopup()
{
    if (viewOptions_ && viewOptions_->pop() && viewOptions_->pop()->mSort)
        viewOptions_->pop()->mSort->popup(QCursor::pos());
}

void frmSutra::openSearchBox()
{
    tbIdxSearch->show();
    tbIdxSearch->raise();
    searchBoxActive_ = true;
    tbIdxSearch->setFocus();
}

void frmSutra::showIndexList(IndexListId id)
{
    pane_.showList(id);
    applyIndexPane();
}

void frmSutra::closeSearchBox()
{
    if (!tbIdxSearch->isVisible())
        return;
    tbIdxSearch->clear();
    tbIdxSearch->hide();
    searchBoxActive_ = false;
}

void frmSutra::typeIntoSearchBox(const QString& text)
{
    // A digit is typed as a key of the box, so that the box's own key handling (automatic points)
    // applies.
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 0x80) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + text.at(0).digitValue(), Qt::NoModifier, text);
        QCoreApplication::sendEvent(tbIdxSearch, &press);
        return;
    }
    tbIdxSearch->insert(text);
}

bool frmSutra::listKeyDown(IndexListId id, QKeyEvent* key)
{
    const std::uint16_t code = windowsKeyCode(*key);
    const std::uint16_t shift = windowsModifierBits(key->modifiers());
    const bool alphabeticalRoman = id == IndexListId::Ex0 || id == IndexListId::Ex3;
    if (code == 27 && shift == 0 && !alphabeticalRoman) {
        if (onBackRule)
            onBackRule();
        closeSearchBox();
        return true;
    }
    if (code >= 65 && code <= 90) {
        openSearchBox();
        if (shift == 0) {
            typeIntoSearchBox(QString(QChar(static_cast<char16_t>(code + 32))));
        } else {
            const ChordResult r = romanKeyDownBothCases(code, shift, true);
            if (r.typesSomething())
                typeIntoSearchBox(romanDisplayText(r.text));
        }
        return true;
    }
    if (code >= 48 && code <= 57 && (shift & (kCtrlBit | kAltBit)) == 0) {
        openSearchBox();
        typeIntoSearchBox(QString(QChar(static_cast<char16_t>(code))));
        return true;
    }
    if (code >= 106 && code <= 111) {
        openSearchBox();
        typeIntoSearchBox(QString(QChar(static_cast<char16_t>(code - 64))));
        return true;
    }
    if (code == 191 || code == 189) {
        openSearchBox();
        typeIntoSearchBox(code == 191 ? QStringLiteral("/") : QStringLiteral("-"));
        return true;
    }
    if (code == 27 || code == 33 || code == 34 || code == 35 || code == 36 || code == 38 || code == 40) {
        closeSearchBox();
        return false; // the key still moves the selection
    }
    return false;
}

bool frmSutra::eventFilter(QObject* watched, QEvent* event)
{
    const std::optional<IndexListId> id = listOf(watched);
    if (id) {
        if (event->type() == QEvent::KeyPress && watched == indexList(*id)) {
            if (listKeyDown(*id, static_cast<QKeyEvent*>(event)))
                return true;
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::RightButton || m->button() == Qt::MiddleButton) {
                openSortPopup();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace morvena
