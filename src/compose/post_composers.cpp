/*
 * Backs the post dialogs without their windows. BaseNoteComposer registers a base note and can
 * first open resmake to attach a response. ResponseComposer registers a response, either attached
 * or under a chosen note. BaseNoteChooser lists the current forum's base notes for a response to
 * answer. Each composer tells its ComposerDraft registered() only after a successful registration,
 * and reflowing uses the width in settings.limitline.
 */
#include "compose/post_composers.h"

#include <algorithm>

#include "app/app_context.h"
#include "compose/compose_messages.h"
#include "compose/text_formatter.h"
#include "registry/forum_table.h"

namespace nuv
{

QString TitleWithoutCommas(const QString &typed)
{
    QString t = typed;
    // Every comma is dropped rather than replaced: "a,b,c" becomes "abc".
    t.remove(QLatin1Char(','));
    return t;
}

// ---- basemake ----

BaseNoteComposer::BaseNoteComposer(AppContext &ctx)
    : forumCode(ctx.dialog.CurrentForumCode),
      forumText(ForumText(ctx.dialog.CurrentForumName, ctx.dialog.CurrentForumCode)),
      draft(ctx, QStringLiteral("basemake"), ctx.dialog.CurrentForumCode, {}), m_ctx(ctx)
{
}

QString BaseNoteComposer::reflow(const QString &body) const
{
    return ReflowText(body, m_ctx.settings.limitline);
}

bool BaseNoteComposer::attachResponse(const QString &typedTitle)
{
    // Only one response per base note: once attachedResponse is set, canAttachResponse is false
    // and this returns false without opening anything.
    if (!canAttachResponse() || !m_ctx.hasForm(Form::resmake))
        return false;
    // The response takes the counter's current value; its file name is known before the
    // counter moves on (and wraps).
    const QString file = QStringLiteral("res") + QString::number(qMax(0, m_ctx.settings.rescount)) +
                         QStringLiteral(".txt");
    if (!OpenForm<Form::resmake>(
            m_ctx, AttachedResponseRequest(m_ctx, forumText, TitleWithoutCommas(typedTitle))))
        return false;
    // Example: with rescount 12 the response is recorded as res12.txt, and a negative counter
    // gives res0.txt. The name is kept only when resmake reports a registration.
    attachedResponse = file;
    return true;
}

ComposeResult BaseNoteComposer::registerBaseNote(const QString &title, const QString &body,
                                                 bool refuseComments)
{
    // The title loses its commas again here, so a comma in a title passed from outside the box
    // still does not reach RegisterBaseNote.
    const ComposeResult r = RegisterBaseNote(m_ctx, forumCode, TitleWithoutCommas(title), body,
                                             refuseComments, attachedResponse);
    if (r.ok)
        draft.registered();
    return r;
}

// ---- resmake ----

namespace
{

// A response's draft belongs to the note it answers; an attached one to the base note being
// composed in that forum.
QString ResponseDraftKey(const ResponseRequest &request)
{
    // Example keys: "attached\n" followed by the forum text, or the forum code, a line break and
    // the note number, such as code + "\n42".
    if (request.mode == ResponseMode::Attached)
        return QStringLiteral("attached\n") + request.forumText;
    return request.forumCode + QLatin1Char('\n') + QString::number(request.noteNumber);
}

} // namespace

ResponseComposer::ResponseComposer(AppContext &ctx, const ResponseRequest &request)
    : forumText(request.forumText), baseLine(request.baseLine), authorLine(request.authorLine),
      startText(ResponseStartText(ctx, request.addressee)),
      attached(request.mode == ResponseMode::Attached),
      draft(ctx, QStringLiteral("resmake"), ResponseDraftKey(request),
            {QString(), WithCrLf(startText)}),
      m_ctx(ctx), m_request(request)
{
}

QString ResponseComposer::quoted() const
{
    return QuoteText(m_request.quote, m_ctx.settings.limitline);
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
    ComposeResult r;
    if (attached) {
        r = RegisterResponse(m_ctx, ResponseMode::Attached, QString(), 0, QString(), body);
    } else if (m_request.forumCode.isEmpty() || m_request.noteNumber == 0) {
        Tell(m_ctx, kNoBaseNoteChosen);
        r.body = body;
    } else {
        r = RegisterResponse(m_ctx, ResponseMode::Standalone, m_request.forumCode,
                             m_request.noteNumber, m_request.noteTitle, body);
    }
    // result and the draft change only on success, so a refused registration leaves the dialog
    // free to try again.
    if (r.ok) {
        result = Done{};
        draft.registered();
    }
    return r;
}

// ---- baseselmk ----

BaseNoteChooser::BaseNoteChooser(AppContext &ctx)
    : forumText(ForumText(ctx.dialog.CurrentForumName, ctx.dialog.CurrentForumCode)), m_ctx(ctx)
{
}

void BaseNoteChooser::load()
{
    chosen.reset();
    choices = LoadBaseNoteChoices(m_ctx, m_ctx.dialog.CurrentForumCode);
    // The list box sorts its rows by their text; the rows stand for these records in that order.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const BaseNoteChoice &a, const BaseNoteChoice &b) {
                         return QString::compare(a.item, b.item, Qt::CaseInsensitive) < 0;
                     });
}

QStringList BaseNoteChooser::items() const
{
    QStringList shown;
    for (const BaseNoteChoice &c : choices)
        shown.append(c.item);
    return shown;
}

bool BaseNoteChooser::choose(int row)
{
    chosen.reset();
    // An out-of-range row, -1 included, clears any earlier choice and shows kNoBaseNoteChosen.
    if (row < 0 || row >= choices.size()) {
        Tell(m_ctx, kNoBaseNoteChosen);
        return false;
    }
    chosen = choices.at(row);
    return true;
}

FormIo<Form::baseselmk>::Input FormIo<Form::baseselmk>::standalone(AppContext &ctx)
{
    ForumTable table;
    if (table.load(ctx)) {
        for (const ForumEntry &row : std::as_const(table.rows)) {
            // The first forum-table row with base notes to answer wins. When none has one, or the
            // table cannot be loaded, the current forum stays as it was.
            if (HasBaseNotesToAnswer(ctx, row.code)) {
                ctx.dialog.setCurrentForum({row.code, row.name});
                break;
            }
        }
    }
    return {};
}

FormIo<Form::resmake>::Input FormIo<Form::resmake>::standalone(AppContext &ctx)
{
    FormIo<Form::baseselmk>::standalone(ctx);
    BaseNoteChooser chooser(ctx);
    chooser.load();
    // Takes row 0, the first in sorted order. An empty list passes -1, so the no-choice message
    // shows and an empty request is returned.
    if (!chooser.choose(chooser.choices.isEmpty() ? -1 : 0))
        return {};
    return MenuResponseRequest(ctx, {ctx.dialog.CurrentForumCode, ctx.dialog.CurrentForumName},
                               *chooser.chosen);
}

} // namespace nuv
