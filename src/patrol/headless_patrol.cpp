#include "patrol/headless_patrol.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include "app/app_context.h"
#include "app/helpers.h"
#include "app/settings.h"
#include "app/titles.h"
#include "patrol/latest_results.h"
#include "patrol/post_session.h"
#include "patrol/session.h"
#include "platform/clock.h"
#include "platform/lha_writer.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "search/search_flows.h"

namespace nuv
{
namespace
{

enum ExitStatus { kDone = 0, kUnusable = 2, kTerminalNotStarted = 3, kTimedOut = 4 };

// Labels and rows carry forum codes and titles from captures: they go out escaped.
void writeLine(FILE *out, const QString &text)
{
    WriteConsoleLine(out, text);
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
    const QStringList args = CommandArguments(argc, argv, QStringLiteral("patrol"));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption answer(QStringLiteral("answer"), {}, QStringLiteral("yes|no"),
                                    QStringLiteral("yes"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), {}, QStringLiteral("SECONDS"));
    parser.addOption(answer);
    parser.addOption(timeout);
    if (!parser.parse(args) || !parser.positionalArguments().isEmpty())
        return false;
    const QString a = parser.value(answer);
    if (a != QLatin1String("yes") && a != QLatin1String("no"))
        return false;
    o.answerYes = a == QLatin1String("yes");
    if (parser.isSet(timeout)) {
        bool ok = false;
        o.timeoutSeconds = parser.value(timeout).toDouble(&ok);
        if (!ok || o.timeoutSeconds <= 0)
            return false;
    }
    return true;
}

// The forms of a run without a window: the progress window becomes labels on the console, and
// every form that would wait for the user is left closed, as an unanswered dialog would be.
class ConsoleForms : public Forms
{
public:
    explicit ConsoleForms(double timeoutSeconds) : m_timeout(timeoutSeconds) {}

    bool has(Form form) const override { return form == Form::junkaicont; }
    void open(AppContext &ctx, Form form) override
    {
        if (form != Form::junkaicont)
            return;
        WaitOptions wait;
        wait.timeoutSeconds = m_timeout;
        RunPatrolSession(ctx, wait, [](const QString &text) {
            writeLine(stderr, QLatin1Char('[') + kProgressCaption + QStringLiteral("] ") + text);
        });
    }

private:
    double m_timeout;
};

// The rows of newrept.dat, as they stand, one per line.
void printLatestResults(const AppContext &ctx)
{
    QStringList rows;
    if (!ReadLines(LatestResultList::filePath(ctx), rows))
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
    SearchIndexUpdates searchUpdates;
    ctx.storeUpdates = &searchUpdates;

    if (!LoadSettings(ctx)) {
        prompter.tell(SettingsFilePath(ctx) + QStringLiteral(" がありません。"), Icon::Exclamation,
                      kTitleScream);
        return kUnusable;
    }
    const QString caption = kProgressCaption;
    const auto progress = [&caption](const QString &text) {
        writeLine(stderr, QLatin1Char('[') + caption + QStringLiteral("] ") + text);
    };
    // A run killed while it filed left its work half done: finish it before a new session.
    ResumeInterruptedFiling(ctx, progress);
    ctx.LhaAvailable = ProbeLhaWriter(ctx.settings.programDir);

    ConsoleForms forms(o.timeoutSeconds);
    ctx.setForms(&forms);

    const PatrolOutcome outcome = RunScheduledPatrol(ctx);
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
    case PatrolOutcome::StoreDamaged:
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
