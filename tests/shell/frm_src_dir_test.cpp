#include "shell_fixtures.h"

#include "shell/frm_src_dir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace morvena;
using namespace morvena::testing;

namespace {

struct Folders {
    ScratchDir root;
    fs::path withFile = root.sub("With File");
    fs::path without = root.sub("Without");
    Folders() { writeAll(withFile / "sutra.pni", "x"); }
};

} // namespace

TEST(FrmSrcDir, OkAcceptsOnlyAFolderHoldingTheSutraFile)
{
    Folders f;
    ScriptedPrompter prompter;
    frmSrcDir dlg(prompter);
    dlg.prepare();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Missing Rurire File(s)"));
    EXPECT_EQ(dlg.lbl[0]->text(), QStringLiteral("Locate the Path for Rurire Files."));
    EXPECT_FALSE(dlg.coUrl->isEnabled());
    EXPECT_FALSE(dlg.lbl[3]->isEnabled());
    dlg.show();

    // Empty: only the focus moves; no message.
    dlg.tbsrcPath->clear();
    dlg.cbOk_Click();
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_TRUE(dlg.isVisible());

    // A folder without the file: the message names the text as typed; the dialog stays.
    dlg.reject();
    EXPECT_TRUE(dlg.srcDirCancelled());
    dlg.show();
    dlg.tbsrcPath->setText(QString::fromStdString(f.without.string()));
    dlg.cbOk_Click();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "No Rurire File Found in " + f.without.string());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.srcDirCancelled()) << "a failed Ok still clears the cancel flag";

    // The folder with the file, typed with a trailing separator: taken without it, case kept.
    dlg.tbsrcPath->setText(QString::fromStdString(f.withFile.string() + "/"));
    dlg.cbOk_Click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.chosenFolder(), f.withFile.string());
}

TEST(FrmSrcDir, FolderListWritesThePathAndMovesWithBackspaceAndEnter)
{
    Folders f;
    fs::create_directories(f.withFile / "Inner");
    ScriptedPrompter prompter;
    frmSrcDir dlg(prompter);
    dlg.openFolder(f.withFile);
    EXPECT_EQ(dlg.tbsrcPath->text().toStdString(), f.withFile.string());
    const int current = dlg.folderList().currentRow();
    EXPECT_EQ(dlg.srcDir->currentRow(), current);
    ASSERT_EQ(dlg.folderList().entries().size(), static_cast<std::size_t>(current + 2)); // one subfolder

    // Selecting the subfolder writes its full path, letter case as it is.
    dlg.srcDir->setCurrentRow(current + 1);
    EXPECT_EQ(dlg.tbsrcPath->text().toStdString(), (f.withFile / "Inner").string());
    // Enter opens it.
    QTest::keyClick(dlg.srcDir, Qt::Key_Return);
    EXPECT_EQ(dlg.folderList().current(), f.withFile / "Inner");
    // Backspace on the opened folder goes up one level.
    QTest::keyClick(dlg.srcDir, Qt::Key_Backspace);
    EXPECT_EQ(dlg.folderList().current(), f.withFile);
    EXPECT_EQ(dlg.tbsrcPath->text().toStdString(), f.withFile.string());
}

TEST(FrmSrcDir, CloseButtonAndEscActAsCancel)
{
    Folders f;
    ScriptedPrompter prompter;
    SrcDirChooser chooser(prompter);
    // Closed by its window's close button.
    QTimer::singleShot(0, [&] { chooser.dialog()->close(); });
    EXPECT_FALSE(chooser.chooseDataFolder().has_value());
    EXPECT_TRUE(chooser.dialog()->srcDirCancelled());
    // Esc.
    QTimer::singleShot(0, [&] { QTest::keyClick(chooser.dialog(), Qt::Key_Escape); });
    EXPECT_FALSE(chooser.chooseDataFolder().has_value());
    // Ok on a good folder; the same dialog keeps its path for the next showing.
    QTimer::singleShot(0, [&] {
        chooser.dialog()->tbsrcPath->setText(QString::fromStdString(f.withFile.string()));
        chooser.dialog()->cbOk->click();
    });
    EXPECT_EQ(chooser.chooseDataFolder(), f.withFile.string());
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(chooser.dialog()->tbsrcPath->text().toStdString(), f.withFile.string());
        chooser.dialog()->cbCancel->click();
    });
    EXPECT_FALSE(chooser.chooseDataFolder().has_value());
}
