/*
 * Runs the two sessions of the library environment dialog, and `connect` picks one of them by
 * `poolChosen`. The pool session copies its capture from the log directory into the program
 * directory, rebuilds pool.txt from it and refills the sorted list. The information session sends
 * one command list for up to kMaxRequested chosen libraries plus the closing line. It then takes
 * each .inf/.knd pair from the log directory into the library directory and opens frmlibsel.
 * `setBusy` brackets each session, so the busy hook is given true and then false on every path.
 */
#include "library/library_environment.h"

#include <QFileInfo>

#include <algorithm>

#include "app/app_context.h"
#include "library/library_files.h"
#include "library/library_messages.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{

void LibraryEnvironment::load()
{
    libraries = PoolLibraries(m_ctx);
    std::sort(libraries.begin(), libraries.end());
    poolChosen = false;
}

// With the pool option the result is always false, so the dialog stays open for the information
// request that follows.
bool LibraryEnvironment::connect(const QList<int> &chosenRows)
{
    if (poolChosen) {
        fetchPool();
        return false;
    }
    return fetchInformation(chosenRows);
}

void LibraryEnvironment::fetchPool()
{
    setBusy(true);
    const LibrarySessionResult r =
        RunLibrarySession(m_ctx, PoolListCommands(), true, kPoolStartFailed);
    setBusy(false);
    if (r != LibrarySessionResult::Finished)
        return;
    // The capture is looked for in the log directory. A finished session without it counts as a
    // failed fetch.
    const QString capture = JoinPath(m_ctx.settings.logDir, kPoolCapture);
    if (!FileExists(capture)) {
        Tell(m_ctx, kPoolFetchFailed);
        return;
    }
    if (!MoveResultFile(capture, m_ctx.settings.programDir)) {
        Tell(m_ctx, ResultNotMoved(capture));
        return;
    }
    // The copy just moved into the program directory is read, not the one in the log directory,
    // which `MoveResultFile` has removed.
    const QStringList pool =
        PoolLinesFromCapture(ReadLines(JoinPath(m_ctx.settings.programDir, kPoolCapture)));
    QString error;
    if (!WriteLines(JoinPath(m_ctx.settings.programDir, kPoolFile), pool, &error)) {
        Tell(m_ctx, RequestNotWritten(error));
        return;
    }
    // The list is filled again; the chosen option stays.
    libraries = PoolLibraries(m_ctx);
    std::sort(libraries.begin(), libraries.end());
    Tell(m_ctx, kPoolFetched);
}

bool LibraryEnvironment::fetchInformation(const QList<int> &chosenRows)
{
    QStringList commands;
    int written = 0;
    // Rows outside `libraries` are skipped without counting. With 100 valid rows, the 100th stops
    // the loop after the message, and only the first 99 go into the request.
    for (const int row : chosenRows) {
        if (row < 0 || row >= libraries.size())
            continue;
        if (written == kMaxRequested) {
            Tell(m_ctx, kTooManyChosen);
            break;
        }
        commands << InformationCommands(libraries[row].trimmed());
        ++written;
    }
    // The closing line is appended even when no row was valid, so such a session sends only that
    // line.
    commands << ClosingCommand();

    setBusy(true);
    const LibrarySessionResult r =
        RunLibrarySession(m_ctx, commands, false, kInformationStartFailed);
    if (r != LibrarySessionResult::Finished) {
        setBusy(false);
        return false;
    }

    QStringList found;
    // At most kMaxTakenOver paths are kept. The message is told when the 999th is added, and those
    // 999 are still taken over.
    for (const QString &path : FindFiles(m_ctx.settings.logDir, QStringLiteral("*.inf"))) {
        found << path;
        if (found.size() == kMaxTakenOver) {
            Tell(m_ctx, kTooManyInformation);
            break;
        }
    }
    bool inconsistent = false;
    const QString libraryDir = LibraryDirectory(m_ctx);
    MakeDir(libraryDir);
    QStringList notMoved;
    for (const QString &name : found) {
        const QString inf = JoinPath(m_ctx.settings.logDir, QFileInfo(name).fileName());
        const QString base = QFileInfo(inf).completeBaseName();
        const QString knd = JoinPath(m_ctx.settings.logDir, base + kKindSuffix);
        // An information text without its kind list is deleted from the log directory and makes
        // the result inconsistent.
        if (!FileExists(knd)) {
            RemoveFile(inf);
            inconsistent = true;
            continue;
        }
        // The kinds first: an information text is offered only beside its kinds.
        if (!MoveResultFile(knd, libraryDir))
            notMoved << knd;
        else if (!MoveResultFile(inf, libraryDir))
            notMoved << inf;
    }
    setBusy(false);
    for (const QString &path : notMoved)
        Tell(m_ctx, ResultNotMoved(path));
    // Any inconsistency returns false and frmlibsel is not opened, even when other libraries were
    // taken over.
    if (inconsistent) {
        Tell(m_ctx, kInformationInconsistent);
        return false;
    }
    Tell(m_ctx, kInformationFetched);
    m_ctx.openForm(Form::frmlibsel);
    return true;
}

} // namespace nuv
