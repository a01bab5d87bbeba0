/*
 * Keeps the list of log files picked for registration: add() extends it from the file chooser,
 * remove() drops one row, and registerAll() hands the whole list to RegisterLogFiles in one run,
 * then keeps only the files a stopped run did not reach.
 */
#include "forumlog/log_registration.h"
#include "forumlog/forumlog_flows.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "app/app_context.h"
#include "app/chooser_forms.h"
#include "forumlog/forumlog_messages.h"
#include "forumlog/reading_split.h"
#include "registry/forum_settings.h"

namespace nuv
{

bool PathIsUnder(const QString &path, const QString &dir)
{
    if (dir.isEmpty())
        return false;
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString d = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    // The trailing slash keeps a sibling such as "/prog2" from matching the directory "/prog"; the
    // comparison then ignores case.
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return p.startsWith(d, Qt::CaseInsensitive);
}

int LogRegistration::add()
{
    m_ctx.chooser.StartDirectory = m_ctx.settings.logDir;
    const std::optional<QStringList> chosen = OpenForm<Form::filesellect>(m_ctx, LogFilePatterns());
    if (!chosen)
        return 0;
    int added = 0;
    for (const QString &path : *chosen) {
        // A duplicate path or one inside the program directory is skipped and not counted in the
        // result.
        if (logs.contains(path) || PathIsUnder(path, m_ctx.settings.programDir))
            continue;
        logs << path;
        ++added;
    }
    // Sorting after the appends keeps the list sorted whatever order the chooser returns.
    SortListItems(logs);
    return added;
}

bool LogRegistration::remove(int row)
{
    if (row < 0 || row >= logs.size()) {
        Tell(m_ctx, kNoLogChosen);
        return false;
    }
    logs.removeAt(row);
    return true;
}

bool LogRegistration::registerAll()
{
    if (logs.isEmpty()) {
        Tell(m_ctx, kNoLogListed);
        return false;
    }
    const RegisteredLogs done = RegisterLogFiles(m_ctx, {logs, {}});
    if (done.stopped()) {
        // The files not reached stay listed, ready for the next 登録.
        logs = done.notReached;
        // The message lists the remaining files after the stock text, separated by CR.
        Tell(m_ctx, {kRegistrationStopped.text + logs.join(QLatin1Char('\r')),
                     kRegistrationStopped.icon, kRegistrationStopped.title});
        return false;
    }
    logs.clear();
    Tell(m_ctx, kLogRegistrationDone);
    return true;
}

} // namespace nuv
