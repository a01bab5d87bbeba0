#pragma once

#include <QList>

#include <functional>

#include "app/forms.h"
#include "patrol/post_session.h"

namespace nuv
{

struct AppContext;

// The patrol's flows: the toolbar's and the menu's starts of a session, the forms they open one
// after the other, and the latest access results after a session.

enum class PatrolOutcome {
    Done,               // the session ran and was processed
    NothingDue,         // no forum due: nothing written, nothing started
    NoForumTable,       // forum.dat missing (registration offered) or damaged (told)
    StoreDamaged,       // a due forum's response marks are damaged (told): nothing started
    DirectoriesInvalid, // the directory check failed
    PlanNotWritten,     // an instruction file could not be written: nothing started
    TerminalNotStarted, // the terminal could not be started; the plan files stay
    TimedOut,           // the wait's time limit passed
    Cancelled,          // the wait was cancelled
    FilingFailed,       // a step of the filing could not be written; the rest waits for next run
};

// How the sessions after a start went, and (when Done) whether the latest results follow: the
// last session's filing tells (see PostSessionEnd).
struct StartedSession {
    PatrolOutcome outcome = PatrolOutcome::Done;
    bool offerResults = false;
    QList<SessionReport> reports; // one per session that was filed
    bool terminalEnded = false;   // the terminal of a given-up wait was ended
};

// The session after a successful StartTerminal: the progress window junkaicont (wait and
// post-session processing; without that form the same work without labels), then the base-note
// choice junkaiset when nuvinit.txt is left in the upload directory, and the second session
// when junkaiset started one.
StartedSession RunStartedSession(AppContext &ctx);

// Runs `open`, which opens a form that may start the terminal and then closes (junkaicmnt, its
// timed start, junkaiset): true when it did, seen by the marker watch that StartTerminal arms.
// The caller then runs the session (RunStartedSession).
bool OpenHandingOverSession(AppContext &ctx, const std::function<void()> &open);

// The latest access results frmnewrept, opened again and again until they are left by 取消.
void ShowLatestResultsLoop(AppContext &ctx);

// The toolbar start (Image1): the patrol of the forums that the schedule makes due; forum
// registration forumtoroku when there is no forum table yet, the latest results after it.
PatrolOutcome RunScheduledPatrol(AppContext &ctx);

// The menu entry "ASCII netに接続(&A)...": the directory check, junkaicmnt, the latest results.
// The session that junkaicmnt started (at once or at its timed start) runs after the dialog
// has closed; the latest results follow unless junkaicmnt was cancelled.
void RunPatrolFromMenu(AppContext &ctx);

// The menu entry "取得ベースノートを指定(&B)...": junkaiset, then the second session it starts.
void ChooseBaseNotesFromMenu(AppContext &ctx);

// The toolbar's Image3: frmnewrept again and again until it is left by 取消.
void ShowLatestResults(AppContext &ctx);
// The menu entry "未読発言を参照(&N)...": says so when newrept.dat is missing or empty,
// otherwise ShowLatestResults.
void ShowUnreadResults(AppContext &ctx);

} // namespace nuv
