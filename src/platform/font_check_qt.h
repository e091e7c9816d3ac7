#pragma once

#include <QString>
#include <QStringList>

#include "corpus/font_check.h"

namespace morvena {

// The font check of start-up on top of the Qt font database: dvnFontOk and romanFontOk of the
// program come from `ok` here, and the lists and panes use `family`.
struct FontCheckResult {
    bool ok = false;
    QString family;
    FontSource source = FontSource::Missing;
};

// Installed families that can show Devanagari.
QStringList devanagariFamilies();

// True when `family` has a glyph for every IAST letter.
bool familyCoversIast(const QString& family);

// Installed families able to show IAST: the preferred serif families that cover it, or, when none
// of them does, the first other Latin family that does.
QStringList iastFamilies();

// Loads a font file for the current run only (nothing is installed); each file is loaded once per
// run. The families it brings, empty when the file is no usable font.
QStringList loadFontForRun(const QString& path);

// Carries out a decision: an installed family is used as it is, a data-folder file is loaded for
// this run (ok only when it loads).
FontCheckResult applyFontDecision(const FontDecision& decision);

// The two checks of start-up, for the data folder `dataDir`.
FontCheckResult checkDvnFont(const QString& dataDir);
FontCheckResult checkRomanFont(const QString& dataDir);
// The Roman check on families iastFamilies() gave earlier (asking the font database is the slow
// part, and may be done on another thread; loading a data-folder font is done here).
FontCheckResult checkRomanFont(const QString& dataDir, const QStringList& iastFamilies);

} // namespace morvena
