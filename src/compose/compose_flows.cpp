#include "compose/compose_flows.h"

#include "app/app_context.h"

namespace nuv
{

void ComposeBaseNotes(AppContext &ctx)
{
    for (;;) {
        ctx.dialog.ComposeMode = -1;
        ctx.dialog.StatusFlag = 0;
        ctx.openForm(Form::FRMSET);
        // A forum choice that cannot be shown counts as cancelled, never as an endless loop.
        if (ctx.dialog.StatusFlag == 1 || !ctx.hasForm(Form::FRMSET))
            break;
        ctx.openForm(Form::basemake);
    }
    ctx.dialog.ComposeMode = 0;
}

void EditUnsentPosts(AppContext &ctx)
{
    ctx.dialog.ComposeMode = 0;
    ctx.openForm(Form::editfilesellect);
}

void ComposeMail(AppContext &ctx)
{
    ctx.dialog.StatusFlag = 0;
    ctx.openForm(Form::useridsel);
    if (ctx.dialog.StatusFlag != 1)
        ctx.openForm(Form::mailmake);
}

} // namespace nuv
