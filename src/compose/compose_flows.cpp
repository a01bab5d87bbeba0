#include "compose/compose_flows.h"

#include "app/app_context.h"
#include "app/mail_request.h"
#include "compose/composer.h"
#include "compose/post_composers.h"
#include "registry/forum_choice.h"
#include "registry/user_id_dialogs.h"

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
    const auto recipients = OpenForm<Form::useridsel>(ctx);
    if (!recipients)
        return;
    // The composer takes the IDs each followed by a blank, and the last one's handle.
    QString ids;
    for (const UserRef &user : *recipients)
        ids += user.id + QLatin1Char(' ');
    OpenForm<Form::mailmake>(
        ctx, {QString(), ids, recipients->isEmpty() ? QString() : recipients->last().handle});
}

} // namespace nuv
