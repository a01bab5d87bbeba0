// The monthly old-log step inside a real patrol, and how the headless patrol ends when its
// settings, its terminal or its schedule leave nothing to do.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "e2e/demo_fixture.h"
#include "platform/line_file.h"
#include "support/test_support.h"

namespace nuv::e2e
{
namespace
{

using nuv::test::AnsiLines;
using nuv::test::ReadAll;
using nuv::test::S;

TEST(PatrolOldLogs, CopiesOldMonthlyLogsOncePerMonth)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const QString target = demo.root() + QStringLiteral("/oldlogs");
    demo.setSetting(QStringLiteral("logmoveflg"), QStringLiteral("3"));
    demo.setSetting(QStringLiteral("logmovecmp"), QStringLiteral("0"));
    demo.setSetting(QStringLiteral("logmoveyear"), QStringLiteral("5"));
    demo.setSetting(QStringLiteral("logmovemonth"), QStringLiteral("0"));
    demo.setSetting(QStringLiteral("logmovedir"), target);
    // A note log from May 1999 in the store; everything the patrol files is from this year.
    const QString old = demo.program(QStringLiteral("ryori/%0019905.log"));
    const QByteArray oldBytes =
        AnsiLines({QString(), S(" Note 1 料理と台所 (ryori)"),
                   QStringLiteral("[ RESPONSE: 7 of 1 ]"), S("Title: 秋の味覚で何を作りますか"),
                   S("Bytes: 20 Author:tkm12345 (たけちゃん)  Date : Sat     05/01/99 10:00"),
                   S("昔の書き込みです。")});
    nuv::test::WriteAll(old, oldBytes);

    const PatrolRun run = demo.patrol();
    ASSERT_EQ(run.exitCode, 0) << run.err.join(QLatin1Char('\n')).toStdString();

    // Copied, not moved; only the old log; every forum directory has its target directory.
    EXPECT_EQ(ReadAll(target + QStringLiteral("/ryori/%0019905.log")), oldBytes);
    EXPECT_EQ(ReadAll(old), oldBytes);
    EXPECT_EQ(FileNames(target + QStringLiteral("/ryori")),
              QStringList({QStringLiteral("%0019905.log")}));
    for (const char *forum : {"tabi", "pcsodan"}) {
        EXPECT_TRUE(QDir(target + QLatin1Char('/') + QLatin1String(forum)).exists()) << forum;
        EXPECT_TRUE(FileNames(target + QLatin1Char('/') + QLatin1String(forum)).isEmpty()) << forum;
    }
    EXPECT_TRUE(
        run.err.contains(S("[巡回経過表示] 過去のログを複写しています(ryori/%0019905.log)")));
    // The month of the run is saved at once by the headless patrol.
    EXPECT_EQ(demo.setting(QStringLiteral("pastlogmove")), Today());

    // A second patrol in the same month copies nothing.
    ASSERT_TRUE(QFile::remove(target + QStringLiteral("/ryori/%0019905.log")));
    const PatrolRun again = demo.patrol();
    ASSERT_EQ(again.exitCode, 0) << again.err.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(FileNames(target + QStringLiteral("/ryori")).isEmpty());
    EXPECT_EQ(ReadAll(old), oldBytes);
    EXPECT_EQ(demo.setting(QStringLiteral("pastlogmove")), Today());
}

// How the patrol ends when it cannot or need not start a session. Nothing is filed and the
// queues stay queued in every case.
TEST(PatrolExitStatus, UnusableSetupAndNothingDue)
{
    struct Case {
        const char *name;
        void (*setUp)(const Demo &);
        int exitCode;
        QString message; // the last line on standard error; %1 is the Windows directory
    };
    const Case cases[] = {
        {"settings file missing",
         [](const Demo &d) {
             ASSERT_TRUE(QFile::remove(d.windows() + QStringLiteral("/nuvkirmo.ini")));
         },
         2, S("[NUVの悲鳴] %1/nuvkirmo.ini がありません。")},
        // The directory check finds the terminal missing before anything is written.
        {"terminal missing",
         [](const Demo &d) { ASSERT_TRUE(QFile::remove(d.terminal(QStringLiteral("hideterm")))); },
         2,
         S("[NUVからの問題提示] 秀term関係のディレクトリー指定が正しくありません。"
           "「設定-環境設定-ディレクトリーの指定」を確認してください。")},
        // There, but it cannot be started.
        {"terminal not executable",
         [](const Demo &d) {
             ASSERT_TRUE(QFile::setPermissions(d.terminal(QStringLiteral("hideterm")),
                                               QFile::ReadOwner | QFile::WriteOwner));
         },
         3,
         S("[NUVからの指摘] 既に秀termが起動しているか、秀termのホスト名がnuvasciiで"
           "登録されていません。")},
        {"nothing due",
         [](const Demo &d) {
             const QString path = d.program(QStringLiteral("forum.dat"));
             QStringList lines = Lines(path);
             for (QString &line : lines)
                 line.replace(kDemoDueDate, QStringLiteral("none"));
             ASSERT_TRUE(WriteLines(path, lines));
         },
         0, S("[NUVからの報告] 巡回するフォーラムがありません。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Demo demo;
        ASSERT_TRUE(demo.ok());
        c.setUp(demo);
        const QByteArray posts = ReadAll(demo.program(QStringLiteral("comment.dat")));

        const PatrolRun run = demo.patrol();
        EXPECT_EQ(run.exitCode, c.exitCode);
        const QString message =
            c.message.contains(QLatin1String("%1")) ? c.message.arg(demo.windows()) : c.message;
        // Told on its own line (the summary of a patrol that did start follows it).
        EXPECT_TRUE(run.err.contains(message)) << run.err.join(u'\n').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFile::exists(demo.program(QStringLiteral("newrept.dat"))));
        EXPECT_EQ(ReadAll(demo.program(QStringLiteral("comment.dat"))), posts);
        // The post is queued in exactly one place: the program directory, or the terminal's
        // copy once a plan was written.
        EXPECT_NE(QFile::exists(demo.program(QStringLiteral("upload.txt"))),
                  QFile::exists(demo.upload(QStringLiteral("upload.txt"))));
        EXPECT_TRUE(FileNames(demo.log()).isEmpty());
        // The stand-in never ran a session.
        EXPECT_FALSE(QFile::exists(demo.service(QStringLiteral("session.log"))));
    }
}

} // namespace
} // namespace nuv::e2e
