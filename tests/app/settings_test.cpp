/*
 * Tests of saving and loading the settings file in a TestEnv: the lines written and their order,
 * the file mode, the backup generation kept as nuvkirmo.old, the correction of values out of
 * range, version take-over and refusal, the scrambled password, the download directory taken from
 * the terminal, and damaged files. writeFresh gives each test a saved fresh file, and each load
 * happens in the separate context of a TestEnv::WindowsOnly, so what is checked comes from the
 * file.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "app/communication_form.h"
#include "app/settings.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "support/test_support.h"

using namespace nuv;
using nuv::test::ReadAll;
using nuv::test::TestEnv;
using nuv::test::WriteAll;

namespace
{

QString iniPath(const TestEnv &env)
{
    return SettingsFilePath(env.ctx);
}

// A settings file as a fresh installation writes it, then loaded into a clean context.
void writeFresh(TestEnv &env)
{
    SetFreshSettingValues(env.ctx);
    env.ctx.settings.userid = QStringLiteral("ABC12345");
    SaveSettings(env.ctx);
    env.prompter.clear(); // the first save reports the missing file
}

QStringList iniLines(const TestEnv &env)
{
    return ReadLines(iniPath(env));
}

} // namespace

TEST(Settings, SaveWritesEveryKeyInOrderAndLoadsBack)
{
    TestEnv env;
    writeFresh(env);
    env.ctx.settings.password = QStringLiteral("secret12");
    env.ctx.settings.footerbase = QStringLiteral("--\r\n\r\nじゅん\r\n");
    SaveSettings(env.ctx);

    const QStringList lines = iniLines(env);
    ASSERT_EQ(lines.size(), 67); // 65 keys, footerbase twice, the other footers absent
    EXPECT_EQ(lines.first(), QStringLiteral("nuvver=NUV Kirmo ver1.00"));
    EXPECT_EQ(lines.at(1), QStringLiteral("nuvdir=") + env.programDir());
    EXPECT_TRUE(lines.contains(QStringLiteral("footerbase=--")));
    EXPECT_TRUE(lines.contains(QStringLiteral("footerbase=じゅん")));
    EXPECT_EQ(lines.last(), QStringLiteral("pastwindows=") + env.windowsDir());
    // Values keep their blanks at either end, and every line ends in CR LF.
    EXPECT_TRUE(ReadAll(iniPath(env)).contains("line1leftcheck= Note\r\nline2leftcheck=[ \r\n"));
    EXPECT_TRUE(ReadAll(iniPath(env)).contains("logmaxline=20000\r\n"));
    // The password is never written as it is; see ScrambleRoundTrips.
    EXPECT_FALSE(ReadAll(iniPath(env)).contains("secret12"));

    struct stat st {
    };
    ASSERT_EQ(::stat(QFile::encodeName(iniPath(env)).constData(), &st), 0);
    // Only the owner may read and write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    TestEnv::WindowsOnly other(env);
    LoadSettings(other.ctx);
    const AppSettings &s = other.ctx.settings;
    EXPECT_EQ(s.password, QStringLiteral("secret12"));
    // The footer is saved as one line per text line and its empty line is dropped:
    // "--\r\n\r\nじゅん\r\n" loads back as "--\r\nじゅん\r\n".
    EXPECT_EQ(s.footerbase, QStringLiteral("--\r\nじゅん\r\n"));
    EXPECT_EQ(s.footerres, QString());
    EXPECT_EQ(s.userid, QStringLiteral("ABC12345"));
    EXPECT_EQ(s.line1leftcheck, QStringLiteral(" Note"));
    EXPECT_EQ(s.logmaxline, 20000);
    EXPECT_EQ(s.highspeedrescount, 4096);
    EXPECT_EQ(s.fontsize, QStringLiteral("13.8"));
    EXPECT_EQ(s.fonttype, QStringLiteral("system"));
    EXPECT_EQ(s.centerscreen, QStringLiteral("off"));
    // The load creates the program's subdirectories and an empty forum.chg.
    for (const char *sub : {"nuvlib", "mail", "sysinfo", "comment", "profile"})
        EXPECT_TRUE(DirExists(env.programDir() + QLatin1Char('/') + QLatin1String(sub))) << sub;
    EXPECT_EQ(ReadAll(env.programDir() + QStringLiteral("/forum.chg")), QByteArray());
    EXPECT_TRUE(env.prompter.records.isEmpty());
    EXPECT_TRUE(other.prompter.records.isEmpty());
}

TEST(Settings, LinesBelongOnlyToTheirOwnKey)
{
    TestEnv env;
    writeFresh(env);
    QStringList lines = iniLines(env);
    // A footer value that looks like another key must not set that key; an unknown key and a line
    // without '=' are ignored.
    lines << QStringLiteral("footerres=userid=EVIL0001") << QStringLiteral("unknown=1")
          << QStringLiteral("junk line");
    for (QString &l : lines) {
        if (l.startsWith(QStringLiteral("rescount=")))
            l = QStringLiteral("rescount=  17abc");
        if (l.startsWith(QStringLiteral("lowspeedrescount=")))
            l = QStringLiteral("lowspeedrescount=100");
        if (l.startsWith(QStringLiteral("pastpassword=")))
            l = QStringLiteral("pastpassword=2026-01-02");
        if (l.startsWith(QStringLiteral("basecount=")))
            l = QStringLiteral("basecount=x");
    }
    ASSERT_TRUE(WriteLines(iniPath(env), lines));
    TestEnv::WindowsOnly other(env);
    LoadSettings(other.ctx);
    const AppSettings &s = other.ctx.settings;
    EXPECT_EQ(s.userid, QStringLiteral("ABC12345"));
    EXPECT_EQ(s.footerres, QStringLiteral("userid=EVIL0001\r\n"));
    // A number is read from the start of its value: "  17abc" gives 17, "x" gives 0; a password
    // line with an empty value loads as an empty password.
    EXPECT_EQ(s.rescount, 17);
    EXPECT_EQ(s.lowspeedrescount, 100);
    EXPECT_EQ(s.highspeedrescount, 4096);
    EXPECT_EQ(s.pastpassword, QStringLiteral("2026-01-02"));
    EXPECT_EQ(s.password, QString());
    EXPECT_EQ(s.basecount, 0);
}

TEST(Settings, LoadCorrectsOutOfRangeValues)
{
    struct Case {
        const char *line; // replaces the key's line; empty value = line removed
        const char *key;
        int expected;
    } cases[] = {
        {"", "limitline=", 40},
        {"limitline=19", "limitline=", 40},
        {"limitline=20", "limitline=", 20},
        {"highspeedrescount=9", "highspeedrescount=", 32767},
        {"highspeedrescount=10", "highspeedrescount=", 10},
        {"lowspeedrescount=9", "lowspeedrescount=", 512},
    };
    for (const auto &c : cases) {
        TestEnv env;
        writeFresh(env);
        QStringList lines = iniLines(env);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(QLatin1String(c.key))) {
                if (*c.line)
                    lines[i] = QLatin1String(c.line);
                else
                    lines.removeAt(i);
                // Only the first line with the key is changed; the loop stops there because
                // removeAt shifts the lines after it.
                break;
            }
        }
        ASSERT_TRUE(WriteLines(iniPath(env), lines));
        TestEnv::WindowsOnly other(env);
        LoadSettings(other.ctx);
        const AppSettings &s = other.ctx.settings;
        const int got = QLatin1String(c.key) == QLatin1String("limitline=") ? s.limitline
                        : QLatin1String(c.key) == QLatin1String("lowspeedrescount=")
                            ? s.lowspeedrescount
                            : s.highspeedrescount;
        EXPECT_EQ(got, c.expected) << c.line << " / " << c.key;
    }
}

TEST(Settings, EmptyPasswordAndBackupGenerations)
{
    TestEnv env;
    writeFresh(env);
    // A fresh save with no password still writes the key with an empty value.
    EXPECT_TRUE(iniLines(env).contains(QStringLiteral("password=")));
    const QByteArray first = ReadAll(iniPath(env));
    env.ctx.settings.hndl = QStringLiteral("じゅん");
    SaveSettings(env.ctx);
    const QByteArray second = ReadAll(iniPath(env));
    env.ctx.settings.hndl = QStringLiteral("other");
    SaveSettings(env.ctx);
    // The backup always holds the generation before the latest save.
    EXPECT_EQ(ReadAll(env.programDir() + QStringLiteral("/nuvkirmo.old")), second);
    EXPECT_NE(first, second);
    // No temporary nuvkirmo.new is left in the Windows directory after a save.
    EXPECT_FALSE(QFile::exists(env.windowsDir() + QStringLiteral("/nuvkirmo.new")));

    TestEnv::WindowsOnly other(env);
    LoadSettings(other.ctx);
    EXPECT_EQ(other.ctx.settings.password, QString());
    EXPECT_EQ(other.ctx.settings.hndl, QStringLiteral("other"));
}

TEST(Settings, FirstSaveWithoutAFileSaysSoAndWritesOne)
{
    TestEnv env;
    SetFreshSettingValues(env.ctx);
    SaveSettings(env.ctx);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              QStringLiteral("環境設定用のファイルが見つかりません。新規に環境設定用ファイルを再作"
                             "成して処理を継続します。"));
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVの当惑"));
    EXPECT_EQ(env.prompter.records[0].icon, Icon::Exclamation);
    // With no file there, the first save shows one exclamation message and writes 65 lines, the
    // three empty footers being left out.
    EXPECT_EQ(iniLines(env).size(), 65); // every key but the three empty footers
}

TEST(Settings, NewerBackupRefusesTheSave)
{
    TestEnv env;
    writeFresh(env);
    QStringList backup = iniLines(env);
    // The backup claims a newer version than the program; the save must end the program and leave
    // the settings file as it was.
    backup[0] = QStringLiteral("nuvver=NUV Kirmo ver2.00");
    ASSERT_TRUE(WriteLines(env.programDir() + QStringLiteral("/nuvkirmo.old"), backup));
    const QByteArray before = ReadAll(iniPath(env));
    env.ctx.settings.hndl = QStringLiteral("changed");
    EXPECT_THROW(SaveSettings(env.ctx), ProgramEnd);
    EXPECT_EQ(ReadAll(iniPath(env)), before);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              QStringLiteral("NUV Kirmoのﾊﾞｰｼﾞｮﾝが正しくありません。NUV "
                             "Kirmoのすべてのﾌｧｲﾙと、Windowsﾃﾞｨﾚｸﾄﾘｰのnuvkirmo."
                             "iniを削除した上で、再導入してください。"));
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVの悲鳴"));
}

TEST(Settings, OlderVersionIsTakenOverAndRewritten)
{
    TestEnv env;
    writeFresh(env);
    QStringList lines = iniLines(env);
    lines[0] = QStringLiteral("nuvver=NUV Kirmo ver0.97");
    for (QString &l : lines) {
        if (l.startsWith(QStringLiteral("itop=")))
            l = QStringLiteral("itop= 1200");
        if (l.startsWith(QStringLiteral("hndl=")))
            l = QStringLiteral("hndl=古い名前");
    }
    lines.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("pastwindows=")); });
    ASSERT_TRUE(WriteLines(iniPath(env), lines));

    TestEnv::WindowsOnly other(env);
    QStringList calls;
    test::FormRecorder forms(other.ctx);
    // The communication settings dialog is answered with no result, and the test records whether
    // it was opened as required or as optional.
    forms.answer<Form::hidecntrolsetting>([&](AppContext &, CommunicationSetup how) {
        calls << (how == CommunicationSetup::Required ? QStringLiteral("dialog:required")
                                                      : QStringLiteral("dialog:optional"));
        return std::optional<Done>();
    });
    SettingsUpgrade upgrade;
    LoadSettings(other.ctx, &upgrade);

    // The communication settings open during the load; the copy and the repairs are left to
    // the start-up.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("dialog:required")}));
    EXPECT_TRUE(upgrade.versionChanged);
    EXPECT_TRUE(upgrade.copyInstallationFiles);
    EXPECT_EQ(upgrade.oldVersion, QStringLiteral("NUV Kirmo ver0.97"));
    const auto &rec = other.prompter.records;
    ASSERT_EQ(rec.size(), 2);
    EXPECT_EQ(rec[0].title, QStringLiteral("NUVからの警告"));
    EXPECT_TRUE(
        rec[0].text.startsWith(QStringLiteral("環境設定ファイルのバージョンが異なります。")));
    EXPECT_EQ(rec[1].text, QStringLiteral("インストール用ファイルをコピーしていいですか?"));
    EXPECT_EQ(rec[1].title, QStringLiteral("NUVから親切な質問"));
    EXPECT_EQ(rec[1].buttons, Buttons::YesNo);

    EXPECT_EQ(other.ctx.ProgramVersion, QStringLiteral("NUV Kirmo ver1.00"));
    EXPECT_EQ(other.ctx.settings.hndl, QStringLiteral("古い名前"));
    // "itop= 1200" from the older file is reset to "0", while the handle is taken over; the file
    // is rewritten with the current version line and 65 lines.
    EXPECT_EQ(other.ctx.settings.itop, QStringLiteral("0"));
    const QStringList rewritten = iniLines(env);
    EXPECT_EQ(rewritten.first(), QStringLiteral("nuvver=NUV Kirmo ver1.00"));
    EXPECT_EQ(rewritten.size(), 65);
    EXPECT_TRUE(rewritten.contains(QStringLiteral("itop=0")));
}

TEST(Settings, UndecodablePasswordEndsTheProgram)
{
    TestEnv env;
    writeFresh(env);
    QStringList lines = iniLines(env);
    for (QString &l : lines) {
        if (l.startsWith(QStringLiteral("password=")))
            l = QStringLiteral("password=abc");
    }
    ASSERT_TRUE(WriteLines(iniPath(env), lines));
    TestEnv::WindowsOnly other(env);
    EXPECT_THROW(LoadSettings(other.ctx), ProgramEnd);
    ASSERT_EQ(other.prompter.records.size(), 1);
    EXPECT_EQ(other.prompter.records[0].title, QStringLiteral("NUVの大混乱"));
    EXPECT_EQ(other.prompter.records[0].text.split(QStringLiteral("\r\n")).size(), 3);
    EXPECT_TRUE(other.prompter.records[0].text.startsWith(
        QStringLiteral("ﾌｧｲﾙの複合化で失敗しました。\r\n")));
}

TEST(Settings, DownloadDirectoryComesFromTheTerminalWhenMissing)
{
    TestEnv env;
    writeFresh(env);
    QStringList lines = iniLines(env);
    for (QString &l : lines) {
        if (l.startsWith(QStringLiteral("downloaddir=")))
            l = QStringLiteral("downloaddir=");
    }
    ASSERT_TRUE(WriteLines(iniPath(env), lines));
    WriteAll(env.windowsDir() + QStringLiteral("/hideterm.ini"),
             "[Path]\r\nLogPath=/x\r\nDownloadPath=/first/\r\nDownloadPath=/tmp/dl/,other\r\n");
    TestEnv::WindowsOnly other(env);
    LoadSettings(other.ctx);
    EXPECT_EQ(other.ctx.settings.downloadDir, QStringLiteral("/tmp/dl"));
    EXPECT_TRUE(iniLines(env).contains(QStringLiteral("downloaddir=/tmp/dl")));
}

TEST(Settings, ScrambleRoundTrips)
{
    TestEnv env;
    for (const QString &pw :
         {QStringLiteral("abc12345"), QStringLiteral("ZZ0099zz"), QString(), QStringLiteral("0")}) {
        for (int i = 0; i < 20; ++i) {
            // Each scrambled form is twice as long as the password, is made only of printable
            // characters from 33 to 126, and decodes back; each password is tried twenty times.
            const QString s = ScrambleText(pw);
            EXPECT_EQ(s.size(), pw.size() * 2);
            for (QChar c : s)
                EXPECT_TRUE(c.unicode() > 32 && c.unicode() < 127) << s.toStdString();
            EXPECT_EQ(UnscrambleText(s), pw);
        }
    }
    // Text of odd length does not decode.
    EXPECT_EQ(UnscrambleText(QStringLiteral("abc")), std::nullopt);
}

// A settings file that is there but not whole stops the load with a message that names it;
// neither it nor the backup changes, and a later save never makes it the backup.
TEST(Settings, DamagedFileStopsTheLoadAndBothFilesStay)
{
    struct Case {
        const char *name;
        QByteArray (*damage)(const QByteArray &whole);
        const char *cause;
    } cases[] = {
        {"garbage", [](const QByteArray &) { return QByteArray("\x81\x7f\xff\xfe garbage\r\n"); },
         "文字でないデータを含んでいます"},
        {"block of zeros", [](const QByteArray &w) { return QByteArray(w.size(), '\0'); },
         "文字でないデータを含んでいます"},
        {"empty", [](const QByteArray &) { return QByteArray(); }, "中身が空です"},
        {"cut mid-line", [](const QByteArray &w) { return w.left(w.size() / 2); },
         "最後の行が途中で切れています"},
        {"cut at a line end",
         [](const QByteArray &w) { return w.left(w.indexOf("\r\n", w.size() / 2) + 2); },
         "最後の行(pastwindows=)がなく、途中で切れています"},
        {"no version line", [](const QByteArray &w) { return w.mid(w.indexOf("\r\n") + 2); },
         "nuvver= の行がありません"},
        {"unreadable", [](const QByteArray &w) { return w; }, // made unreadable below
         "読み込めません"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool unreadable = QByteArray(c.name) == "unreadable";
        if (unreadable && ::geteuid() == 0)
            continue; // the superuser reads every file
        TestEnv env;
        writeFresh(env);
        env.ctx.settings.hndl = QStringLiteral("じゅん");
        // A second save so that nuvkirmo.old holds a real generation, the one written by
        // writeFresh.
        SaveSettings(env.ctx); // a backup of the first generation
        const QString old = env.programDir() + QStringLiteral("/nuvkirmo.old");
        const QByteArray backup = ReadAll(old);
        ASSERT_FALSE(backup.isEmpty());
        const QByteArray damaged = c.damage(ReadAll(iniPath(env)));
        WriteAll(iniPath(env), damaged);
        if (unreadable) {
            // Write permission only, so the load cannot read the file.
            ASSERT_TRUE(QFile::setPermissions(iniPath(env), QFileDevice::WriteOwner));
        }

        TestEnv::WindowsOnly other(env);
        try {
            LoadSettings(other.ctx);
            ADD_FAILURE() << "the load went on";
        } catch (const ProgramEnd &end) {
            // A damaged file ends the program with status 2.
            EXPECT_EQ(end.status, 2);
        }
        ASSERT_EQ(other.prompter.records.size(), 1);
        EXPECT_TRUE(other.prompter.records[0].text.startsWith(
            QStringLiteral("環境設定ファイル ") + iniPath(env) + QStringLiteral(" が壊れている")))
            << other.prompter.records[0].text.toStdString();
        EXPECT_TRUE(other.prompter.records[0].text.contains(QString::fromUtf8(c.cause)))
            << other.prompter.records[0].text.toStdString();
        EXPECT_EQ(other.prompter.records[0].title, QStringLiteral("NUVの悲鳴"));

        EXPECT_EQ(ReadAll(old), backup);
        if (!unreadable) {
            EXPECT_EQ(ReadAll(iniPath(env)), damaged);
        }

        // A save over the damaged file (by the run that loaded it before the damage) either
        // refuses, when the file shows no version, or writes the settings it holds; the
        // damaged file never becomes the backup.
        try {
            // env.ctx still holds the settings it had before the file was damaged.
            SaveSettings(env.ctx);
        } catch (const ProgramEnd &) {
        }
        EXPECT_EQ(ReadAll(old), backup);
        if (unreadable) {
            // Read permission is given back so that the file's contents can be compared.
            ASSERT_TRUE(QFile::setPermissions(iniPath(env),
                                              QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            EXPECT_EQ(ReadAll(iniPath(env)), damaged);
        }
    }
}
