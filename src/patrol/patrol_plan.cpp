/*
 * Builds the instruction files the terminal reads for a patrol, and moves the send queues into the
 * upload directory. CollectDueForums picks the due forums from the forum table and sorts them into
 * one-step and two-step lists. WritePatrolPlan turns those lists into the forum plan and the index
 * plan, optionally writes the read-check file, and ends with CopySendQueues. CopySendQueues
 * appends the post and mail queues to their upload copies and copies the texts those queues name
 * out of the comment directory. Each step stops at its first failure and reports it through the
 * optional error string.
 */
#include "patrol/patrol_plan.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include "app/app_context.h"
#include "compose/mail_queue.h"
#include "compose/post_queue.h"
#include "patrol/patrol_messages.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "platform/text_codec.h"
#include "registry/forum_table.h"
#include "schedule/next_patrol_date.h"

namespace nuv
{
namespace
{

const QString kCommentDir = QStringLiteral("comment");

// error may be null; the caller then only gets the false result.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Copies one queued text from the comment directory into the upload directory, replacing an
// older copy. A name that would leave the directory is not followed.
bool copyQueuedText(const AppContext &ctx, const QString &name, QString *error)
{
    // An empty name, or one that SafeFileName would change, is skipped but counted as success, so
    // the rest of the queue still gets copied.
    if (name.isEmpty() || SafeFileName(name) != name)
        return true;
    const QString from = JoinPath(JoinPath(ctx.settings.programDir, kCommentDir), name);
    if (!FileExists(from))
        return true; // skipped silently; its queue line is still copied
    return CopyFileBytes(from, JoinPath(ctx.settings.uploadDir, name), error);
}

} // namespace

QString PatrolForum::text() const
{
    const QString item = forum.shown();
    // The date is appended as <MM/dd/yy> straight after the shown forum, with no space; the patrol
    // choice lists also sort by this text.
    return unreadSince.isValid() ? item + unreadSince.toString(QStringLiteral("<MM/dd/yy>")) : item;
}

QStringList PatrolForumTexts(const QList<PatrolForum> &forums)
{
    QStringList texts;
    texts.reserve(forums.size());
    for (const PatrolForum &f : forums)
        texts << f.text();
    return texts;
}

DueForums CollectDueForums(const AppContext &ctx, int limit)
{
    DueForums due;
    ForumTable table;
    if (!table.load(ctx))
        return due;
    const QString today = ctx.clock.today();
    for (const ForumEntry &row : table.rows) {
        if (!IsForumDue(row.nextDate, today))
            continue;
        const int rule = row.scheduleValue();
        // A negative schedule value puts the forum in the two-step list and a positive one in the
        // one-step list; zero puts it in neither.
        QList<PatrolForum> *list = rule < 0 ? &due.twoStep : rule > 0 ? &due.oneStep : nullptr;
        // A negative limit means no cap. Once a list reaches the cap, later due forums for that
        // list are dropped, while the other list can still grow.
        if (!list || (limit >= 0 && list->size() >= limit))
            continue;
        list->append({ForumRef{row.code, row.name}, {}});
    }
    return due;
}

bool IsUnreadDate(const QString &text)
{
    // Only checks the shape, two digits, slash, two digits, slash, two digits; the values are not
    // checked as a date.
    static const QRegularExpression re(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{2}$"));
    return re.match(text).hasMatch();
}

QString ForumPlanLine(const AppContext &ctx, const PatrolForum &forum)
{
    const QString &code = forum.forum.code;
    // With an unread date the spec is -o "MM/dd/yy" followed by the code; without one it is the
    // bare code. Either way a comma and the forum's file base with .log follow.
    const QString spec = forum.unreadSince.isValid()
                             ? QStringLiteral("-o \"") +
                                   forum.unreadSince.toString(QStringLiteral("MM/dd/yy")) +
                                   QStringLiteral("\" ") + code
                             : code;
    return spec + QLatin1Char(',') + ForumFileBase(ctx, code) + QStringLiteral(".log");
}

bool WritePatrolPlan(AppContext &ctx, const QList<PatrolForum> &oneStep,
                     const QList<PatrolForum> &twoStep, bool readCheck, QString *error)
{
    const QString upload = ctx.settings.uploadDir;
    const QString forumPlan = JoinPath(upload, kForumPlanFile);
    const QString indexPlan = JoinPath(upload, kIndexPlanFile);

    // A plan file that the script finds always has work in it: an empty list removes it.
    if (oneStep.isEmpty()) {
        // Failing to remove the file stops the whole plan, so the index plan and the queues are
        // not touched.
        if (!RemoveFile(forumPlan)) {
            setError(error, forumPlan + QStringLiteral(": cannot be removed"));
            return false;
        }
    } else {
        QStringList lines;
        for (const PatrolForum &forum : oneStep)
            lines << ForumPlanLine(ctx, forum);
        // Only the forum plan gets the end line; the index plan is written without one.
        lines << kPlanEndLine;
        if (!WriteLines(forumPlan, lines, error))
            return false;
    }

    if (twoStep.isEmpty()) {
        if (!RemoveFile(indexPlan)) {
            setError(error, indexPlan + QStringLiteral(": cannot be removed"));
            return false;
        }
    } else {
        QStringList lines;
        for (const PatrolForum &forum : twoStep) {
            const QString &code = forum.forum.code;
            // Two-step lines carry no unread date and name a .ini file instead of a .log file.
            lines << code + QLatin1Char(',') + ForumFileBase(ctx, code) + QStringLiteral(".ini");
        }
        if (!WriteLines(indexPlan, lines, error))
            return false;
    }

    // Without readCheck, a read-check file already in the upload directory is left as it is.
    if (readCheck && !WriteLines(JoinPath(upload, kReadCheckFile), {kReadCheckLine}, error))
        return false;

    // The queues are moved last, so a plan that failed earlier leaves them in the program
    // directory.
    return CopySendQueues(ctx, error);
}

QStringList UploadQueueFiles(const QStringList &uploadLines)
{
    // Read line by line, so that one short line cannot shift the fields of the lines after it.
    QStringList files;
    for (const QString &line : uploadLines) {
        const QStringList f = SplitFields(line);
        if (f.size() < 2)
            continue;
        const QString kind = f.at(1);
        // A kind of B or b names its texts in fields 4 and 5; any other kind names one in field 3.
        // Empty fields and lines that are too short add nothing.
        if (kind == QLatin1String("B") || kind == QLatin1String("b")) {
            for (int i : {4, 5})
                if (i < f.size() && !f.at(i).isEmpty())
                    files << f.at(i);
        } else if (f.size() > 3 && !f.at(3).isEmpty()) {
            files << f.at(3);
        }
    }
    return files;
}

QStringList MailQueueFiles(const QStringList &sendmailLines)
{
    QStringList files;
    for (qsizetype i = 2; i < sendmailLines.size(); i += 3) {
        const QString name = sendmailLines.at(i).trimmed();
        if (!name.isEmpty())
            files << name;
    }
    return files;
}

void TellPlanNotWritten(AppContext &ctx, const QString &error)
{
    QString text = kPlanNotWritten;
    // A full disk is recognized when the C library's ENOSPC message appears in the error text.
    if (error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        text += kDiskFull;
    ctx.prompter.tell(text + QStringLiteral("\r\n") + error, Icon::Critical, kTitleScream);
}

bool CopySendQueues(AppContext &ctx, QString *error)
{
    const QString program = ctx.settings.programDir;
    const QString upload = ctx.settings.uploadDir;

    // The queued items move into the terminal's copies: appended there, then taken out of the
    // program directory, so that a session that never comes to its processing (a time-out, a
    // terminal that did not start) cannot leave them in both places and send them twice. The
    // texts are copied for every item of the copy, so a text that failed to copy last time is
    // copied now.
    struct Queue {
        const QString &name;
        QStringList (*texts)(const QStringList &);
    };
    for (const Queue q :
         {Queue{kPostQueueFile, UploadQueueFiles}, Queue{kMailQueueFile, MailQueueFiles}}) {
        const QString queued = JoinPath(program, q.name);
        const QString copy = JoinPath(upload, q.name);
        if (FileExists(queued)) {
            // A failed append returns before the removal, so the queued file stays in the program
            // directory.
            if (!AppendOrCopyFile(queued, copy, error))
                return false;
            RemoveFile(queued);
        }
        if (FileExists(copy)) {
            for (const QString &name : q.texts(ReadLines(copy)))
                if (!copyQueuedText(ctx, name, error))
                    return false;
        }
    }

    // The profile request file is copied over any upload copy and stays in the program directory.
    const QString profiles = JoinPath(program, kProfileRequestFile);
    if (FileExists(profiles) &&
        !CopyFileBytes(profiles, JoinPath(upload, kProfileRequestFile), error))
        return false;
    return true;
}

bool AppendOrCopyFile(const QString &source, const QString &target, QString *error)
{
    // A missing source counts as success with nothing done, and a missing target turns into a
    // plain copy.
    if (!FileExists(source))
        return true;
    if (!FileExists(target))
        return CopyFileBytes(source, target, error);

    QByteArray existing;
    if (!ReadFileBytes(target, existing)) {
        setError(error, target + QStringLiteral(": cannot be read"));
        return false;
    }
    LineReader reader;
    if (!reader.open(source)) {
        setError(error, source + QStringLiteral(": ") + reader.errorString());
        return false;
    }
    QByteArray added;
    QByteArray line;
    // Each line read gets kCrLf added.
    while (reader.readRawLine(line))
        added += line + kCrLf;
    // An empty source leaves the target untouched.
    if (added.isEmpty())
        return true;
    // CRLF is added first when the target does not end in a newline, so the first appended line
    // does not run into the target's last line.
    if (!existing.isEmpty() && !existing.endsWith('\n'))
        existing += kCrLf;
    // The old content and the appended lines go to the target in a single replacing write.
    return ReplaceFileAtomically(target, existing + added, error);
}

} // namespace nuv
