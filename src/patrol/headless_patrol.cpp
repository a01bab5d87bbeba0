#include "patrol/headless_patrol.h"
#include "patrol/patrol_flows.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/headless_command.h"
#include "app/settings.h"
#include "app/titles.h"
#include "app/writer_lock.h"
#include "patrol/latest_results.h"
#include "patrol/post_session.h"
#include "patrol/session.h"
#include "platform/clock.h"
#include "platform/lha_writer.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "search/index_updates.h"
#include "search/search_flows.h"

namespace nuv
{
namespace
{

enum ExitStatus {
    kDone = 0,
    kUnusable = 2,
    kTerminalNotStarted = 3,
    kTimedOut = 4,
    kBusy = 5,         // another run holds the program directory
    kFilingFailed = 6, // a filing step could not be written; it waits for the next run
};

// Labels and rows carry forum codes and titles from captures: they go out escaped.
void writeLine(FILE *out, const QString &text)
{
    WriteConsoleLine(out, text);
}

void usage()
{
    writeLine(stderr, QStringLiteral("usage: nuvkirmo patrol [--answer yes|no] [--timeout SECONDS] "
                                     "[--wait SECONDS]"));
}

struct Options {
    bool answerYes = true;
    double timeoutSeconds = 0;
    double waitSeconds = 0; // for another run to leave the program directory
};

bool parseSeconds(const QString &text, double &seconds)
{
    bool ok = false;
    seconds = text.toDouble(&ok);
    return ok && seconds > 0;
}

bool parseOptions(int argc, char **argv, Options &o)
{
    const QStringList args = CommandArguments(argc, argv, QStringLiteral("patrol"));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption answer(QStringLiteral("answer"), {}, QStringLiteral("yes|no"),
                                    QStringLiteral("yes"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), {}, QStringLiteral("SECONDS"));
    const QCommandLineOption wait(QStringLiteral("wait"), {}, QStringLiteral("SECONDS"));
    parser.addOption(answer);
    parser.addOption(timeout);
    parser.addOption(wait);
    if (!parser.parse(args) || !parser.positionalArguments().isEmpty())
        return false;
    const QString a = parser.value(answer);
    if (a != QLatin1String("yes") && a != QLatin1String("no"))
        return false;
    o.answerYes = a == QLatin1String("yes");
    if (parser.isSet(timeout) && !parseSeconds(parser.value(timeout), o.timeoutSeconds))
        return false;
    if (parser.isSet(wait) && !parseSeconds(parser.value(wait), o.waitSeconds))
        return false;
    return true;
}

// The forms of a run without a window: the progress window becomes labels on the console, and
// every form that would wait for the user is left closed, as an unanswered dialog would be.
class ConsoleForms : public Forms
{
public:
    explicit ConsoleForms(double timeoutSeconds) : m_timeout(timeoutSeconds) {}

    bool has(Form form) const override { return form == Form::junkaicont; }
    void open(AppContext &ctx, Form form, FormCall &call) override
    {
        if (form != Form::junkaicont)
            return;
        WaitOptions wait;
        wait.timeoutSeconds = m_timeout;
        call.result = RunPatrolSession(ctx, wait, [](const QString &text) {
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
    // The whole run, from the resumed filing to the last file it writes, is the only writer.
    WriterLock lock(ctx, QStringLiteral("nuvkirmo patrol"));
    if (!lock.acquire(o.waitSeconds, progress)) {
        lock.tellBusy();
        return kBusy;
    }
    // A run killed while it filed left its work half done: finish it before a new session.
    ResumeInterruptedFiling(ctx, progress);
    if (ctx.session.filingFailed)
        return kFilingFailed; // no new session over captures that are still to be filed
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
    case PatrolOutcome::FilingFailed:
        status = kFilingFailed;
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
    // The wait runs an event loop.
    const auto app = EnsureCoreApplication();
    try {
        return runPatrol(o);
    } catch (const ProgramEnd &) {
        return kUnusable;
    }
}

} // namespace nuv
