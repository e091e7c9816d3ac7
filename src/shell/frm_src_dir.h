#pragma once

// The data-folder dialog: a path box, a folder list, a drive list and Ok / Cancel. Ok accepts a
// folder only when it holds "sutra.pni".

#include "browse/data_folder.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace morvena {

class Prompter;

// The folder list's model: the chain of folders from the root down to the current folder, then
// the current folder's subfolders in name order. The current folder's row is "index -1" of the
// classic folder list: rows above it are its ancestors, rows below its subfolders.
class FolderListModel {
public:
    // Opens a folder; false (nothing changes) when it cannot be read.
    bool open(const std::filesystem::path& folder);
    const std::filesystem::path& current() const { return current_; }
    const std::vector<std::filesystem::path>& entries() const { return entries_; }
    int currentRow() const { return currentRow_; }

private:
    std::filesystem::path current_;
    std::vector<std::filesystem::path> entries_;
    int currentRow_ = -1;
};

class frmSrcDir : public QDialog {
    Q_OBJECT
public:
    frmSrcDir(Prompter& prompter, QWidget* parent = nullptr);

    std::array<QLabel*, 4> lbl{};
    QLineEdit* tbsrcPath = nullptr;
    QListWidget* srcDir = nullptr;
    QComboBox* srcDrive = nullptr;
    QComboBox* coUrl = nullptr;
    QPushButton* cbOk = nullptr;
    QPushButton* cbCancel = nullptr;

    // Start-up prepares the dialog before each showing.
    void prepare();
    // The folder chosen by the last Ok.
    const std::string& chosenFolder() const { return chosen_; }
    bool srcDirCancelled() const { return cancelled_; }

    const FolderListModel& folderList() const { return folders_; }
    // Opens a folder in the folder list (`srcDir.Path = ...`).
    void openFolder(const std::filesystem::path& folder);

    void cbOk_Click();
    void cbCancel_Click();

    void reject() override; // Esc and the close button act as Cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFolderList();
    void srcDir_Click();
    void srcDrive_Change(int index);

    Prompter& prompter_;
    FolderListModel folders_;
    std::string chosen_;
    bool cancelled_ = false;
    bool filling_ = false;
};

// The dialog as start-up's chooser. The dialog is made on first use and kept, so a second showing
// keeps the folder, drive and path of the first.
class SrcDirChooser : public DataFolderChooser {
public:
    explicit SrcDirChooser(Prompter& prompter) : prompter_(prompter) {}
    ~SrcDirChooser() override;
    std::optional<std::string> chooseDataFolder() override;
    frmSrcDir* dialog() const { return dialog_; }

private:
    Prompter& prompter_;
    frmSrcDir* dialog_ = nullptr;
};

} // namespace morvena
