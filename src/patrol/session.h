#pragma once

#include <QString>

#include <functional>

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

enum class WaitResult {
    Finished,  // the marker came and went
    TimedOut,  // the time limit passed first
    Cancelled, // the cancel hook said so first
    TerminalEnded, // the terminal started for it ended without ever connecting
};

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

// The progress window's work: StatusFlag -1, the wait (each state's text goes to `label`),
// "ASCII netを切断しています", then the post-session processing (its progress to `label` too),
// exactly once and only when the marker has gone. A wait that times out or is cancelled files
// nothing and leaves StatusFlag 1. A call made while another session runs returns Cancelled at
// once and does nothing.
WaitResult RunPatrolSession(AppContext &ctx, const WaitOptions &options = {},
                            const ProgressLabel &label = {});
// True while RunPatrolSession runs (a second start is refused meanwhile).
bool PatrolSessionRunning(const AppContext &ctx);

// ---- the directory check and the start paths ----

// hideterm in the terminal directory, and the upload and log directories, must exist.
bool SessionDirectoriesValid(const AppSettings &settings);
// The same with the message "秀term関係のディレクトリー指定が正しくありません。..." on failure.
bool CheckSessionDirectories(AppContext &ctx);

// The message shown when the terminal cannot be started.
void ShowTerminalStartFailure(AppContext &ctx);

// What the start paths open; each hook is optional (an empty one is skipped), except that an
// empty runSession runs RunPatrolSession without labels.
struct PatrolHooks {
    std::function<void(AppContext &)> openForumRegistration; // forumtoroku
    std::function<WaitResult(AppContext &)> runSession;      // progress window junkaicont
    std::function<void(AppContext &)> openBaseNoteChoice;    // junkaiset
    std::function<void(AppContext &)> openLatestResults;     // frmnewrept (one opening)
    std::function<void(AppContext &)> openPatrolChoice;      // junkaicmnt
};

enum class PatrolOutcome {
    Done,               // the session ran and was processed
    NothingDue,         // no forum due: nothing written, nothing started
    NoForumTable,       // forum.dat missing: registration offered
    DirectoriesInvalid, // the directory check failed
    PlanNotWritten,     // an instruction file could not be written: nothing started
    TerminalNotStarted, // the terminal could not be started; the plan files stay
    TimedOut,           // the wait's time limit passed
    Cancelled,          // the wait was cancelled
};

// The session after a successful StartTerminal: the progress window (wait and post-session
// processing), then the base-note choice when nuvinit.txt is left in the upload directory.
PatrolOutcome RunStartedSession(AppContext &ctx, const PatrolHooks &hooks);

// The latest access results, opened again and again until they leave StatusFlag at 1.
void ShowLatestResultsLoop(AppContext &ctx, const PatrolHooks &hooks);

// The toolbar start (Image1): the patrol of the forums that the schedule makes due.
PatrolOutcome RunScheduledPatrol(AppContext &ctx, const PatrolHooks &hooks);

// The menu entry "ASCII netに接続(&A)...": the directory check, junkaicmnt, the latest results.
void RunPatrolFromMenu(AppContext &ctx, const PatrolHooks &hooks);

} // namespace nuv
