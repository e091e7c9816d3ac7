#pragma once
// The number of a sūtra of the Aṣṭādhyāyī: adhyāya (1–8), pāda (1–4) and the sūtra's place in its
// pāda. One value for every place that names a sūtra: the rule table, the steps of a derivation,
// the Kaumudī numbers and the rule texts. The program writes it two ways: the steps, the rule
// table and the "Is Pada" question with a three-digit last part ("6.1.077"), the shipped tables
// without leading zeros ("6.1.77"). Both read back through the one parser.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace morvena {

class SutraNumber {
public:
    // The empty number (0.0.0): no sūtra. It orders before every sūtra.
    constexpr SutraNumber() = default;
    // SutraNumber{8, 2, 39}. The parts are taken as given; valid() tells whether they name a
    // place the Aṣṭādhyāyī can have.
    constexpr SutraNumber(int adhyaya, int pada, int sutra) : adhyaya_(adhyaya), pada_(pada), sutra_(sutra) {}

    // Reads "6.1.77" or "6.1.077": three parts of decimal digits joined by single dots, the
    // adhyāya 1–8, the pāda 1–4, the sūtra 1–999 with at most three digits. Anything else (blanks,
    // signs, a missing or fourth part, 0, "9.1.1") is refused: nullopt, and *why says what is wrong.
    static std::optional<SutraNumber> parse(std::string_view text, std::string* why = nullptr);

    constexpr int adhyaya() const { return adhyaya_; }
    constexpr int pada() const { return pada_; }
    constexpr int sutra() const { return sutra_; }
    constexpr bool valid() const {
        return adhyaya_ >= 1 && adhyaya_ <= 8 && pada_ >= 1 && pada_ <= 4 && sutra_ >= 1 && sutra_ <= 999;
    }
    constexpr bool empty() const { return adhyaya_ == 0 && pada_ == 0 && sutra_ == 0; }

    // "6.1.077": the last part in three digits, as the steps and the rule table write it.
    std::string padded() const;
    // "6.1.77": no leading zeros, as the shipped tables write it.
    std::string plain() const;

    // Aṣṭādhyāyī order: by adhyāya, then pāda, then sūtra.
    friend constexpr auto operator<=>(const SutraNumber&, const SutraNumber&) = default;

private:
    int adhyaya_ = 0;
    int pada_ = 0;
    int sutra_ = 0;
};

// The tripādi, the last three pādas (8.2.1 to the end): its rules count as not yet applied for the
// rules before it (8.2.1 pūrvatrāsiddham).
inline constexpr SutraNumber kTripadiStart{8, 2, 1};
constexpr bool inTripadi(SutraNumber n) { return n >= kTripadiStart; }

} // namespace morvena
