// Start-up of the desktop program over a temporary Windows directory: the paths that open
// dialogs, end the program or register the terminal's host entry.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "desktop/ui/directory_choice_dialogs.h"
#include "desktop/ui/form_table.h"
#include "gui_support.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// Each test gets a fresh TestEnv and DesktopForms, and SetUp calls App() before the test body, so
// it runs ahead of any dialog the test opens.
class StartupGuiTest : public ::testing::Test
{
protected:
    void SetUp() override { App(); }
    TestEnv env;
    // Handed to the context with setForms in every test, so that start-up opens real dialogs
    // rather than running without forms.
    DesktopForms forms;
};

TEST_F(StartupGuiTest, MissingDirectoriesOpenDirset)
{
    MakeValidTree(env);
    // The tree is otherwise valid. Removing only the terminal executable leaves the terminal
    // directory as the single invalid row.
    RemoveFile(JoinPath(env.ctx.settings.terminalDir, TerminalExecutableName()));
    env.ctx.setForms(&forms);
    int opened = 0;
    // Three of these flags start at the opposite of their expected value, so the assertions below
    // fail if inspect never runs.
    bool endEnabled = true, programGrey = false, terminalGrey = true, terminalButton = true;
    // Shared by both openings. Each run overwrites the flags, so the checks after RunStartup see
    // the state of the last opening.
    auto inspect = [&](QDialog *d) {
        endEnabled = Find<QPushButton>(d, QStringLiteral("swdirsetend"))->isEnabled();
        programGrey = !Find<QLineEdit>(d, QStringLiteral("NUVDIRSET"))->isEnabled();
        terminalGrey = !Find<QLineEdit>(d, QStringLiteral("hidedirtxt"))->isEnabled();
        terminalButton = Find<QPushButton>(d, QStringLiteral("swhidedirset"))->isEnabled();
        EXPECT_FALSE(Find<QPushButton>(d, QStringLiteral("swselmaildir"))->isEnabled()); // agrees
        EXPECT_EQ(d->windowTitle(), QStringLiteral("ディレクトリの指定"));
        d->reject(); // the close box always closes it
    };
    // Counts openings of the dialog named "dirset" in opened. The first handler is armed now; the
    // second only from a zero-delay timer, that is, once the event loop runs inside RunStartup.
    WhenModal(QStringLiteral("dirset"), inspect, &opened);
    // Without the terminal the directories also disagree with the terminal's: a second opening.
    QTimer::singleShot(0, [&] { WhenModal(QStringLiteral("dirset"), inspect, &opened, 2000); });
    // Both openings are rejected, yet start-up returns normally here. Contrast
    // UserIdMismatchEndsTheProgram, where it throws ProgramEnd.
    RunStartup(env.ctx);
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(endEnabled);
    EXPECT_TRUE(programGrey);
    EXPECT_FALSE(terminalGrey);
    // ExeDir= still names the directory, but the row is invalid: its button stays usable so
    // that the user can point to where the terminal really is.
    EXPECT_TRUE(terminalButton);
    // The prompter records every message box in order. At least two entries are required so that
    // texts[0] and texts.last() are distinct messages.
    const QStringList texts = env.prompter.texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[0],
              QStringLiteral(
                  "NUV Kirmoのﾃﾞｨﾚｸﾄﾘｰ情報が正しくありません。ﾃﾞｨﾚｸﾄﾘｰ情報の修正をしてください。"));
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVの悲鳴"));
    EXPECT_EQ(
        texts.last(),
        QStringLiteral(
            "秀termとNUV "
            "Kirmoのﾃﾞｨﾚｸﾄﾘｰ情報が不整合状態となっています。\r\n設定値を再確認してください。"));
}

TEST_F(StartupGuiTest, AllValidDirectoriesStartQuietly)
{
    MakeValidTree(env);
    env.ctx.setForms(&forms);
    RunStartup(env.ctx);
    EXPECT_TRUE(env.prompter.records.isEmpty());
    // The probe leaves nothing behind: no dum.lzh remains in the program directory.
    EXPECT_EQ(env.ctx.LhaAvailable, -1); // our archive writer answered the probe
    EXPECT_FALSE(FileExists(JoinPath(env.programDir(), QStringLiteral("dum.lzh"))));
}

TEST_F(StartupGuiTest, WhatAKilledRunLeftIsPutRightFirst)
{
    MakeValidTree(env);
    env.ctx.setForms(&forms);
    const QString P = env.programDir();
    // A note log grown by a step that was cut short, its journal, a twin and the probe's file.
    const QString log = JoinPath(P, QStringLiteral("CHAT/%0122612.log"));
    QDir().mkpath(JoinPath(P, QStringLiteral("CHAT")));
    // The log holds 7 whole bytes ("whole\r\n") followed by a torn tail.
    WriteAll(log, "whole\r\nhalf a mess");
    // The journal line carries the count 7 and the log's path, percent-encoded from its local
    // 8-bit name, so the "%" in the file name survives as "%25". Start-up cuts the log back to
    // those 7 bytes.
    WriteAll(JoinPath(P, QStringLiteral("filing.jnl")),
             "nuvkirmo filing journal\nA 7 " + QFile::encodeName(log).toPercentEncoding() + "\n");
    WriteAll(JoinPath(P, QStringLiteral("forum.new")), "half a table");
    WriteAll(JoinPath(P, QStringLiteral("dumAb12Cd.tmp")), "probe");
    // Recovery runs inside RunStartup. It truncates the log, then removes the journal, the
    // half-written forum.new and the leftover probe file.
    RunStartup(env.ctx);
    EXPECT_EQ(ReadAll(log), QByteArray("whole\r\n"));
    EXPECT_FALSE(QFile::exists(JoinPath(P, QStringLiteral("filing.jnl"))));
    EXPECT_FALSE(QFile::exists(JoinPath(P, QStringLiteral("forum.new"))));
    EXPECT_FALSE(QFile::exists(JoinPath(P, QStringLiteral("dumAb12Cd.tmp"))));
}

TEST_F(StartupGuiTest, UserIdMismatchEndsTheProgram)
{
    MakeValidTree(env);
    // The settings written by MakeValidTree hold the user ID ABC12345 (see
    // FirstRunRestoresTheBackupOfTheStartDirectory). The terminal's variable file now names a
    // different ID.
    WriteAll(JoinPath(env.ctx.settings.terminalDir, QStringLiteral("variable.txt")),
             AnsiLines({QStringLiteral("ASCIINETID=XYZ98765")}));
    env.ctx.setForms(&forms);
    // The mismatch ends the program by throwing ProgramEnd, after exactly one message box with an
    // exclamation icon.
    EXPECT_THROW(RunStartup(env.ctx), ProgramEnd);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(
        env.prompter.records[0].text,
        QStringLiteral(
            "秀termとNUV Kirmoの環境情報が不一致です。秀termの「ｽｸﾘﾌﾟﾄ-変数一覧」画面を開いて、"
            "ASCII net関係の全ての変数を削除してください。"));
    EXPECT_EQ(env.prompter.records[0].icon, Icon::Exclamation);
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVの混乱"));
}

TEST_F(StartupGuiTest, MissingHostEntryIsRegisteredThroughTheCommunicationDialog)
{
    // Without the host entry in hideterm.ini, start-up asks whether to register it. The queued Yes
    // answers that question.
    MakeValidTree(env, /*withHost=*/false);
    env.ctx.setForms(&forms);
    env.prompter.queueAnswer(Answer::Yes);
    bool cancelEnabled = true;
    QString area1;
    // The communication dialog opens with cancel disabled, so it can only be confirmed. The
    // handler checks the 19200 option, records the area label and presses OK.
    WhenModal(QStringLiteral("hidecntrolsetting"), [&](QDialog *d) {
        cancelEnabled = Find<QPushButton>(d, QStringLiteral("swenvcan"))->isEnabled();
        area1 = Find<QLabel>(d, QStringLiteral("lblarea1"))->text();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("通信環境の設定"));
        EXPECT_TRUE(Find<QWidget>(d, QStringLiteral("opt19200bps"))->property("checked").toBool());
        Find<QPushButton>(d, QStringLiteral("swenvok"))->click();
        // The dialog is already hidden right after the OK click, so OK was accepted rather than
        // refused.
        EXPECT_FALSE(d->isVisible());
    });
    RunStartup(env.ctx);
    ASSERT_GE(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              QStringLiteral("秀termのホスト一覧に「NUVASCII」が登録されていないようです。\r秀term"
                             "にホスト登録していいですか?"));
    EXPECT_EQ(env.prompter.records[0].buttons, Buttons::YesNo);
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVからの通告"));
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(area1, QStringLiteral("東京直通"));
    const QStringList ini = ReadLines(JoinPath(env.windowsDir(), QStringLiteral("hideterm.ini")));
    const qsizetype host = ini.indexOf(QStringLiteral("[NUVASCII]"));
    ASSERT_GE(host, 0);
    // The five lines from the new section header, in order: the rate chosen in the dialog, the two
    // dial numbers and the Zmodem switch.
    EXPECT_EQ(
        ini.mid(host, 5),
        (QStringList{QStringLiteral("[NUVASCII]"), QStringLiteral("Baudrate=19200"),
                     QStringLiteral("DialNo=0355550101"), QStringLiteral("DialNo2=0355550102"),
                     QStringLiteral("AutoZmodem = yes")}));
    // The line right after "Other=1" must be the new host's entry.
    EXPECT_EQ(ini.at(ini.indexOf(QStringLiteral("Other=1")) + 1), QStringLiteral("NUVASCII=2"));
    // The file must end with the [_NewHost] section naming the host.
    EXPECT_EQ(ini.mid(ini.size() - 2),
              (QStringList{QStringLiteral("[_NewHost]"), QStringLiteral("NUVASCII=1")}));
    // The terminal's script is installed as a byte-for-byte copy of nuvkrmo2.scr from the program
    // directory.
    EXPECT_EQ(ReadAll(env.path(QStringLiteral("scripts/nuvkrmo.scr"))),
              ReadAll(JoinPath(env.programDir(), QStringLiteral("nuvkrmo2.scr"))));
}

TEST_F(StartupGuiTest, DecliningTheHostEntryGivesTheInstruction)
{
    MakeValidTree(env, false);
    env.ctx.setForms(&forms);
    // No: the second message is the manual instruction, and hideterm.ini stays byte-identical to
    // its earlier contents.
    env.prompter.queueAnswer(Answer::No);
    const QByteArray before = ReadAll(JoinPath(env.windowsDir(), QStringLiteral("hideterm.ini")));
    RunStartup(env.ctx);
    ASSERT_EQ(env.prompter.records.size(), 2);
    EXPECT_EQ(env.prompter.records[1].text,
              QStringLiteral("秀termに「NUVASCII」と言う名前のホストを登録し、スクリプトに「NUVKRMO"
                             ".SCR」を指定して下さい。"));
    EXPECT_EQ(env.prompter.records[1].title, QStringLiteral("NUVからの作業指示"));
    EXPECT_EQ(ReadAll(JoinPath(env.windowsDir(), QStringLiteral("hideterm.ini"))), before);
}

TEST_F(StartupGuiTest, FirstRunRestoresTheBackupOfTheStartDirectory)
{
    const QString start = env.path(QStringLiteral("start"));
    MakeDir(start);
    MakeValidTree(env);
    const QString ini = JoinPath(env.windowsDir(), QStringLiteral("nuvkirmo.ini"));
    // The settings file exists only as a backup in the start directory, as on a first run.
    QFile::rename(ini, JoinPath(start, QStringLiteral("nuvkirmo.old")));
    ASSERT_FALSE(FileExists(ini));
    env.ctx.setForms(&forms);
    // Settings are cleared, so the user ID and program directory checked below can only come from
    // the restored file.
    env.ctx.settings = AppSettings{};
    // Copies the backup back to the Windows directory and loads it, with no message box.
    LoadProgramSettings(env.ctx, start);
    EXPECT_EQ(ReadAll(ini), ReadAll(JoinPath(start, QStringLiteral("nuvkirmo.old"))));
    EXPECT_EQ(env.ctx.settings.userid, QStringLiteral("ABC12345"));
    EXPECT_EQ(env.ctx.settings.programDir, env.path(QStringLiteral("nuv")));
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST_F(StartupGuiTest, UpgradeFromVersion097)
{
    MakeValidTree(env);
    const QString iniPath = JoinPath(env.windowsDir(), QStringLiteral("nuvkirmo.ini"));
    QStringList lines = ReadLines(iniPath);
    for (QString &l : lines) {
        // Only the nuvver line is rewritten; the file is written back in the ANSI encoding.
        if (l.startsWith(QLatin1String("nuvver=")))
            l = QStringLiteral("nuvver=NUV Kirmo ver0.97");
    }
    WriteAll(iniPath, AnsiLines(lines));
    RemoveFile(JoinPath(env.programDir(), QStringLiteral("nuvkirmo.old")));
    const QString dir = env.programDir();
    WriteAll(
        JoinPath(dir, QStringLiteral("forum.dat")),
        AnsiLines({QStringLiteral("\"FCOMP\",\"Computers\",1,\"2026-12-01\",\"2026-12-02\"")}));
    // Two rows share the note number 12. The upgrade keeps the first and drops the second.
    WriteAll(JoinPath(dir, QStringLiteral("FCOMP.dat")),
             AnsiLines({QStringLiteral("\"Computers\",\"basemakeok\""),
                        QStringLiteral("12,\"a\",\"w\",\"ID1\""),
                        QStringLiteral("12,\"b\",\"w\",\"ID2\"")}));
    env.ctx.setForms(&forms);
    env.prompter.queueAnswer(Answer::Ok); // the version message
    env.prompter.queueAnswer(Answer::No); // no copy of installation files
    int dialogs = 0;
    bool cancelEnabled = true;
    // The communication dialog is dismissed with close(), not OK. Its cancel button is checked to
    // be disabled.
    WhenModal(
        QStringLiteral("hidecntrolsetting"),
        [&](QDialog *d) {
            cancelEnabled = Find<QPushButton>(d, QStringLiteral("swenvcan"))->isEnabled();
            d->close();
        },
        &dialogs);
    env.ctx.settings = AppSettings{};
    // Loading without a start directory goes straight to the version check: first the message,
    // then the copy question, then the communication dialog once, then the duplicate notice.
    LoadProgramSettings(env.ctx);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(cancelEnabled);
    const QStringList texts = env.prompter.texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("環境設定ファイルのバージョンが異なります。")));
    EXPECT_EQ(texts[1], QStringLiteral("インストール用ファイルをコピーしていいですか?"));
    EXPECT_EQ(texts[2],
              QStringLiteral(
                  "NUV Kirmo "
                  "ver0.97のﾊﾞｸﾞによって生成された重複登録されたﾍﾞｰｽﾉｰﾄをサーチして排除します。"));
    EXPECT_EQ(ReadAll(JoinPath(dir, QStringLiteral("FCOMP.dat"))),
              AnsiLines({QStringLiteral("\"Computers\",\"basemakeok\""),
                         QStringLiteral("12,\"a\",\"w\",\"ID1\"")}));
    // After the upgrade the settings file names version 1.00.
    EXPECT_TRUE(ReadLines(iniPath).contains(QStringLiteral("nuvver=NUV Kirmo ver1.00")));
}

} // namespace
} // namespace nuv
