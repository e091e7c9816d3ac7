#include "tools/siddhi/siddhi_text.h"

#include "engine/sound_list.h"
#include "script/text_util.h"

#include <algorithm>
#include <cctype>

namespace morvena {

namespace {

void replaceAll(std::string& s, std::string_view from, std::string_view to)
{
    std::size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        at += to.size();
    }
}

} // namespace

SiddhiGridKind siddhiGridKindOf(std::string_view gridName)
{
    return lowerAscii(gridName).find("short") != std::string::npos ? SiddhiGridKind::Brief : SiddhiGridKind::Detail;
}

const std::vector<std::string>& siddhiColumnTitles(SiddhiGridKind kind)
{
    static const std::vector<std::string> brief = {"Sl",  "Samyoga", "Rule",         "Equation",    "Rupa-Siddhi",
                                                   "Ref", "SK/LK",   "Rurire Sutra", "Rurire Sutra"};
    static const std::vector<std::string> detail = {"Sl",          "Ok",  "Samyoga", "Rule",         "Equation",
                                                    "Rupa-Siddhi", "Ref", "SK/LK",   "Rurire Sutra", "Rurire Sutra"};
    return kind == SiddhiGridKind::Brief ? brief : detail;
}

const std::vector<int>& siddhiDefaultWidths(SiddhiGridKind kind)
{
    static const std::vector<int> brief = {500, 2000, 0, 2000, 2000, 1000, 1050, 5000, 0};
    static const std::vector<int> detail = {500, 450, 2000, 0, 2000, 2000, 1000, 1050, 5000, 0};
    return kind == SiddhiGridKind::Brief ? brief : detail;
}

int siddhiDefaultWidth(SiddhiGridKind kind, int col)
{
    const auto& w = siddhiDefaultWidths(kind);
    return col >= 0 && col < static_cast<int>(w.size()) ? w[col] : 0;
}

int siddhiFixedColumns(SiddhiGridKind kind)
{
    return kind == SiddhiGridKind::Brief ? 2 : 3;
}

SiddhiColumns siddhiColumns(SiddhiGridKind kind)
{
    if (kind == SiddhiGridKind::Brief)
        return SiddhiColumns{0, -1, 1, 2, 3, 4, 5, 6, 7, 8};
    return SiddhiColumns{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

SutraColumnWidths sutraColumnWidths(SiddhiGridKind kind, bool devanagariMode)
{
    const int w = siddhiDefaultWidth(kind, siddhiColumns(kind).sutraE);
    return devanagariMode ? SutraColumnWidths{0, w} : SutraColumnWidths{w, 0};
}

namespace {

// The largest common width L (from 0) that puts the columns `cols` at max(floor, min(want, L))
// within `room`: the widest are cut first, to one width, and none below its floor. 0 when even the
// floors do not fit.
int commonCutWidth(const std::vector<int>& cols, const std::vector<int>& want, const std::vector<int>& floor, int room)
{
    const auto total = [&](int limit) {
        int sum = 0;
        for (int c : cols)
            sum += std::max(floor[c], std::min(want[c], limit));
        return sum;
    };
    int lo = 0, hi = 0;
    for (int c : cols)
        hi = std::max(hi, want[c]);
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (total(mid) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

} // namespace

std::vector<int> siddhiFittedWidths(SiddhiGridKind kind, const std::vector<int>& widths,
                                    const std::vector<int>& needTwips, int roomTwips)
{
    std::vector<int> out = widths;
    const SiddhiColumns cols = siddhiColumns(kind);
    const int count = static_cast<int>(out.size());
    const auto need = [&](int c) { return c < static_cast<int>(needTwips.size()) ? needTwips[c] : 0; };
    int stretch = -1;
    for (int c : {cols.sutraE, cols.sutraD})
        if (c < count && out[c] > 0)
            stretch = c;
    for (int c = 0; c < count; ++c)
        if (out[c] > 0)
            out[c] = std::max(out[c], need(c));
    if (stretch < 0)
        return out;
    // The number columns (Sl, Ok, Ref, SK/LK) always show their texts whole. The long texts
    // (Samyoga, Rule, Equation, Rupa-Siddhi, a second sūtra column) give way where the grid is too
    // narrow for all of them: they are cut to a common width and shown elided, whole in their
    // tooltips, so that no column lies beyond the grid's right edge.
    int numbers = 0;
    std::vector<int> cut;
    for (int c = 0; c < count; ++c) {
        if (out[c] <= 0 || c == stretch)
            continue;
        if (c == cols.sl || c == cols.ok || c == cols.ref || c == cols.skLk)
            numbers += out[c];
        else
            cut.push_back(c);
    }
    const auto cutWidth = [&] {
        int sum = 0;
        for (int c : cut)
            sum += out[c];
        return sum;
    };
    // First the columns a result's texts widened give way, never below the width they had, so
    // that the sūtra column keeps room for its text up to its default width.
    int sutraRoom = std::min(need(stretch), siddhiDefaultWidth(kind, cols.sutraE));
    if (numbers + cutWidth() + sutraRoom > roomTwips) {
        int floors = 0;
        std::vector<int> floor(static_cast<std::size_t>(count), 0);
        for (int c : cut) {
            floor[c] = std::min(widths[c], out[c]);
            floors += floor[c];
        }
        const int left = roomTwips - numbers - sutraRoom;
        if (floors <= left) {
            const int limit = commonCutWidth(cut, out, floor, left);
            for (int c : cut)
                out[c] = std::max(floor[c], std::min(out[c], limit));
        } else {
            // Then, in a grid too narrow even for that, the long texts and the sūtra column are
            // cut together, the widest first, each down to kSiddhiCutFloor at the least.
            std::vector<int> want = out;
            want[stretch] = sutraRoom;
            std::vector<int> all = cut;
            all.push_back(stretch);
            for (int c : all)
                floor[c] = std::min(want[c], kSiddhiCutFloor);
            const int limit = commonCutWidth(all, want, floor, roomTwips - numbers);
            for (int c : cut)
                out[c] = std::max(floor[c], std::min(out[c], limit));
            sutraRoom = std::max(floor[stretch], std::min(sutraRoom, limit));
        }
    }
    // The sūtra column takes the rest of the grid's width; a text wider than that is elided.
    out[stretch] = std::max(roomTwips - numbers - cutWidth(), sutraRoom);
    return out;
}

std::string bracketEquation(std::string_view text)
{
    std::string_view t = trimBlanks(text);
    if (!t.empty() && t.back() == '+')
        t.remove_suffix(1);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    t = trimBlanks(t);
    if (t.find(" + ") == std::string_view::npos)
        return std::string(t);

    std::string copy;
    int plusCount = 0;
    for (char c : t) {
        if (c == '+') {
            if (plusCount > 0)
                copy += ')';
            ++plusCount;
        }
        copy += c;
    }
    copy.erase(std::remove(copy.begin(), copy.end(), ']'), copy.end());
    std::string out = "[";
    if (plusCount > 1)
        out.append(static_cast<std::size_t>(plusCount - 1), '(');
    out += copy;
    out += ']';
    replaceAll(out, " )", ") ");
    return out;
}

std::string expandStarText(std::string_view text)
{
    std::string s(text);
    auto isBoundary = [](char c) { return c == ',' || c == '(' || c == ' '; };
    std::size_t star = s.find('*');
    // A text that begins with "*" is left as it is.
    while (star != std::string::npos && star > 0) {
        // The token starts after the nearest separator (or a token left unexpanded) before it.
        std::size_t start = star;
        while (start > 0 && !isBoundary(s[start - 1]) && s[start - 1] != '*')
            --start;
        const std::string token = s.substr(start, star + 1 - start);
        const std::string sounds = token == "*" ? std::string() : pratyaharaSounds(token);
        if (sounds.empty()) {
            // Not a pratyāhāra: kept, and the search goes on after it.
            star = s.find('*', star + 1);
            continue;
        }
        s.replace(start, token.size(), sounds);
        star = s.find('*', start + sounds.size());
    }
    return s;
}

std::string replaceEquationOperators(std::string_view equation)
{
    std::string s;
    s.reserve(equation.size());
    for (char c : equation)
        if (c != '$')
            s += c;
    static const char* const kOperators[] = {">>", "<<", "><", "=>", "<=", "&>", "<&", "<-", "<>", ">", "<", "="};
    const std::string arrow(1, kArrowByte);
    for (const char* op : kOperators)
        replaceAll(s, op, arrow);
    return s;
}

bool isShadedLabel(std::string_view label)
{
    if (label.empty())
        return false;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(label.front())));
    return std::string_view("BDFHJLNPRTVXZ").find(c) != std::string_view::npos;
}

bool siddhiGridRow(std::string_view storedRow, SiddhiGridKind kind, const SiddhiFillOptions& options,
                   SiddhiGridRow& out)
{
    const std::vector<std::string_view> fields = splitViewsAt(storedRow, '\xA0');
    const std::string_view label = trimBlanks(fields[0]);
    if (label.empty())
        return false;
    const SiddhiColumns c = siddhiColumns(kind);
    out = SiddhiGridRow{};
    out.cells.assign(siddhiColumnTitles(kind).size(), std::string());
    out.cells[c.sl] = std::string(label);
    out.shaded = isShadedLabel(label);

    // Stored field number (from 1) -> column; the detail row repeats the form in field 2 and ends
    // with the Ok flag.
    const bool detail = kind == SiddhiGridKind::Detail;
    const int first = detail ? 3 : 2;
    const int columnsInOrder[] = {c.samyoga, c.rule, c.equation, c.rupaSiddhi, c.ref, c.skLk, c.sutraE, c.sutraD};
    for (int k = 0; k < 8; ++k) {
        const std::size_t field = static_cast<std::size_t>(first + k - 1);
        if (field >= fields.size())
            break;
        const std::string_view v = trimBlanks(fields[field]);
        if (v.empty())
            continue;
        const int col = columnsInOrder[k];
        if (col == c.samyoga || col == c.rupaSiddhi)
            out.cells[col] = bracketEquation(v);
        else if (col == c.equation && options.replaceOperators)
            out.cells[col] = replaceEquationOperators(v);
        else
            out.cells[col] = std::string(v);
    }
    if (detail && fields.size() >= 11) {
        const std::string_view ok = trimBlanks(fields[10]);
        out.ok = !ok.empty() && ok != "False";
    }
    return true;
}

std::vector<SiddhiGridRow> siddhiGridRows(const std::vector<std::string>& storedRows, SiddhiGridKind kind,
                                          const SiddhiFillOptions& options)
{
    std::vector<SiddhiGridRow> out;
    const std::size_t n = std::min<std::size_t>(storedRows.size(), kMaxShownSteps);
    for (std::size_t j = 0; j < n; ++j) {
        if (storedRows[j].empty())
            break;
        SiddhiGridRow row;
        if (siddhiGridRow(storedRows[j], kind, options, row))
            out.push_back(std::move(row));
    }
    return out;
}

std::string siddhiCopyText(const std::vector<std::vector<std::string>>& rows, int endRow)
{
    const int count = static_cast<int>(rows.size());
    if (endRow <= 0 || endRow > count)
        endRow = count;
    std::string out;
    for (int r = 0; r < endRow; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (c > 0)
                out += '\t';
            if (c < static_cast<int>(rows[r].size()))
                out += rows[r][c];
        }
        out += "\r\n";
    }
    return out;
}

bool takeWidenedColumn(std::string& widened, int col)
{
    if (col < 0 || col > 9)
        return false;
    const char digit = static_cast<char>('0' + col);
    if (widened.find(digit) == std::string::npos)
        return false;
    widened.erase(std::remove(widened.begin(), widened.end(), digit), widened.end());
    return true;
}

void recordWidenedColumn(std::string& widened, int col)
{
    if (col >= 0 && col <= 9)
        widened += static_cast<char>('0' + col);
}

} // namespace morvena
