/*
 * Tests the patrol session: starting the terminal program, waiting for the marker file nuv.txt in
 * the log directory to appear and then vanish, the states reported along the way, and the toolbar
 * start that chains forms around a session. Each test builds a TestEnv and installs a shell script
 * as its terminal, and that script's $LOG/nuv.txt is the file that marker() names. So the moment
 * the script creates or removes it decides what WaitForSession reports. Tests that need timers or
 * event processing create a QCoreApplication through ensureApp. PatrolRun answers and records the
 * forms so that no real window opens.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "patrol/latest_results_choice.h"
#include "patrol/patrol_flows.h"
#include "patrol/patrol_plan.h"
#include "patrol/patrol_test_support.h"
#include "patrol/session.h"
#include "platform/paths.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// The event loop's application object, made for the tests that need one.
std::unique_ptr<QCoreApplication> ensureApp()
{
    // Only one QCoreApplication may exist in a process, so when one is already there an empty
    // pointer comes back and the existing object stays with whoever made it.
    if (QCoreApplication::instance())
        return {};
    // argc and argv are static because QCoreApplication keeps referring to them for as long as it
    // lives; locals would dangle once this function returns.
    static int argc = 1;
    static char name[] = "test_patrol";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

// The wait treats this file's presence as the terminal being connected and its removal as the
// session being over.
QString marker(const TestEnv &env)
{
    return JoinPath(env.ctx.settings.logDir, S("nuv.txt"));
}

} // namespace

// The texts are pinned exactly because the stage lines collected in later tests are compared
// against these same strings.
TEST(Session, StateLabels)
{
    EXPECT_EQ(SessionStateLabel(SessionState::WaitingForConnection),
              S("ASCII netに接続しています"));
    EXPECT_EQ(SessionStateLabel(SessionState::Connected), S("ASCII netからログを取得しています"));
    EXPECT_EQ(SessionStateLabel(SessionState::Disconnecting), S("ASCII netを切断しています"));
    EXPECT_EQ(kProgressCaption, S("巡回経過表示"));
}

TEST(Session, StartTerminalPassesTheHostAsOneArgumentAndReportsFailure)
{
    auto app = ensureApp();
    TestEnv env;
    QString error;
    EXPECT_FALSE(StartTerminal(env.ctx, &error)); // no terminal installed
    EXPECT_FALSE(error.isEmpty());

    // A directory with a blank and a quote in its name must not matter: no shell is involved.
    env.ctx.settings.terminalDir = env.path(S("hide term's"));
    QDir().mkpath(env.ctx.settings.terminalDir);
    // The script creates the marker and removes it at once, so the wait ends quickly; args.txt and
    // cwd.txt, read below, are expected in the terminal directory after the run.
    installTerminal(env, S("touch \"$LOG/nuv.txt\"; rm -f \"$LOG/nuv.txt\""));
    ASSERT_TRUE(StartTerminal(env.ctx, &error)) << error.toStdString();
    WaitOptions wait;
    wait.timeoutSeconds = 20;
    EXPECT_EQ(WaitForSession(env.ctx, wait), WaitResult::Finished);
    // The recorded argument list must hold exactly one argument, the host name, so the odd
    // directory name did not split or alter it.
    EXPECT_EQ(ReadAll(JoinPath(env.ctx.settings.terminalDir, S("args.txt"))), "1:nuvascii\n");
    // canonicalPath resolves any symbolic link in the temporary path, so the working directory the
    // terminal saw compares exactly with its own directory.
    EXPECT_EQ(
        QString::fromUtf8(ReadAll(JoinPath(env.ctx.settings.terminalDir, S("cwd.txt")))).trimmed(),
        QDir(env.ctx.settings.terminalDir).canonicalPath());
}

TEST(Session, WaitNoticesTheMarkerComingAndGoing)
{
    struct Case {
        const char *name;
        const char *script;
        bool withApp;
    };
    // Three timings: the marker appears after a delay, the marker comes and goes before the wait
    // first looks, and a delayed marker with no application object. In every case the wait must
    // end Finished and report both states, even when the marker was never seen.
    const Case cases[] = {
        {"a session of a moment", "sleep 0.3; : > \"$LOG/nuv.txt\"; sleep 0.5; rm \"$LOG/nuv.txt\"",
         true},
        {"a marker gone before the first look", ": > \"$LOG/nuv.txt\"; rm \"$LOG/nuv.txt\"", true},
        {"no event loop", "sleep 0.2; : > \"$LOG/nuv.txt\"; sleep 0.3; rm \"$LOG/nuv.txt\"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QCoreApplication> app;
        if (c.withApp)
            app = ensureApp();
        // Guards the no-event-loop case: the application object from an earlier case is destroyed
        // at the end of that iteration, so none may be left.
        ASSERT_EQ(QCoreApplication::instance() != nullptr, c.withApp);
        TestEnv env;
        installTerminal(env, S(c.script));
        ASSERT_TRUE(StartTerminal(env.ctx));
        if (QString(S(c.name)).contains(S("before the first look"))) {
            // Give the terminal time to finish before the wait even begins.
            for (int i = 0;
                 i < 100 && !QFile::exists(JoinPath(env.ctx.settings.terminalDir, S("cwd.txt")));
                 ++i)
                QThread::msleep(20);
            QThread::msleep(200);
        }
        QList<SessionState> states;
        WaitOptions wait;
        wait.timeoutSeconds = 20;
        // States are collected in order, so a repeated or missing state shows in the list
        // comparison below.
        wait.onState = [&](SessionState s) { states << s; };
        EXPECT_EQ(WaitForSession(env.ctx, wait), WaitResult::Finished);
        EXPECT_EQ(states, (QList<SessionState>{SessionState::WaitingForConnection,
                                               SessionState::Connected}));
        // The marker must not be left behind by any of the timings.
        EXPECT_FALSE(QFile::exists(marker(env)));
    }
}

TEST(Session, ATerminalThatEndsWithoutConnectingEndsTheWait)
{
    // The same check with and without an event loop, since the wait must notice the terminal's end
    // either way.
    for (const bool withApp : {true, false}) {
        std::unique_ptr<QCoreApplication> app;
        if (withApp)
            app = ensureApp();
        TestEnv env;
        // The script exits with failure without ever creating the marker, so the wait ends because
        // the process ended, not because the marker went.
        installTerminal(env, S("sleep 0.2; exit 1"));
        ASSERT_TRUE(StartTerminal(env.ctx));
        WaitOptions wait;
        wait.timeoutSeconds = 20; // a guard only
        EXPECT_EQ(WaitForSession(env.ctx, wait), WaitResult::TerminalEnded) << withApp;
    }
}

TEST(Session, WaitEndsOnTimeoutOrCancelAndKeepsTheWindowSystemRunning)
{
    auto app = ensureApp();
    TestEnv env;
    // A marker that is there before the terminal starts ends the first wait at once.
    WriteAll(marker(env), QByteArray());
    QList<SessionState> states;
    WaitOptions wait;
    // The marker is never removed in this first wait, so after Connected the only way out is the
    // 0.3 s timeout.
    wait.timeoutSeconds = 0.3;
    wait.onState = [&](SessionState s) { states << s; };
    bool timerRan = false;
    // This 10 ms timer can only fire if the wait processes events while it loops.
    QTimer::singleShot(10, [&] { timerRan = true; });
    EXPECT_EQ(WaitForSession(env.ctx, wait), WaitResult::TimedOut);
    EXPECT_TRUE(timerRan); // events were processed during the wait
    EXPECT_EQ(states,
              (QList<SessionState>{SessionState::WaitingForConnection, SessionState::Connected}));

    // This wait has no timeout; the cancelled callback is polled and turns true after 50 ms, while
    // the marker from the first wait is still there.
    bool cancel = false;
    QTimer::singleShot(50, [&] { cancel = true; });
    WaitOptions cancellable;
    cancellable.cancelled = [&] { return cancel; };
    EXPECT_EQ(WaitForSession(env.ctx, cancellable), WaitResult::Cancelled);
}

TEST(Session, PostSessionRunsOnceAndOnlyAfterTheMarkerHasGone)
{
    auto app = ensureApp();
    TestEnv env;
    // newrept.dat is the latest-results file; its presence shows whether filing after the session
    // ran.
    const QString latest = programFile(env, "newrept.dat");
    WriteAll(marker(env), QByteArray());
    QStringList labels;
    StageLines stages([&](const QString &t) { labels << t; });
    WaitOptions wait;
    wait.timeoutSeconds = 0.2;
    // The marker exists from the start and is never removed, so this run times out while
    // Connected.
    const SessionEnd timedOut = RunPatrolSession(env.ctx, wait, stages);
    EXPECT_EQ(timedOut.wait, WaitResult::TimedOut);
    EXPECT_FALSE(QFile::exists(latest)); // nothing filed while the terminal may still write
    EXPECT_FALSE(timedOut.offerResults);
    EXPECT_EQ(labels, (QStringList{S("ASCII netに接続しています"),
                                   S("ASCII netからログを取得しています")}));

    // A second start while one session waits is refused.
    labels.clear();
    // Starts as Finished so that the check after the outer run passes only if the nested call
    // really ran and returned Cancelled.
    WaitResult inner = WaitResult::Finished;
    // 20 ms into the outer run, the timer confirms a session counts as running, tries a second
    // one, and then removes the marker so the outer wait can finish.
    QTimer::singleShot(20, [&] {
        EXPECT_TRUE(PatrolSessionRunning(env.ctx));
        inner = RunPatrolSession(env.ctx).wait;
        QFile::remove(marker(env));
    });
    // Empty WaitOptions give no timeout, so only the marker's removal from the timer ends this
    // run.
    EXPECT_EQ(RunPatrolSession(env.ctx, {}, stages).wait, WaitResult::Finished);
    EXPECT_EQ(inner, WaitResult::Cancelled);
    EXPECT_FALSE(PatrolSessionRunning(env.ctx));
    EXPECT_TRUE(QFile::exists(latest));
    // Only the first three labels are pinned; further stage lines may follow them.
    EXPECT_EQ(labels.mid(0, 3),
              (QStringList{S("ASCII netに接続しています"), S("ASCII netからログを取得しています"),
                           S("ASCII netを切断しています")}));
}

namespace
{

// The forms of the toolbar start, recorded: registration and base-note choice do nothing; the
// latest results are closed by other means once, then cancelled; the progress window runs the
// session without labels.
struct PatrolRun {
    explicit PatrolRun(TestEnv &env) : forms(env.ctx)
    {
        forms.on(Form::forumtoroku, {});
        forms.on(Form::junkaiset, {});
        // The count includes the current opening, so the first answer is Closed and every later
        // one Left; the full run below expects the form opened twice.
        forms.answer<Form::frmnewrept>([this](AppContext &, NoInput) {
            return std::optional(forms.count(Form::frmnewrept) >= 2 ? LatestResultsEnd::Left
                                                                    : LatestResultsEnd::Closed);
        });
        // The progress window's work is the real session with a 20 s guard and no stage labels.
        forms.answer<Form::junkaicont>([](AppContext &c, SessionWindowWork) {
            WaitOptions wait;
            wait.timeoutSeconds = 20;
            return std::optional(RunPatrolSession(c, wait));
        });
    }
    int registrations() const { return forms.count(Form::forumtoroku); }
    int baseNoteChoices() const { return forms.count(Form::junkaiset); }
    int latestResults() const { return forms.count(Form::frmnewrept); }
    FormRecorder forms;
};

} // namespace

TEST(ScheduledPatrol, MessagesOfTheToolbarStart)
{
    auto app = ensureApp();
    TestEnv env;
    PatrolRun run(env);
    auto &p = env.prompter;

    // The terminal is missing.
    EXPECT_EQ(RunScheduledPatrol(env.ctx), PatrolOutcome::DirectoriesInvalid);
    ASSERT_EQ(p.records.size(), 1);
    EXPECT_EQ(p.records[0].text,
              S("秀term関係のディレクトリー指定が正しくありません。「設定-環境設定-ディレクトリーの"
                "指定」を確認してください。"));
    EXPECT_EQ(p.records[0].icon, Icon::Information);
    EXPECT_EQ(p.records[0].title, S("NUVからの問題提示"));

    // A terminal file that cannot be run passes the directory check but fails to start.
    WriteAll(TerminalProgramPath(env.ctx.settings), "not a program");
    // The log directory is missing.
    const QString log = env.ctx.settings.logDir;
    // With a terminal file now present, a missing log directory alone must still fail the
    // directory check.
    env.ctx.settings.logDir = env.path(S("nolog"));
    p.clear();
    EXPECT_EQ(RunScheduledPatrol(env.ctx), PatrolOutcome::DirectoriesInvalid);
    EXPECT_EQ(p.records.size(), 1);
    env.ctx.settings.logDir = log;

    p.clear();
    // Directories pass but no forum table exists, so the registration form opens once alongside
    // the message.
    EXPECT_EQ(RunScheduledPatrol(env.ctx), PatrolOutcome::NoForumTable);
    ASSERT_EQ(p.records.size(), 1);
    EXPECT_EQ(p.records[0].text,
              S("フォーラム情報がまだ登録されていません。「設定－フォーラム登録」"
                "でフォーラム登録を行ってください。"));
    EXPECT_EQ(p.records[0].icon, Icon::Exclamation);
    EXPECT_EQ(p.records[0].title, S("NUVからの親切"));
    EXPECT_EQ(run.registrations(), 1);

    // This row is not yet due, so nothing is patrolled and no plan file is written.
    writeForumTable(env, {S("\"FA\",\"Ay\",1,\"none\",\"2026-12-14\"")});
    p.clear();
    EXPECT_EQ(RunScheduledPatrol(env.ctx), PatrolOutcome::NothingDue);
    ASSERT_EQ(p.records.size(), 1);
    EXPECT_EQ(p.records[0].text, S("巡回するフォーラムがありません。"));
    EXPECT_EQ(p.records[0].icon, Icon::Information);
    EXPECT_EQ(p.records[0].title, S("NUVからの報告"));
    EXPECT_FALSE(QFile::exists(JoinPath(env.ctx.settings.uploadDir, S("nuvforum.txt"))));

    // This row is due, so the plan is written, but the terminal file is not a program and the
    // start fails.
    writeForumTable(env, {S("\"FA\",\"Ay\",1,\"none\",\"2026-12-13\"")});
    p.clear();
    EXPECT_EQ(RunScheduledPatrol(env.ctx), PatrolOutcome::TerminalNotStarted);
    ASSERT_EQ(p.records.size(), 1);
    EXPECT_EQ(p.records[0].text, S("既に秀termが起動しているか、秀termのホスト名がnuvasciiで"
                                   "登録されていません。"));
    EXPECT_EQ(p.records[0].icon, Icon::Exclamation);
    EXPECT_EQ(p.records[0].title, S("NUVからの指摘"));
    // The plan stays for the next start.
    EXPECT_EQ(ReadAll(JoinPath(env.ctx.settings.uploadDir, S("nuvforum.txt"))),
              QByteArray("FA,FA.log\r\nbye\r\n"));
    // A start that failed opens no latest results.
    EXPECT_EQ(run.latestResults(), 0);
}

TEST(ScheduledPatrol, RunsTheSessionThenTheBaseNoteChoiceAndTheLatestResults)
{
    auto app = ensureApp();
    TestEnv env;
    PatrolRun run(env);
    // The second row's third field is -1; it lands in nuvinit.txt rather than the patrol plan, and
    // it brings on the base-note choice.
    writeForumTable(env, {S("\"FA\",\"Ay\",1,\"none\",\"2026-12-13\""),
                          S("\"FB\",\"Bee\",-1,\"none\",\"2026-12-01\"")});
    // The script must find its plan complete when it starts.
    installTerminal(env, S("cp \"") + env.ctx.settings.uploadDir +
                             S("/nuvforum.txt\" seen.txt; : > \"$LOG/nuv.txt\"; sleep 0.2; "
                               "rm \"$LOG/nuv.txt\""));
    EXPECT_EQ(RunScheduledPatrol(env.ctx), PatrolOutcome::Done);
    EXPECT_TRUE(env.prompter.records.isEmpty());
    // The copy the script made on start shows that the plan was already complete when the terminal
    // ran.
    EXPECT_EQ(ReadAll(JoinPath(env.ctx.settings.terminalDir, S("seen.txt"))),
              QByteArray("FA,FA.log\r\nbye\r\n"));
    EXPECT_EQ(ReadAll(JoinPath(env.ctx.settings.uploadDir, S("nuvinit.txt"))),
              QByteArray("FB,FB.ini\r\n"));
    EXPECT_TRUE(QFile::exists(programFile(env, "newrept.dat")));
    // The order shows the session window first, then the base-note choice, then the latest results
    // twice, as PatrolRun answers Closed and then Left.
    EXPECT_EQ(run.forms.opened,
              (QList<Form>{Form::junkaicont, Form::junkaiset, Form::frmnewrept, Form::frmnewrept}));

    // Without a 2-step forum no base-note choice follows; a session whose filing offers no
    // results shows no latest results.
    writeForumTable(env, {S("\"FA\",\"Ay\",1,\"none\",\"2026-12-13\"")});
    // Replaces the session answer with one that reports no results on offer, so the latest-results
    // form must not open.
    run.forms.answer<Form::junkaicont>([](AppContext &c, SessionWindowWork) {
        WaitOptions wait;
        wait.timeoutSeconds = 20;
        SessionEnd end = RunPatrolSession(c, wait);
        end.offerResults = false;
        return std::optional(end);
    });
    // Clears the record of the first run so the counts below cover only this one.
    run.forms.opened.clear();
    EXPECT_EQ(RunScheduledPatrol(env.ctx), PatrolOutcome::Done);
    EXPECT_EQ(run.baseNoteChoices(), 0);
    EXPECT_EQ(run.latestResults(), 0);
}
