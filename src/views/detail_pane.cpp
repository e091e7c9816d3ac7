/*
 * Shows composed text in a lockable editor and converts between the program's bytes and the
 * document. Both setters raise loading_ while they replace the content, so onContentsChange can
 * tell loading from typing and emits userEdited for the latter alone.
 */
#include "views/detail_pane.h"

#include "script/display_codec.h"
#include "views/rtf_reader.h"

#include <QMimeData>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace morvena {

DetailPane::DetailPane(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("rtbE0"));
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    QFont f = font();
    f.setFamilies(romanScreenFamilies());
    document()->setDefaultFont(f);
    connect(document(), &QTextDocument::contentsChange, this, &DetailPane::onContentsChange);
}

void DetailPane::setLocked(bool locked)
{
    locked_ = locked;
    // setReadOnly sets interaction flags of its own, so the wanted flags must be set after it.
    setReadOnly(locked);
    // A locked pane still lets the user select and copy.
    setTextInteractionFlags(locked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                   : Qt::TextEditorInteraction);
}

void DetailPane::setPaneText(const std::string& bytes)
{
    loading_ = true;
    setPlainText(QString::fromStdString(romanToIast(bytes)));
    loading_ = false;
}

void DetailPane::setRtfText(std::string_view rtf)
{
    loading_ = true;
    RtfReadOptions options;
    options.readOnly = locked_;
    readRtfIntoDocument(document(), rtf, options);
    moveCursor(QTextCursor::Start);
    loading_ = false;
}

QMimeData* DetailPane::createMimeDataFromSelection() const
{
    const QTextDocumentFragment selection = textCursor().selection();
    auto* data = new QMimeData;
    // Both formats are stripped, since the receiving program chooses which one it pastes.
    data->setText(withoutViewMarks(selection.toPlainText()));
    data->setHtml(withoutViewMarks(selection.toHtml()));
    return data;
}

std::string DetailPane::paneText() const
{
    return documentBytes(document());
}

void DetailPane::onContentsChange(int, int removed, int added)
{
    // Counted before the test below, so loading and changes in a locked pane also raise the count.
    ++contentChanges_;
    if (loading_ || locked_ || (removed == 0 && added == 0))
        return;
    emit userEdited();
}

} // namespace morvena
