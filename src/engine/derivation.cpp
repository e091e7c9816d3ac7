#include "engine/derivation.h"

namespace morvena {

void Derivation::runShabda(const std::string& stem, char, int endingNum, FormResult& out) {
    out.form = stem + kSupEndings[endingNum - 1];
    out.shownResult = " " + out.form;
}

void Derivation::runSandhi(const std::string& first, const std::string& second, PadaAsker&, FormResult& out) {
    (void)rules_;
    out.form.clear();
    out.found = false;
    out.shownResult = std::string(kSandhiNotFound);
    (void)first;
    (void)second;
}

} // namespace morvena
