#include "platform/process.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <signal.h>

namespace nuv
{

bool StartProgram(const QString &program, const QStringList &arguments,
                  const QString &workingDirectory, QString *error, qint64 *pid)
{
    const QFileInfo fi(program);
    if (!fi.exists() || !fi.isExecutable()) {
        if (error)
            *error = program + QStringLiteral(": not found or not executable");
        return false;
    }
    QProcess p;
    p.setProgram(fi.absoluteFilePath());
    p.setArguments(arguments);
    p.setWorkingDirectory(workingDirectory);
    p.setStandardInputFile(QProcess::nullDevice());
    qint64 started = 0;
    if (!p.startDetached(&started)) {
        if (error)
            *error = program + QStringLiteral(": ") + p.errorString();
        return false;
    }
    if (pid)
        *pid = started;
    return true;
}

bool ProcessAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace nuv
