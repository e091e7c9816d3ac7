// Selecting a sūtra from a loaded sūtra file, the detail pane's RTF reader, and the commit of an
// edited pane through the edit caches.
#include "views/sutra_view.h"

#include "corpus/sutra_corpus.h"
#include "corpus/sutra_file.h"
#include "script/display_codec.h"
#include "script/shaper.h"
#include "views/detail_pane.h"
#include "views/rtf_reader.h"
#include "views/view_options.h"

#include "rtf_plain_text.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

using namespace morvena;
using morvena::testing_support::plainTextOfRtf;

namespace {

// Builds the string from the raw value, so 178 gives exactly one byte. A literal character above
// 127 in this UTF-8 source would give two or more bytes and would not match the marks stored in
// the fields.
std::string b(int byte)
{
    return std::string(1, static_cast<char>(byte));
}

// The literals here are IAST, while records and view fields hold the bytes that iastToRoman gives.
// Stored input and expected values both go through this helper, otherwise a comparison with a
// field would fail on the accented letters.
std::string roman(const char* iast)
{
    return iastToRoman(iast);
}

// A sūtra of the fixture: its Roman view texts in view order and its Devanagari ones.
struct SampleSutra {
    std::string reference;
    // Counts from 0, whereas the view's fields count from 1: views[0] is read back as
    // sutraFieldsE[1] and views[9] as sutraFieldsE[10]. The Devanagari array is shifted in the
    // same way.
    std::array<std::string, 10> views; // Sutra … Explanation
    std::array<std::string, 8> dvnViews;
    // The four commentary numbers, in label order. Zero means no place in that commentary and is
    // shown as a dash, which is what a sample that sets none gets.
    std::array<int, 4> numbers{};
};

std::vector<SampleSutra> sampleSutras()
{
    std::vector<SampleSutra> out;
    SampleSutra s1;
    s1.reference = "1.1.001";
    s1.views[0] = roman("vṛddhirādaic");
    s1.views[1] = roman("vṛddhiḥ āt aic");
    // Mark bytes in several arrangements: 149 and 150 stand on both sides of a word, 151 and 152
    // differ at the two ends, and 153 runs to the end of the field with nothing after it. The
    // round-trip tests have to bring all of them back.
    s1.views[4] = roman("vṛddhi") + b(149) + roman("śabdaḥ") + b(149) + " " + b(150) + roman("saṃjñā") + b(150) +
                  " " + b(151) + "small" + b(152) + " normal " + b(153) + "big";
    // Two texts share this one field, each enclosed by its own byte, 178 or 179. The hidden-view
    // test relies on the 179 part being there.
    s1.views[8] = b(178) + roman("The sounds ā, ai and au are called vṛddhi.") + b(178) + b(179) +
                  roman("Les sons ā, ai et au s'appellent vṛddhi.") + b(179);
    s1.views[9] = b(178) + "A technical term\r\nover two lines." + b(178);
    // Only the first eight views have a Devanagari counterpart. View 4, with its mark bytes, is
    // left out, so this sample also covers a view that has Roman text and no Devanagari.
    for (int v = 0; v < 8; ++v)
        if (!s1.views[v].empty() && v != 4)
            s1.dvnViews[v] = convertToDvn(s1.views[v]);
    s1.numbers = {1234, 3, 0, 45};
    out.push_back(s1);

    SampleSutra s2;
    s2.reference = "1.1.002";
    s2.views[0] = roman("adeṅ guṇaḥ");
    s2.views[2] = roman("vṛddhiḥ");
    // Three line breaks in a row: the tidying pass turns the first two into one and leaves the
    // third, so two remain in sutraFieldsE[4].
    s2.views[3] = "x\r\n\r\n\r\ny";
    s2.views[5] = "ab"; // too short: dropped by the selection
    // The line break inside the Devanagari Sutra view is deliberate input: the selection must put
    // this view on one line.
    s2.dvnViews[0] = convertToDvn(s2.views[0]) + "\r\n" + convertToDvn(roman("guṇaḥ"));
    // Goes with the two-letter Roman text above, which is dropped, so view 5 reaches the pane in
    // Devanagari alone. The trailing brace checks the replacement by byte 242.
    s2.dvnViews[5] = convertToDvn(roman("guṇa")) + "{";
    s2.views[8] = b(180) + roman("Die Laute a, e und o heißen guṇa.") + b(180) + b(181) + roman("kannaḍa bhāṣe") + b(181);
    out.push_back(s2);

    SampleSutra s3;
    s3.reference = "1.1.003";
    s3.views[0] = roman("iko guṇavṛddhī");
    // The dash and colon sit inside ordinary text and must come back from a commit as text. The
    // typing test also edits this view, which it finds by its first two words.
    s3.views[7] = roman("laghu text -: not a separator here");
    out.push_back(s3);
    return out;
}

std::string romanRecordOf(const SampleSutra& s)
{
    // Slot 0 is the reference, slots 1 to 10 the views and slot 11 the packed commentary numbers.
    RomanRecordFields f;
    f[0] = s.reference;
    for (int v = 0; v < 10; ++v)
        f[v + 1] = s.views[v]; // version 12: the slots follow the view order
    f[11] = encodeKaumudiNumbers({static_cast<std::uint32_t>(s.numbers[0]), static_cast<std::uint32_t>(s.numbers[1]),
                                  static_cast<std::uint32_t>(s.numbers[2]), static_cast<std::uint32_t>(s.numbers[3])});
    return joinRomanRecord(f);
}

std::string dvnRecordOf(const SampleSutra& s)
{
    bool any = false;
    DvnRecordFields f;
    for (int v = 0; v < 8; ++v) {
        f[v] = s.dvnViews[v];
        any = any || !f[v].empty();
    }
    // A sūtra with no Devanagari at all, such as the third sample, gets an empty string and not a
    // record made of eight empty fields.
    return any ? joinDvnRecord(f) : std::string();
}

// The text the pane shows, paragraphs joined by line feeds.
QString shownText(const QTextDocument* doc)
{
    // A block's text does not include its paragraph separator, so the line feed is added here,
    // before each block but the first. Empty paragraphs therefore still show up as empty lines.
    QString out;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block != doc->begin())
            out += QLatin1Char('\n');
        out += block.text();
    }
    return out;
}

class SutraViewTest : public ::testing::Test {
protected:
    // Sets only the fields, slots and captions and leaves the header, zoom and lock at their
    // ComposerInput defaults. Within one corpus, two results can then differ only if the fields
    // differ in a way the composer shows.
    std::string lockedDocument(const SutraFields& e, const SutraFields& d) const
    {
        ComposerInput in;
        in.fieldsE = e;
        in.fieldsD = d;
        in.viewSlots = corpus.viewSlots();
        in.captions = corpus.dvnViewCaptions();
        return composeSutraDetail(in);
    }

    // Writes the samples to a real file and opens it, so the tests go through the same reading
    // path as a stored corpus. Sūtra numbers follow the order of the pairs and start at 1:
    // samples[0] is sūtra 1. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        samples = sampleSutras();
        std::vector<SutraRecordPair> pairs;
        for (const SampleSutra& s : samples)
            pairs.push_back({romanRecordOf(s), dvnRecordOf(s)});
        std::string bytes, error;
        ASSERT_TRUE(buildSutraFileBytes(pairs, 12, kDefaultHdrByte8, bytes, &error)) << error;
        const std::string path = dir.filePath(QStringLiteral("sutra.pni")).toStdString();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the corpus opens the path. Binary mode keeps the CR LF pairs and high bytes
        // unchanged on every platform.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        LoadOptions options;
        options.loadWordIndex = false;
        ASSERT_TRUE(corpus.open(path).ok());

        pane = std::make_unique<DetailPane>();
        // Tests start with a locked pane; those that commit edits unlock it first.
        pane->setLocked(true);
        view = std::make_unique<SutraView>(&corpus, pane.get());
        // The settings file lives in the test's own temporary directory, so hiding a view in one
        // test cannot affect another.
        viewOptions = std::make_unique<ViewOptions>(view->viewOptionsHost(),
                                                    std::make_unique<ViewOptionsStore>(dir.filePath("view.ini")));
        view->setViewOptions(viewOptions.get());
    }

    // Order matters: members are destroyed from the last to the first. The options go before the
    // view they were built on, the view before the pane and corpus it points to, and the directory
    // last.
    QTemporaryDir dir;
    std::vector<SampleSutra> samples;
    SutraCorpus corpus;
    std::unique_ptr<DetailPane> pane;
    std::unique_ptr<SutraView> view;
    std::unique_ptr<ViewOptions> viewOptions;
};

TEST(SelectionFields, ViewTextsAreTidiedAsTheyAreRead)
{
    struct Case {
        std::string stored;
        std::string roman; // as a Roman view field
        std::string dvn;   // as a Devanagari view field 2 to 8
    };
    const Case cases[] = {
        {"abc\r\n", "abc", "abc"},
        {"  abc  ", "abc", "abc"},
        {"ab", "", "ab"}, // too short for a Roman view, kept in Devanagari
        {"a\r\n", "", "a"},
        {"x\r\n\r\n\r\ny", "x\r\n\r\ny", "x\r\n\r\ny"}, // one pass of CR LF CR LF -> CR LF
        {"abc\n\r\r\n", "abc", "abc\n\r"},                // Roman: CR LF, then LF CR
        {"\r\n", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // PrintToString writes control characters as escapes, so a failing case shows its CR and
        // LF.
        EXPECT_EQ(tidyRomanViewField(c.stored), c.roman) << testing::PrintToString(c.stored);
        EXPECT_EQ(tidyDvnViewField(c.stored), c.dvn) << testing::PrintToString(c.stored);
    }
}

TEST_F(SutraViewTest, SelectionFillsFieldsAndLabels)
{
    view->selectSutra(1);
    EXPECT_EQ(view->curSutra, 1);
    EXPECT_EQ(view->loadedSutra, 1);
    EXPECT_EQ(view->refCaption(), QStringLiteral("Rurire: 1.1.001"));
    EXPECT_EQ(view->kaumudiCaption(0), QStringLiteral("KK: 1234"));
    EXPECT_EQ(view->kaumudiToolTip(0), QStringLiteral("Kashika: 1234"));
    EXPECT_EQ(view->kaumudiCaption(1), QStringLiteral("SK: 3"));
    EXPECT_EQ(view->kaumudiCaption(2), QStringLiteral("MK: \u2013")); // 0: no place in that commentary
    EXPECT_EQ(view->kaumudiToolTip(3), QStringLiteral("Laghu Kaumudi: 45"));
    EXPECT_EQ(view->laghuNum, 45);
    EXPECT_EQ(view->sutraFieldsE[1], samples[0].views[0]);
    EXPECT_EQ(view->sutraFieldsD[1], samples[0].dvnViews[0]);
    // One selection composes the document exactly once; attaching the options in SetUp must not
    // add to the count.
    EXPECT_EQ(view->composeCount(), 1);

    view->selectSutra(2);
    EXPECT_EQ(view->sutraFieldsE[4], "x\r\n\r\ny"); // one pass of CR LF CR LF -> CR LF
    EXPECT_TRUE(view->sutraFieldsE[6].empty());      // "ab" is too short for a Roman view
    EXPECT_EQ(view->sutraFieldsD[6], convertToDvn(roman("guṇa")) + b(242)); // "{" becomes byte 242
    EXPECT_EQ(view->sutraFieldsD[1].find("\r\n"), std::string::npos); // the Sutra view on one line
    EXPECT_EQ(view->kaumudiCaption(0), QStringLiteral("KK: \u2013"));
}

TEST_F(SutraViewTest, NumberOutsideTheFileEmptiesEverything)
{
    // Fills the fields, labels and pane first, so that the checks below prove they were cleared
    // and not merely never set.
    view->selectSutra(1);
    view->selectSutra(4501);
    EXPECT_EQ(view->curSutra, 4501);
    EXPECT_EQ(view->loadedSutra, 4501);
    EXPECT_EQ(view->refCaption(), QStringLiteral("Rurire: 1.1.001")); // keeps its caption
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(view->kaumudiCaption(k).endsWith(QStringLiteral(": \u2013")));
    for (int f = 1; f <= 20; ++f) {
        EXPECT_TRUE(view->sutraFieldsE[f].empty());
        EXPECT_TRUE(view->sutraFieldsD[f].empty());
    }
    EXPECT_TRUE(pane->document()->isEmpty());
}

TEST_F(SutraViewTest, LockedPaneIsNeverCommitted)
{
    view->selectSutra(1);
    // On a locked pane this call must leave the flag unset. The direct assignment below goes
    // around that guard, and the next selection must then drop the flag without writing either
    // record.
    view->markPaneEdited();
    EXPECT_FALSE(view->paneEdited);
    view->paneEdited = true; // as a key handler of the old kind would
    view->selectSutra(2);
    EXPECT_FALSE(view->paneEdited);
    EXPECT_TRUE(corpus.editedRecE(1).empty());
    EXPECT_TRUE(corpus.editedRecD(1).empty());
}

TEST_F(SutraViewTest, ReaderShowsTheFieldsAndReadsBackTheComposedText)
{
    for (bool locked : {true, false}) {
        pane->setLocked(locked);
        for (int zoom : {1, 3, 5}) {
            // Set before the selection, because selecting is what composes the document at the
            // current zoom.
            view->zoomLevel = zoom;
            for (int n = 1; n <= static_cast<int>(samples.size()); ++n) {
                view->selectSutra(n);
                // The composed document, read back byte for byte.
                ComposerInput in;
                in.fieldsE = view->sutraFieldsE;
                in.fieldsD = view->sutraFieldsD;
                in.viewSlots = corpus.viewSlots();
                in.captions = corpus.dvnViewCaptions();
                in.rtfHeader = std::string(SutraCorpus::rtfHeader());
                in.zoomLevel = zoom;
                in.locked = locked;
                const std::string rtf = composeSutraDetail(in);
                // Compares the pane's own reader with the separate one from the test support code,
                // on input composed here from the view's fields. The loops run this for both lock
                // states, three zooms and three samples, 18 times in all.
                EXPECT_EQ(pane->paneText(), plainTextOfRtf(rtf)) << "sutra " << n << " zoom " << zoom;

                const QString shown = shownText(pane->document());
                const SampleSutra& s = samples[n - 1];
                EXPECT_TRUE(shown.contains(QString::fromStdString(romanToIast(s.views[0])))) << n;
                // The selection removes line breaks from this view, so the expected text must lose
                // them too. For sample 2 the two converted pieces then follow each other directly.
                std::string dvnSutra = s.dvnViews[0];
                std::erase(dvnSutra, '\r');
                std::erase(dvnSutra, '\n');
                if (!dvnSutra.empty()) {
                    EXPECT_TRUE(shown.contains(QString::fromStdString(dvnGlyphsToUnicode(dvnSutra)))) << n;
                }
                // U+FFFD is the Unicode replacement character; finding it would mean some byte was
                // not turned into a proper letter.
                EXPECT_FALSE(shown.contains(QChar(0xFFFD))) << n;
            }
        }
    }
    // IAST letters appear as such, not as the bytes that hold them.
    view->selectSutra(1);
    EXPECT_TRUE(shownText(pane->document()).contains(QStringLiteral("vṛddhirādaic")));
    EXPECT_TRUE(shownText(pane->document()).contains(QStringLiteral("वृद्धिरादैच्")));
}

// Showing a sūtra again ends as a pane given the document anew would be: at its start, nothing
// selected, scrolled to the top, holding exactly the composed document, whatever happened to the
// pane or the view in between. Only a locked pane left untouched keeps its document as it is.
TEST_F(SutraViewTest, ShowingTheShownSutraAgainEndsAsANewDocument)
{
    struct Case {
        const char* name;
        std::function<void()> between;
        // Whether the pane's change counter is expected to move when the sūtra is selected again.
        bool rebuilt;
    };
    const Case cases[] = {
        {"nothing but scrolling and selecting", [] {}, false},
        {"other text put in", [&] { pane->setPaneText("other text"); }, true},
        {"a format changed", [&] {
             // Selects the whole document and changes only its weight. The text stays the same, so
             // comparing text alone would not notice that the pane needs rebuilding.
             QTextCursor c(pane->document());
             c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             c.mergeCharFormat(bold);
         }, true},
        {"a view hidden", [&] { view->hide.hideRoman(View::Explanation) = true; }, true},
        {"the pane unlocked", [&] { pane->setLocked(false); }, true},
    };
    // A small, visible pane makes the text overflow, which the scroll checks need.
    pane->resize(220, 90);
    pane->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case did to the lock and the hide flags. Going through sūtra 2
        // then makes sūtra 1 a real change of selection, so each case starts from a freshly shown
        // document.
        pane->setLocked(true);
        view->hide = ViewHideFlags{};
        view->selectSutra(2);
        view->selectSutra(1);
        ASSERT_GT(pane->verticalScrollBar()->maximum(), 0) << "the fixture's sūtra must need scrolling";
        pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
        QTextCursor selection(pane->document());
        selection.setPosition(3);
        selection.setPosition(9, QTextCursor::KeepAnchor);
        pane->setTextCursor(selection);
        c.between();
        // Read after the case's own action, so that only changes made by the selection below are
        // counted.
        const int changes = pane->contentChanges();

        view->selectSutra(1);
        // The reference is a new pane with the same lock state and the same RTF. Comparing HTML
        // covers the formats as well as the text, which is what catches the bold case.
        DetailPane fresh;
        fresh.setLocked(pane->isLocked());
        fresh.setRtfText(view->lastDocument());
        EXPECT_EQ(pane->document()->toHtml(), fresh.document()->toHtml());
        EXPECT_EQ(pane->paneText(), fresh.paneText());
        EXPECT_EQ(pane->textCursor().position(), 0);
        EXPECT_FALSE(pane->textCursor().hasSelection());
        EXPECT_EQ(pane->verticalScrollBar()->value(), 0);
        EXPECT_EQ(pane->contentChanges() != changes, c.rebuilt);
    }
}

TEST_F(SutraViewTest, EditableRoundTripIsStableAfterOneCycle)
{
    pane->setLocked(false);
    const int count = static_cast<int>(samples.size());
    // Selects sūtra n, marks it edited and moves to a neighbour, since the commit happens on
    // leaving. The neighbour is 2 for sūtra 1 and otherwise 1. Returns both records from the edit
    // caches.
    auto cycle = [&](int n) {
        view->selectSutra(n);
        view->paneEdited = true;
        view->selectSutra(n == 1 ? 2 : 1); // commits sūtra n
        // Makes sure the neighbour now in the pane is not taken for edited when the next selection
        // leaves it.
        view->paneEdited = false;
        return std::pair{corpus.editedRecE(n), corpus.editedRecD(n)};
    };
    for (int n = 1; n <= count; ++n) {
        view->selectSutra(n);
        // These must be copies, because every later selection overwrites the view's fields.
        const SutraFields originalE = view->sutraFieldsE;
        const SutraFields originalD = view->sutraFieldsD;
        const QString originalLabel = view->kaumudiCaption(0);

        const auto first = cycle(n);
        // Without this check, two commits that wrote nothing would compare equal and the test
        // would pass.
        ASSERT_FALSE(first.first.empty()) << n;
        const auto second = cycle(n);
        // The first commit may store a text in a different form from the file's, so it is not
        // compared with the original. From then on the record must stay the same byte for byte.
        EXPECT_EQ(second.first, first.first) << "Roman record of sutra " << n;
        EXPECT_EQ(second.second, first.second) << "Devanagari record of sutra " << n;

        // Nothing the pane showed was lost on the way: the pane reads as before.
        view->selectSutra(n);
        EXPECT_EQ(view->kaumudiCaption(0), originalLabel);
        // Compares composed documents and not raw fields: a commit may change how a text is stored
        // as long as the pane shows the same.
        EXPECT_EQ(lockedDocument(view->sutraFieldsE, view->sutraFieldsD), lockedDocument(originalE, originalD))
            << "sutra " << n;
    }
}

TEST_F(SutraViewTest, HiddenViewsSurviveACommit)
{
    pane->setLocked(false);
    // Both boxes are cleared before the selection, so the composed pane lacks these texts. The
    // commit cannot read them from the pane and must still keep them.
    viewOptions->options()->box(QStringLiteral("ckViewKashika"))->setChecked(false);
    viewOptions->options()->ckViewTrans[1]->setChecked(false);
    view->selectSutra(1);
    const SutraFields originalE = view->sutraFieldsE;
    view->paneEdited = true;
    view->selectSutra(2);
    view->selectSutra(1);
    EXPECT_EQ(view->sutraFieldsE[5], originalE[5]);
    // Field 9 holds several translations together, so this looks for the mark of the hidden one,
    // byte 179, which must still be in the shared field.
    EXPECT_NE(view->sutraFieldsE[9].find(b(179)), std::string::npos);
}

TEST_F(SutraViewTest, TypedTextReachesTheEditCache)
{
    pane->setLocked(false);
    view->selectSutra(3);
    QTextCursor c(pane->document());
    ASSERT_TRUE(pane->document()->find(QStringLiteral("laghu text")).hasSelection());
    // The cursor returned by find has the match selected, so inserting replaces those words and
    // the field then starts with the typed letters.
    c = pane->document()->find(QStringLiteral("laghu text"));
    c.insertText(QStringLiteral("ṛṣi"));
    // The flag is not set by hand here: the change to the document itself must raise it.
    EXPECT_TRUE(view->paneEdited);
    view->selectSutra(1);
    view->selectSutra(3);
    // Three letters are three bytes in the Roman encoding, so the first three bytes are the whole
    // typed word.
    EXPECT_EQ(view->sutraFieldsE[8].substr(0, 3), roman("ṛṣi"));
}

} // namespace

namespace {

// The edit round trip over every sūtra of the sample corpus, when the build has one.
TEST(SampleCorpusRoundTrip, EditedPaneCommitsStablyAndLosesNothing)
{
    const std::filesystem::path file = std::filesystem::path(MORVENA_BIN_DIR) / "sutra.pni";
    // The sample corpus is optional, so a build without it reports a skipped test and not a
    // failure.
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "no sample corpus in " << MORVENA_BIN_DIR;
    SutraCorpus corpus;
    LoadOptions options;
    // The round trip does not use the word index, so it is not loaded.
    options.loadWordIndex = false;
    ASSERT_TRUE(loadSutraFile(corpus, file, options).ok());
    DetailPane pane;
    pane.setLocked(false);
    SutraView view(&corpus, &pane);
    // Captures by reference and composes whatever sūtra the view holds at the time of the call, so
    // the right one must be selected first.
    auto lockedDocument = [&] {
        ComposerInput in;
        in.fieldsE = view.sutraFieldsE;
        in.fieldsD = view.sutraFieldsD;
        in.viewSlots = corpus.viewSlots();
        in.captions = corpus.dvnViewCaptions();
        return composeSutraDetail(in);
    };
    const int count = corpus.sutraCount();
    // Each cycle needs a second sūtra to move to, as leaving is what commits.
    ASSERT_GT(count, 1);
    auto cycle = [&](int n) {
        view.selectSutra(n);
        view.paneEdited = true;
        view.selectSutra(n == 1 ? 2 : 1);
        view.paneEdited = false;
        return std::pair{corpus.editedRecE(n), corpus.editedRecD(n)};
    };
    for (int n = 1; n <= count; ++n) {
        view.selectSutra(n);
        const std::string before = lockedDocument();
        const auto first = cycle(n);
        const auto second = cycle(n);
        EXPECT_EQ(second.first, first.first) << "Roman record of sutra " << n;
        EXPECT_EQ(second.second, first.second) << "Devanagari record of sutra " << n;
        view.selectSutra(n);
        EXPECT_EQ(lockedDocument(), before) << "sutra " << n;
    }
}

} // namespace

namespace {

// A file of the older layout (AnuVritti in slot 8): an edited pane goes back into the same slots,
// so the sūtra reads as before once re-selected.
TEST(OlderFileRoundTrip, EditsKeepEachTextUnderItsView)
{
    QTemporaryDir dir;
    // Default-constructed slots describe the older layout; the check after opening confirms that
    // the corpus arrived at the same ones.
    const ViewSlots older{};
    RomanRecordFields f;
    f[0] = "1.1.003";
    // The Roman record has the reference in slot 0, so view slots index it directly. The
    // Devanagari record has no such first field, which is why its indexes below are one lower.
    f[older.idxSutra] = roman("iko guṇavṛddhī");
    f[older.idxAnuVritti] = roman("vṛddhiḥ guṇaḥ");
    f[older.idxVartika] = roman("vārttika text");
    f[older.idxExplanation] = "An explanation.";
    f[11] = encodeKaumudiNumbers({3, 0, 0, 0});
    DvnRecordFields d;
    d[older.idxSutra - 1] = convertToDvn(roman("iko guṇavṛddhī"));
    d[older.idxAnuVritti - 1] = convertToDvn(roman("vṛddhiḥ guṇaḥ"));
    // The second sūtra repeats the Roman record without Devanagari. It is there to give the view
    // somewhere to go, so that leaving sūtra 1 commits it.
    std::vector<SutraRecordPair> pairs = {{joinRomanRecord(f), joinDvnRecord(d)}, {joinRomanRecord(f), ""}};
    std::string bytes, error;
    ASSERT_TRUE(buildSutraFileBytes(pairs, 11, kDefaultHdrByte8, bytes, &error)) << error;
    const std::string path = dir.filePath(QStringLiteral("sutra.pni")).toStdString();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    SutraCorpus corpus;
    ASSERT_TRUE(corpus.open(path).ok());
    // If the file had opened with another layout, the rest would say nothing about older files, so
    // the test stops here.
    ASSERT_EQ(corpus.viewSlots(), older);

    DetailPane pane;
    pane.setLocked(false);
    SutraView view(&corpus, &pane);
    view.selectSutra(1);
    const SutraFields beforeE = view.sutraFieldsE;
    const SutraFields beforeD = view.sutraFieldsD;
    view.paneEdited = true;
    view.selectSutra(2);
    ASSERT_FALSE(corpus.editedRecE(1).empty());
    view.selectSutra(1);
    // Raw fields are compared slot by slot, which is stricter than comparing composed documents: a
    // text that moved to another slot fails under the number of the slot it left.
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(view.sutraFieldsE[slot], beforeE[slot]) << "Roman slot " << slot;
    for (int slot = 1; slot <= 8; ++slot)
        EXPECT_EQ(view.sutraFieldsD[slot], beforeD[slot]) << "Devanagari slot " << slot;
}

} // namespace
