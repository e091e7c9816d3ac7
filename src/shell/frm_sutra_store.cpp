// The browser's Save panel: Save writes the sūtra file and starts again, Cancel hides the panel,
// the stop button asks a running save to stop.

#include "shell/frm_sutra.h"

#include "controls/lbl3d.h"
#include "platform/busy_cursor.h"
#include "platform/key_filter.h"
#include "platform/twips.h"
#include "platform/win_keys.h"
#include "script/display_codec.h"
#include "script/key_chords.h"
#include "shell/browser_interaction.h"
#include "shell/frm_sutra_parts.h"
#include "shell/tool_pictures.h"
#include "views/detail_pane.h"
#include "views/sutra_view.h"
#include "views/view_options.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace morvena {

// The panel starts hidden and holds two sets of controls in the same space: the two buttons, and
// the stop button with its progress label. cbOk_Click swaps the first set for the second and
// showSaveFailed swaps them back, so a control added here must be handled in both.
void frmSutra::createSavePanel()
{
    // The Save panel: never offered while editing is off.
    frStore = new QFrame(picSutra);
    frStore->setObjectName(QStringLiteral("frStore"));
    // The selector names this object, so the background applies to the frame alone and not to the
    // widgets inside it.
    frStore->setStyleSheet(QStringLiteral("QFrame#frStore { background-color: rgb(0,128,128); }"));
    const double dpi = logicalDpi(this);
    frStore->setGeometry(toPx(QRectF(960, 1620, 3015, 915), dpi));
    cbOk = new QPushButton(QStringLiteral("&Save"), frStore);
    cbOk->setObjectName(QStringLiteral("cbOk"));
    cbOk->setGeometry(toPx(QRectF(420, 270, 795, 375), dpi));
    cbCancel = new QPushButton(QStringLiteral("&Cancel"), frStore);
    cbCancel->setObjectName(QStringLiteral("cbCancel"));
    cbCancel->setGeometry(toPx(QRectF(1800, 270, 795, 375), dpi));
    cbTerm = new QPushButton(frStore);
    cbTerm->setObjectName(QStringLiteral("cbTerm"));
    cbTerm->setIcon(toolPicture("stop"));
    // In twips this spans 180 to 795 across, while cbOk spans 420 to 1215; they overlap, so one
    // has to be hidden while the other shows.
    cbTerm->setGeometry(toPx(QRectF(180, 180, 615, 555), dpi));
    cbTerm->hide();
    lbl3DProgress = new lbl3D(frStore);
    lbl3DProgress->setObjectName(QStringLiteral("lbl3DProgress"));
    lbl3DProgress->setFont3D(3);
    // The same colour as the frame's style sheet, so that the label blends into the panel.
    lbl3DProgress->setBackColor(oleRgb(0, 128, 128));
    lbl3DProgress->setCaption(QStringLiteral("Saving... Please Wait..."));
    lbl3DProgress->setGeometry(toPx(QRectF(720, 300, 2235, 315), dpi));
    lbl3DProgress->hide();
    frStore->hide();
    connect(cbOk, &QPushButton::clicked, this, &frmSutra::cbOk_Click);
    connect(cbCancel, &QPushButton::clicked, this, &frmSutra::cbCancel_Click);
    connect(cbTerm, &QPushButton::clicked, this, &frmSutra::cbTerm_Click);
}

void frmSutra::cbOk_Click()
{
    selectSutra(s_.browser.curSutra);
    cBar->hide();
    cbOk->hide();
    cbCancel->hide();
    cbTerm->show();
    lbl3DProgress->show();
    // The save is called directly from this click handler, so pending events are handled first;
    // otherwise the swapped controls might not be painted before the work begins.
    QApplication::processEvents();
    if (onSaveAndReload)
        onSaveAndReload();
}

void frmSutra::cbCancel_Click()
{
    frStore->hide();
}

// Only raises a flag and returns. The panel keeps its saving look until showSaveFailed or
// hideForReload changes it.
void frmSutra::cbTerm_Click()
{
    s_.flags.abortSave = true;
}

// Undoes the swap made by cbOk_Click but leaves frStore itself as it is, so the user can press
// Save again or cancel.
void frmSutra::showSaveFailed()
{
    cbTerm->hide();
    lbl3DProgress->hide();
    cbOk->show();
    cbCancel->show();
    cBar->show();
}

// Hides the panel without swapping its controls back: the stop button and progress label stay the
// chosen set inside the hidden frame.
void frmSutra::hideForReload()
{
    frStore->hide();
    picSutra->hide();
}

} // namespace morvena
