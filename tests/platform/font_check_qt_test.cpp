/*
 * Runs the font checks against whatever fonts the machine has, so the expected results come from
 * the font database at run time and not from fixed family names. The first test passes an empty
 * string and judges the installed families. The other two fill in a FontDecision by hand, pointing
 * at a file in a temporary folder, and hand it to applyFontDecision.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

#include "platform/font_check_qt.h"

using namespace morvena;

namespace {

// A real font file of the system to stand in for the shipped one.
QString someSystemFontFile()
{
    // The first path that exists wins; an empty result tells the caller to skip its test.
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                             "/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"})
        if (QFile::exists(QString::fromLatin1(path)))
            return QString::fromLatin1(path);
    return {};
}

} // namespace

TEST(FontCheckQt, InstalledFamiliesAreUsedWhenPresent)
{
    const FontCheckResult dvn = checkDvnFont(QString());
    if (devanagariFamilies().isEmpty()) {
        EXPECT_FALSE(dvn.ok);
    } else {
        EXPECT_TRUE(dvn.ok);
        EXPECT_EQ(dvn.source, FontSource::Installed);
        EXPECT_TRUE(devanagariFamilies().contains(dvn.family));
    }
    const FontCheckResult roman = checkRomanFont(QString());
    // A machine with no suitable roman font passes too; only a family reported as found must cover
    // the letters.
    if (roman.ok) {
        EXPECT_TRUE(familyCoversIast(roman.family)) << roman.family.toStdString();
    }
}

TEST(FontCheckQt, DataFolderFontLoadsForThisRunOnlyAndOnce)
{
    const QString source = someSystemFontFile();
    if (source.isEmpty())
        GTEST_SKIP() << "no TrueType font on this system to copy";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("tmsorvne.ttf"));
    ASSERT_TRUE(QFile::copy(source, copy));

    FontDecision decision;
    decision.source = FontSource::DataFolder;
    decision.fontFile = copy.toStdString();
    const FontCheckResult first = applyFontDecision(decision);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.source, FontSource::DataFolder);
    EXPECT_FALSE(first.family.isEmpty());
    EXPECT_TRUE(QFontDatabase::families().contains(first.family));

    // Loading the same path a second time must still name the family, with the same one in front.
    const QStringList again = loadFontForRun(copy);
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(again.front(), first.family);
}

TEST(FontCheckQt, DamagedFontFileCountsAsMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString junk = dir.filePath(QStringLiteral("zrksns10.ttf"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a font");
    // Closing writes out the buffered text, so the check reads junk and not an empty file.
    f.close();

    FontDecision decision;
    decision.source = FontSource::DataFolder;
    decision.fontFile = junk.toStdString();
    const FontCheckResult r = applyFontDecision(decision);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.source, FontSource::Missing);
}
