/*
 * Lets the user pick a folder by typing a path or by walking a folder list and a drive list, and
 * accepts it only when folderHoldsSutraFile agrees. The folder model computes the rows;
 * fillFolderList copies them into the list widget, and the selected row's full path then goes into
 * the path box. Ok reads only that box, so a typed path and a picked folder take the same route.
 * The chooser at the end runs the dialog modally and turns its outcome into an optional path.
 */
#include "shell/frm_src_dir.h"

#include "corpus/prompter.h"
#include "platform/modal_dialogs.h"
#include "platform/twips.h"
#include "version.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

#include <algorithm>
#include <system_error>

namespace morvena {

namespace fs = std::filesystem;

// Builds everything in locals and assigns the members only at the end, so a folder that can't be
// read leaves the previous list intact. srcDrive_Change relies on this to return to the old drive.
bool FolderListModel::open(const fs::path& folder)
{
    std::error_code ec;
    // The argument may refer to an element of entries_ (eventFilter passes one), so it is copied
    // here and must not be read after entries_ is replaced below.
    fs::path abs = fs::absolute(folder, ec);
    if (ec)
        return false;
    abs = abs.lexically_normal();
    // A trailing separator leaves an empty last part: "/usr/share/" becomes "/usr/share". The root
    // also has no file name but must stay as it is.
    if (abs.has_filename() == false && abs != abs.root_path())
        abs = abs.parent_path();
    fs::directory_iterator it(abs, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return false;
    std::vector<fs::path> subfolders;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::error_code e2;
        const std::string name = it->path().filename().string();
        // Names starting with a dot are left out, and an entry whose type can't be read counts as
        // no folder.
        if (!name.empty() && name[0] != '.' && it->is_directory(e2))
            subfolders.push_back(it->path());
    }
    std::sort(subfolders.begin(), subfolders.end());

    std::vector<fs::path> chain;
    // Walks up until a path is its own parent, which is the root. "/usr/share" gives "/usr/share",
    // "/usr", "/"; reversed, the root is row 0 and the current folder row 2, with subfolders from
    // row 3.
    for (fs::path p = abs;; p = p.parent_path()) {
        chain.push_back(p);
        if (p == p.parent_path() || p.empty())
            break;
    }
    std::reverse(chain.begin(), chain.end());
    current_ = abs;
    entries_ = chain;
    currentRow_ = static_cast<int>(chain.size()) - 1;
    entries_.insert(entries_.end(), subfolders.begin(), subfolders.end());
    return true;
}

namespace {

QRect tw(QWidget* w, int left, int top, int width, int height)
{
    return twipsToPixels(QRect(left, top, width, height), logicalDpi(w));
}

QString pathText(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

} // namespace

frmSrcDir::frmSrcDir(Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmSrcDir"));
    setToolDialogFlags(this); // fixed size below: no minimise and no maximise button
    setModal(true);
    // There are 1440 twips to the inch, so at 96 dpi 4755 by 4635 becomes 317 by 309 pixels.
    setFixedSize(tw(this, 0, 0, 4755, 4635).size());

    const QString blue = QStringLiteral("color: #0000ff;");
    const char* texts[4] = {"", "&Path :", "&Drive :", "Link &URL :"};
    for (int i = 0; i < 4; ++i) {
        lbl[i] = new QLabel(QString::fromUtf8(texts[i]), this);
        lbl[i]->setObjectName(QStringLiteral("lbl%1").arg(i));
        lbl[i]->setStyleSheet(blue);
    }
    lbl[0]->setWordWrap(true);
    lbl[0]->setGeometry(tw(this, 120, 60, 4515, 255));
    tbsrcPath = new QLineEdit(this);
    tbsrcPath->setObjectName(QStringLiteral("tbsrcPath"));
    tbsrcPath->setStyleSheet(QStringLiteral("color: #ff0000;"));
    tbsrcPath->setGeometry(tw(this, 120, 360, 4515, 315));
    lbl[1]->setGeometry(tw(this, 120, 780, 900, 195));
    srcDir = new QListWidget(this);
    srcDir->setObjectName(QStringLiteral("srcDir"));
    srcDir->setGeometry(tw(this, 120, 1020, 4515, 2115));
    srcDir->installEventFilter(this);
    lbl[2]->setGeometry(tw(this, 120, 3300, 780, 195));
    srcDrive = new QComboBox(this);
    srcDrive->setObjectName(QStringLiteral("srcDrive"));
    srcDrive->setGeometry(tw(this, 900, 3240, 3735, 315));
    lbl[3]->setGeometry(tw(this, 120, 3720, 780, 195));
    coUrl = new QComboBox(this);
    coUrl->setObjectName(QStringLiteral("coUrl"));
    coUrl->addItem(QStringLiteral("[none]"));
    coUrl->setStyleSheet(QStringLiteral("color: #800000;"));
    coUrl->setGeometry(tw(this, 900, 3660, 3735, 315));
    cbOk = new QPushButton(QStringLiteral("&Ok"), this);
    cbOk->setObjectName(QStringLiteral("cbOk"));
    cbOk->setDefault(true);
    cbOk->setAutoDefault(true);
    cbOk->setGeometry(tw(this, 2340, 4140, 1095, 375));
    cbCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cbCancel->setObjectName(QStringLiteral("cbCancel"));
    // With this off, Enter still presses Ok while Cancel has the focus.
    cbCancel->setAutoDefault(false);
    cbCancel->setGeometry(tw(this, 3600, 4140, 1035, 375));
    // A label's access key works through its buddy: Alt+P moves to the path box, Alt+D to the
    // drive list.
    lbl[1]->setBuddy(tbsrcPath);
    lbl[2]->setBuddy(srcDrive);
    lbl[3]->setBuddy(coUrl);
    setTabOrder(tbsrcPath, srcDir);
    setTabOrder(srcDir, srcDrive);
    setTabOrder(srcDrive, cbOk);
    setTabOrder(cbOk, cbCancel);

    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && !v.rootPath().isEmpty() && srcDrive->findText(v.rootPath()) < 0)
            srcDrive->addItem(v.rootPath());
    if (srcDrive->findText(QStringLiteral("/")) < 0)
        srcDrive->insertItem(0, QStringLiteral("/"));

    connect(cbOk, &QPushButton::clicked, this, &frmSrcDir::cbOk_Click);
    connect(cbCancel, &QPushButton::clicked, this, &frmSrcDir::cbCancel_Click);
    connect(srcDir, &QListWidget::currentRowChanged, this, [this](int) { srcDir_Click(); });
    // The activated signal comes only from the user's choice, so setCurrentIndex calls in this
    // code don't reopen a drive.
    connect(srcDrive, &QComboBox::activated, this, &frmSrcDir::srcDrive_Change);

    // Must come last: filling the list also writes to the path box and the drive list.
    openFolder(fs::current_path());
}

void frmSrcDir::prepare()
{
    setWindowTitle(QStringLiteral("Missing Rurire File(s)"));
    lbl[0]->setText(QStringLiteral("Locate the Path for Rurire Files."));
    coUrl->setEnabled(false);
    lbl[3]->setEnabled(false);
}

void frmSrcDir::openFolder(const fs::path& folder)
{
    if (!folders_.open(folder))
        return;
    fillFolderList();
}

void frmSrcDir::fillFolderList()
{
    // Clearing and adding rows can change the current row; the flag keeps those passing changes
    // out of the path box.
    filling_ = true;
    srcDir->clear();
    for (std::size_t i = 0; i < folders_.entries().size(); ++i) {
        const fs::path& p = folders_.entries()[i];
        // Ancestors indent one step each and subfolders share the next: for "/usr/share" the rows
        // get 0, 2 and 4 spaces, then 6 for each subfolder.
        const int depth = std::min<int>(static_cast<int>(i), folders_.currentRow() + 1);
        const QString name = p == p.root_path() ? pathText(p) : QString::fromStdString(p.filename().string());
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, srcDir);
        // The visible text is indented and holds only the last name, so the full path travels with
        // the item.
        item->setData(Qt::UserRole, pathText(p));
    }
    filling_ = false;
    srcDir->setCurrentRow(folders_.currentRow());
    // Called directly too, because setCurrentRow sends no signal when the row is already current.
    srcDir_Click();
    // The drive list follows the folder list's volume.
    const QString root = QStorageInfo(pathText(folders_.current())).rootPath();
    const int driveRow = srcDrive->findText(root);
    if (driveRow >= 0)
        srcDrive->setCurrentIndex(driveRow);
}

void frmSrcDir::srcDir_Click()
{
    if (filling_)
        return;
    QListWidgetItem* item = srcDir->currentItem();
    if (item)
        tbsrcPath->setText(item->data(Qt::UserRole).toString());
}

void frmSrcDir::srcDrive_Change(int index)
{
    const QString root = srcDrive->itemText(index);
    if (!folders_.open(root.toStdString())) {
        PromptRequest m;
        m.text = "Drive not ready.";
        m.icon = PromptIcon::Warning;
        prompter_.ask(m);
        // The box already shows the refused drive, while the model still holds the old folder; its
        // volume is selected again.
        const int back = srcDrive->findText(QStorageInfo(pathText(folders_.current())).rootPath());
        if (back >= 0)
            srcDrive->setCurrentIndex(back);
        return;
    }
    fillFolderList();
}

bool frmSrcDir::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == srcDir && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = srcDir->currentRow();
        // With the current folder selected, as after each fill, the row above is its parent. On
        // the root the key does nothing.
        if (key->key() == Qt::Key_Backspace) {
            if (row > 0)
                openFolder(folders_.entries()[static_cast<std::size_t>(row - 1)]);
            return true;
        }
        // Consumed here so that Enter opens the selected folder instead of reaching the dialog's
        // default button, Ok.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (row >= 0)
                openFolder(folders_.entries()[static_cast<std::size_t>(row)]);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSrcDir::cbOk_Click()
{
    const std::string text = tbsrcPath->text().toStdString();
    if (text.empty()) {
        tbsrcPath->setFocus();
        return;
    }
    // The dialog is reused, so a flag left by an earlier cancelled showing must be cleared before
    // accept.
    cancelled_ = false;
    if (folderHoldsSutraFile(text)) {
        chosen_ = withoutTrailingSeparator(text);
        accept();
        return;
    }
    PromptRequest m;
    m.text = noSutraFileMessage(text);
    m.icon = PromptIcon::Information;
    prompter_.ask(m);
    // The dialog stays open with the text unchanged, so the user can correct the path.
    tbsrcPath->setFocus();
}

void frmSrcDir::cbCancel_Click()
{
    reject();
}

void frmSrcDir::reject()
{
    cancelled_ = true;
    QDialog::reject();
}

SrcDirChooser::~SrcDirChooser()
{
    // The dialog is created without a parent, so this class alone must delete it; null is fine if
    // it was never shown.
    delete dialog_;
}

std::optional<std::string> SrcDirChooser::chooseDataFolder()
{
    if (!dialog_)
        dialog_ = new frmSrcDir(prompter_);
    dialog_->prepare();
    // exec blocks until accept or reject; any dismissal without a valid folder yields nullopt.
    if (dialog_->exec() == QDialog::Accepted && !dialog_->srcDirCancelled())
        return dialog_->chosenFolder();
    return std::nullopt;
}

} // namespace morvena
