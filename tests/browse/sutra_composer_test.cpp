// The detail pane's RTF document, byte for byte.
#include "browse/sutra_composer.h"

#include <gtest/gtest.h>

#include <string>

using namespace morvena;

namespace {

const std::string kCrLf = "\r\n";
// The Devanagari caption of the Sutra view (glyph bytes).
const std::string kSutraCaption = "\x6B\xF2\x70\x24\xF2\x62";
// The same caption as RTF: bytes 6B, 70, 24 and 62 are plain ASCII and stay as k, p, $ and b,
// while F2 is above 7F and is written as the escape \'f2.
const std::string kSutraCaptionRtf = "k\\'f2p$\\'f2b";

// A locked pane is for reading; an unlocked one carries the q and r prompts that the commit looks
// for. The zoom level is left at its default, which gives \fs26 for Roman text and \fs24 for
// headings.
ComposerInput baseInput(bool locked)
{
    ComposerInput in;
    in.locked = locked;
    in.captions[1] = kSutraCaption;
    return in;
}

// Taken from the input and not spelled out, so the expected bodies do not depend on the font and
// colour tables.
std::string head(const ComposerInput& in)
{
    return in.rtfHeader + in.rtfColorTable;
}

// Checks the head and the final brace, then returns what lies between. The document must not be
// empty, as back() needs a character; tests that expect "" compare the composer's result directly.
std::string bodyOf(const ComposerInput& in, const std::string& doc)
{
    const std::string h = head(in);
    EXPECT_EQ(doc.substr(0, h.size()), h);
    EXPECT_EQ(doc.back(), '}');
    return doc.substr(h.size(), doc.size() - h.size() - 1);
}

std::string b(int byte)
{
    return std::string(1, static_cast<char>(byte));
}

TEST(Composer, EmptyWhenNothingToShow)
{
    ComposerInput in = baseInput(true);
    EXPECT_EQ(composeSutraDetail(in), "");
    in.fieldsE[1] = "abc";
    // A field with text but a hidden script counts as nothing to show. The result is then a truly
    // empty string, without the RTF head or braces.
    in.hide.hideRoman(View::Sutra) = true;
    EXPECT_EQ(composeSutraDetail(in), "");
}

TEST(Composer, TwoScriptSectionLocked)
{
    ComposerInput in = baseInput(true);
    in.fieldsD[1] = "ab";
    in.fieldsE[1] = "cd";
    // The section mark \'a7 hangs left of the text: \fi-284 against \li426 starts the heading line
    // at 426 - 284 = 142 twips. The paragraphs below drop \fi and begin at 426. The lone \par at
    // the end is the blank line between sections.
    const std::string expected =
        std::string("\\pard\\fi-284\\li426\\ri130\\tx850\\cf1\\f3\\'a7\\tab") + "\\plain\\f0\\fs24 \\cf1\\ul Sutra" +
        "\\ulnone\\f2\\fs28  (" + kSutraCaptionRtf + ")\\plain\\cf0\\par" + kCrLf +
        "\\pard\\li426\\ri130\\tx850\\f2\\fs28 ab\\par" + kCrLf + "\\pard\\li426\\ri130\\tx850\\f1\\fs26 cd\\par\r\n" +
        "\\par" + kCrLf;
    const std::string doc = composeSutraDetail(in);
    EXPECT_EQ(bodyOf(in, doc), expected);
    EXPECT_EQ(doc.substr(0, 20), "{\\rtf1\\ansi\\deff0\\de");
}

TEST(Composer, TwoScriptSectionEditable)
{
    ComposerInput in = baseInput(false);
    in.fieldsD[1] = "ab";
    in.fieldsE[1] = "cd";
    // No mark and no hanging indent here, so that the pane's plain text stays easy to read back.
    // The blank after \'a0 is text, since a hex escape takes no delimiter; the reader sees q, byte
    // A0 and a blank, which is the prompt commitPaneText expects.
    const std::string expected =
        std::string("\\pard\\li130\\ri130") + "\\plain\\f0\\fs24 \\cf1\\ul Sutra" + "\\ulnone\\f2\\fs28  (" +
        kSutraCaptionRtf + ")\\plain\\cf0" + kCrLf + "\\par\\plain\\f3\\fs24\\cf2 q\\f1\\fs26\\cf0\\'a0 \\f2\\fs28 ab\\par" +
        kCrLf + "\\plain\\f3\\fs24\\cf2 r\\f1\\fs26\\cf0\\'a0 \\f1\\fs26 cd\\par\r\n" + "\\par" + kCrLf;
    EXPECT_EQ(bodyOf(in, composeSutraDetail(in)), expected);
}

// With one script hidden the heading shrinks to the caption of the other: "Sutra" in font f0 for
// Roman, the glyph caption in f2 for Devanagari. The parentheses go as well.
TEST(Composer, SingleScriptSectionsAndHideFlags)
{
    ComposerInput in = baseInput(true);
    in.fieldsD[1] = "ab";
    in.fieldsE[1] = "cd";
    in.hide.hideDvn(View::Sutra) = true;
    EXPECT_EQ(bodyOf(in, composeSutraDetail(in)),
              "\\pard\\fi-284\\li426\\ri130\\tx850\\cf1\\f3\\'a7\\tab\\f0\\fs24 \\cf1\\ul Sutra\\par\\plain\\cf0\\ulnone\r\n"
              "\\pard\\li426\\ri130\\tx850\\f1\\fs26 cd\\par\r\n\\par\r\n");

    // Both flags set together would hide the whole section, so the first one is cleared before the
    // second is tried.
    in.hide = {};
    in.hide.hideRoman(View::Sutra) = true;
    EXPECT_EQ(bodyOf(in, composeSutraDetail(in)),
              "\\pard\\fi-284\\li426\\ri130\\tx850\\cf1\\f3\\'a7\\tab\\f2\\fs28 \\cf1\\ul " + kSutraCaptionRtf +
                  "\\par\\plain\\cf0\\ulnone\r\n\\pard\\li426\\ri130\\tx850\\f2\\fs28 ab\\par\r\n\\par\r\n");
}

// A field holding just a line end is an empty text that was kept open. The editable pane shows its
// heading and prompt, ready for typing, and the field's own line end adds no further \par.
TEST(Composer, EditableEmptyMarkedField)
{
    ComposerInput in = baseInput(false);
    in.fieldsE[1] = "\r\n";
    EXPECT_EQ(bodyOf(in, composeSutraDetail(in)),
              "\\pard\\li130\\ri130\\f0\\fs24 \\cf1\\ul Sutra\\plain\\cf0\\ulnone\r\n"
              "\\par\\plain\\f3\\fs24\\cf2 r\\f1\\fs26 \\cf0\\'a0 \\par\r\n\\par\r\n");
}

TEST(Composer, ZoomSizes)
{
    struct Case {
        int zoom;
        const char* normal;
        const char* head;
        const char* smaller;
        const char* larger;
    };
    // RTF sizes are half points, so \fs26 is 13 points. Larger zoom moves all four sizes up
    // together.
    const Case cases[] = {{1, "\\fs26", "\\fs24", "\\fs22", "\\fs30"},
                          {3, "\\fs34", "\\fs30", "\\fs30", "\\fs38"},
                          {5, "\\fs44", "\\fs40", "\\fs38", "\\fs52"},
                          {9, "\\fs44", "\\fs40", "\\fs38", "\\fs52"}}; // beyond the last step: the last step
    for (const Case& c : cases) {
        ComposerInput in = baseInput(true);
        in.zoomLevel = c.zoom;
        // Byte 151 switches to the smaller size and 153 to the larger. Both bytes also stay in the
        // document, as \'97 and \'99.
        in.fieldsE[2] = "x" + b(151) + "y" + b(153) + "z";
        const std::string body = bodyOf(in, composeSutraDetail(in));
        EXPECT_NE(body.find(std::string("\\f0") + c.head + " \\cf1\\ul Pada-Patha"), std::string::npos) << c.zoom;
        EXPECT_NE(body.find(std::string("\\f1") + c.normal + " x\\f1\\'97" + c.smaller + " y\\f1\\'99" + c.larger +
                            " z\\par"),
                  std::string::npos)
            << c.zoom << body;
    }
}

TEST(Composer, MarkupBytes)
{
    struct Case {
        const char* name;
        bool locked;
        std::string text;
        std::string converted; // the converted text between the opening and the closing "\par"
    };
    // Byte 149 toggles bold: the first opens a group, the second closes it. Locked, the byte
    // disappears; editable, it is also written out, before the opening and after the closing
    // brace, so that a commit can read it back. In the spans case the first byte 131 raises the
    // size to 30, while byte 130 and the second 131 both give 26.
    const Case cases[] = {
        {"bold locked", true, "a" + b(149) + "b" + b(149) + "c", "a{\\b b}c"},
        {"italic locked", true, "a" + b(150) + "b" + b(150), "a{\\i b}"},
        {"bold editable", false, "a" + b(149) + "b" + b(149) + "c", "a\\f1 " + b(149) + "{\\b b}\\f1 " + b(149) + "c"},
        {"spans", true, b(131) + "x" + b(130) + "y" + b(131) + "z", "\\f1\\fs30 x\\f1\\fs26 y\\f1\\fs26 z"},
        {"normal step", true, b(152) + "n", "\\f1\\'98\\fs26 n"},
        {"escapes", true, "a\\b{c}d" + b(225), "a\\\\b\\{c\\}d\\'e1"},
        {"line ends", true, "a\r\nb", "a\\par\r\nb"},
    };
    for (const Case& c : cases) {
        ComposerInput in = baseInput(c.locked);
        in.fieldsE[2] = c.text;
        const std::string body = bodyOf(in, composeSutraDetail(in));
        // Just the end of what precedes the text. Together with the two closing \par it pins the
        // converted text on both sides, so stray codes before or after it would fail the search.
        const std::string open = c.locked ? "\\pard\\li426\\ri130\\tx850\\f1\\fs26 " : "\\cf0\\'a0 ";
        EXPECT_NE(body.find(open + c.converted + "\\par\r\n\\par\r\n"), std::string::npos) << c.name << "\n" << body;
    }
}

// The bold state lives for the whole document and is not reset between sections, so byte 149 in
// one field can be answered by byte 149 in the next.
TEST(Composer, OpenBoldGroupClosesInLaterSectionOrAtTheEnd)
{
    ComposerInput in = baseInput(true);
    in.fieldsE[1] = "a" + b(149) + "b";
    in.fieldsE[2] = "c" + b(149) + "d";
    std::string body = bodyOf(in, composeSutraDetail(in));
    EXPECT_NE(body.find("a{\\b b\\par"), std::string::npos);
    EXPECT_NE(body.find("c}d\\par"), std::string::npos);

    in.fieldsE[2] = "cd";
    // The full document is needed here, because bodyOf cuts off the last brace, which is one of
    // the two being checked.
    const std::string doc = composeSutraDetail(in);
    // The group left open is closed before the document's own closing brace.
    EXPECT_EQ(doc.substr(doc.size() - 2), "}}");
    int depth = 0;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        // Skips the character after a backslash, so that an escaped brace, which is text, does not
        // count as a group.
        if (doc[i] == '\\') {
            ++i;
            continue;
        }
        depth += doc[i] == '{' ? 1 : doc[i] == '}' ? -1 : 0;
    }
    EXPECT_EQ(depth, 0);
}

TEST(Composer, SizeAndBoldBytesInsideDevanagariKeepTheDevanagariFont)
{
    ComposerInput in = baseInput(false);
    // A markup byte is written in font f1, so the composer has to return to f2 after it or the
    // next glyphs would appear as Roman letters. The size returns with it: after byte 151 it is
    // 26, and it is still 26 after both bold bytes.
    in.fieldsD[1] = "a" + b(151) + "b" + b(149) + "c" + b(149) + "d" + b(130) + "e";
    in.hide.hideRoman(View::Sutra) = true;
    const std::string body = bodyOf(in, composeSutraDetail(in));
    EXPECT_NE(body.find("a\\f1\\'97\\f2\\fs26 b\\f1 " + b(149) + "\\f2\\fs26 {\\b c}\\f1 " + b(149) +
                        "\\f2\\fs26 d\\f2\\fs26 e\\par"),
              std::string::npos)
        << body;
}

TEST(Composer, TranslationLanguageParts)
{
    // There is deliberately no French part. Locked, French gets no heading; editable, it gets one
    // with an empty text to fill in.
    const std::string field =
        b(178) + "EN" + b(178) + b(180) + "DE" + b(180) + b(181) + "KANNADA" + b(181);
    struct Case {
        const char* name;
        bool locked;
        LanguageBoxes boxes;
        std::vector<std::string> headings;
    };
    LanguageBoxes noGerman;
    noGerman.transG = 0;
    const Case cases[] = {
        {"locked all", true, {}, {"English Translation", "German Translation", "Kannada Translation"}},
        {"locked no German", true, noGerman, {"English Translation", "Kannada Translation"}},
        {"editable all", false, {}, {"English Translation", "French Translation", "German Translation",
                                     "Kannada Translation"}},
    };
    for (const Case& c : cases) {
        ComposerInput in = baseInput(c.locked);
        in.fieldsE[9] = field;
        in.languages = c.boxes;
        const std::string body = bodyOf(in, composeSutraDetail(in));
        std::size_t at = 0;
        for (const std::string& h : c.headings) {
            const std::size_t p = body.find("\\ul " + h, at);
            ASSERT_NE(p, std::string::npos) << c.name << " " << h;
            // The next search starts from this heading, so the headings must come in the listed
            // order.
            at = p;
        }
        const char* all[] = {"English Translation", "French Translation", "German Translation", "Kannada Translation"};
        // The search above proves that the wanted headings are there; this count proves that no
        // other language slipped in.
        int count = 0;
        for (const char* h : all)
            count += body.find(h) != std::string::npos;
        EXPECT_EQ(count, static_cast<int>(c.headings.size())) << c.name;
        EXPECT_EQ(body.find("\\ul Translation"), std::string::npos);
    }
}

TEST(Composer, KannadaPartNeedsItsClosingByteBeyondPositionFive)
{
    ComposerInput in = baseInput(true);
    // The closing byte is the fifth character here, and the part is not recognised. One more
    // letter moves it to the sixth, and the section appears.
    in.fieldsE[9] = b(181) + "abc" + b(181);
    EXPECT_EQ(composeSutraDetail(in), "");
    in.fieldsE[9] = b(181) + "abcd" + b(181);
    EXPECT_NE(composeSutraDetail(in).find("Kannada Translation"), std::string::npos);
}

TEST(Composer, EditableTranslationGivesEveryCheckedLanguageASection)
{
    ComposerInput in = baseInput(false);
    in.fieldsE[9] = "no markers";
    const std::string body = bodyOf(in, composeSutraDetail(in));
    // The prompt with nothing after it. A part that is still empty when the pane is committed
    // leaves nothing in the record.
    const std::string emptyPart = "\\cf2 r\\f1\\fs26 \\cf0\\'a0 \\par\\f1\\fs26 \\par\r\n";
    for (const char* h : {"English Translation", "French Translation", "German Translation", "Kannada Translation"}) {
        const std::string heading = std::string("\\pard\\li130\\ri130\\f0\\fs24 \\cf1\\ul ") + h +
                                    "\\plain\\cf0\\ulnone\r\n\\par\\plain\\f3\\fs24" + emptyPart;
        EXPECT_NE(body.find(heading), std::string::npos) << h;
    }
}

TEST(Composer, EnglishOpeningWithoutClosing)
{
    ComposerInput in = baseInput(true);
    // Without the closing byte there is no part to show, so the locked document is empty. The
    // editable pane must not lose the text and shows it whole, with the opening byte 178 as \'b2.
    in.fieldsE[9] = b(178) + "only opened";
    EXPECT_EQ(composeSutraDetail(in), "");
    in.locked = false;
    in.languages = {1, 0, 0, 0};
    const std::string body = bodyOf(in, composeSutraDetail(in));
    EXPECT_NE(body.find("\\cf0\\'a0 \\'b2only opened\\par\r\n"), std::string::npos) << body;
}

TEST(Composer, ExplanationFrenchAndGermanParts)
{
    ComposerInput in = baseInput(true);
    // Unlike the translation field, the explanation stays one running text: the parts get no
    // headings, and their bytes show in place as \'b3, \'b4 and \'b2.
    in.fieldsE[10] = "A" + b(179) + "FR" + b(179) + "B" + b(180) + "DE" + b(180) + "C" + b(178) + "E" + b(178);
    std::string body = bodyOf(in, composeSutraDetail(in));
    EXPECT_NE(body.find("\\f1\\fs26 A\\'b3FR\\'b3B\\'b4DE\\'b4C\\'b2E\\'b2\\par\r\n\\par\r\n"), std::string::npos);

    in.languages.explF = 0;
    body = bodyOf(in, composeSutraDetail(in));
    // The part and both its bytes go; the kept CR gives one more empty line.
    EXPECT_NE(body.find("\\f1\\fs26 AB\\'b4DE\\'b4C\\'b2E\\'b2\\par\r\\par\r\n\\par\r\n"), std::string::npos) << body;

    // Two parts are now left out and each adds one "\par\r" at the end, so two stand before the
    // usual closing lines.
    in.languages.explG = 0;
    body = bodyOf(in, composeSutraDetail(in));
    EXPECT_NE(body.find("\\f1\\fs26 ABC\\'b2E\\'b2\\par\r\\par\r\\par\r\n\\par\r\n"), std::string::npos) << body;

    // English and Kannada boxes are never read.
    in.languages = {};
    // Comparing whole documents would reveal an effect of the two boxes anywhere in the text. The
    // check for the heading makes sure that it is not two empty strings that agree.
    const std::string all = composeSutraDetail(in);
    in.languages.explE = 0;
    in.languages.explK = 0;
    EXPECT_EQ(composeSutraDetail(in), all);
    EXPECT_NE(all.find("\\ul Explanation"), std::string::npos);
}

TEST(Composer, SeparatorInsideRomanTextAndRunOnBrace)
{
    ComposerInput in = baseInput(true);
    // The mark "-:" and a line end split a Roman field: what precedes it becomes a Devanagari
    // paragraph in f2, the rest a Roman one in f1.
    in.fieldsE[2] = "dv-:\r\nro";
    std::string body = bodyOf(in, composeSutraDetail(in));
    EXPECT_NE(body.find("\\pard\\li426\\ri130\\tx850\\f2\\fs28 dv\\par\r\n\\pard\\li426\\ri130\\tx850\\f1\\fs26 ro\\par"),
              std::string::npos)
        << body;

    in.fieldsE[2] = "";
    in.fieldsD[1] = "ab";
    in.fieldsE[1] = "{xyz}";
    body = bodyOf(in, composeSutraDetail(in));
    // A Roman text that begins with a brace runs on from the Devanagari line: no \par, no indent
    // and no change to f1 stand between them.
    EXPECT_NE(body.find("\\f2\\fs28 ab\\{xyz\\}\\par"), std::string::npos) << body;
}

TEST(Composer, SectionOrderFollowsTheViewsNotTheSlots)
{
    // The slots are left at their default, which makes field 8 AnuVritti and field 3 Vartika.
    ComposerInput in = baseInput(true);
    // Older order: AnuVritti in slot 8, Vartika in slot 3; AnuVritti still comes third.
    in.fieldsE[8] = "anuvritti text";
    in.fieldsE[3] = "vartika text";
    const std::string body = bodyOf(in, composeSutraDetail(in));
    EXPECT_LT(body.find("AnuVritti"), body.find("Vartika"));
}

} // namespace
