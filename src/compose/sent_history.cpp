/*
 * Shows the sent mail of email.dat as grid rows. load reads the log through MailQueue and fill
 * rebuilds both rows and the reader's ReceivedMailList, one MailEntry per row in the same order.
 * open passes a row index to ChooseMail, which relies on that shared order. toggleFilter flips
 * unreadOnly and refills.
 */
#include "compose/sent_history.h"

#include "app/app_context.h"
#include "app/titles.h"
#include "compose/post_queue.h"
#include "compose/sent_checks.h"
#include "mail/log_scanner.h"
#include "mail/mail_log.h"
#include "mail/mail_messages.h"
#include "mail/mail_reader.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "registry/user_id_table.h"

namespace nuv
{

QString SentMailStatusText(const QString &status)
{
    // "none" is matched in lower case only; the other three words also match in upper case.
    if (status == QLatin1String("none"))
        return QStringLiteral("無該当");
    if (status == QLatin1String("nosend") || status == QLatin1String("NOSEND"))
        return QStringLiteral("未送信");
    if (status == QLatin1String("send") || status == QLatin1String("SEND"))
        return QStringLiteral("送信済");
    if (status == QLatin1String("rcv") || status == QLatin1String("RCV"))
        return QStringLiteral("受領済");
    return QStringLiteral("不明");
}

SentMailHistory::SentMailHistory(AppContext &ctx) : m_ctx(ctx)
{
}

void SentMailHistory::load()
{
    // Each load starts with the filter off, so every mail is listed.
    unreadOnly = false;
    MailQueue queue(m_ctx);
    // Without a log the rows, records and selection are emptied so open cannot reach mail of an
    // earlier load.
    if (!FileExists(queue.logPath())) {
        m_ctx.prompter.tell(QStringLiteral("電子メール送信履歴が有りません。"), Icon::Information,
                            kTitleComplaint);
        m_records.clear();
        rows.clear();
        selected = -1;
        return;
    }
    queue.readRecords(m_records);
    // An empty log still goes through fill, which clears the rows and the shared list.
    if (m_records.isEmpty()) {
        Tell(m_ctx, kNoMailInLog);
    }
    fill();
}

void SentMailHistory::toggleFilter()
{
    unreadOnly = !unreadOnly;
    fill();
}

void SentMailHistory::fill()
{
    rows.clear();
    MailList &list = m_ctx.reader.ReceivedMailList;
    // The shared list is rebuilt with the rows so that entry i is the mail of rows[i].
    list.clear();
    UserIdTable users;
    users.load(m_ctx); // a missing table gives every row "該当なし"
    const QString dir = CommentDirectory(m_ctx);
    // A sentchk.dat that cannot be read leaves the column empty: the history itself is there.
    QList<SentCheck> checks;
    ReadSentChecks(m_ctx, checks);
    QHash<QString, QString> checkOf;
    // Only mail checks are indexed, by their key, the text file name a MailRecord holds; a mail
    // without one gets an empty column.
    for (const SentCheck &c : std::as_const(checks))
        if (!c.isPost())
            checkOf.insert(c.key, SentCheckText(c));
    for (const MailRecord &r : std::as_const(m_records)) {
        // The filter hides only the "rcv"/"RCV" status, 受領済.
        if (unreadOnly && (r.status == QLatin1String("rcv") || r.status == QLatin1String("RCV")))
            continue;
        QStringList lines;
        // A record whose text cannot be read gets neither a row nor a list entry, keeping both in
        // step.
        if (!ReadLines(JoinPath(dir, SafeFileName(r.file)), lines))
            continue; // its text was deleted
        MailEntry e;
        e.subject = r.title;
        e.senderId = r.recipients;
        e.senderName = HandleForIdIn(users.rows, r.recipients);
        QString body;
        for (const QString &line : std::as_const(lines))
            body += line + QStringLiteral("\r\n");
        e.body = FixedBody(body);
        rows.append({r.date, r.recipients, e.senderName, r.title, SentMailStatusText(r.status),
                     checkOf.value(r.file)});
        list.entries.append(e);
    }
    // The first row is selected after each fill, -1 when none is left.
    selected = rows.isEmpty() ? -1 : 0;
    if (rows.isEmpty()) {
        m_ctx.prompter.tell(QStringLiteral("有効な送信電子メール履歴がありません。"),
                            Icon::Information, kTitlePointOut);
    }
}

bool SentMailHistory::open(int index)
{
    // The list holds the rows' mail, in the rows' order.
    if (!ChooseMail(m_ctx, index))
        return false;
    OpenForm<Form::mailshow>(m_ctx);
    return true;
}

} // namespace nuv
