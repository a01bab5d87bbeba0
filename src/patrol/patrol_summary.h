#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

#include "app/forms.h"
#include "patrol/patrol_flows.h"
#include "patrol/post_session.h"

namespace nuv
{

// What a patrol did, told when it ends: the forums filed, the mail and notices, what was sent
// and what still waits, how long it took, and whatever went wrong, named.
struct PatrolSummary {
    QDateTime started;
    QDateTime ended;
    PatrolOutcome outcome = PatrolOutcome::Done;
    bool terminalStarted = true; // false: the start itself failed (no connection was tried)
    bool terminalEnded = false;  // the user had the terminal of a given-up wait ended
    QList<SessionReport> sessions;
    // A summary read back from the file of the last patrol: these lines, shown as they are.
    QStringList told;

    // The session ended early or did not run to its end: the headless patrol's status says so.
    bool failed() const;
    // The lines of the summary window (and of the headless patrol), the verdict last.
    QStringList lines() const;
};

// The last patrol's summary as it was shown, in the program directory: what the window opened
// by itself shows.
inline const QString kLastSummaryFile = QStringLiteral("patrolsum.txt");

// Title of the summary window.
inline const QString kPatrolSummaryCaption = QStringLiteral("巡回の結果");

// patrolsummary: the summary window, shown before the latest results.
template <> struct FormIo<Form::patrolsummary> {
    using Input = PatrolSummary;
    using Result = Done;
    // The last patrol's summary; before any patrol, an example over the program's queues.
    static PatrolSummary standalone(AppContext &ctx);
};

// Shows the summary (when the program has the window), with its end time set now, and keeps
// it as the last patrol's.
void ShowPatrolSummary(AppContext &ctx, PatrolSummary summary);

} // namespace nuv
