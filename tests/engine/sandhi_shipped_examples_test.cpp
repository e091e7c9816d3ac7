/*
 * Runs the pairs of the examples list through the sandhi engine and checks each joined form
 * against the result written beside it. The list is read and parsed first; then each line gets its
 * own asker, which carries that line's Is Pada answer into the join.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "corpus/atomic_write.h"
#include "engine/engine.h"
#include "engine/sandhi_examples.h"
#include "script/display_codec.h"

namespace {

// Answers the "Is Pada" question as the example says: the words of most examples are whole words.
class ExampleAsker : public morvena::PadaAsker {
public:
    explicit ExampleAsker(bool padas) : padas_(padas) {}
    // The question is ignored, so one join gets the same answer however often it asks, and about
    // whichever word.
    bool askIsPada(const morvena::PadaQuestion&) override { return padas_; }

private:
    bool padas_;
};

} // namespace

TEST(SandhiShippedExamples, EveryPairJoinsToTheResultWrittenBesideIt)
{
    std::string source, error;
    ASSERT_TRUE(morvena::readFileBytes(std::filesystem::path(MORVENA_SOURCE_DIR) / "data/sandhi/examples.txt", source, &error))
        << error;
    std::vector<morvena::SandhiExampleSource> lines;
    ASSERT_TRUE(morvena::parseSandhiExampleSource(source, lines, &error)) << error;
    // With no lines the loop would check nothing and the test would still pass.
    ASSERT_FALSE(lines.empty());
    const morvena::Engine& engine = morvena::Engine::instance();
    for (const auto& line : lines) {
        ExampleAsker asker(line.firstIsPada);
        const morvena::FormResult r = engine.sandhi(line.pair.first, line.pair.second, asker);
        // EXPECT, not ASSERT, so one failing pair does not hide those after it.
        EXPECT_TRUE(r.found) << morvena::romanToIast(morvena::sandhiExampleText(line.pair));
        EXPECT_EQ(morvena::romanToIast(r.form), morvena::romanToIast(line.result))
            << morvena::romanToIast(morvena::sandhiExampleText(line.pair));
        EXPECT_FALSE(r.detailRows.empty()) << morvena::romanToIast(morvena::sandhiExampleText(line.pair));
    }
}
