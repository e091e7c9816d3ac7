/*
 * Keeps the switches that decide which parts of a sūtra are shown, in three places that must
 * agree: the boxes of the options dialog, the checkable items of the popup menus and the hide
 * flags of the host. viewSwitchRows ties them together by object name and also gives each switch
 * its key in the settings file. A changed box or a chosen item updates the other places and then
 * asks the host to compose the pane again, so a change shows at once. Ok merely stores the boxes,
 * while Cancel loads them back from the store. The language boxes are not stored; the composer
 * reads them through languageBoxes.
 */
#include "views/view_options.h"

#include "corpus/ini_file.h"

#include "platform/modal_dialogs.h"
#include "platform/twips.h"
#include "version.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace morvena {

namespace {

const QString kSection = QStringLiteral("View");
// Stands for an empty section that is open for typing. markEditViews and boxChanged write it, and
// clearViewMarks finds it by exact comparison, so all three must use the same text.
const std::string kCrLf = "\r\n";

int px(int twips)
{
    return twipsToPixels(twips);
}

} // namespace

// ---- store -------------------------------------------------------------------------------------

ViewOptionsStore::ViewOptionsStore() : path_(defaultPath()) {}

ViewOptionsStore::ViewOptionsStore(QString iniPath) : path_(std::move(iniPath)) {}

QString ViewOptionsStore::defaultPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Used when the platform names no configuration folder; otherwise the path would start at the
    // root.
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config/morvena");
    return dir + QLatin1Char('/') + QString::fromUtf8(kAppTitle) + QStringLiteral(".ini");
}

QString ViewOptionsStore::problem() const
{
    // Settings are parsed whole: a file far larger than any settings file (a damaged or sparse
    // one) would take all memory, so it is left alone.
    const QFileInfo info(path_);
    // A file that does not exist is no problem: an empty result lets read fall back to its
    // defaults and lets write go on.
    if (info.exists() && static_cast<std::uint64_t>(info.size()) > kMaxSettingsFileSize)
        return QStringLiteral("The settings file %1 is %2 bytes long, more than a settings file can be. It was not read; "
                              "the views start with their defaults and changes to them are not saved.")
            .arg(path_)
            .arg(info.size());
    return {};
}

QString ViewOptionsStore::read(const QString& key, const QString& fallback) const
{
    // Asked on each read, before the file is loaded, so an oversized file is never parsed here.
    if (!problem().isEmpty())
        return fallback;
    // Read as it is written (write below): a value is taken whole, commas and all.
    IniFile ini;
    if (!ini.load(path_.toStdString()))
        return fallback;
    const std::optional<std::string> value = ini.value(kSection.toStdString(), key.toStdString());
    // The fallback is for a value that is not there. One that is there but empty comes back empty,
    // and storedSwitchValue makes 0 of it.
    return value ? QString::fromStdString(*value) : fallback;
}

bool ViewOptionsStore::write(const QString& key, const QString& value)
{
    return write({{key, value}});
}

bool ViewOptionsStore::write(const std::vector<std::pair<QString, QString>>& values)
{
    // Set afresh on each call, so after a successful write lastError_ is empty and holds no
    // message from an earlier one.
    lastError_ = problem();
    if (!lastError_.isEmpty())
        return false;
    // The folder may not exist before the first save, and a file cannot be created in a missing
    // folder.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // Written as every settings file of the program is (through a temporary file renamed over the
    // old one), so that a failed save names the file and the system's reason (File too large,
    // Permission denied ...). Other sections and lines stay as they were.
    const std::filesystem::path path = path_.toStdString();
    std::string error;
    IniFile ini;
    // If the load fails nothing is saved, so a file that could not be read is not replaced by one
    // holding just these values.
    if (ini.load(path, &error)) {
        const std::string before = ini.text();
        for (const auto& [key, value] : values)
            ini.setValue(kSection.toStdString(), key.toStdString(), value.toStdString());
        std::error_code ec;
        // Unchanged text is not written again as long as the file is there. The error_code form of
        // exists does not throw; if the check fails it gives false, and the save is tried.
        if ((ini.text() == before && std::filesystem::exists(path, ec)) || ini.save(path, &error))
            return true;
    }
    lastError_ = QStringLiteral("The view options could not be saved: %1.").arg(QString::fromStdString(error));
    return false;
}

int storedSwitchValue(const QString& text)
{
    // The leading number of the text, as a numeric reader takes it.
    const QString t = text.trimmed();
    qsizetype i = 0;
    QString number;
    // Reading stops at the first character that does not fit, so "1,0" and "1 yes" both give 1.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        number += t[i++];
    bool digits = false;
    while (i < t.size() && t[i].isDigit()) {
        number += t[i++];
        digits = true;
    }
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        number += t[i++];
        while (i < t.size() && t[i].isDigit()) {
            number += t[i++];
            digits = true;
        }
    }
    // Catches text without a number, such as "yes", a lone sign or a lone point.
    if (!digits)
        return 0;
    // In the default rounding mode halves go to the even number: "0.5" gives 0 and "0.6" gives 1.
    // "2" and "1.5" both round to 2 and count as 1, and "-1" counts as 0.
    const double v = std::nearbyint(number.toDouble());
    // A box holds 0 or 1: anything else is taken as the nearer of the two.
    return v >= 1 ? 1 : 0;
}

const std::array<ViewSwitchRow, 18>& viewSwitchRows()
{
    // Columns: the view, whether it is the Devanagari one, the settings key, the dialog box and
    // the popup item. The table is static because handlers in ViewOptions keep references to its
    // rows. The keys are what settings files hold, so renaming one loses the stored choice; note
    // that PadaPatha is stored as Sandhi. The two rows with an empty item name are master switches
    // over four languages and are wired apart.
    static const std::array<ViewSwitchRow, 18> rows = {{
        {View::AnuVritti, false, "AnuVritti", "ckViewAnuVritti", "mViewAnuVritti"},
        {View::AnuVritti, true, "AnuVrittiD", "ckViewAnuVrittiD", "mViewAnuVrittiD"},
        {View::Explanation, false, "Explanation", "ckViewExplanation", ""},
        {View::Kashika, false, "Kashika", "ckViewKashika", "mViewKashika"},
        {View::Kashika, true, "KashikaD", "ckViewKashikaD", "mViewKashikaD"},
        {View::Laghu, false, "Laghu", "ckViewLaghu", "mViewLaghu"},
        {View::Laghu, true, "LaghuD", "ckViewLaghuD", "mViewLaghuD"},
        {View::Madhya, false, "Madhya", "ckViewMadhya", "mViewMadhya"},
        {View::Madhya, true, "MadhyaD", "ckViewMadhyaD", "mViewMadhyaD"},
        {View::PadaPatha, false, "Sandhi", "ckViewSandhi", "mViewSandhi"},
        {View::PadaPatha, true, "SandhiD", "ckViewSandhiD", "mViewSandhiD"},
        {View::Siddhanta, false, "Siddhanta", "ckViewSiddhanta", "mViewSiddhanta"},
        {View::Siddhanta, true, "SiddhantaD", "ckViewSiddhantaD", "mViewSiddhantaD"},
        {View::Sutra, false, "Sutra", "ckViewSutra", "mViewSutra"},
        {View::Sutra, true, "SutraD", "ckViewSutraD", "mViewSutraD"},
        {View::Translation, false, "Translation", "ckViewTranslation", ""},
        {View::Vartika, false, "Vartika", "ckViewVartika", "mViewVartika"},
        {View::Vartika, true, "VartikaD", "ckViewVartikaD", "mViewVartikaD"},
    }};
    return rows;
}

namespace {

// The eight views of the dialog's columns, top to bottom, with their Roman captions.
struct DialogRow {
    const char* romanBox;
    const char* dvnBox;
    const char* caption;
};
// The names must match those in viewSwitchRows: boxes are looked up by name, and the callers use
// the result without testing it for null.
constexpr std::array<DialogRow, 8> kDialogRows = {{
    {"ckViewSutra", "ckViewSutraD", "&Sutra"},
    {"ckViewSandhi", "ckViewSandhiD", "Pa&da-Patha"},
    {"ckViewVartika", "ckViewVartikaD", "&Vartika"},
    {"ckViewKashika", "ckViewKashikaD", "&Kashika"},
    {"ckViewSiddhanta", "ckViewSiddhantaD", "Siddhan&ta Kaumudi"},
    {"ckViewMadhya", "ckViewMadhyaD", "&Madhya Kaumudi"},
    {"ckViewLaghu", "ckViewLaghuD", "&Laghu Kaumudi"},
    {"ckViewAnuVritti", "ckViewAnuVrittiD", "&AnuVritti"},
}};

QCheckBox* makeBox(QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(px(l), px(t), px(w), px(h));
    // Ticked before any handler is connected, so building the dialog composes nothing. The stored
    // values arrive later through loadViewOptions.
    box->setChecked(true);
    return box;
}

} // namespace

// ---- dialog ------------------------------------------------------------------------------------

frmOptions::frmOptions(ViewOptions* owner, QWidget* parent) : QDialog(parent), owner_(owner)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    // A fixed tool dialog: no minimise and no maximise button.
    setToolDialogFlags(this);
    setModal(true);
    // Sizes and places are in twips, 1440 to the inch. At 96 dpi that is 15 to the pixel, which
    // makes the dialog 274 by 349 pixels.
    setFixedSize(px(4110), px(5235));
    // The places below are laid out for an 8-point dialog font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    auto label = [this](const QString& text, int l, int t, int w, int h) {
        auto* lbl = new QLabel(text, this);
        lbl->setGeometry(px(l), px(t), px(w), px(h));
        // Fits the label to its text, so the width and height passed in are just a starting size.
        lbl->adjustSize();
        return lbl;
    };
    label(QStringLiteral("Roman"), 2100, 120, 510, 195)->setObjectName(QStringLiteral("lblVO0"));
    label(QStringLiteral("Devanagari"), 2880, 120, 825, 195)->setObjectName(QStringLiteral("lblVO1"));

    // Eight rows, 360 twips apart, start at 420, so the last one is at 2940 and ends at 3195, just
    // above the rule at 3300. Another row would run into the rule.
    int top = 420;
    for (const DialogRow& r : kDialogRows) {
        QCheckBox* roman = makeBox(this, r.romanBox, QString::fromUtf8(r.caption), 180, top, 2295, 255);
        roman->setLayoutDirection(Qt::RightToLeft); // caption left, box at the right end
        makeBox(this, r.dvnBox, QString(), 3180, top, 255, 255);
        top += 360;
    }

    auto* rule0 = new QFrame(this);
    rule0->setObjectName(QStringLiteral("frHR0"));
    rule0->setFrameShape(QFrame::HLine);
    rule0->setFrameShadow(QFrame::Sunken);
    rule0->setGeometry(px(60), px(3300), px(4035), px(75));

    const std::array<const char*, 4> languages = {"English", "French", "German", "Kannada"};
    const std::array<int, 4> langLefts = {1440, 2100, 2700, 3360};
    const std::array<int, 4> langWidths = {510, 495, 555, 645};
    for (int i = 0; i < 4; ++i)
        label(QString::fromUtf8(languages[i]), langLefts[i], 3480, langWidths[i], 195)
            ->setObjectName(QStringLiteral("lblVO%1").arg(i + 2));

    ckViewTranslation = makeBox(this, "ckViewTranslation", QStringLiteral("&Translation"), 180, 3720, 1215, 255);
    ckViewExplanation = makeBox(this, "ckViewExplanation", QStringLiteral("E&xplanation"), 180, 4080, 1215, 255);
    const std::array<int, 4> boxLefts = {1620, 2220, 2880, 3600};
    const std::array<const char*, 4> transNames = {"ckViewTransE", "ckViewTransF", "ckViewTransG", "ckViewTransK"};
    const std::array<const char*, 4> explNames = {"ckViewExplE", "ckViewExplF", "ckViewExplG", "ckViewExplK"};
    // Index 0 to 3 means English, French, German and Kannada here, in the popup arrays, in
    // languageBoxes and in languageItemChosen. The order has to stay the same in all of them.
    for (int i = 0; i < 4; ++i) {
        ckViewTrans[i] = makeBox(this, transNames[i], QString(), boxLefts[i], 3720, 315, 255);
        ckViewExpl[i] = makeBox(this, explNames[i], QString(), boxLefts[i], 4080, 315, 255);
    }

    auto* rule1 = new QFrame(this);
    rule1->setObjectName(QStringLiteral("frHR1"));
    rule1->setFrameShape(QFrame::HLine);
    rule1->setFrameShadow(QFrame::Sunken);
    rule1->setGeometry(px(60), px(4500), px(4035), px(75));

    cbOk = new QPushButton(QStringLiteral("&Ok"), this);
    cbOk->setObjectName(QStringLiteral("cbOk"));
    cbOk->setGeometry(px(1860), px(4740), px(975), px(375));
    cbOk->setDefault(true);
    cbOk->setAutoDefault(true);
    cbCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cbCancel->setObjectName(QStringLiteral("cbCancel"));
    cbCancel->setGeometry(px(3000), px(4740), px(975), px(375));
    // An auto-default button becomes the default when it gets the focus; without this, Enter could
    // change its meaning while the user tabs through the dialog.
    cbCancel->setAutoDefault(false);

    // The buttons do not close the dialog themselves: the owner first saves or reloads the boxes
    // and then ends it with done.
    connect(cbOk, &QPushButton::clicked, this, [this] { owner_->cbOk_Click(); });
    connect(cbCancel, &QPushButton::clicked, this, [this] { owner_->cbCancel_Click(); });
}

QCheckBox* frmOptions::box(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

// The base class's reject is not called. cbCancel_Click closes the dialog through done, which does
// not lead back here, so the two cannot call each other in a circle.
void frmOptions::reject()
{
    // Esc and the close box take the Cancel path, so the boxes return to the store.
    owner_->cbCancel_Click();
}

// ---- popup menus -------------------------------------------------------------------------------

namespace {

QAction* addItem(QMenu* menu, const char* name, const QString& caption, bool checked)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

} // namespace

frmPop::frmPop(ViewOptions*) : QObject(nullptr)
{
    setObjectName(QStringLiteral("frmPop"));
    // The menus have no parent widget and belong to the unique_ptr members; mSort and mView are
    // plain pointers to the same objects.
    sortMenu_ = std::make_unique<QMenu>(QStringLiteral("Sort-File"));
    mSort = sortMenu_.get();
    mSort->setObjectName(QStringLiteral("mSort"));
    // The order of mFile must match the book lists in the ViewOptions constructor and in
    // showBookChecks, which pair them by index.
    mFile[0] = addItem(mSort, "mFileAstadhyayi", QStringLiteral("&Astadhyayi"), true);
    mFile[1] = addItem(mSort, "mFileAstadhyayiBrief", QStringLiteral("Astadhyayi - Anth&ology"), false);
    mFile[2] = addItem(mSort, "mFileSKaumudi", QStringLiteral("&Siddhanta Kaumudi"), false);
    mFile[3] = addItem(mSort, "mFileLKaumudi", QStringLiteral("&Laghu Kaumudi"), false);
    mSort->addSeparator()->setObjectName(QStringLiteral("null1"));
    mSortNumerical = addItem(mSort, "mSortNumerical", QStringLiteral("Sort &Numerically"), true);
    mSortAlphabetical = addItem(mSort, "mSortAlphabetical", QStringLiteral("Sort A&lphabetically"), false);

    viewMenu_ = std::make_unique<QMenu>(QStringLiteral("View"));
    mView = viewMenu_.get();
    mView->setObjectName(QStringLiteral("mView"));
    const std::array<std::pair<const char*, const char*>, 8> dvnItems = {{
        {"mViewSutraD", "&Sutra"},
        {"mViewSandhiD", "Pa&da-Patha"},
        {"mViewVartikaD", "&Vartika"},
        {"mViewKashikaD", "&Kashika"},
        {"mViewSiddhantaD", "Siddhan&ta Kaumudi"},
        {"mViewMadhyaD", "&Madhya Kaumudi"},
        {"mViewLaghuD", "&Laghu Kaumudi"},
        {"mViewAnuVrittiD", "&AnuVritti"},
    }};
    QMenu* dev = mView->addMenu(QStringLiteral("&Devanagari Script"));
    dev->setObjectName(QStringLiteral("mViewDev"));
    // These items start unticked although their boxes start ticked; loadViewOptions brings the two
    // into line.
    for (const auto& [name, caption] : dvnItems)
        addItem(dev, name, QString::fromUtf8(caption), false);
    QMenu* roman = mView->addMenu(QStringLiteral("&Roman Script"));
    roman->setObjectName(QStringLiteral("mViewRoman"));
    for (const auto& [name, caption] : dvnItems) {
        std::string n(name);
        n.pop_back(); // mViewSutraD -> mViewSutra
        // Created without a name, because the shortened name lives in a local string and is set on
        // the next line as a QString.
        QAction* a = addItem(roman, "", QString::fromUtf8(caption), true);
        a->setObjectName(QString::fromStdString(n));
    }
    mView->addSeparator()->setObjectName(QStringLiteral("s1"));
    const std::array<const char*, 4> langCaptions = {"&English", "&French", "&German", "&Kannada"};
    const std::array<bool, 4> langChecked = {true, false, false, true};
    QMenu* trans = mView->addMenu(QStringLiteral("&Translation"));
    trans->setObjectName(QStringLiteral("mViewTranslation"));
    const std::array<const char*, 4> transNames = {"mViewTransE", "mViewTransF", "mViewTransG", "mViewTransK"};
    for (int i = 0; i < 4; ++i)
        mViewTrans[i] = addItem(trans, transNames[i], QString::fromUtf8(langCaptions[i]), langChecked[i]);
    QMenu* expl = mView->addMenu(QStringLiteral("&Explanation"));
    expl->setObjectName(QStringLiteral("mViewExplanation"));
    const std::array<const char*, 4> explNames = {"mViewExplE", "mViewExplF", "mViewExplG", "mViewExplK"};
    for (int i = 0; i < 4; ++i)
        mViewExpl[i] = addItem(expl, explNames[i], QString::fromUtf8(langCaptions[i]), langChecked[i]);
}

frmPop::~frmPop() = default;

QAction* frmPop::item(const QString& name) const
{
    // findChildren also searches the submenus, so the script items are found although they sit one
    // level down. The result is null when neither menu has the name.
    for (QMenu* m : {mSort, mView}) {
        const auto actions = m->findChildren<QAction*>(name);
        if (!actions.isEmpty())
            return actions.first();
    }
    return nullptr;
}

// ---- view options ------------------------------------------------------------------------------

ViewOptions::ViewOptions(ViewOptionsHost host, std::unique_ptr<ViewOptionsStore> store, QWidget* dialogParent)
    : host_(std::move(host)), store_(store ? std::move(store) : std::make_unique<ViewOptionsStore>())
{
    // The dialog and the popup must exist before the loop below, which looks up their boxes and
    // items by name to connect them.
    options_ = new frmOptions(this, dialogParent);
    pop_ = std::make_unique<frmPop>(this);

    for (const ViewSwitchRow& row : viewSwitchRows()) {
        QCheckBox* box = options_->box(QLatin1String(row.box));
        if (row.view == View::Translation || row.view == View::Explanation) {
            const bool translation = row.view == View::Translation;
            connect(box, &QCheckBox::toggled, this, [this, translation](bool on) { masterChanged(translation, on); });
            continue;
        }
        // Boxes are connected by toggled, which also fires when code changes them, so
        // loadViewOptions and viewItemChosen reach boxChanged through setChecked. Items are
        // connected by triggered, which setChecked does not fire, so mirroring a tick into the
        // menu cannot loop back.
        connect(box, &QCheckBox::toggled, this, [this, &row](bool on) { boxChanged(row, on); });
        QAction* item = pop_->item(QLatin1String(row.item));
        if (row.devanagari && row.view == View::AnuVritti) {
            // The Devanagari AnuVritti item has no action of its own: choosing it changes nothing.
            connect(item, &QAction::triggered, this, [item](bool on) { item->setChecked(!on); });
            continue;
        }
        connect(item, &QAction::triggered, this, [this, &row](bool on) { viewItemChosen(row, on); });
    }
    for (int i = 0; i < 4; ++i) {
        connect(pop_->mViewTrans[i], &QAction::triggered, this, [this, i](bool on) { languageItemChosen(true, i, on); });
        connect(pop_->mViewExpl[i], &QAction::triggered, this, [this, i](bool on) { languageItemChosen(false, i, on); });
    }
    // The popup lists the Aṣṭādhyāyī, its anthology and then the two Kaumudī books.
    const std::array<Book, 4> books = {Book::Astadhyayi, Book::Anthology, Book::Siddhanta, Book::Laghu};
    for (int i = 0; i < 4; ++i) {
        const Book book = books[static_cast<std::size_t>(i)];
        connect(pop_->mFile[i], &QAction::triggered, this, [this, book] {
            if (host_.selectBook)
                host_.selectBook(book);
            // Choosing an item that is already ticked unticks it in Qt, so the ticks are set again
            // from the book even when it did not change.
            showBookChecks(book);
        });
    }
    connect(pop_->mSortNumerical, &QAction::triggered, this, [this] {
        if (host_.setSortOrder)
            host_.setSortOrder(SortOrder::Numerical);
        // The same holds for the sort items: the chosen one is ticked again, and whether the pair
        // is enabled stays as it was.
        showSortChecks(SortOrder::Numerical, pop_->mSortNumerical->isEnabled());
    });
    connect(pop_->mSortAlphabetical, &QAction::triggered, this, [this] {
        if (host_.setSortOrder)
            host_.setSortOrder(SortOrder::Alphabetical);
        showSortChecks(SortOrder::Alphabetical, pop_->mSortAlphabetical->isEnabled());
    });
}

ViewOptions::~ViewOptions()
{
    // If the parent window has already deleted the dialog, options_ reads as null, and deleting
    // null does nothing.
    delete options_.data();
}

LanguageBoxes ViewOptions::languageBoxes() const
{
    LanguageBoxes b;
    // Once the dialog has gone with its parent window, the boxes read as they start: ticked.
    if (!options_)
        return b;
    b.transE = options_->ckViewTrans[0]->isChecked() ? 1 : 0;
    b.transF = options_->ckViewTrans[1]->isChecked() ? 1 : 0;
    b.transG = options_->ckViewTrans[2]->isChecked() ? 1 : 0;
    b.transK = options_->ckViewTrans[3]->isChecked() ? 1 : 0;
    b.explE = options_->ckViewExpl[0]->isChecked() ? 1 : 0;
    b.explF = options_->ckViewExpl[1]->isChecked() ? 1 : 0;
    b.explG = options_->ckViewExpl[2]->isChecked() ? 1 : 0;
    b.explK = options_->ckViewExpl[3]->isChecked() ? 1 : 0;
    return b;
}

void ViewOptions::compose()
{
    if (host_.showSutraDetail)
        host_.showSutraDetail();
}

std::string* ViewOptions::fieldFor(const ViewSwitchRow& row) const
{
    SutraFields* fields = row.devanagari ? host_.fieldsD : host_.fieldsE;
    if (!fields || !host_.viewSlots)
        return nullptr;
    const int slot = viewSlot(*host_.viewSlots, row.view);
    // View fields are numbered 1 to 20. A slot outside that range means the view has no field, and
    // the callers then leave the text alone.
    if (slot < 1 || slot > 20)
        return nullptr;
    return &(*fields)[slot];
}

void ViewOptions::boxChanged(const ViewSwitchRow& row, bool ticked)
{
    QAction* item = pop_->item(QLatin1String(row.item));
    if (item)
        item->setChecked(ticked);
    // The flags say what is hidden, so each is the opposite of the tick.
    if (host_.hide) {
        if (row.devanagari)
            host_.hide->hideDvn(row.view) = !ticked;
        else
            host_.hide->hideRoman(row.view) = !ticked;
    }
    if (row.devanagari && ticked) {
        // A ticked Devanagari view without text gets an empty section to type into.
        if (std::string* field = fieldFor(row); field && field->empty())
            *field = kCrLf;
    }
    compose();
}

void ViewOptions::masterChanged(bool translation, bool ticked)
{
    auto& boxes = translation ? options_->ckViewTrans : options_->ckViewExpl;
    auto& items = translation ? pop_->mViewTrans : pop_->mViewExpl;
    // No handler here is connected to the language boxes, so ticking all four composes nothing in
    // between. They must be set before the one compose call below, because the composer reads them
    // through languageBoxes.
    for (QCheckBox* b : boxes)
        b->setChecked(ticked);
    for (QAction* a : items)
        a->setChecked(ticked);
    if (host_.hide)
        host_.hide->hideRoman(translation ? View::Translation : View::Explanation) = !ticked;
    compose();
}

void ViewOptions::viewItemChosen(const ViewSwitchRow& row, bool nowChecked)
{
    QCheckBox* box = options_->box(QLatin1String(row.box));
    box->setChecked(nowChecked); // runs the box's handler when this changes it
    // When the box already had this state its handler did not run, so the item, the flag and the
    // composition are seen to here as well. When it did run, setting them again changes nothing.
    if (QAction* item = pop_->item(QLatin1String(row.item)))
        item->setChecked(nowChecked);
    if (host_.hide) {
        if (row.devanagari)
            host_.hide->hideDvn(row.view) = !nowChecked;
        else
            host_.hide->hideRoman(row.view) = !nowChecked;
    }
    compose();
}

void ViewOptions::languageItemChosen(bool translation, int lang, bool nowChecked)
{
    auto& boxes = translation ? options_->ckViewTrans : options_->ckViewExpl;
    auto& items = translation ? pop_->mViewTrans : pop_->mViewExpl;
    const View view = translation ? View::Translation : View::Explanation;
    if (!nowChecked) {
        boxes[lang]->setChecked(false);
        items[lang]->setChecked(false);
        // With English and Kannada checked, unchecking English finds Kannada and keeps the
        // translation shown; unchecking Kannada next finds none and hides it. The chosen item
        // itself is left out of the search.
        bool othersChecked = false;
        for (int i = 0; i < 4; ++i)
            othersChecked = othersChecked || (i != lang && items[i]->isChecked());
        // A translation stays shown while another language is checked; the explanation goes at once.
        if (host_.hide && (!translation || !othersChecked))
            host_.hide->hideRoman(view) = true;
    } else {
        boxes[lang]->setChecked(true);
        items[lang]->setChecked(true);
        // Checking one language is enough to show the view again. The master box is not touched,
        // so what saveViewOptions stores does not change with a language choice.
        if (host_.hide)
            host_.hide->hideRoman(view) = false;
    }
    compose();
}

void ViewOptions::loadViewOptions()
{
    // Reported once up front, since the reads below would each fall back to their default without
    // a word.
    const QString problem = store_->problem();
    if (!problem.isEmpty() && host_.reportProblem)
        host_.reportProblem(problem);
    for (const ViewSwitchRow& row : viewSwitchRows()) {
        // A switch without a stored value counts as 1, so a first start shows every view. A box
        // whose state changes runs its handler, which updates the item and the hide flag and
        // composes.
        const int value = storedSwitchValue(store_->read(QLatin1String(row.key), QStringLiteral("1")));
        options_->box(QLatin1String(row.box))->setChecked(value > 0);
    }
    // A box that keeps its state sends no signal, so its item would not follow. This matters at
    // the start, when the Devanagari boxes are ticked and their items are not.
    for (const ViewSwitchRow& row : viewSwitchRows()) {
        if (QAction* item = pop_->item(QLatin1String(row.item)))
            item->setChecked(options_->box(QLatin1String(row.box))->isChecked());
    }
    // The French and German items start unticked while their boxes start ticked; this sets them by
    // the master box. Index 3, Kannada, is left alone: it starts ticked and follows the master
    // through masterChanged.
    for (int i = 0; i < 3; ++i) {
        pop_->mViewTrans[i]->setChecked(options_->ckViewTranslation->isChecked());
        pop_->mViewExpl[i]->setChecked(options_->ckViewExplanation->isChecked());
    }
}

void ViewOptions::saveViewOptions()
{
    std::vector<std::pair<QString, QString>> values;
    // Goes through the table, so just the switches that have a key are stored, each as "1" or "0",
    // the form loadViewOptions reads back.
    for (const ViewSwitchRow& row : viewSwitchRows()) {
        const bool ticked = options_->box(QLatin1String(row.box))->isChecked();
        values.emplace_back(QLatin1String(row.key), ticked ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // One write and one message for the whole change; the switches stay as chosen for this run.
    if (!store_->write(values) && host_.reportProblem)
        host_.reportProblem(store_->lastError());
}

void ViewOptions::markEditViews()
{
    for (bool devanagari : {false, true}) {
        for (const ViewSwitchRow& row : viewSwitchRows()) {
            if (row.devanagari != devanagari)
                continue;
            // A view that is not ticked gets no mark, and a field that has text is never
            // overwritten.
            if (!options_->box(QLatin1String(row.box))->isChecked())
                continue;
            if (std::string* field = fieldFor(row); field && field->empty())
                *field = kCrLf;
        }
    }
    compose();
}

void ViewOptions::clearViewMarks()
{
    for (const ViewSwitchRow& row : viewSwitchRows()) {
        // Unlike markEditViews this ignores the ticks, so a mark also goes from a view that was
        // unticked in the meantime. A field with anything typed beside the line end is not equal
        // to the mark and stays.
        if (std::string* field = fieldFor(row); field && *field == kCrLf)
            field->clear();
    }
    compose();
}

void ViewOptions::showOptionsDialog(int leftTwips, int topTwips)
{
    if (QWidget* p = options_->parentWidget()) {
        // The parent's twips are turned into pixels as its own layout turns them.
        const double dpi = logicalDpi(p);
        // The dialog is placed in screen coordinates, so the offset is added to the parent's top
        // left corner on the screen. At 96 dpi an offset of 1500 twips is 100 pixels.
        const QPoint origin = p->mapToGlobal(QPoint(0, 0));
        options_->move(origin.x() + twipsToPixels(leftTwips, dpi), origin.y() + twipsToPixels(topTwips, dpi));
    } else {
        options_->move(px(leftTwips), px(topTwips));
    }
    // Returns once Ok or Cancel has ended the dialog. The result is not needed, because the button
    // handlers have already saved or restored the boxes.
    options_->exec();
}

void ViewOptions::showBookChecks(Book book)
{
    const std::array<Book, 4> books = {Book::Astadhyayi, Book::Anthology, Book::Siddhanta, Book::Laghu};
    for (int i = 0; i < 4; ++i)
        pop_->mFile[i]->setChecked(books[static_cast<std::size_t>(i)] == book);
    // A book that cannot be sorted disables both sort items but leaves their ticks, so the chosen
    // order is still marked when a sortable book comes back.
    const bool sortable = isSortable(book);
    pop_->mSortNumerical->setEnabled(sortable);
    pop_->mSortAlphabetical->setEnabled(sortable);
}

void ViewOptions::showSortChecks(SortOrder order, bool enabled)
{
    pop_->mSortNumerical->setChecked(order == SortOrder::Numerical);
    pop_->mSortAlphabetical->setChecked(order == SortOrder::Alphabetical);
    pop_->mSortNumerical->setEnabled(enabled);
    pop_->mSortAlphabetical->setEnabled(enabled);
}

void ViewOptions::cbOk_Click()
{
    // The pane already shows the choices, because each ticked box took effect at once; only
    // storing them is left. A failed save is reported before the dialog closes, and it closes all
    // the same.
    saveViewOptions();
    options_->done(QDialog::Accepted); // hides the dialog and ends exec()
}

void ViewOptions::cbCancel_Click()
{
    // Goes back to the stored values, not to those the dialog opened with, so a view chosen in the
    // popup menu since the last save is undone too.
    loadViewOptions();
    options_->QDialog::done(QDialog::Rejected); // hides the dialog and ends exec()
    // Boxes that did not change composed nothing during the reload, so the pane is composed once
    // more from the final state.
    compose();
}

} // namespace morvena
