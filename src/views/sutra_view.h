#pragma once

// The current sūtra of the browser: `selectSutra` commits an edited pane, loads the sūtra's
// records from the edit caches or the open file into the view fields, sets the reference and
// commentary-number labels and composes the detail pane (`showSutraDetail`).

#include "corpus/sutra_file.h"
#include "browse/sutra_composer.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <string>

namespace morvena {

class DetailPane;
class lbl3D;
class SutraCorpus;
class ViewOptions;
struct ViewOptionsHost;

// Field processing of a selection, also used by tests.
// A Roman view field: blanks trimmed, CR LF CR LF made CR LF (one pass), one trailing CR LF and then
// one trailing LF CR removed, and a text shorter than three characters dropped.
std::string tidyRomanViewField(std::string_view field);
// A Devanagari view field 2..8: blanks trimmed, CR LF CR LF made CR LF, one trailing CR LF removed.
std::string tidyDvnViewField(std::string_view field);
// A commentary number as its label shows it: the number, or "–" for 0 (the sūtra has no place in
// that commentary).
QString commentaryNumberText(std::uint32_t number);

class SutraView : public QObject {
    Q_OBJECT
public:
    SutraView(SutraCorpus* corpus, DetailPane* pane, QObject* parent = nullptr);

    // The labels the selection sets and the commit reads. Unbound labels are kept here only.
    void bindLabels(lbl3D* refLabel, std::array<lbl3D*, 4> kaumudiLabels);
    void setViewOptions(ViewOptions* options) { options_ = options; }
    // What the view options act on (fields, slots, switches, the composer).
    ViewOptionsHost viewOptionsHost();
    // `makeColorTable(1)`: the colour table the composer puts after the font table.
    void setColorTableSource(std::function<std::string()> source) { colorTable_ = std::move(source); }

    void selectSutra(int n);
    void showSutraDetail();

    // The pane's key handlers call this when the user types; a locked pane is never marked.
    void markPaneEdited();

    // Shared state (names as the rest of the program knows them).
    SutraFields sutraFieldsE{};
    SutraFields sutraFieldsD{};
    int curSutra = 0;
    int loadedSutra = 0;
    bool paneEdited = false;
    bool quoteKeyToggle = false;
    int laghuNum = 0;
    ViewHideFlags hide{};
    int zoomLevel = 1;
    RtfSizeTables sizes{};
    ViewSlots viewSlots{};

    QString refCaption() const;
    QString kaumudiCaption(int k) const;
    QString kaumudiToolTip(int k) const;
    void setRefCaption(const QString& caption);
    void setKaumudiCaption(int k, const QString& caption);

    // The RTF of the last composition ("" when it left the pane empty).
    const std::string& lastDocument() const { return lastDocument_; }
    // Number of compositions so far.
    int composeCount() const { return composeCount_; }
    DetailPane* pane() const { return pane_; }
    SutraCorpus* corpus() const { return corpus_; }

signals:
    void hideRefEditor();
    // The browser gives the focus to its visible Roman index list.
    void focusIndexList();
    void labelsChanged();

private:
    void commitPane();
    void setKaumudiLabel(int k, const QString& caption, const QString& tip);

    SutraCorpus* corpus_;
    DetailPane* pane_;
    ViewOptions* options_ = nullptr;
    std::function<std::string()> colorTable_;
    lbl3D* refLabel_ = nullptr;
    std::array<lbl3D*, 4> kaumudiLabels_{};
    QString refCaption_;
    std::array<QString, 4> kaumudiCaptions_{QStringLiteral("KK: \u2013"), QStringLiteral("SK: \u2013"),
                                            QStringLiteral("MK: \u2013"), QStringLiteral("LK: \u2013")};
    std::array<QString, 4> kaumudiTips_;
    int composeCount_ = 0;
    std::string lastDocument_;
    int shownChanges_ = -1; // the pane's change count once it showed lastDocument_
};

} // namespace morvena
