/*
 * Shows file and colour dialogs for a set of public properties and writes the choice back into
 * them. The Show methods build a request from the properties, hand it to a replaceable backend and
 * record the outcome in the return value. A cancel leaves FileName and Color as they were and
 * raises DialogCancelled if CancelError is set. The filter helpers turn the separator-delimited
 * filter list into the form QFileDialog takes.
 */
#include "controls/c_c_dialog.h"

#include "platform/modal_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace morvena {

namespace {

constexpr QChar kNbsp(0x00A0);
constexpr QChar kNul(0);

class QtDialogBackend : public DialogBackend {
public:
    explicit QtDialogBackend(QWidget* parent) : parent_(parent) {}

    std::optional<QString> fileDialog(const FileDialogRequest& r) override
    {
        QFileDialog dlg(parent_.data(), r.title, r.initialDir);
        setToolDialogFlags(&dlg);
        const bool save = r.kind == FileDialogRequest::Kind::Save;
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!r.nameFilters.isEmpty()) {
            dlg.setNameFilters(r.nameFilters);
            // The clamp needs at least one filter, which the check above ensures; an index past
            // the end picks the last one.
            dlg.selectNameFilter(r.nameFilters.value(std::clamp(r.filterIndex, 0, int(r.nameFilters.size()) - 1)));
        }
        if (!r.defaultSuffix.isEmpty())
            dlg.setDefaultSuffix(r.defaultSuffix);
        // QFileDialog asks before overwriting by default, so the question is switched off unless
        // the flag requests it.
        if (save && !(r.flags & kOfnOverwritePrompt))
            dlg.setOption(QFileDialog::DontConfirmOverwrite);
        if (!r.fileName.trimmed().isEmpty())
            dlg.selectFile(r.fileName.trimmed());
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().first();
    }

    std::optional<QColor> colorDialog(const QColor& initial, std::uint32_t) override
    {
        // Custom colours are shared across the application, so they are reset to white before each
        // showing.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, Qt::white);
        const QColor c = QColorDialog::getColor(initial, parent_.data());
        if (!c.isValid())
            return std::nullopt;
        return c;
    }

private:
    // Becomes null when the widget is destroyed, and later dialogs then open without a parent.
    QPointer<QWidget> parent_;
};

// The initial name as the dialog's name box shows it: at most capacity − 1 characters.
QString fitBuffer(const QString& text, long capacity)
{
    // Needs a capacity of at least 1, which showFileDialog checks first: a negative count would
    // make left() return the whole text. A capacity of 260 keeps 259 characters.
    return text.left(static_cast<qsizetype>(capacity - 1));
}

} // namespace

QString filterToApi(const QString& filter)
{
    QString out = filter;
    out.replace(kNbsp, kNul);
    out.append(kNul);
    return out;
}

QString stripNull(const QString& text)
{
    const qsizetype at = text.indexOf(kNul);
    return at < 0 ? text : text.left(at);
}

std::vector<std::pair<QString, QString>> filterPairs(const QString& filter)
{
    // "Text", "*.txt" and "All" in a row give the items "Text", "*.txt", "All" and an empty one,
    // hence the pairs Text with "*.txt" and All with "*.*".
    const QStringList items = filterToApi(filter).split(kNul);
    std::vector<std::pair<QString, QString>> pairs;
    // The list ends at the first empty item (the double NUL).
    for (qsizetype i = 0; i < items.size() && !items[i].isEmpty(); i += 2) {
        const QString pattern = i + 1 < items.size() && !items[i + 1].isEmpty() ? items[i + 1] : QStringLiteral("*.*");
        pairs.emplace_back(items[i], pattern);
    }
    return pairs;
}

QStringList qtNameFilters(const QString& filter)
{
    QStringList out;
    for (const auto& [desc, pattern] : filterPairs(filter)) {
        QStringList pats = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : pats) {
            p = p.trimmed();
            // As a wildcard "*.*" requires a dot in the name, while "*" also matches names without
            // one.
            if (p == QStringLiteral("*.*"))
                p = QStringLiteral("*");
        }
        // The description may already name its patterns in brackets, as "Files (*.srf)"; Qt
        // reads the patterns from the last bracket pair, so give it one that holds them.
        QString d = desc;
        d.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
        // A description made up of nothing but the bracket pair is kept as it was, so the entry
        // does not lose its label.
        if (d.isEmpty())
            d = desc;
        // Both places are filled in one pass, so a "%2" inside the description is not replaced.
        // "Files (*.srf)" with "*.srf;*.txt" becomes "Files (*.srf *.txt)".
        out << QStringLiteral("%1 (%2)").arg(d, pats.join(QLatin1Char(' ')));
    }
    return out;
}

std::unique_ptr<DialogBackend> makeQtDialogBackend(QWidget* parent)
{
    return std::make_unique<QtDialogBackend>(parent);
}

cCDialog::cCDialog() : backend_(makeQtDialogBackend()) {}
// Takes ownership of the backend; with a null one the Show methods return without a dialog.
cCDialog::cCDialog(std::unique_ptr<DialogBackend> backend) : backend_(std::move(backend)) {}
cCDialog::~cCDialog() = default;

void cCDialog::ShowOpen(const QString& fileType)
{
    showFileDialog(FileDialogRequest::Kind::Open, fileType);
}

void cCDialog::ShowSave()
{
    // The wildcard yields no default suffix, so a name typed without an extension stays that way.
    showFileDialog(FileDialogRequest::Kind::Save, QStringLiteral("*.*"));
}

void cCDialog::showFileDialog(FileDialogRequest::Kind kind, const QString& defaultExt)
{
    apiReturn_ = 0;
    extendedError_ = 0;
    // MaxFileSize starts at 0, so it must be set before a file dialog can appear. This early
    // return raises nothing, even with CancelError set.
    if (MaxFileSize < 1 || !backend_)
        return;
    FileDialogRequest r;
    r.kind = kind;
    r.title = DialogTitle;
    r.initialDir = InitDir;
    r.fileName = fitBuffer(FileName, MaxFileSize);
    r.nameFilters = qtNameFilters(Filter);
    // Turns the 1-based property into a 0-based index, with 0 and 1 both giving the first filter;
    // the backend limits the upper end.
    r.filterIndex = std::max(0, FilterIndex - 1);
    // A wildcard is no extension to append.
    QString ext = defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (!ext.contains(QLatin1Char('*')) && !ext.contains(QLatin1Char('?')))
        r.defaultSuffix = ext;
    r.flags = flags;

    const std::optional<QString> chosen = backend_->fileDialog(r);
    if (chosen && !chosen->isEmpty()) {
        apiReturn_ = 1;
        // The chosen path is never cut to the buffer size: a shortened path names another file.
        FileName = *chosen;
        FileTitle = QFileInfo(*chosen).fileName();
        return;
    }
    apiReturn_ = 0;
    // The return value is already 0 when this is raised, so a handler can read it.
    if (CancelError)
        throw DialogCancelled(2001, "");
}

void cCDialog::ShowColor()
{
    // The file dialogs leave this value alone, so it stays at 3 after the first call.
    action_ = 3;
    apiReturn_ = 0;
    extendedError_ = 0;
    if (!backend_)
        return;
    const std::optional<QColor> c = backend_->colorDialog(toQColor(Color), flags);
    if (c && c->isValid()) {
        apiReturn_ = 1;
        Color = fromQColor(*c);
        return;
    }
    if (CancelError)
        throw DialogCancelled(0x8004037E, "Cancel Pressed");
}

} // namespace morvena
