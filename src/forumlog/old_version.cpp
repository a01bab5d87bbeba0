#include "forumlog/old_version.h"
#include "forumlog/forumlog_flows.h"

#include <QFileInfo>

#include <algorithm>

#include "app/app_context.h"
#include "app/century.h"
#include "app/message.h"
#include "app/text_cleanup.h"
#include "forumlog/forumlog_messages.h"
#include "forumlog/reading_split.h"
#include "platform/file_journal.h"
#include "platform/paths.h"
#include "registry/forum_table.h"

namespace nuv
{

namespace
{

QString ForumDirectory(const AppContext &ctx, const QString &code)
{
    return JoinPath(ctx.settings.programDir, StripTrailingBackslash(ForumFileBase(ctx, code)));
}

const QString kOldLogPattern = QStringLiteral("#*.log");

// "#YY-MM.log" as a comparable month; -1 for any other name.
int MonthKeyOf(const QString &name)
{
    if (name.size() < 7 || name.at(3) != QLatin1Char('-'))
        return -1;
    bool yearOk = false;
    bool monthOk = false;
    const int yy = name.mid(1, 2).toInt(&yearOk);
    const int mm = name.mid(4, 2).toInt(&monthOk);
    if (!yearOk || !monthOk || !name.at(1).isDigit() || !name.at(5).isDigit())
        return -1;
    return YearMonthKey(yy, mm);
}

} // namespace

QStringList OldVersionLogs(const AppContext &ctx, const QString &code, int limit)
{
    const QString dir = ForumDirectory(ctx, code);
    if (!DirExists(dir))
        return {};
    QStringList names = FindFiles(dir, kOldLogPattern);
    // In time order: the filing leaves out a response numbered below one filed before, so an
    // earlier month filed after a later one would lose its responses.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int ka = MonthKeyOf(a);
        const int kb = MonthKeyOf(b);
        if ((ka < 0) != (kb < 0))
            return kb < 0;
        return ka < kb;
    });
    QStringList paths;
    for (const QString &name : std::as_const(names)) {
        if (paths.size() >= limit)
            break;
        paths << JoinPath(dir, name);
    }
    return paths;
}

OldVersionMigration::OldVersionMigration(AppContext &ctx) : m_ctx(ctx)
{
}

void OldVersionMigration::load()
{
    forums.clear();
    marked.clear();
    if (!FileExists(ForumTable::path(m_ctx))) {
        Tell(m_ctx, kNoForumTable);
        return;
    }
    ForumTable table;
    table.load(m_ctx);
    for (const ForumEntry &e : std::as_const(table.rows)) {
        if (!OldVersionLogs(m_ctx, e.code, 1).isEmpty())
            forums.append({e.code, e.name});
    }
    if (forums.isEmpty())
        Tell(m_ctx, kNoOldLogs);
    else
        marked = {0};
}

QStringList OldVersionMigration::items() const
{
    QStringList texts;
    for (const ForumRef &f : forums)
        texts << f.name + QLatin1Char('(') + f.code + QLatin1Char(')');
    return texts;
}

bool OldVersionMigration::convert(const QList<int> &markedRows)
{
    AppContext &ctx = m_ctx;
    kept.clear();
    QList<int> rows = markedRows;
    std::sort(rows.begin(), rows.end());
    QStringList files;
    for (int row : std::as_const(rows)) {
        if (row < 0 || row >= forums.size())
            continue;
        const QString &code = forums.at(row).code;
        files << OldVersionLogs(ctx, code, 999 - int(files.size()));
    }
    if (rows.isEmpty()) {
        Tell(ctx, kNoForumMarked);
        return false;
    }

    // Each log's registration, filing and removal is one step: a run cut short in the middle
    // is rolled back at the next start, and the log, still there, is migrated again.
    FileJournal journal(FileJournal::pathIn(ctx.settings.programDir));
    QStringList notReached;
    if (!journal.open()) {
        kept = files; // nothing is migrated without the journal that makes each log whole
    } else {
        LogFileBatch batch{files, [&journal](const QString &file, bool filed) {
                               // The log goes only once its messages are in the store; a log
                               // whose step could not be written is put back as it was and
                               // stays.
                               const bool moved = filed && RemoveFile(file);
                               return journal.commitStep() && moved;
                           }};
        const RegisteredLogs done = RegisterLogFiles(ctx, batch);
        kept = done.failed;
        notReached = done.notReached;
        journal.finish();
    }

    if (!kept.isEmpty())
        Tell(ctx, {kMigrationKeptFiles.text + kept.join(QLatin1Char('\r')),
                   kMigrationKeptFiles.icon, kMigrationKeptFiles.title});
    if (!notReached.isEmpty())
        Tell(ctx, {kRegistrationStopped.text + notReached.join(QLatin1Char('\r')),
                   kRegistrationStopped.icon, kRegistrationStopped.title});
    else if (kept.isEmpty())
        Tell(ctx, kMigrationDone);
    kept << notReached;
    return true;
}

} // namespace nuv
