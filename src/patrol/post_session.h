#pragma once

#include <QString>

#include <functional>

namespace nuv
{

struct AppContext;

// Shows a progress text (the label of the progress window, or a console line).
using ProgressLabel = std::function<void(const QString &)>;

// Files what the session left in the log directory and clears the instruction files. Runs
// once per session, after the session marker has gone; `label` shows its progress. False when a
// step could not be written (a full disk): the step is rolled back, the user told which file and
// why, ctx.session.filingFailed set, and the rest left, with the journal, to the next run.
bool RunPostSession(AppContext &ctx, const ProgressLabel &label = {});

// At the start of a run: when the post-session work of an earlier run was cut short (a kill, a
// power cut), puts the store back as it was before the step that was cut and does the work
// again from there; then removes the twins and temporary files a killed run leaves behind.
// True when there was work to resume; ctx.session.filingFailed tells whether it failed.
bool ResumeInterruptedFiling(AppContext &ctx, const ProgressLabel &label = {});

} // namespace nuv
