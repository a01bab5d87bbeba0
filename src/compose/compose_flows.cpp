#include "compose/compose_flows.h"

#include "app/app_context.h"
#include "app/mail_request.h"
#include "compose/composer.h"
#include "compose/post_composers.h"
#include "registry/forum_choice.h"

namespace nuv
{

void ComposeBaseNotes(AppContext &ctx)
{
    for (;;) {
        // A forum choice that cannot be shown counts as cancelled, never as an endless loop.
        const std::optional<ForumRef> forum = OpenForm<Form::FRMSET>(ctx);
        if (!forum)
            break;
        ctx.dialog.setCurrentForum(*forum);
        ctx.openForm(Form::basemake);
    }
}

void ComposeResponses(AppContext &ctx)
{
    // Forms that cannot be shown count as cancelled, never as an endless loop.
    if (!ctx.hasForm(Form::FRMSET) || !ctx.hasForm(Form::baseselmk))
        return;
    for (;;) {
        const std::optional<ForumRef> forum = OpenForm<Form::FRMSET>(ctx);
        if (!forum)
            break;
        ctx.dialog.setCurrentForum(*forum);
        while (const std::optional<BaseNoteChoice> note = OpenForm<Form::baseselmk>(ctx))
            OpenForm<Form::resmake>(ctx, MenuResponseRequest(ctx, *forum, *note));
    }
}

void EditUnsentPosts(AppContext &ctx)
{
    ctx.openForm(Form::editfilesellect);
}

void ComposeMail(AppContext &ctx)
{
    ctx.dialog.StatusFlag = 0;
    ctx.openForm(Form::useridsel);
    // The recipient choice leaves the IDs it wrote and their name in the shared values.
    if (ctx.dialog.StatusFlag != 1)
        OpenForm<Form::mailmake>(
            ctx, {ctx.dialog.DialogText, ctx.dialog.DialogArgs[1], ctx.dialog.DialogArgs[2]});
}

} // namespace nuv
