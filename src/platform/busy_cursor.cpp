/*
 * Pushes a wait cursor onto Qt's override stack and remembers having done so, so the destructor
 * pops only what was pushed, while a GUI application still exists.
 */
#include "platform/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace morvena {

BusyCursor::BusyCursor()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        active_ = true;
    }
}

BusyCursor::~BusyCursor()
{
    if (active_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

} // namespace morvena
