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
    return index >= 0 && index < records.size() ? &records.at(index) : nullptr;
}

bool UnsentPostList::change(int index)
{
    PostEditorSetup setup;
    if (!PostEditorFor(m_ctx, recordAt(index), setup))
        return false;
    HandPostEditor(m_ctx, setup);
    m_ctx.openForm(setup.kind == EditorKind::Response ? Form::resrepl : Form::baserepl);
    return true;
}

bool UnsentPostList::remove(int index)
{
    if (!DeleteUnsentPost(m_ctx, recordAt(index)))
        return false;
    load();
    return true;
}

void HandPostEditor(AppContext &ctx, const PostEditorSetup &setup)
{
    const bool response = setup.kind == EditorKind::Response;
    ctx.dialog.DialogArgs[1] = setup.forumText;
    ctx.dialog.DialogArgs[2] = response ? setup.baseLine : setup.title;
    ctx.dialog.DialogArgs[3] = response ? setup.authorLine : setup.secondFile;
    ctx.dialog.DialogArgs[4] = setup.file;
}

PostEditor::PostEditor(AppContext &ctx, EditorKind kind) : m_ctx(ctx)
{
    const auto &args = ctx.dialog.DialogArgs;
    setup.kind = kind;
    setup.forumText = args[1];
    setup.file = args[4];
    if (kind == EditorKind::Response) {
        setup.baseLine = args[2];
        setup.authorLine = args[3];
    } else {
        setup.title = args[2];
        setup.secondFile = args[3];
        setup.canEditResponse = !setup.secondFile.isEmpty();
    }
    text = LoadComposedText(ctx, setup.file);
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
    return SaveEditedText(m_ctx, setup.kind, setup.file, setup.title, body);
}

void PostEditor::editResponse()
{
    if (!setup.canEditResponse)
        return;
    HandPostEditor(m_ctx, AttachedResponseEditorFor(m_ctx, setup));
    m_ctx.openForm(Form::resrepl);
}

} // namespace nuv
