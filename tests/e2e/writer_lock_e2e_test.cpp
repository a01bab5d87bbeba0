// Two patrols at once on one program directory: one runs, the other says who holds the directory
// (or waits for it with --wait), and the store and the service end up as after one patrol.
//
// The short form runs a few trials; NUV_RACE_TRIALS=N runs more.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

#include "e2e/demo_fixture.h"
#include "patrol/patrol_summary.h"
#include "platform/run_lock.h"
#include "support/test_support.h"

namespace nuv::e2e
{
namespace
{

// The last patrol's summary tells the times of its run: it differs from run to run.
const QStringList kUntimed{kLastSummaryFile};

using nuv::test::S;

constexpr int kBusy = 5;

int PostsTitled(const Demo &demo, const QString &title)
{
    return ServiceFilesWithLine(demo.service(QStringLiteral("forums/ryori")),
                                QStringLiteral("000.txt"), QStringLiteral("Title: ") + title);
}

int GuideMail(const Demo &demo)
{
    return ServiceFilesWithLine(demo.service(QStringLiteral("mail/nuvbot01")), {},
                                S("Subject: はじめまして"));
}

QString Joined(const PatrolRun &run)
{
    return run.err.join(QLatin1Char('\n'));
}

const QStringList kTops{QStringLiteral("windows"),  QStringLiteral("nuvkirmo"),
                        QStringLiteral("log"),      QStringLiteral("upload"),
                        QStringLiteral("download"), QStringLiteral("service")};

int trialsWanted()
{
    const int n = qEnvironmentVariableIntValue("NUV_RACE_TRIALS");
    return n > 0 ? n : 3;
}

} // namespace

TEST(WriterLock, TwoPatrolsStartedTogetherFileAndSendEverythingOnce)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const Tree start = Snapshot(demo.root(), {QStringLiteral("hideterm")});
    // One patrol and then a normal run: what every trial must leave.
    ASSERT_EQ(demo.patrol().exitCode, 0);
    ASSERT_EQ(demo.patrol().exitCode, 0);
    const Tree reference = Snapshot(demo.program(), kUntimed);
    ASSERT_EQ(PostsTitled(demo, S("はじめまして")), 1);

    const int trials = trialsWanted();
    int refused = 0, differing = 0, sentTwice = 0;
    for (int i = 0; i < trials; ++i) {
        Restore(demo.root(), start, kTops);
        auto a = demo.startPatrol();
        auto b = demo.startPatrol();
        const PatrolRun ra = Demo::finish(*a);
        const PatrolRun rb = Demo::finish(*b);
        // One of them ran; the other either found the directory taken and said by whom, or
        // (rarely) came after the first had ended and found nothing due.
        const bool aRan = ra.exitCode == 0, bRan = rb.exitCode == 0;
        EXPECT_TRUE(aRan || bRan) << Joined(ra).toStdString() << Joined(rb).toStdString();
        for (const PatrolRun *r : {&ra, &rb}) {
            if (r->exitCode == 0)
                continue;
            ++refused;
            EXPECT_EQ(r->exitCode, kBusy) << Joined(*r).toStdString();
            EXPECT_TRUE(Joined(*r).contains(
                S("[NUVからの通告] 別のNUV Kirmoがプログラムディレクトリーを使用中です。")))
                << Joined(*r).toStdString();
            EXPECT_TRUE(Joined(*r).contains(S("nuvkirmo patrol（プロセス ")))
                << Joined(*r).toStdString();
            EXPECT_TRUE(r->out.isEmpty());
        }
        ASSERT_EQ(demo.patrol().exitCode, 0);
        const QStringList diff = Differences(reference, Snapshot(demo.program(), kUntimed));
        differing += diff.isEmpty() ? 0 : 1;
        EXPECT_TRUE(diff.isEmpty())
            << "trial " << i << ": " << diff.join(QStringLiteral(", ")).toStdString();
        const int posts = PostsTitled(demo, S("はじめまして")), mail = GuideMail(demo);
        sentTwice += posts > 1 || mail > 1 ? 1 : 0;
        EXPECT_EQ(posts, 1) << "trial " << i;
        EXPECT_EQ(mail, 1) << "trial " << i;
    }
    std::printf("two patrols at once: %d trials, %d runs refused, %d stores differing, %d with "
                "an item sent twice\n",
                trials, refused, differing, sentTwice);
}

// A timer's patrol told to wait runs once the holder has let go; without --wait it ends at once
// with its own status and names the holder.
TEST(WriterLock, APatrolWaitsForTheHolderOnlyWhenToldTo)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    RunLock holder(demo.program(QStringLiteral("nuvkirmo.lck")));
    ASSERT_TRUE(holder.tryLock(S("NUV Kirmo（レスポンスの作成）"), QStringLiteral("2026-12-14")));

    const PatrolRun refused = demo.patrol();
    EXPECT_EQ(refused.exitCode, kBusy);
    EXPECT_EQ(refused.err.size(), 3);
    EXPECT_TRUE(Joined(refused).startsWith(
        S("[NUVからの通告] 別のNUV Kirmoがプログラムディレクトリーを使用中です。")));
    EXPECT_TRUE(
        Joined(refused).contains(S("NUV Kirmo（レスポンスの作成）（プロセス %1、2026-12-14から）")
                                     .arg(QCoreApplication::applicationPid())));
    EXPECT_TRUE(Joined(refused).endsWith(S("終わってからもう一度実行してください。")));
    EXPECT_FALSE(QFile::exists(demo.upload(QStringLiteral("nuvforum.txt"))));

    auto waiting = demo.startPatrol({}, {QStringLiteral("--wait"), QStringLiteral("120")});
    ASSERT_TRUE(waiting->waitForStarted());
    EXPECT_FALSE(waiting->waitForFinished(1500)); // still waiting
    holder.unlock();
    const PatrolRun ran = Demo::finish(*waiting);
    EXPECT_EQ(ran.exitCode, 0) << Joined(ran).toStdString();
    EXPECT_TRUE(
        Joined(ran).contains(S("[巡回経過表示] NUV Kirmo（レスポンスの作成）（プロセス ")) &&
        Joined(ran).contains(S("が終わるのを待っています。")))
        << Joined(ran).toStdString();
    EXPECT_EQ(PostsTitled(demo, S("はじめまして")), 1);
    EXPECT_EQ(GuideMail(demo), 1);
}

} // namespace nuv::e2e
