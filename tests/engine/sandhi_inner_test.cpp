// A second independent table (sandhi_inner.tsv beside this file), written from the standard
// grammars by someone who had read neither the engine nor its tests, before the engine was run on
// it: a final visarga typed as ḥ beside the s or r it stands for, roots before kṛt suffixes, stems
// before case endings, and their neighbours. Every form the engine offers must be one the row
// accepts; a refusal with its reason is right for any row but an everyday one ("must") that plain
// sandhi joins; and a pair typed with ḥ gets the answer of the same pair typed with s or r.
#include "engine/engine.h"

#include "engine_test_support.h"
#include "roman.h"
#include "sandhi_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;
using morvena::test::TableRow;

namespace {

std::string describe(const TableRow& row) {
    return "line " + std::to_string(row.line) + ": " + row.first + " + " + row.second +
           (row.pada ? " (pada)" : " (inside a word)") + " [" + row.note + "]";
}

// Answers the row's "Is Pada" for the first word; a word the join makes is a finished word at the
// end of the phrase, a pada, as a user answers it in the window (hari + os answered No is haryoḥ).
class RowAsker : public PadaAsker {
public:
    RowAsker(std::string first, bool pada) : first_(std::move(first)), pada_(pada) {}
    bool askIsPada(const PadaQuestion& q) override { return q.word == first_ ? pada_ : true; }

private:
    std::string first_;
    bool pada_;
};

FormResult join(const TableRow& row) {
    RowAsker asker(R(row.first), row.pada);
    return Engine::instance().sandhi(R(row.first), R(row.second), asker);
}

bool reasoned(const FormResult& r) { return r.shownResult.rfind("Sorry! Sandhi Not Found: ", 0) == 0; }

} // namespace

TEST(SandhiInner, EveryOfferedFormIsOneTheGrammarsAccept) {
    const std::vector<TableRow> rows = test::readSandhiTable("sandhi_inner.tsv");
    ASSERT_FALSE(rows.empty()) << "sandhi_inner.tsv is missing or empty";
    for (const TableRow& row : rows) {
        const FormResult r = join(row);
        const std::set<std::string> accepted = test::alternatives(row.forms);
        if (!r.found) {
            EXPECT_TRUE(reasoned(r) || row.kind != "must") << describe(row) << " was not joined: " << I(r.shownResult);
            continue;
        }
        for (const std::string& form : test::alternatives(I(r.form)))
            EXPECT_TRUE(accepted.count(form)) << describe(row) << " offered " << form << " (accepted: " << row.forms << ")";
    }
}

TEST(SandhiInner, AVisargaTypedAsHGetsTheAnswerOfItsSOrR) {
    const std::vector<TableRow> rows = test::readSandhiTable("sandhi_inner.tsv");
    const std::string visarga = "\u1E25";
    // The rows by their pair, to find each ḥ row's twin typed with s or r.
    std::map<std::tuple<std::string, std::string, bool>, const TableRow*> byPair;
    for (const TableRow& row : rows)
        byPair.emplace(std::tuple(row.first, row.second, row.pada), &row);
    int twins = 0;
    for (const TableRow& row : rows) {
        if (!row.first.ends_with(visarga))
            continue;
        const std::string stem = row.first.substr(0, row.first.size() - visarga.size());
        for (const char* final : {"s", "r"}) {
            const auto twin = byPair.find({stem + final, row.second, row.pada});
            if (twin == byPair.end())
                continue;
            ++twins;
            const FormResult typedH = join(row);
            const FormResult typedSR = join(*twin->second);
            // Where nothing changes the pair typed with its r, the reading alone makes the form of the
            // pair typed with ḥ (punaḥ + atra is punaratra).
            if (typedSR.refusedBy == "no-rule-changes" && typedH.found) {
                EXPECT_EQ(I(typedH.form), stem + final + row.second) << describe(row);
                continue;
            }
            EXPECT_EQ(typedH.found, typedSR.found) << describe(row) << " and " << describe(*twin->second) << ": "
                                                   << I(typedH.shownResult) << " | " << I(typedSR.shownResult);
            if (typedH.found && typedSR.found) {
                EXPECT_EQ(I(typedH.form), I(typedSR.form)) << describe(row);
            }
        }
    }
    EXPECT_GT(twins, 0) << "no pair of sandhi_inner.tsv is typed both ways";
}
