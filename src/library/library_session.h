#pragma once

#include <QStringList>

#include <functional>

#include "app/message.h"

namespace nuv
{

struct AppContext;

// How a library or download session ended.
enum class LibrarySessionResult {
    Finished,   // the terminal connected and the session marker has gone again
    NotStarted, // the terminal could not be started (or ended without connecting): told
    NotWritten, // the command file could not be written: told, nothing started
    Cancelled,  // the program is ending: nothing is taken over
};

// Starts the terminal with the host entry and waits, as a patrol does, until the session marker
// has come and gone. A terminal that cannot be started, or ends without ever connecting, gets
// the kind's start-failure message.
LibrarySessionResult RunTerminalAndWait(AppContext &ctx, const Message &startFailure);

// A library session: writes the command file in the program directory, puts a copy in the
// upload directory, runs the terminal and waits; the upload directory's copy is removed
// afterwards in every outcome. keepProgramCopy false removes the program directory's file as
// soon as it is copied.
LibrarySessionResult RunLibrarySession(AppContext &ctx, const QStringList &commands,
                                       bool keepProgramCopy, const Message &startFailure);

// Hook of the dialogs: the hourglass pointer while a session is prepared and awaited.
using BusyHook = std::function<void(bool busy)>;

} // namespace nuv
