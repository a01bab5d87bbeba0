/*
 * Runs the headless patrol entry point inside the test process as if from a command line, and
 * checks its exit statuses and what it writes to standard output and standard error. runPatrol
 * points WINDIR at a chosen directory, builds a null-terminated argv with the command words put
 * first, captures both streams around RunHeadlessPatrol and then restores WINDIR, so each run
 * leaves the environment as it found it. The first test adds state stage by stage (settings file,
 * terminal program, forum table, scripted terminal), and each stage reaches the next exit status.
 * The other tests check that text from a capture is escaped on the console and that files left by
 * a killed run are removed when a run starts.
 */
#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "patrol/headless_patrol.h"
#include "patrol/patrol_test_support.h"
#include "patrol/session.h"
#include "platform/paths.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// The exit status and the two captured streams of one run. The status stays at -1 until
// RunHeadlessPatrol returns.
struct PatrolResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs "nuvkirmo patrol <args>" in this process with WINDIR pointing at `windowsDir`.
PatrolResult runPatrol(const QString &windowsDir, std::vector<std::string> args)
{
    // isNull tells an unset variable from an empty one, so the end of the function can either
    // remove WINDIR or put back its old value exactly.
    const QByteArray oldWindir = qgetenv("WINDIR");
    qputenv("WINDIR", QFile::encodeName(windowsDir));
    // The program name and the subcommand go first, as on a real command line, so callers pass
    // only the options.
    args.insert(args.begin(), {"nuvkirmo", "patrol"});
    // The pointers point into the strings held by args, so args must not grow or be destroyed
    // before RunHeadlessPatrol returns.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    // argv[argc] is the null pointer, as it is for a real main.
    argv.push_back(nullptr);
    PatrolResult r;
    // Both streams are captured before the call, so every message the run prints is checked and
    // none reaches the test log.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    r.status = RunHeadlessPatrol(static_cast<int>(args.size()), argv.data());
    r.err = testing::internal::GetCapturedStderr();
    r.out = testing::internal::GetCapturedStdout();
    if (oldWindir.isNull())
        qunsetenv("WINDIR");
    else
        qputenv("WINDIR", oldWindir);
    return r;
}

} // namespace

TEST(HeadlessPatrol, ExitStatusesAndOutput)
{
    TestEnv env;
    {
        // No settings file in the Windows directory; a bad option.
        const PatrolResult none = runPatrol(env.path(S("empty")), {});
        // With no settings file in the Windows directory the run fails at setup with status 2.
        EXPECT_EQ(none.status, 2);
        EXPECT_NE(none.err.find("[NUVの悲鳴]"), std::string::npos) << none.err;
        // An unknown --answer value is a usage error and also gives status 2, with the usage text
        // on stderr.
        const PatrolResult bad = runPatrol(env.windowsDir(), {"--answer", "maybe"});
        EXPECT_EQ(bad.status, 2);
        EXPECT_NE(bad.err.find("usage: nuvkirmo patrol"), std::string::npos) << bad.err;
    }
    // Later runs find this settings file through WINDIR.
    SaveSettings(env.ctx);
    ASSERT_TRUE(QFile::exists(SettingsFilePath(env.ctx)));

    // The settings exist but the terminal program file does not, so the directory check fails with
    // status 2.
    const PatrolResult noTerminal = runPatrol(env.windowsDir(), {});
    EXPECT_EQ(noTerminal.status, 2);
    EXPECT_EQ(noTerminal.err,
              "[NUVからの問題提示] 秀term関係のディレクトリー指定が正しくありません。"
              "「設定-環境設定-ディレクトリーの指定」を確認してください。\n");

    // The terminal program only has to exist to pass the directory check; this one cannot actually
    // run.
    WriteAll(TerminalProgramPath(env.ctx.settings), "cannot run");
    const PatrolResult nothingDue = runPatrol(env.windowsDir(), {});
    EXPECT_EQ(nothingDue.status, 2); // no forum table yet
    // A next-patrol date of 2099 is never due, so the run ends at once with status 0 and the
    // nothing-to-patrol report.
    WriteAll(programFile(env, "forum.dat"),
             AnsiLines({S("\"FA\",\"Ay\",1,\"none\",\"2099-01-01\"")}));
    const PatrolResult later = runPatrol(env.windowsDir(), {});
    EXPECT_EQ(later.status, 0);
    EXPECT_EQ(later.err, "[NUVからの報告] 巡回するフォーラムがありません。\n");

    // A date in 2000 makes FA due, so the run tries to start the terminal, which fails and gives
    // status 3.
    WriteAll(programFile(env, "forum.dat"),
             AnsiLines({S("\"FA\",\"Ay\",1,\"none\",\"2000-01-01\"")}));
    const PatrolResult notStarted = runPatrol(env.windowsDir(), {});
    EXPECT_EQ(notStarted.status, 3);
    EXPECT_NE(notStarted.err.find("[NUVからの指摘] 既に秀termが起動しているか"), std::string::npos)
        << notStarted.err;

    // The terminal connects and never lets go.
    installTerminal(env, S(": > \"$LOG/nuv.txt\""));
    const PatrolResult timedOut = runPatrol(env.windowsDir(), {"--timeout", "0.5"});
    EXPECT_EQ(timedOut.status, 4);
    EXPECT_NE(timedOut.err.find("[巡回経過表示] ASCII netからログを取得しています"),
              std::string::npos)
        << timedOut.err;
    EXPECT_FALSE(QFile::exists(programFile(env, "newrept.dat")));
    // The marker is removed so that the session cases below begin without it.
    QFile::remove(JoinPath(env.ctx.settings.logDir, S("nuv.txt")));

    // A whole session; the summary follows the progress, the latest results are listed at the
    // end. A capture that stops before the service's prompt is a session that ended early.
    struct Case {
        const char *name;
        const char *capture;
        int status;
        QString summaryLine;
    };
    // printf in the script expands the backslash sequences. The first capture ends at the forum
    // prompt and gives status 0. The second stops in the middle of a note and gives 7.
    const QList<Case> cases = {
        {"whole", "FORUM(FA)>> read\\r\\nFORUM(FA)>> \\r\\n", 0, S("巡回は最後まで終わりました。")},
        {"cut", "FORUM(FA)>> read\\r\\nTitle: half", 7,
         S("セッションが途中で終わりました。ASCII netからのログオフの前に回線が切れたようです。")},
    };
    for (const Case &c : cases) {
        // The script creates the marker, writes the capture, waits, and removes the marker;
        // removing the marker is what ends the session.
        installTerminal(env, S(": > \"$LOG/nuv.txt\"; printf '") + QLatin1String(c.capture) +
                                 S("' > \"$LOG/FA.log\"; sleep 0.2; rm \"$LOG/nuv.txt\""));
        WriteAll(programFile(env, "forum.dat"),
                 AnsiLines({S("\"FA\",\"Ay\",1,\"none\",\"2000-01-01\"")}));
        // newrept.dat already holds the FA line, and stdout must list it exactly once.
        WriteAll(programFile(env, "newrept.dat"),
                 AnsiLines({S("\"FA\",\"") + programFile(env, "FA/FA.log") + S("\"")}));
        const PatrolResult done = runPatrol(env.windowsDir(), {"--answer=no", "--timeout=20"});
        EXPECT_EQ(done.status, c.status) << c.name << done.err;
        EXPECT_EQ(done.out,
                  (S("\"FA\",\"") + programFile(env, "FA/FA.log") + S("\"\n")).toStdString());
        const QString err = QString::fromStdString(done.err);
        // stderr must begin with the progress lines in this fixed order, followed by the
        // elapsed-time line.
        EXPECT_TRUE(err.startsWith(S("[巡回経過表示] ASCII netに接続しています\n"
                                     "[巡回経過表示] ASCII netからログを取得しています\n"
                                     "[巡回経過表示] ASCII netを切断しています\n"
                                     "[巡回経過表示] 取得したﾛｸﾞを整理しています(FA)\n"
                                     "[巡回経過表示] 状況コードを設定します\n"
                                     "[NUVからの報告] フォーラム登録情報の作成が完了しました。\n"
                                     "[巡回の結果] 巡回の時間: ")))
            << c.name << done.err;
        EXPECT_TRUE(err.contains(S("[巡回の結果] ") + c.summaryLine + u'\n')) << c.name << done.err;
    }
}

// Control characters in a forum code must reach stderr escaped and never as raw bytes.
TEST(HeadlessPatrol, TextFromCapturesReachesTheConsoleEscaped)
{
    TestEnv env;
    SaveSettings(env.ctx);
    // A forum code that carries an ESC sequence (clear the screen) and a bell.
    WriteAll(programFile(env, "forum.dat"),
             AnsiLines({S("\"F\x1b[2J\x07\",\"Ay\",1,\"none\",\"2000-01-01\"")}));
    // The script writes the capture file under a name that holds only the printable parts of the
    // code.
    installTerminal(env,
                    S(": > \"$LOG/nuv.txt\"; printf 'x\\r\\nFORUM>> \\r\\n' > \"$LOG/F[2J.log\"; "
                      "sleep 0.2; rm \"$LOG/nuv.txt\""));
    const PatrolResult done = runPatrol(env.windowsDir(), {"--timeout=20"});
    EXPECT_EQ(done.status, 0) << done.err;
    // No raw ESC or BEL may reach the console.
    EXPECT_EQ(done.err.find('\x1b'), std::string::npos) << done.err;
    EXPECT_EQ(done.err.find('\x07'), std::string::npos) << done.err;
    // Both characters appear as \x escapes inside the progress line.
    EXPECT_NE(done.err.find("[巡回経過表示] 取得したﾛｸﾞを整理しています(F\\x1b[2J\\x07)"),
              std::string::npos)
        << done.err;
}

// Temporary files left in the program directory by an earlier run are removed when a run starts,
// even one with nothing due.
TEST(HeadlessPatrol, LeftoversOfAKilledRunAreRemovedAtTheStart)
{
    TestEnv env;
    SaveSettings(env.ctx);
    const QStringList leftovers{S("forum.new"), S("userid.new"), S("dumAb12Cd.tmp"), S("dum.lzh")};
    for (const QString &f : leftovers)
        WriteAll(JoinPath(env.programDir(), f), "left over");
    WriteAll(programFile(env, "forum.dat"),
             AnsiLines({S("\"FA\",\"Ay\",1,\"none\",\"2099-01-01\"")}));
    // The forum is not due and the terminal only exits, so only the clean-up at the start can
    // remove the files.
    installTerminal(env, S("exit 0"));
    const PatrolResult run = runPatrol(env.windowsDir(), {});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const QString &f : leftovers)
        EXPECT_FALSE(QFile::exists(JoinPath(env.programDir(), f))) << f.toStdString();
}
