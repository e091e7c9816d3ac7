/*
 * Loads one sūtra at a time into shared view fields and turns them into the RTF that the detail
 * pane shows. selectSutra drives the sequence: it commits a typed-in pane through commitPane,
 * reads the Roman and Devanagari records, tidies their fields, sets the labels and ends in
 * showSutraDetail. The commit has to come first, because it reads the old fields, captions and
 * loadedSutra, which the load then overwrites. viewOptionsHost lends pointers to the same fields
 * and flags to the view options, which change them and ask for a new composition.
 */
#include "views/sutra_view.h"
#include "script/text_util.h"

#include "controls/lbl3d.h"
#include "corpus/sutra_corpus.h"
#include "script/display_codec.h"
#include "views/detail_pane.h"
#include "browse/pane_commit.h"
#include "views/view_options.h"

#include <QScrollBar>

namespace morvena {

namespace {

// One left-to-right pass of CR LF CR LF -> CR LF.
std::string collapseDoubleLineEnds(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // The output is not scanned again, so three line ends in a row become two, and four also
        // become two. Near the end compare looks at the fewer bytes left, which cannot equal the
        // four-byte pattern.
        if (s.compare(i, 4, "\r\n\r\n") == 0) {
            out += "\r\n";
            i += 4;
        } else {
            out += s[i++];
        }
    }
    return out;
}

bool endsWith(const std::string& s, std::string_view tail)
{
    // The size test comes first because the subtraction would wrap round for a text shorter than
    // the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

QString bytesToCaption(const std::string& bytes)
{
    return QString::fromStdString(romanToIast(bytes));
}

std::string captionToBytes(const QString& caption)
{
    return iastToRoman(caption.toStdString());
}

} // namespace

QString commentaryNumberText(std::uint32_t number)
{
    return number == 0 ? QStringLiteral("\u2013") : QString::number(number);
}

std::string tidyRomanViewField(std::string_view field)
{
    std::string f = collapseDoubleLineEnds(std::string(trimBlanks(field)));
    if (f.size() > 1) {
        if (endsWith(f, "\r\n"))
            f.resize(f.size() - 2);
        // Tests what the first cut left: "abc\n\r\r\n" loses its CR LF, then its LF CR, and ends
        // as "abc". A lone CR LF is already empty here.
        if (endsWith(f, "\n\r"))
            f.resize(f.size() - 2);
    }
    if (f.size() < 3)
        f.clear();
    return f;
}

std::string tidyDvnViewField(std::string_view field)
{
    std::string f = collapseDoubleLineEnds(std::string(trimBlanks(field)));
    // There is no minimum length as for a Roman field: "ab" is kept here and dropped there.
    if (f.size() > 1 && endsWith(f, "\r\n"))
        f.resize(f.size() - 2);
    return f;
}

SutraView::SutraView(SutraCorpus* corpus, DetailPane* pane, QObject* parent)
    : QObject(parent), corpus_(corpus), pane_(pane)
{
    if (corpus_)
        viewSlots = corpus_->viewSlots();
    // Any change the user makes to the unlocked pane is committed at the next selection.
    if (pane_)
        connect(pane_, &DetailPane::userEdited, this, &SutraView::markPaneEdited);
}

void SutraView::bindLabels(lbl3D* refLabel, std::array<lbl3D*, 4> kaumudiLabels)
{
    // Nothing is pushed into the labels here; captions kept so far reach them with the next set
    // call.
    refLabel_ = refLabel;
    kaumudiLabels_ = kaumudiLabels;
}

ViewOptionsHost SutraView::viewOptionsHost()
{
    // The host points into this object and its callback captures this, so it must not be used
    // after the view is gone.
    ViewOptionsHost host;
    host.fieldsE = &sutraFieldsE;
    host.fieldsD = &sutraFieldsD;
    host.viewSlots = &viewSlots;
    host.hide = &hide;
    host.showSutraDetail = [this] { showSutraDetail(); };
    return host;
}

QString SutraView::refCaption() const
{
    // A bound label wins over the kept copy, so a caption changed on the label itself is the one
    // commitPane sends.
    return refLabel_ ? refLabel_->caption() : refCaption_;
}

QString SutraView::kaumudiCaption(int k) const
{
    if (k < 0 || k > 3)
        return {};
    return kaumudiLabels_[k] ? kaumudiLabels_[k]->caption() : kaumudiCaptions_[k];
}

QString SutraView::kaumudiToolTip(int k) const
{
    if (k < 0 || k > 3)
        return {};
    return kaumudiLabels_[k] ? kaumudiLabels_[k]->toolTip() : kaumudiTips_[k];
}

void SutraView::setRefCaption(const QString& caption)
{
    refCaption_ = caption;
    if (refLabel_)
        refLabel_->setCaption(caption);
}

void SutraView::setKaumudiCaption(int k, const QString& caption)
{
    if (k < 0 || k > 3)
        return;
    kaumudiCaptions_[k] = caption;
    if (kaumudiLabels_[k])
        kaumudiLabels_[k]->setCaption(caption);
}

void SutraView::setKaumudiLabel(int k, const QString& caption, const QString& tip)
{
    setKaumudiCaption(k, caption);
    kaumudiTips_[k] = tip;
    if (kaumudiLabels_[k])
        kaumudiLabels_[k]->setToolTip(tip);
}

void SutraView::markPaneEdited()
{
    // Typing cannot change a locked pane, and its layout cannot be read back into records.
    if (pane_ && !pane_->isLocked())
        paneEdited = true;
}

void SutraView::commitPane()
{
    // A locked pane is not read back, and a loadedSutra outside 1..kMaxSutras means there is no
    // record to file the text under.
    if (!corpus_ || !pane_ || pane_->isLocked() || loadedSutra < 1 || loadedSutra > kMaxSutras)
        return;
    CommitInput in;
    in.paneText = pane_->paneText();
    in.viewSlots = viewSlots;
    in.captions = corpus_->dvnViewCaptions();
    in.refCaption = captionToBytes(refCaption());
    for (int k = 0; k < 4; ++k)
        in.kaumudiCaptions[k] = captionToBytes(kaumudiCaption(k));
    in.field15 = sutraFieldsE[15];
    in.field16 = sutraFieldsE[16];
    PaneShownState shown;
    // The composer's inputs go along with the text, so that commitPaneText is told which fields
    // and switches the pane was built from.
    shown.loadedE = sutraFieldsE;
    shown.loadedD = sutraFieldsD;
    shown.hide = hide;
    if (options_)
        shown.languages = options_->languageBoxes();
    in.shown = shown;
    CommittedRecords out = commitPaneText(in);
    // Filed under loadedSutra, because selectSutra has already moved curSutra on to the new
    // number.
    corpus_->setEditedRecords(loadedSutra, std::move(out.roman), std::move(out.devanagari));
}

void SutraView::selectSutra(int n)
{
    emit hideRefEditor();
    curSutra = n;
    if (corpus_)
        viewSlots = corpus_->viewSlots();

    // Committing before the records are read also means that selecting the same sūtra again loads
    // the text just typed.
    if (paneEdited) {
        paneEdited = false;
        commitPane();
    }

    // Roman record: the edit cache, else the file.
    const std::string r = corpus_ ? corpus_->romanRecord(n) : std::string();
    loadedSutra = n;
    for (int f = 1; f <= 20; ++f)
        sutraFieldsE[f].clear();
    if (romanRecordHasReference(r)) {
        const RomanRecordFields fields = splitRomanRecord(r);
        setRefCaption(QStringLiteral("Rurire: ") + bytesToCaption(fields[0]));
        for (int f = 1; f <= 10; ++f)
            sutraFieldsE[f] = tidyRomanViewField(fields[f]);
        sutraFieldsE[15] = tidyRomanViewField(fields[15]);
        sutraFieldsE[16] = tidyRomanViewField(fields[16]);
    }

    // Commentary numbers from the reference block.
    const std::string refNumbers =
        corpus_ && n >= 1 && n <= kMaxSutras ? corpus_->sutraRefNumbers(n) : std::string();
    const std::array<const char*, 4> prefixes = {"KK: ", "SK: ", "MK: ", "LK: "};
    const std::array<const char*, 4> tips = {"Kashika: ", "Siddhanta Kaumudi: ", "Madhya Kaumudi: ", "Laghu Kaumudi: "};
    for (int k = 0; k < 4; ++k) {
        std::uint32_t number = 0;
        // Each number takes two bytes: k = 0 reads bytes 0 and 1, k = 3 reads bytes 6 and 7 and so
        // needs a block of eight. A block too short for a number leaves it 0, shown as a dash.
        if (refNumbers.size() >= static_cast<std::size_t>(2 * k + 2)) {
            number = decodeNum2(std::string_view(refNumbers).substr(2 * k, 2));
            if (k == 3)
                laghuNum = static_cast<int>(number);
        }
        setKaumudiLabel(k, QString::fromLatin1(prefixes[k]) + commentaryNumberText(number),
                        QString::fromLatin1(tips[k]) + commentaryNumberText(number));
    }
    emit labelsChanged();

    // Devanagari record.
    std::string d = corpus_ ? corpus_->dvnRecord(n) : std::string();
    for (int f = 1; f <= 20; ++f)
        sutraFieldsD[f].clear();
    if (!d.empty()) {
        // Done before the split, so no field carries a '{', which would open a group in RTF.
        for (char& c : d)
            if (c == '{')
                c = static_cast<char>(242);
        const DvnRecordFields fields = splitDvnRecord(d);
        std::string first;
        for (std::size_t i = 0; i < fields[0].size(); ++i) {
            // The step here and the one in the loop head skip both bytes of a line end, so
            // "ab\r\ncd" becomes "abcd".
            if (fields[0].compare(i, 2, "\r\n") == 0) {
                ++i;
                continue;
            }
            first += fields[0][i];
        }
        sutraFieldsD[1] = first;
        // View fields count from 1 and record fields from 0, so fields[1] goes to view field 2 and
        // fields[7] to view field 8.
        for (int f = 2; f <= 8; ++f)
            sutraFieldsD[f] = tidyDvnViewField(fields[f - 1]);
    }

    showSutraDetail();
    quoteKeyToggle = false;
    emit focusIndexList();
}

void SutraView::showSutraDetail()
{
    ++composeCount_;
    if (!pane_) {
        lastDocument_.clear();
        return;
    }
    ComposerInput in;
    in.fieldsE = sutraFieldsE;
    in.fieldsD = sutraFieldsD;
    in.viewSlots = viewSlots;
    if (corpus_) {
        in.captions = corpus_->dvnViewCaptions();
        in.rtfHeader = std::string(SutraCorpus::rtfHeader());
    }
    in.hide = hide;
    if (options_)
        in.languages = options_->languageBoxes();
    in.zoomLevel = zoomLevel;
    in.locked = pane_->isLocked();
    if (colorTable_)
        in.rtfColorTable = colorTable_();
    in.sizes = sizes;
    std::string document = composeSutraDetail(in);
    // A locked pane that still shows this very document, untouched since, is not built and laid
    // out again (start-up shows its first sūtra once more after the view switches are read); it
    // goes back to its start, as a document put in anew does.
    if (!document.empty() && document == lastDocument_ && pane_->isLocked()
        && pane_->contentChanges() == shownChanges_) {
        pane_->moveCursor(QTextCursor::Start);
        pane_->verticalScrollBar()->setValue(0);
        pane_->horizontalScrollBar()->setValue(0);
        return;
    }
    pane_->setPaneText(std::string());
    lastDocument_ = std::move(document);
    if (!lastDocument_.empty())
        pane_->setRtfText(lastDocument_);
    // Read after the pane has been filled, so the changes made here are included. A later change
    // makes the counts differ, and the next composition then rebuilds the pane even if the RTF is
    // the same.
    shownChanges_ = pane_->contentChanges();
}

} // namespace morvena
