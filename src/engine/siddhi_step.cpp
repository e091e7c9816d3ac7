#include "engine/siddhi_step.h"

#include <cstring>

namespace morvena {

namespace {

SiddhiRow join(std::initializer_list<std::string_view> fields) {
    std::size_t size = fields.size() - 1;
    for (std::string_view f : fields)
        size += f.size();
    // The row is sized once and the fields copied into it.
    SiddhiRow row(size, kRowSeparator);
    std::size_t at = 0;
    for (std::string_view f : fields) {
        if (!f.empty())
            std::memcpy(row.data() + at, f.data(), f.size());
        at += f.size() + 1; // past the separator the row was filled with
    }
    return row;
}

} // namespace

SiddhiRow packDetailRow(const SiddhiStep& s) {
    return join({s.sl, s.rupaSiddhi, s.samyoga, s.rule, s.equation, s.rupaSiddhi, s.ref, s.skLk, s.sutraE, s.sutraD,
                 s.ok ? "True" : "False"});
}

SiddhiRow packBriefRow(const SiddhiStep& s) {
    return join({s.sl, s.samyoga, s.rule, s.equation, s.rupaSiddhi, s.ref, s.skLk, s.sutraE, s.sutraD});
}

SiddhiRow packFinalBriefRow(std::string_view label, std::string_view form) {
    return join({label, form, "", "", "", "", "", "", ""});
}

std::vector<std::string> splitRow(std::string_view row) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = row.find(kRowSeparator, from);
        fields.emplace_back(row.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            break;
        from = at + 1;
    }
    return fields;
}

namespace {

// The eight text fields a step row holds from `first` on: samyoga, rule, equation, form, reference,
// SK/LK, and the sūtra in Roman and Devanagari.
void takeStepTexts(SiddhiStep& s, const std::vector<std::string>& f, std::size_t first) {
    s.samyoga = f[first];
    s.rule = f[first + 1];
    s.equation = f[first + 2];
    s.rupaSiddhi = f[first + 3];
    s.ref = f[first + 4];
    s.skLk = f[first + 5];
    s.sutraE = f[first + 6];
    s.sutraD = f[first + 7];
}

} // namespace

SiddhiStep unpackDetailRow(std::string_view row) {
    std::vector<std::string> f = splitRow(row);
    f.resize(11);
    SiddhiStep s;
    s.sl = f[0];
    takeStepTexts(s, f, 2);
    s.ok = f[10] == "True";
    return s;
}

SiddhiStep unpackBriefRow(std::string_view row) {
    std::vector<std::string> f = splitRow(row);
    f.resize(9);
    SiddhiStep s;
    s.sl = f[0];
    takeStepTexts(s, f, 1);
    return s;
}

} // namespace morvena
