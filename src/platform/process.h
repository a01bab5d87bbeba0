#pragma once

#include <QString>
#include <QStringList>

namespace nuv
{

// Starts a program detached, with an argument list (never a shell string) and the given
// working directory. False, with the reason in *error, when it could not be started.
bool StartProgram(const QString &program, const QStringList &arguments,
                  const QString &workingDirectory, QString *error = nullptr, qint64 *pid = nullptr);

// True while the process with this id runs (or cannot be told apart from a running one).
bool ProcessAlive(qint64 pid);

// Asks the process to end, and ends it when it has not within `graceMilliseconds`. True when it
// is gone.
bool EndProgram(qint64 pid, int graceMilliseconds = 3000);

} // namespace nuv
