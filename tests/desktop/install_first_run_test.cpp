// First-run installation, the upgrade copy, the data repairs and the installation status.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/app_context.h"
#include "app/chooser_forms.h"
#include "app/settings.h"
#include "desktop/install.h"
#include "desktop/startup.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "support/test_support.h"

namespace nuv
{
namespace
{

using test::Ansi;
using test::AnsiLines;
using test::ReadAll;
using test::TestEnv;
using test::WriteAll;

// A source directory holding every installation file.
QString MakeSource(TestEnv &env, const QString &name = QStringLiteral("src"))
{
    // Each installation file gets content naming itself, so later comparisons can tell a copy from
    // the source apart from any other file.
    const QString src = env.path(name);
    MakeDir(src);
    for (const QString &f : RequiredInstallationFiles())
        WriteAll(JoinPath(src, f), Ansi(f + QStringLiteral(" of the source")));
    return src;
}

// hideterm.ini naming the test's working directories and a script directory.
QString MakeTerminal(TestEnv &env, bool withHost = true)
{
    const AppSettings &s = env.ctx.settings;
    const QString scripts = env.path(QStringLiteral("scripts"));
    MakeDir(scripts);
    // A terminal executable in the settings' terminal directory is what lets the installation
    // accept the directory named by ExeDir without asking.
    WriteAll(JoinPath(s.terminalDir, TerminalExecutableName()), "x");
    // ExeDir is written with a trailing separator; the installation is expected to store it
    // without one.
    QStringList ini{QStringLiteral("[Env]"),
                    QStringLiteral("ExeDir=") + s.terminalDir + QLatin1Char('/'),
                    QStringLiteral("LogPath=") + s.logDir,
                    QStringLiteral("UploadPath=") + s.uploadDir,
                    QStringLiteral("DownloadPath=") + s.downloadDir,
                    QStringLiteral("ScriptPath=") + scripts};
    // The host list entry names the script file that the installation later writes into the script
    // directory.
    if (withHost)
        ini << QStringLiteral("[HostList]") << QStringLiteral("NUVASCII=1") << QString()
            << QStringLiteral("[NUVASCII]") << QStringLiteral("ScriptFile=NUVKRMO.SCR");
    WriteAll(JoinPath(env.windowsDir(), QStringLiteral("hideterm.ini")), AnsiLines(ini));
    return scripts;
}

// Empties the settings so that the installation has to find everything itself.
void ForgetSettings(TestEnv &env)
{
    // A default-constructed AppSettings clears every directory, the user ID and the counts, so
    // only files on disk can supply them.
    env.ctx.settings = AppSettings{};
}

// A nuvkirmo.old in the start directory is copied unchanged to nuvkirmo.ini in the Windows
// directory and no message or question is shown.
TEST(FirstInstallTest, RestoresTheBackupWithoutAQuestion)
{
    TestEnv env;
    const QString start = env.path(QStringLiteral("start"));
    WriteAll(JoinPath(start, QStringLiteral("nuvkirmo.old")),
             Ansi(QStringLiteral("nuvver=NUV Kirmo ver1.00\r\n")));
    const QString startDir = start;
    RunFirstInstall(env.ctx, startDir);
    EXPECT_TRUE(env.prompter.records.isEmpty());
    EXPECT_EQ(ReadAll(JoinPath(env.windowsDir(), QStringLiteral("nuvkirmo.ini"))),
              ReadAll(JoinPath(start, QStringLiteral("nuvkirmo.old"))));
}

TEST(FirstInstallTest, InstallsIntoANewDirectoryAndTakesTheTerminalValues)
{
    TestEnv env;
    const QString src = MakeSource(env);
    WriteAll(JoinPath(src, QStringLiteral("pool.txt")), Ansi(QStringLiteral("a,b\r\n")));
    const QString scripts = MakeTerminal(env);
    // The values are kept before the settings are forgotten, so the test can check that reading
    // hideterm.ini brings back the same directories.
    const AppSettings wanted = env.ctx.settings;
    WriteAll(JoinPath(wanted.terminalDir, QStringLiteral("variable.txt")),
             AnsiLines({QStringLiteral("X=1"), QStringLiteral("ASCIINETID=ABC12345")}));
    // The last three of the ten numbers become basecount, rescount and mailcount (11, 22, 33); the
    // file is removed after it is read.
    WriteAll(JoinPath(env.windowsDir(), QStringLiteral("nuv_krmo.ini")),
             Ansi(QStringLiteral("1,2,3,4,5,6,7,11,22,33\r\n")));
    ForgetSettings(env);
    const QString target = env.path(QStringLiteral("installed"));
    // Answers and inputs are taken in the order queued: confirm, type the directory, then agree to
    // create it.
    env.prompter.queueAnswer(Answer::Ok);  // go on with the installation
    env.prompter.queueInput(target);       // into this directory
    env.prompter.queueAnswer(Answer::Yes); // create it
    const QString startDir = src;
    RunFirstInstall(env.ctx, startDir);
    EXPECT_EQ(env.ctx.chooser.StartDirectory, target); // later choosers open there

    const AppSettings &s = env.ctx.settings;
    EXPECT_EQ(s.programDir, target);
    EXPECT_EQ(s.terminalDir, wanted.terminalDir); // trailing separator removed
    EXPECT_EQ(s.logDir, wanted.logDir);
    EXPECT_EQ(s.uploadDir, wanted.uploadDir);
    EXPECT_EQ(s.downloadDir, wanted.downloadDir);
    EXPECT_EQ(s.userid, QStringLiteral("ABC12345"));
    EXPECT_EQ(s.basecount, 11);
    EXPECT_EQ(s.rescount, 22);
    EXPECT_EQ(s.mailcount, 33);
    // No file here holds 60, so limitline comes from the installation itself.
    EXPECT_EQ(s.limitline, 60);
    EXPECT_FALSE(FileExists(JoinPath(env.windowsDir(), QStringLiteral("nuv_krmo.ini"))));
    for (const QString &f : RequiredInstallationFiles())
        EXPECT_EQ(ReadAll(JoinPath(target, f)), ReadAll(JoinPath(src, f))) << f.toStdString();
    // The source's nuvkrmo1.scr lands in the script directory under the name nuvkrmo.scr.
    EXPECT_EQ(ReadAll(JoinPath(scripts, QStringLiteral("nuvkrmo.scr"))),
              ReadAll(JoinPath(src, QStringLiteral("nuvkrmo1.scr"))));
    EXPECT_TRUE(ReadLines(JoinPath(env.windowsDir(), QStringLiteral("nuvkirmo.ini")))
                    .contains(QStringLiteral("userid=ABC12345")));
    EXPECT_EQ(env.prompter.texts().last(),
              QStringLiteral("NUV Kirmo ver0.5からの引続きのご愛用ありがとうございます。"));
}

TEST(FirstInstallTest, CancelKeepsTheStartDirectoryAndCopiesNothing)
{
    TestEnv env;
    const QString src = MakeSource(env);
    MakeTerminal(env);
    ForgetSettings(env);
    // Cancel at the first question keeps the start directory as program directory and copies
    // nothing, not even the script.
    env.prompter.queueAnswer(Answer::Cancel);
    const QString startDir = src;
    RunFirstInstall(env.ctx, startDir);
    EXPECT_EQ(env.ctx.settings.programDir, src);
    EXPECT_FALSE(FileExists(env.path(QStringLiteral("scripts/nuvkrmo.scr"))));
    EXPECT_TRUE(env.prompter.texts().contains(
        QStringLiteral("カレントディレクトリを作業ディレクトリと看過して処理を続行します。\r\nなお"
                       "、必要なファイル類は自分で移動して下さい。")));
    // No variable.txt: the user ID is asked, with "net" offered.
    EXPECT_EQ(env.ctx.settings.userid, QStringLiteral("net"));
}

TEST(FirstInstallTest, TheTerminalDirectoryIsAskedForWithTheChooser)
{
    // Runs once with a directory picked in the chooser and once with the chooser closed without a
    // choice.
    for (const bool chosen : {true, false}) {
        TestEnv env;
        const QString src = MakeSource(env);
        MakeTerminal(env);
        // The executable is removed from the directory hideterm.ini names, so the installation has
        // to ask for the terminal directory.
        RemoveFile(JoinPath(env.ctx.settings.terminalDir, TerminalExecutableName()));
        const QString elsewhere = env.path(QStringLiteral("hide"));
        WriteAll(JoinPath(elsewhere, TerminalExecutableName()), "x");
        ForgetSettings(env);
        test::FormRecorder forms(env.ctx);
        // The handler stands in for the user: returning nullopt is a close without choice, Done
        // after setting terminalDir is a choice.
        forms.answer<Form::hidedirsel2>([&](AppContext &c, NoInput) -> std::optional<Done> {
            if (!chosen)
                return std::nullopt; // closed without a choice
            c.settings.terminalDir = elsewhere;
            return Done{};
        });
        env.prompter.queueAnswer(Answer::Cancel); // work in the start directory
        if (chosen) {
            RunFirstInstall(env.ctx, src);
            EXPECT_EQ(env.ctx.settings.terminalDir, elsewhere);
        } else {
            // Closing the chooser ends the program with ProgramEnd, after the farewell message.
            EXPECT_THROW(RunFirstInstall(env.ctx, src), ProgramEnd);
            EXPECT_EQ(env.prompter.texts().last(), QStringLiteral("NUV Kirmoを終了します。"));
        }
        // In both runs the chooser is opened exactly once.
        EXPECT_EQ(forms.opened, QList<Form>{Form::hidedirsel2}) << chosen;
        EXPECT_TRUE(env.prompter.texts().contains(
            QStringLiteral("秀termのディレクトリーを指定して下さい。")));
    }
}

#ifndef Q_OS_WIN
// Sets an environment variable for one scope.
class EnvSetting
{
public:
    // The earlier value is read before it is overwritten; a null QByteArray marks a variable that
    // was not set.
    EnvSetting(const char *name, const QString &value) : m_name(name), m_old(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~EnvSetting()
    {
        // An unset variable is unset again instead of being set to an empty value.
        if (m_old.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_old);
    }

private:
    const char *m_name;
    QByteArray m_old;
};

// Started from the menu or a shell elsewhere, the first run makes the user's data directory
// the program directory and fills it from the installation, without asking where; what an
// earlier installation left there is kept.
TEST(FirstInstallTest, AFirstStartElsewhereFillsTheUserDataDirectoryWithoutAQuestion)
{
    // The user data directory starts empty, holds a user-edited tellist.txt, or holds a settings
    // backup naming itself as nuvdir.
    enum class Before { Nothing, ChangedList, SettingsBackup };
    for (const Before before : {Before::Nothing, Before::ChangedList, Before::SettingsBackup}) {
        SCOPED_TRACE(int(before));
        TestEnv env;
        const QString installed = MakeSource(env, QStringLiteral("share/nuvkirmo"));
        const QString scripts = MakeTerminal(env);
        const AppSettings wanted = env.ctx.settings;
        WriteAll(JoinPath(wanted.terminalDir, QStringLiteral("variable.txt")),
                 AnsiLines({QStringLiteral("ASCIINETID=ABC12345")}));
        ForgetSettings(env);
        // With the data home at data/ and the data dirs at share/, the installation files are
        // found in share/nuvkirmo and the user directory is data/nuvkirmo.
        const EnvSetting dataHome("XDG_DATA_HOME", env.path(QStringLiteral("data")));
        const EnvSetting dataDirs("XDG_DATA_DIRS", env.path(QStringLiteral("share")));
        const QString data = env.path(QStringLiteral("data/nuvkirmo"));
        const QString home = env.path(QStringLiteral("home"));
        MakeDir(home);
        if (before == Before::ChangedList)
            WriteAll(JoinPath(data, QStringLiteral("tellist.txt")), "the user's own");
        if (before == Before::SettingsBackup)
            WriteAll(JoinPath(data, QStringLiteral("nuvkirmo.old")),
                     Ansi(QStringLiteral("nuvver=NUV Kirmo ver1.00\r\nnuvdir=") + data +
                          QStringLiteral("\r\n")));

        // The start directory is an empty home directory, not a program directory.
        RunFirstInstall(env.ctx, home);

        // A backup in the user data directory is restored as in the first test, without any
        // prompt.
        if (before == Before::SettingsBackup) {
            EXPECT_TRUE(env.prompter.records.isEmpty());
            EXPECT_EQ(ReadAll(JoinPath(env.windowsDir(), QStringLiteral("nuvkirmo.ini"))),
                      ReadAll(JoinPath(data, QStringLiteral("nuvkirmo.old"))));
            continue;
        }
        // Every prompt shown is a plain OK message; none asks for input.
        for (const PromptRecord &r : env.prompter.records) {
            EXPECT_FALSE(r.isInput) << r.text.toStdString();
            EXPECT_EQ(r.buttons, Buttons::Ok) << r.text.toStdString();
        }
        EXPECT_EQ(env.ctx.settings.programDir, data);
        EXPECT_EQ(env.ctx.chooser.StartDirectory, data);
        EXPECT_TRUE(IsProgramDirectory(data));
        for (const QString &f : RequiredInstallationFiles()) {
            // A tellist.txt already in the data directory is kept; every other file comes from the
            // installation.
            if (before == Before::ChangedList && f == QLatin1String("tellist.txt"))
                EXPECT_EQ(ReadAll(JoinPath(data, f)), "the user's own");
            else
                EXPECT_EQ(ReadAll(JoinPath(data, f)), ReadAll(JoinPath(installed, f)))
                    << f.toStdString();
        }
        EXPECT_EQ(ReadAll(JoinPath(scripts, QStringLiteral("nuvkrmo.scr"))),
                  ReadAll(JoinPath(installed, QStringLiteral("nuvkrmo1.scr"))));
        EXPECT_TRUE(ReadLines(JoinPath(env.windowsDir(), QStringLiteral("nuvkirmo.ini")))
                        .contains(QStringLiteral("nuvdir=") + data));
        EXPECT_EQ(env.ctx.settings.userid, QStringLiteral("ABC12345"));
    }
}
#endif

// Without hideterm.ini the installation cannot go on and ends with ProgramEnd; the last prompt
// carries this notice title.
TEST(FirstInstallTest, MissingTerminalSettingsEndTheInstallation)
{
    TestEnv env;
    const QString src = MakeSource(env);
    ForgetSettings(env);
    env.prompter.queueAnswer(Answer::Cancel);
    const QString startDir = src;
    EXPECT_THROW(RunFirstInstall(env.ctx, startDir), ProgramEnd);
    EXPECT_EQ(env.prompter.records.last().title, QStringLiteral("NUVからの通告"));
}

TEST(InstallTest, PoolFileConversion)
{
    struct Case {
        QByteArray in, out;
    };
    // A pool.txt whose first line contains commas is replaced by the single line "windows"; one
    // whose first line has none is left as it is.
    const Case cases[] = {{"1,2,3\r\nmore\r\n", "windows\r\n"},
                          {"windows\r\n", "windows\r\n"},
                          {"abc\r\nx,y\r\n", "abc\r\nx,y\r\n"}};
    for (const Case &c : cases) {
        TestEnv env;
        WriteAll(JoinPath(env.programDir(), QStringLiteral("pool.txt")), c.in);
        ConvertPoolFile(env.programDir());
        EXPECT_EQ(ReadAll(JoinPath(env.programDir(), QStringLiteral("pool.txt"))), c.out);
    }
}

TEST(InstallTest, UpgradeCopy)
{
    TestEnv env;
    const QString scripts = MakeTerminal(env);
    // An empty directory as source gives the "no files" message.
    RunUpgradeCopy(env.ctx, env.path(QStringLiteral("empty")));
    EXPECT_EQ(env.prompter.texts().last(),
              QStringLiteral("カレントディレクトリーにファイルがありません。"));
    const QString src = MakeSource(env);
    // At this point the program directory holds no installation files, so the same message
    // follows.
    RunUpgradeCopy(env.ctx, env.programDir());
    EXPECT_EQ(env.prompter.texts().last(),
              QStringLiteral("カレントディレクトリーにファイルがありません。"));
    for (const QString &f : RequiredInstallationFiles())
        QFile::copy(JoinPath(src, f), JoinPath(env.programDir(), f));
    // With the files present, copying from the program directory onto itself is declined.
    RunUpgradeCopy(env.ctx, env.programDir());
    EXPECT_EQ(env.prompter.texts().last(), QStringLiteral("やっぱり移動するのは止めました。"));
    WriteAll(JoinPath(env.programDir(), QStringLiteral("readme.txt")), "old");
    // From the real source the copy overwrites the older readme.txt and installs the script as
    // well.
    RunUpgradeCopy(env.ctx, src);
    EXPECT_EQ(env.prompter.texts().last(), QStringLiteral("ファイルのコピーを開始します。"));
    EXPECT_EQ(ReadAll(JoinPath(env.programDir(), QStringLiteral("readme.txt"))),
              ReadAll(JoinPath(src, QStringLiteral("readme.txt"))));
    EXPECT_TRUE(FileExists(JoinPath(scripts, QStringLiteral("nuvkrmo.scr"))));
}

// For data written by ver0.97, a later note with an already-seen number (the second 12) is removed
// and the first kept; FGONE, which has no data file, is passed over, and one notice is shown.
TEST(DataRepairTest, DuplicateBaseNotesOfVersion097)
{
    TestEnv env;
    const QString dir = env.programDir();
    WriteAll(JoinPath(dir, QStringLiteral("forum.dat")),
             AnsiLines({QStringLiteral("\"FCOMP\",\"Computers\",0,\"none\",\"none\""),
                        QStringLiteral("\"FGONE\",\"Gone\",0,\"none\",\"none\"")}));
    WriteAll(JoinPath(dir, QStringLiteral("FCOMP.dat")),
             AnsiLines({QStringLiteral("\"Computers\",\"basemakeok\""),
                        QStringLiteral("12,\"first\",\"w\",\"ID1\""),
                        QStringLiteral("13,\"other\",\"w\",\"ID2\""),
                        QStringLiteral("12,\"again\",\"w\",\"ID3\"")}));
    RunDataRepairs(env.ctx, QStringLiteral("NUV Kirmo ver0.97"));
    EXPECT_EQ(ReadAll(JoinPath(dir, QStringLiteral("FCOMP.dat"))),
              AnsiLines({QStringLiteral("\"Computers\",\"basemakeok\""),
                         QStringLiteral("12,\"first\",\"w\",\"ID1\""),
                         QStringLiteral("13,\"other\",\"w\",\"ID2\"")}));
    EXPECT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUV警察の出動"));
}

TEST(DataRepairTest, DoubledQuotesOfVersionsBefore095)
{
    TestEnv env;
    const QString dat = JoinPath(env.programDir(), QStringLiteral("forum.dat"));
    // Before ver0.95 each quote in the run inside "a...b" turns into a space, four quotes into
    // four spaces, while a lone inner quote in "c"d" is kept.
    WriteAll(dat, Ansi(QStringLiteral("\"a\"\"\"\"b\",\"c\"d\"\r\n")));
    // note.txt is not among the repaired files, so its doubled quotes survive.
    WriteAll(JoinPath(env.programDir(), QStringLiteral("note.txt")), "\"\"\r\n");
    RunDataRepairs(env.ctx, QStringLiteral("NUV Kirmo ver0.90"));
    EXPECT_EQ(ReadAll(dat), Ansi(QStringLiteral("\"a    b\",\"c\"d\"\r\n")));
    EXPECT_EQ(ReadAll(JoinPath(env.programDir(), QStringLiteral("note.txt"))), "\"\"\r\n");
    env.prompter.clear();
    // From ver0.96 on, no repair runs and no notice is shown.
    RunDataRepairs(env.ctx, QStringLiteral("NUV Kirmo ver0.96"));
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST(EnvironmentStatusTest, RowsAndAdvice)
{
    TestEnv env;
    const QString ini = JoinPath(env.windowsDir(), QStringLiteral("hideterm.ini"));
    // The status is computed anew on each call, so each check reflects the files written just
    // before it.
    auto states = [&] {
        QStringList out;
        for (const auto &r : ComputeEnvironmentStatus(env.ctx).rows)
            out << r.status;
        return out.join(QLatin1Char(' '));
    };
    // With nothing installed, the six rows read as shown and the advice is to install the
    // terminal.
    EXPECT_EQ(states(), QStringLiteral("未了 不明 不明 未了 未了 不明"));
    EXPECT_EQ(ComputeEnvironmentStatus(env.ctx).advice,
              QStringLiteral("秀termを導入してください。"));
    WriteAll(JoinPath(env.ctx.settings.terminalDir, TerminalExecutableName()), "x");
    // This ini has no [HostList] header and a lower-case section name, and still completes the
    // second and third rows.
    WriteAll(ini, AnsiLines({QStringLiteral("NUVASCII=1"), QStringLiteral("[nuvascii]"),
                             QStringLiteral("ScriptFile=NUVKRMO.SCR")}));
    EXPECT_EQ(states(), QStringLiteral("完了 完了 完了 未了 未了 不明"));
    WriteAll(JoinPath(env.programDir(), QStringLiteral("newfrm.ini")), "x");
    EXPECT_EQ(states(), QStringLiteral("完了 完了 完了 完了 未了 不明"));
    EXPECT_EQ(
        ComputeEnvironmentStatus(env.ctx).advice,
        QStringLiteral("フォーラムの登録が終わっていますので、秀termを巡回起動してください。"));
    WriteAll(JoinPath(env.programDir(), QStringLiteral("forum.dat")), "x");
    // forum.dat completes the fifth row and turns the sixth to 未接続; a variable.txt with an ID then
    // turns it to 接続.
    EXPECT_EQ(states(), QStringLiteral("完了 完了 完了 完了 完了 未接続"));
    WriteAll(JoinPath(env.ctx.settings.terminalDir, QStringLiteral("variable.txt")),
             AnsiLines({QStringLiteral("ASCIINETID=ABC12345")}));
    EXPECT_EQ(states(), QStringLiteral("完了 完了 完了 完了 完了 接続"));
    EXPECT_TRUE(ComputeEnvironmentStatus(env.ctx).advice.startsWith(
        QStringLiteral("環境設定は完了しています。")));
}

TEST(FirstInstallTest, CancellingTheUserIdEndsTheInstallation)
{
    TestEnv env;
    const QString src = MakeSource(env);
    MakeTerminal(env);
    ForgetSettings(env);
    // Five answers and inputs are queued in order; the empty input at the user ID box counts as a
    // cancel.
    env.prompter.queueAnswer(Answer::Ok);                   // go on with the installation
    env.prompter.queueInput(env.path(QStringLiteral("i"))); // into this directory
    env.prompter.queueAnswer(Answer::Yes);                  // create it
    env.prompter.queueAnswer(Answer::Ok);                   // no variable.txt: told so
    env.prompter.queueInput(QString());                     // the user ID box: cancelled
    const QString startDir = src;
    EXPECT_THROW(RunFirstInstall(env.ctx, startDir), ProgramEnd);
    EXPECT_EQ(env.prompter.texts().last(), QStringLiteral("NUV Kirmoを終了します。"));
    // Ending at the user ID leaves no nuvkirmo.ini behind.
    EXPECT_FALSE(FileExists(JoinPath(env.windowsDir(), QStringLiteral("nuvkirmo.ini"))));
}

} // namespace
} // namespace nuv
