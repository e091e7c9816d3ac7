#include "intro/frm_about.h"

#include "controls/link_label.h"
#include "corpus/prompter.h"
#include "platform/modal_dialogs.h"
#include "platform/twips.h"
#include "version.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstring>

namespace morvena {

namespace {

// Places in twips, from the box's own layout.
QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// The program's picture: the first letter of the alphabet, white on dark red.
QPixmap programPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x80, 0, 0));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    QFont f(QStringLiteral("Noto Sans Devanagari"));
    f.setPixelSize(size * 2 / 3);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("\u0905"));
    return pm;
}

QLabel* makeLabel(QWidget* parent, const char* name, QRect place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

std::string aboutVersionLine(int major, int minor, int revision, const char* buildDate)
{
    static constexpr std::array<const char*, 12> kShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static constexpr std::array<const char*, 12> kLong = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
    std::string line = "Version " + std::to_string(major) + "." + std::to_string(minor)
        + " Build: " + std::to_string(revision);
    // "Mmm dd yyyy": the month's name and the year.
    if (buildDate && std::strlen(buildDate) == 11) {
        for (std::size_t m = 0; m < kShort.size(); ++m)
            if (std::strncmp(buildDate, kShort[m], 3) == 0) {
                line += std::string(" - ") + kLong[m] + ", " + std::string(buildDate + 7, 4);
                break;
            }
    }
    return line + ".";
}

void startSysInfo(Prompter& prompter)
{
    PromptRequest m;
    m.title = kAppTitle;
    m.text = kSysInfoUnavailable;
    m.buttons = PromptButtons::Ok;
    m.icon = PromptIcon::None;
    prompter.ask(m);
}

frmAbout::frmAbout(Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmAbout"));
    setToolDialogFlags(this); // fixed size below: no minimise and no maximise button
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(twipsToPixels(6210), twipsToPixels(4410));
    setAutoFillBackground(true);

    picIcon = makeLabel(this, "picIcon", twipsRect(240, 180, 540, 540));
    picIcon->setPixmap(programPicture(twipsToPixels(540)));
    lblTitle = makeLabel(this, "lblTitle", twipsRect(1020, 180, 5055, 360));
    QFont title(QStringLiteral("Noto Serif"));
    title.setPointSizeF(14.25);
    lblTitle->setFont(title);
    lblVersion = makeLabel(this, "lblVersion", twipsRect(1020, 510, 5055, 225));
    lblCopy = makeLabel(this, "lblCopy", twipsRect(1020, 780, 5055, 225));
    lbl1 = makeLabel(this, "lbl1", twipsRect(1020, 1080, 5055, 225));
    lbl0 = makeLabel(this, "lbl0", twipsRect(1020, 1320, 5055, 315));
    QFont credit(QStringLiteral("Noto Serif"));
    credit.setPointSize(12);
    credit.setBold(true);
    lbl0->setFont(credit);
    lbl0->setStyleSheet(QStringLiteral("color: #C00000;"));
    lblDescription = makeLabel(this, "lblDescription", twipsRect(1020, 1680, 5055, 495));
    lblDesc = makeLabel(this, "lblDesc", twipsRect(1020, 2220, 5055, 690));
    for (QLabel* l : {lblDescription, lblDesc})
        l->setWordWrap(true);
    // A one-line label is at least as tall as a line of its font, so no descender is cut off.
    for (QLabel* l : {lblTitle, lblVersion, lblCopy, lbl1, lbl0})
        l->resize(l->width(), std::max(l->height(), l->fontMetrics().height()));

    llblEmail = new linkLabel(this);
    llblEmail->setObjectName(QStringLiteral("llblEmail"));
    llblURL = new linkLabel(this);
    llblURL->setObjectName(QStringLiteral("llblURL"));
    for (linkLabel* link : {llblEmail, llblURL}) {
        link->setForeColor(0x008000);
        link->setDropColorAngleLeft(15);
        link->setDropColorAngleTop(15);
    }
    llblEmail->setGeometry(twipsRect(1020, 3000, 1770, 210));
    llblURL->setGeometry(twipsRect(3240, 3000, 2265, 210));

    lblDisclaimer = makeLabel(this, "lblDisclaimer", twipsRect(240, 3495, 4485, 765));
    lblDisclaimer->setWordWrap(true);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(4875, 3510, 1140, 345));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(twipsRect(4890, 3930, 1125, 345));
    cmdSysInfo->setAutoDefault(false);
    // The buttons are as wide as the longer caption needs ("&System Info..." in the desktop's font is
    // wider than its place), their right edges where they stand; the notice gives way on its right.
    const int buttonRight = cmdOK->geometry().right();
    const int buttonWidth = std::max({cmdOK->width(), cmdSysInfo->width(), cmdOK->sizeHint().width(),
                                      cmdSysInfo->sizeHint().width()});
    cmdOK->setGeometry(buttonRight + 1 - buttonWidth, cmdOK->y(), buttonWidth, cmdOK->height());
    cmdSysInfo->setGeometry(buttonRight + 1 - buttonWidth, cmdSysInfo->y(), buttonWidth, cmdSysInfo->height());
    lblDisclaimer->resize(std::min(lblDisclaimer->width(), cmdOK->x() - lblDisclaimer->x() - twipsToPixels(150)),
                          lblDisclaimer->height());
    connect(cmdOK, &QPushButton::clicked, this, [this] { hide(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { startSysInfo(prompter_); });

    Form_Load();
}

void frmAbout::Form_Load()
{
    ++loads_;
    setWindowTitle(QStringLiteral("About Morvena"));
    lblVersion->setText(QString::fromStdString(
        aboutVersionLine(kVersionMajor, kVersionMinor, kVersionRevision, __DATE__)));
    lblTitle->setText(QStringLiteral("Morvena"));
    lblCopy->setText(QString::fromUtf8(kLegalNotice));
    lbl1->setText(QStringLiteral("A workbench for the grammar of Pāṇini"));
    lbl0->setText(QStringLiteral("made by the Morvena developers"));
    lblDescription->setText(QStringLiteral("The sūtras of the Aṣṭādhyāyī with their commentaries,\r"
                                           "declension and sandhi step by step, and the lexicons."));
    lblDesc->setText(QStringLiteral("Sūtra texts, Dhātupāṭha and Gaṇapāṭha: the vidyut project (MIT licence).\r"
                                    "How to use it: the Help menu."));
    llblEmail->setCaption(QStringLiteral("Tell a friend"));
    llblEmail->setUrl(QStringLiteral("mailto:?subject=Morvena"));
    llblURL->setCaption(QStringLiteral("The vidyut project"));
    llblURL->setUrl(QStringLiteral("https://github.com/ambuda-org/vidyut"));
    lblDisclaimer->setText(QStringLiteral("Copy and share Morvena only together with its licence notices and "
                                          "those of the data it carries."));
    // A wrapping label is at least as tall as its lines in the desktop's font.
    for (QLabel* l : {lblDescription, lblDesc, lblDisclaimer})
        l->resize(l->width(), std::max(l->height(), l->heightForWidth(l->width())));
}

void frmAbout::reject()
{
    // Esc hides the box like "OK".
    hide();
}

void frmAbout::closeEvent(QCloseEvent* event)
{
    // The title bar's close button unloads the box; the next opening loads it again.
    setAttribute(Qt::WA_DeleteOnClose);
    QDialog::closeEvent(event);
}

void frmAbout::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The etched rule above the notice and the buttons: grey, and white beneath it.
    QPainter p(this);
    const int x1 = twipsToPixels(60), x2 = twipsToPixels(6060);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawLine(x1, twipsToPixels(3345), x2, twipsToPixels(3345));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(x1, twipsToPixels(3360) + 1, x2, twipsToPixels(3360) + 1);
}

} // namespace morvena
