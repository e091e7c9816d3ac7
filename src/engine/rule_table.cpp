#include "engine/rule_table.h"

#include "engine/derivation.h"
#include "engine/kaumudi_numbers.h"
#include "engine/sutra_texts.h"

#include <deque>
#include <string_view>

namespace morvena {

namespace {

struct RuleRow {
    int row; // the row's place in the table of 55 sūtras the engine started from; 0 for rows added since
    SutraNumber sutra;
    const char* left;
    const char* right;
    const char* op;
    const char* nearest;
    const char* result;
    const char* tag;
    const char* gender;
    const char* preCond;
};

// The rows in the order every pass applies them (a rule's number is its place here). Fields: row,
// sūtra, left, right, operator, nearest, result, tag, gender, pre-condition. The sūtra's texts and
// Kaumudī numbers come from the shipped tables (ruleText, kaumudiNumbers).
constexpr RuleRow kRows[] = {
    {1, {1, 3, 2}, "?", "#pratyaya(su,\xFE" "asi)", ">", "", "s{u},\xFE" "as{i}", "#it", "", ""},
    {2, {1, 3, 3}, "?", "#pratyaya(sup,tip,au\xFD)", ">", "", "su{p},ti{p},au{\xFD}", "#it", "", ""},
    {3, {1, 3, 7}, "?", "#pratyaya(cavarga,thavarga)", ">", "", "{c},{ch},{j},{jh},{\xF1},{\xFD},{\xFDh},{\xF0},{\xF0h},{\xF5}", "#it", "", ""},
    {4, {1, 3, 8}, "?", "#pratyaya(l,\xFF,kavarga)", ">", "", "{l},{\xFF},{k},{kh},{g},{gh},{\xFE}", "#it", "", ""},
    {5, {1, 3, 9}, "?", "#it", ">", "", "Null", "", "", ""},
    {6, {6, 1, 69}, "e\xFE*,#hrasva", "#sup4(hal*)", ">", "", "Null", "", "", ""},
    // The vocative of the neuter in a: 6.1.107 has made phalam of phala + am, and 6.1.69 drops the
    // m that ends it after the short a (he phala). Only in the vocative singular (exceptionBlocksRule).
    {0, {6, 1, 69}, "am", "Null", "<", "", "a", "", "N", ""},
    // 6.1.105 dīrghāj jasi ca: after a long ī or ū the long vowel of 6.1.102 is not made before au
    // or the a of jas (nadyau, vadhvau, nadyaḥ, śriyau). It acts on the case endings au and as
    // typed after their stem only (exceptionBlocksRule), where the selectors of 6.1.102 read no
    // ending; it stands before the rules that then join the two (6.1.77, 6.4.77), which take the
    // pair from it.
    {0, {6, 1, 105}, "\xE5,\xED", "au,a", "x", "", "#deergha", "", "", ""},
    {7, {6, 1, 77}, "ik*", "ac*", "<", "$", "ya\xF5" "2*", "", "", ""},
    {8, {6, 1, 78}, "ec*", "ac*", "<", "", "ay,av,\xE1y,\xE1v", "", "", ""},
    {9, {6, 1, 79}, "o,au", "#pratyaya(y)", "<", "", "av,\xE1v", "", "", ""},
    // Before om the a or ā goes (6.1.95): it comes before 6.1.87 and 6.1.88, which om would fit.
    {15, {6, 1, 95}, "a,\xE1", "o\x9A", "=", "", "o\x9A", "", "", ""},
    {0, {6, 1, 95}, "a,\xE1", "om", "=", "", "om", "", "", ""},
    {10, {6, 1, 87}, "a,\xE1", "ac*", "=", "$", "#guna", "", "", ""},
    {11, {6, 1, 88}, "a,\xE1", "ec*", "=", "$", "#vriddhi", "", "", ""},
    {12, {6, 1, 89}, "a,\xE1", "#eti(ec*)", "=", "$", "#vriddhi", "", "", ""},
    {13, {6, 1, 91}, "#upasarga(a,\xE1)", "#dhatu(\xF8)", "=", "", "\xE1r,\xE1r", "", "", ""},
    {14, {6, 1, 94}, "#upasarga(a,\xE1)", "#dhatu(e\xFE*)", "=>", "$", "e\xFE*", "", "", ""},
    // a or ā before an e or o that holds āṅ (ehi is ā + ihi) takes the e or o (upehi, śivehi).
    {0, {6, 1, 95}, "a,\xE1", "#aan(e\xFE*)", "=>", "$", "e\xFE*", "", "", ""},
    {16, {6, 1, 101}, "ak*", "#savarna(ac*)", "=", "$", "#deergha", "", "", ""},
    // Inside a word a short a before a, e or o takes the second vowel (paca + anti is pacanti).
    {0, {6, 1, 97}, "a", "a,e,o", "=>", "$", "#guna", "", "", ""},
    // Inside a word the ī or ū of a root-word of one syllable becomes iy or uv before a vowel
    // (śrī + au is śriyau, bhū + au bhuvau).
    {0, {6, 4, 77}, "\xE5,\xED", "ac*", "<", "", "iy,uv", "", "", ""},
    {17, {6, 1, 102}, "ak*", "#sup1-9(ac*)", "<=", "$", "#deergha", "", "", ""},
    {18, {6, 1, 103}, "#deergha", "#sup9(s)", ">", "", "n", "", "m", ""},
    {19, {6, 1, 104}, "a,\xE1", "#sup1-9(ic*)", "x", "", "#deergha", "", "", ""},
    {20, {6, 1, 107}, "ak*", "#sup(ac*(am))", "<=", "$", "ak*", "", "", ""},
    {21, {6, 1, 109}, "#padanta(e\xFE*)", "a", "=", "$", "e\xFE*&'", "", "", ""},
    {22, {6, 1, 110}, "e\xFE*", "#sup16,19(a)", "<=", "$", "e\xFE*", "", "", ""},
    {23, {6, 1, 113}, "#rutva(r)", "#apluta(a)", "<", "", "u", "", "", "#apluta(a)"},
    {24, {6, 1, 114}, "#rutva(r)", "ha\xFF*", "<", "", "u", "", "", "#apluta(a)"},
    {25, {6, 1, 123}, "#padanta(e\xFE*)", "ac*", "<<", "", "ava,ava", "", "", "g"},
    {26, {6, 1, 124}, "go", "indra", "<", "", "gava", "", "", ""},
    // Inside a word o or au before a suffix in y takes av or āv (go + ya is gavya).
    {0, {6, 1, 79}, "o,au", "y", "<", "", "av,\xE1v", "", "", ""},
    {28, {6, 3, 111}, "a,i,u", "lopa(r)", "=", "", "\xE1,\xE5,\xED&", "", "", ""},
    {29, {6, 4, 3}, "#hrasva(ac*)", "n\xE1m", "<", "$", "#deergha", "", "", ""},
    {30, {6, 4, 8}, "n", "#sup1-9()", "<-", "", "#deergha", "", "", "#hrasva"},
    // 6.4.137 na saṃyogād vamantāt: the an of a stem keeps its a (6.4.134 would leave n) after m
    // or v that follows a consonant (brahmaṇā, ātmanā), before a vowel ending typed after its stem
    // only (exceptionBlocksRule).
    {0, {6, 4, 137}, "an", "ac*", "x", "", "n", "", "", ""},
    {31, {7, 1, 9}, "a", "#sup12(bhis)", ">", "", "ais", "", "", ""},
    {32, {7, 1, 12}, "a", "#sup10(\xFD\xE1),#sup16(\xFE" "asi),#sup19(\xFE" "as)", ">", "", "ina,\xE1t,sya", "", "", ""},
    {33, {7, 1, 13}, "a", "#sup13(\xFE" "e)", ">", "", "ya", "", "", ""},
    {34, {7, 1, 14}, "@sarvanama(a)", "#sup13(\xFE" "e)", ">", "", "smai", "", "", ""},
    {35, {7, 1, 15}, "@sarvanama(a)", "#sup16(\xFE" "asi),#sup22(\xFEi)", ">", "", "sm\xE1t,smin", "", "", ""},
    {36, {7, 1, 17}, "@sarvanamajasi(a)", "#sup3,6(jas)", ">", "", "\xFF\xE5", "", "m", ""}, // the neuter takes \xFFi (7.1.20)
    {37, {7, 1, 19}, "?", "#sup2,5(au),#sup8(au\xFD)", ">", "", "\xFF\xE5", "", "N", ""},
    {38, {7, 1, 20}, "?", "#sup3,6(jas),#sup9(\xFF" "as)", ">", "", "\xFFi", "", "N", ""},
    {39, {7, 1, 24}, "a", "#sup1,4(su),#sup7(am)", ">", "", "am", "", "N", ""},
    {40, {7, 1, 52}, "@sarvanama(a,\xE1)", "#sup21(\xE1m)", "&>", "", "s", "", "", ""},
    {41, {7, 1, 54}, "#hrasva", "#sup21(\xE1m)", "&>", "", "n", "", "", ""},
    {42, {7, 1, 72}, "jhal*,ac*", "#sup3,6,9(i)", "<&", "", "n", "", "N", ""},
    {43, {7, 3, 102}, "a", "#sup(ya\xF1*)", "<", "", "#deergha", "", "", ""},
    {44, {7, 3, 103}, "a", "#sup3,6,12,15,18,21,24(jhal*)", "<", "", "e", "", "", ""},
    {45, {7, 3, 104}, "a", "#sup(os)", "<", "", "e", "", "", ""},
    {46, {7, 3, 108}, "#hrasva", "#sup4(s)", "<", "$", "#guna", "", "", ""},
    {47, {7, 3, 109}, "#hrasva", "#sup3,6(as)", "<", "$", "#guna", "", "", ""},
    {48, {7, 3, 111}, "i,u", "#sup13(e),#sup16(as),#sup19(as),#sup22(i)", "<", "$", "#guna", "", "", ""},
    {49, {7, 3, 119}, "i,u", "#sup22(i)", "<>", "", "a + au", "", "", ""},
    {50, {7, 3, 120}, "i,u", "\xFD\xE1", ">", "", "n\xE1", "", "MN", ""},
    // The r of pra, parā, pari before the verb ay becomes l once the vowels have met (prā + yate is
    // plāyate, pary + ayate palyayate).
    {0, {8, 2, 19}, "r\xE1,ry", "?", "<", "", "l\xE1,ly", "", "", ""},
    {51, {8, 2, 39}, "#padanta(jhal*)", "?", "<", "$", "ja\xFF*", "", "", ""},
    // Inside a word t or th after a voiced aspirate becomes dh (labh + ta, labh + dha).
    {0, {8, 2, 40}, "jha\xFA*", "t,th", ">", "", "dh", "", "", ""},
    {52, {8, 2, 66}, "#padanta(s)", "?", "<", "", "r", "", "", ""},
    {53, {8, 3, 15}, "#padanta(r)", "khar*,Null", "<", "", "\xF2", "", "", ""},
    {0, {8, 3, 17}, "#rutva(r)", "\xE1,i,\xE5,u,\xED,\xF8,e,o,ai,au", "<", "", "y", "", "", "#apluta(a)"},
    {0, {8, 3, 17}, "#rutva(r)", "ac*,ha\xFF*", "<", "", "y", "", "", "#apluta(\xE1)"},
    {0, {8, 3, 19}, "#padanta(y,v)", "ac*", "<<", "", "Null", "", "", "#apluta(a,\xE1)"},
    {0, {8, 3, 22}, "#padanta(y)", "hal*", "<", "", "Null", "", "", "#apluta(a,\xE1)"},
    {0, {8, 3, 23}, "#padanta(m)", "hal*", "<", "", "\x9A", "", "", ""},
    // Inside a word n or m before a sibilant or h becomes ṃ (man + sya is maṃsya).
    {0, {8, 3, 24}, "n,m", "\xFF,\xFA,s,h", "<", "", "\x9A", "", "", ""},
    {0, {8, 3, 34}, "\xF2", "c,ch,\xFD,\xFDh,t,th", "<", "", "s", "", "", ""},
    // Before ś the visarga becomes s by 8.3.34 too; 8.3.36 vā śari keeps it as the other form
    // (rāmaśśete, rāmaḥ śete), which the sandhi cites as a step of its own.
    {0, {8, 3, 34}, "\xF2", "\xFF", "<<", "", "s", "", "", ""},
    {0, {8, 3, 41}, "\xF2", "k,kh,p,ph", "<", "", "\xFA", "", "", ""},
    {54, {8, 3, 59}, "i\xF5" "2*,kavarga", "#pratyaya(#apadanta(s))", ">", "", "\xFA", "", "", ""},
    {0, {8, 4, 40}, "s,t,th,d,dh,n", "\xFF,c,ch,j,jh,\xF1", "<", "", "\xFF,c,ch,j,jh,\xF1", "", "", ""},
    {0, {8, 4, 41}, "s,t,th,d,dh,n", "\xFD,\xFDh,\xF0,\xF0h,\xF5", "<", "", "\xFA,\xFD,\xFDh,\xF0,\xF0h,\xF5", "", "", ""},
    // A stop before a voiced stop becomes the plain voiced stop of its place; the plain voiced
    // stops (jaś) are left out, which it would only give back.
    {0, {8, 4, 53}, "jha\xFA*,khay*", "jha\xFF*", "<", "$", "ja\xFF*", "", "", ""},
    {0, {8, 4, 55}, "jhal*", "khar*", "<", "$", "car*", "", "", ""},
    {55, {8, 4, 56}, "#padanta(jhal*)", "?", "<<", "$", "car*", "", "", ""},
    // The neuter of katara, katama, anya, anyatara, itara ... takes adḍ for su and am (anyat).
    {56, {7, 1, 25}, "@datradi(a)", "#sup1,4(su),#sup7(am)", ">", "", "ad{\xF0}", "", "N", ""},
    // Before the ḍit adḍ the last vowel of the stem goes (any + ad).
    {57, {6, 4, 143}, "@datradi(a)", "#sup1,4,7(ad)", "<", "", "Null", "", "N", ""},
};

} // namespace

std::vector<std::string> splitPatternItems(const std::string& pattern) {
    std::vector<std::string> items;
    const bool paren = pattern.find(')') != std::string::npos;
    const std::string sep = paren ? ")," : ",";
    std::size_t from = 0;
    while (true) {
        const std::size_t at = pattern.find(sep, from);
        std::string item = pattern.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (paren && item.find('(') != std::string::npos && (item.empty() || item.back() != ')'))
            item += ')';
        items.push_back(std::move(item));
        if (at == std::string::npos)
            break;
        from = at + sep.size();
    }
    return items;
}

std::vector<std::string> matcherItems(const std::string& pattern) {
    if (pattern.find(',') == std::string::npos)
        return {pattern};
    return splitPatternItems(pattern);
}

const SutraRule* RuleTable::find(SutraNumber sutra) const {
    for (const SutraRule& r : rules)
        if (r.sutra == sutra)
            return &r;
    return nullptr;
}

const SutraRule* RuleTable::find(std::string_view sutraNum) const {
    const auto n = SutraNumber::parse(sutraNum);
    return n ? find(*n) : nullptr;
}

namespace {

// The sūtra texts of the table, made once and kept unchanged for the program's run (a deque never
// moves what it holds), so rules and steps may view them.
std::string_view keepText(std::string text) {
    static std::deque<std::string> texts;
    return texts.emplace_back(std::move(text));
}

} // namespace

const RuleTable& ruleTable() {
    static const RuleTable table = [] {
        RuleTable t;
        for (const RuleRow& row : kRows) {
            SutraRule r;
            r.row = static_cast<int>(t.rules.size()) + 1;
            r.sutra = row.sutra;
            r.sutraNum = row.sutra.padded();
            r.skLk = kaumudiNumbers(row.sutra);
            RuleText text = ruleText(row.sutra);
            // Only this initialiser writes the kept texts, once.
            r.textE = keepText(std::move(text.roman));
            r.textD = keepText(std::move(text.glyphs));
            r.left = row.left;
            r.right = row.right;
            r.op = row.op;
            r.nearest = row.nearest;
            r.result = row.result;
            r.tag = row.tag;
            r.gender = row.gender;
            r.preCond = row.preCond;
            r.shownRule = keepText(r.left + " + " + r.right + "  " + r.op + r.nearest + "  " + r.result);
            r.leftItems = matcherItems(r.left);
            r.rightItems = matcherItems(r.right);
            if (!r.preCond.empty())
                r.preItems = matcherItems(r.preCond);
            r.resultItems = splitPatternItems(r.result);
            r.quickLook = Derivation::makeQuickLook(r.left, r.right);
            t.rules.push_back(std::move(r));
        }
        return t;
    }();
    return table;
}

} // namespace morvena
