// morvena-sweep: writes the sandhi requests of the before/after sweep, one a line:
//
//   WORD1<TAB>WORD2<TAB>yes|no
//
//   morvena-sweep DATA_DIR
//
// DATA_DIR is the repository's data folder (dhatupatha.tsv, amarakosha.txt, ganapatha.tsv). The
// words are IAST, as `morvena-derive sandhi WORD1 WORD2 --pada yes|no` reads them; the third field
// is the answer to "Is Pada" about the first word. scripts/sandhi-sweep.sh runs every request
// through two builds of morvena-derive and prints the results that changed. The requests come in
// five families:
//   - every word-final sound before every word-initial sound, each cell with a few pairs of real
//     words: the roots of the Dhātupāṭha, the headwords of the Amarakośa, the words of the
//     Gaṇapāṭha and the inflected forms and indeclinables listed here;
//   - the upasargas before verb forms (third person present, singular and plural) and a few nouns;
//   - roots before the common kṛt suffixes: a list of common roots, then every root of the
//     Dhātupāṭha;
//   - stems of every class before the case endings;
//   - roots, as the root column spells them and as taught, and stems before pieces the engine
//     derives no form before by sandhi alone: verb endings and kṛt and taddhita suffixes whose
//     changes the rule table does not make, beside the suffixes the engine reads (a, ya, ika …);
//   - the pairs at the edges of the sandhi rules that a teacher's table names by hand.
// Each pair is asked with both answers, and a pair whose first word ends in s, r or ḥ also with
// that final typed the other way (rāmas and rāmaḥ, punar and punaḥ). The output depends only on the data files: the same data
// gives the same lines in the same order, without duplicates.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The sounds of IAST, the two-letter ones (aspirates, diphthongs) before the letters they begin with.
constexpr std::string_view kSounds[] = {
    "kh", "gh", "ch", "jh", "ṭh", "ḍh", "th", "dh", "ph", "bh", "ai", "au", "a",  "ā",  "i",  "ī", "u",
    "ū",  "ṛ",  "ṝ",  "ḷ",  "ḹ",  "e",  "o",  "k",  "g",  "ṅ",  "c",  "j",  "ñ",  "ṭ",  "ḍ",  "ṇ", "t",
    "d",  "n",  "p",  "b",  "m",  "y",  "r",  "l",  "v",  "ś",  "ṣ",  "s",  "h",  "ṃ",  "ḥ"};

// The word's sounds, or nothing when a character is no sound of IAST.
std::vector<std::string_view> soundsOf(std::string_view word) {
    std::vector<std::string_view> sounds;
    std::size_t at = 0;
    while (at < word.size()) {
        std::string_view found;
        for (std::string_view s : kSounds)
            if (word.substr(at, s.size()) == s) {
                found = s;
                break;
            }
        if (found.empty())
            return {};
        sounds.push_back(found);
        at += found.size();
    }
    return sounds;
}

// Inflected forms written for the sweep: nouns and pronouns in several cases, verb forms, and
// words that begin with the rarer sounds (ḷ, ṝ, ṭ, ḍh ...).
constexpr std::string_view kForms[] = {
    "rāmaḥ", "rāmas", "rāmau", "rāmāḥ", "rāmam", "rāmeṇa", "rāmāya", "rāmāt", "rāmasya", "rāme", "rāmāṇām",
    "rāmeṣu", "devaḥ", "devāḥ", "devau", "devān", "devam", "devena", "deve", "deveṣu", "hariḥ", "harim", "hare",
    "hareḥ", "harī", "harayaḥ", "harau", "guruḥ", "guroḥ", "guravaḥ", "gurū", "gurave", "pitā", "pitaram",
    "pitaraḥ", "pituḥ", "pitṝn", "pitrā", "mātā", "mātaraḥ", "mātṝḥ", "rājā", "rājānam", "rājñaḥ", "rājani",
    "vāk", "vācam", "vāg", "jagat", "jagatā", "manaḥ", "manasā", "manasi", "phalam", "phalāni", "phale",
    "naraḥ", "narāḥ", "nadī", "nadyaḥ", "nadīm", "latā", "latāḥ", "latām", "vadhūḥ", "vadhvau", "gauḥ",
    "gāvaḥ", "nauḥ", "nāvaḥ", "marut", "marutaḥ", "dhanuḥ", "haviḥ", "sarpiḥ", "āyuḥ", "payaḥ", "tapaḥ",
    "dik", "diśaḥ", "samrāṭ", "suhṛt", "sakhā", "patiḥ", "agniḥ", "agnim", "vāyuḥ", "sūryaḥ", "candraḥ",
    "puruṣaḥ", "tsaruḥ", "kṣetram", "kṣatriyaḥ", "brahmā", "brahmaṇā", "karmaṇā", "nāma", "nāmāni",
    "aham", "tvam", "saḥ", "sā", "tat", "te", "tāḥ", "ayam", "iyam", "idam", "asau", "amī", "amū", "yaḥ",
    "yat", "kaḥ", "kim", "etat", "eṣaḥ", "vayam", "yūyam", "mama", "tava", "me", "naḥ", "vaḥ", "ahaṃ",
    "kiṃ", "bhavati", "bhavanti", "bhavāmi", "bhavasi", "asti", "santi", "asmi", "gacchati", "gacchanti",
    "agacchat", "abhavat", "āsīt", "karoti", "kurvanti", "tiṣṭhati", "vadati", "paśyati", "paśyanti",
    "eti", "yanti", "icchati", "āpnoti", "dadāti", "jayati", "ehi", "gatvā", "kṛtvā", "gantum", "kartum",
    "gataḥ", "kṛtam", "uktam", "ākṛtiḥ", "ḷkāraḥ", "ṝkāraḥ", "ṛṣiḥ", "ṛtam", "ṛṇam", "īśvaraḥ", "ūrmiḥ",
    "aiśvaryam", "auṣadham", "oṣadhiḥ", "ekaḥ", "ṭīkā", "ṭhakkuraḥ", "ḍamaruḥ", "ḍhakkā", "ghaṭaḥ",
    "jhaṣaḥ", "chāyā", "phenaḥ", "kharaḥ", "thūtkāraḥ", "andhuḥ", "aṭā",
};

// Indeclinables, with the final s and r as typed and as said at a pada's end.
constexpr std::string_view kIndeclinables[] = {
    "ca",   "vā",    "iti",   "eva",   "api",    "tu",     "hi",    "na",    "nu",    "atha",   "iva",
    "punar", "punaḥ", "prātar", "prātaḥ", "antar", "antaḥ", "svar", "svaḥ", "uccais", "uccaiḥ", "nīcais",
    "nīcaiḥ", "bahis", "bahiḥ", "adhas", "adhaḥ", "sadā", "yadā", "tadā", "kadā", "yathā", "tathā", "yatra",
    "tatra", "kutra", "kva",  "iha",   "atra",  "adya",  "śvas",  "śvaḥ",  "hyas",  "ciram",  "alam",
    "saha", "vinā",  "namas", "namaḥ", "svasti", "svāhā", "svadhā", "om",    "aho",   "he",    "bhoḥ",
    "bhos", "nūnam", "khalu", "kila", "evam",  "ataḥ",  "tataḥ", "yataḥ", "kutaḥ", "mā",    "hā",
    "u",    "i",     "a",     "ā",     "ḷ",     "o",     "uta",   "nanu",  "ṛte",   "īṣat",   "muhus",
    "muhuḥ", "prādus", "āvis", "tiras", "sākṣāt", "mithyā", "vṛthā", "sahasā", "tūṣṇīm", "dhik",
};

constexpr std::string_view kUpasargas[] = {"pra", "parā", "apa", "sam", "anu", "ava", "nis", "nir",
                                           "dus", "dur", "vi", "āṅ", "ā", "ni", "adhi", "api",
                                           "ati", "su", "ud", "abhi", "prati", "pari", "upa"};

// Verb forms after the upasargas: third person present, singular and plural, of common roots, among
// them the roots that begin with e, o, ṛ, n, s, sth/stambh and ay; and a few nouns.
constexpr std::string_view kAfterUpasarga[] = {
    "bhavati",  "bhavanti", "gacchati", "gacchanti", "karoti",   "kurvanti", "harati",   "haranti",
    "nayati",   "nayanti",  "namati",   "namanti",   "nadati",   "nahyati",  "naśyati",  "nindati",
    "nṛtyati",  "tiṣṭhati", "tiṣṭhanti", "sthāsyati", "sthāpayati", "stambhate", "stabhnāti", "sīdati",
    "sīdanti",  "sarati",   "sahate",   "sevate",    "siñcati",  "sūte",     "svapiti",  "stauti",
    "sajati",   "eti",      "yanti",    "edhate",    "edhante",  "ejate",    "ejante",   "eṣate",
    "elayati",  "oṣati",    "okhati",   "ṛcchati",   "ṛcchanti", "ṛṣati",    "ṛdhnoti",  "ṛta",
    "ayate",    "ayante",   "atti",     "asti",      "santi",    "āste",     "āpnoti",   "icchati",
    "īkṣate",   "ukṣati",   "ūhate",    "kṣipati",   "khanati",  "gṛhṇāti",  "ghnanti",  "carati",
    "chinatti", "jayati",   "jānāti",   "ḍīyate",    "tarati",   "dadāti",   "dadhāti",  "dhāvati",
    "patati",   "pibati",   "phalati",  "bādhate",   "bharati",  "mriyate",  "yacchati", "yāti",
    "rakṣati",  "labhate",  "vadati",   "vasati",    "vartate",  "śṛṇoti",   "śete",     "sṛjati",
    "smarati",  "hanti",    "hvayati",  "ehi",       "kṣetram",  "kṣatriyaḥ", "kṣatriya", "phalam",
    "phala",    "gatiḥ",    "kāmaḥ",    "pāpam",     "bhayam",   "ākṛtiḥ",   "ṛṇam",     "dharmaḥ",
};

// Roots before the kṛt suffixes: common roots, among them those with a nasal before the final
// (bandh, stambh) and those ending in an aspirate.
constexpr std::string_view kRoots[] = {
    "bhū",  "kṛ",   "gam",   "han",   "man",   "tan",   "yam",  "nī",   "śru",  "stu",  "ji",   "dā",
    "dhā",  "sthā", "pā",    "labh",  "bandh", "stambh", "kṣubh", "dah", "duh",  "lih",  "ruh",  "vah",
    "sah",  "vac",  "yaj",   "bhid",  "chid",  "bhuj",  "yuj",  "muc",  "sic",  "sṛj",  "dṛś",  "spṛś",
    "viś",  "diś",  "kruś",  "dviṣ",  "kṛṣ",   "tuṣ",   "pac",  "vas",  "bhaj", "rudh", "budh", "yudh",
    "krudh", "sidh", "vid",  "mad",   "as",    "i",     "ad",   "īkṣ",  "edh",  "ṛ",    "ci",   "kṣi",
    "śī",   "lū",   "pū",    "khan",  "jan",   "śak",   "āp",   "grah", "pracch", "majj", "mṛj", "vṛ",
    "tṝ",   "kṛt",  "tud",   "nud",   "pat",   "vṛt",   "vṛdh", "śudh", "kup",  "gup",  "lup",  "tṛp",
    "kṣam", "ram",  "nam",   "śam",   "dam",   "bhram", "naś",  "guh",  "likh", "ślāgh", "ujjh", "paṭh",
    "kath", "guph", "śaṃs",  "daṃś",  "bhañj", "añc",
};

constexpr std::string_view kKrtSuffixes[] = {"ta",  "tvā", "ti",    "tum", "tavya", "ana",
                                             "aka", "sya", "anīya", "in",  "na",    "nāti", "tavat"};

// Stems before the case endings: nouns of every common final, and a root noun.
constexpr std::string_view kStems[] = {
    "rāma",  "deva",  "phala", "hari",  "guru",  "pitṛ",  "mātṛ",   "dātṛ",  "go",     "nau",   "rai",
    "rājan", "brahman", "karman", "nāman", "ātman", "ahan", "pathin", "manas", "havis", "dhanus", "vāc",
    "marut", "jagat", "diś",   "sraj",  "dviṣ",  "bhavat", "vidvas", "agni", "vāri",  "madhu", "sakhi",
    "pati",  "nadī",  "ramā",  "latā",  "vadhū", "śrī",   "dhī",    "bhū",   "madhulih", "kṣubh", "ap",
    "suhṛd", "samrāj", "gir",  "pur",   "viś",   "kṛṣṇa", "vana",   "jñāna",
    // one or two more of each class: pronouns, stems in i, u, ṛ of the other genders, ī and ū of
    // one syllable and of a root, the numerals, and consonant stems in s, t, n, c, j, dh
    "sarva", "mati",  "dhenu", "dadhi", "asthi", "kartṛ", "svasṛ",  "nṛ",    "tri",    "catur", "pañcan",
    "ṣaṣ",   "payas", "sumanas", "āyus", "mahat", "bhagavat", "yuvan", "śvan", "maghavan", "tvac", "ṛtvij",
    "kṣudh", "sudhī", "senānī", "svayambhū", "strī", "lakṣmī", "dyo",
};

constexpr std::string_view kCaseEndings[] = {"s",  "su",  "au", "as", "am",  "ā",   "bhyām", "bhis",
                                             "e",  "bhyas", "os", "ām", "nām", "i", "sup"};

// Pieces a root may meet inside one word that grammar changes it before: verb endings (after a
// vikaraṇa) and kṛt suffixes beyond those of kKrtSuffixes; a and ya are the kṛt suffixes the stem
// check reads after a root.
constexpr std::string_view kRootPieces[] = {"tṛ",  "anti", "ati", "at",   "ant", "āna", "māna", "uka", "ālu", "iṣṇu",
                                            "tra", "vas",  "mas", "mi",   "si",  "te",  "ante", "e",   "a",   "ya"};

// Stems of verbs (a present stem in a) and nouns, and the pieces they meet inside one word: verb
// endings, and the taddhita suffixes, those the stem check reads and others.
constexpr std::string_view kVerbStems[] = {"bhava", "gaccha", "nṛtya", "paca", "vada", "tiṣṭha", "dīvya", "tuda", "cora"};
constexpr std::string_view kVerbEndings[] = {"ti",   "tas",  "anti", "si", "thas", "tha", "mi",  "vas", "mas",
                                             "te",   "ete",  "ante", "vahe", "mahe", "tu", "antu", "āni", "āva", "āma",
                                             "vahi", "mahi", "va",   "ma",   "hi",   "yāt", "āte"};
constexpr std::string_view kSuffixStems[] = {"vṛkṣa", "bala", "nagara", "jala", "sūrya", "agastya", "tiṣya", "matsya",
                                             "gārgya", "vātsya", "aśva", "vidyut", "laghu", "paṭu", "śiva", "putra",
                                             "dhana", "jyotis", "dvi", "śvan", "svara", "vyākaraṇa", "vidyā", "raśmi",
                                             "yava", "garut", "saundarya", "āditya", "buddhi", "nī", "hrī", "payas"};
constexpr std::string_view kTaddhitaPieces[] = {"mat", "vat", "ila", "ita", "īka", "ikā", "a",    "ya",   "ika",
                                                "eya", "āyana", "īya", "īna", "in", "iman", "iṣṭha", "īyas", "tva",
                                                "iya", "īra", "āla", "āṭa"};

// Pairs at the edges of the sandhi rules a teacher's table names: the ones the families above do not
// make themselves.
constexpr std::array<std::string_view, 2> kEdgePairs[] = {
    {"nis", "kṣetram"},  {"dus", "kṣetram"},  {"nis", "kṣatriya"},  {"brahman", "bhis"}, {"rājan", "bhis"},
    {"karman", "bhyām"}, {"brahman", "nām"},  {"brahman", "na"},    {"rāma", "nāma"},    {"hari", "nāmāni"},
    {"guru", "nāma"},    {"śiva", "ehi"},     {"rāmas", "jayati"},  {"mātṛ", "ḷkāraḥ"},  {"ḷ", "ākṛtiḥ"},
    {"śaka", "andhuḥ"},  {"kula", "aṭā"},     {"amī", "atra"},      {"puruṣaḥ", "tsaruḥ"}, {"hare", "atra"},
    {"rāma", "om"},      {"rāma", "ina"},     {"labh", "ta"},       {"man", "sya"},      {"brahman", "ā"},
    {"nis", "phala"},    {"upa", "ṛṣati"},    {"upa", "elayati"},   {"ā", "ejate"},      {"pra", "okhati"},
    {"saḥ", "tatra"},    {"saḥ", "ca"},       {"niḥ", "phalam"},    {"duḥ", "kṛtam"},    {"bahiḥ", "karoti"},
    {"āviḥ", "karoti"},  {"prāduḥ", "karoti"}, {"eṣaḥ", "kṛṣṇaḥ"},  {"haviḥ", "su"},     {"sam", "rāṭ"},
    {"vāk", "mayam"},    {"cit", "mayam"},    {"nṝn", "pāhi"},      {"kān", "kān"},      {"nis", "khanati"},
    {"dus", "bhavanti"}, {"āā", "indra"},     {"rāmāa", "iti"},     {"rāmas", "śete"},   {"sat", "cit"},
    {"kim", "cit"},      {"rāmas", "ṣaṭ"},    {"han", "ta"},        {"tṝ", "ta"},        {"go", "ām"},
};

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "morvena-sweep: cannot read " << path << '\n';
        std::exit(2);
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> fields(const std::string& line, char separator) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator))
        out.push_back(field);
    return out;
}

// The words of the data files, each once, in the order of the files: the Amarakośa's headwords, the
// Gaṇapāṭha's words, the Dhātupāṭha's roots.
std::vector<std::string> dataWords(const std::string& dataDir) {
    std::vector<std::string> words;
    for (const std::string& line : readLines(dataDir + "/amarakosha.txt")) {
        if (line.empty() || line[0] == '#' || line[0] == '@' || line[0] == '=')
            continue;
        words.push_back(line.substr(0, line.find(' ')));
    }
    const std::vector<std::string> gana = readLines(dataDir + "/ganapatha.tsv");
    for (std::size_t i = 1; i < gana.size(); ++i) {
        const std::vector<std::string> f = fields(gana[i], '\t');
        if (f.size() >= 5)
            for (const std::string& w : fields(f[4], ','))
                words.push_back(w);
    }
    const std::vector<std::string> dhatu = readLines(dataDir + "/dhatupatha.tsv");
    for (std::size_t i = 1; i < dhatu.size(); ++i) {
        const std::vector<std::string> f = fields(dhatu[i], '\t');
        if (f.size() >= 5)
            words.push_back(f[4]);
    }
    return words;
}

// Every root of the Dhātupāṭha once, in the order of the file.
// The roots of the Dhātupāṭha as its root column spells them (field 5), or as it teaches them
// (field 4) without the marks of the nasalised vowels, as a user types them; each once.
std::vector<std::string> dhatupathaRoots(const std::string& dataDir, std::size_t field = 4) {
    std::vector<std::string> roots;
    std::set<std::string> seen;
    const std::vector<std::string> dhatu = readLines(dataDir + "/dhatupatha.tsv");
    for (std::size_t i = 1; i < dhatu.size(); ++i) {
        const std::vector<std::string> f = fields(dhatu[i], '\t');
        if (f.size() < 5)
            continue;
        std::string w = f[field];
        for (std::size_t at = w.find("\xCC\x90"); at != std::string::npos; at = w.find("\xCC\x90", at))
            w.erase(at, 2);
        if (!w.empty() && !soundsOf(w).empty() && seen.insert(w).second)
            roots.push_back(w);
    }
    return roots;
}

class Requests {
public:
    // Adds the pair with both answers to "Is Pada", once.
    void add(std::string_view first, std::string_view second) {
        for (const char* pada : {"yes", "no"}) {
            std::string line = std::string(first) + '\t' + std::string(second) + '\t' + pada;
            if (seen_.insert(line).second)
                lines_.push_back(std::move(line));
        }
    }
    const std::vector<std::string>& lines() const { return lines_; }

    // Adds, for every pair whose first word ends in s or r, the same pair with the final typed as
    // ḥ, and for every pair whose first word ends in ḥ, the pair with s: a pair must get one answer
    // whichever way its final is typed.
    void addFinalSpellings() {
        const std::vector<std::string> asked = lines_;
        for (const std::string& line : asked) {
            const std::size_t tab = line.find('\t');
            const std::string first = line.substr(0, tab);
            const std::string rest = line.substr(tab);
            std::string other;
            if (first.size() > 1 && (first.back() == 's' || first.back() == 'r'))
                other = first.substr(0, first.size() - 1) + "ḥ";
            else if (first.size() > 3 && first.ends_with("ḥ"))
                other = first.substr(0, first.size() - std::string_view("ḥ").size()) + "s";
            if (!other.empty() && seen_.insert(other + rest).second)
                lines_.push_back(other + rest);
        }
    }

private:
    std::set<std::string> seen_;
    std::vector<std::string> lines_;
};

// Pairs of each word-final sound with each word-initial sound: `perCell` pairs a cell, the words
// spread over each sound's list so that neighbouring cells take different words.
void soundCells(Requests& out, const std::vector<std::string>& words, std::size_t perCell) {
    std::vector<std::string_view> order;            // the sounds in the order of kSounds
    std::vector<std::vector<std::string>> byFinal;  // words by their last sound
    std::vector<std::vector<std::string>> byInitial; // words by their first sound
    for (std::string_view s : kSounds)
        order.push_back(s);
    byFinal.resize(order.size());
    byInitial.resize(order.size());
    std::set<std::string> seen;
    auto index = [&](std::string_view s) {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), s) - order.begin());
    };
    for (const std::string& w : words) {
        const std::vector<std::string_view> sounds = soundsOf(w);
        if (sounds.empty() || !seen.insert(w).second)
            continue;
        byFinal[index(sounds.back())].push_back(w);
        if (sounds.front() != "ṃ" && sounds.front() != "ḥ")
            byInitial[index(sounds.front())].push_back(w);
    }
    for (std::size_t f = 0; f < order.size(); ++f)
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::vector<std::string>& firsts = byFinal[f];
            const std::vector<std::string>& seconds = byInitial[i];
            if (firsts.empty() || seconds.empty())
                continue;
            for (std::size_t k = 0; k < perCell; ++k) {
                // The first pair of a cell takes the words the lists start with (the forms written
                // here), the later ones words spread over the data.
                const std::size_t a = k == 0 ? i % std::min<std::size_t>(firsts.size(), 8)
                                             : (i * 7919 + k * 104729) % firsts.size();
                const std::size_t b = k == 0 ? f % std::min<std::size_t>(seconds.size(), 8)
                                             : (f * 6007 + k * 130363) % seconds.size();
                out.add(firsts[a], seconds[b]);
            }
        }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help") {
        std::cerr << "usage: morvena-sweep DATA_DIR\n"
                     "Writes the sandhi requests of scripts/sandhi-sweep.sh, one a line: "
                     "WORD1<TAB>WORD2<TAB>yes|no.\n";
        return argc == 2 ? 0 : 2;
    }
    std::vector<std::string> words;
    for (std::string_view w : kForms)
        words.emplace_back(w);
    for (std::string_view w : kIndeclinables)
        words.emplace_back(w);
    for (std::string_view w : kAfterUpasarga)
        words.emplace_back(w);
    for (std::string_view w : kStems)
        words.emplace_back(w);
    for (std::string_view w : kRoots)
        words.emplace_back(w);
    for (std::string& w : dataWords(argv[1]))
        words.push_back(std::move(w));

    Requests out;
    soundCells(out, words, 2);
    for (std::string_view u : kUpasargas)
        for (std::string_view v : kAfterUpasarga)
            out.add(u, v);
    for (std::string_view r : kRoots)
        for (std::string_view s : kKrtSuffixes)
            out.add(r, s);
    for (const std::string& r : dhatupathaRoots(argv[1]))
        for (std::string_view s : kKrtSuffixes)
            out.add(r, s);
    for (std::string_view s : kStems)
        for (std::string_view e : kCaseEndings)
            out.add(s, e);
    for (const std::string& r : dhatupathaRoots(argv[1]))
        for (std::string_view s : kRootPieces)
            out.add(r, s);
    for (const std::string& r : dhatupathaRoots(argv[1], 3))
        for (std::string_view s : {"ta", "tvā", "ana", "aka", "a", "ya", "tṛ", "anti"})
            out.add(r, s);
    for (std::string_view s : kVerbStems)
        for (std::string_view e : kVerbEndings)
            out.add(s, e);
    for (std::string_view s : kSuffixStems)
        for (std::string_view t : kTaddhitaPieces)
            out.add(s, t);
    for (std::string_view s : kStems)
        for (std::string_view t : kTaddhitaPieces)
            out.add(s, t);
    for (const auto& [first, second] : kEdgePairs)
        out.add(first, second);
    out.addFinalSpellings();

    std::ostringstream text;
    for (const std::string& line : out.lines())
        text << line << '\n';
    std::cout << text.str();
    return std::cout.good() ? 0 : 1;
}
