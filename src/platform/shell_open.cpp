/*
 * Sorts a text into web address, other URL or local file, and hands the result to the desktop;
 * starting a program goes through QProcess instead.
 */
#include "platform/shell_open.h"

#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace morvena {

QUrl shellOpenUrl(const QString& target)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return {};
    // "C:" style drive letters and plain paths have no usable scheme; a scheme needs two letters.
    static const QRegularExpression schemeRe(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (t.startsWith(QLatin1Char('/')) || !schemeRe.match(t).hasMatch()) {
        if (t.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
            return QUrl(QStringLiteral("http://") + t);
        return QUrl::fromLocalFile(t);
    }
    return QUrl(t, QUrl::TolerantMode);
}

bool shellOpen(const QString& target)
{
    const QUrl url = shellOpenUrl(target);
    // Blank text arrives here as a default QUrl and stops.
    if (!url.isValid() || url.isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

bool shellStartDetached(const QString& program, const QStringList& arguments)
{
    // Trimming serves this check alone; the program name is passed on unchanged.
    if (program.trimmed().isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

} // namespace morvena
