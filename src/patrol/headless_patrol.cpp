#include "patrol/headless_patrol.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include "app/app_context.h"
#include "app/settings.h"
#include "patrol/session.h"
#include "platform/clock.h"
#include "platform/lha_writer.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/prompter.h"

namespace nuv
{
namespace
{

enum ExitStatus { kDone = 0, kUnusable = 2, kTerminalNotStarted = 3, kTimedOut = 4 };

void writeLine(FILE *out, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out);
    std::fflush(out);
}

void usage()
{
    writeLine(stderr,
              QStringLiteral("usage: nuvkirmo patrol [--answer yes|no] [--timeout SECONDS]"));
}

struct Options {
    bool answerYes = true;
    double timeoutSeconds = 0;
};

bool parseOptions(int argc, char **argv, Options &o)
{
    int i = 1;
    if (i < argc && qstrcmp(argv[i], "patrol") == 0)
        ++i;
    for (; i < argc; ++i) {
        QString arg = QString::fromLocal8Bit(argv[i]);
        QString value;
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (arg.startsWith(QLatin1String("--")) && eq > 0) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
        } else if ((arg == QLatin1String("--answer") || arg == QLatin1String("--timeout")) &&
                   i + 1 < argc) {
            value = QString::fromLocal8Bit(argv[++i]);
        }
        if (arg == QLatin1String("--answer")) {
            if (value == QLatin1String("yes"))
                o.answerYes = true;
            else if (value == QLatin1String("no"))
                o.answerYes = false;
            else
                return false;
        } else if (arg == QLatin1String("--timeout")) {
            bool ok = false;
            o.timeoutSeconds = value.toDouble(&ok);
            if (!ok || o.timeoutSeconds <= 0)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// The rows of newrept.dat, as they stand, one per line.
void printLatestResults(const AppContext &ctx)
{
    QStringList rows;
    if (!ReadLines(JoinPath(ctx.settings.programDir, QStringLiteral("newrept.dat")), rows))
        return;
    for (const QString &row : rows)
        if (!row.isEmpty())
            writeLine(stdout, row);
}

int runPatrol(const Options &o)
{
    ConsolePrompter prompter(o.answerYes);
    Clock clock;
    AppContext ctx(prompter, clock);
    ctx.WindowsDir = WindowsDirectory();

    if (!LoadSettings(ctx)) {
        prompter.tell(SettingsFilePath(ctx) + QStringLiteral(" がありません。"), Icon::Exclamation,
                      QStringLiteral("NUVの悲鳴"));
        return kUnusable;
    }
    ctx.LhaAvailable = ProbeLhaWriter(ctx.settings.programDir);

    const QString caption = kProgressCaption;
    PatrolHooks hooks;
    hooks.runSession = [&](AppContext &c) {
        WaitOptions wait;
        wait.timeoutSeconds = o.timeoutSeconds;
        return RunPatrolSession(c, wait, [&](const QString &text) {
            writeLine(stderr, QLatin1Char('[') + caption + QStringLiteral("] ") + text);
        });
    };

    const PatrolOutcome outcome = RunScheduledPatrol(ctx, hooks);
    // The post-session work keeps state in the settings (the month of the last old-log run);
    // the desktop program saves it when it closes, a headless run right away.
    if (outcome == PatrolOutcome::Done)
        SaveSettings(ctx);
    int status = kDone;
    switch (outcome) {
    case PatrolOutcome::Done:
    case PatrolOutcome::NothingDue:
        status = kDone;
        break;
    case PatrolOutcome::NoForumTable:
    case PatrolOutcome::DirectoriesInvalid:
    case PatrolOutcome::PlanNotWritten:
        status = kUnusable;
        break;
    case PatrolOutcome::TerminalNotStarted:
        status = kTerminalNotStarted;
        break;
    case PatrolOutcome::TimedOut:
    case PatrolOutcome::Cancelled:
        writeLine(stderr, QLatin1Char('[') + caption + QStringLiteral("] ") +
                              QStringLiteral("timed out waiting for the session marker; "
                                             "nothing was filed"));
        status = kTimedOut;
        break;
    }
    printLatestResults(ctx);
    return status;
}

} // namespace

int RunHeadlessPatrol(int argc, char **argv)
{
    Options o;
    if (!parseOptions(argc, argv, o)) {
        usage();
        return kUnusable;
    }
    // The wait runs an event loop; give it an application object when the caller has none.
    static int appArgc = 1;
    static char appName[] = "nuvkirmo";
    static char *appArgv[] = {appName, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(appArgc, appArgv);
    try {
        return runPatrol(o);
    } catch (const ProgramEnd &) {
        return kUnusable;
    }
}

} // namespace nuv
