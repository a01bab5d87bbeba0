/*
 * Drives the unsent-post list and its editors. UnsentPostList loads the unsent records of the post
 * log, and either opens baserepl or resrepl on one through PostEditorFor, or deletes one and
 * reloads. PostEditor loads the queued text and saves it back over the same file. From a base note
 * it can also open the editor of the response queued with it.
 */
#include "compose/post_editors.h"

#include "app/app_context.h"
#include "compose/compose_messages.h"
#include "compose/text_formatter.h"

namespace nuv
{

UnsentPostList::UnsentPostList(AppContext &ctx) : m_ctx(ctx)
{
}

void UnsentPostList::load()
{
    records = ListUnsentPosts(m_ctx, &items);
    selected = items.isEmpty() ? -1 : 0;
}

const PostRecord *UnsentPostList::recordAt(int index) const
{
    // An index outside records, -1 included, gives nullptr, which DeleteUnsentPost answers with
    // kNoPostSelected.
    return index >= 0 && index < records.size() ? &records.at(index) : nullptr;
}

bool UnsentPostList::change(int index)
{
    PostEditorSetup setup;
    if (!PostEditorFor(m_ctx, recordAt(index), setup))
        return false;
    OpenPostEditor(m_ctx, setup);
    return true;
}

bool UnsentPostList::remove(int index)
{
    if (!DeleteUnsentPost(m_ctx, recordAt(index)))
        return false;
    // Reloading also resets selected to the first item, or to -1 when the list is now empty.
    load();
    return true;
}

void OpenPostEditor(AppContext &ctx, const PostEditorSetup &setup)
{
    if (setup.kind == EditorKind::Response)
        OpenForm<Form::resrepl>(ctx, setup);
    else
        OpenForm<Form::baserepl>(ctx, setup);
}

// The draft is keyed by the form name of the setup's kind together with the file, and starts from
// the text as loaded.
PostEditor::PostEditor(AppContext &ctx, const PostEditorSetup &setup)
    : setup(setup), text(LoadComposedText(ctx, setup.file)),
      draft(ctx,
            setup.kind == EditorKind::Response ? QStringLiteral("resrepl")
                                               : QStringLiteral("baserepl"),
            setup.file, {QString(), text}),
      m_ctx(ctx)
{
}

QString PostEditor::reflow(const QString &body) const
{
    return ReflowText(body, m_ctx.settings.limitline);
}

QString PostEditor::reflowPart(const QString &boxText, int start, int end, int *newStart,
                               int *newEnd) const
{
    return ReflowLines(boxText, start, end, m_ctx.settings.limitline, newStart, newEnd);
}

ComposeResult PostEditor::save(const QString &body)
{
    const ComposeResult r = SaveEditedText(m_ctx, setup.kind, setup.file, setup.title, body);
    if (r.ok) {
        saved = Done{};
        draft.registered();
    }
    return r;
}

void PostEditor::editResponse()
{
    if (!setup.canEditResponse)
        return;
    OpenForm<Form::resrepl>(m_ctx, AttachedResponseEditorFor(m_ctx, setup));
}

namespace
{

PostEditorSetup FirstUnsentOfKind(AppContext &ctx, EditorKind kind)
{
    PostEditorSetup setup;
    setup.kind = kind;
    for (const PostRecord &r : PostQueue(ctx).unsentRecords()) {
        // Records of the other kind are skipped, and the first of the wanted kind ends the loop.
        // When PostEditorFor fails on that record, the setup carries only the kind.
        if (r.isResponse() != (kind == EditorKind::Response))
            continue;
        PostEditorSetup found;
        if (PostEditorFor(ctx, &r, found))
            setup = found;
        break;
    }
    return setup;
}

} // namespace

FormIo<Form::baserepl>::Input FormIo<Form::baserepl>::standalone(AppContext &ctx)
{
    return FirstUnsentOfKind(ctx, EditorKind::BaseNote);
}

FormIo<Form::resrepl>::Input FormIo<Form::resrepl>::standalone(AppContext &ctx)
{
    return FirstUnsentOfKind(ctx, EditorKind::Response);
}

} // namespace nuv
