#include "forumlog/forumlog_flows.h"

#include "app/app_context.h"
#include "forumlog/reading_split.h"

namespace nuv
{

bool SplitLogForReading(AppContext &ctx, const QString &path)
{
    const std::optional<SplitOutcome> outcome = OpenForm<Form::frmlogshow>(ctx, path);
    return !outcome || *outcome == SplitOutcome::Done || *outcome == SplitOutcome::LimitReached;
}

bool RegisterFromLogFile(AppContext &ctx, const QString &path)
{
    // Without the dialog nothing is filed: the caller keeps the file.
    return OpenForm<Form::frmupdate>(ctx, path).has_value();
}

} // namespace nuv
