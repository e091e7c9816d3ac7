#pragma once

// The browser's detail pane (`rtbE(0)`): a text view that takes the composer's RTF, can be locked
// against typing, and gives its text back as bytes of the program's 8-bit encodings.

#include <QTextEdit>

#include <string>
#include <string_view>

namespace morvena {

class DetailPane : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(bool locked READ isLocked WRITE setLocked)
public:
    explicit DetailPane(QWidget* parent = nullptr);

    // Locked = read-only; the composer lays the document out by this state.
    bool isLocked() const { return locked_; }
    void setLocked(bool locked);

    // Sets the plain text (the composer only ever empties the pane this way).
    void setPaneText(const std::string& bytes);
    // Replaces the content with an RTF document.
    void setRtfText(std::string_view rtf);
    // The text as bytes: paragraphs as CR LF, each run from its source bytes, U+00A0 as byte 160.
    std::string paneText() const;
    // How often the document's text or formats have changed, by any hand: equal counts mean the
    // document is as it was.
    int contentChanges() const { return contentChanges_; }

protected:
    // Copied text leaves out the invisible size and language marks.
    QMimeData* createMimeDataFromSelection() const override;

signals:
    // The user changed the text of the unlocked pane.
    void userEdited();

private:
    void onContentsChange(int position, int removed, int added);

    bool locked_ = false;
    bool loading_ = false;
    int contentChanges_ = 0;
};

} // namespace morvena
