#include <QFile>

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

#include "app/writer_lock.h"
#include "platform/paths.h"
#include "platform/run_lock.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

// A second holder, as another process would be: flock locks belong to an open file, so a second
// RunLock in this process is refused just as another run's would be.
TEST(WriterLock, OneHolderAtATimeAndTheOthersAreToldWhoItIs)
{
    TestEnv env;
    const QString path = JoinPath(env.programDir(), kWriterLockFile);
    RunLock other(path);
    ASSERT_TRUE(
        other.tryLock(QStringLiteral("nuvkirmo patrol"), QStringLiteral("2026-12-14 03:00:00")));

    WriterLock lock(env.ctx, QStringLiteral("NUV Kirmo（巡回）"));
    EXPECT_FALSE(lock.acquire());
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.busyText(),
              S("別のNUV Kirmoがプログラムディレクトリーを使用中です。\r\n"
                "nuvkirmo patrol（プロセス ") +
                  QString::number(::getpid()) +
                  S("、2026-12-14 03:00:00から）\r\n終わってからもう一度実行してください。"));
    lock.tellBusy();
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの通告"));

    // RunAsWriter does not run the work while the lock is taken.
    bool ran = false;
    EXPECT_FALSE(RunAsWriter(env.ctx, QStringLiteral("x"), [&] { ran = true; }));
    EXPECT_FALSE(ran);

    // Released: the record is emptied, and the next one takes the lock and writes its own.
    other.unlock();
    EXPECT_EQ(ReadAll(path), QByteArray());
    ASSERT_TRUE(lock.acquire());
    EXPECT_EQ(RunLock(path).holder().what, S("NUV Kirmo（巡回）"));
    EXPECT_EQ(RunLock(path).holder().pid, qint64(::getpid()));
    // Nested holds share it; it goes with the last.
    {
        WriterLock inner(env.ctx, QStringLiteral("inner"));
        EXPECT_TRUE(inner.acquire());
    }
    EXPECT_FALSE(other.tryLock(QStringLiteral("y"), {}));
    EXPECT_TRUE(RunAsWriter(env.ctx, QStringLiteral("nested"), [&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(WriterLock, AWaitEndsWhenTheHolderLetsGoOrTheTimeIsUp)
{
    TestEnv env;
    RunLock other(JoinPath(env.programDir(), kWriterLockFile));
    ASSERT_TRUE(other.tryLock(QStringLiteral("nuvkirmo patrol"), QStringLiteral("03:00")));

    QStringList told;
    WriterLock late(env.ctx, QStringLiteral("late"));
    StageLines said([&](const QString &t) { told << t; });
    EXPECT_FALSE(late.acquire(0.3, said));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(S("nuvkirmo patrol（プロセス ")));
    EXPECT_TRUE(told[0].endsWith(S("が終わるのを待っています。")));

    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.unlock();
    });
    WriterLock waiting(env.ctx, QStringLiteral("waiting"));
    EXPECT_TRUE(waiting.acquire(30));
    release.join();
}

// Without a program directory to hold the lock in, the message names the file and the cause.
TEST(WriterLock, ALockFileThatCannotBeMadeIsNamed)
{
    TestEnv env;
    env.ctx.settings.programDir = env.path(QStringLiteral("missing"));
    WriterLock lock(env.ctx, QStringLiteral("x"));
    EXPECT_FALSE(lock.acquire());
    EXPECT_TRUE(lock.busyText().contains(QStringLiteral("missing/nuvkirmo.lck")))
        << lock.busyText().toStdString();
}
