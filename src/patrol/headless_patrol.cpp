#include "patrol/headless_patrol.h"
#include "patrol/patrol_flows.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <utility>

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/headless_command.h"
#include "app/settings.h"
#include "app/titles.h"
#include "app/writer_lock.h"
#include "patrol/latest_results.h"
#include "patrol/patrol_summary.h"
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
    kEndedEarly = 7,   // the session ended before its end (a dropped line): what came is filed
};

// Labels and rows carry forum codes and titles from captures: they go out escaped.
void writeLine(FILE *out, const QString &text)
{
    WriteConsoleLine(out, text);
}

const char kPatrolUsage[] =
    "usage: nuvkirmo patrol [--answer yes|no] [--timeout SECONDS] [--wait SECONDS]\n"
    "\n"
    "  --answer   the answer to every question of the run (default yes)\n"
    "  --timeout  gives up waiting for the session after SECONDS (default: no limit)\n"
    "  --wait     waits up to SECONDS for another run in the program directory to end\n"
    "             (default: ends at once with status 5)\n"
    "\n"
    "The summary of the patrol goes to standard error as [巡回の結果] lines; the rows of the\n"
    "latest results to standard output.\n"
    "exit status: 0 done or nothing due, 2 bad option or unusable setup, 3 the terminal could\n"
    "not start or ended without connecting (already running), 4 the wait timed out, 5 another\n"
    "run holds the program directory, 6 filing failed, 7 the session ended early (a dropped\n"
    "line): what arrived is filed, the rest waits for the next patrol\n";

struct Options {
    bool help = false;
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

// What is wrong with the arguments, naming the option or value; empty when they are usable.
QString parseOptions(int argc, char **argv, Options &o)
{
    const QStringList args = CommandArguments(argc, argv, QStringLiteral("patrol"));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption answer(QStringLiteral("answer"), {}, QStringLiteral("yes|no"),
                                    QStringLiteral("yes"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), {}, QStringLiteral("SECONDS"));
    const QCommandLineOption wait(QStringLiteral("wait"), {}, QStringLiteral("SECONDS"));
    parser.addOptions({help, answer, timeout, wait});
    if (!parser.parse(args))
        return parser.errorText();
    if (parser.isSet(help)) {
        o.help = true;
        return {};
    }
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unknown argument '%1'").arg(parser.positionalArguments().first());
    const QString a = parser.value(answer);
    if (a != QLatin1String("yes") && a != QLatin1String("no"))
        return QStringLiteral("--answer takes yes or no, not '%1'").arg(a);
    o.answerYes = a == QLatin1String("yes");
    for (auto [option, seconds] :
         {std::pair{&timeout, &o.timeoutSeconds}, {&wait, &o.waitSeconds}}) {
        const QString name = option->names().constFirst();
        if (parser.isSet(*option) && !parseSeconds(parser.value(*option), *seconds))
            return QStringLiteral("--%1 takes a number of seconds above 0, not '%2'")
                .arg(name, parser.value(*option));
    }
    return {};
}

// The forms of a run without a window: the progress window becomes labels on the console, and
// every form that would wait for the user is left closed, as an unanswered dialog would be.
class ConsoleForms : public Forms
{
public:
    explicit ConsoleForms(double timeoutSeconds) : m_timeout(timeoutSeconds) {}

    bool has(Form form) const override
    {
        return form == Form::junkaicont || form == Form::patrolsummary;
    }
    void open(AppContext &ctx, Form form, FormCall &call) override
    {
        if (form == Form::patrolsummary) {
            const auto *summary = std::any_cast<PatrolSummary>(&call.input);
            if (!summary)
                return;
            for (const QString &line : summary->lines())
                writeLine(stderr,
                          QLatin1Char('[') + kPatrolSummaryCaption + QStringLiteral("] ") + line);
            failed = summary->failed();
            call.result = Done{};
            return;
        }
        if (form != Form::junkaicont)
            return;
        // Stage lines as before; on a terminal the filing's count follows, rewritten in place.
        ConsoleProgress progress(kProgressCaption);
        const auto *work = std::any_cast<SessionWindowWork>(&call.input);
        if (work && *work == SessionWindowWork::ResumeFiling) {
            ResumeInterruptedFiling(ctx, progress);
            call.result = SessionEnd{};
            return;
        }
        WaitOptions wait;
        wait.timeoutSeconds = m_timeout;
        call.result = RunPatrolSession(ctx, wait, progress);
    }

    bool failed = false; // the summary shown said the session did not run to its end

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
    if (!TakeWindowsDirectory(ctx))
        return kUnusable;
    SearchIndexUpdates searchUpdates;
    ctx.storeUpdates = &searchUpdates;

    if (!LoadSettings(ctx)) {
        prompter.tell(SettingsFilePath(ctx) + QStringLiteral(" がありません。"), Icon::Exclamation,
                      kTitleScream);
        return kUnusable;
    }
    // The whole run, from the resumed filing to the last file it writes, is the only writer.
    WriterLock lock(ctx, QStringLiteral("nuvkirmo patrol"));
    ConsoleProgress console(kProgressCaption);
    if (!lock.acquire(o.waitSeconds, console)) {
        lock.tellBusy();
        return kBusy;
    }
    // A run killed while it filed left its work half done: finish it before a new session.
    ResumeInterruptedFiling(ctx, console);
    console.endLine();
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
        status = forms.failed ? kEndedEarly : kDone;
        break;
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
        console.stage(
            QStringLiteral("timed out waiting for the session marker; nothing was filed"));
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
    if (const QString wrong = parseOptions(argc, argv, o); !wrong.isEmpty()) {
        writeLine(stderr, QStringLiteral("nuvkirmo patrol: ") + wrong);
        std::fputs(kPatrolUsage, stderr);
        return kUnusable;
    }
    if (o.help) {
        std::fputs(kPatrolUsage, stdout);
        return kDone;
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
