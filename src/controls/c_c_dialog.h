#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "controls/ole_color.h"

class QWidget;

namespace morvena {

// Flags of the file dialogs that change what the user sees.
inline constexpr std::uint32_t kOfnReadOnly = 0x1;
inline constexpr std::uint32_t kOfnOverwritePrompt = 0x2;
inline constexpr std::uint32_t kOfnHideReadOnly = 0x4;
inline constexpr std::uint32_t kOfnPathMustExist = 0x800;
inline constexpr std::uint32_t kOfnFileMustExist = 0x1000;

// The filter list as the dialog takes it: each U+00A0 turned into NUL, one NUL appended.
QString filterToApi(const QString& filter);
// The part of a text before its first NUL.
QString stripNull(const QString& text);
// Description and pattern pairs of a filter list (separators U+00A0 or NUL); a description
// without a pattern gets "*.*".
std::vector<std::pair<QString, QString>> filterPairs(const QString& filter);
// The filter pairs in the form QFileDialog takes ("Description (*.a *.b)").
QStringList qtNameFilters(const QString& filter);

// What a file dialog is asked to show.
struct FileDialogRequest {
    enum class Kind { Open, Save } kind = Kind::Open;
    QString title;
    QString initialDir;
    QString fileName; // initial name, already cut to the buffer size
    QStringList nameFilters;
    int filterIndex = 0; // 0-based into nameFilters
    QString defaultSuffix; // without a dot; empty for none
    std::uint32_t flags = 0;
};

// The dialogs themselves; the program's backend shows QFileDialog and QColorDialog, tests answer
// with a script.
class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<QString> fileDialog(const FileDialogRequest& request) = 0;
    // The chosen colour, or nothing when cancelled.
    virtual std::optional<QColor> colorDialog(const QColor& initial, std::uint32_t flags) = 0;
};
std::unique_ptr<DialogBackend> makeQtDialogBackend(QWidget* parent = nullptr);

// Raised by the dialogs when CancelError is set and the user cancels: number 2001 for the file
// dialogs, 0x8004037E ("Cancel Pressed") for the colour dialog.
class DialogCancelled : public std::runtime_error {
public:
    DialogCancelled(long number, const char* what) : std::runtime_error(what), number_(number) {}
    long number() const { return number_; }

private:
    long number_;
};

// The file and colour dialogs behind a set of properties: set the filter, titles, folder and
// buffer size, call ShowOpen, ShowSave or ShowColor, read FileName or Color back.
class cCDialog {
public:
    cCDialog();
    explicit cCDialog(std::unique_ptr<DialogBackend> backend);
    ~cCDialog();

    QString Filter;
    QString FileName;
    int FilterIndex = 0; // 1-based; 0 and 1 both pick the first pair
    bool CancelError = false;
    OleColor Color = 0;
    QString DefaultExt; // kept for the caller
    QString DialogTitle;
    std::uint32_t flags = 0;
    std::intptr_t hDC = 0; // kept for the caller
    QString InitDir;
    long Max = 0; // kept for the caller
    long MaxFileSize = 0; // characters of the file-name buffer, its end mark included
    long Min = 0; // kept for the caller
    QString FileTitle;

    int Action() const { return action_; }
    long APIReturn() const { return apiReturn_; }
    long ExtendedError() const { return extendedError_; }

    // `fileType` is the default extension handed to the dialog ("*.*" or empty: none).
    void ShowOpen(const QString& fileType = QString());
    void ShowSave();
    void ShowColor();

private:
    void showFileDialog(FileDialogRequest::Kind kind, const QString& defaultExt);

    std::unique_ptr<DialogBackend> backend_;
    int action_ = 0;
    long apiReturn_ = 0;
    long extendedError_ = 0;
};

} // namespace morvena
