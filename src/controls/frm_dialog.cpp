#include "controls/frm_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <vector>

#include "platform/modal_dialogs.h"
#include "platform/twips.h"
#include "script/display_codec.h"

namespace morvena {

namespace {

// RomanEncoding bytes as the screen shows them (IAST).
QString romanText(const std::string& bytes)
{
    return QString::fromStdString(romanToIast(bytes));
}

} // namespace

frmDialog::Layout frmDialog::layoutTwips()
{
    Layout l;
    l.client = QSize(6660, 2760);
    l.image = QRect(180, 300, 480, 480);
    l.lblPada = QRect(900, 180, 5595, 675);
    l.frLn = QRect(900, 900, 5655, 75);
    l.lblRule = {QRect(900, 1080, 2535, 315), QRect(3480, 1080, 3015, 315), QRect(900, 1440, 5595, 315),
                 QRect(900, 1800, 5595, 315)};
    l.ok = QRect(1980, 2280, 1215, 375);
    l.cancel = QRect(3480, 2280, 1215, 375);
    return l;
}

frmDialog::frmDialog(QWidget* parent)
    : QDialog(parent)
{
    // A fixed tool dialog whose title bar has no button at all: the question must be answered.
    setToolDialogFlags(this, false);
    setWindowTitle(QStringLiteral("Is Pada"));
    setModal(true);
    const double dpi = logicalDpi(this);
    const Layout l = layoutTwips();
    setFixedSize(twipsToPixels(l.client.width(), dpi), twipsToPixels(l.client.height(), dpi));

    QFont roman(QStringLiteral("Noto Serif"));
    roman.setFamilies({QStringLiteral("Noto Serif"), QStringLiteral("DejaVu Serif")});
    roman.setPointSizeF(14.25);

    image_ = new QLabel(this);
    image_->setGeometry(twipsToPixels(l.image, dpi));
    image_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    pada_ = new QLabel(this);
    pada_->setGeometry(twipsToPixels(l.lblPada, dpi));
    line_ = new QFrame(this);
    line_->setGeometry(twipsToPixels(l.frLn, dpi));
    line_->setFrameShape(QFrame::HLine);
    line_->setFrameShadow(QFrame::Sunken);
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        rules_[i] = new QLabel(this);
        rules_[i]->setGeometry(twipsToPixels(l.lblRule[i], dpi));
    }
    for (QLabel* lab : {pada_, rules_[0], rules_[1], rules_[2], rules_[3]}) {
        lab->setFont(roman);
        lab->setWordWrap(true);
        lab->setTextFormat(Qt::PlainText);
        lab->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A label lower than the font's line would cut off the dots below ṃ, ḥ, ṇ, ṭ and the
        // descenders; it grows downwards (labels are transparent, so a small overlap is harmless).
        const int line = QFontMetrics(roman).height();
        if (lab->height() < line)
            lab->resize(lab->width(), line);
    }

    ok_ = new QPushButton(QStringLiteral("&Yes"), this);
    ok_->setGeometry(twipsToPixels(l.ok, dpi));
    cancel_ = new QPushButton(QStringLiteral("&No"), this);
    cancel_->setGeometry(twipsToPixels(l.cancel, dpi));
    // Neither button answers Enter by itself.
    for (QPushButton* b : {ok_, cancel_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
    }
    installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, [this] {
        answer_ = true;
        done(QDialog::Accepted);
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        answer_ = false;
        done(QDialog::Rejected);
    });
}

void frmDialog::setQuestion(const PadaQuestion& q)
{
    setWindowTitle(q.caption.empty() ? QStringLiteral("Is Pada") : romanText(q.caption));
    pada_->setText(romanText(q.wordAndQuestion));
    for (std::size_t i = 0; i < rules_.size(); ++i)
        rules_[i]->setText(romanText(q.ruleLines[i]));
    fitToText();
}

void frmDialog::fitToText()
{
    // The question and the rule lines wrap at their widths; a text that needs more lines than its
    // place holds pushes what stands below it down, and the window grows by as much.
    const double dpi = logicalDpi(this);
    const Layout l = layoutTwips();
    auto need = [](const QLabel* lab) { return lab->text().isEmpty() ? 0 : lab->heightForWidth(lab->width()); };
    int shift = 0;
    const QRect pada = twipsToPixels(l.lblPada, dpi);
    const int padaNeed = need(pada_);
    pada_->setGeometry(pada.x(), pada.y(), pada.width(), std::max(pada_->height(), padaNeed));
    // The question's place reaches down to the line under it.
    shift += std::max(0, pada.y() + padaNeed - twipsToPixels(l.frLn, dpi).y());
    line_->move(line_->x(), twipsToPixels(l.frLn, dpi).y() + shift);
    // Rows of rule lines: Ref and SK/LK side by side, then the sūtra, then the rule. Each row's
    // place reaches down to the next row (the last one to the buttons).
    const std::array<std::vector<std::size_t>, 3> rows = {{{0, 1}, {2}, {3}}};
    const std::array<int, 4> rowTops = {l.lblRule[0].y(), l.lblRule[2].y(), l.lblRule[3].y(), l.ok.y()};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int top = twipsToPixels(rowTops[r], dpi) + shift;
        const int room = twipsToPixels(rowTops[r + 1], dpi) - twipsToPixels(rowTops[r], dpi);
        int rowNeed = 0;
        for (std::size_t i : rows[r]) {
            QLabel* lab = rules_[i];
            const int n = need(lab);
            lab->setGeometry(lab->x(), top, lab->width(), std::max({twipsToPixels(l.lblRule[i].height(), dpi),
                                                                    QFontMetrics(lab->font()).height(), n}));
            rowNeed = std::max(rowNeed, n);
        }
        shift += std::max(0, rowNeed - room);
    }
    ok_->move(ok_->x(), twipsToPixels(l.ok, dpi).y() + shift);
    cancel_->move(cancel_->x(), twipsToPixels(l.cancel, dpi).y() + shift);
    setFixedSize(twipsToPixels(l.client.width(), dpi), twipsToPixels(l.client.height(), dpi) + shift);
}

void frmDialog::reject()
{
    answer_ = false;
    QDialog::reject();
}

bool frmDialog::handleKey(QKeyEvent* e)
{
    // Y and N answer; with Ctrl or Alt the key goes on (Alt+Y and Alt+N are the access keys).
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (e->key() == Qt::Key_Y) {
        ok_->click();
        return true;
    }
    if (e->key() == Qt::Key_N) {
        cancel_->click();
        return true;
    }
    return false;
}

bool frmDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == this || watched == ok_ || watched == cancel_)) {
        if (handleKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool DialogPadaAsker::askIsPada(const PadaQuestion& question)
{
    frmDialog dlg(parent_);
    dlg.setQuestion(question);
    dlg.exec();
    return dlg.isPadaAnswer();
}

} // namespace morvena
