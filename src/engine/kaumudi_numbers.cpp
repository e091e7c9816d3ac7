#include "engine/kaumudi_numbers.h"

#include <string>
#include <unordered_map>

namespace morvena {

namespace {

struct NumberRow {
    const char* sutra;
    const char* skLk;
};

constexpr NumberRow kNumbers[] = {
#include "kaumudi_numbers.inc"
};

// "8.4.002" -> "8.4.2": the table writes the numbers without leading zeros.
std::string plainNumber(std::string_view sutraNum) {
    std::string out;
    std::size_t from = 0;
    while (from <= sutraNum.size()) {
        std::size_t dot = sutraNum.find('.', from);
        if (dot == std::string_view::npos)
            dot = sutraNum.size();
        std::string_view part = sutraNum.substr(from, dot - from);
        while (part.size() > 1 && part.front() == '0')
            part.remove_prefix(1);
        if (!out.empty() || from > 0)
            out += '.';
        out += part;
        from = dot + 1;
    }
    return out;
}

} // namespace

std::string kaumudiNumbers(std::string_view sutraNum) {
    static const std::unordered_map<std::string, std::string> table = [] {
        std::unordered_map<std::string, std::string> t;
        for (const NumberRow& row : kNumbers)
            t.emplace(row.sutra, row.skLk);
        return t;
    }();
    const auto it = table.find(plainNumber(sutraNum));
    return it == table.end() ? std::string() : it->second;
}

} // namespace morvena
