// The reader of the program's RTF into a QTextDocument, and the detail pane around it.
#include "views/rtf_reader.h"
#include "lexicon/lexicon_table.h" // trimBlanks

#include "corpus/sutra_corpus.h"
#include "script/display_codec.h"
#include "views/detail_pane.h"
#include "browse/sutra_composer.h"
#include "views/sutra_view.h"

#include "rtf_plain_text.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QPainter>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <filesystem>

using namespace morvena;

namespace {

const std::string kHead = std::string(kDetailRtfHeader) + std::string(kDefaultRtfColorTable);

std::vector<QTextFragment> fragments(const QTextDocument& doc)
{
    std::vector<QTextFragment> out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            out.push_back(it.fragment());
    return out;
}

TEST(RtfReader, FontsColoursAndParagraphs)
{
    QTextDocument doc;
    readRtfIntoDocument(&doc, kHead + "\\pard\\fi-284\\li426\\ri130\\tx850\\cf1\\f3\\'a7\\tab\\f0\\fs24 \\cf1\\ul Sutra"
                                      "\\par\\plain\\cf0\\ulnone\r\n\\pard\\li426\\ri130\\tx850\\f1\\fs26 v\\'f8ddhi"
                                      "{\\b b}\\par\r\n}");
    ASSERT_EQ(doc.blockCount(), 3);
    const QTextBlock heading = doc.begin();
    EXPECT_EQ(heading.text(), QStringLiteral("\u25AA\tSutra"));
    EXPECT_DOUBLE_EQ(heading.blockFormat().leftMargin(), 426 / 15.0);
    EXPECT_DOUBLE_EQ(heading.blockFormat().textIndent(), -284 / 15.0);
    ASSERT_EQ(heading.blockFormat().tabPositions().size(), 1);
    const auto frags = fragments(doc);
    ASSERT_GE(frags.size(), 4u);
    EXPECT_EQ(frags[1].text(), QStringLiteral("Sutra"));
    EXPECT_TRUE(frags[1].charFormat().fontUnderline());
    EXPECT_EQ(frags[1].charFormat().foreground().color(), QColor(125, 0, 0));
    EXPECT_DOUBLE_EQ(frags[1].charFormat().fontPointSize(), 12.0);
    EXPECT_EQ(frags[2].text(), QStringLiteral("vṛddhi"));
    EXPECT_EQ(frags[2].charFormat().foreground().color(), QColor(0, 0, 0));
    EXPECT_DOUBLE_EQ(frags[2].charFormat().fontPointSize(), 13.0);
    EXPECT_TRUE(frags[2].charFormat().fontFamilies().toStringList().contains(QStringLiteral("Noto Serif")));
    EXPECT_EQ(frags[3].text(), QStringLiteral("b"));
    EXPECT_EQ(frags[3].charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(documentBytes(&doc), "\xA7\tSutra\r\nv\xF8" "ddhib\r\n");
}

TEST(RtfReader, ReadOnlyDocumentShowsTheSameTextWithoutKeepingBytes)
{
    // The search report is read without source bytes: the text and formatting on screen must be the
    // same, and its runs must carry no bytes (so equal formats are shared).
    const std::string rtf = kHead + "\\pard\\li426\\f1\\fs26 v\\'f8ddhi {\\b\\cf1 b}\\par\r\n"
                                    "\\pard\\f2\\fs28 \\'a0x\\par\r\n}";
    QTextDocument kept, readOnly;
    readRtfIntoDocument(&kept, rtf);
    RtfReadOptions options;
    options.keepSourceBytes = false;
    readRtfIntoDocument(&readOnly, rtf, options);
    EXPECT_EQ(readOnly.toPlainText(), kept.toPlainText());
    const auto a = fragments(kept);
    const auto b = fragments(readOnly);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].text(), a[i].text());
        EXPECT_EQ(b[i].charFormat().fontWeight(), a[i].charFormat().fontWeight());
        EXPECT_EQ(b[i].charFormat().foreground(), a[i].charFormat().foreground());
        EXPECT_FALSE(b[i].charFormat().hasProperty(rtfprop::kSourceBytes));
        EXPECT_TRUE(a[i].charFormat().hasProperty(rtfprop::kSourceBytes));
    }
}

// Paragraphs and runs that come back to an earlier look, or change one property of it, each get
// the look their own control words give.
TEST(RtfReader, RepeatedAndChangedLooksEachReadAsWritten)
{
    QTextDocument doc;
    readRtfIntoDocument(&doc, kHead + "\\pard\\li300\\tx720\\f1\\fs26 a\\par\r\n"
                                      "\\pard\\li600\\tx720\\f1\\fs26 b{\\b c}\\par\r\n"
                                      "\\pard\\li300\\tx720\\f1\\fs26 d{\\cf2 e}{\\b f}\\par\r\n"
                                      "\\pard\\li300\\tx720\\tx1440\\f1\\fs28 g{\\cf2 h}\\par\r\n"
                                      "\\pard\\f1\\fs26 i\\par\r\n}");
    struct Block {
        double left;
        int tabs;
    };
    const Block blocks[] = {{20, 1}, {40, 1}, {20, 1}, {20, 2}, {0, 0}};
    QTextBlock block = doc.begin();
    for (const Block& want : blocks) {
        ASSERT_TRUE(block.isValid());
        EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), want.left) << block.text().toStdString();
        EXPECT_EQ(block.blockFormat().tabPositions().size(), want.tabs) << block.text().toStdString();
        block = block.next();
    }
    struct Run {
        const char* text;
        bool bold;
        QColor colour;
        double points;
    };
    const Run runs[] = {{"a", false, Qt::black, 13}, {"b", false, Qt::black, 13}, {"c", true, Qt::black, 13},
                        {"d", false, Qt::black, 13}, {"e", false, QColor(0, 0, 125), 13},
                        {"f", true, Qt::black, 13},  {"g", false, Qt::black, 14},
                        {"h", false, QColor(0, 0, 125), 14}, {"i", false, Qt::black, 13}};
    const auto frags = fragments(doc);
    ASSERT_EQ(frags.size(), std::size(runs));
    for (std::size_t i = 0; i < frags.size(); ++i) {
        const QTextCharFormat f = frags[i].charFormat();
        EXPECT_EQ(frags[i].text(), QString::fromLatin1(runs[i].text));
        EXPECT_EQ(f.fontWeight() == QFont::Bold, runs[i].bold) << runs[i].text;
        EXPECT_EQ(f.foreground().color(), runs[i].colour) << runs[i].text;
        EXPECT_DOUBLE_EQ(f.fontPointSize(), runs[i].points) << runs[i].text;
    }
}

TEST(RtfReader, ToleratesWhatItDoesNotKnow)
{
    struct Case {
        const char* name;
        std::string rtf;
        std::string bytes;
    };
    const Case cases[] = {
        {"unknown words", "{\\rtf1\\foo\\bar12 a\\unknownword-3 b}", "ab"},
        {"ignorable destination", "{\\rtf1{\\*\\generator x;}a}", "a"},
        {"unbalanced close", "{\\rtf1 a}}}b", "ab"},
        {"unclosed groups", "{\\rtf1{\\b a{\\i b", "ab"},
        {"broken escape", "{\\rtf1 a\\'zzb\\'4", "azzb4"},
        {"escaped braces and backslash", "{\\rtf1 \\{x\\}\\\\}", "{x}\\"},
        {"no break space", "{\\rtf1 a\\~b\\'a0c}", "a\xA0" "b\xA0" "c"},
        {"trailing backslash", "{\\rtf1 a\\", "a"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        readRtfIntoDocument(&doc, c.rtf);
        EXPECT_EQ(documentBytes(&doc), c.bytes) << c.name;
    }
}

// Documents built to cost far more than their size: huge numbers, thousands of tab stops carried
// into every group and paragraph, nesting deeper than any document the program writes.
TEST(RtfReader, HostileDocumentsStayWithinBounds)
{
    {
        QTextDocument doc;
        readRtfIntoDocument(&doc, "{\\rtf1\\f0\\fs99999999999\\li99999999\\fi-99999999\\tx99999999 Wa\\par}");
        const auto frags = fragments(doc);
        ASSERT_FALSE(frags.empty());
        EXPECT_LE(frags[0].charFormat().fontPointSize(), 1638.0);
        EXPECT_LE(doc.begin().blockFormat().leftMargin(), 31680 / 15.0);
        EXPECT_GE(doc.begin().blockFormat().textIndent(), -31680 / 15.0);
        doc.setTextWidth(300);
        QImage img(300, 200, QImage::Format_RGB32);
        QPainter p(&img);
        doc.drawContents(&p, QRectF(0, 0, 300, 200));
        EXPECT_EQ(documentBytes(&doc), "Wa\r\n");
    }
    {
        // 20,000 tab stops, then 2,000 groups and 2,000 paragraphs that would each copy them.
        std::string rtf = "{\\rtf1 ";
        for (int i = 0; i < 20000; ++i)
            rtf += "\\tx" + std::to_string(100 + i);
        for (int i = 0; i < 2000; ++i)
            rtf += "{a\\par}";
        QTextDocument doc;
        readRtfIntoDocument(&doc, rtf);
        EXPECT_EQ(doc.blockCount(), 2001);
        EXPECT_LE(doc.begin().blockFormat().tabPositions().size(), 64);
    }
    {
        // Nesting a hundred thousand deep: the text keeps its order and the formatting of the
        // outermost groups comes back when they close.
        const std::string open(100000, '{');
        const std::string close(100000, '}');
        QTextDocument doc;
        readRtfIntoDocument(&doc, "{\\rtf1 x" + open + "\\b a" + close + "b}");
        EXPECT_EQ(documentBytes(&doc), "xab");
        const auto frags = fragments(doc);
        ASSERT_FALSE(frags.empty());
        EXPECT_EQ(frags.back().text(), QStringLiteral("b"));
        EXPECT_NE(frags.back().charFormat().fontWeight(), QFont::Bold);
    }
}

TEST(RtfReader, SymbolsBeforeDevanagariKeepTheirGlyphs)
{
    // A bullet before a Devanagari heading and a marker before a Devanagari line, each at a size
    // no other test uses, so that this is the first time the symbol font is asked for at it.
    for (const char* rtf : {"\\pard\\cf1\\f3\\fs71\\'a7\\tab\\f2\\fs28 \\cf1\\ul k\\'f2p\\par}",
                            "\\par\\plain\\f3\\fs73\\cf2 q\\f2\\fs28\\cf0\\'a0 k\\'f2p\\par}"}) {
        QTextDocument doc;
        readRtfIntoDocument(&doc, kHead + rtf);
        doc.setTextWidth(400);
        (void)doc.documentLayout()->documentSize();
        int symbols = 0;
        for (const QTextFragment& frag : fragments(doc)) {
            if (frag.charFormat().property(rtfprop::kFontKind).toInt() != static_cast<int>(RtfFontKind::Symbol) ||
                frag.text().trimmed().isEmpty())
                continue;
            for (const QGlyphRun& run : frag.glyphRuns()) {
                ++symbols;
                EXPECT_TRUE(run.rawFont().supportsCharacter(frag.text().at(0)))
                    << rtf << ": " << run.rawFont().familyName().toStdString() << " has no "
                    << frag.text().toStdString();
            }
        }
        EXPECT_GT(symbols, 0) << rtf;
    }
}

TEST(RtfReader, DevanagariRunsDecodeWholeAndReadBackByteForByte)
{
    // Glyph bytes of the Sutra caption: a run shows as Unicode in logical order.
    const std::string caption = "\x6B\xF2\x70\x24\xF2\x62";
    QTextDocument doc;
    readRtfIntoDocument(&doc, kHead + "\\f2\\fs28 k\\'f2p$\\'f2b\\f1  x\\par}");
    const auto frags = fragments(doc);
    ASSERT_GE(frags.size(), 2u);
    EXPECT_EQ(frags[0].text(), QString::fromStdString(dvnGlyphsToUnicode(caption)));
    EXPECT_TRUE(frags[0].charFormat().fontFamilies().toStringList().contains(QStringLiteral("Noto Serif Devanagari")));
    EXPECT_EQ(documentBytes(&doc), caption + " x\r\n");
}

TEST(RtfReader, TypedTextIsEncodedBack)
{
    QTextDocument doc;
    readRtfIntoDocument(&doc, kHead + "\\f1\\fs26 ab\\par}");
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText(QStringLiteral("ṛ\u00A0"));
    EXPECT_EQ(documentBytes(&doc), "ab\xF8\xA0\r\n");
}

TEST(RtfReader, SizeAndLanguageMarksShowAsNothingAndReadBack)
{
    // English and French parts, a smaller and a larger step: the marks are in the text but not
    // on the screen, nor in what the user copies.
    const std::string marked = "\\f1\\fs26 A\\'b2en\\'b2 \\'b3fr\\'b3 x\\'97y\\'99z\\'98 \\'b4de\\'b4\\'b5kn\\'b5\\par}";
    const std::string plain = "\\f1\\fs26 Aen fr xyz dekn\\par}";
    DetailPane pane;
    pane.resize(400, 120);
    pane.setRtfText(kHead + marked);
    EXPECT_EQ(pane.paneText(), "A\xB2" "en\xB2 \xB3" "fr\xB3 x\x97y\x99z\x98 \xB4" "de\xB4\xB5kn\xB5\r\n");
    EXPECT_EQ(withoutViewMarks(pane.toPlainText()).trimmed(), QStringLiteral("Aen fr xyz dekn"));
    for (QChar c : pane.toPlainText())
        EXPECT_FALSE(QString::fromUtf8("\u00B2\u00B3\u00B4\u00B5\u2014\u02DC\u2122").contains(c)) << int(c.unicode());

    // What the screen shows is what the text without the marks shows.
    DetailPane bare;
    bare.resize(400, 120);
    bare.setRtfText(kHead + plain);
    EXPECT_EQ(pane.grab().toImage(), bare.grab().toImage());

    pane.selectAll();
    pane.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), QStringLiteral("Aen fr xyz dekn"));

    // Text typed beside a mark keeps the mark's byte.
    QTextCursor c(pane.document());
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText(QStringLiteral("ā"));
    EXPECT_EQ(pane.paneText(), "A\xB2" "en\xB2 \xB3" "fr\xB3 x\x97y\x99z\x98 \xB4" "de\xB4\xB5kn\xB5\xE1\r\n");
}

TEST(DetailPane, LockedPaneReportsNoEdits)
{
    DetailPane pane;
    QSignalSpy spy(&pane, &DetailPane::userEdited);
    pane.setRtfText(kHead + "\\f1 abc\\par}");
    EXPECT_EQ(spy.count(), 0); // loading is no edit
    pane.setLocked(true);
    EXPECT_TRUE(pane.isReadOnly());
    QTextCursor(pane.document()).insertText(QStringLiteral("x"));
    EXPECT_EQ(spy.count(), 0);
    pane.setLocked(false);
    QTextCursor(pane.document()).insertText(QStringLiteral("y"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(pane.paneText().substr(0, 2), "yx");
}

// The pieces of a stored view text that the pane shows as one run each: the text between line
// ends and markup bytes, without the blanks at its ends.
std::vector<std::string> shownPieces(const std::string& field, bool devanagari)
{
    std::vector<std::string> out;
    std::string piece;
    auto flush = [&] {
        const std::string t(trimBlanks(piece));
        if (!t.empty())
            out.push_back(t);
        piece.clear();
    };
    for (char c : field) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\r' || c == '\n' || b == markup::kSpanSmaller || b == markup::kSpanLarger ||
            (b >= markup::kBold && b <= markup::kStepLarger) || (!devanagari && isViewMarkByte(b))) {
            flush();
            continue;
        }
        piece += c;
    }
    flush();
    return out;
}

// The text of the pane's paragraphs; unlike toPlainText(), it keeps U+00A0.
QString paragraphsOf(const QTextDocument* doc)
{
    QString out;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        out += block.text() + QLatin1Char('\n');
    return out;
}

// Every document the composer makes for the sample corpus, when the build has one.
TEST(RtfReader, SampleCorpusDocumentsReadBack)
{
    std::filesystem::path file;
    for (const char* candidate : {"/data/sutra.pni", "/sutra.pni"}) {
        const std::filesystem::path p = std::filesystem::path(MORVENA_BIN_DIR).string() + candidate;
        if (std::filesystem::exists(p))
            file = p;
    }
    if (file.empty())
        GTEST_SKIP() << "no sample corpus in " << MORVENA_BIN_DIR;
    SutraCorpus corpus;
    LoadOptions options;
    options.loadWordIndex = false;
    ASSERT_TRUE(loadSutraFile(corpus, file, options).ok());
    DetailPane pane;
    SutraView view(&corpus, &pane);
    int documents = 0;
    for (bool locked : {true, false}) {
        pane.setLocked(locked);
        for (int n = 1; n <= corpus.sutraCount(); ++n) {
            view.selectSutra(n);
            const QString shown = pane.document()->toPlainText();
            EXPECT_FALSE(shown.contains(QChar(0xFFFD))) << "sutra " << n;
            if (!view.sutraFieldsE[corpus.viewSlots().idxSutra].empty()) {
                const std::string& e = view.sutraFieldsE[corpus.viewSlots().idxSutra];
                if (e.find_first_of("\x95\x96\x97\x98\x99\x82\x83\r") == std::string::npos) {
                    EXPECT_TRUE(shown.contains(QString::fromStdString(romanToIast(e)))) << "sutra " << n;
                }
            }
            // Every view text the sūtra has is on the screen, Roman through the Roman display
            // codec and Devanagari through the glyph decoder; of the Translation, each language part.
            const QString paragraphs = paragraphsOf(pane.document());
            const ViewSlots& viewSlots = corpus.viewSlots();
            auto expectShown = [&](const std::string& field, bool devanagari, const char* what) {
                for (const std::string& piece : shownPieces(field, devanagari)) {
                    const std::string unicode = devanagari ? dvnGlyphsToUnicode(piece) : romanToIast(piece);
                    EXPECT_TRUE(paragraphs.contains(QString::fromStdString(unicode)))
                        << "sutra " << n << " " << what << (locked ? " locked: " : " editable: ") << unicode;
                }
            };
            for (int v = 0; v < 8; ++v) {
                const int slot = slotOf(viewSlots, static_cast<View>(v));
                expectShown(view.sutraFieldsE[slot], false, "Roman view");
                expectShown(view.sutraFieldsD[slot], true, "Devanagari view");
            }
            const std::string& translation = view.sutraFieldsE[viewSlots.idxTranslation];
            for (unsigned char marker : {markup::kEnglish, markup::kFrench, markup::kGerman, markup::kKannada}) {
                const LanguagePartBounds part = languagePartBounds(translation, marker);
                if (part.p1 > 0 && part.p2 > (marker == markup::kKannada ? 5u : 0u))
                    expectShown(translation.substr(part.p1, part.p2 - part.p1 - 1), false, "translation part");
            }
            expectShown(view.sutraFieldsE[viewSlots.idxExplanation], false, "explanation");
            // Read back, the pane gives the composed document's text byte for byte.
            EXPECT_EQ(pane.paneText(), testing_support::plainTextOfRtf(view.lastDocument())) << "sutra " << n;
            ++documents;
        }
    }
    EXPECT_GT(documents, 0);
}

} // namespace
