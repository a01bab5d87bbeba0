#include "forumlog/forumlog_flows.h"

#include "app/app_context.h"
#include "forumlog/reading_split.h"

namespace nuv
{

void SplitLogForReading(AppContext &ctx, const QString &path)
{
    ctx.dialog.DialogText = path;
    ctx.openForm(Form::frmlogshow);
}

bool RegisterFromLogFile(AppContext &ctx, const QString &path)
{
    // Without the dialog nothing is filed: the caller keeps the file.
    return OpenForm<Form::frmupdate>(ctx, path).has_value();
}

} // namespace nuv
