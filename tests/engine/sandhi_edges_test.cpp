// An independent table of sandhi pairs at the edges of the rules (sandhi_edges.tsv beside this
// file), written from the standard grammars apart from the engine: for each rule, pairs where it
// must act and pairs just outside its domain where it must not. Every form the engine offers must
// be one the row accepts. A row of kind "must" is an everyday pair the engine has to join; a row of
// kind "edge" may be left unjoined; a refusal that names what the table lacks is right for any row;
// no row may be answered with a wrong form.
#include "engine/engine.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace morvena;
using morvena::test::FixedAsker;
using morvena::test::I;
using morvena::test::R;

namespace {

struct Row {
    int line;
    std::string first, second;
    bool pada;
    std::string forms, kind, note;
};

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t')
            out.emplace_back();
        else if (c != '\r')
            out.back() += c;
    }
    return out;
}

std::vector<Row> readTable() {
    std::ifstream in(std::string(MORVENA_SOURCE_DIR) + "/tests/engine/sandhi_edges.tsv");
    std::vector<Row> rows;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#' || line.rfind("first\t", 0) == 0)
            continue;
        const std::vector<std::string> f = splitTabs(line);
        if (f.size() < 5) {
            ADD_FAILURE() << "sandhi_edges.tsv line " << n << " has " << f.size() << " fields";
            continue;
        }
        rows.push_back({n, f[0], f[1], f[2] == "yes", f[3], f[4], f.size() > 5 ? f[5] : ""});
    }
    return rows;
}

// The alternatives of a result, without the blanks that keep words apart in writing.
std::set<std::string> forms(const std::string& text) {
    std::set<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',') {
            if (!cur.empty())
                out.insert(cur);
            cur.clear();
        } else if (text[i] != ' ') {
            cur += text[i];
        }
    }
    return out;
}

// The one limit the README names: a dual in ī, ū or e is pragṛhya (1.1.11), but a typed word
// does not say it is a dual, so harī + etau is joined as nadī + atra is.
bool isKnownLimit(const Row& row) {
    const bool dualNote = row.note == "1.1.11" || row.note.rfind("1.1.11 ", 0) == 0;
    return dualNote && (row.first.ends_with("\u012B") || row.first.ends_with("\u016B") || row.first.ends_with("e"));
}

} // namespace

TEST(SandhiEdges, EveryOfferedFormIsOneTheGrammarsAccept) {
    const std::vector<Row> rows = readTable();
    ASSERT_FALSE(rows.empty()) << "sandhi_edges.tsv is missing or empty";
    for (const Row& row : rows) {
        const std::string what = "line " + std::to_string(row.line) + ": " + row.first + " + " + row.second +
                                 (row.pada ? " (pada)" : " (inside a word)") + " [" + row.note + "]";
        FixedAsker asker(row.pada);
        const FormResult r = Engine::instance().sandhi(R(row.first), R(row.second), asker);
        const std::set<std::string> accepted = forms(row.forms);
        if (isKnownLimit(row))
            continue;
        if (!r.found) {
            // A refusal that names what the table lacks is never wrong; a pair left as it is
            // is right where the grammars leave it so; an everyday pair must not go unjoined.
            const bool reasoned = r.shownResult.rfind("Sorry! Sandhi Not Found: ", 0) == 0;
            const bool unchanged = accepted.count(*forms(row.first + row.second).begin()) > 0;
            EXPECT_TRUE(reasoned || unchanged || row.kind != "must")
                << what << " was not joined: " << I(r.shownResult);
            continue;
        }
        for (const std::string& form : forms(I(r.form)))
            EXPECT_TRUE(accepted.count(form)) << what << " offered " << form << " (accepted: " << row.forms << ")";
    }
}
