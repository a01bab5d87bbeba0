#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "app/progress.h"
#include "compose/sent_checks.h"

namespace nuv
{

struct AppContext;

// What a capture held when the terminal closed it: its messages (mail, notices) and whether it
// ends back at a prompt of the service. A capture cut by a dropped line ends inside a message.
struct CaptureTally {
    int messages = 0;
    bool complete = false;
};
enum class CaptureKind { Forum, Mail, Notices };
// Reads the capture once; nothing when it is not there.
std::optional<CaptureTally> TallyCapture(const QString &path, CaptureKind kind);

// One forum of the session's plan as the filing found it.
struct ForumTally {
    enum class State {
        Filed,       // captured whole and filed
        Cut,         // the capture ends inside a message: what came is filed
        NotCaptured, // due, but the session left no capture
        NotStored,   // the store could not take it (told)
    };
    QString code;
    int messages = 0;
    State state = State::Filed;
};

// What one session brought and took, as the filing saw it.
struct SessionReport {
    QList<ForumTally> forums;
    std::optional<CaptureTally> mail;    // nothing when no mail came
    std::optional<CaptureTally> notices; // nothing when no notice came
    int postsSent = 0;
    int mailSent = 0;
    int postsQueued = 0; // unsent after the session
    int mailQueued = 0;
    bool postsNotTaken = false; // the terminal left its copy of the post queue
    bool mailNotTaken = false;
    // What this session sent and what an earlier one sent that has not come back yet.
    QList<SentCheck> sentChecks;
    bool sentMailListed = false; // the session brought the read check's list of sent mail
    QString sentCheckError;      // why the sent checks could not be kept (file and cause)
    // A capture cut short or a due forum without one: the line went before the service's
    // log-off.
    bool endedEarly() const;
};

// How the post-session work ended.
struct PostSessionEnd {
    // False when a step could not be written (see RunPostSession).
    bool written = true;
    // Whether the latest results are offered after the session: not when the last capture filed
    // (the forum captures, then the mail, then the information) was a forum capture that could
    // not be stored, or a mail or information capture that was not stored or held no mail or
    // notice.
    bool offerResults = true;
    SessionReport report;
    // The user stopped it (told what was left): the step under way went back, and the rest,
    // with the journal, is left to the next run.
    bool stopped = false;
};

// Files what the session left in the log directory and clears the instruction files. Runs
// once per session, after the session marker has gone; `progress` hears its stages and the bytes
// of the captures filed, and may ask it to stop (Cancel is safe throughout: every step is
// journaled; see PostSessionEnd::stopped). Not written
// when a step could not be written (a full disk): the step is rolled back, the user told which
// file and why, ctx.session.filingFailed set, and the rest left, with the journal, to the next
// run.
PostSessionEnd RunPostSession(AppContext &ctx, Progress &progress = NoProgress());

// At the start of a run: when the post-session work of an earlier run was cut short (a kill, a
// power cut), puts the store back as it was before the step that was cut and does the work
// again from there; then removes the twins and temporary files a killed run leaves behind.
// True when there was work to resume; ctx.session.filingFailed tells whether it failed.
bool ResumeInterruptedFiling(AppContext &ctx, Progress &progress = NoProgress());

} // namespace nuv
