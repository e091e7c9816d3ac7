#pragma once

// The Search window `frmSearch`: a word box with the corpus's word list, a topic box, the hit list
// and the report pane. The search itself is the plain text search of corpus/text_search.h; it runs
// on a worker thread over a snapshot of the records, so the window stays responsive and its Abort
// button stops it. A hit or a line of the report sends the browser to its sūtra by number through
// the jump callback.

#include "corpus/text_search.h"

#include <QPointer>
#include <QRectF>
#include <QTextDocument>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListView;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStringListModel;
class QTextDocument;
class QTextEdit;

namespace morvena {

class KeyFilter;
class SutraCorpus;
class frmSutra;
struct ShellState;

// Places of the window's controls in twips. F0-relative for the controls inside `frSearch(0)`,
// form-relative for the frames, the buttons and the message picture.
struct SearchLayout {
    double width = 0, height = 0; // the form's size after the minimum
    QRectF frSearch0, frSearch1, picMsg, cbSearch, cbClose;
    QRectF coWord, coSTopic, lblCnt, lstWIdxE0, lstPniES0, rtbSResult;
};

// `Form_Resize`: the layout of a form of `width` × `height` twips. `wordWidthBefore` is the word
// box's width from the layout before (1935 at first); the script frame takes its width from it.
SearchLayout searchWindowLayout(double width, double height, double wordWidthBefore = 1935);

// The count label's caption when a known topic has no text in any sūtra: the commentary named,
// as not installed.
QString notInstalledMessage(SearchTopic topic);

// `Form_Activate`: size and place from the browser's outer rectangle, in twips. The window then
// made smaller or moved where its frame would reach beyond the screen's available area.
QRectF searchWindowPlacement(const QRectF& browserTwips);

class frmSearch : public QWidget {
    Q_OBJECT
public:
    explicit frmSearch(SutraCorpus& corpus, QWidget* parent = nullptr);
    ~frmSearch() override;

    // The Roman screen font and its size (`romanFontSize`).
    void setRomanFont(const QString& family, int pointSize);
    // The browser whose size and place the window follows at each activation.
    void setBrowser(QWidget* browser) { browser_ = browser; }
    // Fills the word list on show from the corpus's word index (lists emptied first).
    void fillWordLists();

    // The Search menu and toolbar: set the topic and show the window in front.
    void showWithTopic(const QString& topic);

    // Hooks to the rest of the program; each is optional.
    std::function<void(int sutra)> onJump;  // send the browser to a sūtra (by number)
    std::function<void()> onZoomReset;      // every search sets the zoom level back to 1
    std::function<void()> onSearchDone;     // the detail pane's apostrophe alternation is reset

    // ---- handlers, by the names the program knows them ----
    void cbSearch_Click();
    void cbClose_Click();
    // `getRecToSearch`: starts the search; the results arrive when the scan ends.
    void getRecToSearch();
    void coWord_Change();
    void lstWIdxE_Click(int row);
    void lstPniES_Click();
    void lstPniES_DblClick();
    // Jump from the report line holding the document position.
    void rtbSResult_DblClick(int position);
    void obLang_Click(int index);
    void Form_Activate();
    void Form_Resize();

    // ---- state the tests and the hit handlers read ----
    bool isSearching() const { return worker_.joinable(); }
    // Runs the event loop until the search in progress has been shown (at most `timeoutMs`, a
    // bound for a machine slowed by other work or a sanitizer, not for the search itself).
    bool waitForSearch(int timeoutMs = 60000);
    const std::string& searchWord() const { return searchWord_; }
    const TextSearchResult& lastResult() const { return result_; }
    // The report paragraph shown on a document position's line; none between paragraphs.
    std::optional<int> paragraphAt(int position) const;
    const SearchLayout& layout() const { return layout_; }

    // Widgets, by the names the rest of the program knows them.
    QGroupBox* frSearch0 = nullptr;
    QGroupBox* frSearch1 = nullptr;
    QComboBox* coWord = nullptr;
    QComboBox* coSTopic = nullptr;
    QListView* lstWIdxE0 = nullptr;
    QListWidget* lstPniES0 = nullptr;
    QTextEdit* rtbSResult = nullptr;
    QLabel* lblCnt = nullptr;
    QFrame* shpHiLight = nullptr;
    QRadioButton* obLang0 = nullptr;
    QRadioButton* obLang1 = nullptr;
    QPushButton* cbSearch = nullptr;
    QPushButton* cbClose = nullptr;
    QFrame* picMsg = nullptr;
    QLabel* lblM = nullptr;

signals:
    // The results of a search are on show (also after an abort).
    void searchFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void finishSearch();
    // Enter in the word box or a word list, and a double click in a word list: the search runs
    // and the focus ends in `control`.
    void searchThenFocus(QWidget* control);
    void stopWorker();
    void applyFonts();
    void highlight(QWidget* control, int leftTwips = 20);
    bool reportKeyDown(QKeyEvent* key);
    void findNextInReport();
    QString shownWord() const;
    // Document range of a hit line's paragraphs: [start of its text, end of its last line).
    std::pair<int, int> hitRange(int hitLine) const;

    SutraCorpus& corpus_;
    QPointer<QWidget> browser_;
    QString romanFamily_;
    int romanFontSize_ = 12;
    SearchLayout layout_;
    double wordWidthTw_ = 1935;

    QStringListModel* wordModel_ = nullptr;
    std::vector<std::string> wordEntries_; // the entries of lstWIdxE(0) as bytes (blank + word)
    KeyFilter* wordKeys_ = nullptr;
    KeyFilter* listKeys_ = nullptr;
    bool skipWordLookup_ = false;
    bool inWordLookup_ = false;

    std::string searchWord_;
    TextSearchResult result_;
    SearchTopic searchedTopic_ = SearchTopic::Unknown; // the topic of the last search
    std::thread worker_;
    // What the worker hands over; read only after it has been joined.
    std::unique_ptr<TextSearchResult> pendingResult_;
    std::unique_ptr<QTextDocument> pendingReport_;
    std::shared_ptr<std::atomic<bool>> stop_;
    // Puts a report document into the pane in place of the one it shows.
    void showReportDocument(QTextDocument* report);
    bool restoreCursor_ = false;
    QPointer<QWidget> focusAfterSearch_;
};

// Makes the Search window of a browser: a hit or a report line sends the browser to its sūtra
// through the browser's jump door with the back button set to return here, and every search sets
// the zoom level back to 1 and resets the pane's apostrophe alternation. The window is a top-level
// window owned by the browser; the application makes it once, when the Search menu items or the
// toolbar's search button first ask for it (the browser's onSearchTopic), and keeps it.
frmSearch* attachSearchWindow(frmSutra& browser, ShellState& state);

} // namespace morvena
