// The terminal's host entry, its communication settings and the start-up checks that read the
// terminal's files.
#include <gtest/gtest.h>

#include <QFile>

#include "app/app_context.h"
#include "app/window_placement.h"
#include "desktop/startup.h"
#include "patrol/terminal_host.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "support/test_support.h"

namespace nuv
{
namespace
{

using test::AnsiLines;
using test::ReadAll;
using test::TestEnv;
using test::WriteAll;

// Every terminal setting in these tests is read from and written to this file in the test
// environment's Windows directory.
QString Ini(const TestEnv &env)
{
    return JoinPath(env.windowsDir(), QStringLiteral("hideterm.ini"));
}

// The prefix must end in a separator, because the name is appended by plain concatenation.
QString InstallData(const QString &name)
{
    return test::SourcePath(QStringLiteral("data/install/")) + name;
}

TEST(TerminalSettingTest, FindsTheFirstLineThatHoldsTheKeyInAnyCase)
{
    TestEnv env;
    // Before the file exists, FindTerminalSetting gives nullopt while TerminalSetting gives empty
    // text. TerminalSetting alone can't tell a missing key from an empty one.
    EXPECT_EQ(FindTerminalSetting(env.ctx, QStringLiteral("LogPath=")), std::nullopt);
    EXPECT_EQ(TerminalSetting(env.ctx, QStringLiteral("LogPath=")), QString());
    // The key appears on two lines in different letter case. The expected C:\LOG shows that the
    // first matching line wins, whatever its case.
    WriteAll(Ini(env), AnsiLines({QStringLiteral("[Env]"), QStringLiteral("logpath=C:\\LOG"),
                                  QStringLiteral("LogPath=C:\\OTHER"), QStringLiteral("ExeDir=")}));
    EXPECT_EQ(TerminalSetting(env.ctx, QStringLiteral("LogPath=")), QStringLiteral("C:\\LOG"));
    // A key with nothing after it is there, with empty text.
    EXPECT_EQ(FindTerminalSetting(env.ctx, QStringLiteral("ExeDir=")), QString());
    // An absent key gives nullopt here, while the ExeDir= line above gave an empty string. That is
    // the only difference between a missing setting and an empty one.
    EXPECT_EQ(FindTerminalSetting(env.ctx, QStringLiteral("ScriptPath=")), std::nullopt);
    EXPECT_EQ(TerminalSetting(env.ctx, QStringLiteral("ScriptPath=")), QString());
    // A key in the middle of a line gives the line's rightmost part.
    WriteAll(Ini(env), AnsiLines({QStringLiteral("x[NUVASCII]")}));
    // The line "x[NUVASCII]" has 11 characters and the key "[NUVASCII" has 9. The value is the
    // rightmost 11 − 9 = 2 characters, "I]", not the text after the key, which would be "]".
    EXPECT_EQ(TerminalSetting(env.ctx, QStringLiteral("[NUVASCII")), QStringLiteral("I]"));
}

// RegisterTerminalHost rewrites hideterm.ini and keeps the previous bytes as hideterm.old. The
// test checks the exact output for three starting files.
TEST(RegisterTerminalHostTest, AddsTheEntryAtTheEndOfTheHostListAndKeepsTheOldFile)
{
    // in is the file's lines before registration; out is the exact lines expected afterwards.
    struct Case {
        QStringList in;
        QStringList out;
    };
    // This [NUVASCII] block is appended in every case, led by a blank line. Its dial numbers, rate
    // and script name are what registration writes.
    const QStringList section{QString(),
                              QStringLiteral("[NUVASCII]"),
                              QStringLiteral("Baudrate=19200"),
                              QStringLiteral("DialNo=0355550101"),
                              QStringLiteral("DialNo2=0355550102"),
                              QStringLiteral("AutoZmodem = yes"),
                              QStringLiteral("ScriptFile=NUVKRMO.SCR"),
                              QStringLiteral("UploadProtocol=none transit zmodem ymodemg"),
                              QStringLiteral("DownloadProtocol=transit zmodem ymodemg")};
    // This block is appended only when the file has no [_NewHost] section, as in the first and
    // third cases.
    const QStringList newHost{QString(), QStringLiteral("[_NewHost]"),
                              QStringLiteral("NUVASCII=1")};
    // The new entry's number follows the list's entries: A, B, C as 1 to 3 give NUVASCII=4, and a
    // lone A=1 gives NUVASCII=2. The second case has no [HostList], so no entry is added at all.
    const Case cases[] = {
        // Three entries: the new one is number 4, before the line that ends the list.
        {{QStringLiteral("[HostList]"), QStringLiteral("A=1"), QStringLiteral("B=2"),
          QStringLiteral("C=3"), QString(), QStringLiteral("[A]")},
         QStringList{QStringLiteral("[HostList]"), QStringLiteral("A=1"), QStringLiteral("B=2"),
                     QStringLiteral("C=3"), QStringLiteral("NUVASCII=4"), QString(),
                     QStringLiteral("[A]")} +
             section + newHost},
        // An existing [_NewHost] gets the mark right after its header and no second section;
        // an old mark further down is not doubled.
        {{QStringLiteral("[_NewHost]"), QStringLiteral("NUVASCII=1"), QStringLiteral("X=1")},
         QStringList{QStringLiteral("[_NewHost]"), QStringLiteral("NUVASCII=1"),
                     QStringLiteral("X=1")} +
             section},
        // A host list that ends the file still gets its entry.
        {{QStringLiteral("[HostList]"), QStringLiteral("A=1")},
         QStringList{QStringLiteral("[HostList]"), QStringLiteral("A=1"),
                     QStringLiteral("NUVASCII=2")} +
             section + newHost},
    };
    // Each case gets a fresh TestEnv, so no file from an earlier case remains.
    for (const Case &c : cases) {
        TestEnv env;
        WriteAll(Ini(env), AnsiLines(c.in));
        int dialogs = 0;
        test::FormRecorder forms(env.ctx);
        // The dialog is answered with an empty optional, yet registration is still expected to
        // succeed. It must be opened in Required mode.
        forms.answer<Form::hidecntrolsetting>([&](AppContext &, CommunicationSetup how) {
            ++dialogs;
            EXPECT_EQ(how, CommunicationSetup::Required);
            return std::optional<Done>();
        });
        // The check stops here on failure, so the file comparisons below never read a half-written
        // state.
        ASSERT_TRUE(RegisterTerminalHost(env.ctx));
        // The input lines joined with '|' identify which case failed.
        EXPECT_EQ(ReadAll(Ini(env)), AnsiLines(c.out)) << c.in.join(QLatin1Char('|')).toStdString();
        // The old file must hold the input byte for byte.
        EXPECT_EQ(ReadAll(JoinPath(env.windowsDir(), QStringLiteral("hideterm.old"))),
                  AnsiLines(c.in));
        // No hideterm.new may remain after a successful registration.
        EXPECT_FALSE(FileExists(JoinPath(env.windowsDir(), QStringLiteral("hideterm.new"))));
        // Each registration opens the communication dialog exactly once.
        EXPECT_EQ(dialogs, 1);
    }
}

// The fixture installs the phone list and both script variants into the program directory. It also
// makes the scripts directory that writeIni names as ScriptPath.
class CommunicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // load() looks up dial numbers in this list, giving their formatted number, area and
        // script variant.
        QFile::copy(InstallData(QStringLiteral("tellist.txt")),
                    JoinPath(env.programDir(), QStringLiteral("tellist.txt")));
        for (const char *n : {"nuvkrmo1.scr", "nuvkrmo2.scr"})
            QFile::copy(InstallData(QLatin1String(n)),
                        JoinPath(env.programDir(), QLatin1String(n)));
        // registerSettings copies the chosen script variant here as nuvkrmo.scr, as checked below.
        scripts = env.path(QStringLiteral("scripts"));
        MakeDir(scripts);
    }
    // The trailing [Other] section has its own DialNo=999. This lets the tests show that only the
    // [NUVASCII] section's DialNo is read and rewritten.
    void writeIni(const QString &dial1, const QString &dial2, const QString &rate)
    {
        WriteAll(Ini(env),
                 AnsiLines({QStringLiteral("[Env]"), QStringLiteral("ScriptPath=") + scripts,
                            QStringLiteral("[NUVASCII]"), QStringLiteral("Baudrate=") + rate,
                            QStringLiteral("DialNo=") + dial1, QStringLiteral("DialNo2=") + dial2,
                            QStringLiteral("ScriptFile=NUVKRMO.SCR"), QStringLiteral("[Other]"),
                            QStringLiteral("DialNo=999")}));
    }
    TestEnv env;
    QString scripts;
};

TEST_F(CommunicationTest, LoadFindsListedNumbersAndRegisterWritesDigitsRateAndScript)
{
    // The first number is in the list and the second is not.
    writeIni(QStringLiteral("0355550101"), QStringLiteral("0521234567"), QStringLiteral("38400"));
    CommunicationSettings m(env.ctx);
    m.load();
    // A listed number comes back in the list's dashed form, with the list's area name and script
    // variant.
    EXPECT_EQ(m.firstNumber, QStringLiteral("03-5555-0101"));
    EXPECT_EQ(m.firstArea, QStringLiteral("東京直通"));
    EXPECT_EQ(m.scriptVariant, QStringLiteral("2"));
    EXPECT_EQ(m.secondNumber, QStringLiteral("0521234567")); // not listed: kept as read
    EXPECT_EQ(m.secondArea, QStringLiteral("不明"));
    // The rate is the Baudrate value as an integer.
    EXPECT_EQ(m.rate, 38400);

    // A regional first number switches the script variant; the second of the same kind fits.
    m.chooseFirst(QStringLiteral("052-555 0130"));
    // Choosing a Nagoya number moves the area and the script variant from 2 to 1.
    EXPECT_EQ(m.firstArea, QStringLiteral("名古屋"));
    EXPECT_EQ(m.scriptVariant, QStringLiteral("1"));
    // A whole row of the list is accepted as the choice. Osaka shares variant 1 with Nagoya, so it
    // is allowed.
    EXPECT_TRUE(m.chooseSecond(QStringLiteral("大阪 06-5555-0140 (2400-28800bps)")));
    m.rate = 57600;
    ASSERT_TRUE(m.registerSettings());
    const QStringList lines = ReadLines(Ini(env));
    // Only digits are written: "052-555 0130" loses its dash and space to become 0525550130.
    EXPECT_TRUE(lines.contains(QStringLiteral("DialNo=0525550130")));
    EXPECT_TRUE(lines.contains(QStringLiteral("DialNo2=0655550140")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Baudrate=57600")));
    EXPECT_TRUE(lines.contains(QStringLiteral("DialNo=999"))); // other sections untouched
    // Registering the settings also adds the [_NewHost] entry, as the file's last two lines.
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{QStringLiteral("[_NewHost]"), QStringLiteral("NUVASCII=1")}));
    // Variant 1 is chosen, so nuvkrmo1.scr is copied into ScriptPath under the plain name
    // nuvkrmo.scr.
    EXPECT_EQ(ReadAll(JoinPath(scripts, QStringLiteral("nuvkrmo.scr"))),
              ReadAll(InstallData(QStringLiteral("nuvkrmo1.scr"))));

    // Loading again finds the written numbers in the list.
    CommunicationSettings again(env.ctx);
    again.load();
    EXPECT_EQ(again.firstArea, QStringLiteral("名古屋"));
    EXPECT_EQ(again.secondArea, QStringLiteral("大阪"));
    EXPECT_EQ(again.rate, 57600);
}

TEST_F(CommunicationTest, RefusesMixedVariantsAndAFirstNumberNotInTheList)
{
    // Both numbers are Tokyo direct lines. The rate of 1234 is none of the dialog's choices.
    writeIni(QStringLiteral("0355550101"), QStringLiteral("0355550102"), QStringLiteral("1234"));
    CommunicationSettings m(env.ctx);
    m.load();
    EXPECT_EQ(m.rate, 1234); // none of the eight: no button chosen by the dialog
    QString putBack;
    // Sapporo belongs to another variant than the Tokyo-direct first number, so the choice is
    // refused. putBack receives the list row to show instead, and secondNumber keeps its loaded,
    // dashed value.
    EXPECT_FALSE(m.chooseSecond(QStringLiteral("0115550110"), &putBack));
    EXPECT_EQ(putBack, QStringLiteral("札幌 011-555-0110 (2400-14400bps)"));
    EXPECT_EQ(m.secondNumber, QStringLiteral("03-5555-0102"));
    // A refusal is reported through exactly one prompt.
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              QStringLiteral("東京直通はそれ以外の地方と複数の指定ができません。"));
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVの指摘"));

    CommunicationSettings fresh(env.ctx);
    // load runs after this write, so it reads the new file even though the object was built before
    // it.
    writeIni(QStringLiteral("0999999999"), QString(), QStringLiteral("19200"));
    fresh.load();
    // "0123" is not in the list.
    fresh.chooseFirst(QStringLiteral("0123"));
    const QByteArray before = ReadAll(Ini(env));
    EXPECT_FALSE(fresh.registerSettings());
    EXPECT_EQ(env.prompter.records.last().text,
              QStringLiteral("電話番号の指定が正しくありません。"));
    EXPECT_EQ(env.prompter.records.last().title, QStringLiteral("NUVからの疑問"));
    // A refused registration leaves the settings file byte for byte as it was.
    EXPECT_EQ(ReadAll(Ini(env)), before);
}

// When tellist2.txt is present, load adopts it as the list. The former list is kept as
// tellist.old, and both numbers are reset to the new defaults even though the old ones were
// listed.
TEST_F(CommunicationTest, NewerListTakesOverOnceWithNewDefaults)
{
    writeIni(QStringLiteral("0355550101"), QStringLiteral("0355550102"), QStringLiteral("19200"));
    QFile::copy(InstallData(QStringLiteral("tellist2.txt")),
                JoinPath(env.programDir(), QStringLiteral("tellist2.txt")));
    CommunicationSettings m(env.ctx);
    m.load();
    // The newer list file is consumed, so a later load does not take it over again.
    EXPECT_FALSE(FileExists(JoinPath(env.programDir(), QStringLiteral("tellist2.txt"))));
    EXPECT_EQ(ReadAll(JoinPath(env.programDir(), QStringLiteral("tellist.old"))),
              ReadAll(InstallData(QStringLiteral("tellist.txt"))));
    EXPECT_EQ(m.firstNumber, kNewDefaultDialNo);
    EXPECT_EQ(m.secondNumber, kNewDefaultDialNo2);
    EXPECT_EQ(m.scriptVariant, QStringLiteral("2"));
}

// The working tree that start-up accepts: executables, help file and matching terminal paths.
void MakeValidTree(TestEnv &env, const QStringList &extraIni = {})
{
    // The ini below is built from the settings' own directories, so on an unchanged tree every
    // path matches.
    const AppSettings &s = env.ctx.settings;
    WriteAll(JoinPath(s.programDir, ProgramExecutableName()), "x");
    // This file must be present: the "terminal missing" case removes it.
    WriteAll(JoinPath(s.terminalDir, TerminalExecutableName()), "x");
    WriteAll(JoinPath(s.programDir, QStringLiteral("nuvkirmo.hlp")),
             "<section data-context=\"3000\"></section>");
    // The line order is fixed: ExeDir is at index 1 and UploadPath at index 2. The cases below
    // edit the file by these indexes.
    WriteAll(Ini(env), AnsiLines(QStringList{QStringLiteral("[Env]"),
                                             QStringLiteral("ExeDir=") + s.terminalDir,
                                             QStringLiteral("UploadPath=") + s.uploadDir,
                                             QStringLiteral("LogPath=") + s.logDir,
                                             QStringLiteral("DownloadPath=") + s.downloadDir,
                                             QStringLiteral("[NUVASCII]")} +
                                 extraIni));
}

TEST(StartupCheckTest, TerminalDirectoryAgreement)
{
    struct Case {
        const char *what;
        std::function<void(TestEnv &)> change;
        bool agrees;
    };
    // Each case starts from a valid tree and changes one thing. Letter case is ignored, and a
    // missing ExeDir line still agrees. A missing UploadPath line does not, and neither does one
    // with a trailing separator, which is not normalized away.
    const Case cases[] = {
        {"all equal, letter case ignored",
         [](TestEnv &e) { e.ctx.settings.logDir = e.ctx.settings.logDir.toUpper(); }, true},
        {"no ExeDir line",
         [](TestEnv &e) {
             QStringList l = ReadLines(Ini(e));
             l.removeAt(1);
             WriteAll(Ini(e), AnsiLines(l));
         },
         true},
        {"upload path with a trailing separator",
         [](TestEnv &e) {
             QStringList l = ReadLines(Ini(e));
             l[2] += QLatin1Char('/');
             WriteAll(Ini(e), AnsiLines(l));
         },
         false},
        {"no UploadPath line",
         [](TestEnv &e) {
             QStringList l = ReadLines(Ini(e));
             l.removeAt(2);
             WriteAll(Ini(e), AnsiLines(l));
         },
         false},
        {"terminal missing",
         [](TestEnv &e) {
             RemoveFile(JoinPath(e.ctx.settings.terminalDir, TerminalExecutableName()));
         },
         false},
    };
    // A fresh environment per case keeps one case's edits from affecting the next.
    for (const Case &c : cases) {
        TestEnv env;
        MakeValidTree(env);
        c.change(env);
        EXPECT_EQ(TerminalDirectoriesAgree(env.ctx), c.agrees) << c.what;
    }
}

TEST(StartupCheckTest, UserIdAgainstTheTerminalVariables)
{
    TestEnv env;
    env.ctx.settings.userid = QStringLiteral("ABC12345");
    // Without variable.txt the check passes silently.
    CheckTerminalUserId(env.ctx); // no variable.txt: passes
    const QString vars = JoinPath(env.ctx.settings.terminalDir, QStringLiteral("variable.txt"));
    WriteAll(vars, AnsiLines({QStringLiteral("asciinetid=abc12345")}));
    CheckTerminalUserId(env.ctx); // letter case only: passes
    EXPECT_TRUE(env.prompter.records.isEmpty());
    // The variable's name is matched regardless of case too, so this value is compared and found
    // different.
    WriteAll(vars, AnsiLines({QStringLiteral("ASCIINETID=XYZ00001")}));
    // A mismatch ends the program by throwing ProgramEnd, after one prompt.
    EXPECT_THROW(CheckTerminalUserId(env.ctx), ProgramEnd);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVの混乱"));
}

TEST(StartupCheckTest, UnsentCounter)
{
    TestEnv env;
    // With neither comment.dat nor email.dat present, the text says "なし".
    EXPECT_EQ(UnsentCountText(env.ctx), QStringLiteral("未送信数　なし"));
    // The fifth field holds the row's send state.
    const QString row =
        QStringLiteral("\"BASE\",\"f\",\"t\",\"a\",\"%1\",#2026-12-01#,\"x\",\"y\"");
    // Three rows say noup in some letter case and one says updt, so the count is 3. No email file
    // yet gives 0 mails.
    WriteAll(JoinPath(env.programDir(), QStringLiteral("comment.dat")),
             AnsiLines({row.arg(QStringLiteral("noup")), row.arg(QStringLiteral("NOUP")),
                        row.arg(QStringLiteral("updt")), row.arg(QStringLiteral("noup"))}));
    EXPECT_EQ(UnsentCountText(env.ctx), QStringLiteral("未送信数　3 発言 / 0 電子メール"));
    // Only the row marked NOSEND counts, giving 1 mail.
    WriteAll(JoinPath(env.programDir(), QStringLiteral("email.dat")),
             AnsiLines({QStringLiteral("\"a\",\"b\",\"c\",\"NOSEND\",\"\""),
                        QStringLiteral("\"a\",\"b\",\"c\",\"send\",\"2026-12-01\"")}));
    EXPECT_EQ(UnsentCountText(env.ctx), QStringLiteral("未送信数　3 発言 / 1 電子メール"));
}

TEST(StartupCheckTest, PlacementTexts)
{
    AppSettings s;
    s.itop = QStringLiteral("0");
    s.ileft = QStringLiteral("0");
    s.centerscreen = QStringLiteral("off");
    // With centring off, the stored top and left of 0 are used as they are.
    EXPECT_EQ(PlacedTopLeft(s, QSize(100, 50), QRect(0, 0, 1000, 800), true), QPoint(0, 0));
    s.centerscreen = QStringLiteral("on");
    // With centring on, the window is placed in the middle: (1000 − 100) / 2 = 450 and (800 − 50)
    // / 2 = 375.
    EXPECT_EQ(PlacedTopLeft(s, QSize(100, 50), QRect(0, 0, 1000, 800), true), QPoint(450, 375));
    // An x of 20 is stored as 300, fifteen times as much. Non-negative values get a leading space,
    // while -15 gets its sign and no space.
    StorePlacement(s, QPoint(20, 0));
    EXPECT_EQ(s.ileft, QStringLiteral(" 300"));
    EXPECT_EQ(s.itop, QStringLiteral(" 0"));
    EXPECT_EQ(PlacementNumberText(-15), QStringLiteral("-15"));
}

} // namespace
} // namespace nuv
