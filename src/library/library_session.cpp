/*
 * Runs a terminal session for library requests. RunLibrarySession writes the command file, copies
 * it into the upload directory and then hands over to RunTerminalAndWait, which starts the
 * terminal and blocks until the session ends. ctx.session.SessionRunning is the flag shared with
 * patrols: it keeps a second session off the terminal and is set only for the length of the wait.
 */
#include "library/library_session.h"

#include "app/app_context.h"
#include "library/library_files.h"
#include "library/library_messages.h"
#include "patrol/session.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{

LibrarySessionResult RunTerminalAndWait(AppContext &ctx, const Message &startFailure)
{
    if (ctx.session.SessionRunning) {
        // A patrol or another library session holds the terminal.
        Tell(ctx, startFailure);
        return LibrarySessionResult::NotStarted;
    }
    if (!StartTerminal(ctx)) {
        Tell(ctx, startFailure);
        return LibrarySessionResult::NotStarted;
    }
    ctx.session.SessionRunning = true;
    const WaitResult r = WaitForSession(ctx);
    // This is cleared whatever the wait returned, so a later patrol or library session is not
    // refused.
    ctx.session.SessionRunning = false;
    if (r == WaitResult::TerminalEnded) {
        // A second terminal refuses to start and ends at once: the same case as a failed start.
        Tell(ctx, startFailure);
        return LibrarySessionResult::NotStarted;
    }
    if (r != WaitResult::Finished)
        return LibrarySessionResult::Cancelled;
    return LibrarySessionResult::Finished;
}

LibrarySessionResult RunLibrarySession(AppContext &ctx, const QStringList &commands,
                                       bool keepProgramCopy, const Message &startFailure)
{
    const QString programCopy = JoinPath(ctx.settings.programDir, kLibraryCommandFile);
    const QString uploadCopy = JoinPath(ctx.settings.uploadDir, kLibraryCommandFile);
    QString error;
    // A copy left from an earlier run is removed first, so a failed write never leaves an old
    // command file for the terminal.
    RemoveFile(uploadCopy);
    if (!WriteCommandFile(ctx, commands, &error) ||
        !CopyFileBytes(programCopy, uploadCopy, &error)) {
        RemoveFile(uploadCopy);
        // If the error text is empty, the message names the upload copy's path instead.
        Tell(ctx, RequestNotWritten(error.isEmpty() ? uploadCopy : error));
        return LibrarySessionResult::NotWritten;
    }
    if (!keepProgramCopy)
        RemoveFile(programCopy);
    const LibrarySessionResult r = RunTerminalAndWait(ctx, startFailure);
    RemoveFile(uploadCopy);
    return r;
}

} // namespace nuv
