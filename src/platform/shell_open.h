#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace morvena {

// Opens a web address, a mail address ("mailto:…") or a local file with the desktop's default
// handler. A text without a scheme is taken as a local path. Empty text opens nothing. Returns
// whether the desktop accepted the request; a failure is never reported to the user here.
bool shellOpen(const QString& target);

// Starts a program detached from this one. False when it could not be started.
bool shellStartDetached(const QString& program, const QStringList& arguments = {});

// The URL shellOpen hands to the desktop for `target` (invalid for an empty text).
QUrl shellOpenUrl(const QString& target);

} // namespace morvena
