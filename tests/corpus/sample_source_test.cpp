/*
 * Takes sample corpus text through its stages: parsing into SampleSutra values, conversion to
 * one-byte Roman text, shaping into Devanagari glyph bytes, and the records and word index made
 * from them. Table input runs in a fixed order: the sūtra table fills the vector, the Kaumudī
 * numbers are matched to its references, and written records are merged last. Fault cases compare
 * the start of the message, which names the source and, where there is one, the line. The last
 * test builds a data folder from the repository's own data and loads it as the program would.
 */
#include "corpus_fixtures.h"

#include "corpus/sample_source.h"
#include "corpus/sutra_corpus.h"
#include "script/display_codec.h"
#include "script/shaper.h"

#include <gtest/gtest.h>

using namespace morvena;
using morvena::testing::bytes;
using morvena::testing::ScratchDir;
using morvena::testing::ScriptedPrompter;

namespace {

std::vector<SampleSutra> parse(std::string_view text, std::string* error = nullptr)
{
    std::vector<SampleSutra> out;
    std::string why;
    const bool ok = parseSampleSource(text, "t.txt", out, &why);
    if (error)
        *error = ok ? std::string() : why;
    return out;
}

} // namespace

TEST(SampleSource, EntriesKeysContinuationAndMarkup)
{
    std::string error;
    const auto sutras = parse("# comment\n"
                              "@ 1.1.001\n"
                              "numbers: 1 2 0 32767\n"
                              "sutra: vṛddhirādaic\n"
                              "anuvritti:\n"
                              "translation: {en}The {b}vṛddhi{b} vowels.{en}{de}Die.{de}\r\n"
                              "explanation: {en}first\n"
                              "  second {-}small{=}{150}\n"
                              "\n"
                              "  third\n"
                              "  fourth\n"
                              "\n"
                              "@ 1.1.002\n"
                              "sutra: adeṅguṇaḥ\n"
                              "sutra.dvn: अदेङ्गुणः\n",
                              &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(sutras.size(), 2u);
    const SampleSutra& a = sutras[0];
    EXPECT_EQ(a.reference, "1.1.001");
    // The order is kashika, siddhanta, madhya, laghu, so the 0 here is the madhya number. 32767 is
    // accepted, while 40000 is refused in FaultsNameTheirLine.
    EXPECT_EQ(a.numbers.kashika, 1u);
    EXPECT_EQ(a.numbers.siddhanta, 2u);
    EXPECT_EQ(a.numbers.laghu, 32767u);
    // The literals are split because a hex escape swallows every hex digit after it: unsplit, \xF8
    // followed by dd would be read as one oversized escape.
    EXPECT_EQ(a.roman[1], "v\xF8" "ddhir\xE1" "daic");
    // A key with nothing after its colon, like anuvritti here, is accepted and leaves no fault
    // behind.
    EXPECT_TRUE(a.roman[3].empty());
    // One token both opens and closes a span, so {en} gives 0xB2 at either end, {de} gives 0xB4
    // and {b} gives 0x95. In the explanation below, {150} is a byte given by its decimal code, 150
    // = 0x96, and its {en} may stay unclosed.
    EXPECT_EQ(a.roman[9], "\xB2The \x95v\xF8" "ddhi\x95 vowels.\xB2\xB4" "Die.\xB4");
    // Lines of a paragraph are joined with a blank; a blank line before a continuation line
    // starts a new paragraph, one before a key ends the value.
    EXPECT_EQ(a.roman[10], "\xB2" "first second \x97small\x98\x96\r\nthird fourth");
    EXPECT_EQ(a.source, "t.txt:2");
    // The sutra.dvn value is written in Unicode but stored as glyph bytes, the same ones that
    // converting the Roman spelling gives. hasDvn marks it as given, so that it is not replaced by
    // shaped text.
    EXPECT_EQ(sutras[1].dvn[1], convertToDvn("ade\xFEgu\xF5" "a\xF2"));
    EXPECT_TRUE(sutras[1].hasDvn[1]);

    // The Devanagari record: shaped from the Roman views unless a .dvn value is given.
    const SutraRecordPair r = makeSampleRecords(a);
    // This record has no .dvn value, so its Devanagari field has to come from the Roman text.
    EXPECT_EQ(dvnRecordToFields(r.devanagari)[1], convertToDvn(a.roman[1]));
    // The four numbers travel inside the record as one encoded field, 11, after the text views.
    EXPECT_EQ(romanRecordToFields(r.roman)[11], encodeKaumudiNumbers(a.numbers));
    EXPECT_EQ(romanRecordField(r.roman, 0), "1.1.001");
}

TEST(SampleSource, ShapingKeepsMarkupBytesAndLineEndsInPlace)
{
    // Each run between markup bytes or line ends is converted by itself: ka, kha and ga here.
    // Converting across a 0x95 would let the markup byte be taken for a letter or move it within
    // the glyphs.
    const std::string roman = "ka\x95kha\x95\r\nga";
    EXPECT_EQ(shapeRomanView(roman),
              convertToDvn("ka") + "\x95" + convertToDvn("kha") + "\x95\r\n" + convertToDvn("ga"));
    EXPECT_EQ(shapeRomanView(""), "");

    // Continuous text joins a final consonant to the next word; a word list keeps every word apart.
    EXPECT_EQ(dvnGlyphsToUnicode(shapeRomanView("v\xF8" "ddhi\xF2 \xE1t aic")), "वृद्धिः आतैच्");
    // The second argument selects word-list mode. Without it the t of āt joins the following ai
    // and the blank disappears; with it the t keeps its virama and the blank stays. The blank
    // after the visarga stays in both modes.
    EXPECT_EQ(dvnGlyphsToUnicode(shapeRomanView("v\xF8" "ddhi\xF2 \xE1t aic", true)), "वृद्धिः आत् ऐच्");
    // Spacing is kept as it stands in word-list mode: the double blank is not reduced to one, and
    // the line end stays between its two words.
    EXPECT_EQ(dvnGlyphsToUnicode(shapeRomanView("sth\xE1nivat  ac\xE1\xF2\r\nparasmin", true)),
              "स्थानिवत्  अचाः\r\nपरस्मिन्");
}

TEST(SampleSource, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"sutra: a\n", "t.txt:1: a value before the first"},
        {"@ 1.1.001\n  cont\n", "t.txt:2: a continuation line"},
        {"@ 1.1.001\nsutra: a\nsutra: b\n", "t.txt:3: 'sutra' given twice"},
        {"@ 1.1.001\nfoo: a\n", "t.txt:2: unknown key 'foo'"},
        {"@ 1.1.001\ntranslation.dvn: a\n", "t.txt:2: unknown key 'translation.dvn'"},
        {"@ 1.1.001\nnumbers: 1 2 3\n", "t.txt:2: numbers:"},
        {"@ 1.1.001\nnumbers: 1 2 3 40000\n", "t.txt:2: numbers:"},
        {"@ 1.1.001\nsutra: {x}\n", "t.txt:2: unknown markup {x}"},
        {"@ 1.1.001\nsutra: {0}\n", "t.txt:2: unknown markup {0}"},
        {"@ 1.1.001\nsutra: {b\n", "t.txt:2: a markup token is not closed"},
        {"@ 1.1.001\nsutra: 漢\n", "t.txt:2: text that the encoding cannot hold"},
        {"@ 1 1\n", "t.txt:1: a reference is one word"},
        {"@ 1.1.001\njust text\n", "t.txt:2: expected"},
    };
    for (const Case& c : cases) {
        std::string error;
        parse(c.text, &error);
        // rfind with position 0 can match only at the start, so this is a starts-with test. The
        // wording after the expected part is free to change.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(SampleSource, FolderRefusesReferencesOutOfOrder)
{
    ScratchDir dir;
    const auto a = dir.write("a.txt", "@ 1.1.002\nsutra: a\n");
    const auto b = dir.write("b.txt", "@ 1.1.001\nsutra: b\n");
    std::string error;
    // Leaves both table paths unset, so these builds rest on the written sources alone and no
    // table can be the cause of a refusal.
    const auto only = [](std::vector<std::filesystem::path> sources) {
        SampleDataInputs inputs;
        inputs.sources = std::move(sources);
        return inputs;
    };
    // The list puts 1.1.001 first, yet the fault is that it does not come after 1.1.002. The
    // builder therefore reads the sources in path order, a.txt before b.txt, whatever order the
    // caller hands them over in.
    EXPECT_FALSE(buildSampleDataFolder(only({b, a}), dir.path() / "out", &error));
    EXPECT_NE(error.find("does not come after 1.1.002"), std::string::npos) << error;
    // Repeats the reference of a.txt: references must rise strictly, so an equal one is refused as
    // well as a smaller one.
    const auto c = dir.write("c.txt", "@ 1.1.002\nsutra: c\n");
    EXPECT_FALSE(buildSampleDataFolder(only({a, c}), dir.path() / "out", &error));
    // This reference is one word, which is all the parser's own fault message asks for; the
    // chapter.quarter.number form is checked when the folder is built.
    const auto d = dir.write("d.txt", "@ 1.1.001abcdefgh\nsutra: d\n");
    EXPECT_FALSE(buildSampleDataFolder(only({d}), dir.path() / "out", &error));
    EXPECT_NE(error.find("is not chapter.quarter.number"), std::string::npos) << error;
    // None of the refused builds may leave a corpus file behind that a later load could pick up.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out" / "sutra.pni"));
}

TEST(SampleSource, WordIndexHoldsTheWordsOfEachTopic)
{
    const auto sutras = parse("@ 1.1.001\nsutra: kha, ka.\nkashika: {b}ga{b} (ka)\n"
                              "@ 1.1.002\nsutra: ka ā\n");
    const WordIndexSource idx = makeSampleWordIndex(sutras);
    // The order is that of the Sanskrit alphabet, not of the bytes: ā is 0xE1 but comes before ka.
    // The word ka occurs in both sūtras and is listed once, and the comma and full stop are not
    // part of the words.
    EXPECT_EQ(idx.wordsE[0], (std::vector<std::string>{"\xE1", "ka", "kha"}));
    EXPECT_EQ(idx.wordsD[0], (std::vector<std::string>{convertToDvn("\xE1"), convertToDvn("ka"), convertToDvn("kha")}));
    // Topic 2 takes its words from the kashika view. Markup and brackets are dropped, and ka
    // precedes ga although g is the smaller byte.
    EXPECT_EQ(idx.wordsE[2], (std::vector<std::string>{"ka", "ga"}));
    EXPECT_TRUE(idx.wordsE[1].empty());

    // An avagraha between letters stays in its word; quotes around a word do not.
    const auto elided = parse("@ 1.1.064\nsutra: aco'ntyādi ṭi 'ka' ya'\n");
    // The quote inside aco'ntyādi stands between two letters and is kept, while those around ka
    // and after ya are cut off. 0xFD, the ṭ of ṭi, sorts between k and y.
    EXPECT_EQ(makeSampleWordIndex(elided).wordsE[0],
              (std::vector<std::string>{"aco'nty\xE1" "di", "ka", "\xFDi", "ya"}));
}

TEST(SampleSource, TableIastBecomesRomanBytesAndDevanagari)
{
    struct Case {
        const char* iast;
        const char* roman;
        const char* devanagari; // of the shaped Roman text
    };
    const Case cases[] = {
        {"vṛddhirādaic", "v\xF8" "ddhir\xE1" "daic", "वृद्धिरादैच्"},
        // The anunāsika mark after a vowel: the sign ṁ in Roman, the candrabindu in Devanagari.
        {"ū̐", "\xED\xB0", "ऊँ"},
        {"ṇau ca sa̐ścaṅoḥ", "\xF5" "au ca sa\xB0\xFF" "ca\xFEo\xF2", "णौ च सँश्चङोः"},
        // Jihvāmūlīya and upadhmānīya are written as the visarga.
        {"kupvoḥ ẖkaḫpau ca", "kupvo\xF2 \xF2ka\xF2pau ca", "कुप्वोः ःकःपौ च"},
        // Avagraha and the digit of a prolonged vowel stay.
        {"alo'ntyāt pūrva upadhā", "alo'nty\xE1t p\xEDrva upadh\xE1", "अलोऽन्त्यात्पूर्व उपधा"},
        {"ī3 cākravarmaṇasya", "\xE5" "3 c\xE1kravarma\xF5" "asya", "ई3 चाक्रवर्मणस्य"},
        {"a a", "a a", "अ अ"},
    };
    // Each text is checked twice, first as Roman bytes and then shaped from those bytes, so a
    // wrong letter can be told from wrong shaping. In the avagraha case the final t of the first
    // word joins the next one in Devanagari, while "a a" keeps its blank because a vowel has
    // nothing to join.
    for (const Case& c : cases) {
        std::string roman, error;
        ASSERT_TRUE(sampleIastToRoman(c.iast, roman, &error)) << c.iast << ": " << error;
        EXPECT_EQ(roman, c.roman) << c.iast;
        EXPECT_EQ(dvnGlyphsToUnicode(shapeRomanView(roman)), c.devanagari) << c.iast;
    }
    // The same conversion serves the written records.
    std::string roman;
    // Unlike sampleIastToRoman, this call also understands markup tokens. The error pointer may be
    // null.
    ASSERT_TRUE(sampleValueToRoman("{en}sa̐{en}", roman, nullptr));
    EXPECT_EQ(roman, "\xB2sa\xB0\xB2");

    std::string error;
    // The candrabindu is a separate combining character that needs a vowel directly before it. It
    // fails after a consonant and at the start of a text.
    EXPECT_FALSE(sampleIastToRoman("k̐", roman, &error));
    EXPECT_NE(error.find("follows no vowel"), std::string::npos) << error;
    EXPECT_FALSE(sampleIastToRoman("̐a", roman, &error));
    // One character outside the encoding fails the whole text, even though the ka before it would
    // convert.
    EXPECT_FALSE(sampleIastToRoman("ka漢", roman, &error));
    EXPECT_NE(error.find("cannot hold"), std::string::npos) << error;
}

TEST(SampleSource, TablesGiveEverySutraAndTheirFaultsNameTheirLine)
{
    std::vector<SampleSutra> sutras;
    std::string error;
    ASSERT_TRUE(parseSutraTable("number\ttext_iast\r\n1.1.1\tvṛddhirādaic\r\n1.1.2\tadeṅ guṇaḥ\r\n8.4.68\ta a\r\n",
                                "s.tsv", sutras, &error))
        << error;
    ASSERT_EQ(sutras.size(), 3u);
    // The table writes 1.1.1 and the records use 1.1.001. The last part is padded to three digits,
    // which is why 1.1.1000 is refused below.
    EXPECT_EQ(sutras[0].reference, "1.1.001");
    EXPECT_EQ(sutras[2].reference, "8.4.068");
    EXPECT_EQ(sutras[1].roman[1], "ade\xFE gu\xF5" "a\xF2");
    EXPECT_EQ(sutras[1].source, "s.tsv:3");

    // Rows are matched by reference and not by position: the second row belongs to 8.4.68, the
    // third sūtra.
    ASSERT_TRUE(applyKaumudiNumbers("number\tsk\tlk\n1.1.1\t16\t32\n8.4.68\t3978\t0\n", "k.tsv", sutras, &error)) << error;
    EXPECT_EQ(sutras[0].numbers.siddhanta, 16u);
    EXPECT_EQ(sutras[0].numbers.laghu, 32u);
    EXPECT_EQ(sutras[1].numbers.siddhanta, 0u); // no row: no number
    EXPECT_EQ(sutras[2].numbers.siddhanta, 3978u);

    struct Case {
        bool numbers;
        const char* text;
        const char* expected;
    };
    // The flag picks the table: true for the Kaumudī numbers, false for the sūtra text. A table
    // without rows has no line to blame, so that message names just the file. The column order is
    // fixed, which makes lk before sk a fault, and a negative number is refused instead of
    // wrapping round.
    const Case cases[] = {
        {false, "", "t.tsv: the table holds no sūtra"},
        {false, "number\ttext_iast\n", "t.tsv: the table holds no sūtra"},
        {false, "number\ttext\n1.1.1\ta\n", "t.tsv:1: the first line"},
        {false, "number\ttext_iast\n1.1\ta\n", "t.tsv:2: \"1.1\" is not chapter.quarter"},
        {false, "number\ttext_iast\n1.1.1.1\ta\n", "t.tsv:2: \"1.1.1.1\" is not"},
        {false, "number\ttext_iast\n1.1.1000\ta\n", "t.tsv:2: \"1.1.1000\" is not"},
        {false, "number\ttext_iast\n1.1.x\ta\n", "t.tsv:2: \"1.1.x\" is not"},
        {false, "number\ttext_iast\n1.1.1\ta\tb\n", "t.tsv:2: a row is a number"},
        {false, "number\ttext_iast\n1.1.1\t\n", "t.tsv:2: 1.1.001 has no text"},
        {false, "number\ttext_iast\n1.1.1\ta\n1.1.2\tḵa\n", "t.tsv:3: text that the encoding"},
        {true, "number\tlk\tsk\n", "t.tsv:1: the first line"},
        {true, "number\tsk\tlk\n1.1.3\t1\t2\n", "t.tsv:2: 1.1.003 is not a sūtra of the sūtra table"},
        {true, "number\tsk\tlk\n1.1.1\t1\n", "t.tsv:2: a row is a number and two"},
        {true, "number\tsk\tlk\n1.1.1\t-1\t2\n", "t.tsv:2: the Kaumudī numbers"},
        {true, "number\tsk\tlk\n1.1.1\t1\t40000\n", "t.tsv:2: the Kaumudī numbers"},
    };
    for (const Case& c : cases) {
        // The number cases need a filled table to look their references up in. A fresh copy for
        // each case keeps one failed call from changing the input of the next.
        std::vector<SampleSutra> out = sutras;
        std::string why;
        const bool ok = c.numbers ? applyKaumudiNumbers(c.text, "t.tsv", out, &why)
                                  : parseSutraTable(c.text, "t.tsv", out, &why);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(why.rfind(c.expected, 0), 0u) << c.text << " -> " << why;
    }
}

TEST(SampleSource, WrittenRecordsLieOverTheTable)
{
    std::vector<SampleSutra> table;
    ASSERT_TRUE(parseSutraTable("number\ttext_iast\n1.1.1\tvṛddhirādaic\n1.1.2\tadeṅ guṇaḥ\n", "s.tsv", table, nullptr));
    ASSERT_TRUE(applyKaumudiNumbers("number\tsk\tlk\n1.1.1\t16\t32\n1.1.2\t17\t25\n", "k.tsv", table, nullptr));

    // The laghu number is 0 here while the table has 25. In a written record 0 means not stated,
    // so it neither clears the table's number nor conflicts with it.
    const auto written = parse("@ 1.1.002\nnumbers: 5 17 6 0\nsutra: adeṅ guṇaḥ\npada: at eṅ guṇaḥ\n"
                               "translation: {en}a, e, o{en}\n");
    std::vector<SampleSutra> merged = table;
    std::string error;
    ASSERT_TRUE(mergeWrittenRecords(merged, written, &error)) << error;
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].roman, table[0].roman); // untouched
    const SampleSutra& s = merged[1];
    // The sūtra text may be repeated in a written record, but it has to match the table exactly:
    // adeṅguṇaḥ without the blank is refused below.
    EXPECT_EQ(s.roman[1], table[1].roman[1]);
    EXPECT_EQ(s.roman[2], "at e\xFE gu\xF5" "a\xF2");
    EXPECT_EQ(s.roman[9], "\xB2" "a, e, o\xB2");
    // Kāśikā and Madhya numbers from the written record, the Kaumudī numbers from the table.
    EXPECT_EQ(s.numbers.kashika, 5u);
    EXPECT_EQ(s.numbers.siddhanta, 17u);
    EXPECT_EQ(s.numbers.madhya, 6u);
    EXPECT_EQ(s.numbers.laghu, 25u);

    struct Case {
        const char* written;
        const char* expected;
    };
    // Merge faults name the line of the @ heading, not of the key at fault. In the third case 16
    // agrees and 31 differs from 32; in the last one 15 differs from 16 and the zeros are passed
    // over.
    const Case cases[] = {
        {"@ 1.1.003\nsutra: iko guṇavṛddhī\n", "t.txt:1: 1.1.003 is not in the sūtra table"},
        {"@ 1.1.002\nsutra: adeṅguṇaḥ\n", "t.txt:1: the sūtra text of 1.1.002 is \"adeṅ guṇaḥ\" in the sūtra table (s.tsv:3)"},
        {"@ 1.1.001\nnumbers: 0 16 0 31\n", "t.txt:1: the Kaumudī numbers of 1.1.001 are 16 and 32"},
        {"@ 1.1.001\nnumbers: 0 15 0 0\n", "t.txt:1: the Kaumudī numbers of 1.1.001 are 16 and 32"},
    };
    for (const Case& c : cases) {
        std::vector<SampleSutra> out = table;
        std::string why;
        EXPECT_FALSE(mergeWrittenRecords(out, parse(c.written), &why)) << c.written;
        EXPECT_EQ(why.rfind(c.expected, 0), 0u) << c.written << " -> " << why;
    }
}

// The shipped sample corpus: every sūtra of the table with the written records over them; it builds,
// and the program starts on it without a question.
TEST(SampleSource, RepositorySamplesLoadWithoutAQuestion)
{
    const std::filesystem::path data = std::filesystem::path(MORVENA_SOURCE_DIR) / "data";
    SampleDataInputs inputs;
    inputs.sutraTable = data / "sutrapatha.tsv";
    inputs.numbersTable = data / "kaumudi_numbers.tsv";
    // A directory iterator gives its entries in no particular order. That does no harm here,
    // because the builder puts the sources in order itself.
    for (const auto& e : std::filesystem::directory_iterator(data / "sources"))
        if (e.path().extension() == ".txt")
            inputs.sources.push_back(e.path());
    // The output goes to a scratch folder, so the test never writes into the source tree.
    ScratchDir dir;
    std::string error;
    int count = 0;
    ASSERT_TRUE(buildSampleDataFolder(inputs, dir.path(), &error, &count)) << error;
    EXPECT_EQ(count, 3983);

    SutraCorpus corpus;
    ScriptedPrompter prompter;
    LoadOptions options;
    options.prompter = &prompter;
    const LoadOutcome out = loadSutraFile(corpus, dir.path() / "sutra.pni", options);
    ASSERT_TRUE(out.ok()) << out.message;
    // A load can succeed because the prompter answered a question, so success alone is not enough:
    // nothing may have been asked.
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(corpus.sutraCount(), count);
    EXPECT_EQ(corpus.indexList(IndexListId::E0).size(), static_cast<std::size_t>(count));
    EXPECT_EQ(corpus.indexList(IndexListId::D0).size(), static_cast<std::size_t>(count));
    // Every sūtra the Siddhānta Kaumudī teaches, and the 1,269 of the Laghu, which are the anthology.
    EXPECT_EQ(corpus.indexList(IndexListId::E1).size(), 3978u);
    // E1 above has 3,978 entries, which leaves five of the 3,983 sūtras without one. E2 and E3
    // must agree in size.
    EXPECT_EQ(corpus.indexList(IndexListId::E2).size(), 1269u);
    EXPECT_EQ(corpus.indexList(IndexListId::E3).size(), 1269u);
    EXPECT_FALSE(corpus.wordIndex().wordsE[0].empty());
    bool found = false;
    // An entry's text is a blank, the reference, a dash between blanks and the Roman sūtra text.
    for (const IndexEntry& e : corpus.indexList(IndexListId::E0))
        found |= e.text == " 1.1.027 - sarv\xE1" "d\xE5" "ni sarvan\xE1" "m\xE1" "ni";
    EXPECT_TRUE(found);

    // Every sūtra in order, from 1.1.1 to 8.4.68.
    EXPECT_EQ(corpus.reference(1), "1.1.001");
    EXPECT_EQ(corpus.reference(75), "1.1.075");
    // Records count from 1. If 75 is the last of quarter 1.1 and 76 opens 1.2, no sūtra is missing
    // or doubled before that point.
    EXPECT_EQ(corpus.reference(76), "1.2.001");
    EXPECT_EQ(corpus.reference(count), "8.4.068");
    // Table text, Devanagari and numbers, with the written views laid over them.
    const auto sutraNumbered = [&](std::string_view reference) {
        for (int n = 1; n <= count; ++n)
            if (corpus.reference(n) == reference)
                return n;
        // 0 can stand for not found because no record has that number. The ASSERT_GT below has to
        // come before n is used as an index.
        return 0;
    };
    struct Check {
        const char* reference;
        const char* devanagari;
        std::uint32_t sk, lk;
        bool written; // has a translation written for this project
    };
    // The rows mix sūtras with and without a Laghu number, where 0 means none. They also take the
    // candrabindu and visarga cases of the table test through the built file and the loader.
    const Check checks[] = {
        {"1.1.001", "वृद्धिरादैच्", 16, 32, true},
        {"1.1.018", "ऊँ", 107, 0, true},
        {"2.4.051", "णौ च सँश्चङोः", 2579, 0, false},
        {"6.1.091", "उपसर्गादृति धातौ", 74, 37, true},
        {"8.3.037", "कुप्वोः ःकःपौ च", 142, 98, false},
        {"8.4.068", "अ अ", 11, 0, true},
    };
    for (const Check& c : checks) {
        const int n = sutraNumbered(c.reference);
        ASSERT_GT(n, 0) << c.reference;
        EXPECT_EQ(dvnGlyphsToUnicode(corpus.dvnFields(n)[1]), c.devanagari) << c.reference;
        EXPECT_EQ(corpus.kaumudiNumbers(n).siddhanta, c.sk) << c.reference;
        EXPECT_EQ(corpus.kaumudiNumbers(n).laghu, c.lk) << c.reference;
        // Field 9 is the translation. It stays empty where just the table supplied the sūtra.
        EXPECT_EQ(!corpus.romanFields(n)[9].empty(), c.written) << c.reference;
    }
    // Devanagari records: the Sutra view as continuous text, the Pada-Patha word by word.
    EXPECT_EQ(dvnGlyphsToUnicode(corpus.dvnFields(1)[2]), "वृद्धिः आत् ऐच्");
    // Some texts carry bold and italic markup for the composer to show.
    int bold = 0, italic = 0;
    for (int n = 1; n <= count; ++n) {
        const std::string rec = corpus.romanRecord(n);
        // Counts records that hold the byte at least once, not its occurrences. 0x95 comes from
        // {b}, and 0x96 is the byte that {150} writes.
        bold += rec.find('\x95') != std::string::npos;
        italic += rec.find('\x96') != std::string::npos;
    }
    EXPECT_GT(bold, 0);
    EXPECT_GT(italic, 0);
    // The Sutra and Vartika sections of the word index hold words in both scripts.
    for (int topic : {0, 1}) {
        EXPECT_FALSE(corpus.wordIndex().wordsE[topic].empty()) << topic;
        EXPECT_FALSE(corpus.wordIndex().wordsD[topic].empty()) << topic;
    }
}
