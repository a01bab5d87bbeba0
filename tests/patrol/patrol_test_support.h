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

// A terminal that connects, writes an index listing for each requested code among `known` into
// the capture named for it, and disconnects.
inline void InstallIndexTerminal(const TestEnv &env, const QString &known)
{
    installTerminal(env, S("touch \"$LOG/nuv.txt\"\n"
                           "tr -d '\\r' < '") +
                             JoinPath(env.ctx.settings.uploadDir, S("nuvinit.txt")) +
                             S("' | while IFS=, read code cap; do\n"
                               "  case \" ") +
                             known +
                             S(" \" in *\" $code \"*)\n"
                               "    printf '[ INDEX ] Forum %s(%s)\\r\\n"
                               "Date___No_Creator_Res_Title______________\\r\\n"
                               "11/02   1 ABC00001  12 First note of the forum\\r\\n"
                               "** End **\\r\\n' \"$code\" \"$code\" > \"$LOG/$cap\";;\n"
                               "  esac\n"
                               "done\n"
                               "rm -f \"$LOG/nuv.txt\""));
}

} // namespace nuv::test
