// The Kaumudī numbers of derivation steps come from the shipped table, the one the sūtra file's
// Kaumudī lists are written from.
#include "engine/kaumudi_numbers.h"
#include "engine/engine.h"

#include "roman.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace morvena;
using morvena::test::R;

TEST(KaumudiNumbers, EveryRowOfTheShippedTable) {
    std::ifstream in(std::string(MORVENA_SOURCE_DIR) + "/data/kaumudi_numbers.tsv");
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line); // header
    int rows = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string number, sk, lk;
        std::getline(fields, number, '\t');
        std::getline(fields, sk, '\t');
        std::getline(fields, lk, '\t');
        const std::string expected = (sk.empty() ? "0" : sk) + "/" + (lk.empty() ? "0" : lk);
        ASSERT_EQ(kaumudiNumbers(number), expected) << number;
        ++rows;
    }
    EXPECT_GT(rows, 3900);
    // The engine writes its numbers with three-digit last parts.
    EXPECT_EQ(kaumudiNumbers("8.4.002"), "197/137");
    EXPECT_EQ(kaumudiNumbers("8.4.037"), "198/138");
    EXPECT_EQ(kaumudiNumbers("4.1.002"), "183/117");
    EXPECT_EQ(kaumudiNumbers(SutraNumber{8, 4, 2}), "197/137");
    EXPECT_EQ(kaumudiNumbers(SutraNumber{1, 1, 15}), kaumudiNumbers("1.1.15"));
    EXPECT_EQ(kaumudiNumbers("9.9.999"), "");
    EXPECT_EQ(kaumudiNumbers("8.4.69"), ""); // past the last sūtra
    EXPECT_EQ(kaumudiNumbers(""), "");
    EXPECT_EQ(kaumudiNumbers("8.4.2x"), "");
}

// Every step of a derivation, the head step and the natva rows included, carries its sūtra's
// numbers from the table, so a double click with a Kaumudī list shown opens that sūtra.
TEST(KaumudiNumbers, StepsOfDerivationsCarryTheTablesNumbers) {
    const Engine& e = Engine::instance();
    std::vector<FormResult> results;
    for (const char* stem : {"rāma", "hari", "guru", "mṛga", "sarva"}) {
        const Declension d = e.decline(R(stem), Gender::Masculine);
        results.insert(results.end(), d.forms.begin(), d.forms.end());
    }
    const Declension n = e.decline(R("puṣpa"), Gender::Neuter);
    results.insert(results.end(), n.forms.begin(), n.forms.end());
    std::set<std::string> seen;
    for (const FormResult& r : results)
        for (const SiddhiStep& s : r.detailSteps) {
            if (s.ref.empty())
                continue;
            EXPECT_EQ(s.skLk, kaumudiNumbers(s.ref)) << s.ref;
            seen.insert(s.ref);
        }
    for (const char* ref : {"4.1.002", "8.4.002", "8.4.037", "7.1.012", "8.3.059"})
        EXPECT_TRUE(seen.count(ref)) << ref;
}
