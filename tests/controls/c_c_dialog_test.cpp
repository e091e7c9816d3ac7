/*
 * Drives the common dialog control without opening a window: a scripted backend records what it is
 * asked and returns a prepared answer. A test sets the control's public fields, calls one of the
 * Show methods, and then checks both the request that reached the backend and the fields written
 * back. An answer left unset stands for a cancel, which either leaves the fields alone or raises
 * DialogCancelled, depending on CancelError. The filter helpers are tested on their own, as plain
 * text conversions.
 */
#include <gtest/gtest.h>

#include "controls/c_c_dialog.h"

using namespace morvena;

namespace {

// Answers stay in force until a test changes them, so one answer can serve several calls.
class ScriptedBackend : public DialogBackend {
public:
    std::optional<QString> fileDialog(const FileDialogRequest& r) override
    {
        requests.push_back(r);
        return fileAnswer;
    }
    std::optional<QColor> colorDialog(const QColor& initial, std::uint32_t) override
    {
        colorAsked = initial;
        ++colorCalls;
        return colorAnswer;
    }
    std::vector<FileDialogRequest> requests;
    std::optional<QString> fileAnswer;
    std::optional<QColor> colorAnswer;
    QColor colorAsked;
    int colorCalls = 0;
};

struct DialogFixture {
    // The dialog takes ownership through the unique_ptr below; this plain pointer is kept to
    // script and inspect the backend, and is valid as long as dlg lives. It must stay declared
    // before dlg, because members are initialised in that order.
    ScriptedBackend* backend = new ScriptedBackend;
    cCDialog dlg{std::unique_ptr<DialogBackend>(backend)};
    DialogFixture()
    {
        dlg.Filter = QStringLiteral("Sandhi Results File (*.srf)") + QChar(0) + QStringLiteral("*.srf") + QChar(0);
        dlg.DialogTitle = QStringLiteral("Open Sandhi Results File");
        dlg.InitDir = QStringLiteral("/opt/morvena");
        dlg.MaxFileSize = 256;
        dlg.Max = 256;
    }
};

} // namespace

TEST(CCDialogFilter, NoBreakSpaceAndNulSeparatorsGiveTheSameList)
{
    const QChar nb(0x00A0), nul(0);
    // Both separators end up as NUL, and one more NUL closes the list, so the result ends in two.
    EXPECT_EQ(filterToApi(QStringLiteral("Results") + nb + QStringLiteral("*.srf") + nb),
              QStringLiteral("Results") + nul + QStringLiteral("*.srf") + nul + nul);
    EXPECT_EQ(stripNull(QStringLiteral("a.srf") + nul + QStringLiteral("junk")), QStringLiteral("a.srf"));
    EXPECT_EQ(stripNull(QStringLiteral("plain")), QStringLiteral("plain"));

    struct Case {
        QString filter;
        QStringList qt;
    };
    // A description that already ends in its pattern does not get it twice. "*.*" becomes "*",
    // which also matches names without a dot, semicolons turn into blanks, and a description with
    // no pattern accepts all files.
    const Case cases[] = {
        {QStringLiteral("Sandhi Results File (*.srf)") + nul + QStringLiteral("*.srf") + nul,
         {QStringLiteral("Sandhi Results File (*.srf)")}},
        {QStringLiteral("Sandhi Results File (*.srf)") + nb + QStringLiteral("*.srf") + nb + QStringLiteral("All Files") + nb +
             QStringLiteral("*.*"),
         {QStringLiteral("Sandhi Results File (*.srf)"), QStringLiteral("All Files (*)")}},
        {QStringLiteral("Texts") + nb + QStringLiteral("*.txt;*.rtf"), {QStringLiteral("Texts (*.txt *.rtf)")}},
        {QStringLiteral("Lonely description"), {QStringLiteral("Lonely description (*)")}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtNameFilters(c.filter), c.qt) << c.filter.toStdString();
}

TEST(CCDialog, SuccessfulOpenFillsPathAndTitle)
{
    DialogFixture f;
    f.dlg.FileName = QStringLiteral("start.srf");
    f.dlg.FilterIndex = 1;
    f.backend->fileAnswer = QStringLiteral("/home/u/results/agni.srf");
    f.dlg.ShowOpen(QStringLiteral("*.*"));
    ASSERT_EQ(f.backend->requests.size(), 1u);
    const FileDialogRequest& r = f.backend->requests[0];
    EXPECT_EQ(r.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(r.title, QStringLiteral("Open Sandhi Results File"));
    EXPECT_EQ(r.initialDir, QStringLiteral("/opt/morvena"));
    EXPECT_EQ(r.fileName, QStringLiteral("start.srf"));
    EXPECT_EQ(r.nameFilters, QStringList{QStringLiteral("Sandhi Results File (*.srf)")});
    // FilterIndex counts from 1 and the request from 0.
    EXPECT_EQ(r.filterIndex, 0);
    EXPECT_TRUE(r.defaultSuffix.isEmpty()) << "a wildcard is no extension";
    EXPECT_EQ(f.dlg.FileName, QStringLiteral("/home/u/results/agni.srf"));
    EXPECT_EQ(f.dlg.FileTitle, QStringLiteral("agni.srf"));
    EXPECT_EQ(f.dlg.APIReturn(), 1);
    EXPECT_EQ(f.dlg.Action(), 0) << "the file dialogs leave Action alone";
}

TEST(CCDialog, CancelKeepsValuesOrRaisesWhenAsked)
{
    DialogFixture f;
    f.dlg.FileName = QStringLiteral("keep.srf");
    f.dlg.FileTitle = QStringLiteral("keep");
    // No answer was scripted, so this is a cancel. CancelError is still off, and the call returns
    // normally.
    f.dlg.ShowSave();
    ASSERT_EQ(f.backend->requests.size(), 1u);
    EXPECT_EQ(f.backend->requests[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(f.dlg.FileName, QStringLiteral("keep.srf"));
    EXPECT_EQ(f.dlg.FileTitle, QStringLiteral("keep"));
    EXPECT_EQ(f.dlg.APIReturn(), 0);

    f.dlg.CancelError = true;
    try {
        f.dlg.ShowOpen();
        FAIL() << "cancel with CancelError must raise";
    } catch (const DialogCancelled& e) {
        // The number depends on the dialog: 2001 for the file dialogs, 0x8004037E for colours.
        // Callers that test for a cancel by number must know both.
        EXPECT_EQ(e.number(), 2001);
    }
    // Raising must not disturb the fields either.
    EXPECT_EQ(f.dlg.FileName, QStringLiteral("keep.srf"));

    try {
        f.dlg.ShowColor();
        FAIL() << "cancel with CancelError must raise";
    } catch (const DialogCancelled& e) {
        EXPECT_EQ(e.number(), 0x8004037E);
        EXPECT_STREQ(e.what(), "Cancel Pressed");
    }
}

TEST(CCDialog, BufferSizeLimits)
{
    DialogFixture f;
    f.dlg.MaxFileSize = 0;
    f.dlg.FileName = QStringLiteral("x");
    f.dlg.ShowOpen(QStringLiteral("*.*"));
    EXPECT_TRUE(f.backend->requests.empty()) << "no buffer, no dialog";
    EXPECT_EQ(f.dlg.APIReturn(), 0);

    // Room for eight characters includes the closing NUL, so seven of the twelve letters remain.
    // The limit applies to the name going in, not to the path coming out.
    f.dlg.MaxFileSize = 8;
    f.dlg.FileName = QStringLiteral("abcdefghijkl");
    const QString longPath = QStringLiteral("/very/long/folder/name/that/does/not/fit/results.srf");
    f.backend->fileAnswer = longPath;
    f.dlg.ShowOpen(QStringLiteral("*.*"));
    ASSERT_EQ(f.backend->requests.size(), 1u);
    EXPECT_EQ(f.backend->requests[0].fileName, QStringLiteral("abcdefg")) << "the initial name is cut to the buffer";
    EXPECT_EQ(f.dlg.FileName, longPath) << "the chosen path is never cut";
    EXPECT_EQ(f.dlg.FileTitle, QStringLiteral("results.srf"));
}

TEST(CCDialog, ColourDialog)
{
    DialogFixture f;
    f.dlg.Color = oleRgb(10, 20, 30);
    f.backend->colorAnswer = QColor(200, 100, 50);
    f.dlg.ShowColor();
    // In contrast to the file dialogs, the colour dialog does set Action.
    EXPECT_EQ(f.dlg.Action(), 3);
    EXPECT_EQ(f.backend->colorAsked, QColor(10, 20, 30));
    EXPECT_EQ(f.dlg.Color, oleRgb(200, 100, 50));
    // An empty answer is a cancel, and the colour chosen before must survive it.
    f.backend->colorAnswer.reset();
    f.dlg.ShowColor();
    EXPECT_EQ(f.dlg.Color, oleRgb(200, 100, 50)) << "a cancel changes nothing";
    EXPECT_EQ(f.dlg.APIReturn(), 0);
}
