/*
 * Turns dotted text into a sūtra number and back. Parsing tests the shape, then the digits, then
 * the range, so the reason given is that of the first test to fail. The writers test nothing: the
 * empty number prints as 0.0.000 or 0.0.0.
 */
#include "engine/sutra_number.h"

#include "script/text_util.h"

namespace morvena {

namespace {

// One part of a number: 1 to maxDigits decimal digits. -1 when the part is not that.
int readPart(std::string_view part, std::size_t maxDigits) {
    // The length cap keeps the sum below small: three digits give at most 999, so int cannot
    // overflow.
    if (part.empty() || part.size() > maxDigits)
        return -1;
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<SutraNumber> SutraNumber::parse(std::string_view text, std::string* why) {
    auto refuse = [&](const std::string& reason) -> std::optional<SutraNumber> {
        if (why)
            *why = concat({"\"", text, "\" is not a sūtra number: ", reason});
        return std::nullopt;
    };
    const std::size_t dot1 = text.find('.');
    // Without a first dot the search is skipped, since npos + 1 would wrap to 0.
    const std::size_t dot2 = dot1 == std::string_view::npos ? dot1 : text.find('.', dot1 + 1);
    if (dot2 == std::string_view::npos || text.find('.', dot2 + 1) != std::string_view::npos)
        return refuse("it must be adhyāya.pāda.sūtra, three parts joined by dots");
    const int adhyaya = readPart(text.substr(0, dot1), 1);
    // In "6.1.077" the dots are at 1 and 3, so the length is 1; "6..77" gives an empty part, read
    // as -1.
    const int pada = readPart(text.substr(dot1 + 1, dot2 - dot1 - 1), 1);
    const int sutra = readPart(text.substr(dot2 + 1), 3);
    if (adhyaya < 0 || pada < 0 || sutra < 0)
        return refuse("each part must be digits only (the adhyāya and pāda one digit, the sūtra up to three)");
    const SutraNumber n{adhyaya, pada, sutra};
    // Zeros pass the digit test, so "6.1.000" is refused only here.
    if (!n.valid())
        return refuse("the adhyāya runs 1 to 8, the pāda 1 to 4, the sūtra from 1");
    return n;
}

std::string SutraNumber::padded() const {
    std::string last = std::to_string(sutra_);
    // The guard keeps the unsigned subtraction from wrapping on longer numbers.
    if (last.size() < 3)
        last.insert(0, 3 - last.size(), '0');
    return std::to_string(adhyaya_) + '.' + std::to_string(pada_) + '.' + last;
}

std::string SutraNumber::plain() const {
    return std::to_string(adhyaya_) + '.' + std::to_string(pada_) + '.' + std::to_string(sutra_);
}

} // namespace morvena
