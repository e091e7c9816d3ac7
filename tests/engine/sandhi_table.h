#pragma once
// Reading the independent sandhi tables beside the engine tests (sandhi_edges.tsv,
// sandhi_inner.tsv): one pair a line, "first<TAB>second<TAB>pada<TAB>forms<TAB>kind<TAB>note",
// written from the standard grammars apart from the engine. Lines starting with # and the header
// line are skipped.

#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace morvena::test {

struct TableRow {
    int line;
    std::string first, second;
    bool pada;
    std::string forms, kind, note;
};

inline std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t')
            out.emplace_back();
        else if (c != '\r')
            out.back() += c;
    }
    return out;
}

// The rows of tests/engine/NAME; a line with too few fields fails the test that reads it.
inline std::vector<TableRow> readSandhiTable(const std::string& name) {
    std::ifstream in(std::string(MORVENA_SOURCE_DIR) + "/tests/engine/" + name);
    std::vector<TableRow> rows;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#' || line.rfind("first\t", 0) == 0)
            continue;
        const std::vector<std::string> f = splitTabs(line);
        if (f.size() < 5) {
            ADD_FAILURE() << name << " line " << n << " has " << f.size() << " fields";
            continue;
        }
        rows.push_back({n, f[0], f[1], f[2] == "yes", f[3], f[4], f.size() > 5 ? f[5] : ""});
    }
    return rows;
}

} // namespace morvena::test
