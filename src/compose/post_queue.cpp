/*
 * Keeps the post queue as one instruction line per post in the program directory's queue file and
 * one record per post in its log. It also holds helpers the mail queue uses. AppendQueuePair
 * writes both files or neither, RemoveQueuedLines takes matching groups out of the queue file and
 * its upload-directory copy, and OneLine and QueueTitle keep texts to one line. PostQueue reads,
 * deletes and marks records by field position, and the functions at the end give the unsent-post
 * list its items, messages and delete.
 */
#include "compose/post_queue.h"

#include <QFileInfo>

#include "app/app_context.h"
#include "app/text_cleanup.h"
#include "compose/compose_messages.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"

namespace nuv
{

namespace
{

bool isWord(const QString &s, QLatin1String lower)
{
    // True only for the word in all lower or all upper case: "noup" and "NOUP" match, while "Noup"
    // does not.
    return s.compare(lower, Qt::CaseInsensitive) == 0 &&
           (s == lower || s == QString(lower).toUpper());
}

// Field positions: forum code, kind, title, base number (LeadingInteger of the fourth field),
// status, date, post file, second file.
PostRecord postRecordOf(const QStringList &f)
{
    PostRecord r;
    r.forumCode = f.value(0);
    r.kind = f.value(1);
    r.title = f.value(2);
    r.baseNumber = LeadingInteger(f.value(3));
    r.status = f.value(4);
    r.date = f.value(5);
    r.postFile = f.value(6);
    r.secondFile = f.value(7);
    return r;
}

} // namespace

bool AppendQueuePair(const QString &instructionPath, const QStringList &instructionLines,
                     const QString &logPath, const QString &record, QString *error)
{
    // The instruction file's old bytes are read before anything is written, so a log failure can
    // restore them. When they cannot be read, nothing is written and error names the file.
    QByteArray previous;
    const bool existed = FileExists(instructionPath);
    if (existed && !ReadFileBytes(instructionPath, previous)) {
        if (error)
            *error = instructionPath;
        return false;
    }
    if (!AppendLinesAtomically(instructionPath, instructionLines, error))
        return false;
    if (AppendLinesAtomically(logPath, {record}, error))
        return true;
    // Without its record the line would be sent unlogged, and the next registration (the
    // counter stays) would reuse its file name: the instruction file gets its old bytes back.
    if (existed)
        ReplaceFileAtomically(instructionPath, previous);
    else
        RemoveFile(instructionPath);
    return false;
}

bool RemoveQueuedLines(const QStringList &paths, int groupSize,
                       const std::function<bool(const QStringList &)> &matches, QString *error)
{
    struct Change {
        QString path;
        QStringList kept;
    };
    QList<Change> changes;
    // Every existing file is read and filtered before any is written, so an unreadable one stops
    // the call with no file changed. Empty paths and missing files are skipped.
    for (const QString &path : paths) {
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        QStringList lines;
        if (!ReadLines(path, lines)) {
            if (error)
                *error = path;
            return false;
        }
        Change change{path, {}};
        bool removed = false;
        for (qsizetype i = 0; i < lines.size(); i += groupSize) {
            const QStringList group = lines.mid(i, groupSize);
            if (group.size() == groupSize && matches(group)) {
                removed = true;
                continue;
            }
            change.kept += group;
        }
        // A file in which nothing matched is not rewritten.
        if (removed)
            changes.append(change);
    }
    for (const Change &change : std::as_const(changes)) {
        if (!change.kept.isEmpty()) {
            if (!WriteLines(change.path, change.kept, error))
                return false;
        } else if (!RemoveFile(change.path)) {
            // An instruction file that holds nothing must not be left for the terminal script.
            if (error)
                *error = change.path;
            return false;
        }
    }
    return true;
}

bool AppendLinesAtomically(const QString &path, const QStringList &lines, QString *error)
{
    return AppendBytesAtomically(path, EncodeLines(lines), error);
}

QString CommentDirectory(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, QStringLiteral("comment"));
}

QString OneLine(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QString QueueTitle(const QString &title)
{
    QString t = title;
    // Double quotes become U+201D and commas U+FF0C, so the title stays one field inside the
    // quoted, comma-separated instruction line.
    t.replace(QLatin1Char('"'), QChar(0x201D));
    t.replace(QLatin1Char(','), QChar(0xFF0C));
    return OneLine(t);
}

bool PostRecord::isResponse() const
{
    return isWord(kind, QLatin1String("res"));
}

bool PostRecord::isUnsent() const
{
    return isWord(status, QLatin1String("noup"));
}

QString UploadBaseLine(const QString &forumCode, bool refuseComments, const QString &title,
                       const QString &baseFile, const QString &responseFile)
{
    // Example: forum F, comments refused, title T and files a and b give F,B,Y,"T",a,b.
    return forumCode + QStringLiteral(",B,") +
           (refuseComments ? QStringLiteral("Y") : QStringLiteral("N")) + QStringLiteral(",\"") +
           QueueTitle(title) + QStringLiteral("\",") + baseFile + QLatin1Char(',') + responseFile;
}

QString UploadResponseLine(const QString &forumCode, qint64 baseNumber, const QString &responseFile)
{
    // Example: forum F, base note 42 and file r give F,R,42,r.
    return forumCode + QStringLiteral(",R,") + QString::number(baseNumber) + QLatin1Char(',') +
           responseFile;
}

PostQueue::PostQueue(const AppContext &ctx)
    : m_dir(ctx.settings.programDir), m_uploadDir(ctx.settings.uploadDir)
{
}
PostQueue::PostQueue(QString programDir, QString uploadDir)
    : m_dir(std::move(programDir)), m_uploadDir(std::move(uploadDir))
{
}

QString PostQueue::uploadPath() const
{
    return JoinPath(m_dir, kPostQueueFile);
}

QString PostQueue::terminalUploadPath() const
{
    return m_uploadDir.isEmpty() ? QString() : JoinPath(m_uploadDir, kPostQueueFile);
}

QString PostQueue::logPath() const
{
    return JoinPath(m_dir, kPostLogFile);
}

QString PostQueue::commentDir() const
{
    return JoinPath(m_dir, QStringLiteral("comment"));
}

bool PostQueue::appendBaseNote(const QString &forumCode, bool refuseComments, const QString &title,
                               const QString &baseFile, const QString &responseFile,
                               const QString &date, QString *error) const
{
    const QString line = UploadBaseLine(forumCode, refuseComments, title, baseFile, responseFile);
    // The log record stores the title through QueueTitle, base number 0, status "noup" and both
    // file names.
    const QString record = RecordWriter()
                               .text(forumCode)
                               .text(QStringLiteral("BASE"))
                               .text(QueueTitle(title))
                               .number(0)
                               .text(QStringLiteral("noup"))
                               .date(date)
                               .text(baseFile)
                               .text(responseFile)
                               .line();
    return AppendQueuePair(uploadPath(), {line}, logPath(), record, error);
}

bool PostQueue::appendResponse(const QString &forumCode, qint64 baseNumber,
                               const QString &baseTitle, const QString &responseFile,
                               QString *error) const
{
    const QString line = UploadResponseLine(forumCode, baseNumber, responseFile);
    // A response's record differs from a base note's. Its title goes only through QuotesToSpaces,
    // its status is "NOUP" in upper case, and its date and second-file fields hold a single space.
    // isUnsent accepts either case.
    const QString record = RecordWriter()
                               .text(forumCode)
                               .text(QStringLiteral("RES"))
                               .text(QuotesToSpaces(baseTitle))
                               .number(baseNumber)
                               .text(QStringLiteral("NOUP"))
                               .text(QStringLiteral(" "))
                               .text(responseFile)
                               .text(QStringLiteral(" "))
                               .line();
    return AppendQueuePair(uploadPath(), {line}, logPath(), record, error);
}

bool PostQueue::readRecords(QList<PostRecord> &records) const
{
    records.clear();
    QStringList lines;
    if (!ReadLines(logPath(), lines))
        return false;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        records.append(postRecordOf(SplitFields(line)));
    }
    return true;
}

QList<PostRecord> PostQueue::unsentRecords(bool *readable) const
{
    QList<PostRecord> all;
    const bool ok = readRecords(all);
    if (readable)
        *readable = ok;
    QList<PostRecord> unsent;
    for (const PostRecord &r : all) {
        if (r.isUnsent())
            unsent.append(r);
    }
    return unsent;
}

int PostQueue::unsentCount() const
{
    return int(unsentRecords().size());
}

PostQueue::DeleteResult PostQueue::deletePost(const QString &key, bool deleteTextFiles,
                                              QString *error) const
{
    QStringList lines;
    // An unreadable log reports NotFound before any instruction file is read.
    if (!ReadLines(logPath(), lines))
        return DeleteResult::NotFound;
    QStringList kept;
    QStringList textFiles;
    for (const QString &line : lines) {
        const QStringList f = SplitFields(line);
        const PostRecord r = postRecordOf(f);
        // Only the unsent post: after the counter wrapped, a sent post of the history may bear
        // the same file name.
        if (f.value(6) == key && r.isUnsent()) {
            textFiles.append(r.postFile);
            if (!r.isResponse() && !r.secondFile.trimmed().isEmpty())
                textFiles.append(r.secondFile.trimmed());
            continue;
        }
        kept.append(line);
    }
    // No matching unsent record means NotFound, with nothing changed.
    if (textFiles.isEmpty())
        return DeleteResult::NotFound;

    // The instruction lines go first: a record removed while its line stays queued would be
    // posted with no trace in the log, and a failure here leaves the record to retry with.
    const auto isThePost = [&key](const QStringList &group) {
        const QStringList f = SplitFields(group.first());
        const QString kind = f.value(1);
        // Positions follow the lines that UploadBaseLine and UploadResponseLine build. A base line
        // carries its file in the fifth field and a response line in the fourth, and the kind
        // letter is accepted in either case.
        const bool isBase = kind == QLatin1String("B") || kind == QLatin1String("b");
        const bool isResponse = kind == QLatin1String("R") || kind == QLatin1String("r");
        return (isBase && f.value(4) == key) || (isResponse && f.value(3) == key);
    };
    if (!RemoveQueuedLines({uploadPath(), terminalUploadPath()}, 1, isThePost, error))
        return DeleteResult::Failed;
    if (!WriteLines(logPath(), kept, error))
        return DeleteResult::Failed;

    for (const QString &name : textFiles) {
        // The plan copies only texts whose names are already safe; no other file is touched.
        if (!m_uploadDir.isEmpty() && !name.isEmpty() && SafeFileName(name) == name)
            RemoveFile(JoinPath(m_uploadDir, name));
        // DeleteUnsentPost passes settings.deleteflg != 0 here to remove the comment-directory
        // texts too. The upload-directory copy is removed whenever an upload directory is set and
        // SafeFileName leaves the name unchanged.
        if (deleteTextFiles)
            RemoveFile(JoinPath(commentDir(), SafeFileName(name)));
    }
    return DeleteResult::Deleted;
}

bool PostQueue::markAllSent(const QString &date, QString *error) const
{
    QStringList lines;
    if (!FileExists(logPath()))
        return true;
    if (!ReadLines(logPath(), lines)) {
        if (error)
            *error = logPath();
        return false;
    }
    QStringList out;
    for (const QString &line : lines) {
        QStringList f = SplitFields(line);
        // Records need all eight fields here, against five for the mail log. Every record is
        // rewritten field by field through RecordWriter, and unsent ones get status "updt" and the
        // date.
        if (f.size() < 8) {
            out.append(line); // not a record of ours; kept as it stands
            continue;
        }
        if (postRecordOf(f).isUnsent()) {
            f[4] = QStringLiteral("updt");
            f[5] = date;
        }
        RecordWriter w;
        for (const QString &field : f)
            w.text(field);
        out.append(w.line());
    }
    return WriteLines(logPath(), out, error);
}

QString UnsentPostItem(const PostRecord &record)
{
    QString label;
    if (record.isResponse()) {
        // The base number is right-aligned in three characters: 7 gives "  7" and 42 gives " 42",
        // while 1234 shows only its last three digits, "234".
        const QString number = QStringLiteral("   ") + QString::number(record.baseNumber);
        label = QStringLiteral("ﾚｽﾎﾟﾝｽ ") + number.right(3);
    } else {
        label = QStringLiteral("ﾍﾞｰｽﾉｰﾄ    ");
    }
    return record.forumCode + QLatin1Char(' ') + label + QLatin1Char(' ') + record.title;
}

QList<PostRecord> ListUnsentPosts(AppContext &ctx, QStringList *items)
{
    bool readable = false;
    const QList<PostRecord> unsent = PostQueue(ctx).unsentRecords(&readable);
    if (items) {
        items->clear();
        for (const PostRecord &r : unsent)
            items->append(UnsentPostItem(r));
    }
    // The missing-log message wins over the none-unsent one, since an unreadable log also yields
    // an empty list.
    if (!readable) {
        ctx.prompter.tell(QStringLiteral("発言の履歴ファイルが存在していません。"),
                          Icon::Information, kTitleFurtherExplanation);
    } else if (unsent.isEmpty()) {
        ctx.prompter.tell(QStringLiteral("現在、未送信の発言は存在していません。"),
                          Icon::Information, kTitleReport);
    }
    return unsent;
}

bool DeleteUnsentPost(AppContext &ctx, const PostRecord *selected)
{
    if (!selected) {
        Tell(ctx, kNoPostSelected);
        return false;
    }
    QString error;
    // The post's own file is the key, and unlike DeleteUnsentMail no user-ID status is updated
    // afterwards.
    switch (PostQueue(ctx).deletePost(selected->postFile, ctx.settings.deleteflg != 0, &error)) {
    case PostQueue::DeleteResult::Deleted:
        return true;
    case PostQueue::DeleteResult::NotFound:
        Tell(ctx, kNothingToDelete);
        return false;
    case PostQueue::DeleteResult::Failed:
        break;
    }
    ctx.prompter.tell(QStringLiteral("発言の削除に失敗しました。\r") + error, Icon::Critical,
                      kTitleScream);
    return false;
}

} // namespace nuv
