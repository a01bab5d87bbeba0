#include "forumlog/reading_split.h"

#include "app/app_context.h"

namespace nuv
{

void SplitLogForReading(AppContext &ctx, const QString &path)
{
    ctx.dialog.DialogText = path;
    ctx.openForm(Form::frmlogshow);
}

void RegisterFromLogFile(AppContext &ctx, const QString &path)
{
    ctx.dialog.DialogText = path;
    ctx.openForm(Form::frmupdate);
}

} // namespace nuv
