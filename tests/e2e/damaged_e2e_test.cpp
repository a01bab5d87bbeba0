// Damaged files of the demo: the patrol stops on what it cannot trust and overwrites nothing,
// and `nuvkirmo check` finds each kind of damage and `--repair` rebuilds what the logs hold.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include "e2e/demo_fixture.h"
#include "platform/line_file.h"
#include "search/search_index.h"
#include "support/test_support.h"

namespace nuv::e2e
{
namespace
{

using nuv::test::ReadAll;
using nuv::test::S;
using nuv::test::WriteAll;

QSet<QByteArray> LineSet(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    return QSet<QByteArray>(lines.begin(), lines.end());
}

// Whatever file the patrol cannot trust ends it with status 2 before a session, with a message
// that names the file; the file and the settings backup keep their bytes.
TEST(DamagedFiles, PatrolStopsWithoutASessionAndOverwritesNothing)
{
    struct Case {
        const char *name;
        QString (*file)(const Demo &);
        QByteArray (*damage)(const QByteArray &whole);
        const char *message; // what standard error says; %1 the file
    };
    const Case cases[] = {
        {"settings garbage", [](const Demo &d) { return d.windows() + S("/nuvkirmo.ini"); },
         [](const QByteArray &) { return QByteArray("\xff\xfe\x00\x81garbage", 11); },
         "[NUVの悲鳴] 環境設定ファイル %1 が壊れているため読み込めません: "},
        {"settings cut in half", [](const Demo &d) { return d.windows() + S("/nuvkirmo.ini"); },
         [](const QByteArray &w) { return w.left(w.indexOf("\r\n", w.size() / 2) + 2); },
         "[NUVの悲鳴] 環境設定ファイル %1 が壊れているため読み込めません: "
         "最後の行(pastwindows=)がなく、途中で切れています"},
        {"forum table unparsable", [](const Demo &d) { return d.program(S("forum.dat")); },
         [](const QByteArray &w) { return w + "garbage\r\n"; },
         "[NUVの悲鳴] フォーラム情報 %1 が壊れているため巡回できません: "},
        {"response marks damaged", [](const Demo &d) { return d.program(S("ryori/nnncheck.dat")); },
         [](const QByteArray &) { return QByteArray("\" 1\",\" 7\"\r\n"); },
         "[NUVの悲鳴] %1 が壊れているため、どのレスポンスを保存済みか判断できません: 1行目: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Demo demo;
        ASSERT_TRUE(demo.ok());
        const QString old = demo.program(S("nuvkirmo.old"));
        WriteAll(old, ReadAll(demo.windows() + S("/nuvkirmo.ini")));
        const QString file = c.file(demo);
        const QByteArray damaged = c.damage(QFile::exists(file) ? ReadAll(file) : QByteArray());
        WriteAll(file, damaged);
        const QByteArray backup = ReadAll(old);

        const PatrolRun run = demo.patrol();
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.join(QLatin1Char('\n')).contains(S(c.message).arg(file)))
            << run.err.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ReadAll(file), damaged);
        EXPECT_EQ(ReadAll(old), backup);
        EXPECT_FALSE(QFile::exists(demo.service(S("session.log"))));
    }
}

// After a clean patrol the check finds nothing; each kind of damage is then found, and the
// repair rebuilds the derived files from the monthly logs, keeping what it replaced.
TEST(StoreCheck, FindsEachKindOfDamageAndRepairRebuildsFromTheLogs)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const PatrolRun patrol = demo.patrol();
    ASSERT_EQ(patrol.exitCode, 0) << patrol.err.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(demo.run({S("search"), S("--rebuild")}).exitCode, 0);

    // The files the patrol made are narrowed once (the only findings of a fresh store), then
    // the store is clean.
    CommandRun first = demo.run({S("check"), S("--repair")});
    ASSERT_EQ(first.exitCode, 0) << first.out.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i + 1 < first.out.size(); i += 2)
        EXPECT_TRUE(first.out[i].contains(S("所有者以外にも開かれています")))
            << first.out[i].toStdString();
    CommandRun clean = demo.run({S("check")});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, QStringList{S("問題はありません")});

    const QString index = demo.program(S("ryori.dat"));
    const QString marks = demo.program(S("ryori/nnncheck.dat"));
    const QString users = demo.program(S("userid.dat"));
    const QString search = SearchIndexPath(demo.program());
    const QString mode = demo.program(S("forum.dat"));
    const QStringList logs = MonthlyLogs(demo.program(S("ryori")));
    ASSERT_FALSE(logs.isEmpty());
    const QString log = demo.program(S("ryori/") + logs.first());
    const QByteArray indexBytes = ReadAll(index);
    const QByteArray marksBytes = ReadAll(marks);
    const QByteArray usersBytes = ReadAll(users);
    const QByteArray logBytes = ReadAll(log);
    ASSERT_TRUE(indexBytes.count('\n') > 1 && !marksBytes.isEmpty() && !usersBytes.isEmpty());

    WriteAll(index, QByteArray());                           // emptied
    WriteAll(marks, QByteArray());                           // every mark lost
    WriteAll(users, usersBytes.left(usersBytes.size() - 5)); // cut mid-line
    WriteAll(search, QByteArray(8192, 'x'));                 // no index at all
    WriteAll(log, logBytes.left(logBytes.size() - 3));       // cut mid-line
    ASSERT_TRUE(
        QFile::setPermissions(mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

    const CommandRun found = demo.run({S("check")});
    EXPECT_EQ(found.exitCode, 1);
    const QString all = found.out.join(QLatin1Char('\n'));
    for (const QString &line : {
             index + S(": 中身が空です（1行目のフォーラム名がありません）"),
             marks + S(": ログにあるレスポンスが保存済みになっていません"),
             users + S(": 最後の行が途中で切れています"),
             search + S(": 壊れています"),
             log + S(": 最後の行が途中で切れています"),
             mode + S(": 所有者以外にも開かれています（604）"),
         })
        EXPECT_TRUE(all.contains(line)) << line.toStdString() << "\n" << all.toStdString();
    EXPECT_EQ(found.out.value(found.out.size() - 1).left(7), S("問題 6 件（"));

    // A monthly log is the source: the repair leaves it to the user.
    const CommandRun partly = demo.run({S("check"), S("--repair")});
    EXPECT_EQ(partly.exitCode, 1);
    EXPECT_EQ(partly.out.value(partly.out.size() - 1), S("問題 6 件、修復 5 件、残り 1 件"));
    WriteAll(log, logBytes);

    const CommandRun after = demo.run({S("check")});
    EXPECT_EQ(after.exitCode, 0) << after.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ReadAll(index), indexBytes);
    EXPECT_EQ(ReadAll(marks), marksBytes);
    EXPECT_EQ(LineSet(ReadAll(users)), LineSet(usersBytes));
    EXPECT_EQ(QFile::permissions(mode) & (QFile::ReadOther | QFile::ReadGroup), 0);

    // Each replaced file is kept beside it as it was.
    for (const auto &[path, bytes] :
         {std::pair{index, QByteArray()}, std::pair{marks, QByteArray()},
          std::pair{users, usersBytes.left(usersBytes.size() - 5)}}) {
        const QStringList copies =
            QDir(QFileInfo(path).absolutePath())
                .entryList({QFileInfo(path).fileName() + S(".bak-*")}, QDir::Files);
        ASSERT_EQ(copies.size(), 1) << path.toStdString();
        EXPECT_EQ(ReadAll(QFileInfo(path).absolutePath() + QLatin1Char('/') + copies.first()),
                  bytes);
    }
}

} // namespace
} // namespace nuv::e2e
