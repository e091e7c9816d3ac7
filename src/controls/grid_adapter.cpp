#include "controls/grid_adapter.h"

#include "platform/twips.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QThread>
#include <QThreadPool>
#include <QToolTip>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

namespace morvena {

// ---- Layout arithmetic ----

int gridColumnPixels(int twips, double dpi)
{
    if (twips <= 0)
        return 0;
    return std::max(1, twipsToPixels(twips, dpi));
}

int gridRowPixels(int minRowTwips, int fontLineHeightPx, double dpi)
{
    const int minPx = minRowTwips > 0 ? twipsToPixels(minRowTwips, dpi) : 0;
    return std::max(minPx, fontLineHeightPx + 4);
}

std::optional<int> fittedColumnTwips(const std::vector<int>& textWidthsTwips, int currentTwips, int marginTwips)
{
    int best = currentTwips;
    bool widened = false;
    for (int w : textWidthsTwips) {
        if (w + marginTwips > best) {
            best = w + marginTwips;
            widened = true;
        }
    }
    if (!widened)
        return std::nullopt;
    return best;
}

namespace {

// A character that is a grapheme cluster of its own in any company and that fonts set without
// reordering or joining: Latin letters with their precomposed accents, digits and punctuation.
bool setsAlone(char16_t ch)
{
    return (ch >= 0x20 && ch < 0x7F) || (ch >= 0xA0 && ch < 0x0300) || (ch >= 0x1E00 && ch < 0x1F00);
}

bool setsAloneAll(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return setsAlone(ch.unicode()); });
}

// ---- Measuring on worker threads ----

constexpr int kMaxMeasuringWorkers = 3;
// Fewer shaped texts are measured on the main thread sooner than the workers would take them up.
constexpr qsizetype kFewestSharedTexts = 256;
// The texts a thread takes at a time: small enough that no thread waits long for another's last.
constexpr std::size_t kMeasuringChunk = 16;

std::optional<int>& measuringWorkersForTest()
{
    static std::optional<int> workers;
    return workers;
}

QThreadPool* measuringPool = nullptr;

// The pool of measuring threads, made on first use and ended before the application's font
// database, which the threads' fonts refer to.
QThreadPool& measuringThreads()
{
    if (!measuringPool) {
        measuringPool = new QThreadPool;
        measuringPool->setExpiryTimeout(-1); // a thread keeps its loaded fonts for the next grid
        qAddPostRoutine([] {
            delete measuringPool;
            measuringPool = nullptr;
        });
    }
    return *measuringPool;
}

// A copy of `font` with data of its own: copies of a QFont share the data that holds the font
// engine the font last loaded, and each thread must load and use an engine of its own (Qt's font
// cache is per thread). Any change gives a copy its own data; changing the kerning there and back
// leaves the font as it was.
QFont fontOfItsOwn(const QFont& font)
{
    QFont own = font;
    const uint resolved = own.resolveMask();
    own.setKerning(!font.kerning());
    own.setKerning(font.kerning());
    own.setResolveMask(resolved);
    return own;
}

// Texts to be measured in their fonts, shared between the main thread and the workers. The main
// thread adds texts while it still reads the grid's cells and publishes them a chunk at a time;
// each thread takes the next chunk, waiting for it to be published, until the list is closed and
// none is left, and the main thread then waits for the chunks the workers took.
struct MeasuringJob {
    // Room for every text is made before the list is shared, so that adding never moves a text a
    // worker may be reading.
    explicit MeasuringJob(std::size_t capacity) : advances(std::make_unique_for_overwrite<int[]>(capacity))
    {
        texts.reserve(capacity);
    }

    std::vector<std::pair<std::size_t, QString>> texts; // the font's index and the text
    std::unique_ptr<int[]> advances;
    // The number of texts published, with kClosed once no more will come.
    static constexpr std::size_t kClosed = std::size_t(1) << (sizeof(std::size_t) * 8 - 1);
    std::atomic<std::size_t> published{0};
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> measured{0};

    // Adds a text (main thread only); every full chunk is published.
    void add(std::size_t font, const QString& text)
    {
        texts.emplace_back(font, text);
        if (texts.size() % kMeasuringChunk == 0)
            publish(texts.size());
    }
    // Publishes the last texts: the list is complete.
    void close() { publish(texts.size() | kClosed); }
    std::size_t size() const { return published.load(std::memory_order_acquire) & ~kClosed; }

    // Measures chunks with `measure(font index, text)` until the list is closed and none is left.
    template <class Measure>
    void takeChunks(Measure&& measure)
    {
        for (;;) {
            const std::size_t begin = next.fetch_add(kMeasuringChunk);
            std::size_t state = published.load(std::memory_order_acquire);
            while (!(state & kClosed) && state < begin + kMeasuringChunk) {
                published.wait(state, std::memory_order_acquire);
                state = published.load(std::memory_order_acquire);
            }
            const std::size_t n = state & ~kClosed;
            if (begin >= n)
                return;
            const std::size_t end = std::min(n, begin + kMeasuringChunk);
            for (std::size_t i = begin; i < end; ++i)
                advances[i] = measure(texts[i].first, texts[i].second);
            measured.fetch_add(end - begin, std::memory_order_release);
            measured.notify_all();
        }
    }

    // Waits until every text of the closed list is measured.
    void waitForAll()
    {
        const std::size_t n = size();
        for (std::size_t m = measured.load(std::memory_order_acquire); m < n; m = measured.load(std::memory_order_acquire))
            measured.wait(m, std::memory_order_acquire);
    }

private:
    void publish(std::size_t state)
    {
        published.store(state, std::memory_order_release);
        published.notify_all();
    }
};

} // namespace

int textMeasuringWorkers()
{
    if (const std::optional<int>& forced = measuringWorkersForTest())
        return std::max(0, *forced);
    return std::clamp(QThread::idealThreadCount() - 1, 0, kMaxMeasuringWorkers);
}

void setTextMeasuringWorkersForTest(std::optional<int> workers)
{
    measuringWorkersForTest() = workers;
}

int widestTextPixels(const QList<QString>& texts, const QFont& font, QPaintDevice* device, int atLeast,
                     TextMeasures* learnt)
{
    const QFontMetrics exact(font, device);
    TextMeasures own;
    TextMeasures& known = learnt ? *learnt : own;
    // A text measured before (through `learnt`, in another list of the same font) is not shaped
    // again.
    if (learnt)
        known.texts.reserve(known.texts.size() + texts.size());
    auto advance = [&](const QString& text) {
        if (!learnt)
            return exact.horizontalAdvance(text);
        auto it = known.texts.constFind(text);
        if (it == known.texts.cend())
            it = known.texts.insert(text, exact.horizontalAdvance(text));
        return it.value();
    };
    int widest = atLeast;
    // Below some hundred texts the bounds would cost about as much as measuring them all.
    if (texts.size() < 200) {
        for (const QString& text : texts)
            widest = std::max(widest, advance(text));
        return widest;
    }
    // A text of characters that set alone is at most as wide as its characters set one by one
    // plus, for each pair of neighbours, what setting the pair together adds to the two alone
    // (kerning; a ligature only narrows). The fractional advances keep the sums free of rounding;
    // the exact advance is rounded to a pixel, so it passes its bound by half a pixel at most.
    // Other texts (shaped scripts, combining marks) are measured.
    const QFontMetricsF fine(font, device);
    QHash<char16_t, qreal>& charWidth = known.chars;
    QHash<quint32, qreal>& pairGain = known.pairs;
    auto widthOf = [&](char16_t ch) {
        auto it = charWidth.constFind(ch);
        if (it == charWidth.cend())
            it = charWidth.insert(ch, fine.horizontalAdvance(QChar(ch)));
        return it.value();
    };
    std::vector<std::pair<qreal, qsizetype>> bounds;
    bounds.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        if (!setsAloneAll(text)) {
            widest = std::max(widest, advance(text));
            continue;
        }
        qreal bound = 0;
        char16_t previous = 0;
        for (QChar qc : text) {
            const char16_t ch = qc.unicode();
            const qreal w = widthOf(ch);
            bound += w;
            if (previous) {
                const quint32 key = (quint32(previous) << 16) | ch;
                auto it = pairGain.constFind(key);
                if (it == pairGain.cend()) {
                    const QChar pair[2] = {QChar(previous), qc};
                    const qreal together = fine.horizontalAdvance(QString(pair, 2));
                    it = pairGain.insert(key, std::max<qreal>(0, together - widthOf(previous) - w));
                }
                bound += it.value();
            }
            previous = ch;
        }
        bounds.push_back({bound, i});
    }
    std::sort(bounds.begin(), bounds.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [bound, i] : bounds) {
        if (bound + 1 <= widest)
            break; // this text and every one after it sets narrower than the widest
        widest = std::max(widest, advance(texts[i]));
    }
    return widest;
}

double leadingNumber(const QString& text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    QString digits;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        digits += text[i++];
    bool point = false;
    bool any = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            any = true;
        } else if (c == QLatin1Char('.') && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return 0.0;
    return digits.toDouble();
}

const QPixmap& CellPicture::none()
{
    static const QPixmap null;
    return null;
}

// ---- Model ----

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), fixedBackground_(QColor(212, 208, 200)) {}

void GridModel::setColumns(const QStringList& titles)
{
    beginResetModel();
    titles_ = titles;
    headerFonts_.assign(titles.size(), std::nullopt);
    headerBackgrounds_.assign(titles.size(), std::nullopt);
    rows_.clear();
    endResetModel();
}

QString GridModel::title(int col) const
{
    return col >= 0 && col < titles_.size() ? titles_[col] : QString();
}

void GridModel::setTitle(int col, const QString& title)
{
    if (col < 0 || col >= titles_.size())
        return;
    titles_[col] = title;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void GridModel::setHeaderFont(int col, const QFont& font)
{
    if (col < 0 || col >= titles_.size())
        return;
    headerFonts_[col] = font;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void GridModel::setHeaderBackground(int col, const QColor& color)
{
    if (col < 0 || col >= titles_.size())
        return;
    headerBackgrounds_[col] = color;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void GridModel::clearRows()
{
    if (rows_.empty())
        return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void GridModel::normalise(GridRowData& row) const
{
    row.resize(titles_.size());
}

void GridModel::setRows(std::vector<GridRowData> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    for (auto& r : rows_)
        normalise(r);
    endResetModel();
}

void GridModel::appendRows(std::vector<GridRowData> rows)
{
    if (rows.empty())
        return;
    const int first = dataRows();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    for (auto& r : rows) {
        normalise(r);
        rows_.push_back(std::move(r));
    }
    endInsertRows();
}

const GridCell* GridModel::cellAt(int modelRow, int col) const
{
    if (modelRow < 0 || modelRow >= dataRows() || col < 0 || col >= titles_.size())
        return nullptr;
    return &rows_[modelRow][col];
}

GridCell* GridModel::mutableCell(int modelRow, int col)
{
    if (modelRow < 0 || modelRow >= dataRows() || col < 0 || col >= titles_.size())
        return nullptr;
    return &rows_[modelRow][col];
}

void GridModel::cellChanged(int modelRow, int col)
{
    const QModelIndex i = index(modelRow, col);
    emit dataChanged(i, i);
}

void GridModel::rowChanged(int modelRow)
{
    if (titles_.isEmpty())
        return;
    emit dataChanged(index(modelRow, 0), index(modelRow, columnCountValue() - 1));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : dataRows();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCountValue();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    const GridCell* c = cellAt(index.row(), index.column());
    if (!c)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return c->text;
    case Qt::FontRole:
        return c->font ? QVariant(*c->font) : QVariant();
    case Qt::BackgroundRole:
        if (c->background)
            return QBrush(*c->background);
        if (index.column() < fixedColumns_)
            return QBrush(fixedBackground_);
        return {};
    case Qt::ForegroundRole:
        return c->foreground ? QVariant(QBrush(*c->foreground)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c->textAlignment);
    case kCellRole:
        return QVariant::fromValue(static_cast<const void*>(c));
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= titles_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return titles_[section];
    case Qt::FontRole:
        return headerFonts_[section] ? QVariant(*headerFonts_[section]) : QVariant();
    case Qt::BackgroundRole:
        return headerBackgrounds_[section] ? QVariant(QBrush(*headerBackgrounds_[section])) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---- Sorting ----

GridSortProxy::GridSortProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(false);
}

bool GridSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QString a = left.data(Qt::DisplayRole).toString();
    const QString b = right.data(Qt::DisplayRole).toString();
    if (kind_ == GridSort::NumericAscending || kind_ == GridSort::NumericDescending) {
        const double x = leadingNumber(a);
        const double y = leadingNumber(b);
        if (x != y)
            return x < y;
    }
    const bool withCase = kind_ == GridSort::CaseTextAscending || kind_ == GridSort::CaseTextDescending;
    return QString::compare(a, b, withCase ? Qt::CaseSensitive : Qt::CaseInsensitive) < 0;
}

// ---- Painting: the cell's own picture over what the styled delegate draws ----

namespace {

// Where a cell's text goes inside the cell.
QRect cellTextRect(const QRect& cellRect)
{
    return cellRect.adjusted(3, 0, -2, 0);
}
// The pixels a cell leaves beside its text.
constexpr int kCellTextMarginPx = 5;

int cellTextFlags(const GridCell& c, const QStyleOptionViewItem& option)
{
    const bool wrap = option.features & QStyleOptionViewItem::WrapText;
    return static_cast<int>(c.textAlignment) | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

// The text a single-line cell shows: whole, or cut short with an ellipsis where the grid elides
// and the text is wider than the cell's room.
QString elidedCellText(const GridCell& c, const QStyleOptionViewItem& option, const GridAdapter* grid)
{
    if (option.textElideMode == Qt::ElideNone)
        return c.text;
    const QFont& font = c.font ? *c.font : option.font;
    const int room = cellTextRect(option.rect).width();
    // A text measured for its column's width is whole when its advance, rounded to a pixel, is a
    // pixel short of the room: its exact width is within half a pixel of that advance. It need not
    // be shaped again to find out.
    if (const std::optional<int> advance = grid->measuredAdvance(font, c.text); advance && *advance < room)
        return c.text;
    return QFontMetrics(font).elidedText(c.text, option.textElideMode, room);
}

// Paints a cell directly: its background (its own, the fixed columns' grey, or the selection),
// its text in its own font and colour, and its picture. Cheaper than the styled item painting,
// which lays every text out for eliding that a grid (which clips) never needs.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridAdapter* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* c = static_cast<const GridCell*>(index.data(GridModel::kCellRole).value<const void*>());
        if (!c) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = (option.state & QStyle::State_Selected)
                              && !(grid_->currentCellKeepsColours()
                                   && grid_->selectionBehavior() == QAbstractItemView::SelectItems
                                   && index == grid_->currentIndex());
        const QPalette& pal = option.palette;
        painter->save();
        painter->setClipRect(option.rect);
        if (selected) {
            painter->fillRect(option.rect, pal.brush(QPalette::Highlight));
        } else {
            const QVariant bg = index.data(Qt::BackgroundRole);
            if (bg.isValid())
                painter->fillRect(option.rect, bg.value<QBrush>());
        }
        if (!c->picture.isNull()) {
            const QSize sz = c->picture.deviceIndependentSize().toSize();
            painter->drawPixmap(QStyle::alignedRect(option.direction, c->pictureAlignment, sz, option.rect),
                                c->picture.pixmap());
        }
        if (!c->text.isEmpty()) {
            painter->setFont(c->font ? *c->font : option.font);
            QColor fg = selected ? pal.color(QPalette::HighlightedText)
                                 : (c->foreground ? *c->foreground : pal.color(QPalette::Text));
            painter->setPen(fg);
            const bool wrap = option.features & QStyleOptionViewItem::WrapText;
            // A grid that elides shows a text too long for its cell cut short with an ellipsis
            // (its tooltip spells it out); the others clip it at the cell's edge.
            const QString text = wrap ? c->text : elidedCellText(*c, option, grid_);
            if (c->onGridBaseline && c->font && !wrap && option.widget) {
                const QRect room = cellTextRect(option.rect);
                const QFontMetrics grid(option.widget->font());
                const int baseline = room.top() + (room.height() - grid.height()) / 2 + grid.ascent();
                // Only a text set right or centred needs its advance (a shaping of its own).
                int x = room.left();
                if (c->textAlignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                    const int advance = QFontMetrics(*c->font).horizontalAdvance(text);
                    if (c->textAlignment & Qt::AlignRight)
                        x = room.right() + 1 - advance;
                    else
                        x = room.left() + (room.width() - advance) / 2;
                }
                painter->drawText(QPoint(x, baseline), text);
            } else {
                painter->drawText(cellTextRect(option.rect), cellTextFlags(*c, option), text);
            }
        }
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(pal.color(QPalette::Text));
            pen.setStyle(Qt::DotLine);
            painter->setPen(pen);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    // While word wrap is on, a cell is as tall as its text wrapped at the column's width, laid out
    // as paint lays it out.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* c = static_cast<const GridCell*>(index.data(GridModel::kCellRole).value<const void*>());
        if (!c || !(option.features & QStyleOptionViewItem::WrapText) || option.rect.width() <= 0)
            return QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics fm(c->font ? *c->font : option.font);
        const QRect text = cellTextRect(QRect(0, 0, option.rect.width(), 1 << 20));
        const QRect used = fm.boundingRect(text, cellTextFlags(*c, option), c->text);
        return {option.rect.width(), used.height() + 4};
    }

private:
    const GridAdapter* grid_;
};

} // namespace

// ---- The view ----

GridAdapter::GridAdapter(QWidget* parent)
    : QTableView(parent), model_(new GridModel(this)), proxy_(new GridSortProxy(this)),
      delegate_(new GridDelegate(this))
{
    proxy_->setSourceModel(model_);
    setModel(proxy_);
    setItemDelegate(delegate_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->setMouseTracking(true);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setMouseTracking(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &GridAdapter::onSectionResized);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int col) { emit cellDoubleClicked(0, col); });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            emit cellClicked(i.row() + 1, i.column());
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur, const QModelIndex&) {
                if (cur.isValid())
                    emit cellEntered(cur.row() + 1, cur.column());
            });
    applyRowHeight();
}

GridAdapter::~GridAdapter() = default;

double GridAdapter::dpi() const
{
    return logicalDpi(this);
}

int GridAdapter::sizeHintForRow(int row) const
{
    // The view adds a pixel for the grid line, which the grid's row height already holds.
    const int content = QTableView::sizeHintForRow(row) - (showGrid() ? 1 : 0);
    return std::max(content, verticalHeader()->defaultSectionSize());
}

void GridAdapter::setColumns(const QStringList& titles, int defaultTwips)
{
    proxy_->sort(-1);
    model_->setColumns(titles);
    widthsTwips_.assign(titles.size(), std::max(0, defaultTwips));
    for (int c = 0; c < titles.size(); ++c)
        applyColumnWidth(c);
}

void GridAdapter::setColumnWidthTwips(int col, int twips)
{
    if (col < 0 || col >= static_cast<int>(widthsTwips_.size()))
        return;
    widthsTwips_[col] = std::max(0, twips);
    applyColumnWidth(col);
}

int GridAdapter::columnWidthTwips(int col) const
{
    if (col < 0 || col >= static_cast<int>(widthsTwips_.size()))
        return 0;
    return widthsTwips_[col];
}

void GridAdapter::applyColumnWidth(int col)
{
    applyingWidths_ = true;
    const int twips = widthsTwips_[col];
    if (twips <= 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, gridColumnPixels(twips, dpi()));
    }
    applyingWidths_ = false;
}

void GridAdapter::onSectionResized(int col, int, int newSize)
{
    // A width the user drags is kept in twips; widths the grid sets itself are already there.
    if (applyingWidths_ || col < 0 || col >= static_cast<int>(widthsTwips_.size()))
        return;
    if (isColumnHidden(col) || newSize <= 0)
        return;
    if (gridColumnPixels(widthsTwips_[col], dpi()) != newSize)
        widthsTwips_[col] = pixelsToTwips(newSize, dpi());
}

void GridAdapter::setFixedColumns(int n)
{
    model_->setFixedColumns(std::max(0, n));
    viewport()->update();
}

void GridAdapter::clearRows()
{
    proxy_->sort(-1);
    model_->clearRows();
}

void GridAdapter::setRows(std::vector<GridRowData> rows)
{
    proxy_->sort(-1);
    model_->setRows(std::move(rows));
}

void GridAdapter::appendRows(std::vector<GridRowData> rows)
{
    model_->appendRows(std::move(rows));
}

int GridAdapter::addRow()
{
    std::vector<GridRowData> one(1);
    model_->appendRows(std::move(one));
    return dataRowCount();
}

void GridAdapter::setMinRowHeightTwips(int twips)
{
    minRowHeightTwips_ = std::max(0, twips);
    applyRowHeight();
}

void GridAdapter::setCellFontHint(const std::optional<QFont>& font)
{
    cellFontHint_ = font;
    applyRowHeight();
}

void GridAdapter::applyRowHeight()
{
    int line = QFontMetrics(font()).height();
    if (cellFontHint_)
        line = std::max(line, QFontMetrics(*cellFontHint_).height());
    const int h = gridRowPixels(minRowHeightTwips_, line, dpi());
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(h);
}

void GridAdapter::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyRowHeight();
}

int GridAdapter::modelRow(int row) const
{
    if (row < 1 || row > dataRowCount())
        return -1;
    return proxy_->mapToSource(proxy_->index(row - 1, 0)).row();
}

QModelIndex GridAdapter::viewIndex(int row, int col) const
{
    if (row < 1 || row > dataRowCount() || col < 0 || col >= columnCount())
        return {};
    return proxy_->index(row - 1, col);
}

QString GridAdapter::text(int row, int col) const
{
    if (row == 0)
        return model_->title(col);
    const GridCell* c = cell(row, col);
    return c ? c->text : QString();
}

const GridCell* GridAdapter::cell(int row, int col) const
{
    return model_->cellAt(modelRow(row), col);
}

void GridAdapter::setText(int row, int col, const QString& text)
{
    if (row == 0) {
        model_->setTitle(col, text);
        return;
    }
    const int m = modelRow(row);
    if (GridCell* c = model_->mutableCell(m, col)) {
        c->text = text;
        model_->cellChanged(m, col);
    }
}

void GridAdapter::setCellFont(int row, int col, const QFont& font)
{
    if (row == 0) {
        model_->setHeaderFont(col, font);
        return;
    }
    const int m = modelRow(row);
    if (GridCell* c = model_->mutableCell(m, col)) {
        c->font = font;
        model_->cellChanged(m, col);
    }
}

void GridAdapter::setCellBackground(int row, int col, const QColor& color)
{
    if (row == 0) {
        model_->setHeaderBackground(col, color);
        return;
    }
    const int m = modelRow(row);
    if (GridCell* c = model_->mutableCell(m, col)) {
        c->background = color;
        model_->cellChanged(m, col);
    }
}

void GridAdapter::setCellForeground(int row, int col, const QColor& color)
{
    const int m = modelRow(row);
    if (GridCell* c = model_->mutableCell(m, col)) {
        c->foreground = color;
        model_->cellChanged(m, col);
    }
}

void GridAdapter::setCellPicture(int row, int col, const QPixmap& picture, Qt::Alignment align)
{
    const int m = modelRow(row);
    if (GridCell* c = model_->mutableCell(m, col)) {
        c->picture = picture;
        c->pictureAlignment = align;
        model_->cellChanged(m, col);
    }
}

void GridAdapter::setRowBackground(int row, const QColor& color)
{
    const int m = modelRow(row);
    if (m < 0)
        return;
    for (int col = 0; col < columnCount(); ++col)
        model_->mutableCell(m, col)->background = color;
    model_->rowChanged(m);
}

void GridAdapter::sortRows(int col, GridSort kind)
{
    if (col < 0 || col >= columnCount())
        return;
    proxy_->setSortKind(kind);
    const bool descending = kind == GridSort::TextDescending || kind == GridSort::NumericDescending
                            || kind == GridSort::CaseTextDescending;
    proxy_->sort(col, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

int GridAdapter::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int GridAdapter::currentCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void GridAdapter::setCurrentCell(int row, int col)
{
    const QModelIndex i = viewIndex(row, col);
    if (i.isValid())
        setCurrentIndex(i);
}

void GridAdapter::setCurrentCellKeepsColours(bool on)
{
    if (currentKeepsColours_ == on)
        return;
    currentKeepsColours_ = on;
    viewport()->update();
}

int GridAdapter::selectionEndRow() const
{
    int end = 0;
    if (!selectionModel())
        return 0;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        end = std::max(end, r.bottom() + 1);
    return end;
}

GridCellPos GridAdapter::posFromViewport(const QPoint& p) const
{
    GridCellPos pos;
    const int r = rowAt(p.y());
    const int c = columnAt(p.x());
    pos.row = r >= 0 ? r + 1 : -1;
    pos.col = c;
    return pos;
}

GridCellPos GridAdapter::posFromHeader(const QPoint& p) const
{
    return GridCellPos{0, horizontalHeader()->logicalIndexAt(p.x())};
}

GridCellPos GridAdapter::cellAt(const QPoint& gridPos) const
{
    const QHeaderView* h = horizontalHeader();
    const QPoint inHeader = h->viewport()->mapFrom(this, gridPos);
    if (h->isVisible() && h->viewport()->rect().contains(inHeader))
        return posFromHeader(inHeader);
    const QPoint inViewport = viewport()->mapFrom(this, gridPos);
    if (!viewport()->rect().contains(inViewport))
        return {};
    return posFromViewport(inViewport);
}

void GridAdapter::setGridToolTip(const QString& text)
{
    toolTip_ = text;
    if (text.isEmpty())
        QToolTip::hideText();
}

int GridAdapter::textWidthTwips(const QString& text) const
{
    return textWidthTwips(text, font());
}

int GridAdapter::textWidthTwips(const QString& text, const QFont& f) const
{
    return pixelsToTwips(QFontMetrics(f, const_cast<GridAdapter*>(this)).horizontalAdvance(text), dpi());
}

int GridAdapter::columnTextTwips(int col) const
{
    if (col < 0 || col >= columnCount())
        return 0;
    return columnsTextTwips({col}).front();
}

std::vector<int> GridAdapter::columnsTextTwips(const std::vector<int>& cols) const
{
    std::vector<int> twips(cols.size(), 0);
    auto* self = const_cast<GridAdapter*>(this);
    // A column's texts are gathered by font, each text once, and measured font by font: a column
    // mostly repeats a few fonts and many of its texts. The rows are read once for all the columns,
    // and a text that has to be measured is measured once in its font, whichever columns hold it.
    struct Font {
        QFont font;
        QFontMetrics metrics;
        int sameDigits = -1;   // 1: every digit sets as wide as any other, in any company
        TextMeasures measured; // what is measured so far, for every column
    };
    std::vector<Font> fonts;
    fonts.push_back({font(), QFontMetrics(font(), self), -1, {}});
    struct Column {
        int col = -1;
        int need = 0;                     // pixels
        std::vector<QSet<QString>> texts; // by font
        const GridCell* previous = nullptr; // the cell of the row before, gathered already
    };
    std::vector<Column> columns;
    columns.reserve(cols.size());
    const int headerMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    for (int col : cols) {
        Column c;
        if (col >= 0 && col < columnCount()) {
            c.col = col;
            const QVariant hf = model_->headerData(col, Qt::Horizontal, Qt::FontRole);
            c.need = QFontMetrics(hf.isValid() ? hf.value<QFont>() : font(), self).horizontalAdvance(model_->title(col))
                     + headerMargin;
        }
        columns.push_back(std::move(c));
    }
    // The texts that are shaped (and so measured whole, however long the list) are shared with the
    // worker threads, where there are any, as the rows are read: once enough of them are found to
    // be worth sharing, the workers start on them while the main thread reads on. A text in a font
    // first met after the workers started is left to the main thread below. The columns' widest
    // texts are then found as on one thread, from the advances measured here.
    const int workers = textMeasuringWorkers();
    std::shared_ptr<MeasuringJob> job;
    std::vector<QSet<QString>> shared;     // by font: the shaped texts in the job
    std::size_t workerFonts = 0;           // the fonts the workers have; 0 before they start
    std::vector<std::vector<bool>> holdsShaped(columns.size()); // by column and font
    if (workers > 0)
        job = std::make_shared<MeasuringJob>(static_cast<std::size_t>(model_->dataRows()) * columns.size());
    // However the reading ends, the workers are told that no more texts will come.
    const std::unique_ptr<MeasuringJob, void (*)(MeasuringJob*)> closeJob(job.get(), [](MeasuringJob* j) {
        if (j)
            j->close();
    });
    auto startWorkers = [&] {
        workerFonts = fonts.size();
        QThreadPool& pool = measuringThreads();
        pool.setMaxThreadCount(std::max(pool.maxThreadCount(), workers));
        for (int w = 0; w < workers; ++w) {
            // Each worker measures in fonts of its own, at the resolution of this grid.
            std::vector<QFont> own;
            for (const Font& f : fonts)
                own.push_back(fontOfItsOwn(QFont(f.font, self)));
            pool.start([job, own = std::move(own)] {
                std::vector<std::optional<QFontMetrics>> metrics(own.size());
                job->takeChunks([&](std::size_t f, const QString& text) {
                    if (!metrics[f])
                        metrics[f].emplace(own[f]);
                    return metrics[f]->horizontalAdvance(text);
                });
            });
        }
    };
    QString shape; // a number's shape, where numbers are measured by their shapes
    for (int r = 0; r < model_->dataRows(); ++r) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            Column& column = columns[i];
            const GridCell* c = column.col >= 0 ? model_->cellAt(r, column.col) : nullptr;
            if (!c || c->text.isEmpty())
                continue;
            // A column often repeats the text of the row before (a gaṇa, a pada) in the same font:
            // that text is gathered already.
            const GridCell* previous = std::exchange(column.previous, c);
            if (previous && previous->text == c->text && previous->font == c->font)
                continue;
            std::size_t f = 0;
            if (c->font) {
                f = 1;
                while (f < fonts.size() && !(fonts[f].font == *c->font))
                    ++f;
                if (f == fonts.size())
                    fonts.push_back({*c->font, QFontMetrics(*c->font, self), -1, {}});
            }
            Font& m = fonts[f];
            // A number is as wide as any other of its shape (the same digits count, points and
            // blanks in the same places) where the font's digits are all of one width and not
            // kerned: the numbers of a numbered column are then measured once per shape, not once
            // each.
            const QString* gathered = &c->text;
            if (std::all_of(c->text.cbegin(), c->text.cend(), [](QChar ch) { return (ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u' '; })) {
                if (m.sameDigits < 0) {
                    const int zeros = m.metrics.horizontalAdvance(QStringLiteral("00.0 0"));
                    bool same = m.metrics.horizontalAdvance(QStringLiteral("0123456789")) == m.metrics.horizontalAdvance(QStringLiteral("0000000000"));
                    for (char d = '1'; same && d <= '9'; ++d) {
                        const QString digit(QChar::fromLatin1(d));
                        same = m.metrics.horizontalAdvance(digit + digit + u'.' + digit + u' ' + digit) == zeros;
                    }
                    m.sameDigits = same ? 1 : 0;
                }
                if (m.sameDigits == 1) {
                    // The shape is written into one text kept for the purpose: a set shares it only
                    // where the shape is new there, so a number costs no text of its own.
                    shape.resize(c->text.size());
                    QChar* out = shape.data();
                    for (QChar ch : c->text)
                        *out++ = ch >= u'1' && ch <= u'9' ? QChar(u'0') : ch;
                    gathered = &shape;
                }
            }
            const QString& text = *gathered;
            if (column.texts.size() <= f) {
                column.texts.resize(f + 1);
                holdsShaped[i].resize(f + 1, false);
            }
            if (column.texts[f].capacity() == 0)
                column.texts[f].reserve(model_->dataRows() - r);
            const qsizetype before = column.texts[f].size();
            column.texts[f].insert(text);
            if (!job || column.texts[f].size() == before || setsAloneAll(text))
                continue;
            holdsShaped[i][f] = true;
            if (workerFonts && f >= workerFonts)
                continue;
            if (shared.size() <= f)
                shared.resize(f + 1);
            const qsizetype sharedBefore = shared[f].size();
            shared[f].insert(text);
            if (shared[f].size() == sharedBefore)
                continue;
            job->add(f, text);
            if (!workerFonts && static_cast<qsizetype>(job->texts.size()) >= kFewestSharedTexts)
                startWorkers();
        }
    }
    // A column's widest text in one font, from its set of texts there, with what earlier sets in
    // that font measured.
    auto widenTo = [&](Column& column, std::size_t f) {
        if (!column.texts[f].isEmpty())
            column.need = std::max(column.need, widestTextPixels(column.texts[f].values(), fonts[f].font, self, 0,
                                                                 &fonts[f].measured)
                                                    + kCellTextMarginPx);
    };
    // While the workers shape, the main thread finds the widest texts of the sets that hold no
    // shaped text, then takes its share of the shaping.
    bool othersMeasured = false;
    if (workerFonts) {
        job->close();
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].col >= 0)
                for (std::size_t f = 0; f < columns[i].texts.size(); ++f)
                    if (!holdsShaped[i][f])
                        widenTo(columns[i], f);
        othersMeasured = true;
        job->takeChunks([&](std::size_t f, const QString& text) { return fonts[f].metrics.horizontalAdvance(text); });
        job->waitForAll();
        for (std::size_t i = 0; i < job->texts.size(); ++i)
            fonts[job->texts[i].first].measured.texts.insert(job->texts[i].second, job->advances[i]);
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Column& column = columns[i];
        if (column.col < 0)
            continue;
        for (std::size_t f = 0; f < column.texts.size(); ++f)
            if (!othersMeasured || holdsShaped[i][f])
                widenTo(column, f);
        twips[i] = static_cast<int>(std::ceil((column.need + 1) * twipsPerPixel(dpi())));
    }
    // The texts measured whole are kept for painting, which then need not measure them again to
    // know they fit their cells.
    measured_.clear();
    for (Font& f : fonts)
        measured_.push_back({std::move(f.font), f.metrics.fontDpi(), std::move(f.measured.texts)});
    return twips;
}

std::optional<int> GridAdapter::measuredAdvance(const QFont& font, const QString& text) const
{
    // A text holding the variant separator is measured only up to it, but cut short by variants.
    if (text.contains(QChar(0x9C)))
        return std::nullopt;
    for (const MeasuredFont& m : measured_) {
        if (m.font == font && m.dpi == QFontMetrics(font).fontDpi()) {
            const auto it = m.advances.constFind(text);
            if (it == m.advances.cend())
                return std::nullopt;
            return it.value();
        }
    }
    return std::nullopt;
}

void GridAdapter::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    emit keyDown(event, &handled);
    if (handled) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridAdapter::mousePressEvent(QMouseEvent* event)
{
    mouseCell_ = posFromViewport(event->position().toPoint());
    emit mouseDown(mouseCell_, event->button(), event->modifiers(), event->globalPosition().toPoint());
    if (event->button() == Qt::LeftButton)
        QTableView::mousePressEvent(event);
    else
        event->accept();
}

void GridAdapter::mouseMoveEvent(QMouseEvent* event)
{
    mouseCell_ = posFromViewport(event->position().toPoint());
    emit mouseMoved(mouseCell_, event->buttons(), event->modifiers());
    QTableView::mouseMoveEvent(event);
}

void GridAdapter::mouseDoubleClickEvent(QMouseEvent* event)
{
    mouseCell_ = posFromViewport(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && mouseCell_.row >= 1 && mouseCell_.col >= 0)
        emit cellDoubleClicked(mouseCell_.row, mouseCell_.col);
}

QString GridAdapter::cutTextAt(const QPoint& viewportPos) const
{
    if (textElideMode() == Qt::ElideNone || wordWrap())
        return {};
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return {};
    const auto* c = static_cast<const GridCell*>(index.data(GridModel::kCellRole).value<const void*>());
    if (!c || c->text.isEmpty())
        return {};
    const QFontMetrics fm(c->font ? *c->font : font());
    const int room = cellTextRect(visualRect(index)).width();
    return fm.horizontalAdvance(c->text) > room ? c->text : QString();
}

bool GridAdapter::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(event);
        const QString tip = toolTip_.isEmpty() ? cutTextAt(he->pos()) : toolTip_;
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), tip, viewport());
        return true;
    }
    return QTableView::viewportEvent(event);
}

bool GridAdapter::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* h = horizontalHeader();
    if (watched == h->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            mouseCell_ = posFromHeader(me->position().toPoint());
            emit mouseDown(mouseCell_, me->button(), me->modifiers(), me->globalPosition().toPoint());
            if (me->button() != Qt::LeftButton)
                return true;
            break;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            mouseCell_ = posFromHeader(me->position().toPoint());
            emit mouseMoved(mouseCell_, me->buttons(), me->modifiers());
            break;
        }
        case QEvent::ToolTip: {
            auto* he = static_cast<QHelpEvent*>(event);
            if (!toolTip_.isEmpty())
                QToolTip::showText(he->globalPos(), toolTip_, h);
            return true;
        }
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace morvena
