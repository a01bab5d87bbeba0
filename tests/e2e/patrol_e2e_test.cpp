// Whole patrols of the real program against the terminal stand-in: what lands in the store, the
// latest results, the schedules and the queues, across two and three sessions.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/settings.h"
#include "compose/composer.h"
#include "e2e/demo_fixture.h"
#include "platform/clock.h"
#include "platform/line_file.h"
#include "platform/prompter.h"
#include "support/test_support.h"

namespace nuv::e2e
{
namespace
{

using nuv::test::AnsiLines;
using nuv::test::ReadAll;
using nuv::test::S;

QStringList LatestRows(const Demo &demo)
{
    QStringList rows;
    for (const char *key : {"ryori", "tabi"})
        rows << QStringLiteral("\"%1\",\"%2\"")
                    .arg(QLatin1String(key),
                         demo.program(QLatin1String(key) + QLatin1Char('/') + QLatin1String(key) +
                                      QStringLiteral(".log")));
    rows << QStringLiteral("\"mail\",\"%1\"").arg(demo.program(QStringLiteral("mail/ascmail.log")));
    rows << QStringLiteral("\"sysinfo\",\"%1\"")
                .arg(demo.program(QStringLiteral("sysinfo/ascinfo.log")));
    return rows;
}

int PostedGreetings(const Demo &demo)
{
    return ServiceFilesWithLine(demo.service(QStringLiteral("forums/ryori")),
                                QStringLiteral("000.txt"), S("Title: はじめまして"));
}

// Every file and directory under a directory (itself included) with its permission bits.
QMap<QString, mode_t> Modes(const QString &dir)
{
    QMap<QString, mode_t> out;
    auto add = [&](const QString &p) {
        struct stat st = {};
        if (::lstat(QFile::encodeName(p).constData(), &st) == 0)
            out.insert(p, st.st_mode);
    };
    add(dir);
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        add(it.next());
    return out;
}

TEST(WholePatrol, WhatThePatrolCreatesIsItsUsersAlone)
{
    // The usual umask would leave new files readable by every local user.
    const mode_t umaskBefore = ::umask(022);
    struct Restore {
        mode_t m;
        ~Restore() { ::umask(m); }
    } restore{umaskBefore};
    Demo demo;
    ASSERT_TRUE(demo.ok());
    // The program directory and the upload directory are the program's; the log directory
    // holds the terminal's captures. A fresh store directory of a forum is made by the patrol.
    QDir(demo.program(QStringLiteral("tabi"))).removeRecursively();
    QMap<QString, mode_t> before = Modes(demo.program());
    before.insert(Modes(demo.upload()));

    const PatrolRun run = demo.patrol();
    ASSERT_EQ(run.exitCode, 0) << run.err.join(QLatin1Char('\n')).toStdString();

    QMap<QString, mode_t> after = Modes(demo.program());
    after.insert(Modes(demo.upload()));
    int created = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const mode_t perms = it.value() & 07777;
        if (before.contains(it.key())) {
            EXPECT_EQ(perms, before.value(it.key()) & 07777)
                << "kept its mode: " << it.key().toStdString();
            continue;
        }
        ++created;
        EXPECT_EQ(perms, S_ISDIR(it.value()) ? mode_t(0700) : mode_t(0600))
            << std::oct << perms << ' ' << it.key().toStdString();
    }
    EXPECT_GT(created, 5);
}

TEST(WholePatrol, FilesCapturesSendsQueuesAndProcessesTheIndex)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const QString today = Today();
    const QString yymm = TodayYyMm();

    const PatrolRun run = demo.patrol();
    ASSERT_EQ(run.exitCode, 0) << run.err.join(QLatin1Char('\n')).toStdString();

    // The progress as the console shows it; no closing report, because the index choice follows.
    ASSERT_FALSE(run.err.isEmpty());
    EXPECT_EQ(run.err.first(), S("[巡回経過表示] ASCII netに接続しています"));
    const qsizetype cut = run.err.indexOf(S("[巡回経過表示] ASCII netを切断しています"));
    ASSERT_GE(cut, 0);
    // The summary follows the progress (tests/e2e/summary_e2e_test.cpp looks at it).
    const QStringList progress =
        run.err.mid(cut + 1).filter(QRegularExpression(S("^\\[巡回経過表示\\]")));
    EXPECT_EQ(run.err.last(), S("[巡回の結果] 巡回は最後まで終わりました。"));
    EXPECT_EQ(progress, QStringList({S("[巡回経過表示] 取得したﾛｸﾞを整理しています(ryori)"),
                                     S("[巡回経過表示] 取得したﾛｸﾞを整理しています(tabi)"),
                                     S("[巡回経過表示] 取得した電子メールを登録しています"),
                                     S("[巡回経過表示] インフォメーションを登録しています"),
                                     S("[巡回経過表示] 状況コードを設定します"),
                                     S("[巡回経過表示] フォーラム情報を登録しています(pcsodan)")}));

    // Latest results: one line per source, on standard output and in newrept.dat.
    EXPECT_EQ(run.out, LatestRows(demo));
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("newrept.dat"))), AnsiLines(LatestRows(demo)));

    // Every capture left the log directory except the index capture, kept for the base-note
    // choice; the upload directory keeps only its plan.
    EXPECT_EQ(FileNames(demo.log()), QStringList({QStringLiteral("pcsodan.ini")}));
    EXPECT_EQ(FileNames(demo.upload()), QStringList({QStringLiteral("nuvinit.txt")}));
    EXPECT_EQ(ReadAll(demo.upload(QStringLiteral("nuvinit.txt"))),
              AnsiLines({QStringLiteral("pcsodan,pcsodan.ini")}));

    // Schedules: the patrolled 1-step forums were read today and are due again today (daily);
    // the 2-step forum only had its index fetched.
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("forum.dat"))),
              AnsiLines({S("\"ryori\",\"料理と台所\",\"1\",\"%1\",\"%1\"").arg(today),
                         S("\"tabi\",\"旅と写真\",\"1\",\"%1\",\"%1\"").arg(today),
                         S("\"pcsodan\",\"パソコン相談室\",\"-1\",\"none\",\"2026-12-01\"")}));

    // The store: base notes filed under this month, responses under their own months.
    QStringList expectedLogs = {QStringLiteral("%0012609.log"), QStringLiteral("%0012610.log"),
                                QStringLiteral("%0022610.log"), QStringLiteral("%0022611.log"),
                                QStringLiteral("%0032611.log"), QStringLiteral("%0032612.log")};
    for (const char *note : {"%001", "%002", "%003"})
        expectedLogs << QLatin1String(note) + yymm + QStringLiteral(".log");
    expectedLogs.removeDuplicates();
    expectedLogs.sort();
    EXPECT_EQ(MonthlyLogs(demo.program(QStringLiteral("ryori"))), expectedLogs);
    EXPECT_EQ(
        ReadAll(demo.program(QStringLiteral("ryori/%0012609.log"))),
        AnsiLines({QString(), S(" Note 1 料理と台所 (ryori)"),
                   QStringLiteral("[ RESPONSE: 1 of 1 ]"), S("Title: 秋の味覚で何を作りますか"),
                   S("Bytes: 62 Author:hnk20417 (はなこ)  Date : Sun     09/06/26 08:30"),
                   S("きのこの炊き込みご飯です。"), S("しめじと舞茸をたっぷり入れます。"),
                   QString(), QString(), S(" Note 1 料理と台所 (ryori)"),
                   QStringLiteral("[ RESPONSE: 2 of 1 ]"), S("Title: 秋の味覚で何を作りますか"),
                   S("Bytes: 48 Author:sak40400 (さくら)  Date : Mon     09/07/26 19:02"),
                   S("栗ご飯！皮むきが大変だけど、それも秋の楽しみ。"), QString()}));
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("ryori/nnncheck.dat"))),
              AnsiLines({QStringLiteral("\" 1\",\" 4\",\"10/03/26\""),
                         QStringLiteral("\" 2\",\" 2\",\"11/02/26\""),
                         QStringLiteral("\" 3\",\" 3\",\"12/01/26\"")}));
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("ryori.dat"))),
              AnsiLines({S("\"料理と台所\",\"basemakeok\""),
                         S("1,\" 秋の味覚で何を作りますか\",\"none\",\"tkm12345\""),
                         S("2,\" お弁当のおかずの工夫\",\"none\",\"hnk20417\""),
                         S("3,\" 鍋の季節になりました\",\"none\",\"yam30021\"")}));
    EXPECT_FALSE(MonthlyLogs(demo.program(QStringLiteral("tabi"))).isEmpty());
    for (const auto &[header, count] :
         FiledResponses(demo.program(QStringLiteral("ryori"))).asKeyValueRange())
        EXPECT_EQ(count, 1) << header.toStdString();
    // The latest ryori file is the capture as it came.
    EXPECT_EQ(Lines(demo.program(QStringLiteral("ryori/ryori.log"))).value(0),
              QStringLiteral("FORUM(ryori)>> read ryori"));
    // Authors met in the captures are in the user-ID table.
    EXPECT_EQ(Records(demo.program(QStringLiteral("userid.dat"))).size(), 5);

    // Mail and notices filed by month.
    const QStringList mail = Lines(demo.program(QStringLiteral("mail/%26-12.log")));
    EXPECT_TRUE(mail.contains(S("Subject: オフ会のお知らせ")));
    EXPECT_TRUE(mail.contains(S("Subject: 写真ありがとう")));
    EXPECT_TRUE(QFile::exists(demo.program(QStringLiteral("sysinfo/%26-12.log"))));

    // The queues went out and are marked; their copies are gone.
    EXPECT_EQ(
        ReadAll(demo.program(QStringLiteral("comment.dat"))),
        AnsiLines({S("\"ryori\",\"BASE\",\"はじめまして\",\"0\",\"updt\",\"%1\",\"base1.txt\",\"\"")
                       .arg(today)}));
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("email.dat"))),
              AnsiLines({S("\"nuvbot01\",\"mail1.txt\",\"はじめまして\",\"send\",\"%1\"")
                             .arg(QString(today).replace(QLatin1Char('-'), QLatin1Char('/')))}));
    EXPECT_FALSE(QFile::exists(demo.program(QStringLiteral("upload.txt"))));
    EXPECT_FALSE(QFile::exists(demo.program(QStringLiteral("sendmail.txt"))));
    EXPECT_EQ(PostedGreetings(demo), 1);
    EXPECT_EQ(ServiceFilesWithLine(demo.service(QStringLiteral("mail/nuvbot01")), {},
                                   S("Subject: はじめまして")),
              1);

    // The index capture of the 2-step forum registered its base notes.
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("pcsodan.dat"))),
              AnsiLines({S("\"パソコン相談室\",\"basemakeok\""),
                         S("1,\"モデムの速度が出ません\",\"none\",\"sak40400\""),
                         S("2,\"自動巡回ソフトを使い始めました\",\"none\",\"yam30021\""),
                         S("3,\"フロッピーの整理術\",\"none\",\"tkm12345\"")}));
    EXPECT_EQ(Records(demo.program(QStringLiteral("forum.dat"))).value(2).value(0),
              QStringLiteral("pcsodan"));
}

TEST(WholePatrol, NextPatrolBringsThePostBackAndNeverFilesAResponseTwice)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const QString yymm = TodayYyMm();
    ASSERT_EQ(demo.patrol().exitCode, 0);

    const QString store = demo.program(QStringLiteral("ryori"));
    const QByteArray firstCapture = ReadAll(store + QStringLiteral("/ryori.log"));
    QMap<QString, QByteArray> firstLogs;
    for (const QString &name : MonthlyLogs(store))
        firstLogs[name] = ReadAll(store + QLatin1Char('/') + name);

    // The service forgets what this user read in ryori, so the next capture brings the whole
    // forum again: every response already filed comes a second time.
    const QString account = demo.service(QStringLiteral("accounts/nuv00001.ini"));
    QStringList accountLines = Lines(account);
    ASSERT_EQ(accountLines.removeIf(
                  [](const QString &l) { return l.startsWith(QLatin1String("ryori=")); }),
              1);
    ASSERT_TRUE(WriteLines(account, accountLines));

    const PatrolRun run = demo.patrol();
    ASSERT_EQ(run.exitCode, 0) << run.err.join(QLatin1Char('\n')).toStdString();

    // Still one line per source: the second ryori capture went into the kept latest file.
    EXPECT_EQ(run.out, LatestRows(demo));
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("newrept.dat"))), AnsiLines(LatestRows(demo)));
    const QByteArray latest = ReadAll(store + QStringLiteral("/ryori.log"));
    ASSERT_GT(latest.size(), firstCapture.size());
    EXPECT_TRUE(latest.startsWith(firstCapture));
    const QStringList appended =
        Lines(store + QStringLiteral("/ryori.log")).mid(firstCapture.count('\n'));
    EXPECT_EQ(appended.value(0), QStringLiteral("FORUM(ryori)>> read ryori"));
    EXPECT_TRUE(appended.contains(S(" Note 4 料理と台所 (ryori)")));

    // The posted base note came back and is filed with the guide's answer.
    const QStringList note4 =
        Lines(store + QStringLiteral("/%004") + yymm + QStringLiteral(".log"));
    EXPECT_EQ(note4.mid(0, 9),
              QStringList({QString(), S(" Note 4 料理と台所 (ryori)"),
                           QStringLiteral("[ BASENOTE ]"), S("Title: はじめまして"),
                           S("Bytes: 118 Author:nuv00001 (ゆうき)  Date : Sun     12/13/26 10:00"),
                           S("はじめまして、ゆうきです。"),
                           S("料理は初心者ですが、よろしくお願いします。"),
                           S("おすすめの簡単な料理があれば教えてください。"), QString()}));
    EXPECT_TRUE(note4.contains(QStringLiteral("[ RESPONSE: 1 of 4 ]")));
    EXPECT_EQ(
        Records(demo.program(QStringLiteral("ryori.dat"))).value(4),
        QStringList({QStringLiteral("4"), S(" はじめまして"), QStringLiteral("none"), kUser}));

    // Re-filing: each response once; the logs of past months did not change at all.
    const QMap<QString, int> responses = FiledResponses(store);
    EXPECT_EQ(responses.size(), 10);
    for (const auto &[header, count] : responses.asKeyValueRange())
        EXPECT_EQ(count, 1) << header.toStdString();
    for (const auto &[name, bytes] : firstLogs.asKeyValueRange())
        if (!name.endsWith(yymm + QStringLiteral(".log"))) {
            EXPECT_EQ(ReadAll(store + QLatin1Char('/') + name), bytes) << name.toStdString();
        }

    // The post is on the service once: the second patrol sent nothing again.
    EXPECT_EQ(PostedGreetings(demo), 1);
}

// Mail to oneself, and the read check: the patrol headless never asks for the read check (that
// is the patrol dialog's button), so the test writes rcvchk.txt into the upload directory exactly
// as the plan does when it is asked.
TEST(WholePatrol, MailToOneselfArrivesAndReadCheckMarksReadMail)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    // The first patrol sends the demo's mail to the guide and fills the user-ID table, which the
    // composer needs.
    ASSERT_EQ(demo.patrol().exitCode, 0);
    {
        ScriptedPrompter prompter;
        FixedClock clock(QDateTime::currentDateTime());
        AppContext ctx(prompter, clock);
        ctx.WindowsDir = demo.windows();
        ASSERT_TRUE(LoadSettings(ctx));
        // tkm12345 reads mail at once; hnk20417 does not.
        for (const char *to : {"nuv00001", "tkm12345", "hnk20417"}) {
            try {
                const ComposeResult r =
                    RegisterMail(ctx, QLatin1String(to), S("自分あての覚え書き"),
                                 S("牛乳と卵を買うこと。\r\n週末は鍋にする。"));
                ASSERT_TRUE(r.ok) << to;
            } catch (const ProgramEnd &) {
                FAIL() << "the composer ended the program: "
                       << prompter.texts().join(QLatin1Char('|')).toStdString();
            }
        }
    }
    const QString today = QString(Today()).replace(QLatin1Char('-'), QLatin1Char('/'));
    auto statuses = [&] {
        QMap<QString, QString> s;
        for (const QStringList &r : Records(demo.program(QStringLiteral("email.dat"))))
            s[r.value(0)] = r.value(3);
        return s;
    };

    ASSERT_EQ(demo.patrol().exitCode, 0);
    EXPECT_EQ(statuses(),
              (QMap<QString, QString>{{QStringLiteral("nuvbot01"), QStringLiteral("send")},
                                      {kUser, QStringLiteral("send")},
                                      {QStringLiteral("tkm12345"), QStringLiteral("send")},
                                      {QStringLiteral("hnk20417"), QStringLiteral("send")}}));
    for (const QStringList &r : Records(demo.program(QStringLiteral("email.dat"))))
        EXPECT_EQ(r.value(4), today);

    nuv::test::WriteAll(demo.upload(QStringLiteral("rcvchk.txt")),
                        AnsiLines({S("メール開封確認")}));
    const PatrolRun run = demo.patrol();
    ASSERT_EQ(run.exitCode, 0) << run.err.join(QLatin1Char('\n')).toStdString();

    // The mail to oneself, sent by the last patrol, came back in this one's mail capture and is
    // filed by its month.
    const QStringList mail = Lines(demo.program(QStringLiteral("mail/%26-12.log")));
    const qsizetype from = mail.indexOf(S("From: nuv00001 (ゆうき)"));
    ASSERT_GE(from, 0);
    EXPECT_EQ(mail.mid(from, 7),
              QStringList({S("From: nuv00001 (ゆうき)"), QStringLiteral("To: nuv00001"),
                           S("Subject: 自分あての覚え書き"), QStringLiteral("Date: 12/13/26 10:00"),
                           QString(), S("牛乳と卵を買うこと。"), S("週末は鍋にする。")}));
    EXPECT_EQ(mail.count(S("Subject: 自分あての覚え書き")), 1);
    EXPECT_FALSE(QFile::exists(demo.log(QStringLiteral("ascmail.log"))));

    // Read: the guide and tkm12345 read at once, the user read the own mail by fetching it;
    // hnk20417 has not read it.
    EXPECT_EQ(statuses(),
              (QMap<QString, QString>{{QStringLiteral("nuvbot01"), QStringLiteral("rcv")},
                                      {kUser, QStringLiteral("rcv")},
                                      {QStringLiteral("tkm12345"), QStringLiteral("rcv")},
                                      {QStringLiteral("hnk20417"), QStringLiteral("send")}}));
    QMap<QString, QString> idStatus;
    for (const QStringList &r : Records(demo.program(QStringLiteral("userid.dat"))))
        idStatus[r.value(0)] = r.value(2);
    EXPECT_EQ(idStatus.value(QStringLiteral("tkm12345")), QStringLiteral("rcv"));
    EXPECT_EQ(idStatus.value(QStringLiteral("hnk20417")), QStringLiteral("send"));
    EXPECT_FALSE(QFile::exists(demo.upload(QStringLiteral("rcvchk.txt"))));
    EXPECT_FALSE(QFile::exists(demo.log(QStringLiteral("rcvchk.log"))));
}

} // namespace
} // namespace nuv::e2e
