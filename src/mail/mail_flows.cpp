#include "mail/mail_flows.h"

#include "app/app_context.h"
#include "mail/mail_reader.h"

namespace nuv
{

namespace
{

// The list opens only over a month that was chosen.
template <Form Month, Form List> void MonthThenList(AppContext &ctx)
{
    if (OpenForm<Month>(ctx))
        OpenForm<List>(ctx);
}

} // namespace

void ReadReceivedMail(AppContext &ctx)
{
    MonthThenList<Form::mailhistory, Form::mailsel>(ctx);
}

void ReadNotices(AppContext &ctx)
{
    MonthThenList<Form::syshistory, Form::syssel>(ctx);
}

} // namespace nuv
