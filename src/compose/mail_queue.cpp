/*
 * Keeps the mail queue in two files of the program directory. appendMail adds a three-line group
 * to sendmail.txt and a record to email.dat together. readRecords and unsentRecords parse
 * email.dat into MailRecord values, and deleteMail and markAllSent rewrite it. deleteMail takes
 * the instruction group out of sendmail.txt and out of the upload directory's copy before it
 * touches the log record. The free functions at the end give the unsent-mail list its items and
 * messages, and turn a delete into user-ID status updates.
 */
#include "compose/mail_queue.h"

#include "app/app_context.h"
#include "app/text_cleanup.h"
#include "compose/compose_messages.h"
#include "compose/post_queue.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "registry/user_id_table.h"

namespace nuv
{

namespace
{

// Fields by position: recipients, file, title, status, date. A missing field reads as an empty
// string through value(), so a short line still gives a record.
MailRecord mailRecordOf(const QStringList &f)
{
    MailRecord r;
    r.recipients = f.value(0);
    r.file = f.value(1);
    r.title = f.value(2);
    r.status = f.value(3);
    r.date = f.value(4);
    return r;
}

} // namespace

// Trace: "AAAAAAAA,BBBBBBBB" (17 characters) yields AAAAAAAA and keeps "BBBBBBBB" from index 9,
// which it yields before clearing. A text of 8 to 16 characters yields only its first 8, and one
// of 7 or fewer yields nothing.
QStringList RecipientIds(const QString &recipients)
{
    QStringList ids;
    QString t = recipients;
    while (t.size() > 7) {
        ids.append(t.left(8));
        if (t.size() <= 16)
            t.clear();
        else
            t = t.mid(9);
    }
    return ids;
}

bool MailRecord::isUnsent() const
{
    // Only the all-lower and all-upper spellings count, so a mixed-case status such as "Nosend" is
    // not unsent.
    return status == QLatin1String("nosend") || status == QLatin1String("NOSEND");
}

MailQueue::MailQueue(const AppContext &ctx)
    : m_dir(ctx.settings.programDir), m_uploadDir(ctx.settings.uploadDir)
{
}
MailQueue::MailQueue(QString programDir, QString uploadDir)
    : m_dir(std::move(programDir)), m_uploadDir(std::move(uploadDir))
{
}

QString MailQueue::sendPath() const
{
    return JoinPath(m_dir, kMailQueueFile);
}

QString MailQueue::terminalSendPath() const
{
    return m_uploadDir.isEmpty() ? QString() : JoinPath(m_uploadDir, kMailQueueFile);
}

QString MailQueue::logPath() const
{
    return JoinPath(m_dir, kMailLogFile);
}

QString MailQueue::commentDir() const
{
    return JoinPath(m_dir, QStringLiteral("comment"));
}

bool MailQueue::appendMail(const QString &recipients, const QString &title, const QString &file,
                           const QString &date, QString *error) const
{
    // Three lines per mail: a line break inside the recipients or the title would shift every
    // later group of sendmail.txt.
    const QString record = RecordWriter()
                               .text(QuotesToSpaces(recipients))
                               .text(QuotesToSpaces(file))
                               .text(QuotesToSpaces(title))
                               .text(QStringLiteral("nosend"))
                               .text(date)
                               .line();
    // The instruction group is made single-line with OneLine, while the log record only loses its
    // quotes. AppendQueuePair writes sendmail.txt first and gives it its previous bytes back when
    // email.dat cannot be appended.
    return AppendQueuePair(sendPath(), {OneLine(recipients), OneLine(title), file}, logPath(),
                           record, error);
}

bool MailQueue::readRecords(QList<MailRecord> &records) const
{
    records.clear();
    QStringList lines;
    // An unreadable email.dat gives false with records left empty. Blank lines are skipped rather
    // than turned into empty records.
    if (!ReadLines(logPath(), lines))
        return false;
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            records.append(mailRecordOf(SplitFields(line)));
    }
    return true;
}

QList<MailRecord> MailQueue::unsentRecords(bool *readable) const
{
    QList<MailRecord> all;
    const bool ok = readRecords(all);
    if (readable)
        *readable = ok;
    QList<MailRecord> unsent;
    for (const MailRecord &r : all) {
        if (r.isUnsent())
            unsent.append(r);
    }
    return unsent;
}

int MailQueue::unsentCount() const
{
    return int(unsentRecords().size());
}

MailQueue::DeleteResult MailQueue::deleteMail(const QString &key, bool deleteTextFile,
                                              QStringList *idsNoLongerQueued, QString *error) const
{
    if (idsNoLongerQueued)
        idsNoLongerQueued->clear();
    QStringList lines;
    // A log that cannot be read reports NotFound, so nothing is removed from the instruction files
    // either.
    if (!ReadLines(logPath(), lines))
        return DeleteResult::NotFound;
    QStringList kept;
    QStringList removedIds;
    QStringList stillQueuedIds;
    bool matched = false;
    for (const QString &line : lines) {
        const MailRecord r = mailRecordOf(SplitFields(line));
        // Only the unsent mail: after the counter wrapped, a sent mail of the history may bear
        // the same file name.
        if (!line.trimmed().isEmpty() && r.file == key && r.isUnsent()) {
            matched = true;
            removedIds += RecipientIds(r.recipients);
            continue;
        }
        // Collects the IDs of every other unsent record, so an ID shared with a mail still queued
        // is not reported as freed.
        if (r.isUnsent())
            stillQueuedIds += RecipientIds(r.recipients);
        kept.append(line);
    }
    if (!matched)
        return DeleteResult::NotFound;
    // The instruction lines go first: a record removed while its mail stays queued would be
    // sent with no trace in the log, and a failure here leaves the record to retry with.
    const auto isTheMail = [&key](const QStringList &group) { return group.at(2) == key; };
    if (!RemoveQueuedLines({sendPath(), terminalSendPath()}, 3, isTheMail, error))
        return DeleteResult::Failed;
    if (!WriteLines(logPath(), kept, error))
        return DeleteResult::Failed;
    // Example: the removed mail went to A and B, and another unsent mail goes to B. Only A is
    // reported, and an ID already in the list is not added again.
    if (idsNoLongerQueued) {
        for (const QString &id : removedIds) {
            if (!stillQueuedIds.contains(id) && !idsNoLongerQueued->contains(id))
                idsNoLongerQueued->append(id);
        }
    }
    // The plan copies only texts whose names are already safe; no other file is touched.
    if (!m_uploadDir.isEmpty() && !key.isEmpty() && SafeFileName(key) == key)
        RemoveFile(JoinPath(m_uploadDir, key));
    // deleteTextFile only decides the comment-directory copy, and the name goes through
    // SafeFileName before it is joined.
    if (deleteTextFile)
        RemoveFile(JoinPath(commentDir(), SafeFileName(key)));
    return DeleteResult::Deleted;
}

bool MailQueue::markAllSent(const QString &date, QString *error) const
{
    return updateRecords(
        [&](MailRecord &r) {
            if (r.isUnsent()) {
                r.status = QStringLiteral("send");
                r.date = date;
            }
        },
        error);
}

bool MailQueue::updateRecords(const std::function<void(MailRecord &)> &change, QString *error) const
{
    // A missing log counts as success with nothing written, so marking before any mail was queued
    // creates no file.
    if (!FileExists(logPath()))
        return true;
    QStringList lines;
    if (!ReadLines(logPath(), lines)) {
        if (error)
            *error = logPath();
        return false;
    }
    QStringList out;
    for (const QString &line : lines) {
        const QStringList f = SplitFields(line);
        if (f.size() < 5) {
            out.append(line); // not a record of ours; kept as it stands
            continue;
        }
        MailRecord r = mailRecordOf(f);
        // Only the five MailRecord fields are written back through RecordWriter, even for a record
        // that change leaves as it was.
        change(r);
        out.append(RecordWriter()
                       .text(r.recipients)
                       .text(r.file)
                       .text(r.title)
                       .text(r.status)
                       .text(r.date)
                       .line());
    }
    return WriteLines(logPath(), out, error);
}

QString UnsentMailItem(const MailRecord &record)
{
    return record.recipients + QLatin1Char(' ') + record.title;
}

QList<MailRecord> ListUnsentMail(AppContext &ctx, QStringList *items)
{
    bool readable = false;
    const QList<MailRecord> unsent = MailQueue(ctx).unsentRecords(&readable);
    if (items) {
        items->clear();
        for (const MailRecord &r : unsent)
            items->append(UnsentMailItem(r));
    }
    // The missing-log message takes precedence, because an unreadable email.dat also gives an
    // empty list. Only a readable log with no unsent record gets the second message.
    if (!readable) {
        ctx.prompter.tell(QStringLiteral("電子メールの履歴ファイルが存在していません。"),
                          Icon::Information, kTitleFurtherExplanation);
    } else if (unsent.isEmpty()) {
        ctx.prompter.tell(QStringLiteral("現在、未送信の電子メールは存在していません。"),
                          Icon::Information, kTitleReport);
    }
    return unsent;
}

bool DeleteUnsentMail(AppContext &ctx, const MailRecord *selected)
{
    if (!selected) {
        Tell(ctx, kNoMailSelected);
        return false;
    }
    QString error;
    QStringList freed;
    switch (
        MailQueue(ctx).deleteMail(selected->file, ctx.settings.deleteflg != 0, &freed, &error)) {
    case MailQueue::DeleteResult::Deleted:
        // Each ID that no other unsent mail addresses is set to "none". A Deleted result with none
        // freed changes no status.
        for (const QString &id : freed)
            SetUserIdStatus(ctx, id, QStringLiteral("none"));
        return true;
    case MailQueue::DeleteResult::NotFound:
        Tell(ctx, kNothingToDelete);
        return false;
    case MailQueue::DeleteResult::Failed:
        break;
    }
    // Failed falls through to here, and error holds what the failing step reported, such as the
    // path of an instruction file it could not read or remove.
    ctx.prompter.tell(QStringLiteral("電子メールの削除に失敗しました。\r") + error, Icon::Critical,
                      kTitleScream);
    return false;
}

} // namespace nuv
