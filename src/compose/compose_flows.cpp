#include "compose/compose_flows.h"

#include "app/app_context.h"
#include "compose/composer.h"
#include "registry/forum_choice.h"

namespace nuv
{

void ComposeBaseNotes(AppContext &ctx)
{
    for (;;) {
        ctx.dialog.ComposeMode = -1;
        // A forum choice that cannot be shown counts as cancelled, never as an endless loop.
        const std::optional<ForumRef> forum = OpenForm<Form::FRMSET>(ctx);
        if (!forum)
            break;
        ctx.dialog.setCurrentForum(*forum);
        ctx.openForm(Form::basemake);
    }
    ctx.dialog.ComposeMode = 0;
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
        const QString forumText = ForumText(forum->name, forum->code);
        for (;;) {
            ctx.dialog.StatusFlag = 0;
            ctx.openForm(Form::baseselmk);
            if (ctx.dialog.StatusFlag == 1)
                break;
            const LogView &view = ctx.reader.view;
            if (view.currentNote < 1 || view.currentNote > view.noteCount())
                break;
            const LogNote &note = view.note(view.currentNote);
            ctx.dialog.ComposeMode = 0;
            SetMenuResponseArgs(ctx, forumText, note.number, note.title, note.creatorId);
            ctx.openForm(Form::resmake);
        }
    }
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
