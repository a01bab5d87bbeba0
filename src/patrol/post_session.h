#pragma once

#include <QString>

#include <functional>

namespace nuv
{

struct AppContext;

// Shows a progress text (the label of the progress window, or a console line).
using ProgressLabel = std::function<void(const QString &)>;

// Files what the session left in the log directory and clears the instruction files. Runs
// once per session, after the session marker has gone; `label` shows its progress.
void RunPostSession(AppContext &ctx, const ProgressLabel &label = {});

// At the start of a run: when the post-session work of an earlier run was cut short (a kill, a
// power cut), puts the store back as it was before the step that was cut and does the work
// again from there; then removes the twins and temporary files a killed run leaves behind.
// True when there was work to resume.
bool ResumeInterruptedFiling(AppContext &ctx, const ProgressLabel &label = {});

} // namespace nuv
