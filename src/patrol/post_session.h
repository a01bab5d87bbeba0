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

} // namespace nuv
