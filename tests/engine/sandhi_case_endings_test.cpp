// A case ending typed after its stem: joined only where the sandhi of the two as typed is the
// standard form of the stem, under the answer to "Is Pada" that grammar gives the stem there;
// every other cell is refused naming the sūtra that changes the stem or the ending first, and a
// refusal that names the other answer names one that gives the right form.
#include "engine/engine.h"

#include "engine_test_support.h"
#include "roman.h"

#include <gtest/gtest.h>

#include <string>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;

namespace {

// A stem with its case ending is a pada: only the stem is answered as the case says.
FormResult join(const std::string& stem, const std::string& ending, bool pada) {
    test::FirstWordAsker asker(pada);
    return Engine::instance().sandhi(R(stem), R(ending), asker);
}

} // namespace

// "form" joined; "!x" refused with x in the reason; "0" nothing joined (the two as typed are the
// form: hari + bhyām is haribhyām).
TEST(SandhiCaseEndings, EachStemClassBeforeEachEndingGivesTheStandardFormOrItsSutra) {
    struct Case {
        const char* stem;
        const char* ending;
        bool pada;
        const char* want;
    };
    const Case cases[] = {
        // a: only au, as, am, i, nām inside the word and s as a pada are the bare join
        {"rāma", "au", false, "!7.1.19: phale"}, {"rāma", "am", false, "rāmam"}, {"rāma", "i", false, "rāme"},
        {"rāma", "nām", false, "rāmāṇām"}, {"rāma", "s", true, "!7.1.24: phalam"}, {"rāma", "s", false, "!7.1.24"},
        {"rāma", "au", true, "!7.1.19"}, {"rāma", "bhis", true, "!7.1.9"}, {"rāma", "bhis", false, "!7.1.9"},
        {"rāma", "bhyām", true, "!7.3.102"}, {"rāma", "bhyas", true, "!7.3.103"}, {"rāma", "su", false, "!7.3.103"},
        {"rāma", "ā", false, "!7.1.12"}, {"rāma", "e", false, "!7.1.13"}, {"rāma", "os", false, "!7.3.104"},
        {"rāma", "ām", false, "!7.1.54"}, {"rāma", "nām", true, "!6.4.3"}, {"rāma", "sup", false, "!1.3.3"},
        {"sarva", "as", false, "!7.1.17"}, {"sarva", "e", false, "!7.1.14"}, {"sarva", "i", false, "!7.1.15"},
        {"sarva", "nām", false, "!7.1.52"},
        // i, u
        {"mati", "ā", false, "!7.3.120: hariṇā"}, {"hari", "os", false, "!7.1.73: vāriṇoḥ"}, {"hari", "bhis", true, "haribhiḥ"},
        {"hari", "bhis", false, "!answer Yes to Is Pada to join them as one: haribhiḥ."}, {"hari", "bhyām", true, "0"}, {"hari", "e", false, "!7.3.111"},
        {"hari", "e", true, "!7.3.111"}, {"hari", "au", false, "!6.1.102"}, {"hari", "as", false, "!7.3.109"},
        {"hari", "am", false, "!6.1.107"}, {"hari", "i", false, "!7.3.119"}, {"hari", "su", true, "!8.3.59"},
        {"hari", "ā", true, "!7.1.73"}, {"guru", "i", false, "!7.3.119"}, {"guru", "ā", false, "!7.3.120: guruṇā"},
        // ṛ
        {"pitṛ", "ā", false, "pitrā"}, {"pitṛ", "e", false, "pitre"}, {"pitṛ", "au", false, "!7.3.110"},
        {"pitṛ", "au", true, "!7.3.110"}, {"pitṛ", "s", true, "!7.1.94"}, {"pitṛ", "bhis", true, "pitṛbhiḥ"},
        {"pitṛ", "nām", false, "pitṝṇām"}, {"pitṛ", "i", false, "!7.3.110"},
        // ā, ī, ū
        {"ramā", "am", false, "ramām"}, {"ramā", "as", false, "ramāḥ"}, {"ramā", "s", true, "!6.1.68"},
        {"ramā", "au", false, "!7.1.18"}, {"ramā", "ā", false, "!7.3.105"}, {"ramā", "e", false, "!7.3.113"},
        {"ramā", "i", false, "!7.3.116"}, {"ramā", "bhis", true, "ramābhiḥ"}, {"ramā", "nām", false, "ramāṇām"},
        {"nadī", "ām", false, "!7.1.54: nadīnām"}, {"nadī", "au", false, "nadyau"}, {"nadī", "s", true, "!6.1.68"},
        {"nadī", "am", false, "!6.1.107"}, {"nadī", "e", false, "!7.3.112"}, {"nadī", "i", false, "!7.3.116"},
        {"vadhū", "s", true, "vadhūḥ"}, {"vadhū", "ā", false, "vadhvā"}, {"śrī", "au", false, "śriyau"},
        {"śrī", "au", true, "!1.4.18"}, {"bhū", "ā", false, "bhuvā"},
        // o, au, ai
        {"go", "ām", false, "gavām"}, {"go", "ā", false, "gavā"}, {"go", "e", false, "gave"},
        {"go", "i", false, "gavi"}, {"go", "os", false, "gavoḥ"}, {"go", "i", true, "!1.4.18: matyā, gavā); answer No to Is Pada to join them inside one word: gavi."},
        {"go", "s", true, "!7.1.90"}, {"go", "am", false, "!6.1.93"}, {"go", "au", false, "!7.1.90"},
        {"go", "bhis", true, "gobhiḥ"}, {"go", "nām", false, "!7.1.54"}, {"nau", "au", false, "nāvau"},
        {"nau", "s", true, "nauḥ"}, {"rai", "ā", false, "rāyā"}, {"rai", "bhis", true, "!7.2.85"},
        {"rai", "s", true, "!7.2.85"},
        // consonants
        {"payas", "bhis", true, "payobhiḥ"}, {"payas", "bhis", false, "!1.4.17"}, {"manas", "bhyām", true, "manobhyām"},
        {"manas", "as", true, "!1.4.18"}, {"manas", "su", true, "!8.3.36"}, {"havis", "bhis", true, "havirbhiḥ"},
        {"marut", "ā", true, "!1.4.18"}, {"marut", "ā", false, "0"}, {"marut", "bhis", true, "marudbhiḥ"},
        {"marut", "su", true, "0"}, {"marut", "s", true, "!6.1.68"}, {"bhavat", "au", false, "!7.1.70"},
        {"vidvas", "bhis", true, "!8.2.72"}, {"vāc", "bhis", false, "!1.4.17: payobhiḥ, haribhiḥ)."}, {"vidvas", "ā", false, "!6.4.131"}, {"gir", "bhis", true, "!8.2.76"},
        {"gir", "su", true, "!8.2.76"}, {"ap", "bhis", true, "!7.4.48"}, {"rājan", "ā", false, "!6.4.134"},
        {"rājan", "i", false, "0"}, {"brahman", "ā", false, "brahmaṇā"}, {"brahman", "ā", true, "!1.4.18"},
        {"ātman", "ā", false, "ātmanā"}, {"rājan", "bhis", true, "!8.2.7"}, {"rājan", "au", false, "!6.4.8"},
        {"pathin", "ā", false, "!7.1.88"}, {"tad", "bhis", true, "!7.2.102"}, {"marut", "nām", false, "!7.1.54"},
        // stems with forms of their own
        {"strī", "s", true, "!6.1.68"}, {"śrī", "s", true, "śrīḥ"}, {"dadhi", "ā", false, "!7.1.75"},
        {"sakhi", "ā", false, "!sakhyuḥ"}, {"dvi", "os", false, "!dvayoḥ"}, {"tri", "nām", false, "!trayāṇām"},
        // pati and sakhi are declined like hari before the endings in bh.
        {"pati", "bhis", true, "patibhiḥ"}, {"sakhi", "bhyas", true, "sakhibhyaḥ"}, {"priyasakhi", "bhis", true, "priyasakhibhiḥ"},
        {"pati", "ā", false, "!patyā"}, {"sakhi", "s", true, "!sakhā"},
        // The s of a stem in is or us is r at a pada's end; a root's i or u before it is lengthened (8.2.76), so
        // only the stems known to keep it are joined.
        {"āśis", "bhyām", true, "!8.2.76: āśīrbhyām"}, {"sajus", "bhyām", true, "!8.2.76"},
        {"pipaṭhis", "bhis", true, "!8.2.76"}, {"dhanus", "bhyām", true, "dhanurbhyām"}, {"jyotis", "bhis", true, "jyotirbhiḥ"},
        // catur is no root (its u stays) and is declined in the plural only.
        {"catur", "bhis", true, "caturbhiḥ"}, {"catur", "bhyas", true, "caturbhyaḥ"}, {"catur", "as", false, "!7.1.98"},
        {"catur", "ām", false, "!7.1.55"}, {"catur", "bhyām", true, "!plural only"},
        // The dropped s: 6.1.68 only after ṅī, āp and a consonant; 7.1.23 after a neuter.
        {"lakṣmī", "s", true, "!lakṣmīḥ"}, {"gopā", "s", true, "!gopāḥ"}, {"manas", "s", true, "!7.1.23: manaḥ"},
        {"gopā", "au", false, "!6.1.88: gopau"}, {"viśvapā", "as", false, "!6.4.140"}, {"gopā", "nām", false, "!gopām"},
        {"gopā", "am", false, "gopām"}, {"gopā", "bhis", true, "gopābhiḥ"}, {"kṛpā", "au", false, "!7.1.18"},
        {"dīrghāyus", "bhis", true, "dīrghāyurbhiḥ"},
        {"havis", "s", false, "!7.1.23: haviḥ"},
        // śvan takes u for va where it is no pada (śunaḥ, not śvanaḥ); ṣaṣ drops as (ṣaṭ); ṣaṣ, catur
        // and ap have no dual.
        {"śvan", "as", false, "!6.4.133: śunā, śunaḥ"}, {"śvan", "i", false, "!6.4.133"}, {"śvan", "os", true, "!6.4.133"},
        {"ṣaṣ", "as", false, "!7.1.22: ṣaṭ"}, {"catur", "os", false, "!plural only"}, {"ap", "au", false, "!plural only"},
        {"ṣaṣ", "bhyām", true, "!plural only"},
    };
    for (const Case& c : cases) {
        const FormResult r = join(c.stem, c.ending, c.pada);
        const std::string what = std::string(c.stem) + " + " + c.ending + (c.pada ? " (pada)" : " (no pada)");
        test::expectResult(r, c.want, what);
    }
}

// Wherever a refusal tells the user to give the other answer, that answer gives the form it
// names, and the form is joined as one word.
TEST(SandhiCaseEndings, ARefusalNamesTheOtherAnswerOnlyWhereItGivesTheForm) {
    const char* stems[] = {"rāma", "hari", "guru", "pitṛ", "go", "nau", "rai", "ramā", "nadī", "vadhū", "śrī",
                           "marut", "manas", "havis", "vidvas", "rājan", "brahman", "ap", "gir", "vāc", "kṣubh",
                           "pati", "sakhi", "catur", "āśis"};
    const char* endings[] = {"s", "au", "as", "am", "ā", "bhyām", "bhis", "e", "bhyas", "os", "ām", "nām", "i", "su"};
    for (const char* stem : stems)
        for (const char* ending : endings)
            for (bool pada : {true, false}) {
                const FormResult r = join(stem, ending, pada);
                const std::string shown = I(r.shownResult);
                const std::string what = std::string(stem) + " + " + ending + (pada ? " (pada)" : " (no pada)");
                const std::string answer = pada ? "answer No to Is Pada" : "answer Yes to Is Pada";
                const std::size_t at = shown.find(answer);
                EXPECT_EQ(shown.find(pada ? "answer Yes" : "answer No"), std::string::npos) << what << ": " << shown;
                if (at == std::string::npos)
                    continue;
                test::FirstWordAsker asker(!pada);
                const FormResult other = Engine::instance().sandhi(R(stem), R(ending), asker);
                ASSERT_TRUE(other.found) << what << ": " << shown;
                EXPECT_NE(shown.find(": " + I(other.form) + "."), std::string::npos) << what << ": " << shown;
                EXPECT_EQ(I(other.form).find(' '), std::string::npos) << what;
            }
}
