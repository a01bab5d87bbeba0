#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include "app/app_context.h"
#include "patrol/session.h"
#include "platform/paths.h"
#include "support/test_support.h"

// Helpers shared by the patrol tests.
namespace nuv::test
{

inline QString programFile(const TestEnv &env, const char *name)
{
    return JoinPath(env.programDir(), QString::fromLatin1(name));
}

inline void writeForumTable(const TestEnv &env, const QStringList &lines)
{
    WriteAll(programFile(env, "forum.dat"), AnsiLines(lines));
}

// A terminal stand-in: a shell script named as the terminal, which records its argument and
// working directory, then runs `body` (with $LOG set to the log directory).
inline void installTerminal(const TestEnv &env, const QString &body)
{
    const QString path = TerminalProgramPath(env.ctx.settings);
    WriteAll(path, (S("#!/bin/sh\nLOG='") + env.ctx.settings.logDir +
                    S("'\necho \"$#:$1\" > args.txt\npwd > cwd.txt\n") + body + S("\n"))
                       .toUtf8());
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

} // namespace nuv::test
