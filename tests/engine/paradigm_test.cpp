// Standard paradigms of every class the engine declines, written out as a grammar teaches them,
// alternatives included: masculine a-, i- and u-stems, neuter a-stems, and the pronouns in a in
// both genders. The stems are chosen so that natva is met in every way: after r, ṛ and ṣ, across
// the letters that let it through (vowels, h, y, v, the k- and p-series), stopped by a dental, a
// palatal, ś or ṇ between, never for the stem's own n, never for a final n.
#include "engine/engine.h"

#include "roman.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace morvena;
using morvena::test::I;
using morvena::test::R;

namespace {

// Short names for the gender column of the table, which would be hard to read with the full
// enumerators in each row. They are visible to the whole file, so the tests below use them too:
// one to name the gender in a failure message, the other to decline vāyu.
constexpr Gender m = Gender::Masculine;
constexpr Gender n = Gender::Neuter;

// One row is one stem in one gender, with everything the test needs to know about it. The type is
// a plain aggregate of pointers to string literals, so the table can be written as bare braces and
// nothing has to be freed. A new stem needs only a new row; no code below has to change.
struct Paradigm {
    // Written in IAST, as a reader would type it. The engine takes its own encoding, so the test
    // passes the stem through R before each call and prints it unconverted in the failure
    // messages.
    const char* stem;
    // The stem alone does not identify a row: sarva, pūrva, anya and others stand in the table
    // once for each gender. The gender changes the first nine forms, as in sarvaḥ, sarvau, sarve
    // against sarvam, sarve, sarvāṇi; from the tenth on, the two rows of such a stem agree.
    Gender gender;
    // The 24 forms, nominative singular dual plural, vocative ... locative, joined by "|";
    // alternatives of one form are joined by ", ".
    const char* forms;
};

// To find a form in a row, take the place of the case in the order nominative, vocative,
// accusative, instrumental, dative, ablative, genitive, locative, subtract one, multiply by three
// and add 1, 2 or 3 for the number. The genitive is seventh, so its plural is 6 * 3 + 3 = 21:
// rāmāṇām. The pronouns differ among themselves: sarva has only sarve in the nominative plural,
// pūrva has pūrve, pūrvāḥ, and prathama has that choice but otherwise the noun's endings, as in
// prathamāya. Neuter anya has anyat, anyad, but ekatara has ekataram.
const Paradigm kParadigms[] = {
    {"rāma", m, "rāmaḥ|rāmau|rāmāḥ|rāma|rāmau|rāmāḥ|rāmam|rāmau|rāmān|rāmeṇa|rāmābhyām|rāmaiḥ|rāmāya|rāmābhyām|rāmebhyaḥ|rāmāt, rāmād|rāmābhyām|rāmebhyaḥ|rāmasya|rāmayoḥ|rāmāṇām|rāme|rāmayoḥ|rāmeṣu"},
    {"deva", m, "devaḥ|devau|devāḥ|deva|devau|devāḥ|devam|devau|devān|devena|devābhyām|devaiḥ|devāya|devābhyām|devebhyaḥ|devāt, devād|devābhyām|devebhyaḥ|devasya|devayoḥ|devānām|deve|devayoḥ|deveṣu"},
    {"mṛga", m, "mṛgaḥ|mṛgau|mṛgāḥ|mṛga|mṛgau|mṛgāḥ|mṛgam|mṛgau|mṛgān|mṛgeṇa|mṛgābhyām|mṛgaiḥ|mṛgāya|mṛgābhyām|mṛgebhyaḥ|mṛgāt, mṛgād|mṛgābhyām|mṛgebhyaḥ|mṛgasya|mṛgayoḥ|mṛgāṇām|mṛge|mṛgayoḥ|mṛgeṣu"},
    {"nṛpa", m, "nṛpaḥ|nṛpau|nṛpāḥ|nṛpa|nṛpau|nṛpāḥ|nṛpam|nṛpau|nṛpān|nṛpeṇa|nṛpābhyām|nṛpaiḥ|nṛpāya|nṛpābhyām|nṛpebhyaḥ|nṛpāt, nṛpād|nṛpābhyām|nṛpebhyaḥ|nṛpasya|nṛpayoḥ|nṛpāṇām|nṛpe|nṛpayoḥ|nṛpeṣu"},
    {"vṛkṣa", m, "vṛkṣaḥ|vṛkṣau|vṛkṣāḥ|vṛkṣa|vṛkṣau|vṛkṣāḥ|vṛkṣam|vṛkṣau|vṛkṣān|vṛkṣeṇa|vṛkṣābhyām|vṛkṣaiḥ|vṛkṣāya|vṛkṣābhyām|vṛkṣebhyaḥ|vṛkṣāt, vṛkṣād|vṛkṣābhyām|vṛkṣebhyaḥ|vṛkṣasya|vṛkṣayoḥ|vṛkṣāṇām|vṛkṣe|vṛkṣayoḥ|vṛkṣeṣu"},
    {"puruṣa", m, "puruṣaḥ|puruṣau|puruṣāḥ|puruṣa|puruṣau|puruṣāḥ|puruṣam|puruṣau|puruṣān|puruṣeṇa|puruṣābhyām|puruṣaiḥ|puruṣāya|puruṣābhyām|puruṣebhyaḥ|puruṣāt, puruṣād|puruṣābhyām|puruṣebhyaḥ|puruṣasya|puruṣayoḥ|puruṣāṇām|puruṣe|puruṣayoḥ|puruṣeṣu"},
    {"kṛṣṇa", m, "kṛṣṇaḥ|kṛṣṇau|kṛṣṇāḥ|kṛṣṇa|kṛṣṇau|kṛṣṇāḥ|kṛṣṇam|kṛṣṇau|kṛṣṇān|kṛṣṇena|kṛṣṇābhyām|kṛṣṇaiḥ|kṛṣṇāya|kṛṣṇābhyām|kṛṣṇebhyaḥ|kṛṣṇāt, kṛṣṇād|kṛṣṇābhyām|kṛṣṇebhyaḥ|kṛṣṇasya|kṛṣṇayoḥ|kṛṣṇānām|kṛṣṇe|kṛṣṇayoḥ|kṛṣṇeṣu"},
    {"ratha", m, "rathaḥ|rathau|rathāḥ|ratha|rathau|rathāḥ|ratham|rathau|rathān|rathena|rathābhyām|rathaiḥ|rathāya|rathābhyām|rathebhyaḥ|rathāt, rathād|rathābhyām|rathebhyaḥ|rathasya|rathayoḥ|rathānām|rathe|rathayoḥ|ratheṣu"},
    {"mūrkha", m, "mūrkhaḥ|mūrkhau|mūrkhāḥ|mūrkha|mūrkhau|mūrkhāḥ|mūrkham|mūrkhau|mūrkhān|mūrkheṇa|mūrkhābhyām|mūrkhaiḥ|mūrkhāya|mūrkhābhyām|mūrkhebhyaḥ|mūrkhāt, mūrkhād|mūrkhābhyām|mūrkhebhyaḥ|mūrkhasya|mūrkhayoḥ|mūrkhāṇām|mūrkhe|mūrkhayoḥ|mūrkheṣu"},
    {"kṣatriya", m, "kṣatriyaḥ|kṣatriyau|kṣatriyāḥ|kṣatriya|kṣatriyau|kṣatriyāḥ|kṣatriyam|kṣatriyau|kṣatriyān|kṣatriyeṇa|kṣatriyābhyām|kṣatriyaiḥ|kṣatriyāya|kṣatriyābhyām|kṣatriyebhyaḥ|kṣatriyāt, kṣatriyād|kṣatriyābhyām|kṣatriyebhyaḥ|kṣatriyasya|kṣatriyayoḥ|kṣatriyāṇām|kṣatriye|kṣatriyayoḥ|kṣatriyeṣu"},
    {"nara", m, "naraḥ|narau|narāḥ|nara|narau|narāḥ|naram|narau|narān|nareṇa|narābhyām|naraiḥ|narāya|narābhyām|narebhyaḥ|narāt, narād|narābhyām|narebhyaḥ|narasya|narayoḥ|narāṇām|nare|narayoḥ|nareṣu"},
    {"jana", m, "janaḥ|janau|janāḥ|jana|janau|janāḥ|janam|janau|janān|janena|janābhyām|janaiḥ|janāya|janābhyām|janebhyaḥ|janāt, janād|janābhyām|janebhyaḥ|janasya|janayoḥ|janānām|jane|janayoḥ|janeṣu"},
    {"raghunātha", m, "raghunāthaḥ|raghunāthau|raghunāthāḥ|raghunātha|raghunāthau|raghunāthāḥ|raghunātham|raghunāthau|raghunāthān|raghunāthena|raghunāthābhyām|raghunāthaiḥ|raghunāthāya|raghunāthābhyām|raghunāthebhyaḥ|raghunāthāt, raghunāthād|raghunāthābhyām|raghunāthebhyaḥ|raghunāthasya|raghunāthayoḥ|raghunāthānām|raghunāthe|raghunāthayoḥ|raghunātheṣu"},
    {"candra", m, "candraḥ|candrau|candrāḥ|candra|candrau|candrāḥ|candram|candrau|candrān|candreṇa|candrābhyām|candraiḥ|candrāya|candrābhyām|candrebhyaḥ|candrāt, candrād|candrābhyām|candrebhyaḥ|candrasya|candrayoḥ|candrāṇām|candre|candrayoḥ|candreṣu"},
    {"putra", m, "putraḥ|putrau|putrāḥ|putra|putrau|putrāḥ|putram|putrau|putrān|putreṇa|putrābhyām|putraiḥ|putrāya|putrābhyām|putrebhyaḥ|putrāt, putrād|putrābhyām|putrebhyaḥ|putrasya|putrayoḥ|putrāṇām|putre|putrayoḥ|putreṣu"},
    {"sūrya", m, "sūryaḥ|sūryau|sūryāḥ|sūrya|sūryau|sūryāḥ|sūryam|sūryau|sūryān|sūryeṇa|sūryābhyām|sūryaiḥ|sūryāya|sūryābhyām|sūryebhyaḥ|sūryāt, sūryād|sūryābhyām|sūryebhyaḥ|sūryasya|sūryayoḥ|sūryāṇām|sūrye|sūryayoḥ|sūryeṣu"},
    {"śiṣya", m, "śiṣyaḥ|śiṣyau|śiṣyāḥ|śiṣya|śiṣyau|śiṣyāḥ|śiṣyam|śiṣyau|śiṣyān|śiṣyeṇa|śiṣyābhyām|śiṣyaiḥ|śiṣyāya|śiṣyābhyām|śiṣyebhyaḥ|śiṣyāt, śiṣyād|śiṣyābhyām|śiṣyebhyaḥ|śiṣyasya|śiṣyayoḥ|śiṣyāṇām|śiṣye|śiṣyayoḥ|śiṣyeṣu"},
    {"arjuna", m, "arjunaḥ|arjunau|arjunāḥ|arjuna|arjunau|arjunāḥ|arjunam|arjunau|arjunān|arjunena|arjunābhyām|arjunaiḥ|arjunāya|arjunābhyām|arjunebhyaḥ|arjunāt, arjunād|arjunābhyām|arjunebhyaḥ|arjunasya|arjunayoḥ|arjunānām|arjune|arjunayoḥ|arjuneṣu"},
    {"gaja", m, "gajaḥ|gajau|gajāḥ|gaja|gajau|gajāḥ|gajam|gajau|gajān|gajena|gajābhyām|gajaiḥ|gajāya|gajābhyām|gajebhyaḥ|gajāt, gajād|gajābhyām|gajebhyaḥ|gajasya|gajayoḥ|gajānām|gaje|gajayoḥ|gajeṣu"},
    {"grāma", m, "grāmaḥ|grāmau|grāmāḥ|grāma|grāmau|grāmāḥ|grāmam|grāmau|grāmān|grāmeṇa|grāmābhyām|grāmaiḥ|grāmāya|grāmābhyām|grāmebhyaḥ|grāmāt, grāmād|grāmābhyām|grāmebhyaḥ|grāmasya|grāmayoḥ|grāmāṇām|grāme|grāmayoḥ|grāmeṣu"},
    {"rāghava", m, "rāghavaḥ|rāghavau|rāghavāḥ|rāghava|rāghavau|rāghavāḥ|rāghavam|rāghavau|rāghavān|rāghaveṇa|rāghavābhyām|rāghavaiḥ|rāghavāya|rāghavābhyām|rāghavebhyaḥ|rāghavāt, rāghavād|rāghavābhyām|rāghavebhyaḥ|rāghavasya|rāghavayoḥ|rāghavāṇām|rāghave|rāghavayoḥ|rāghaveṣu"},
    {"ṛṣabha", m, "ṛṣabhaḥ|ṛṣabhau|ṛṣabhāḥ|ṛṣabha|ṛṣabhau|ṛṣabhāḥ|ṛṣabham|ṛṣabhau|ṛṣabhān|ṛṣabheṇa|ṛṣabhābhyām|ṛṣabhaiḥ|ṛṣabhāya|ṛṣabhābhyām|ṛṣabhebhyaḥ|ṛṣabhāt, ṛṣabhād|ṛṣabhābhyām|ṛṣabhebhyaḥ|ṛṣabhasya|ṛṣabhayoḥ|ṛṣabhāṇām|ṛṣabhe|ṛṣabhayoḥ|ṛṣabheṣu"},
    {"hari", m, "hariḥ|harī|harayaḥ|hare|harī|harayaḥ|harim|harī|harīn|hariṇā|haribhyām|haribhiḥ|haraye|haribhyām|haribhyaḥ|hareḥ|haribhyām|haribhyaḥ|hareḥ|haryoḥ|harīṇām|harau|haryoḥ|hariṣu"},
    {"kavi", m, "kaviḥ|kavī|kavayaḥ|kave|kavī|kavayaḥ|kavim|kavī|kavīn|kavinā|kavibhyām|kavibhiḥ|kavaye|kavibhyām|kavibhyaḥ|kaveḥ|kavibhyām|kavibhyaḥ|kaveḥ|kavyoḥ|kavīnām|kavau|kavyoḥ|kaviṣu"},
    {"muni", m, "muniḥ|munī|munayaḥ|mune|munī|munayaḥ|munim|munī|munīn|muninā|munibhyām|munibhiḥ|munaye|munibhyām|munibhyaḥ|muneḥ|munibhyām|munibhyaḥ|muneḥ|munyoḥ|munīnām|munau|munyoḥ|muniṣu"},
    {"agni", m, "agniḥ|agnī|agnayaḥ|agne|agnī|agnayaḥ|agnim|agnī|agnīn|agninā|agnibhyām|agnibhiḥ|agnaye|agnibhyām|agnibhyaḥ|agneḥ|agnibhyām|agnibhyaḥ|agneḥ|agnyoḥ|agnīnām|agnau|agnyoḥ|agniṣu"},
    {"ṛṣi", m, "ṛṣiḥ|ṛṣī|ṛṣayaḥ|ṛṣe|ṛṣī|ṛṣayaḥ|ṛṣim|ṛṣī|ṛṣīn|ṛṣiṇā|ṛṣibhyām|ṛṣibhiḥ|ṛṣaye|ṛṣibhyām|ṛṣibhyaḥ|ṛṣeḥ|ṛṣibhyām|ṛṣibhyaḥ|ṛṣeḥ|ṛṣyoḥ|ṛṣīṇām|ṛṣau|ṛṣyoḥ|ṛṣiṣu"},
    {"ravi", m, "raviḥ|ravī|ravayaḥ|rave|ravī|ravayaḥ|ravim|ravī|ravīn|raviṇā|ravibhyām|ravibhiḥ|ravaye|ravibhyām|ravibhyaḥ|raveḥ|ravibhyām|ravibhyaḥ|raveḥ|ravyoḥ|ravīṇām|ravau|ravyoḥ|raviṣu"},
    {"giri", m, "giriḥ|girī|girayaḥ|gire|girī|girayaḥ|girim|girī|girīn|giriṇā|giribhyām|giribhiḥ|giraye|giribhyām|giribhyaḥ|gireḥ|giribhyām|giribhyaḥ|gireḥ|giryoḥ|girīṇām|girau|giryoḥ|giriṣu"},
    {"atithi", m, "atithiḥ|atithī|atithayaḥ|atithe|atithī|atithayaḥ|atithim|atithī|atithīn|atithinā|atithibhyām|atithibhiḥ|atithaye|atithibhyām|atithibhyaḥ|atitheḥ|atithibhyām|atithibhyaḥ|atitheḥ|atithyoḥ|atithīnām|atithau|atithyoḥ|atithiṣu"},
    {"bhūpati", m, "bhūpatiḥ|bhūpatī|bhūpatayaḥ|bhūpate|bhūpatī|bhūpatayaḥ|bhūpatim|bhūpatī|bhūpatīn|bhūpatinā|bhūpatibhyām|bhūpatibhiḥ|bhūpataye|bhūpatibhyām|bhūpatibhyaḥ|bhūpateḥ|bhūpatibhyām|bhūpatibhyaḥ|bhūpateḥ|bhūpatyoḥ|bhūpatīnām|bhūpatau|bhūpatyoḥ|bhūpatiṣu"},
    {"guru", m, "guruḥ|gurū|guravaḥ|guro|gurū|guravaḥ|gurum|gurū|gurūn|guruṇā|gurubhyām|gurubhiḥ|gurave|gurubhyām|gurubhyaḥ|guroḥ|gurubhyām|gurubhyaḥ|guroḥ|gurvoḥ|gurūṇām|gurau|gurvoḥ|guruṣu"},
    {"bhānu", m, "bhānuḥ|bhānū|bhānavaḥ|bhāno|bhānū|bhānavaḥ|bhānum|bhānū|bhānūn|bhānunā|bhānubhyām|bhānubhiḥ|bhānave|bhānubhyām|bhānubhyaḥ|bhānoḥ|bhānubhyām|bhānubhyaḥ|bhānoḥ|bhānvoḥ|bhānūnām|bhānau|bhānvoḥ|bhānuṣu"},
    {"viṣṇu", m, "viṣṇuḥ|viṣṇū|viṣṇavaḥ|viṣṇo|viṣṇū|viṣṇavaḥ|viṣṇum|viṣṇū|viṣṇūn|viṣṇunā|viṣṇubhyām|viṣṇubhiḥ|viṣṇave|viṣṇubhyām|viṣṇubhyaḥ|viṣṇoḥ|viṣṇubhyām|viṣṇubhyaḥ|viṣṇoḥ|viṣṇvoḥ|viṣṇūnām|viṣṇau|viṣṇvoḥ|viṣṇuṣu"},
    {"śiśu", m, "śiśuḥ|śiśū|śiśavaḥ|śiśo|śiśū|śiśavaḥ|śiśum|śiśū|śiśūn|śiśunā|śiśubhyām|śiśubhiḥ|śiśave|śiśubhyām|śiśubhyaḥ|śiśoḥ|śiśubhyām|śiśubhyaḥ|śiśoḥ|śiśvoḥ|śiśūnām|śiśau|śiśvoḥ|śiśuṣu"},
    {"vāyu", m, "vāyuḥ|vāyū|vāyavaḥ|vāyo|vāyū|vāyavaḥ|vāyum|vāyū|vāyūn|vāyunā|vāyubhyām|vāyubhiḥ|vāyave|vāyubhyām|vāyubhyaḥ|vāyoḥ|vāyubhyām|vāyubhyaḥ|vāyoḥ|vāyvoḥ|vāyūnām|vāyau|vāyvoḥ|vāyuṣu"},
    {"sādhu", m, "sādhuḥ|sādhū|sādhavaḥ|sādho|sādhū|sādhavaḥ|sādhum|sādhū|sādhūn|sādhunā|sādhubhyām|sādhubhiḥ|sādhave|sādhubhyām|sādhubhyaḥ|sādhoḥ|sādhubhyām|sādhubhyaḥ|sādhoḥ|sādhvoḥ|sādhūnām|sādhau|sādhvoḥ|sādhuṣu"},
    {"taru", m, "taruḥ|tarū|taravaḥ|taro|tarū|taravaḥ|tarum|tarū|tarūn|taruṇā|tarubhyām|tarubhiḥ|tarave|tarubhyām|tarubhyaḥ|taroḥ|tarubhyām|tarubhyaḥ|taroḥ|tarvoḥ|tarūṇām|tarau|tarvoḥ|taruṣu"},
    {"prabhu", m, "prabhuḥ|prabhū|prabhavaḥ|prabho|prabhū|prabhavaḥ|prabhum|prabhū|prabhūn|prabhuṇā|prabhubhyām|prabhubhiḥ|prabhave|prabhubhyām|prabhubhyaḥ|prabhoḥ|prabhubhyām|prabhubhyaḥ|prabhoḥ|prabhvoḥ|prabhūṇām|prabhau|prabhvoḥ|prabhuṣu"},
    {"ṛtu", m, "ṛtuḥ|ṛtū|ṛtavaḥ|ṛto|ṛtū|ṛtavaḥ|ṛtum|ṛtū|ṛtūn|ṛtunā|ṛtubhyām|ṛtubhiḥ|ṛtave|ṛtubhyām|ṛtubhyaḥ|ṛtoḥ|ṛtubhyām|ṛtubhyaḥ|ṛtoḥ|ṛtvoḥ|ṛtūnām|ṛtau|ṛtvoḥ|ṛtuṣu"},
    {"paraśu", m, "paraśuḥ|paraśū|paraśavaḥ|paraśo|paraśū|paraśavaḥ|paraśum|paraśū|paraśūn|paraśunā|paraśubhyām|paraśubhiḥ|paraśave|paraśubhyām|paraśubhyaḥ|paraśoḥ|paraśubhyām|paraśubhyaḥ|paraśoḥ|paraśvoḥ|paraśūnām|paraśau|paraśvoḥ|paraśuṣu"},
    {"phala", n, "phalam|phale|phalāni|phala|phale|phalāni|phalam|phale|phalāni|phalena|phalābhyām|phalaiḥ|phalāya|phalābhyām|phalebhyaḥ|phalāt, phalād|phalābhyām|phalebhyaḥ|phalasya|phalayoḥ|phalānām|phale|phalayoḥ|phaleṣu"},
    {"jñāna", n, "jñānam|jñāne|jñānāni|jñāna|jñāne|jñānāni|jñānam|jñāne|jñānāni|jñānena|jñānābhyām|jñānaiḥ|jñānāya|jñānābhyām|jñānebhyaḥ|jñānāt, jñānād|jñānābhyām|jñānebhyaḥ|jñānasya|jñānayoḥ|jñānānām|jñāne|jñānayoḥ|jñāneṣu"},
    {"vana", n, "vanam|vane|vanāni|vana|vane|vanāni|vanam|vane|vanāni|vanena|vanābhyām|vanaiḥ|vanāya|vanābhyām|vanebhyaḥ|vanāt, vanād|vanābhyām|vanebhyaḥ|vanasya|vanayoḥ|vanānām|vane|vanayoḥ|vaneṣu"},
    {"puṣpa", n, "puṣpam|puṣpe|puṣpāṇi|puṣpa|puṣpe|puṣpāṇi|puṣpam|puṣpe|puṣpāṇi|puṣpeṇa|puṣpābhyām|puṣpaiḥ|puṣpāya|puṣpābhyām|puṣpebhyaḥ|puṣpāt, puṣpād|puṣpābhyām|puṣpebhyaḥ|puṣpasya|puṣpayoḥ|puṣpāṇām|puṣpe|puṣpayoḥ|puṣpeṣu"},
    {"śarīra", n, "śarīram|śarīre|śarīrāṇi|śarīra|śarīre|śarīrāṇi|śarīram|śarīre|śarīrāṇi|śarīreṇa|śarīrābhyām|śarīraiḥ|śarīrāya|śarīrābhyām|śarīrebhyaḥ|śarīrāt, śarīrād|śarīrābhyām|śarīrebhyaḥ|śarīrasya|śarīrayoḥ|śarīrāṇām|śarīre|śarīrayoḥ|śarīreṣu"},
    {"kṣetra", n, "kṣetram|kṣetre|kṣetrāṇi|kṣetra|kṣetre|kṣetrāṇi|kṣetram|kṣetre|kṣetrāṇi|kṣetreṇa|kṣetrābhyām|kṣetraiḥ|kṣetrāya|kṣetrābhyām|kṣetrebhyaḥ|kṣetrāt, kṣetrād|kṣetrābhyām|kṣetrebhyaḥ|kṣetrasya|kṣetrayoḥ|kṣetrāṇām|kṣetre|kṣetrayoḥ|kṣetreṣu"},
    {"nagara", n, "nagaram|nagare|nagarāṇi|nagara|nagare|nagarāṇi|nagaram|nagare|nagarāṇi|nagareṇa|nagarābhyām|nagaraiḥ|nagarāya|nagarābhyām|nagarebhyaḥ|nagarāt, nagarād|nagarābhyām|nagarebhyaḥ|nagarasya|nagarayoḥ|nagarāṇām|nagare|nagarayoḥ|nagareṣu"},
    {"araṇya", n, "araṇyam|araṇye|araṇyāni|araṇya|araṇye|araṇyāni|araṇyam|araṇye|araṇyāni|araṇyena|araṇyābhyām|araṇyaiḥ|araṇyāya|araṇyābhyām|araṇyebhyaḥ|araṇyāt, araṇyād|araṇyābhyām|araṇyebhyaḥ|araṇyasya|araṇyayoḥ|araṇyānām|araṇye|araṇyayoḥ|araṇyeṣu"},
    {"dhana", n, "dhanam|dhane|dhanāni|dhana|dhane|dhanāni|dhanam|dhane|dhanāni|dhanena|dhanābhyām|dhanaiḥ|dhanāya|dhanābhyām|dhanebhyaḥ|dhanāt, dhanād|dhanābhyām|dhanebhyaḥ|dhanasya|dhanayoḥ|dhanānām|dhane|dhanayoḥ|dhaneṣu"},
    {"mitra", n, "mitram|mitre|mitrāṇi|mitra|mitre|mitrāṇi|mitram|mitre|mitrāṇi|mitreṇa|mitrābhyām|mitraiḥ|mitrāya|mitrābhyām|mitrebhyaḥ|mitrāt, mitrād|mitrābhyām|mitrebhyaḥ|mitrasya|mitrayoḥ|mitrāṇām|mitre|mitrayoḥ|mitreṣu"},
    {"patra", n, "patram|patre|patrāṇi|patra|patre|patrāṇi|patram|patre|patrāṇi|patreṇa|patrābhyām|patraiḥ|patrāya|patrābhyām|patrebhyaḥ|patrāt, patrād|patrābhyām|patrebhyaḥ|patrasya|patrayoḥ|patrāṇām|patre|patrayoḥ|patreṣu"},
    {"gṛha", n, "gṛham|gṛhe|gṛhāṇi|gṛha|gṛhe|gṛhāṇi|gṛham|gṛhe|gṛhāṇi|gṛheṇa|gṛhābhyām|gṛhaiḥ|gṛhāya|gṛhābhyām|gṛhebhyaḥ|gṛhāt, gṛhād|gṛhābhyām|gṛhebhyaḥ|gṛhasya|gṛhayoḥ|gṛhāṇām|gṛhe|gṛhayoḥ|gṛheṣu"},
    {"ratna", n, "ratnam|ratne|ratnāni|ratna|ratne|ratnāni|ratnam|ratne|ratnāni|ratnena|ratnābhyām|ratnaiḥ|ratnāya|ratnābhyām|ratnebhyaḥ|ratnāt, ratnād|ratnābhyām|ratnebhyaḥ|ratnasya|ratnayoḥ|ratnānām|ratne|ratnayoḥ|ratneṣu"},
    {"karaṇa", n, "karaṇam|karaṇe|karaṇāni|karaṇa|karaṇe|karaṇāni|karaṇam|karaṇe|karaṇāni|karaṇena|karaṇābhyām|karaṇaiḥ|karaṇāya|karaṇābhyām|karaṇebhyaḥ|karaṇāt, karaṇād|karaṇābhyām|karaṇebhyaḥ|karaṇasya|karaṇayoḥ|karaṇānām|karaṇe|karaṇayoḥ|karaṇeṣu"},
    {"udyāna", n, "udyānam|udyāne|udyānāni|udyāna|udyāne|udyānāni|udyānam|udyāne|udyānāni|udyānena|udyānābhyām|udyānaiḥ|udyānāya|udyānābhyām|udyānebhyaḥ|udyānāt, udyānād|udyānābhyām|udyānebhyaḥ|udyānasya|udyānayoḥ|udyānānām|udyāne|udyānayoḥ|udyāneṣu"},
    {"dharmaśāstra", n, "dharmaśāstram|dharmaśāstre|dharmaśāstrāṇi|dharmaśāstra|dharmaśāstre|dharmaśāstrāṇi|dharmaśāstram|dharmaśāstre|dharmaśāstrāṇi|dharmaśāstreṇa|dharmaśāstrābhyām|dharmaśāstraiḥ|dharmaśāstrāya|dharmaśāstrābhyām|dharmaśāstrebhyaḥ|dharmaśāstrāt, dharmaśāstrād|dharmaśāstrābhyām|dharmaśāstrebhyaḥ|dharmaśāstrasya|dharmaśāstrayoḥ|dharmaśāstrāṇām|dharmaśāstre|dharmaśāstrayoḥ|dharmaśāstreṣu"},
    {"sarva", m, "sarvaḥ|sarvau|sarve|sarva|sarvau|sarve|sarvam|sarvau|sarvān|sarveṇa|sarvābhyām|sarvaiḥ|sarvasmai|sarvābhyām|sarvebhyaḥ|sarvasmāt, sarvasmād|sarvābhyām|sarvebhyaḥ|sarvasya|sarvayoḥ|sarveṣām|sarvasmin|sarvayoḥ|sarveṣu"},
    {"viśva", m, "viśvaḥ|viśvau|viśve|viśva|viśvau|viśve|viśvam|viśvau|viśvān|viśvena|viśvābhyām|viśvaiḥ|viśvasmai|viśvābhyām|viśvebhyaḥ|viśvasmāt, viśvasmād|viśvābhyām|viśvebhyaḥ|viśvasya|viśvayoḥ|viśveṣām|viśvasmin|viśvayoḥ|viśveṣu"},
    {"anya", m, "anyaḥ|anyau|anye|anya|anyau|anye|anyam|anyau|anyān|anyena|anyābhyām|anyaiḥ|anyasmai|anyābhyām|anyebhyaḥ|anyasmāt, anyasmād|anyābhyām|anyebhyaḥ|anyasya|anyayoḥ|anyeṣām|anyasmin|anyayoḥ|anyeṣu"},
    {"itara", m, "itaraḥ|itarau|itare|itara|itarau|itare|itaram|itarau|itarān|itareṇa|itarābhyām|itaraiḥ|itarasmai|itarābhyām|itarebhyaḥ|itarasmāt, itarasmād|itarābhyām|itarebhyaḥ|itarasya|itarayoḥ|itareṣām|itarasmin|itarayoḥ|itareṣu"},
    {"katara", m, "kataraḥ|katarau|katare|katara|katarau|katare|kataram|katarau|katarān|katareṇa|katarābhyām|kataraiḥ|katarasmai|katarābhyām|katarebhyaḥ|katarasmāt, katarasmād|katarābhyām|katarebhyaḥ|katarasya|katarayoḥ|katareṣām|katarasmin|katarayoḥ|katareṣu"},
    {"katama", m, "katamaḥ|katamau|katame|katama|katamau|katame|katamam|katamau|katamān|katamena|katamābhyām|katamaiḥ|katamasmai|katamābhyām|katamebhyaḥ|katamasmāt, katamasmād|katamābhyām|katamebhyaḥ|katamasya|katamayoḥ|katameṣām|katamasmin|katamayoḥ|katameṣu"},
    {"pūrva", m, "pūrvaḥ|pūrvau|pūrve, pūrvāḥ|pūrva|pūrvau|pūrve, pūrvāḥ|pūrvam|pūrvau|pūrvān|pūrveṇa|pūrvābhyām|pūrvaiḥ|pūrvasmai|pūrvābhyām|pūrvebhyaḥ|pūrvasmāt, pūrvasmād, pūrvāt, pūrvād|pūrvābhyām|pūrvebhyaḥ|pūrvasya|pūrvayoḥ|pūrveṣām|pūrvasmin, pūrve|pūrvayoḥ|pūrveṣu"},
    {"para", m, "paraḥ|parau|pare, parāḥ|para|parau|pare, parāḥ|param|parau|parān|pareṇa|parābhyām|paraiḥ|parasmai|parābhyām|parebhyaḥ|parasmāt, parasmād, parāt, parād|parābhyām|parebhyaḥ|parasya|parayoḥ|pareṣām|parasmin, pare|parayoḥ|pareṣu"},
    {"uttara", m, "uttaraḥ|uttarau|uttare, uttarāḥ|uttara|uttarau|uttare, uttarāḥ|uttaram|uttarau|uttarān|uttareṇa|uttarābhyām|uttaraiḥ|uttarasmai|uttarābhyām|uttarebhyaḥ|uttarasmāt, uttarasmād, uttarāt, uttarād|uttarābhyām|uttarebhyaḥ|uttarasya|uttarayoḥ|uttareṣām|uttarasmin, uttare|uttarayoḥ|uttareṣu"},
    {"dakṣiṇa", m, "dakṣiṇaḥ|dakṣiṇau|dakṣiṇe, dakṣiṇāḥ|dakṣiṇa|dakṣiṇau|dakṣiṇe, dakṣiṇāḥ|dakṣiṇam|dakṣiṇau|dakṣiṇān|dakṣiṇena|dakṣiṇābhyām|dakṣiṇaiḥ|dakṣiṇasmai|dakṣiṇābhyām|dakṣiṇebhyaḥ|dakṣiṇasmāt, dakṣiṇasmād, dakṣiṇāt, dakṣiṇād|dakṣiṇābhyām|dakṣiṇebhyaḥ|dakṣiṇasya|dakṣiṇayoḥ|dakṣiṇeṣām|dakṣiṇasmin, dakṣiṇe|dakṣiṇayoḥ|dakṣiṇeṣu"},
    {"sva", m, "svaḥ|svau|sve, svāḥ|sva|svau|sve, svāḥ|svam|svau|svān|svena|svābhyām|svaiḥ|svasmai|svābhyām|svebhyaḥ|svasmāt, svasmād, svāt, svād|svābhyām|svebhyaḥ|svasya|svayoḥ|sveṣām|svasmin, sve|svayoḥ|sveṣu"},
    {"antara", m, "antaraḥ|antarau|antare, antarāḥ|antara|antarau|antare, antarāḥ|antaram|antarau|antarān|antareṇa|antarābhyām|antaraiḥ|antarasmai|antarābhyām|antarebhyaḥ|antarasmāt, antarasmād, antarāt, antarād|antarābhyām|antarebhyaḥ|antarasya|antarayoḥ|antareṣām|antarasmin, antare|antarayoḥ|antareṣu"},
    {"nema", m, "nemaḥ|nemau|neme, nemāḥ|nema|nemau|neme, nemāḥ|nemam|nemau|nemān|nemena|nemābhyām|nemaiḥ|nemasmai|nemābhyām|nemebhyaḥ|nemasmāt, nemasmād|nemābhyām|nemebhyaḥ|nemasya|nemayoḥ|nemeṣām|nemasmin|nemayoḥ|nemeṣu"},
    {"prathama", m, "prathamaḥ|prathamau|prathame, prathamāḥ|prathama|prathamau|prathame, prathamāḥ|prathamam|prathamau|prathamān|prathamena|prathamābhyām|prathamaiḥ|prathamāya|prathamābhyām|prathamebhyaḥ|prathamāt, prathamād|prathamābhyām|prathamebhyaḥ|prathamasya|prathamayoḥ|prathamānām|prathame|prathamayoḥ|prathameṣu"},
    {"carama", m, "caramaḥ|caramau|carame, caramāḥ|carama|caramau|carame, caramāḥ|caramam|caramau|caramān|carameṇa|caramābhyām|caramaiḥ|caramāya|caramābhyām|caramebhyaḥ|caramāt, caramād|caramābhyām|caramebhyaḥ|caramasya|caramayoḥ|caramāṇām|carame|caramayoḥ|carameṣu"},
    {"sarva", n, "sarvam|sarve|sarvāṇi|sarva|sarve|sarvāṇi|sarvam|sarve|sarvāṇi|sarveṇa|sarvābhyām|sarvaiḥ|sarvasmai|sarvābhyām|sarvebhyaḥ|sarvasmāt, sarvasmād|sarvābhyām|sarvebhyaḥ|sarvasya|sarvayoḥ|sarveṣām|sarvasmin|sarvayoḥ|sarveṣu"},
    {"viśva", n, "viśvam|viśve|viśvāni|viśva|viśve|viśvāni|viśvam|viśve|viśvāni|viśvena|viśvābhyām|viśvaiḥ|viśvasmai|viśvābhyām|viśvebhyaḥ|viśvasmāt, viśvasmād|viśvābhyām|viśvebhyaḥ|viśvasya|viśvayoḥ|viśveṣām|viśvasmin|viśvayoḥ|viśveṣu"},
    {"anya", n, "anyat, anyad|anye|anyāni|anyat, anyad|anye|anyāni|anyat, anyad|anye|anyāni|anyena|anyābhyām|anyaiḥ|anyasmai|anyābhyām|anyebhyaḥ|anyasmāt, anyasmād|anyābhyām|anyebhyaḥ|anyasya|anyayoḥ|anyeṣām|anyasmin|anyayoḥ|anyeṣu"},
    {"itara", n, "itarat, itarad|itare|itarāṇi|itarat, itarad|itare|itarāṇi|itarat, itarad|itare|itarāṇi|itareṇa|itarābhyām|itaraiḥ|itarasmai|itarābhyām|itarebhyaḥ|itarasmāt, itarasmād|itarābhyām|itarebhyaḥ|itarasya|itarayoḥ|itareṣām|itarasmin|itarayoḥ|itareṣu"},
    {"katama", n, "katamat, katamad|katame|katamāni|katamat, katamad|katame|katamāni|katamat, katamad|katame|katamāni|katamena|katamābhyām|katamaiḥ|katamasmai|katamābhyām|katamebhyaḥ|katamasmāt, katamasmād|katamābhyām|katamebhyaḥ|katamasya|katamayoḥ|katameṣām|katamasmin|katamayoḥ|katameṣu"},
    {"katara", n, "katarat, katarad|katare|katarāṇi|katarat, katarad|katare|katarāṇi|katarat, katarad|katare|katarāṇi|katareṇa|katarābhyām|kataraiḥ|katarasmai|katarābhyām|katarebhyaḥ|katarasmāt, katarasmād|katarābhyām|katarebhyaḥ|katarasya|katarayoḥ|katareṣām|katarasmin|katarayoḥ|katareṣu"},
    {"ekatara", n, "ekataram|ekatare|ekatarāṇi|ekatara|ekatare|ekatarāṇi|ekataram|ekatare|ekatarāṇi|ekatareṇa|ekatarābhyām|ekataraiḥ|ekatarasmai|ekatarābhyām|ekatarebhyaḥ|ekatarasmāt, ekatarasmād|ekatarābhyām|ekatarebhyaḥ|ekatarasya|ekatarayoḥ|ekatareṣām|ekatarasmin|ekatarayoḥ|ekatareṣu"},
    {"pūrva", n, "pūrvam|pūrve|pūrvāṇi|pūrva|pūrve|pūrvāṇi|pūrvam|pūrve|pūrvāṇi|pūrveṇa|pūrvābhyām|pūrvaiḥ|pūrvasmai|pūrvābhyām|pūrvebhyaḥ|pūrvasmāt, pūrvasmād, pūrvāt, pūrvād|pūrvābhyām|pūrvebhyaḥ|pūrvasya|pūrvayoḥ|pūrveṣām|pūrvasmin, pūrve|pūrvayoḥ|pūrveṣu"},
    {"para", n, "param|pare|parāṇi|para|pare|parāṇi|param|pare|parāṇi|pareṇa|parābhyām|paraiḥ|parasmai|parābhyām|parebhyaḥ|parasmāt, parasmād, parāt, parād|parābhyām|parebhyaḥ|parasya|parayoḥ|pareṣām|parasmin, pare|parayoḥ|pareṣu"},
    {"uttara", n, "uttaram|uttare|uttarāṇi|uttara|uttare|uttarāṇi|uttaram|uttare|uttarāṇi|uttareṇa|uttarābhyām|uttaraiḥ|uttarasmai|uttarābhyām|uttarebhyaḥ|uttarasmāt, uttarasmād, uttarāt, uttarād|uttarābhyām|uttarebhyaḥ|uttarasya|uttarayoḥ|uttareṣām|uttarasmin, uttare|uttarayoḥ|uttareṣu"},
    {"prathama", n, "prathamam|prathame|prathamāni|prathama|prathame|prathamāni|prathamam|prathame|prathamāni|prathamena|prathamābhyām|prathamaiḥ|prathamāya|prathamābhyām|prathamebhyaḥ|prathamāt, prathamād|prathamābhyām|prathamebhyaḥ|prathamasya|prathamayoḥ|prathamānām|prathame|prathamayoḥ|prathameṣu"},
    // The anusvāra inside a stem.
    {"siṃha", m, "siṃhaḥ|siṃhau|siṃhāḥ|siṃha|siṃhau|siṃhāḥ|siṃham|siṃhau|siṃhān|siṃhena|siṃhābhyām|siṃhaiḥ|siṃhāya|siṃhābhyām|siṃhebhyaḥ|siṃhāt, siṃhād|siṃhābhyām|siṃhebhyaḥ|siṃhasya|siṃhayoḥ|siṃhānām|siṃhe|siṃhayoḥ|siṃheṣu"},
    {"saṃsāra", m, "saṃsāraḥ|saṃsārau|saṃsārāḥ|saṃsāra|saṃsārau|saṃsārāḥ|saṃsāram|saṃsārau|saṃsārān|saṃsāreṇa|saṃsārābhyām|saṃsāraiḥ|saṃsārāya|saṃsārābhyām|saṃsārebhyaḥ|saṃsārāt, saṃsārād|saṃsārābhyām|saṃsārebhyaḥ|saṃsārasya|saṃsārayoḥ|saṃsārāṇām|saṃsāre|saṃsārayoḥ|saṃsāreṣu"},
    {"aṃśu", m, "aṃśuḥ|aṃśū|aṃśavaḥ|aṃśo|aṃśū|aṃśavaḥ|aṃśum|aṃśū|aṃśūn|aṃśunā|aṃśubhyām|aṃśubhiḥ|aṃśave|aṃśubhyām|aṃśubhyaḥ|aṃśoḥ|aṃśubhyām|aṃśubhyaḥ|aṃśoḥ|aṃśvoḥ|aṃśūnām|aṃśau|aṃśvoḥ|aṃśuṣu"},
    {"māṃsa", n, "māṃsam|māṃse|māṃsāni|māṃsa|māṃse|māṃsāni|māṃsam|māṃse|māṃsāni|māṃsena|māṃsābhyām|māṃsaiḥ|māṃsāya|māṃsābhyām|māṃsebhyaḥ|māṃsāt, māṃsād|māṃsābhyām|māṃsebhyaḥ|māṃsasya|māṃsayoḥ|māṃsānām|māṃse|māṃsayoḥ|māṃseṣu"},
};

// Cuts the joined forms at each bar and returns the pieces in their order, without the bars. The
// number of pieces is the number of bars plus one, so a full row has 23 bars. Empty pieces are
// kept: an empty text gives one empty string, and a bar at the end gives an empty last piece.
// Commas are not touched, so the alternatives of one form stay together in one piece, as in
// "rāmāt, rāmād".
std::vector<std::string> splitForms(const std::string& joined) {
    std::vector<std::string> out;
    // The start of the piece being read, counted in bytes. It can reach the length of the text
    // when the last character is a bar; find then reports no further bar and substr gives an empty
    // string, since a start equal to the length is still allowed.
    std::size_t from = 0;
    // The loop has no condition because the last piece has no bar behind it and must still be
    // stored. It ends since each round either returns or moves the start beyond the bar just
    // found.
    while (true) {
        // The letters with diacritics take several bytes in UTF-8, but none of those bytes can
        // equal the bar, which is plain ASCII. A search by bytes therefore cannot cut a letter in
        // two.
        const std::size_t bar = joined.find('|', from);
        // In "rāmaḥ|rāmau" the first form takes 8 bytes, so the bar is at 8 and the piece is
        // substr(0, 8). The next round starts at 9, finds no bar and takes everything to the end.
        // Without a bar the length has to be npos itself, because npos minus the start would not
        // say "to the end" but only happen to be large enough.
        out.push_back(joined.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        // Tested after the piece is stored; leaving the loop any earlier would lose the last form
        // of the row, the locative plural.
        if (bar == std::string::npos)
            return out;
        // Steps over the bar. Starting at the bar itself would find the same one again, and the
        // loop would add empty pieces without end.
        from = bar + 1;
    }
}

} // namespace

// Each row goes through the same steps: split the expected forms, make sure there are 24, ask
// whether the engine accepts the stem, decline it once and compare form by form. The ASSERT lines
// leave the whole test at the first failure, so the rows after a malformed or refused one are not
// checked in that run. The EXPECT lines go on, so one run shows each wrong form of the stems it
// reaches.
TEST(Paradigms, EveryAcceptedClassAsAGrammarTeachesIt) {
    for (const Paradigm& p : kParadigms) {
        const std::vector<std::string> forms = splitForms(p.forms);
        // Has to come before the comparison, which indexes the vector without a check of its own:
        // a row one bar short would read beyond its end. An extra bar is caught as well, where it
        // would otherwise shift the later forms by one place and report a series of false
        // differences.
        ASSERT_EQ(forms.size(), 24u) << p.stem;
        // Asked with the gender, since a stem is accepted as a stem of that gender. A refusal is
        // reported here by the name of the stem, instead of as 24 forms that do not match.
        ASSERT_TRUE(canDecline(R(p.stem), p.gender)) << p.stem;
        // One call gives the whole paradigm, unlike declineEnding(), which derives a single
        // ending. The result is kept in a local variable because the loop below takes references
        // into its forms.
        const Declension d = Engine::instance().decline(R(p.stem), p.gender);
        // Endings are numbered from 1 to 24, as in the calls of declineEnding(), while both lists
        // of forms start at index 0; hence e - 1 on each side. Ending 10 is the instrumental
        // singular, at index 9: rāmeṇa.
        for (int e = 1; e <= 24; ++e) {
            const FormResult& r = d.forms[e - 1];
            // The engine's form is turned back into IAST and compared as one string. Alternatives
            // must therefore come in the order of the table and be joined by a comma and one
            // space: for ending 16 of pūrva, "pūrvasmāt, pūrvasmād, pūrvāt, pūrvād" passes and the
            // same four in another order fail. The message names the gender because several stems
            // occur in both.
            EXPECT_EQ(I(r.form), forms[e - 1]) << p.stem << (p.gender == n ? " n" : " m") << " ending " << e;
            // Checked apart from the form, because the text could agree with the table even if the
            // derivation had been stopped by the cap instead of coming to its own end.
            EXPECT_FALSE(r.stoppedByCap) << p.stem << " " << e;
        }
    }
}

// 8.3.22 deletes only the y that 8.3.17 made of a word's final r: the y of a stem stays, in a
// declension and before another word.
TEST(Paradigms, AStemsOwnYStaysBeforeAConsonant) {
    // Stands in for the user who is asked whether the first word is a pada. It is local to this
    // test because only the two calls of sandhi() below need it; declineEnding() is called without
    // an asker.
    struct Asker : PadaAsker {
        // Yes to whatever is asked, so the parameter has no name. Both pairs below are thus joined
        // as two separate words, which is where the y made from a final r can arise.
        bool askIsPada(const PadaQuestion&) override { return true; }
    } asker;
    // Ending 20 is the genitive dual. The u of vāyu becomes v before the o of the ending, which
    // puts the stem's y directly before a consonant: vāy + v + oḥ. A rule that looked only at a y
    // before a consonant would give vāvoḥ.
    EXPECT_EQ(I(Engine::instance().declineEnding(R("vāyu"), m, 20).form), "vāyvoḥ");
    // The same meeting of y and v, this time between two words: u becomes v before the a of atra,
    // and the y before it has to stay.
    EXPECT_EQ(I(Engine::instance().sandhi(R("vāyu"), R("atra"), asker).form), "vāyvatra");
    // The opposite case, which shows that the deletion still works. The final s of devās becomes
    // r, this r becomes y after ā and before the voiced g, and that y is dropped before the
    // consonant: devās, devār, devāy, devā. The two words stay apart, so the expected form has a
    // space.
    EXPECT_EQ(I(Engine::instance().sandhi(R("devās"), R("gacchanti"), asker).form), "devā gacchanti");
}
