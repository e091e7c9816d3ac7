// Pairs that a sūtra outside the rule table changes are refused naming that sūtra, whatever the
// answer to "Is Pada"; and the n after a prefix with r is refused only where a ṇ can come.
#include "engine/engine.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

#include <string>

using namespace morvena;
using morvena::test::FixedAsker;
using morvena::test::I;
using morvena::test::R;

namespace {

// "form" joined; "!x" refused with x in the reason; "0" nothing joined.
void expectJoin(const char* first, const char* second, bool pada, const std::string& want) {
    FixedAsker asker(pada);
    const FormResult r = Engine::instance().sandhi(R(first), R(second), asker);
    test::expectResult(r, want, std::string(first) + " + " + second + (pada ? " (pada)" : " (no pada)"));
}

} // namespace

TEST(SandhiNamedSutras, PairsThatASutraOutsideTheTableChangesNameIt) {
    struct Case {
        const char* first;
        const char* second;
        const char* want;
    };
    const Case cases[] = {
        {"sam", "rāṭ", "!8.3.25"},      {"sam", "rājñī", "!8.3.25"},   {"nṝn", "pāhi", "!8.3.10"},
        {"kān", "kān", "!8.3.12"},      {"han", "ta", "!6.4.37"},       {"man", "ta", "!6.4.37"},
        {"tan", "ta", "!6.4.37"},       {"gam", "tvā", "!6.4.37"},      {"tṝ", "ta", "!7.1.100"},
        {"pṝ", "ta", "!7.1.102"},       {"vāk", "mayam", "!8.4.45: vāṅmaya"}, {"cit", "mayam", "!8.4.45"},
        {"tat", "mātram", "!8.4.45"},  {"pra", "namati", "!8.4.14"},   {"pra", "yāna", "!8.4.29"},
        {"pra", "hinoti", "!8.4.15"},   {"pari", "nayati", "!8.4.14"},
    };
    for (const Case& c : cases)
        for (bool pada : {true, false})
            expectJoin(c.first, c.second, pada, c.want);
}

// After pra, parā, pari, prati, nis, antar only the n of a root taught with ṇ and the n of a
// suffix after a vowel become ṇ: as two padas the others stay as typed, and inside one word,
// where the table would make ṇ of them, the pair is refused.
TEST(SandhiNamedSutras, NatvaAfterAPrefixOnlyWhereAnNCanBecomeN) {
    struct Case {
        const char* first;
        const char* second;
        bool pada;
        const char* want;
    };
    const Case cases[] = {
        {"nis", "bhavanti", true, "nirbhavanti"}, {"nis", "kurvanti", true, "niṣkurvanti"},
        {"nis", "khanati", true, "niṣkhanati"},   {"nis", "haranti", true, "nirharanti"},
        {"nis", "yanti", true, "niryanti"},       {"dus", "bhavanti", true, "durbhavanti"},
        {"pra", "āpnoti", true, "prāpnoti"},      {"pra", "nṛtyati", true, "0"},
        {"pra", "bhavanti", true, "0"},           {"pra", "bhavanti", false, "!8.4.2"},
        {"pra", "khanati", false, "!8.4.2"},      {"nis", "hanti", true, "!8.4.22"},
    };
    for (const Case& c : cases)
        expectJoin(c.first, c.second, c.pada, c.want);
}
