// An independent table of sandhi pairs at the edges of the rules (sandhi_edges.tsv beside this
// file), written from the standard grammars apart from the engine: for each rule, pairs where it
// must act and pairs just outside its domain where it must not. Every form the engine offers must
// be one the row accepts. A row of kind "must" is an everyday pair the engine has to join; a row of
// kind "edge" may be left unjoined; a refusal that names what the table lacks is right for any row;
// no row may be answered with a wrong form.
#include "engine/engine.h"

#include "engine_test_support.h"
#include "roman.h"
#include "sandhi_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace morvena;
using morvena::test::FixedAsker;
using morvena::test::I;
using morvena::test::R;
using morvena::test::TableRow;

namespace {

// The one limit the README names: a dual in ī, ū or e is pragṛhya (1.1.11), but a typed word
// does not say it is a dual, so harī + etau is joined as nadī + atra is.
bool isKnownLimit(const TableRow& row) {
    const bool dualNote = row.note == "1.1.11" || row.note.rfind("1.1.11 ", 0) == 0;
    return dualNote && (row.first.ends_with("\u012B") || row.first.ends_with("\u016B") || row.first.ends_with("e"));
}

} // namespace

TEST(SandhiEdges, EveryOfferedFormIsOneTheGrammarsAccept) {
    const std::vector<TableRow> rows = test::readSandhiTable("sandhi_edges.tsv");
    ASSERT_FALSE(rows.empty()) << "sandhi_edges.tsv is missing or empty";
    for (const TableRow& row : rows) {
        const std::string what = "line " + std::to_string(row.line) + ": " + row.first + " + " + row.second +
                                 (row.pada ? " (pada)" : " (inside a word)") + " [" + row.note + "]";
        FixedAsker asker(row.pada);
        const FormResult r = Engine::instance().sandhi(R(row.first), R(row.second), asker);
        const std::set<std::string> accepted = test::alternatives(row.forms);
        if (isKnownLimit(row))
            continue;
        if (!r.found) {
            // A refusal that names what the table lacks is never wrong; a pair left as it is
            // is right where the grammars leave it so; an everyday pair must not go unjoined.
            const bool reasoned = r.shownResult.rfind("Sorry! Sandhi Not Found: ", 0) == 0;
            const bool unchanged = accepted.count(*test::alternatives(row.first + row.second).begin()) > 0;
            EXPECT_TRUE(reasoned || unchanged || row.kind != "must")
                << what << " was not joined: " << I(r.shownResult);
            continue;
        }
        for (const std::string& form : test::alternatives(I(r.form)))
            EXPECT_TRUE(accepted.count(form)) << what << " offered " << form << " (accepted: " << row.forms << ")";
    }
}
