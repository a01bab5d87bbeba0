#include "compose/post_composers.h"

#include "app/app_context.h"
#include "compose/compose_messages.h"
#include "compose/text_formatter.h"

namespace nuv
{

QString TitleWithoutCommas(const QString &typed)
{
    QString t = typed;
    t.remove(QLatin1Char(','));
    return t;
}

// ---- basemake ----

BaseNoteComposer::BaseNoteComposer(AppContext &ctx)
    : forumCode(ctx.dialog.CurrentForumCode),
      forumText(ForumText(ctx.dialog.CurrentForumName, ctx.dialog.CurrentForumCode)), m_ctx(ctx)
{
}

QString BaseNoteComposer::reflow(const QString &body) const
{
    return ReflowText(body, m_ctx.settings.limitline);
}

bool BaseNoteComposer::attachResponse(const QString &typedTitle)
{
    if (!canAttachResponse() || !m_ctx.hasForm(Form::resmake))
        return false;
    // The response takes the counter's current value; its file name is known before the
    // counter moves on (and wraps).
    const QString file = QStringLiteral("res") + QString::number(qMax(0, m_ctx.settings.rescount)) +
                         QStringLiteral(".txt");
    m_ctx.dialog.ComposeMode = -1;
    SetAttachedResponseArgs(m_ctx, forumText, TitleWithoutCommas(typedTitle));
    m_ctx.dialog.StatusFlag = 1;
    m_ctx.openForm(Form::resmake);
    if (m_ctx.dialog.StatusFlag != 0)
        return false;
    attachedResponse = file;
    return true;
}

ComposeResult BaseNoteComposer::registerBaseNote(const QString &title, const QString &body,
                                                 bool refuseComments)
{
    return RegisterBaseNote(m_ctx, forumCode, TitleWithoutCommas(title), body, refuseComments,
                            attachedResponse);
}

// ---- resmake ----

ResponseComposer::ResponseComposer(AppContext &ctx)
    : forumText(ctx.dialog.DialogArgs[1]), baseLine(ctx.dialog.DialogArgs[2]),
      authorLine(ctx.dialog.DialogArgs[3]),
      startText(ResponseStartText(ctx, ctx.dialog.DialogArgs[4])),
      attached(ctx.dialog.ComposeMode == -1), m_ctx(ctx)
{
}

QString ResponseComposer::reflow(const QString &body) const
{
    return ReflowText(body, m_ctx.settings.limitline);
}

QString ResponseComposer::reflowPart(const QString &boxText, int start, int end, int *newStart,
                                     int *newEnd) const
{
    return ReflowLines(boxText, start, end, m_ctx.settings.limitline, newStart, newEnd);
}

ComposeResult ResponseComposer::registerResponse(const QString &body)
{
    if (attached)
        return RegisterResponse(m_ctx, QString(), 0, QString(), body);
    const LogView &view = m_ctx.reader.view;
    if (m_ctx.dialog.CurrentForumCode.isEmpty() || view.currentNote < 1 ||
        view.currentNote > view.noteCount()) {
        Tell(m_ctx, kNoBaseNoteChosen);
        ComposeResult r;
        r.body = body;
        return r;
    }
    const LogNote &note = view.note(view.currentNote);
    return RegisterResponse(m_ctx, m_ctx.dialog.CurrentForumCode, note.number, note.title, body);
}

void ResponseComposer::cancel()
{
    m_ctx.dialog.StatusFlag = 1;
}

// ---- baseselmk ----

BaseNoteChooser::BaseNoteChooser(AppContext &ctx)
    : forumText(ForumText(ctx.dialog.CurrentForumName, ctx.dialog.CurrentForumCode)), m_ctx(ctx)
{
}

void BaseNoteChooser::load()
{
    choices = LoadBaseNoteChoices(m_ctx, m_ctx.dialog.CurrentForumCode);
    items.clear();
    for (const BaseNoteChoice &c : choices)
        items.append(c.item);
}

bool BaseNoteChooser::choose(int row)
{
    // The row's record names the note; its text shows only four digits of the number.
    const qsizetype found = row >= 0 && row < choices.size() ? row : -1;
    if (found < 0) {
        Tell(m_ctx, kNoBaseNoteChosen);
        return false;
    }
    // The reader's table holds the index's notes, the chosen one current: the response
    // composer and the queue take the note from there, as they do after reading a note.
    LogView &view = m_ctx.reader.view;
    view.reset(true, m_ctx.settings.programDir);
    for (const BaseNoteChoice &c : choices) {
        LogNote note;
        note.number = int(c.number);
        note.title = c.title;
        note.creatorId = c.creatorId;
        view.notes.append(note);
    }
    view.currentNote = int(found) + 1;
    m_ctx.dialog.StatusFlag = 0;
    return true;
}

void BaseNoteChooser::cancel()
{
    m_ctx.dialog.StatusFlag = 1;
}

} // namespace nuv
