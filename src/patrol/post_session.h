#pragma once

#include <QString>

#include <functional>

namespace nuv
{

struct AppContext;

// Shows a progress text (the label of the progress window, or a console line).
using ProgressLabel = std::function<void(const QString &)>;

// How the post-session work ended.
struct PostSessionEnd {
    // False when a step could not be written (see RunPostSession).
    bool written = true;
    // Whether the latest results are offered after the session: not when the last capture filed
    // (the forum captures, then the mail, then the information) was a forum capture that could
    // not be stored, or a mail or information capture that was not stored or held no mail or
    // notice.
    bool offerResults = true;
};

// Files what the session left in the log directory and clears the instruction files. Runs
// once per session, after the session marker has gone; `label` shows its progress. Not written
// when a step could not be written (a full disk): the step is rolled back, the user told which
// file and why, ctx.session.filingFailed set, and the rest left, with the journal, to the next
// run.
PostSessionEnd RunPostSession(AppContext &ctx, const ProgressLabel &label = {});

// At the start of a run: when the post-session work of an earlier run was cut short (a kill, a
// power cut), puts the store back as it was before the step that was cut and does the work
// again from there; then removes the twins and temporary files a killed run leaves behind.
// True when there was work to resume; ctx.session.filingFailed tells whether it failed.
bool ResumeInterruptedFiling(AppContext &ctx, const ProgressLabel &label = {});

} // namespace nuv
