/*
 * Starts programs detached, tells whether a process id still runs, and ends one, through POSIX
 * signals and the /proc file system. EndProgram polls ProcessAlive every 20 ms until the process
 * is gone or the time runs out.
 */
#include "platform/process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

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
    // The new process's id arrives through `started` and is handed on only on success.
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
    // Signal 0 only checks that the process exists; EPERM means it exists under another user, so
    // it counts as alive.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    // A process that has ended but not been reaped yet still answers; it runs no more.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        // The state letter sits two bytes past the last ')', since the command name in parentheses
        // may itself hold ')'.
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && line.at(close + 2) == 'Z')
            return false;
    }
    return true;
}

bool EndProgram(qint64 pid, int graceMilliseconds)
{
    if (pid <= 0)
        return false;
    const auto gone = [pid](int withinMs) {
        QElapsedTimer t;
        t.start();
        while (ProcessAlive(pid)) {
            if (t.elapsed() >= withinMs)
                return false;
            QThread::msleep(20);
        }
        return true;
    };
    // ESRCH means no such process: it is already gone.
    if (::kill(static_cast<pid_t>(pid), SIGTERM) != 0 && errno == ESRCH)
        return true;
    if (gone(graceMilliseconds))
        return true;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    // After SIGKILL, one more second of polling for the process to disappear.
    return gone(1000);
}

} // namespace nuv
