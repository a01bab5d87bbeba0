#include "forumlog/log_registration.h"
#include "forumlog/forumlog_flows.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "app/app_context.h"
#include "app/helpers.h"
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
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return p.startsWith(d, Qt::CaseInsensitive);
}

int LogRegistration::add()
{
    m_ctx.chooser.StartDirectory = m_ctx.settings.logDir;
    SetLogFileFilters(m_ctx);
    m_ctx.dialog.StatusFlag = 0;
    m_ctx.chooser.ChosenPaths.clear();
    m_ctx.openForm(Form::filesellect);
    if (m_ctx.dialog.StatusFlag != 0)
        return 0;
    int added = 0;
    for (const QString &path : std::as_const(m_ctx.chooser.ChosenPaths)) {
        if (logs.contains(path) || PathIsUnder(path, m_ctx.settings.programDir))
            continue;
        logs << path;
        ++added;
    }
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
    for (qsizetype n = logs.size(); n > 0; --n) {
        const QString path = logs.takeFirst();
        RegisterFromLogFile(m_ctx, path);
        YieldEvery(n);
    }
    Tell(m_ctx, kLogRegistrationDone);
    return true;
}

} // namespace nuv
