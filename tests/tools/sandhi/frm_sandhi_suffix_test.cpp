// The Sandhi window with the program's engine: a root or a stem before a suffix, sa before a
// vowel and a typed ṃ show in the result list and the step grids what the engine gives.
#include "tools/sandhi/sandhi_fixture.h"

#include "controls/grid_adapter.h"
#include "tools/siddhi/siddhi_text.h"

using namespace morvena;
using namespace morvena::testing;


class SandhiSuffixWindowTest : public SandhiWindowTest {};

TEST_F(SandhiSuffixWindowTest, ARootOrStemBeforeASuffixIsDerivedOrRefusedInsideOneWord)
{
    realEngine = true;
    asker.answer = false;
    frmSandhi* w = open();
    type(w, QStringLiteral("bhū + a"));
    enter(w);
    EXPECT_EQ(w->tbResult->text(), QStringLiteral("Sorry! Sandhi Not Found"));
    EXPECT_TRUE(w->tbResult->toolTip().contains(QStringLiteral("guṇa"))) << w->tbResult->toolTip().toStdString();
    EXPECT_TRUE(w->tbResult->toolTip().contains(QStringLiteral("7.3.84")));

    type(w, QStringLiteral("rāma + ika"));
    enter(w);
    EXPECT_EQ(w->tbResult->text(), QStringLiteral("rāmika"));
    // The first brief step is the loss of the stem's a, citing its sūtra.
    const SiddhiColumns brief = siddhiColumns(SiddhiGridKind::Brief);
    ASSERT_GE(w->fgSandhiShort->dataRowCount(), 1);
    EXPECT_TRUE(w->fgSandhiShort->text(1, brief.rupaSiddhi).contains(QStringLiteral("rām + ika")))
        << w->fgSandhiShort->text(1, brief.rupaSiddhi).toStdString();
    EXPECT_EQ(w->fgSandhiShort->text(1, brief.ref), QStringLiteral("6.4.148"));

    type(w, QStringLiteral("dharma + ika"));
    enter(w);
    EXPECT_EQ(w->tbResult->text(), QStringLiteral("Sorry! Sandhi Not Found"));
    EXPECT_TRUE(w->tbResult->toolTip().contains(QStringLiteral("dhārmika")));
    ASSERT_EQ(itemCount(w), 3);
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(SandhiSuffixWindowTest, TheChangesBeforeTheRulesInsideOneWordReachTheListAndTheGrid)
{
    // The long a before a verb ending in m, the v of mat, the y that sūrya loses before īya: each
    // pair shows its form, and the brief grid its steps before the rules' with their sūtras.
    realEngine = true;
    asker.answer = false;
    frmSandhi* w = open();
    const SiddhiColumns brief = siddhiColumns(SiddhiGridKind::Brief);
    struct Case { QString pair, form; QStringList refs; QString last; } cases[] = {
        {QStringLiteral("bhava + mi"), QStringLiteral("bhavāmi"), {QStringLiteral("7.3.101")}, QStringLiteral("bhavā + mi")},
        {QStringLiteral("rāma + mat"), QStringLiteral("rāmavat"), {QStringLiteral("8.2.009")}, QStringLiteral("rāma + vat")},
        {QStringLiteral("sūrya + īya"), QStringLiteral("sūrīya"), {QStringLiteral("6.4.148"), QStringLiteral("6.4.149")},
         QStringLiteral("sūr + īya")},
    };
    for (const Case& c : cases) {
        type(w, c.pair);
        enter(w);
        EXPECT_EQ(w->tbResult->text(), c.form) << c.pair.toStdString();
        ASSERT_GE(w->fgSandhiShort->dataRowCount(), c.refs.size()) << c.pair.toStdString();
        for (int i = 0; i < c.refs.size(); ++i)
            EXPECT_EQ(w->fgSandhiShort->text(i + 1, brief.ref), c.refs[i]) << c.pair.toStdString();
        EXPECT_TRUE(w->fgSandhiShort->text(static_cast<int>(c.refs.size()), brief.rupaSiddhi).contains(c.last))
            << w->fgSandhiShort->text(static_cast<int>(c.refs.size()), brief.rupaSiddhi).toStdString();
    }
    ASSERT_EQ(itemCount(w), 3);
}

TEST_F(SandhiSuffixWindowTest, SaBeforeAVowelAndATypedAnusvaraAreAnsweredAsTheWordsTheyStandFor)
{
    realEngine = true;
    asker.answer = true;
    frmSandhi* w = open();
    type(w, QStringLiteral("sa + eva"));
    enter(w);
    EXPECT_EQ(w->tbResult->text(), QStringLiteral("Sorry! Sandhi Not Found"));
    EXPECT_TRUE(w->tbResult->toolTip().contains(QStringLiteral("sa eva, sayeva"))) << w->tbResult->toolTip().toStdString();

    type(w, QStringLiteral("ahaṃ + abhavat"));
    enter(w);
    EXPECT_FALSE(w->tbResult->text().contains(QStringLiteral("ṃ"))) << w->tbResult->text().toStdString();
    EXPECT_TRUE(w->tbResult->text().startsWith(QStringLiteral("ahamabhavat"))) << w->tbResult->text().toStdString();

    asker.answer = false;
    type(w, QStringLiteral("ahaṃ + cet"));
    enter(w);
    EXPECT_EQ(w->tbResult->text(), QStringLiteral("Sorry! Sandhi Not Found"));
    EXPECT_TRUE(w->tbResult->toolTip().contains(QStringLiteral("8.3.24")));
    ASSERT_EQ(itemCount(w), 3);
}
