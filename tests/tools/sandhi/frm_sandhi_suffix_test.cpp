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
