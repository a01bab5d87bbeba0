#include "mail/mail_flows.h"

#include "app/app_context.h"

namespace nuv
{

namespace
{

void MonthThenList(AppContext &ctx, Form month, Form list)
{
    ctx.dialog.StatusFlag = 0;
    ctx.openForm(month);
    if (ctx.dialog.StatusFlag != 1)
        ctx.openForm(list);
}

} // namespace

void ReadReceivedMail(AppContext &ctx)
{
    MonthThenList(ctx, Form::mailhistory, Form::mailsel);
}

void ReadNotices(AppContext &ctx)
{
    MonthThenList(ctx, Form::syshistory, Form::syssel);
}

} // namespace nuv
