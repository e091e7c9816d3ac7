/*
 * Turns the font families Qt reports and the contents of the data folder into a usable font for
 * Devanagari and for romanised text. Each check converts the families to standard strings and
 * passes them, with the folder listing, to a decision function; applyFontDecision then carries out
 * the answer, loading a file through loadFontForRun if needed. Loaded files are remembered in one
 * table that both checks share.
 */
#include "platform/font_check_qt.h"

#include "platform/font_system_warmup.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <filesystem>
#include <string>
#include <vector>

namespace morvena {

namespace {

std::vector<std::string> toStd(const QStringList& list)
{
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(list.size()));
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

std::filesystem::path toPath(const QString& dir)
{
    return std::filesystem::path(dir.toStdString());
}

} // namespace

QStringList devanagariFamilies()
{
    waitForFontSystem(); // the first question to the font database at start-up
    return QFontDatabase::families(QFontDatabase::Devanagari);
}

bool familyCoversIast(const QString& family)
{
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging); // the family's own glyphs, no fallback
    const QFontMetrics metrics(font);
    for (char32_t letter : kIastLetters)
        if (!metrics.inFontUcs4(static_cast<uint>(letter)))
            return false;
    return true;
}

QStringList iastFamilies()
{
    const QStringList installed = QFontDatabase::families(QFontDatabase::Latin);
    QStringList found;
    // The preferred names drive the outer loop, so matches come out in order of preference: with
    // A, B preferred and B, A installed, the result is A, B, each in its installed spelling.
    for (std::string_view want : kRomanPreferredFamilies) {
        const QString name = QString::fromUtf8(want.data(), static_cast<qsizetype>(want.size()));
        for (const QString& have : installed)
            if (have.compare(name, Qt::CaseInsensitive) == 0 && familyCoversIast(have))
                found << have;
    }
    if (!found.isEmpty())
        return found;
    for (const QString& have : installed) {
        if (familyCoversIast(have)) {
            found << have;
            break;
        }
    }
    return found;
}

QStringList loadFontForRun(const QString& path)
{
    static QHash<QString, QStringList> loaded;
    const auto it = loaded.constFind(path);
    if (it != loaded.cend())
        return *it;
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    // Only a successful load is remembered: a path that failed (id -1) is tried again on the next
    // call, while a good one is not registered twice.
    if (id >= 0)
        loaded.insert(path, families);
    return families;
}

FontCheckResult applyFontDecision(const FontDecision& decision)
{
    FontCheckResult result;
    result.source = decision.source;
    switch (decision.source) {
    case FontSource::Installed:
        result.ok = true;
        result.family = QString::fromStdString(decision.family);
        break;
    case FontSource::DataFolder: {
        const QStringList families = loadFontForRun(QString::fromStdString(decision.fontFile.string()));
        // A file that yields no family turns the source into Missing, so callers never see
        // DataFolder together with a false ok.
        result.ok = !families.isEmpty();
        if (result.ok)
            result.family = families.front();
        else
            result.source = FontSource::Missing;
        break;
    }
    case FontSource::Missing:
        break;
    }
    return result;
}

FontCheckResult checkDvnFont(const QString& dataDir)
{
    const std::filesystem::path dir = toPath(dataDir);
    return applyFontDecision(dvnFontOk(toStd(devanagariFamilies()), listDataFolder(dir), dir));
}

FontCheckResult checkRomanFont(const QString& dataDir)
{
    // Asks the font database on the calling thread, which the other overload avoids by taking the
    // list ready-made.
    return checkRomanFont(dataDir, iastFamilies());
}

FontCheckResult checkRomanFont(const QString& dataDir, const QStringList& iastFamilies)
{
    const std::filesystem::path dir = toPath(dataDir);
    return applyFontDecision(romanFontOk(toStd(iastFamilies), listDataFolder(dir), dir));
}

} // namespace morvena
