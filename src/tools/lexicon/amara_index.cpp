#include "tools/lexicon/amara_index.h"

#include "controls/grid_adapter.h"
#include "controls/lbl3d.h"
#include "corpus/prompter.h"
#include "platform/busy_cursor.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "script/display_codec.h"
#include "shell/command_menus.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace morvena {

namespace {

const QColor kSerialBack(208, 255, 255);
constexpr OleColor kCaptionBack = oleRgb(0, 128, 128);
constexpr int kCaptionTwips = 435;

QString roman(std::string_view bytes)
{
    return QString::fromStdString(romanToIast(bytes));
}

QString dvn(std::string_view glyphs)
{
    return QString::fromStdString(dvnGlyphsToUnicode(glyphs));
}

bool isNavigationKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
           key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Right;
}

} // namespace

AmaraIndexPopups::AmaraIndexPopups(QComboBox* wordBox, AmaraIndexSetup setup, QObject* parent)
    : QObject(parent), wordBox_(wordBox), setup_(std::move(setup))
{
    setObjectName(QStringLiteral("amaraIndex"));
    QWidget* host = wordBox->parentWidget();
    QFont gridFont = setup_.fonts.roman;
    gridFont.setPointSizeF(14.25);

    pbAmaraIdx = new QWidget(host);
    pbAmaraIdx->setObjectName(QStringLiteral("pbAmaraIdx"));
    fgAmaraIdx = new GridAdapter(pbAmaraIdx);
    fgAmaraIdx->setObjectName(QStringLiteral("fgAmaraIdx"));
    fgAmaraIdx->setFont(gridFont);
    fgAmaraIdx->setSelectionBehavior(QAbstractItemView::SelectRows);
    fgAmaraIdx->setSelectionMode(QAbstractItemView::SingleSelection);
    fgAmaraIdx->setGridToolTip(QStringLiteral("Click right button to view Synonyms"));
    pbAmaraIdx->hide();

    pbSynony = new QWidget(host);
    pbSynony->setObjectName(QStringLiteral("pbSynony"));
    lbl3DSynony = new lbl3D(pbSynony);
    lbl3DSynony->setObjectName(QStringLiteral("lbl3DSynony"));
    lbl3DSynony->setFont(gridFont);
    lbl3DSynony->setAlignment(2);
    lbl3DSynony->setFont3D(3);
    lbl3DSynony->setBorderShade(0);
    lbl3DSynony->setBackColor(kCaptionBack);
    fgSynony = new GridAdapter(pbSynony);
    fgSynony->setObjectName(QStringLiteral("fgSynony"));
    fgSynony->setFont(gridFont);
    fgSynony->setSelectionBehavior(QAbstractItemView::SelectRows);
    fgSynony->setSelectionMode(QAbstractItemView::SingleSelection);
    fgSynony->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // its columns fit its width
    pbSynony->hide();

    // The panel shown while the index is built.
    pbLAIdx = new QWidget(host);
    pbLAIdx->setObjectName(QStringLiteral("pbLAIdx"));
    pbLAIdx->setAutoFillBackground(true);
    QPalette loadingPalette = pbLAIdx->palette();
    loadingPalette.setColor(QPalette::Window, QColor(0, 128, 128));
    pbLAIdx->setPalette(loadingPalette);
    lbl3DLoading = new lbl3D(pbLAIdx);
    lbl3DLoading->setObjectName(QStringLiteral("lbl3DLoading"));
    QFont loadingFont(QStringLiteral("Noto Sans"));
    loadingFont.setPointSizeF(8.25);
    lbl3DLoading->setFont(loadingFont);
    lbl3DLoading->setFont3D(3);
    lbl3DLoading->setBackColor(kCaptionBack);
    lbl3DLoading->setCaption(QStringLiteral("Loading Amara Kosha Index ..."));
    pbLAIdx->hide();

    mPop = new QMenu(host);
    const std::map<Command, QAction*> items = buildPopupMenu(mPop, CommandWindow::AmaraIndex, "mPop", mPop);
    mPopDev = items.at(Command::AmaraDevanagari);
    mPopSynony = items.at(Command::AmaraSynonyms);
    connect(mPopDev, &QAction::triggered, this, [this] { mPopDev_Click(); });
    connect(mPopSynony, &QAction::triggered, this, [this] { mPopSynony_Click(); });

    // Letters typed in the index go to the word box, which looks the longer text up.
    auto* chords = new KeyFilter(ChordTableId::LowerCase, fgAmaraIdx);
    chords->setEntryBox(wordBox);
    chords->attach(fgAmaraIdx);

    connect(fgAmaraIdx, &GridAdapter::keyDown, this, [this](QKeyEvent* e, bool* h) { indexKeyDown(e, h); });
    connect(fgAmaraIdx, &GridAdapter::mouseDown, this,
            [this](GridCellPos c, Qt::MouseButton b, Qt::KeyboardModifiers, QPoint g) { indexMouseDown(c, b, g); });
    connect(fgAmaraIdx, &GridAdapter::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 1)
            chooseIndexRow(row);
    });
    connect(fgAmaraIdx, &GridAdapter::cellEntered, this, [this](int, int) {
        if (synonymsShown())
            mPopSynony_Click();
    });
    connect(fgSynony, &GridAdapter::keyDown, this, [this](QKeyEvent* e, bool* h) { synonymKeyDown(e, h); });
    connect(fgSynony, &GridAdapter::mouseDown, this,
            [this](GridCellPos c, Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
                if (synSortClicks_ > 1)
                    synSortClicks_ = 0;
                if (c.row == 0 && b == Qt::LeftButton)
                    sortSynonymsByHeader(c.col);
            });
    connect(fgSynony, &GridAdapter::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 1)
            chooseSynonymRow(row);
    });
    pbSynony->installEventFilter(this);

    connect(wordBox, &QComboBox::editTextChanged, this, [this](const QString&) { coAmara_Change(); });
    wordBox->lineEdit()->installEventFilter(this);
    // Keys typed on the keyboard reach the combo box, which passes them to its line edit directly.
    wordBox->installEventFilter(this);
    host->installEventFilter(this);
}

AmaraIndexPopups::~AmaraIndexPopups() = default;

bool AmaraIndexPopups::indexShown() const
{
    return pbAmaraIdx->isVisible();
}

bool AmaraIndexPopups::synonymsShown() const
{
    return pbSynony->isVisible();
}

int AmaraIndexPopups::rowOf(int gridRow) const
{
    if (gridRow < 1 || gridRow > static_cast<int>(order_.size()))
        return -1;
    return order_[static_cast<std::size_t>(gridRow - 1)];
}

// ---- building and showing ----

void AmaraIndexPopups::mAmaraIndex_Click()
{
    fromIndex_ = false;
    BusyCursor busy;
    if (rows_.empty()) {
        showLoadingPanel();
        buildIndex();
        pbLAIdx->hide();
    }
    layoutPopups();
    pbAmaraIdx->show();
    pbAmaraIdx->raise();
}

void AmaraIndexPopups::showLoadingPanel()
{
    if (!wordBox_)
        return;
    // Over the word box, as wide as it, and as tall as its caption needs.
    const double dpi = logicalDpi(pbLAIdx);
    const QRect box = wordBox_->geometry();
    const int pad = twipsToPixels(120, dpi);
    const int captionWidth = QFontMetrics(lbl3DLoading->font()).horizontalAdvance(lbl3DLoading->caption()) + 8;
    const int captionHeight = std::max(twipsToPixels(315, dpi), QFontMetrics(lbl3DLoading->font()).height() + 4);
    const int width = std::max(box.width(), captionWidth + 2 * pad);
    const int height = std::max(twipsToPixels(435, dpi), captionHeight + twipsToPixels(120, dpi));
    pbLAIdx->setGeometry(box.x(), box.y(), width, height);
    lbl3DLoading->setGeometry(pad, (height - captionHeight) / 2, width - 2 * pad, captionHeight);
    pbLAIdx->show();
    pbLAIdx->raise();
    // Shown before the build, which holds the event loop.
    pbLAIdx->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AmaraIndexPopups::buildIndex()
{
    const LexiconFileLoad load = loadLexiconFile(setup_.table, kAmaraLayout, "Amarakosha");
    if (!load.ok() && setup_.prompter) {
        PromptRequest m;
        m.title = "Amara Kosha";
        m.text = load.message;
        m.icon = PromptIcon::Warning;
        setup_.prompter->ask(m);
    }
    columns_ = amaraColumnsOf(load.table, columns_);
    rows_ = buildAmaraIndex(load.table, columns_);
    order_ = amaraBuildOrder(rows_);
    fgAmaraIdx->setColumns(
        {QStringLiteral("idxOrd"), QStringLiteral(" Words"), QStringLiteral(" Words"), QStringLiteral("Gender"),
         QStringLiteral(" Meaning"), QStringLiteral("Ref"), QStringLiteral("Code")});
    const int widths[7] = {0, kAmaraWordColumn, 0, 1100, kAmaraMeaningColumn, 1350, 0};
    for (int c = 0; c < 7; ++c)
        fgAmaraIdx->setColumnWidthTwips(c, widths[c]);
    fillIndex();
    // Whole headwords and whole meanings: their columns grow to their widest texts.
    for (int c : {1, 2})
        wordWidth_[c] = std::max(kAmaraWordColumn, fgAmaraIdx->columnTextTwips(c));
    meaningWidth_ = std::max(kAmaraMeaningColumn, fgAmaraIdx->columnTextTwips(4));
    fgAmaraIdx->setColumnWidthTwips(4, meaningWidth_);
    applyHeadwordColumn();
}

int AmaraIndexPopups::indexGrowth() const
{
    return wordWidth_[idxDevanagari_ ? 2 : 1] - kAmaraWordColumn + meaningWidth_ - kAmaraMeaningColumn;
}

void AmaraIndexPopups::fillIndex()
{
    std::vector<GridRowData> data;
    data.reserve(order_.size());
    for (int i : order_) {
        const AmaraIndexRow& r = rows_[static_cast<std::size_t>(i)];
        GridRowData row(7);
        row[0] = GridCell(QString::number(r.idxOrd));
        row[1] = GridCell(" " + roman(r.words));
        row[2] = GridCell(" " + dvn(r.devanagari));
        row[2].font = setup_.fonts.dvn;
        row[2].onGridBaseline = true; // on the line of the Roman texts beside it
        row[3] = GridCell(roman(r.gender));
        row[4] = GridCell(roman(r.meaning));
        row[5] = GridCell(roman(r.ref) + " ");
        row[6] = GridCell(roman(r.code));
        data.push_back(std::move(row));
    }
    fgAmaraIdx->setRows(std::move(data));
}

void AmaraIndexPopups::layoutPopups()
{
    if (!wordBox_)
        return;
    QWidget* host = wordBox_->parentWidget();
    const double dpi = logicalDpi(host);
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    auto tw = [dpi](int pixels) { return pixelsToTwips(pixels, dpi); };
    const QRect box = wordBox_->geometry();
    // Wide enough for whole headwords and meanings, but within the window.
    const int room = tw(host->width() - box.x()) - 60;
    const int wide = std::max(tw(box.width()) + kAmaraIndexExtra,
                              std::min(tw(box.width()) + kAmaraIndexExtra + indexGrowth(), room));
    const int top = box.bottom() + 1 + px(60);
    const QScreen* screen = host->screen() ? host->screen() : QGuiApplication::primaryScreen();
    int height = screen ? px(tw(screen->geometry().height()) - 2000) : px(6000);
    // The window's controls the index lies over (the forms table and the step grid). The index
    // covers them down to their bottom edge, so that no row or scroll bar of the grid shows below
    // it, and to their right edge where it would otherwise leave a strip of them narrower than
    // kAmaraStripTwips.
    QRect under;
    const QRect over(box.x(), top, px(wide), height);
    for (QWidget* child : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->isHidden() && child != pbAmaraIdx && child != pbSynony &&
            child != pbLAIdx && child != wordBox_ && child->geometry().intersects(over))
            under |= child->geometry();
    int widePx = px(wide);
    const int strip = under.isNull() ? 0 : under.right() + 1 - (box.x() + widePx);
    if (strip > 0 && strip < px(kAmaraStripTwips))
        widePx += strip;
    if (!under.isNull())
        height = std::max(height, under.bottom() + 1 - top);
    // Within the window: the popup never reaches below its bottom edge.
    height = std::max(px(1000), std::min(height, host->height() - top - px(60)));
    const int width = narrow_ ? widePx - px(kAmaraNarrowing) : widePx;
    pbAmaraIdx->setGeometry(box.x(), top, width, height);
    fgAmaraIdx->setGeometry(0, 0, width, height);

    // The synonyms popup stands at the right edge of the narrowed index.
    pbSynony->move(synonymsLeft(box.x() + widePx - px(kAmaraNarrowing)), pbSynony->y());
}

// ---- type-ahead ----

void AmaraIndexPopups::coAmara_Change()
{
    if (!wordBox_ || !indexShown() || fromIndex_)
        return;
    const std::string typed = typedIastToRoman(wordBox_->currentText().toStdString());
    const int pos = findAmaraHeadword(rows_, order_, typed);
    if (pos < 0)
        return; // no headword begins with it: the index stays where it is
    const int shownColumn = idxDevanagari_ ? 2 : 1; // the hidden column 0 cannot be scrolled to
    fgAmaraIdx->setCurrentCell(pos + 1, shownColumn);
    fgAmaraIdx->scrollTo(fgAmaraIdx->model()->index(pos, shownColumn), QAbstractItemView::PositionAtCenter);
    // The index takes the keyboard: arrows move in it and Enter chooses, while letters typed there
    // go on into the word box.
    fgAmaraIdx->setFocus();
    if (synonymsShown())
        mPopSynony_Click();
}

// ---- keys and mouse ----

void AmaraIndexPopups::indexKeyDown(QKeyEvent* e, bool* handled)
{
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        *handled = true;
        chooseIndexRow(fgAmaraIdx->currentRow());
        return;
    }
    if (key == Qt::Key_Escape) {
        *handled = true;
        hidePopups();
        return;
    }
    if (isNavigationKey(key))
        return; // the grid moves its selection
    if (key == Qt::Key_Backspace && wordBox_) {
        // The word box takes it, with the caret at the end of its text.
        *handled = true;
        wordBox_->setFocus();
        wordBox_->lineEdit()->end(false);
        wordBox_->lineEdit()->backspace();
    }
}

void AmaraIndexPopups::synonymKeyDown(QKeyEvent* e, bool* handled)
{
    const int key = e->key();
    if (key == Qt::Key_Escape) {
        *handled = true;
        hideSynonyms();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        *handled = true;
        chooseSynonymRow(fgSynony->currentRow());
    }
}

void AmaraIndexPopups::indexMouseDown(const GridCellPos& cell, Qt::MouseButton button, QPoint global)
{
    if (button == Qt::RightButton && !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)) {
        if (cell.row >= 1)
            fgAmaraIdx->setCurrentCell(cell.row, idxDevanagari_ ? 2 : 1);
        mPop->popup(global);
        return;
    }
    if (cell.row == 0 && cell.col >= 0)
        sortIndexByHeader(cell.col);
}

void AmaraIndexPopups::sortIndexByHeader(int col)
{
    const int selected = rowOf(fgAmaraIdx->currentRow());
    sortAmaraOrder(order_, rows_, amaraIndexSortKey(col), idxSortDesc_);
    idxSortDesc_ = !idxSortDesc_;
    fillIndex();
    if (selected >= 0) {
        const auto at = std::find(order_.begin(), order_.end(), selected);
        fgAmaraIdx->setCurrentCell(static_cast<int>(at - order_.begin()) + 1, idxDevanagari_ ? 2 : 1);
    }
}

void AmaraIndexPopups::sortSynonymsByHeader(int col)
{
    const AmaraSynonymSort s = amaraSynonymSortFor(col, synSortClicks_);
    ++synSortClicks_;
    if (!s.sorts)
        return;
    sortAmaraOrder(synonyms_, rows_, s.key, s.descending);
    fillSynonyms();
}

// ---- choosing a headword ----

void AmaraIndexPopups::chooseIndexRow(int gridRow)
{
    const int i = rowOf(gridRow);
    if (i < 0)
        return;
    const AmaraIndexRow& r = rows_[static_cast<std::size_t>(i)];
    fromIndex_ = true;
    hidePopups();
    if (setup_.decline)
        setup_.decline(r.words, r.gender);
    fromIndex_ = false;
}

void AmaraIndexPopups::chooseSynonymRow(int gridRow)
{
    if (gridRow < 1 || gridRow > static_cast<int>(synonyms_.size()))
        return;
    const AmaraIndexRow& r = rows_[static_cast<std::size_t>(synonyms_[static_cast<std::size_t>(gridRow - 1)])];
    fromIndex_ = true;
    hidePopups();
    if (setup_.decline)
        setup_.decline(r.words, r.gender);
    fromIndex_ = false;
}

// ---- synonyms ----

void AmaraIndexPopups::mPopSynony_Click()
{
    const int selected = rowOf(fgAmaraIdx->currentRow());
    if (selected < 0)
        return;
    const double dpi = logicalDpi(pbSynony);
    auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    auto tw = [dpi](int pixels) { return pixelsToTwips(pixels, dpi); };

    lbl3DSynony->setCaption(QStringLiteral("Synonyms [") + " " + roman(rows_[static_cast<std::size_t>(selected)].words) +
                            QStringLiteral(" ]"));
    synonyms_ = amaraSynonyms(rows_, selected);
    synonymSerial_.clear();
    for (std::size_t k = 0; k < synonyms_.size(); ++k)
        synonymSerial_[synonyms_[k]] = static_cast<int>(k) + 1; // SL counts in index order and stays with its row
    synSortClicks_ = 0;
    fgSynony->setColumns({QStringLiteral("idxord"), QStringLiteral("SL"), QStringLiteral(" Words"),
                          QStringLiteral(" Words"), QStringLiteral("Gender"), QStringLiteral("Ref"),
                          QStringLiteral("code")});
    fillSynonyms();

    // Size: as tall as the index less 500 twips, or just tall enough for its rows.
    const bool wasShown = synonymsShown();
    const int idxWidth = tw(fgAmaraIdx->width());
    const int idxHeight = tw(fgAmaraIdx->height());
    int gridWidth = wasShown ? idxWidth + 120 : idxWidth + 120 - kAmaraNarrowing;
    // No wider than its columns: the index is widened for whole meanings, and a list as wide as
    // it would run past the window's right edge.
    int columnsWidth = 0;
    for (int c = 0; c < fgSynony->columnCount(); ++c)
        columnsWidth += fgSynony->columnWidthTwips(c);
    gridWidth = std::min(gridWidth, columnsWidth + tw(2 * fgSynony->frameWidth()) + 60);
    int gridHeight = idxHeight - 500;
    int popupHeight = gridHeight + kCaptionTwips + 50;
    const int need = tw(fgSynony->horizontalHeader()->height() + 2 * fgSynony->frameWidth()) +
                     tw(fgSynony->verticalHeader()->defaultSectionSize()) * static_cast<int>(synonyms_.size()) + 60;
    if (kCaptionTwips + need < popupHeight) {
        popupHeight = kCaptionTwips + need;
        gridHeight = need;
    } else {
        gridWidth += 280; // room for a scroll bar
    }
    pbSynony->resize(px(gridWidth), px(popupHeight));
    lbl3DSynony->setGeometry(0, px(60), px(gridWidth), px(kCaptionTwips));
    fgSynony->setGeometry(0, px(60 + kCaptionTwips), px(gridWidth), px(gridHeight));

    pbSynony->show();
    pbSynony->raise();
    setAmaraIdxWidth(false);

    // Beside the selected row, moved up where it would reach below the index.
    const int rowY = fgAmaraIdx->horizontalHeader()->height() +
                     std::max(0, fgAmaraIdx->rowViewportPosition(fgAmaraIdx->currentRow() - 1));
    const int y = tw(rowY);
    int top = 0;
    if (y + popupHeight > idxHeight)
        top = std::max(500, 700 + kCaptionTwips + y - popupHeight);
    else
        top = kCaptionTwips + y;
    // In the window's client area: never above the index's top nor below the window's bottom.
    QWidget* host = pbSynony->parentWidget();
    const int topPx = std::clamp(px(top), pbAmaraIdx->y(), std::max(pbAmaraIdx->y(), host->height() - pbSynony->height()));
    pbSynony->move(synonymsLeft(pbAmaraIdx->x() + pbAmaraIdx->width()), topPx);
}

int AmaraIndexPopups::synonymsLeft(int besideIndex) const
{
    // Beside the narrowed index, or as far left as keeps the list's right edge (and its scroll
    // bar) inside the window, over the index's right-hand columns; never left of the index.
    const int margin = twipsToPixels(60, logicalDpi(pbSynony));
    const int inside = pbSynony->parentWidget()->width() - margin - pbSynony->width();
    return std::max(pbAmaraIdx->x(), std::min(besideIndex, inside));
}

void AmaraIndexPopups::fillSynonyms()
{
    std::vector<GridRowData> data;
    for (int i : synonyms_) {
        const AmaraIndexRow& r = rows_[static_cast<std::size_t>(i)];
        GridRowData row(7);
        row[0] = GridCell(QString::number(r.idxOrd));
        row[1] = GridCell(QString::number(synonymSerial_[i]));
        row[1].background = kSerialBack;
        row[2] = GridCell(" " + roman(r.words));
        row[3] = GridCell(" " + dvn(r.devanagari));
        row[3].font = setup_.fonts.dvn;
        row[3].onGridBaseline = true;
        row[4] = GridCell(roman(r.gender));
        row[5] = GridCell(roman(r.ref) + " ");
        row[6] = GridCell(roman(r.code));
        data.push_back(std::move(row));
    }
    fgSynony->setRows(std::move(data));
    applyHeadwordColumn();
}

void AmaraIndexPopups::mPopDev_Click()
{
    idxDevanagari_ = !idxDevanagari_;
    mPopDev->setText(idxDevanagari_ ? QStringLiteral("Roman") : QStringLiteral("Devanagari"));
    applyHeadwordColumn();
    layoutPopups(); // the other script's headwords may need another width
}

void AmaraIndexPopups::applyHeadwordColumn()
{
    fgAmaraIdx->setColumnWidthTwips(1, idxDevanagari_ ? 0 : wordWidth_[1]);
    fgAmaraIdx->setColumnWidthTwips(2, idxDevanagari_ ? wordWidth_[2] : 0);
    if (fgSynony->columnCount() == 7) {
        const int widths[7] = {0, 400, idxDevanagari_ ? 0 : kAmaraWordColumn, idxDevanagari_ ? kAmaraWordColumn : 0,
                               1100, 1350, 0};
        for (int c = 0; c < 7; ++c)
            fgSynony->setColumnWidthTwips(c, widths[c]);
    }
}

// ---- hiding ----

void AmaraIndexPopups::hideSynonyms()
{
    pbSynony->hide();
    setAmaraIdxWidth(true);
}

void AmaraIndexPopups::hidePopups()
{
    pbAmaraIdx->hide();
    hideSynonyms();
}

void AmaraIndexPopups::setAmaraIdxWidth(bool widen)
{
    if (narrow_ == !widen)
        return;
    narrow_ = !widen;
    layoutPopups();
}

bool AmaraIndexPopups::eventFilter(QObject* watched, QEvent* event)
{
    // Only these events matter here. Others (a child removed while the word box is being
    // destroyed, say) arrive when the box is no longer a combo box and must not touch it.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::Resize)
        return QObject::eventFilter(watched, event);
    if (wordBox_ && (watched == wordBox_->lineEdit() || watched == wordBox_)) {
        if (event->type() == QEvent::KeyPress && indexShown()) {
            auto* e = static_cast<QKeyEvent*>(event);
            const bool types = !e->text().isEmpty() && e->text().at(0).isPrint();
            // Esc, or the first letter typed while the table shows a highlighted form, puts the
            // popups away; the word box then handles the key as it always does.
            if (e->key() == Qt::Key_Escape || (types && setup_.tableHighlighted && setup_.tableHighlighted()))
                hidePopups();
        }
        if (event->type() == QEvent::FocusIn && watched == wordBox_->lineEdit() && indexShown()) {
            // Typing goes on at the end of the word, nothing selected.
            QTimer::singleShot(0, this, [this] {
                if (wordBox_)
                    wordBox_->lineEdit()->end(false);
            });
        }
    } else if (watched == pbSynony && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hideSynonyms();
        return true;
    } else if (wordBox_ && watched == wordBox_->parentWidget() && event->type() == QEvent::Resize) {
        layoutPopups();
        // Once the window has laid its controls out for the new size, the index follows their
        // edges: the window's own handling of the resize comes after this filter.
        QMetaObject::invokeMethod(this, &AmaraIndexPopups::layoutPopups, Qt::QueuedConnection);
    } else if (watched == parent() && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && indexShown()) {
        hidePopups(); // the window's own Esc (the table's) runs as well
    }
    return QObject::eventFilter(watched, event);
}

} // namespace morvena
