#pragma once

#include <QString>

#include <functional>

#include "app/forms.h"
#include "app/session_result.h"
#include "patrol/post_session.h"

namespace nuv
{

struct AppContext;
struct AppSettings;

// ---- the session marker and the terminal ----

// The file the terminal script creates in the log directory when it is connected and deletes
// when the session is over. Only its existence matters; we never read, write or delete it.
inline const QString kSessionMarkerName = QStringLiteral("nuv.txt");
// The host entry the terminal is started with.
inline const QString kTerminalHostName = QStringLiteral("nuvascii");

struct SessionMarker {
    static QString path(const AppContext &ctx);
    static bool exists(const AppContext &ctx);
};

// The terminal's executable in the terminal directory.
QString TerminalProgramPath(const AppSettings &settings);

// Starts the terminal with the host entry "nuvascii" as its one argument (an argument list,
// never a shell line), with the terminal directory as its working directory. False, with the
// reason in *error, when it could not be started. *pid gets the process id.
bool StartTerminal(AppContext &ctx, QString *error = nullptr, qint64 *pid = nullptr);

// ---- the wait ----

// The states the progress window (or the console) shows while a session runs.
enum class SessionState {
    WaitingForConnection, // the terminal dials; no marker yet
    Connected,            // the marker is there: the terminal is at work
    Disconnecting,        // the marker has gone: the session is over, processing starts
};
// The label text of a state ("ASCII netに接続しています" ...).
QString SessionStateLabel(SessionState state);
// Caption of the progress window junkaicont.
inline const QString kProgressCaption = QStringLiteral("巡回経過表示");

struct WaitOptions {
    // Gives up after this many seconds; 0 or less waits without a limit.
    double timeoutSeconds = 0;
    // Asked on every wake-up; true ends the wait (the progress window's cancel, a closed window).
    std::function<bool()> cancelled;
    // Told each state as it is entered (WaitingForConnection first, Connected when the marker is
    // seen). Disconnecting is left to the caller, which enters it when Finished comes back.
    std::function<void(SessionState)> onState;
    // The fallback check interval for file systems that send no change notifications.
    int pollMilliseconds = 50;
};

// Waits until the marker exists in the log directory, then until it no longer exists. Sleeps
// on change notifications of the log directory with a short fallback poll, so it costs next to
// no processor time; a marker that comes and goes between two looks is still noticed. When an
// application object exists, the wait runs an event loop, so windows stay responsive.
WaitResult WaitForSession(AppContext &ctx, const WaitOptions &options = {});

// How a session ended: how its wait ended and whether the latest results are offered after it
// (never after a wait that did not finish; see PostSessionEnd).
struct SessionEnd {
    WaitResult wait = WaitResult::Finished;
    bool offerResults = false;
    SessionReport report = {};  // what the filing found (a finished wait only)
    bool terminalEnded = false; // the user had the terminal of a given-up wait ended
    bool filingStopped = false; // the user stopped the filing (see PostSessionEnd::stopped)
};

// After a wait that was given up (cancelled, timed out) while the terminal started for it still
// runs: asks whether to end it and does. The marker a killed terminal could not remove goes
// with it, so that the next session does not take it for a connection. True when it was ended.
bool OfferToEndTerminal(AppContext &ctx, qint64 terminalPid);

// The progress window's work: the wait (each state's text a stage of `progress`), "ASCII netを
// 切断しています", then the post-session processing (its progress to `progress` too, which may
// stop it), exactly once and only when the marker has gone; the processing runs through
// `runFiling` (the desktop program's worker thread). A wait that times out or is cancelled
// files nothing. A call made while another session runs ends Cancelled at once and does
// nothing. How the wait ended is also left in the session's SessionResult.
SessionEnd RunPatrolSession(AppContext &ctx, const WaitOptions &options = {},
                            Progress &progress = NoProgress(),
                            const JobRunner &runFiling = RunHere);
// True while RunPatrolSession runs (a second start is refused meanwhile).
bool PatrolSessionRunning(const AppContext &ctx);

// What the progress window is opened for: a session (its wait, then its filing), or only the
// filing an earlier run left undone (after a Cancel or a kill), picked up again.
enum class SessionWindowWork { Session, ResumeFiling };

// junkaicont, the progress window: RunPatrolSession while it is shown, or the filing left
// undone (ResumeInterruptedFiling); it gives how the session ended.
template <> struct FormIo<Form::junkaicont> {
    using Input = SessionWindowWork;
    using Result = SessionEnd;
};

// ---- the directory check and the start paths ----

// hideterm in the terminal directory, and the upload and log directories, must exist.
bool SessionDirectoriesValid(const AppSettings &settings);
// The same with the message "秀term関係のディレクトリー指定が正しくありません。..." on failure.
bool CheckSessionDirectories(AppContext &ctx);

// The message shown when the terminal cannot be started.
void ShowTerminalStartFailure(AppContext &ctx);

// Files what an earlier filing left undone (see ResumeInterruptedFiling) before a new session,
// in the progress window where the program has one (a large capture takes a while);
// false when that failed again (the user has been told).
bool FilingCaughtUp(AppContext &ctx);

} // namespace nuv
