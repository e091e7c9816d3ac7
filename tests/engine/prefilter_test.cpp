// The quick look that passes over rules whose patterns cannot fit the pair changes no result, and
// a look belongs to the patterns it was worked out from.
#include "engine/derivation.h"
#include "engine/engine.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

#include <thread>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;
using morvena::test::FixedAsker;

namespace {

FormResult declined(const RuleTable& table, const std::string& stem, char gender, int ending, bool full) {
    Derivation d(table, {.fullSearch = full});
    FormResult r;
    d.runShabda(stem, gender, ending, r);
    return r;
}

FormResult joined(const std::string& a, const std::string& b, bool pada, bool full, bool suffixSecond = false) {
    Derivation d(ruleTable(), {.fullSearch = full, .suffixSecond = suffixSecond});
    FixedAsker asker(pada);
    FormResult r;
    d.runSandhi(a, b, asker, r);
    return r;
}

} // namespace

TEST(QuickLook, ChangesNoResult) {
    const struct { const char* stem; char gender; } stems[] = {
        {"rāma", 'm'}, {"mṛga", 'm'}, {"hari", 'm'}, {"guru", 'm'}, {"viṣṇu", 'm'}, {"sarva", 'm'}, {"sarva", 'n'},
        {"anya", 'n'}, {"pūrva", 'm'}, {"prathama", 'm'}, {"phala", 'n'}, {"puṣpa", 'n'}, {"kṛṣṇa", 'm'},
    };
    for (const auto& s : stems)
        for (int n = 1; n <= 24; ++n) {
            const FormResult quick = declined(ruleTable(), R(s.stem), s.gender, n, false);
            const FormResult full = declined(ruleTable(), R(s.stem), s.gender, n, true);
            EXPECT_EQ(quick.form, full.form) << s.stem << " " << n;
            EXPECT_EQ(quick.detailRows, full.detailRows) << s.stem << " " << n;
        }
    const char* words[] = {"deva", "rāma", "hari", "guru", "mahā", "vāk", "tat", "rāmas", "devās", "punar", "namas",
                           "go", "iti", "indra", "atra", "ca", "gacchati", "api", "ātman", "ūrmi", "te", "ṛṣi"};
    for (const char* a : words)
        for (const char* b : words)
            for (bool pada : {false, true}) {
                const FormResult quick = joined(R(a), R(b), pada, false);
                const FormResult full = joined(R(a), R(b), pada, true);
                EXPECT_EQ(quick.form, full.form) << a << " + " << b << " " << pada;
                EXPECT_EQ(quick.detailRows, full.detailRows) << a << " + " << b << " " << pada;
            }
    // A case ending typed after its stem, which the selectors that name no number read (6.1.107),
    // and the rows that act on such an ending only (6.1.105, 6.4.137).
    const char* endings[][2] = {{"rāma", "am"}, {"ramā", "am"}, {"śrī", "am"}, {"rāma", "nām"}, {"nadī", "au"},
                                {"vadhū", "as"}, {"śrī", "au"}, {"brahman", "ā"}, {"ātman", "e"}, {"nadī", "ā"}};
    for (const auto& [a, b] : endings) {
        const FormResult quick = joined(R(a), R(b), false, false, true);
        const FormResult full = joined(R(a), R(b), false, true, true);
        EXPECT_EQ(quick.form, full.form) << a << " + " << b;
        EXPECT_EQ(quick.detailRows, full.detailRows) << a << " + " << b;
    }
}

// 1.3.9 deletes only letters the it-marker rules marked: the "ti" of iti is no marker. The
// quick look used to be the only thing that kept it; the rule itself now does, with or without it.
TEST(QuickLook, TheDeletionOfMarkersNeedsMarkedLetters) {
    for (bool full : {false, true})
        for (const char* first : {"deva", "ca", "api"}) {
            const FormResult r = joined(R(first), R("iti"), false, full);
            EXPECT_EQ(I(r.form).substr(I(r.form).size() - 2), "ti") << first << " " << full;
            for (const SiddhiStep& s : r.detailSteps)
                EXPECT_NE(s.ref, "1.3.009") << first;
        }
    EXPECT_EQ(I(joined(R("deva"), R("iti"), false, true).form), "deveti");
}

// A thread that derived with one table and then derives with another gets what a fresh thread
// gets: nothing it kept for the first table's rules is taken for the second's.
TEST(QuickLook, WhatAThreadKeepsBelongsToItsTable) {
    RuleTable one;
    one.rules.push_back(*ruleTable().find("7.1.009")); // ato bhisa ais, alone and first
    one.rules.back().row = 1;
    FormResult fresh;
    std::thread([&] { fresh = declined(one, R("rāma"), 'm', 12, false); }).join();
    EXPECT_NE(fresh.form.find(R("ais")), std::string::npos) << I(fresh.form);

    declined(ruleTable(), R("rāma"), 'm', 12, false); // the shipped table first, on this thread
    const FormResult after = declined(one, R("rāma"), 'm', 12, false);
    EXPECT_EQ(after.form, fresh.form);
    EXPECT_EQ(after.detailRows, fresh.detailRows);

    // The same rule changed in place is looked at afresh too.
    RuleTable changed = one;
    declined(changed, R("rāma"), 'm', 12, false);
    changed.rules[0].right = "#sup12(bhyas)";
    const FormResult none = declined(changed, R("rāma"), 'm', 12, false);
    EXPECT_EQ(none.form.find(R("ais")), std::string::npos) << I(none.form);
}

// A rule whose right pattern is changed after the table was made is not judged by the look made
// from its old pattern: that look counts the rule for the instrumental plural only and would pass
// over it before the ending it names now.
TEST(QuickLook, ARuleChangedAfterTheTableIsSearchedByItsNewPatterns) {
    RuleTable changed;
    changed.rules.push_back(*ruleTable().find("7.1.009")); // ato bhisa ais
    changed.rules.back().row = 1;
    changed.rules[0].right = "#sup11(bhy\xE1m)";
    const FormResult quick = declined(changed, R("rāma"), 'm', 11, false);
    const FormResult full = declined(changed, R("rāma"), 'm', 11, true);
    EXPECT_NE(full.form.find(R("ais")), std::string::npos) << I(full.form);
    EXPECT_EQ(quick.form, full.form);
    EXPECT_EQ(quick.detailRows, full.detailRows);
}
