// View switches, their store, the Options dialog, the popup menus and the empty-view marks.
#include "views/view_options.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include <sys/resource.h>

using namespace morvena;

namespace {

class ViewOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        iniPath = dir.filePath(QStringLiteral("Morvena 4.3.ini"));
        make();
    }

    void make()
    {
        ViewOptionsHost host;
        host.fieldsE = &fieldsE;
        host.fieldsD = &fieldsD;
        host.viewSlots = &viewSlots;
        host.hide = &hide;
        host.showSutraDetail = [this] { ++composes; };
        host.selectBook = [this](Book b) { book = static_cast<int>(b); };
        host.setSortOrder = [this](SortOrder o) { order = static_cast<int>(o); };
        host.reportProblem = [this](const QString& text) { problems << text; };
        options = std::make_unique<ViewOptions>(host, std::make_unique<ViewOptionsStore>(iniPath));
    }

    void store(const char* key, const char* value)
    {
        QSettings s(iniPath, QSettings::IniFormat);
        s.setValue(QStringLiteral("View/") + QLatin1String(key), QLatin1String(value));
        s.sync();
    }
    QString stored(const char* key)
    {
        QSettings s(iniPath, QSettings::IniFormat);
        return s.value(QStringLiteral("View/") + QLatin1String(key)).toString();
    }

    QCheckBox* box(const char* name) { return options->options()->box(QLatin1String(name)); }
    QAction* item(const char* name) { return options->pop()->item(QLatin1String(name)); }

    QTemporaryDir dir;
    QString iniPath;
    SutraFields fieldsE{}, fieldsD{};
    ViewSlots viewSlots{};
    ViewHideFlags hide{};
    int composes = 0;
    int book = -1, order = -1;
    QStringList problems;
    std::unique_ptr<ViewOptions> options;
};

const char* kRomanItems[] = {"mViewSutra", "mViewSandhi", "mViewVartika", "mViewKashika",
                             "mViewSiddhanta", "mViewMadhya", "mViewLaghu", "mViewAnuVritti"};
const char* kDvnItems[] = {"mViewSutraD", "mViewSandhiD", "mViewVartikaD", "mViewKashikaD",
                           "mViewSiddhantaD", "mViewMadhyaD", "mViewLaghuD", "mViewAnuVrittiD"};

TEST_F(ViewOptionsTest, FirstRunWithEmptyStore)
{
    // As created: Roman items checked, Devanagari items not, English and Kannada language items.
    EXPECT_TRUE(item("mViewSutra")->isChecked());
    EXPECT_FALSE(item("mViewSutraD")->isChecked());
    EXPECT_FALSE(options->pop()->mViewTrans[1]->isChecked());

    options->loadViewOptions();
    EXPECT_EQ(composes, 0);
    EXPECT_EQ(hide, ViewHideFlags{});
    for (const char* name : kRomanItems)
        EXPECT_TRUE(item(name)->isChecked()) << name;
    for (const char* name : kDvnItems)
        EXPECT_TRUE(item(name)->isChecked()) << name;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(options->pop()->mViewTrans[i]->isChecked());
        EXPECT_TRUE(options->pop()->mViewExpl[i]->isChecked());
    }
}

TEST_F(ViewOptionsTest, StoredValuesReachBoxesSwitchesAndItems)
{
    store("KashikaD", "0");
    store("Translation", "0");
    options->loadViewOptions();
    EXPECT_FALSE(box("ckViewKashikaD")->isChecked());
    EXPECT_FALSE(item("mViewKashikaD")->isChecked());
    EXPECT_TRUE(hide.hiddenDvn(View::Kashika));
    EXPECT_FALSE(box("ckViewTranslation")->isChecked());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(options->options()->ckViewTrans[i]->isChecked());
        // The Kannada item keeps its check through the load's own step; the master box unchecked it.
        EXPECT_FALSE(options->pop()->mViewTrans[i]->isChecked()) << i;
    }
    EXPECT_TRUE(hide.hiddenRoman(View::Translation));
    EXPECT_EQ(composes, 2); // one per box that changed
    EXPECT_EQ(options->languageBoxes().transE, 0);

    // Loading again changes no box: nothing runs.
    options->loadViewOptions();
    EXPECT_EQ(composes, 2);
}

TEST_F(ViewOptionsTest, StoredTextsAreReadAsNumbersAndClamped)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"1", 1}, {"0", 0}, {"5", 1}, {"-3", 0}, {"abc", 0}, {"", 0},
                          {"0.5", 0}, {"1.5", 1}, {" 1 ", 1}, {"2x", 1}, {"0.6", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(storedSwitchValue(QLatin1String(c.text)), c.value) << c.text;

    store("Sutra", "7");
    store("Vartika", "junk");
    options->loadViewOptions();
    EXPECT_TRUE(box("ckViewSutra")->isChecked());
    EXPECT_FALSE(box("ckViewVartika")->isChecked());
    EXPECT_TRUE(hide.hiddenRoman(View::Vartika));
}

TEST_F(ViewOptionsTest, SaveWritesTheEighteenBoxesOnly)
{
    box("ckViewKashika")->setChecked(false);
    options->options()->ckViewTrans[1]->setChecked(false);
    options->saveViewOptions();
    QSettings s(iniPath, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("View"));
    EXPECT_EQ(s.childKeys().size(), 18);
    EXPECT_EQ(stored("Kashika"), QStringLiteral("0"));
    EXPECT_EQ(stored("SutraD"), QStringLiteral("1"));
}

// A settings file far too large to be one is not read (the views keep their defaults) and is
// named in a message; a change that cannot be saved is reported instead of lost in silence.
TEST_F(ViewOptionsTest, UnreadableOrUnwritableStoreIsReported)
{
    {
        QFile f(iniPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[View]\nKashika=0\n");
        ASSERT_TRUE(f.resize(64ll << 30)); // sparse
    }
    make();
    options->loadViewOptions();
    EXPECT_TRUE(box("ckViewKashika")->isChecked());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(iniPath)) << problems[0].toStdString();

    problems.clear();
    options->saveViewOptions();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(QFileInfo(iniPath).size(), 64ll << 30);

    // A store whose file is a folder cannot be written.
    QFile::remove(iniPath);
    ASSERT_TRUE(QDir().mkpath(iniPath));
    problems.clear();
    options->saveViewOptions();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("could not be saved"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains(iniPath + QStringLiteral(" is not a file"))) << problems[0].toStdString();

    // A write the system refuses (no byte may be written, as under "ulimit -f 0") is reported
    // with the file and the system's reason, and the file stays as it was.
    ASSERT_TRUE(QDir(iniPath).removeRecursively());
    {
        QFile f(iniPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[View]\nKashika=0\n");
    }
    make();
    options->loadViewOptions();
    box("ckViewKashika")->setChecked(true);
    problems.clear();
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = before;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
    options->saveViewOptions();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(iniPath + QStringLiteral(": File too large"))) << problems[0].toStdString();
    EXPECT_EQ(stored("Kashika"), QStringLiteral("0"));
}

TEST_F(ViewOptionsTest, RomanAndDevanagariBoxHandlers)
{
    box("ckViewKashika")->setChecked(false);
    EXPECT_TRUE(hide.hiddenRoman(View::Kashika));
    EXPECT_FALSE(item("mViewKashika")->isChecked());
    box("ckViewKashika")->setChecked(true);
    EXPECT_EQ(hide, ViewHideFlags{});
    EXPECT_TRUE(item("mViewKashika")->isChecked());
    EXPECT_EQ(composes, 2);
    box("ckViewKashika")->setChecked(true); // no change: nothing runs
    EXPECT_EQ(composes, 2);

    // A Devanagari box ticked again marks its empty field for typing.
    box("ckViewKashikaD")->setChecked(false);
    EXPECT_TRUE(fieldsD[viewSlots.idxKashika].empty());
    box("ckViewKashikaD")->setChecked(true);
    EXPECT_EQ(fieldsD[viewSlots.idxKashika], "\r\n");
    EXPECT_TRUE(item("mViewKashikaD")->isChecked());
    // A field with text is left alone.
    fieldsD[viewSlots.idxSutra] = "text";
    box("ckViewSutraD")->setChecked(false);
    box("ckViewSutraD")->setChecked(true);
    EXPECT_EQ(fieldsD[viewSlots.idxSutra], "text");
}

TEST_F(ViewOptionsTest, MasterBoxesSetTheirLanguageRows)
{
    box("ckViewTranslation")->setChecked(false);
    EXPECT_TRUE(hide.hiddenRoman(View::Translation));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(options->options()->ckViewTrans[i]->isChecked());
        EXPECT_FALSE(options->pop()->mViewTrans[i]->isChecked());
    }
    EXPECT_EQ(composes, 1); // the language boxes run nothing
    box("ckViewTranslation")->setChecked(true);
    EXPECT_FALSE(hide.hiddenRoman(View::Translation));
    EXPECT_EQ(options->languageBoxes(), LanguageBoxes{});

    // A language box changes nothing by itself, and its item stays.
    options->options()->ckViewTrans[1]->setChecked(false);
    EXPECT_EQ(composes, 2);
    EXPECT_TRUE(options->pop()->mViewTrans[1]->isChecked());
    EXPECT_EQ(options->languageBoxes().transF, 0);
}

TEST_F(ViewOptionsTest, PopupViewItems)
{
    options->loadViewOptions();
    // Roman Kashika: the box unticks (its handler composes), then the item composes once more.
    item("mViewKashika")->trigger();
    EXPECT_FALSE(box("ckViewKashika")->isChecked());
    EXPECT_FALSE(item("mViewKashika")->isChecked());
    EXPECT_TRUE(hide.hiddenRoman(View::Kashika));
    EXPECT_EQ(composes, 2);
    options->cbOk_Click();
    EXPECT_EQ(stored("Kashika"), QStringLiteral("0"));
    EXPECT_EQ(composes, 2); // Ok does not compose

    // Devanagari Vartika twice, without Devanagari Vartika text.
    item("mViewVartikaD")->trigger();
    EXPECT_FALSE(item("mViewVartikaD")->isChecked());
    EXPECT_FALSE(box("ckViewVartikaD")->isChecked());
    EXPECT_TRUE(fieldsD[viewSlots.idxVartika].empty());
    item("mViewVartikaD")->trigger();
    EXPECT_TRUE(item("mViewVartikaD")->isChecked());
    EXPECT_TRUE(box("ckViewVartikaD")->isChecked());
    EXPECT_EQ(fieldsD[viewSlots.idxVartika], "\r\n");

    // The Devanagari AnuVritti item does nothing.
    const int before = composes;
    item("mViewAnuVrittiD")->trigger();
    EXPECT_TRUE(item("mViewAnuVrittiD")->isChecked());
    EXPECT_TRUE(box("ckViewAnuVrittiD")->isChecked());
    EXPECT_EQ(composes, before);
}

TEST_F(ViewOptionsTest, PopupLanguageItems)
{
    options->loadViewOptions();
    auto& trans = options->pop()->mViewTrans;
    trans[1]->trigger(); // French off
    EXPECT_FALSE(options->options()->ckViewTrans[1]->isChecked());
    EXPECT_FALSE(hide.hiddenRoman(View::Translation));
    trans[0]->trigger();
    trans[2]->trigger();
    EXPECT_FALSE(hide.hiddenRoman(View::Translation));
    trans[3]->trigger(); // the last one
    EXPECT_TRUE(hide.hiddenRoman(View::Translation));
    EXPECT_TRUE(box("ckViewTranslation")->isChecked()); // the master box is not touched
    options->cbOk_Click();
    EXPECT_EQ(stored("Translation"), QStringLiteral("1")) << "the next start shows the Translation again";
    trans[2]->trigger();
    EXPECT_FALSE(hide.hiddenRoman(View::Translation));
    EXPECT_EQ(options->languageBoxes().transG, 1);
    EXPECT_EQ(composes, 5);

    auto& expl = options->pop()->mViewExpl;
    expl[2]->trigger(); // German off hides the whole Explanation
    EXPECT_TRUE(hide.hiddenRoman(View::Explanation));
    expl[0]->trigger();
    expl[0]->trigger(); // any item checked shows it again
    EXPECT_FALSE(hide.hiddenRoman(View::Explanation));
    EXPECT_EQ(options->languageBoxes().explG, 0);
}

TEST_F(ViewOptionsTest, CancelRestoresTheStoreButNotLanguageBoxes)
{
    options->loadViewOptions();
    options->pop()->mViewTrans[1]->trigger(); // French item off, ckViewTransF unticked
    options->pop()->mViewTrans[3]->trigger(); // Kannada item off
    box("ckViewSutra")->setChecked(false);
    box("ckViewExplanation")->setChecked(false);
    composes = 0;
    options->cbCancel_Click();
    EXPECT_TRUE(box("ckViewSutra")->isChecked());
    EXPECT_TRUE(box("ckViewExplanation")->isChecked());
    EXPECT_EQ(options->languageBoxes().explF, 1); // the master box brought its row back
    EXPECT_TRUE(options->pop()->mViewTrans[1]->isChecked());
    EXPECT_EQ(options->languageBoxes().transF, 0);
    EXPECT_FALSE(options->pop()->mViewTrans[3]->isChecked());
    EXPECT_EQ(composes, 3); // two boxes changed, then Cancel composes once more
    EXPECT_FALSE(options->options()->isVisible());
}

TEST_F(ViewOptionsTest, CloseBoxAndEscActAsCancelEnterAsOk)
{
    options->loadViewOptions();
    frmOptions* dlg = options->options();
    dlg->show();
    box("ckViewLaghu")->setChecked(false);
    dlg->close(); // the title-bar button
    EXPECT_TRUE(box("ckViewLaghu")->isChecked());
    EXPECT_FALSE(hide.hiddenRoman(View::Laghu));
    EXPECT_FALSE(dlg->isVisible());

    dlg->show();
    box("ckViewLaghu")->setChecked(false);
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_TRUE(box("ckViewLaghu")->isChecked());

    dlg->show();
    box("ckViewLaghu")->setChecked(false);
    dlg->cbOk->setFocus();
    QTest::keyClick(dlg, Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(stored("Laghu"), QStringLiteral("0"));
}

TEST_F(ViewOptionsTest, SortFileMenu)
{
    auto* pop = options->pop();
    pop->item(QStringLiteral("mFileSKaumudi"))->trigger();
    EXPECT_EQ(book, 1);
    EXPECT_FALSE(pop->mSortNumerical->isEnabled());
    EXPECT_FALSE(pop->mSortAlphabetical->isEnabled());
    EXPECT_TRUE(pop->item(QStringLiteral("mFileSKaumudi"))->isChecked());
    EXPECT_FALSE(pop->item(QStringLiteral("mFileAstadhyayi"))->isChecked());
    pop->item(QStringLiteral("mFileAstadhyayi"))->trigger();
    EXPECT_EQ(book, 0);
    EXPECT_TRUE(pop->mSortNumerical->isEnabled());
    pop->mSortAlphabetical->trigger();
    EXPECT_EQ(order, 1);
    EXPECT_TRUE(pop->mSortAlphabetical->isChecked());
    EXPECT_FALSE(pop->mSortNumerical->isChecked());
    EXPECT_EQ(composes, 0);
}

TEST_F(ViewOptionsTest, EmptyViewMarks)
{
    fieldsE[viewSlots.idxKashika] = "text";
    fieldsE[viewSlots.idxVartika] = "\r\nmore";
    box("ckViewLaghu")->setChecked(false);
    composes = 0;
    options->markEditViews();
    EXPECT_EQ(composes, 1);
    EXPECT_EQ(fieldsE[viewSlots.idxKashika], "text");
    EXPECT_TRUE(fieldsE[viewSlots.idxLaghu].empty()); // its box is unticked
    int marks = 0;
    for (int s = 1; s <= 10; ++s)
        marks += fieldsE[s] == "\r\n";
    for (int s = 1; s <= 8; ++s)
        marks += fieldsD[s] == "\r\n";
    EXPECT_EQ(marks, 15); // 18 fields less Kashika, Vartika and Roman Laghu

    options->clearViewMarks();
    EXPECT_EQ(composes, 2);
    EXPECT_EQ(fieldsE[viewSlots.idxVartika], "\r\nmore"); // CR LF with text after it is no mark
    for (int s = 1; s <= 10; ++s)
        EXPECT_NE(fieldsE[s], "\r\n");
    for (int s = 1; s <= 8; ++s)
        EXPECT_TRUE(fieldsD[s].empty());
}

TEST(ViewOptionsStoreTest, DefaultStoreLivesInTheUserConfigFolder)
{
    QStandardPaths::setTestModeEnabled(true);
    const QString path = ViewOptionsStore::defaultPath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Morvena 4.3.ini"))) << path.toStdString();
    QStandardPaths::setTestModeEnabled(false);
}

} // namespace

namespace {

TEST(ViewOptionsLifetime, DialogParentMayGoFirst)
{
    QTemporaryDir dir;
    auto parent = std::make_unique<QWidget>();
    auto options = std::make_unique<ViewOptions>(ViewOptionsHost{},
                                                 std::make_unique<ViewOptionsStore>(dir.filePath("v.ini")), parent.get());
    EXPECT_EQ(options->options()->parentWidget(), parent.get());
    parent.reset();
    EXPECT_EQ(options->options(), nullptr);
    EXPECT_EQ(options->languageBoxes(), LanguageBoxes{}); // the composer may still ask
    options.reset(); // no second deletion of the dialog
}

} // namespace
