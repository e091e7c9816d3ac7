#include "shell/frm_sutra.h"

#include "controls/frm_images.h"
#include "controls/lbl3d.h"
#include "platform/busy_cursor.h"
#include "platform/key_filter.h"
#include "platform/thread_start.h"
#include "platform/twips.h"
#include "platform/win_keys.h"
#include "script/display_codec.h"
#include "script/key_chords.h"
#include "script/shaper.h"
#include "shell/browser_actions.h"
#include "shell/browser_interaction.h"
#include "shell/frm_sutra_parts.h"
#include "views/detail_pane.h"
#include "browse/sutra_composer.h"
#include "views/sutra_view.h"
#include "views/view_options.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace morvena {

// ---- pictures ----

QPixmap bookTitleStrip(Book book)
{
    return QPixmap::fromImage(bookTitleImage(book, frmImages::instance().imgDum()));
}

QImage bookTitleImage(Book book, QImage base)
{
    // The titles in Roman letters, shaped into Devanagari and decoded for the screen.
    static const char* const kTitles[3] = {"a\xfd\xfd" "\xe1" "dhy\xe1" "y\xe5", "siddh\xe1nta kaumud\xe5",
                                           "laghusiddh\xe1nta kaumud\xe5"};
    QImage strip = base.convertToFormat(QImage::Format_ARGB32);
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
    return strip;
}

namespace {

// The browser's background: a square picture's diagonal gradient stretched over the window. It is
// drawn at the window's size (the gradient's ends are the corners of the widget, so it stretches
// as the square picture did), and no scaled copy of a picture is made or kept.
class BrowserBackground : public QWidget {
public:
    explicit BrowserBackground(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLinearGradient g(0, 0, 1, 1);
        g.setCoordinateMode(QGradient::ObjectMode);
        g.setColorAt(0, QColor(0, 96, 96));
        g.setColorAt(1, QColor(0, 60, 70));
        QPainter p(this);
        p.setClipRegion(event->region());
        p.fillRect(rect(), g);
    }
};

} // namespace

QRect toPx(const QRectF& t, double dpi)
{
    // Each value is cut to whole twips first, as the layout's fractions were always cut.
    return twipsToPixels(QRect(static_cast<int>(t.left()), static_cast<int>(t.top()), static_cast<int>(t.width()),
                               static_cast<int>(t.height())),
                         dpi);
}

// ---- frmSutra ----

frmSutra::frmSutra(ShellState& state, QWidget* parent) : QWidget(parent), s_(state)
{
    setObjectName(QStringLiteral("frmSutra"));
    // Painting into an image is allowed on any thread: the store's strip (drawn there if no one
    // has asked for it yet) and the title over it. With no thread to spare, the strip is drawn
    // here when it is first asked for.
    firstStrip_ = startOnThread([] { return bookTitleImage(Book::Astadhyayi, frmImages::instance().imgDum()); });
    imgMainPg = new BrowserBackground(this);
    imgMainPg->setObjectName(QStringLiteral("imgMainPg"));
    createCommands();
    createToolBar();
    createPanes();
    createIndexLists();
    interaction_ = new BrowserInteraction(*this, s_);
}

frmSutra::~frmSutra()
{
    if (menuBar_ && !menuBar_->parent())
        delete menuBar_;
}

void frmSutra::createPanes()
{
    picSutra = new QWidget(this);
    picSutra->setObjectName(QStringLiteral("picSutra"));
    picSutra->hide(); // start-up shows it

    panel = createSidePanel(picSutra, TallPicture::FormsOwn); // the books' title strips
    panel.frPanel->setObjectName(QStringLiteral("frPanel"));
    panel.frPanel->setAutoFillBackground(true);
    // The title strip is put in by the index pane, which start-up sets up before it shows the window.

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

    createSavePanel();
}

const QPixmap& frmSutra::titleStrip(Book book)
{
    // Each book's strip is drawn when its book is first shown, not all three at start-up.
    QPixmap& strip = imgDum_[bookIndex(book)];
    if (strip.isNull() && book == Book::Astadhyayi && firstStrip_.valid())
        strip = QPixmap::fromImage(firstStrip_.get());
    if (strip.isNull())
        strip = bookTitleStrip(book);
    return strip;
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
        for (auto& [id, view] : lists_)
            view->hide();
        for (auto& [id, model] : models_)
            model->clear();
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
    arranged_ = true;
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

void frmSutra::showBrowser()
{
    show();
    for (QAction* a : menuBar_->actions())
        a->setVisible(true);
    picSutra->show();
    cBar->show();
    refreshCommands(); // a start-up after a save has set the zoom back to normal
    if (pane_.displayed())
        if (QListView* v = indexList(*pane_.displayed()))
            v->setFocus();
}

void frmSutra::scaleSidePanelAhead()
{
    for (PanelPicture* picture : panel.imgPnl)
        picture->scaleAhead();
}

// ---- events ----

void frmSutra::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (height() != 0)
        arrangeSutraForm();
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
