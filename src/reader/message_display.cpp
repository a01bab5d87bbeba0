/*
 * Fills the response display from the shared LogView and turns its buttons into actions. open()
 * shows ctx.reader.view.currentResponse and sets which buttons apply. back() and next() move
 * currentResponse to the nearest response of the same note that passes SpeakerFilter, then show it
 * again. respond(), mail() and profile() build requests from the shown response and its note, then
 * open the matching form. The deletion mark and its caption are the window's own state and are
 * reset on each show.
 */
#include "reader/message_display.h"

#include "app/app_context.h"
#include "app/log_view.h"
#include "app/mail_request.h"
#include "app/number_text.h"
#include "app/response_request.h"
#include "app/user_ref.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "reader/reader_lists.h"
#include "reader/reader_messages.h"

namespace nuv
{

namespace
{

const QString kDeleteCaption = QStringLiteral("削除(&D)");
const QString kRestoreCaption = QStringLiteral("復活(&D)");

} // namespace

// Both the editor program and the file must exist; the program starts in programDir with the file
// as its only argument.
bool StartUserEditor(const AppContext &ctx, const QString &file)
{
    const QString editor = ctx.settings.editor.trimmed();
    if (editor.isEmpty() || !FileExists(editor) || !FileExists(file))
        return false;
    return StartProgram(editor, {file}, ctx.settings.programDir);
}

MessageDisplay::MessageDisplay(AppContext &ctx, Kind kind) : m_ctx(ctx), m_kind(kind)
{
}

void MessageDisplay::open()
{
    const LogView &view = m_ctx.reader.view;
    const int k = view.currentResponse;
    // currentResponse is 1-based. When it is out of range nothing is shown, and the buttons keep
    // their earlier values.
    if (k < 1 || k > view.responseCount())
        return;
    show(k);
    // Previous and next look at the note only; the filter is applied when they are pressed.
    const int note = view.response(k).note;
    canBack = false;
    // Example: responses belong to notes 1, 1, 2, 1 and k = 4. The backward scan stops at slot 2,
    // so canBack is true; no slot follows, so canNext is false.
    for (int s = k - 1; s >= 1 && !canBack; --s)
        canBack = view.response(s).note == note;
    canNext = false;
    for (int s = k + 1; s <= view.responseCount() && !canNext; ++s)
        canNext = view.response(s).note == note;
    // FileForumChoice::load sets ChosenFileMode to -1, so a reading of a picked file never offers
    // a response.
    canRespond = m_ctx.reader.ChosenFileMode != -1 && m_ctx.hasForm(Form::resmake);
    canMail = m_ctx.hasForm(Form::mailmake);
    canProfile = m_ctx.hasForm(Form::profileshow);
}

bool MessageDisplay::belongs(int slot, int noteSlot) const
{
    const LogResponse &r = m_ctx.reader.view.response(slot);
    const QString &filter = m_ctx.reader.SpeakerFilter;
    // An empty SpeakerFilter lets every response of the note through; otherwise the author id must
    // match it exactly.
    return r.note == noteSlot && (filter.isEmpty() || r.authorId == filter);
}

int MessageDisplay::nearest(int from, int step) const
{
    const LogView &view = m_ctx.reader.view;
    const int k = view.currentResponse;
    if (k < 1 || k > view.responseCount())
        return 0;
    const int note = view.response(k).note;
    // Scans from 'from' in steps of 'step', staying within 1..responseCount(). A 'from' of 0 or
    // one past the end returns 0 at once.
    for (int s = from; s >= 1 && s <= view.responseCount(); s += step) {
        if (belongs(s, note))
            return s;
    }
    return 0;
}

void MessageDisplay::back()
{
    LogView &view = m_ctx.reader.view;
    if (view.currentResponse < 1 || view.currentResponse > view.responseCount())
        return;
    // When no response behind passes the filter, currentResponse stays put and the same response
    // is shown again.
    if (const int s = nearest(view.currentResponse - 1, -1))
        view.currentResponse = s;
    canBack = view.currentResponse > 1 && nearest(view.currentResponse - 1, -1) != 0;
    canNext = true;
    show(view.currentResponse);
}

void MessageDisplay::next()
{
    LogView &view = m_ctx.reader.view;
    if (view.currentResponse < 1 || view.currentResponse > view.responseCount())
        return;
    if (const int s = nearest(view.currentResponse + 1, 1))
        view.currentResponse = s;
    canBack = true;
    canNext =
        view.currentResponse < view.responseCount() && nearest(view.currentResponse + 1, 1) != 0;
    show(view.currentResponse);
}

void MessageDisplay::show(int k)
{
    const LogView &view = m_ctx.reader.view;
    const LogResponse &r = view.response(k);
    const LogNote &note = view.note(r.note);
    forumLabel = ForumLabelText(m_ctx.dialog.CurrentForumName, m_ctx.dialog.CurrentForumCode);
    noteLine = QStringLiteral("Notes") + SignedNumberText(note.number) + QLatin1Char(' ') +
               note.title + QLatin1Char(' ') + note.creatorId + QLatin1Char('(') +
               note.creatorHandle + QStringLiteral(") ") + QString::number(note.responseCount) +
               QStringLiteral("件");
    headLine = r.authorId + QLatin1Char('(') + r.authorHandle + QStringLiteral(") ") + r.date +
               QLatin1Char(' ') + QString::number(r.bytes) + QStringLiteral("bytes");

    deleteCaption = kDeleteCaption;
    deletionMark = -1;
    // Delete is offered only for the user's own responses. An empty author id never qualifies,
    // even when userid is empty too.
    canDelete = !r.authorId.isEmpty() && r.authorId == m_ctx.settings.userid;

    // In memory mode the text comes from LogView; otherwise it is read from the response's own
    // file.
    if (view.memoryMode()) {
        text = view.responseText(k);
    } else {
        // Line by line, up to the line that crosses the display's limit.
        text.clear();
        LineReader reader;
        if (reader.open(view.responseFilePath(k))) {
            const qint64 limit = m_ctx.settings.logmaxline;
            QString line;
            while (reader.readLine(line)) {
                text += line;
                text += QStringLiteral("\r\n");
                // Same rule as the continuous display: 0 or less means no limit, and the line that
                // crosses the limit is kept before the message is shown.
                if (limit > 0 && text.size() > limit) {
                    Tell(m_ctx, kTooLongToShow);
                    break;
                }
            }
        }
    }
    resNo = QStringLiteral("Res No.") + QString::number(r.number);

    // A response with an overflow file also opens that file in the user's editor.
    const QString overflow = view.overflowPath(k);
    if (FileExists(overflow))
        startEditor(overflow);
}

void MessageDisplay::startEditor(const QString &file)
{
    if (StartUserEditor(m_ctx, file)) {
        // Only a successful start updates the record, so a failed start leaves the previous editor
        // and arguments in place.
        startedEditor = m_ctx.settings.editor.trimmed();
        startedArguments = {file};
    }
}

void MessageDisplay::toggleDelete()
{
    if (deletionMark == -1) {
        deletionMark = 0;
        deleteCaption = kRestoreCaption;
    } else {
        deletionMark = -1;
        deleteCaption = kDeleteCaption;
    }
}

void MessageDisplay::respond()
{
    if (!canRespond)
        return;
    const LogView &view = m_ctx.reader.view;
    const LogResponse &r = view.response(view.currentResponse);
    const LogNote &note = view.note(r.note);
    ResponseRequest request;
    request.forumText = forumLabel;
    request.baseLine = ResponseNoteLine(note.number, note.title, note.creatorId, note.creatorHandle,
                                        note.responseCount);
    request.authorLine = headLine;
    request.addressee = r.authorHandle;
    request.forumCode = m_ctx.dialog.CurrentForumCode;
    request.noteNumber = note.number;
    request.noteTitle = note.title;
    // The quote is the text as shown, so a response cut at logmaxline is quoted only up to the
    // cut.
    request.quote = text;
    OpenForm<Form::resmake>(m_ctx, request);
}

void MessageDisplay::mail()
{
    if (!canMail)
        return;
    const LogView &view = m_ctx.reader.view;
    const LogResponse &r = view.response(view.currentResponse);
    MailRequest request;
    // The mail subject is "Re:" followed by the note's title, not anything from the response
    // itself.
    request.title = QStringLiteral("Re:") + view.note(r.note).title;
    request.recipients = r.authorId;
    request.recipientName = r.authorHandle;
    request.quote = text;
    OpenForm<Form::mailmake>(m_ctx, request);
}

void MessageDisplay::profile()
{
    if (!canProfile)
        return;
    const LogView &view = m_ctx.reader.view;
    const LogResponse &r = view.response(view.currentResponse);
    OpenForm<Form::profileshow>(m_ctx, {r.authorId, r.authorHandle});
}

} // namespace nuv
