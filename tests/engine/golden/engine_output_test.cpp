// A golden record of the engine's whole output: for a fixed list of inputs (declensions of every
// stem class the engine accepts, sandhi pairs of every kind with both answers to "Is Pada", and the
// refusals) the form, the shown result, every detail and brief row as the engine packs it, and
// every "Is Pada" question asked. The record is kept beside this file in engine_output.txt; the
// test derives every input again and compares byte for byte, so a change of structure that
// changes any output byte is caught, with the first input and line that differ.
//
// To write the record anew after an intended change of output:
//   MORVENA_GOLDEN_REWRITE=1 ./test_engine --gtest_filter='EngineOutput.*'
// and review the diff of engine_output.txt before committing it.
#include "corpus/atomic_write.h"
#include "engine/engine.h"

#include "engine/roman.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;

namespace {

const std::filesystem::path kRecordPath =
    std::filesystem::path(MORVENA_SOURCE_DIR) / "tests/engine/golden/engine_output.txt";

// Field text on one line of the record: a backslash, CR and LF are escaped, every other byte is
// kept as the engine wrote it (row separators 0xA0 included).
std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Answers every "Is Pada" question the same way and keeps the questions in the order asked.
class RecordingAsker : public PadaAsker {
public:
    explicit RecordingAsker(bool answer) : answer_(answer) {}
    bool askIsPada(const PadaQuestion& q) override {
        questions.push_back(q);
        return answer_;
    }
    std::vector<PadaQuestion> questions;

private:
    bool answer_;
};

void writeResult(std::string& out, const FormResult& r) {
    out += "input: " + oneLine(r.firstInput) + " | " + oneLine(r.secondInput) + " | " +
           std::to_string(r.endingNum) + "\n";
    out += "found: " + std::string(r.found ? "yes" : "no") +
           (r.stoppedByCap ? " (stopped by the cap)" : "") + "\n";
    out += "form: " + oneLine(r.form) + "\n";
    out += "shown: " + oneLine(r.shownResult) + "\n";
    out += "detail rows: " + std::to_string(r.detailRows.size()) + "\n";
    for (const SiddhiRow& row : r.detailRows)
        out += "d " + oneLine(row) + "\n";
    out += "brief rows: " + std::to_string(r.briefRows.size()) + "\n";
    for (const SiddhiRow& row : r.briefRows)
        out += "b " + oneLine(row) + "\n";
}

// Counts of blocks by kind, written at the head of the record.
using Counts = std::map<std::string, int>;

void declensionBlocks(std::string& out, Counts& counts, const std::string& kind, Gender g,
                      const std::vector<const char*>& stems) {
    for (const char* stem : stems) {
        const std::string roman = R(stem);
        if (!canDecline(roman, g)) {
            // A stem meant to be declined that is refused is itself a change of output.
            out += "== decline " + std::string(stem) + " " + genderLetter(g) + " (expected to decline)\n";
            out += "refusal: " + oneLine(declineRefusal(roman, g).value_or("")) + "\n";
            ++counts["declension form (stem not declined)"];
            continue;
        }
        const Declension d = Engine::instance().decline(roman, g);
        for (int e = 1; e <= 24; ++e) {
            out += "== decline " + std::string(stem) + " " + genderLetter(g) + " " + std::to_string(e) + " " +
                   I(kSupEndings[static_cast<std::size_t>(e - 1)]) + "\n";
            writeResult(out, d.forms[static_cast<std::size_t>(e - 1)]);
            ++counts["declension form, " + kind];
        }
    }
}

void refusedStemBlock(std::string& out, Counts& counts, const std::string& label, const std::string& roman,
                      Gender g) {
    out += "== refuse stem " + label + " " + genderLetter(g) + "\n";
    out += "can decline: " + std::string(canDecline(roman, g) ? "yes" : "no") + "\n";
    out += "refusal: " + oneLine(declineRefusal(roman, g).value_or("(none)")) + "\n";
    const FormResult first = Engine::instance().declineEnding(roman, g, 1);
    out += "first ending form: " + oneLine(first.form) + "\n";
    ++counts["refused stem"];
}

void sandhiBlock(std::string& out, Counts& counts, const std::string& kind, const std::string& label,
                 const std::string& first, const std::string& second, bool pada) {
    RecordingAsker asker(pada);
    const FormResult r = Engine::instance().sandhi(first, second, asker);
    out += "== sandhi " + label + " | pada " + (pada ? "yes" : "no") + "\n";
    writeResult(out, r);
    out += "questions: " + std::to_string(asker.questions.size()) + "\n";
    for (const PadaQuestion& q : asker.questions) {
        out += "q " + oneLine(q.caption) + " | " + oneLine(q.word) + " | " + oneLine(q.wordAndQuestion) + "\n";
        for (const std::string& line : q.ruleLines)
            out += "q  " + oneLine(line) + "\n";
    }
    ++counts[kind + (r.found ? "" : " (not joined)")];
}

void sandhiPair(std::string& out, Counts& counts, const std::string& kind, const char* a, const char* b) {
    const std::string label = std::string(a) + " + " + b;
    for (bool pada : {true, false})
        sandhiBlock(out, counts, kind, label, R(a), R(b), pada);
}

// The whole record, derived afresh.
std::string renderRecord() {
    std::string body;
    Counts counts;
    const Gender m = Gender::Masculine, n = Gender::Neuter;

    // Stems chosen so that natva is met and stopped in each way, and pronouns with and without
    // their optional pronominal forms.
    declensionBlocks(body, counts, "masculine a-stem", m,
                     {"rāma", "deva", "kṛṣṇa", "puruṣa", "ratha", "grāma", "ṛṣabha", "kaiṭabha", "raghunātha"});
    declensionBlocks(body, counts, "masculine i-stem", m, {"hari", "kavi", "ṛṣi", "bhūpati", "sākhi", "giri"});
    declensionBlocks(body, counts, "masculine u-stem", m, {"guru", "bhānu", "viṣṇu", "śiśu", "taru", "vāyu"});
    declensionBlocks(body, counts, "neuter a-stem", n, {"phala", "jñāna", "vana", "puṣpa", "śarīra", "hṛdaya"});
    declensionBlocks(body, counts, "pronoun, masculine", m,
                     {"sarva", "viśva", "anya", "katara", "katama", "pūrva", "para", "dakṣiṇa", "uttara",
                      "sva", "antara", "nema", "prathama", "alpa", "dvitīya"});
    declensionBlocks(body, counts, "pronoun, neuter", n,
                     {"sarva", "anya", "itara", "pūrva", "apara", "sva", "antara", "dvitīya"});

    // Stems the engine refuses: of the accepted classes but with forms of their own, outside the
    // classes, and malformed text.
    struct Refused { const char* stem; Gender g; } refused[] = {
        {"pati", m},   {"sakhi", m},  {"priyasakhi", m}, {"kroṣṭu", m}, {"dvi", m},   {"ubha", n},
        {"ubha", m},   {"ubhaya", n}, {"ubhaya", m}, {"tri", m},        {"kati", m},   {"eka", m},   {"eka", n},
        {"ta", m},     {"ya", n},     {"eta", m},        {"ima", m},    {"amu", m},   {"tya", m},
        {"tāi", m},    {"kaua", n},   {"bhavatu", m},    {"ḍatara", n}, {"ḍatama", m}, {"vāri", n},
        {"madhu", n},  {"ramā", Gender::Feminine}, {"mati", Gender::Feminine}, {"rāma", Gender::Feminine},
        {"nadī", m},   {"rājan", m},  {"marut", m},      {"au", m},     {"", m},      {"rā ma", m},
        {"rāma+", m},  {"s{u}a", m},  {"Rāma", m},       {"gacchati", m}, {"vāc", n}, {"pitṛ", m},
    };
    for (const Refused& c : refused)
        refusedStemBlock(body, counts, "'" + std::string(c.stem) + "'", R(c.stem), c.g);
    // Stems beyond and at the length limit.
    for (std::size_t len : {Engine::kMaxWordBytes, Engine::kMaxWordBytes + 1, std::size_t{1000}}) {
        const std::string stem = std::string(len - 4, 'k') + R("rāma");
        refusedStemBlock(body, counts, "k*" + std::to_string(len - 4) + "+rāma", stem, m);
    }

    // Sandhi: every first word against every second word, so that each final sound (vowels, e o ai
    // au, s and visarga, own r, stops, n, m) meets each kind of initial (vowels, voiced and
    // voiceless consonants, sibilants, nasals, semivowels).
    const char* firsts[] = {
        "deva", "vidyā", "muni", "nadī", "guru", "vadhū", "pitṛ", "hare", "prabho", "tasmai", "tau", "go",
        "pra", "upa", "rāmas", "devās", "haris", "bhānus", "gaus", "sas", "bhos", "namas", "rāmaḥ",
        "punar", "antar", "vāk", "jagat", "ap", "ṣaṭ", "tat", "tad", "kakubh", "vāc", "diś", "tān",
        "bhavān", "tasmin", "rāmam", "kim",
    };
    const char* seconds[] = {
        "atra", "ālaya", "iti", "īśa", "upadeśa", "ūrmi", "ṛṣi", "eva", "aiśvarya", "oṣadhi", "auṣadha",
        "gacchati", "dāna", "jala", "ḍamaru", "bala", "ca", "chāyā", "te", "ṭīkā", "karoti", "patati",
        "śete", "sarvatra", "ṣaṇḍa", "hita", "nātha", "mayam", "yatra", "rāma", "lokam", "vande",
    };
    for (const char* a : firsts)
        for (const char* b : seconds)
            sandhiPair(body, counts, "sandhi pair", a, b);

    // The pairs of the shipped examples list, written out here so that a new example does not
    // change the record.
    const char* examples[][2] = {
        {"deva", "indra"}, {"gaṅgā", "udaka"}, {"mahā", "ṛṣi"}, {"deva", "aiśvarya"}, {"mahā", "oṣadhi"},
        {"vidyā", "ālaya"}, {"muni", "īśa"}, {"guru", "upadeśa"}, {"iti", "ādi"}, {"su", "āgata"},
        {"pitṛ", "ājñā"}, {"ne", "anam"}, {"nai", "aka"}, {"po", "anam"}, {"pau", "aka"}, {"hare", "ava"},
        {"hare", "iti"}, {"tau", "iti"}, {"go", "indra"}, {"go", "agra"}, {"upa", "ṛcchati"},
        {"pra", "ejate"}, {"śivāya", "oṃ"}, {"rāmas", "gacchati"}, {"śivas", "arcya"}, {"rāmas", "atra"},
        {"rāmas", "karoti"}, {"rāmas", "iti"}, {"bālās", "gacchanti"}, {"devās", "atra"}, {"haris", "atra"},
        {"rāmas", "ca"}, {"namas", "te"}, {"rāmas", "ṭīkate"}, {"punar", "ca"}, {"vāk", "īśa"},
        {"jagat", "īśa"}, {"tat", "ca"}, {"sat", "jana"}, {"tat", "ṭīkā"}, {"rāmam", "vande"},
    };
    for (const auto& e : examples)
        sandhiPair(body, counts, "sandhi example", e[0], e[1]);
    // Typed words that are no words: two vowels side by side inside one of them.
    for (const auto& e : {std::pair{"āā", "indra"}, std::pair{"rāmāa", "iti"}, std::pair{"deva", "uurmi"}})
        sandhiPair(body, counts, "sandhi word with two vowels side by side", e.first, e.second);

    // Words at and beyond the length limit, and pairs with an empty word.
    const std::string at(Engine::kMaxWordBytes, 'a');
    const std::string over(Engine::kMaxWordBytes + 1, 'a');
    const std::string longest = std::string(Engine::kMaxWordBytes - 4, 'k') + R("deva");
    sandhiBlock(body, counts, "sandhi at the length limit", "k*252+deva + indra", longest, R("indra"), true);
    sandhiBlock(body, counts, "sandhi beyond the length limit", "a*257 + iti", over, R("iti"), true);
    sandhiBlock(body, counts, "sandhi beyond the length limit", "iti + a*257", R("iti"), over, true);
    sandhiBlock(body, counts, "sandhi beyond the length limit", "a*257 + a*257", over, over, false);
    sandhiBlock(body, counts, "sandhi at the length limit", "a*256 + iti", at, R("iti"), true);
    sandhiBlock(body, counts, "sandhi empty word", " + iti", "", R("iti"), true);
    sandhiBlock(body, counts, "sandhi empty word", "deva + ", R("deva"), "", true);

    std::string head = "Engine output record: one block per input, starting with \"== \".\n";
    int total = 0;
    for (const auto& [kind, count] : counts) {
        head += "count " + kind + ": " + std::to_string(count) + "\n";
        total += count;
    }
    head += "count all: " + std::to_string(total) + "\n";
    return head + body;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace

namespace {

// The letters of a form without blanks, " + " and avagraha, and the places (counted in those
// letters) where a blank or " + " stood.
struct Letters {
    std::string text;
    std::set<std::size_t> gaps;
};
Letters lettersOf(std::string_view form) {
    Letters out;
    for (char c : form) {
        if (c == ' ' || c == '+')
            out.gaps.insert(out.text.size());
        else if (c != '\'')
            out.text += c;
    }
    return out;
}

std::vector<std::string> alternativesOf(std::string_view form) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = form.find(", ", from);
        out.emplace_back(form.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return out;
        from = at + 2;
    }
}

// The form shows what the step shows: the same letters, and no blank that cuts a sound the step
// writes whole (the a and i of ai, a consonant and the h of its aspirate).
bool showsStep(const std::string& written, const std::string& step) {
    const Letters w = lettersOf(written), s = lettersOf(step);
    if (w.text != s.text)
        return false;
    for (std::size_t at : w.gaps) {
        if (at == 0 || at >= w.text.size() || s.gaps.count(at))
            continue;
        const char before = w.text[at - 1], after = w.text[at];
        if ((before == 'a' && (after == 'i' || after == 'u')) ||
            (after == 'h' && std::string_view("kgcj\xFD\xF0tdpb").find(before) != std::string_view::npos))
            return false;
    }
    return true;
}

} // namespace

// Every joined form of the record is the last form of its brief steps: each alternative the last
// step shows is an alternative of the form (a phrase's rest, added after the steps, is left out).
TEST(EngineOutput, EveryJoinedFormIsTheLastFormOfItsSteps) {
    std::string recorded, error;
    ASSERT_TRUE(readFileBytes(kRecordPath, recorded, &error, 64u << 20)) << error;
    const std::vector<std::string_view> all = lines(recorded);
    std::size_t checked = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i].starts_with("== sandhi ") || i + 3 >= all.size())
            continue;
        const std::string_view block = all[i], input = all[i + 1], found = all[i + 2], form = all[i + 3];
        // input: FIRST | SECOND | 0, and a phrase has a blank in SECOND.
        const std::string_view inputs = input.substr(7);
        const std::size_t a = inputs.find(" | "), b = inputs.rfind(" | ");
        const bool phrase = inputs.substr(a + 3, b - a - 3).find(' ') != std::string_view::npos;
        if (found != "found: yes" || phrase)
            continue;
        std::string lastStep;
        for (std::size_t k = i + 4; k < all.size() && !all[k].starts_with("== "); ++k) {
            if (!all[k].starts_with("b "))
                continue;
            std::vector<std::string> fields;
            const std::string_view row = all[k].substr(2);
            for (std::size_t from = 0;;) {
                const std::size_t at = row.find('\xA0', from);
                fields.emplace_back(row.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
                if (at == std::string_view::npos)
                    break;
                from = at + 1;
            }
            if (fields.size() > 5 && (!fields[2].empty() || !fields[5].empty()))
                lastStep = fields[4];
        }
        if (lastStep.empty())
            continue;
        ++checked;
        const std::vector<std::string> written = alternativesOf(form.substr(6));
        for (const std::string& shown : alternativesOf(lastStep))
            EXPECT_TRUE(std::any_of(written.begin(), written.end(), [&](const std::string& w) { return showsStep(w, shown); }))
                << block << ": the form " << I(std::string(form.substr(6))) << ", the last step " << I(shown);
    }
    EXPECT_GT(checked, 500u);
}

TEST(EngineOutput, EveryInputGivesTheRecordedOutput) {
    const std::string now = renderRecord();
    const char* rewrite = std::getenv("MORVENA_GOLDEN_REWRITE");
    if (rewrite != nullptr && std::string_view(rewrite) == "1") {
        std::string error;
        ASSERT_TRUE(writeFileBytes(kRecordPath, now, &error)) << error;
        GTEST_SKIP() << "record written to " << kRecordPath.string();
    }
    std::string recorded, error;
    ASSERT_TRUE(readFileBytes(kRecordPath, recorded, &error, 64u << 20)) << error;
    if (now == recorded)
        return;
    const std::vector<std::string_view> a = lines(recorded), b = lines(now);
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size()) {
        ADD_FAILURE() << "The engine's output differs from the record only after its last line (the final "
                         "newline); rewrite with MORVENA_GOLDEN_REWRITE=1.";
        return;
    }
    std::string_view input = "(head of the record)";
    for (std::size_t k = 0; k <= i && k < b.size(); ++k)
        if (b[k].substr(0, 3) == "== ")
            input = b[k];
    ADD_FAILURE() << "The engine's output differs from the record at line " << (i + 1) << " ("
                  << a.size() << " lines recorded, " << b.size() << " now), in block " << input
                  << "\n  recorded: " << (i < a.size() ? a[i] : "(end of record)")
                  << "\n  now:      " << (i < b.size() ? b[i] : "(end of output)")
                  << "\nRewrite with MORVENA_GOLDEN_REWRITE=1 only when the change is meant.";
}
