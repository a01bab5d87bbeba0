// hideterm: the terminal stand-in. Started with a host entry's name ("nuvascii") it plays the
// terminal, its script and the service for one session, then ends. See README.md.
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QProcessEnvironment>

#include <cstdio>

#include "platform/paths.h"
#include "session.h"
#include "stand_in_config.h"

using namespace nuv::standin;

namespace
{

void usage()
{
    std::fputs("usage: hideterm HOST\n"
               "Runs one session of the host entry HOST (\"nuvascii\") against the simulated\n"
               "service named by ServiceDir= in [NuvStandIn] of hideterm.ini or by\n"
               "HIDETERM_SERVICE_DIR. See tools/hideterm/README.md.\n",
               stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    // The crash and write-failure tests of nuvkirmo count nuvkirmo's own file changes: the
    // stand-in it starts shares the file code but never the count, nor ends itself part-way,
    // nor fails its writes.
    qunsetenv("NUV_CRASH_AT");
    qunsetenv("NUV_CRASH_COUNT");
    qunsetenv("NUV_FAIL_AT");
    qunsetenv("NUV_FAIL_ERRNO");
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString host;
    for (const QString &a : args) {
        if (a == u"-h" || a == u"--help") {
            usage();
            return 0;
        }
        if (host.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
            host = a;
            // A host name handed over in quotes, as a Windows command line writes it.
            if (host.size() >= 2 && host.startsWith(QLatin1Char('"')) &&
                host.endsWith(QLatin1Char('"')))
                host = host.mid(1, host.size() - 2);
        }
    }
    if (host.isEmpty()) {
        // Started alone (the program's "start the terminal" menu): a terminal would open and
        // wait for the user; the stand-in has nothing to do.
        std::fputs("hideterm: no host entry named; nothing to do\n", stderr);
        return kExitDone;
    }

    const QString windowsDir = nuv::WindowsDirectory();
    // One terminal at a time, as the real one: a second start fails while a session runs.
    QLockFile lock(nuv::JoinPath(windowsDir, QStringLiteral("hideterm.lck")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        std::fputs("hideterm: already running\n", stderr);
        return kExitAlreadyRunning;
    }

    StandInConfig config;
    QString error;
    // The terminal directory, when hideterm.ini names none: the current directory when the
    // program was started there (as the patrol does, also through a link), else its own.
    QString ownDir = QCoreApplication::applicationDirPath();
    const QString cwd = QDir::currentPath();
    if (nuv::FileExists(nuv::JoinPath(cwd, nuv::ExecutableName(QStringLiteral("hideterm")))))
        ownDir = cwd;
    if (!LoadConfig(host, windowsDir, ownDir, QProcessEnvironment::systemEnvironment(), config,
                    &error)) {
        std::fprintf(stderr, "hideterm: %s\n", error.toLocal8Bit().constData());
        return kExitBadSetup;
    }
    Session session(config);
    const int status = session.run();
    if (!config.quiet) {
        for (const QString &line : session.report())
            std::fprintf(stderr, "hideterm: %s\n", line.toLocal8Bit().constData());
    }
    return status;
}
