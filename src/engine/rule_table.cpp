#include "engine/rule_table.h"

#include "engine/kaumudi_numbers.h"
#include "script/shaper.h"

#include <string_view>

namespace morvena {

namespace {

struct RuleRow {
    int row; // the row's place in the table of 55 sūtras the engine started from; 0 for rows added since
    const char* sutraNum;
    const char* textE;
    const char* textD; // empty: written by the shaper from textE
    const char* left;
    const char* right;
    const char* op;
    const char* nearest;
    const char* result;
    const char* tag;
    const char* gender;
    const char* preCond;
};

// The rows in the order every pass applies them (a rule's number is its place here). Fields: row, sūtra, Roman text, Devanagari
// glyphs, left, right, operator, nearest, result, tag, gender, pre-condition. The Kaumudī numbers
// of each sūtra come from the shipped table (kaumudiNumbers).
constexpr RuleRow kRows[] = {
    {1, "1.3.002", "upade\xFF" "e'j-anun\xE1sika it.",
     "Gg\xF2onM\xF2n\xE7l\xF2r\xF2" "fr\xF2\xF2\xF2" "ek\xF2i\xF2\xC0 Fj\xF2" "dz",
     "?", "#pratyaya(su,\xFE" "asi)", ">", "", "s{u},\xFE" "as{i}", "#it", "", ""},
    {2, "1.3.003", "hal-antyam.",
     "}q\xF2rj\xB3\xF2" "c\xF2" "dz",
     "?", "#pratyaya(sup,tip,au\xFD)", ">", "", "su{p},ti{p},au{\xFD}", "#it", "", ""},
    {3, "1.3.007", "cu-\xFD\xED.",
     "\xAE\xF2" "f\xECpz",
     "?", "#pratyaya(cavarga,thavarga)", ">", "", "{c},{ch},{j},{jh},{\xF1},{\xFD},{\xFDh},{\xF0},{\xF0h},{\xF5}", "#it", "", ""},
    {4, "1.3.008", "la-\xFF" "a-kvataddhite.",
     "q\xF2M\xF2i\xF2\xCCJ\xF2j\xF2\xF2" "e\xFEj\xF2nz",
     "?", "#pratyaya(l,\xFF,kavarga)", ">", "", "{l},{\xFF},{k},{kh},{g},{gh},{\xFE}", "#it", "", ""},
    {5, "1.3.009", "tasya lopa\xF2.",
     "j\xF2k\xB3\xF2 q\xF2\xF2ng\xF2\xEBz",
     "?", "#it", ">", "", "Null", "", "", ""},
    {6, "6.1.069", "e\xFEhrasv\xE1t sambuddhe\xF2.",
     "", // the glyphs are the shaper's output for the Roman text
     "e\xFE*,#hrasva", "#sup4(hal*)", ">", "", "Null", "", "", ""},
    {7, "6.1.077", "iko ya\xF5 aci.",
     "Fi\xF2\xC0\xF2n \xB3\xF2" "C\xF2\xF2" "e\xAE\xF2z",
     "ik*", "ac*", "<", "$", "ya\xF5" "2*", "", "", ""},
    {8, "6.1.078", "eco'yav\xE1y\xE1va\xF2.",
     "S\xAE\xF2\xF2n\xE7\xB3\xF2J\xF2\xF2\xB3\xF2\xF2J\xF2\xEBz",
     "ec*", "ac*", "<", "", "ay,av,\xE1y,\xE1v", "", "", ""},
    {9, "6.1.079", "v\xE1nto yi pratyaye.",
     "J\xF2\xF2rj\xF2\xF2n \xF2" "e\xB3\xF2 \xD2\xF2j\xB3\xF2\xB3\xF2nz",
     "o,au", "#pratyaya(y)", "<", "", "av,\xE1v", "", "", ""},
    {10, "6.1.087", "\xE1" "d gu\xF5" "a\xF2.",
     "D\xF2\xF2od |\xF2" "fC\xF2\xEBz",
     "a,\xE1", "ac*", "=", "$", "#guna", "", "", ""},
    {11, "6.1.088", "v\xF8" "ddhir eci.",
     "J\xF2=\xF2" "e\xFEhn\xF2" "e\xAE\xF2z",
     "a,\xE1", "ec*", "=", "$", "#vriddhi", "", "", ""},
    {12, "6.1.089", "etyedhaty\xED \xFDhsu.",
     "", // the glyphs are the shaper's output for the Roman text
     "a,\xE1", "#eti(ec*)", "=", "$", "#vriddhi", "", "", ""},
    {13, "6.1.091", "upasarg\xE1" "d \xF8ti dh\xE1tau.",
     "Gg\xF2k\xF2|\xF2\xF2&od $\xF2+\xF2" "ej\xF2 O\xF2\xF2j\xF2\xF2sz",
     "#upasarga(a,\xE1)", "#dhatu(\xF8)", "=", "", "\xE1r,\xE1r", "", "", ""},
    {14, "6.1.094", "e\xFEi para-r\xEDpam.",
     "S\xF2" "e* g\xF2h\xAAg\xF2" "c\xF2" "dz",
     "#upasarga(a,\xE1)", "#dhatu(e\xFE*)", "=>", "$", "e\xFE*", "", "", ""},
    {15, "6.1.095", "om\xE1\xFEo\xFF ca.",
     "D\xF2\xF2nc\xF2\xF2*\xF2nM\xAE\xF2z",
     "a,\xE1", "o\x9A", "=", "", "o\x9A", "", "", ""},
    {16, "6.1.101", "aka\xF2 savar\xF5" "e d\xE5rgha\xF2.",
     "D\xF2i\xF2\xC0\xEB k\xF2J\xF2" "C\xF2t o\xF2mI\xF2&\xEBz",
     "ak*", "#savarna(ac*)", "=", "$", "#deergha", "", "", ""},
    {17, "6.1.102", "prathamayo\xF2 p\xEDrva-savar\xF5" "a\xF2.",
     "\xD2\xF2L\xF2" "c\xF2\xB3\xF2\xF2n\xEB g\xF2pJ\xF2&k\xF2J\xF2" "C\xF2&\xEBz",
     "ak*", "#sup1-9(ac*)", "<=", "$", "#deergha", "", "", ""},
    {18, "6.1.103", "tasm\xE1" "c-chaso na\xF2 pumsi.",
     "j\xF2kc\xF2\xF2\xAE\xEDk\xF2\xF2n r\xF2\xEB g\xF2" "f\xF2" "eck\xF2z",
     "#deergha", "#sup9(s)", ">", "", "n", "", "m", ""},
    {19, "6.1.104", "n\xE1" "d-ici.",
     "r\xF2\xF2\xF2" "eo\xF2" "e\xAE\xF2z",
     "a,\xE1", "#sup1-9(ic*)", "x", "", "#deergha", "", "", ""},
    {20, "6.1.107", "ami p\xEDrva\xF2.",
     "D\xF2\xF2" "ec\xF2 g\xF2pJ\xF2&\xEBz",
     "ak*", "#sup(ac*(am))", "<=", "$", "ak*", "", "", ""},
    {21, "6.1.109", "e\xFE" "a\xF2 pad\xE1nt\xE1" "d ati.",
     "S*\xEB g\xF2o\xF2rj\xF2\xF2o\xF2" "ej\xF2z",
     "#padanta(e\xFE*)", "a", "=", "$", "e\xFE*&'", "", "", ""},
    {22, "6.1.110", "\xFE" "asi \xFE" "aso\xFF ca.",
     "*\xF2" "ek\xF2 *k\xF2\xF2nM\xAE\xF2z",
     "e\xFE*", "#sup16,19(a)", "<=", "$", "e\xFE*", "", "", ""},
    {23, "6.1.113", "ato ro'raplut\xE1" "d aplute.",
     "D\xF2j\xF2\xF2n h\xF2n\xE7hgq\xF2" "fj\xF2\xF2ogq\xF2" "fj\xF2nz",
     "#rutva(r)", "#apluta(a)", "<", "", "u", "", "", "#apluta(a)"},
    {24, "6.1.114", "ha\xFFi ca.",
     "}\xF2" "eM\xF2 \xAE\xF2z",
     "#rutva(r)", "ha\xFF*", "<", "", "u", "", "", "#apluta(a)"},
    {25, "6.1.123", "ava\xFE spho\xFD\xE1yanasya.",
     "D\xF2J\xF2*d kH\xF2\xC0\xF2n\xEC\xF2\xB3\xF2r\xF2k\xB3\xF2z",
     "#padanta(e\xFE*)", "ac*", "<<", "", "ava,ava", "", "", "g"},
    {26, "6.1.124", "indre ca.",
     "Fr\xEAn \xAE\xF2z",
     "go", "indra", "<", "", "gava", "", "", ""},
    {27, "6.1.128", "\xF8tyaka\xF2.",
     "$\xF2+j\xB3\xF2i\xF2\xC0\xEBz",
     "#padanta(ak*)", "\xF8", "<", "$", "a,i,u,\xF8,\xF3", "", "", ""},
    {28, "6.3.111", "\xF0hralope p\xEDrvasya d\xE5rgho'\xF5" "a\xF2.",
     "w^q\xF2\xF2ng\xF2n g\xF2pJ\xF2&k\xB3\xF2 o\xF2mI\xF2\xF2t\xE7" "C\xF2\xEBz",
     "a,i,u", "lopa(r)", "=", "", "\xE1,\xE5,\xED&", "", "", ""},
    {29, "6.4.003", "n\xE1mi.",
     "r\xF2\xF2\xF2" "ec\xF2z",
     "#hrasva(ac*)", "n\xE1m", "<", "$", "#deergha", "", "", ""},
    {30, "6.4.008", "sarvan\xE1masth\xE1ne c\xE1sambuddhau.",
     "k\xF2J\xF2&r\xF2\xF2" "c\xF2kL\xF2\xF2r\xF2n \xAE\xF2\xF2k\xF2" "cu\xF2" "f\xFE\xF2sz",
     "n", "#sup1-9()", "<-", "", "#deergha", "", "", "#hrasva"},
    {31, "7.1.009", "ato bhisa ais.",
     "D\xF2j\xF2\xF2n \xF2" "eY\xF2k\xF2 Snk\xF2" "dz",
     "a", "#sup12(bhis)", ">", "", "ais", "", "", ""},
    {32, "7.1.012", "\xFD\xE1-\xFE" "asi-\xFE" "as\xE1m in\xE1t-sy\xE1\xF2.",
     "\xEC\xF2*\xF2" "ek\xF2*k\xF2\xF2\xF2" "ec\xF2r\xF2\xF2jk\xB3\xF2\xF2\xEBz",
     "a", "#sup10(\xFD\xE1),#sup16(\xFE" "asi),#sup19(\xFE" "as)", ">", "", "ina,\xE1t,sya", "", "", ""},
    {33, "7.1.013", "\xFE" "er ya\xF2.",
     "*n\xB3\xF2&\xEBz",
     "a", "#sup13(\xFE" "e)", ">", "", "ya", "", "", ""},
    {34, "7.1.014", "sarvan\xE1mna\xF2 smai.",
     "k\xF2J\xF2&r\xF2\xF2" "cr\xF2\xEB kc\xF2sz",
     "@sarvanama(a)", "#sup13(\xFE" "e)", ">", "", "smai", "", "", ""},
    {35, "7.1.015", "\xFE" "asi-\xFEyo\xF2 sm\xE1t-sminau.",
     "*\xF2" "ek\xF2*d\xB3\xF2\xF2n\xEB kc\xF2\xF2\xF2" "ejkc\xF2r\xF2\xF2sz",
     "@sarvanama(a)", "#sup16(\xFE" "asi),#sup22(\xFEi)", ">", "", "sm\xE1t,smin", "", "", ""},
    {36, "7.1.017", "jasa\xF2 \xFF\xE5.",
     "l\xF2k\xF2\xEB M\xF2\xF2mz",
     "@sarvanamajasi(a)", "#sup3,6(jas)", ">", "", "\xFF\xE5", "", "m", ""}, // the neuter takes \xFFi (7.1.20)
    {37, "7.1.019", "napu\x9Asak\xE1" "c ca.",
     "r\xF2g\xF2" "fbk\xF2i\xF2\xC0\xF2\xAE\xAE\xF2z",
     "?", "#sup2,5(au),#sup8(au\xFD)", ">", "", "\xFF\xE5", "", "N", ""},
    {38, "7.1.020", "ja\xFF-\xFF" "aso\xF2 \xFFi\xF2.",
     "l\xF2MM\xF2k\xF2\xF2n\xEB \xF2" "eM\xF2\xEBz",
     "?", "#sup3,6(jas),#sup9(\xFF" "as)", ">", "", "\xFFi", "", "N", ""},
    {39, "7.1.024", "ato'm.",
     "D\xF2j\xF2\xF2n\xE7" "c\xF2" "dz",
     "a", "#sup1(su),#sup7(am)", ">", "", "am", "", "N", ""},
    {40, "7.1.052", "\xE1mi sarvan\xE1mna\xF2 su\xFD.",
     "D\xF2\xF2\xF2" "ec\xF2 k\xF2J\xF2&r\xF2\xF2" "cr\xF2\xEB k\xF2" "f\xEC" "dz",
     "@sarvanama(a,\xE1)", "#sup21(\xE1m)", "&>", "", "s", "", "", ""},
    {41, "7.1.054", "hrasva-nady\xE1po nu\xFD.",
     "\xDBkJ\xF2r\xF2\xD0\xF2\xF2g\xF2\xF2n r\xF2" "f\xEC" "dz",
     "#hrasva", "#sup21(\xE1m)", "&>", "", "n", "", "", ""},
    {42, "7.1.072", "napu\x9Asakasya jhal-aca\xF2.",
     "r\xF2g\xF2" "fbk\xF2i\xF2\xC0k\xB3\xF2 P\xF2q\xF2\xAE\xF2\xEBz",
     "jhal*,ac*", "#sup3,6,9(i)", "<&", "", "n", "", "N", ""},
    {43, "7.3.102", "supi ca.",
     "k\xF2" "f\xF2" "eg\xF2 \xAE\xF2z",
     "a", "#sup(ya\xF1*)", "<", "", "#deergha", "", "", ""},
    {44, "7.3.103", "bahuvacane jhalyet.",
     "u\xF2}fJ\xF2\xAE\xF2r\xF2n P\xF2q\xB3\xF2nj\xF2" "dz",
     "a", "#sup3,6,12,15,18,21,24(jhal*)", "<", "", "e", "", "", ""},
    {45, "7.3.104", "osi ca.",
     "D\xF2\xF2n\xF2" "ek\xF2 \xAE\xF2z",
     "a", "#sup(os)", "<", "", "e", "", "", ""},
    {46, "7.3.108", "hrasvasya gu\xF5" "a\xF2.",
     "\xDBkJ\xF2k\xB3\xF2 |\xF2" "fC\xF2\xEBz",
     "#hrasva", "#sup4(s)", "<", "$", "#guna", "", "", ""},
    {47, "7.3.109", "jasi ca.",
     "l\xF2\xF2" "ek\xF2 \xAE\xF2z",
     "#hrasva", "#sup3,6(as)", "<", "$", "#guna", "", "", ""},
    {48, "7.3.111", "gher \xFEiti.",
     "I\xF2n\xF2x*\xF2" "ej\xF2z",
     "i,u", "#sup13(e),#sup16(as),#sup19(as),#sup22(i)", "<", "$", "#guna", "", "", ""},
    {49, "7.3.119", "acca ghe\xF2.",
     "D\xF2\xAE\xAE\xF2 I\xF2n\xEBz",
     "i,u", "#sup22(i)", "<>", "", "a + au", "", "", ""},
    {50, "7.3.120", "\xE1\xFEo n\xE1'striy\xE1m.",
     "D\xF2\xF2*\xF2n r\xF2\xF2\xE7\xF2" "e\xF0\xF2\xB3\xF2\xF2" "c\xF2" "dz",
     "i,u", "\xFD\xE1", ">", "", "n\xE1", "", "MN", ""},
    {51, "8.2.039", "jhal\xE1\x9A ja\xFFo'nte.",
     "P\xF2q\xF2\xF2" "b l\xF2M\xF2\xF2n\xE7rj\xF2nz",
     "#padanta(jhal*)", "?", "<", "$", "ja\xFF*", "", "", ""},
    {52, "8.2.066", "sa-saju\xFAo ru\xF2.",
     "k\xF2k\xF2l\xF2" "f<\xF2\xF2n \xA9\xEBz",
     "#padanta(s)", "?", "<", "", "r", "", "", ""},
    {53, "8.3.015", "kharavas\xE1nayor visarjan\xE5ya\xF2.",
     "K\xF2hJ\xF2k\xF2\xF2r\xF2\xB3\xF2\xF2n\xF2xJ\xF2k\xF2l\xF2&r\xF2\xF2m\xB3\xF2\xEBz",
     "#padanta(r)", "khar*,Null", "<", "", "\xF2", "", "", ""},
    {0, "8.3.017", "bho-bhago-agho-ap\xEDrvasya yo'\xFFi.",
     "", // the glyphs are the shaper's output for the Roman text
     "#rutva(r)", "\xE1,i,\xE5,u,\xED,\xF8,e,o,ai,au", "<", "", "y", "", "", "#apluta(a)"},
    {0, "8.3.017", "bho-bhago-agho-ap\xEDrvasya yo'\xFFi.",
     "", // the glyphs are the shaper's output for the Roman text
     "#rutva(r)", "ac*,ha\xFF*", "<", "", "y", "", "", "#apluta(\xE1)"},
    {0, "8.3.019", "lopa\xF2 \xFF\xE1kalyasya.",
     "", // the glyphs are the shaper's output for the Roman text
     "#padanta(y,v)", "ac*", "<<", "", "Null", "", "", "#apluta(a,\xE1)"},
    {0, "8.3.022", "hali sarve\xFA\xE1m.",
     "", // the glyphs are the shaper's output for the Roman text
     "#padanta(y)", "hal*", "<", "", "Null", "", "", "#apluta(a,\xE1)"},
    {0, "8.3.023", "mo'nusv\xE1ra\xF2.",
     "", // the glyphs are the shaper's output for the Roman text
     "#padanta(m)", "hal*", "<", "", "\x9A", "", "", ""},
    {0, "8.3.034", "visarjan\xE5yasya sa\xF2.",
     "", // the glyphs are the shaper's output for the Roman text
     "\xF2", "c,ch,\xFD,\xFDh,t,th", "<", "", "s", "", "", ""},
    {0, "8.3.036", "v\xE1 \xFF" "ari.",
     "", // the glyphs are the shaper's output for the Roman text
     "\xF2", "\xFF", "<<", "", "s", "", "", ""},
    {54, "8.3.059", "\xE1" "de\xFF" "a-pratyayayo\xF2.",
     "D\xF2\xF2onM\xF2\xD2\xF2j\xB3\xF2\xB3\xF2\xB3\xF2\xF2n\xEBz",
     "i\xF5" "2*,kavarga", "#pratyaya(#apadanta(s))", ">", "", "\xFA", "", "", ""},
    {0, "8.4.040", "sto\xF2 \xFF" "cun\xE1 \xFF" "cu\xF2.",
     "", // the glyphs are the shaper's output for the Roman text
     "s,t,th,d,dh,n", "\xFF,c,ch,j,jh,\xF1", "<", "", "\xFF,c,ch,j,jh,\xF1", "", "", ""},
    {0, "8.4.041", "\xFA\xFDun\xE1 \xFA\xFDu\xF2.",
     "", // the glyphs are the shaper's output for the Roman text
     "s,t,th,d,dh,n", "\xFD,\xFDh,\xF0,\xF0h,\xF5", "<", "", "\xFA,\xFD,\xFDh,\xF0,\xF0h,\xF5", "", "", ""},
    {0, "8.4.055", "khari ca.",
     "", // the glyphs are the shaper's output for the Roman text
     "jhal*", "khar*", "<", "$", "car*", "", "", ""},
    {55, "8.4.056", "v\xE1'vas\xE1ne.",
     "J\xF2\xF2\xE7J\xF2k\xF2\xF2r\xF2nz",
     "#padanta(jhal*)", "?", "<<", "$", "car*", "", "", ""},
    // The neuter of katara, katama, anya, anyatara, itara ... takes adḍ for su and am (anyat).
    {56, "7.1.025", "add\xF0 \xF0" "atar\xE1" "dibhya\xF2 pa\xF1" "cabhya\xF2.", "",
     "@datradi(a)", "#sup1,4(su),#sup7(am)", ">", "", "ad{\xF0}", "", "N", ""},
    // Before the ḍit adḍ the last vowel of the stem goes (any + ad).
    {57, "6.4.143", "\xFD" "e\xF2.", "",
     "@datradi(a)", "#sup1,4,7(ad)", "<", "", "Null", "", "N", ""},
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

const SutraRule* RuleTable::find(std::string_view sutraNum) const {
    for (const SutraRule& r : rules)
        if (r.sutraNum == sutraNum)
            return &r;
    return nullptr;
}

const RuleTable& ruleTable() {
    static const RuleTable table = [] {
        RuleTable t;
        for (const RuleRow& row : kRows) {
            SutraRule r;
            r.row = static_cast<int>(t.rules.size()) + 1;
            r.sutraNum = row.sutraNum;
            r.skLk = kaumudiNumbers(r.sutraNum);
            r.textE = row.textE;
            r.textD = row.textD;
            if (r.textD.empty())
                r.textD = convertToDvn(r.textE);
            r.left = row.left;
            r.right = row.right;
            r.op = row.op;
            r.nearest = row.nearest;
            r.result = row.result;
            r.tag = row.tag;
            r.gender = row.gender;
            r.preCond = row.preCond;
            std::string digits;
            for (char c : r.sutraNum)
                if (c != '.')
                    digits += c;
            r.number = digits.empty() ? 0 : std::stoi(digits);
            r.leftItems = splitPatternItems(r.left);
            r.rightItems = splitPatternItems(r.right);
            if (!r.preCond.empty())
                r.preItems = splitPatternItems(r.preCond);
            r.resultItems = splitPatternItems(r.result);
            t.rules.push_back(std::move(r));
        }
        return t;
    }();
    return table;
}

} // namespace morvena
