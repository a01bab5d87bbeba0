/*
 * Opens the log-splitting and log-registering dialogs through OpenForm and turns their results
 * into what callers need. An empty optional means the dialog was not shown.
 */
#include "forumlog/forumlog_flows.h"

#include "app/app_context.h"
#include "forumlog/reading_split.h"

namespace nuv
{

bool SplitLogForReading(AppContext &ctx, const QString &path)
{
    const std::optional<SplitOutcome> outcome = OpenForm<Form::frmlogshow>(ctx, path);
    // Only a result other than Done or LimitReached counts as failure.
    return !outcome || *outcome == SplitOutcome::Done || *outcome == SplitOutcome::LimitReached;
}

RegisteredLogs RegisterLogFiles(AppContext &ctx, const LogFileBatch &batch)
{
    // With no files, no dialog opens and nothing is reported.
    if (batch.files.isEmpty())
        return {};
    std::optional<RegisteredLogs> outcome = OpenForm<Form::frmupdate>(ctx, batch);
    if (outcome)
        return *outcome;
    // Without the dialog nothing is filed: the caller keeps every file.
    RegisteredLogs none;
    none.failed = batch.files;
    return none;
}

} // namespace nuv
