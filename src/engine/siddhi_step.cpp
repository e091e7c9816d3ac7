#include "engine/siddhi_step.h"

namespace morvena {

namespace {

SiddhiRow join(std::initializer_list<std::string_view> fields) {
    SiddhiRow row;
    bool first = true;
    for (std::string_view f : fields) {
        if (!first)
            row += kRowSeparator;
        first = false;
        row += f;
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

SiddhiStep unpackDetailRow(std::string_view row) {
    std::vector<std::string> f = splitRow(row);
    f.resize(11);
    SiddhiStep s;
    s.sl = f[0];
    s.samyoga = f[2];
    s.rule = f[3];
    s.equation = f[4];
    s.rupaSiddhi = f[5];
    s.ref = f[6];
    s.skLk = f[7];
    s.sutraE = f[8];
    s.sutraD = f[9];
    s.ok = f[10] == "True";
    return s;
}

SiddhiStep unpackBriefRow(std::string_view row) {
    std::vector<std::string> f = splitRow(row);
    f.resize(9);
    SiddhiStep s;
    s.sl = f[0];
    s.samyoga = f[1];
    s.rule = f[2];
    s.equation = f[3];
    s.rupaSiddhi = f[4];
    s.ref = f[5];
    s.skLk = f[6];
    s.sutraE = f[7];
    s.sutraD = f[8];
    return s;
}

} // namespace morvena
