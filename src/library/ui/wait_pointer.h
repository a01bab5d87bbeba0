#pragma once

#include <QApplication>

#include "library/library_session.h"

namespace nuv
{

// The hourglass while a library session is prepared and awaited.
inline BusyHook WaitPointer()
{
    return [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
}

} // namespace nuv
