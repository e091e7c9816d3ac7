/*
 * Turns a list of sandhi results into one text and back, and moves that text to and from disk.
 * Writing formats the whole list, checks its size, then hands it to the atomic writer. Reading
 * checks the bytes first, then cuts them into records, parts and rows, and takes the flag, result
 * and pair from the head and first detail row. A refusal travels as an ordinary last row, so the
 * format needs no field for it. The functions share no changing state.
 */
#include "engine/sandhi_results.h"

#include <system_error>

#include "corpus/atomic_write.h"
#include "engine/engine.h"
#include "engine/siddhi_step.h"
#include "engine/sandhi_input.h"
#include "lexicon/lexicon_table.h" // trimBlanks

namespace morvena {

namespace {

// Compare this only with other chars: where char is signed its value is negative and does not
// equal the int 0xA0.
constexpr char kFieldSeparator = '\xA0';

bool onlyBlanks(std::string_view piece)
{
    return piece.find_first_not_of(' ') == std::string_view::npos;
}

// The pieces of `text` between the separators, as they stand; pieces of blanks only are left out.
std::vector<std::string_view> splitPieces(std::string_view text, std::string_view separator)
{
    // The views point into `text`, which must outlive them. The separator must not be empty, or
    // `pos` would stop advancing.
    std::vector<std::string_view> pieces;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        auto next = text.find(separator, pos);
        if (next == std::string_view::npos)
            next = text.size();
        const std::string_view piece = text.substr(pos, next - pos);
        if (!onlyBlanks(piece))
            pieces.push_back(piece);
        // A last piece without a separator puts `pos` past the end and stops the loop; a text that
        // ends in a separator gives one more, empty piece, which is dropped.
        pos = next + separator.size();
    }
    return pieces;
}

void appendRows(std::string& out, const std::vector<std::string>& rows)
{
    for (const std::string& row : rows) {
        if (row.empty())
            break;
        out += row;
        out += kSandhiRowSeparator;
    }
}

// The third field of a row (fields joined by 0xA0), empty when the row has fewer.
std::string_view thirdField(std::string_view row)
{
    const auto a = row.find(kFieldSeparator);
    if (a == std::string_view::npos)
        return {};
    const auto b = row.find(kFieldSeparator, a + 1);
    if (b == std::string_view::npos)
        return {};
    const auto c = row.find(kFieldSeparator, b + 1);
    // With | for the separator, "A1|x|p + q|y" has a = 2, b = 4 and c = 10, so 5 bytes from 5 on
    // are taken: "p + q".
    return row.substr(b + 1, (c == std::string_view::npos ? row.size() : c) - b - 1);
}

// The letter after the first letter of the last labelled row (a separator's label is a blank), or
// "A" when no row is labelled.
char nextStepLetter(const std::vector<std::string>& rows)
{
    // Walking from the end passes over separator rows: after "C1" and a blank row the answer is
    // 'D'.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const char first = it->empty() ? ' ' : it->front();
        if (first != ' ' && first != kFieldSeparator)
            return static_cast<char>(first + 1);
    }
    return 'A';
}

bool isRefusalReason(std::string_view text)
{
    // The colon, the blank and at least one more byte are required, so the bare message is no
    // reason.
    const std::string lead = std::string(kSandhiNotFound) + ": ";
    return (text.size() > lead.size() && text.substr(0, lead.size()) == lead) || text == kStoppedByCap;
}

} // namespace

void addRefusalStep(SandhiResultItem& item, std::string_view reason)
{
    // Nothing here looks for a refusal step already present, so call this once for an item.
    if (!item.result.empty() || !isRefusalReason(reason))
        return;
    SiddhiStep step;
    step.samyoga = item.pair;
    step.rupaSiddhi = std::string(reason);
    // The two lists are lettered apart, as they may differ in length: detail rows ending at "C1"
    // get "D1", while brief rows ending at "B" get "C".
    step.sl = std::string(1, nextStepLetter(item.detailRows)) + "1";
    item.detailRows.push_back(packDetailRow(step));
    step.sl = std::string(1, nextStepLetter(item.briefRows));
    item.briefRows.push_back(packBriefRow(step));
}

std::string refusalReason(const SandhiResultItem& item)
{
    if (!item.result.empty() || item.detailRows.empty())
        return {};
    // Only the last row is looked at, so rows added after a refusal step would hide it. A rule,
    // equation or sūtra number marks a step of the derivation instead.
    const SiddhiStep step = unpackDetailRow(item.detailRows.back());
    if (!step.rule.empty() || !step.equation.empty() || !step.ref.empty() || !isRefusalReason(step.rupaSiddhi))
        return {};
    return step.rupaSiddhi;
}

std::string formatSandhiResults(const std::vector<SandhiResultItem>& items)
{
    std::string out;
    for (const SandhiResultItem& item : items) {
        out += item.checked ? '1' : '0';
        out += item.result;
        // The head is written even without detail rows; it keeps the first part from being blank,
        // so the brief rows are still read as the second.
        out += "//";
        appendRows(out, item.detailRows);
        out += kSandhiPartSeparator;
        appendRows(out, item.briefRows);
        out += kSandhiRecordSeparator;
    }
    return out;
}

std::vector<SandhiResultItem> parseSandhiResults(std::string_view text)
{
    std::vector<SandhiResultItem> items;
    // The outermost separator must be cut first: a part separator right before a record separator
    // puts two backslashes side by side, which would pass for a row separator.
    for (std::string_view record : splitPieces(text, kSandhiRecordSeparator)) {
        // splitPieces left out records of blanks only, so a non-blank byte is found here.
        record.remove_prefix(record.find_first_not_of(' ')); // blanks before the check flag
        const std::vector<std::string_view> parts = splitPieces(record, kSandhiPartSeparator);
        if (parts.empty())
            continue;
        SandhiResultItem item;
        for (std::string_view row : splitPieces(parts[0], kSandhiRowSeparator))
            item.detailRows.emplace_back(row);
        if (parts.size() > 1)
            for (std::string_view row : splitPieces(parts[1], kSandhiRowSeparator))
                item.briefRows.emplace_back(row);
        if (item.detailRows.empty())
            continue; // separators only: no result to show

        std::string& first = item.detailRows.front();
        const auto head = first.find("//");
        // The search starts after the flag byte. "1rama//A1" has its head end at 5, giving the 4
        // bytes "rama"; "0//A1" gives an empty result.
        if (first.find("//A1", 1) != std::string::npos) {
            item.checked = first[0] == '1';
            if (head != std::string::npos && head >= 1)
                item.result = first.substr(1, head - 1);
            // This view points into `first`, so the pair is copied out before the erase below
            // changes that string.
            const std::string_view samyoga = trimBlanks(thirdField(first));
            const auto plus = samyoga.find('+');
            if (plus != std::string_view::npos) {
                item.pair = std::string(trimBlanks(samyoga.substr(0, plus))) + " + " +
                            std::string(trimBlanks(samyoga.substr(plus + 1)));
            }
        }
        if (head != std::string::npos) {
            // A head with no row behind it leaves an empty string, which is no step and is
            // removed.
            first.erase(0, head + 2);
            if (first.empty())
                item.detailRows.erase(item.detailRows.begin());
        }
        items.push_back(std::move(item));
    }
    return items;
}

bool readSandhiResultsFile(const std::filesystem::path& path, std::vector<SandhiResultItem>& items, std::string* error,
                           std::uint64_t sizeLimit)
{
    const auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    // With an error code `exists` does not throw; a failed lookup is reported as a missing file.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return fail("The file does not exist.");
    std::string bytes, readError;
    if (!readFileBytes(path, bytes, &readError, sizeLimit))
        return fail(readError + ".");
    if (bytes.size() <= 1)
        return fail(bytes.empty() ? "The file is empty." : "The file holds no results.");
    // Every record ends with its separator: anything else after the last one is a record cut off.
    const std::string_view text(bytes);
    const std::size_t end = text.find_last_not_of(' ');
    if (end == std::string_view::npos || !text.substr(0, end + 1).ends_with(kSandhiRecordSeparator))
        return fail("The file ends inside a record: it was cut short, or it is no Sandhi Results File.");
    // Parsing into a local list leaves the caller's `items` untouched on every failure.
    std::vector<SandhiResultItem> read = parseSandhiResults(bytes);
    if (read.empty())
        return fail("The file holds no results.");
    items = std::move(read);
    return true;
}

bool writeSandhiResultsFile(const std::filesystem::path& path, const std::vector<SandhiResultItem>& items,
                            std::string* error, std::uint64_t sizeLimit)
{
    const std::string text = formatSandhiResults(items);
    // The size is checked before anything touches `path`.
    if (text.size() > sizeLimit) {
        if (error)
            *error = "The results would make a file of " + std::to_string(text.size())
                + " bytes, more than a Sandhi Results File may hold (" + std::to_string(sizeLimit)
                + " bytes); save fewer results in each file.";
        return false;
    }
    return writeFileAtomically(path, text, error);
}

} // namespace morvena
