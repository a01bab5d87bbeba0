/*
 * Holds the state of the mail composer, the unsent-mail list and the mail editor, each handing the
 * real work to the composer functions and pairing it with a draft. A composer's draft is keyed by
 * its recipients and an editor's by its queued file. A successful registration or save marks the
 * step done and discards the draft. The list reloads from the mail queue after each removal.
 */
#include "compose/mail_composer.h"

#include "app/app_context.h"
#include "compose/compose_messages.h"
#include "compose/text_formatter.h"
#include "registry/user_id_table.h"

namespace nuv
{

MailComposer::MailComposer(AppContext &ctx, const MailRequest &request)
    : recipients(request.recipients), recipientName(request.recipientName), title(request.title),
      startText(MailStartText(ctx, request.recipientName)),
      draft(ctx, QStringLiteral("mailmake"), request.recipients, {title, WithCrLf(startText)}),
      m_ctx(ctx), m_quote(request.quote)
{
}

QString MailComposer::quoted() const
{
    return QuoteText(m_quote, m_ctx.settings.limitline);
}

QString MailComposer::reflow(const QString &body) const
{
    return ReflowText(body, m_ctx.settings.limitline);
}

ComposeResult MailComposer::registerMail(const QString &typedTitle, const QString &body)
{
    // The typed title is stored even when registration fails.
    title = typedTitle;
    ComposeResult r = RegisterMail(m_ctx, recipients, typedTitle, body);
    if (r.ok) {
        queued = Done{};
        draft.registered();
    }
    return r;
}

UnsentMailList::UnsentMailList(AppContext &ctx) : m_ctx(ctx)
{
}

void UnsentMailList::load()
{
    records = ListUnsentMail(m_ctx, &items);
    // Selection starts at the first item, or at -1 when the list is empty.
    selected = items.isEmpty() ? -1 : 0;
}

const MailRecord *UnsentMailList::recordAt(int index) const
{
    // Out-of-range indexes, -1 included, give null, which change reports and DeleteUnsentMail
    // receives as is.
    return index >= 0 && index < records.size() ? &records.at(index) : nullptr;
}

bool UnsentMailList::change(int index)
{
    const MailRecord *r = recordAt(index);
    if (!r) {
        Tell(m_ctx, kNoMailSelected);
        return false;
    }
    OpenForm<Form::mailrepl>(m_ctx, *r);
    return true;
}

bool UnsentMailList::remove(int index)
{
    if (!DeleteUnsentMail(m_ctx, recordAt(index)))
        return false;
    load();
    return true;
}

MailEditor::MailEditor(AppContext &ctx, const MailRecord &mail)
    : recipients(mail.recipients), title(mail.title), file(mail.file),
      text(LoadComposedText(ctx, mail.file)),
      draft(ctx, QStringLiteral("mailrepl"), mail.file, {QString(), text}), m_ctx(ctx)
{
}

QString MailEditor::reflow(const QString &body) const
{
    return ReflowText(body, m_ctx.settings.limitline);
}

ComposeResult MailEditor::save(const QString &body)
{
    const ComposeResult r = SaveEditedText(m_ctx, EditorKind::Mail, file, title, body);
    if (r.ok) {
        saved = Done{};
        draft.registered();
    }
    return r;
}

FormIo<Form::mailrepl>::Input FormIo<Form::mailrepl>::standalone(AppContext &ctx)
{
    // value(0) gives the first unsent record, or a default one when none is queued.
    return MailQueue(ctx).unsentRecords().value(0);
}

FormIo<Form::mailmake>::Input FormIo<Form::mailmake>::standalone(AppContext &ctx)
{
    UserIdTable table;
    // Built from the first row of the user ID table, the ID followed by a blank plus its handle;
    // empty when the table cannot be loaded or has no rows.
    if (!table.load(ctx) || table.rows.isEmpty())
        return {};
    const UserIdRow &first = table.rows.first();
    return {QString(), first.id + QLatin1Char(' '), first.handle};
}

} // namespace nuv
