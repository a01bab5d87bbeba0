#include <QFile>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include "gui/gui_support.h"
#include "patrol/ui/session_dialog.h"

using namespace nuv;
using namespace nuv::test;

TEST(ProgressWindow, FollowsTheMarkerThenFilesAndCloses)
{
    App();
    TestEnv env;
    const QString marker = env.ctx.settings.logDir + QStringLiteral("/nuv.txt");
    JunkaicontDialog progress(env.ctx, NoInput{}, nullptr);
    EXPECT_EQ(progress.objectName(), QStringLiteral("junkaicont"));
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("巡回経過表示"));
    auto *label = Find<QLabel>(&progress, QStringLiteral("lblforum"));
    ASSERT_NE(label, nullptr);

    QStringList seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen.isEmpty() || seen.last() != label->text())
            seen << label->text();
    });
    watch.start(5);
    // The terminal: connects after a moment and hangs up a moment later.
    QTimer::singleShot(60, [&] { WriteAll(marker, "x"); });
    QTimer::singleShot(200, [&] { QFile::remove(marker); });

    EXPECT_EQ(progress.run().wait, WaitResult::Finished);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(seen.first(), QStringLiteral("ASCII netに接続しています"));
    EXPECT_TRUE(seen.contains(QStringLiteral("ASCII netからログを取得しています")));
    EXPECT_EQ(progress.labelText(), QStringLiteral("状況コードを設定します"));
    // The processing ran: the latest results exist and the closing message was shown.
    EXPECT_TRUE(QFile::exists(env.programDir() + QStringLiteral("/newrept.dat")));
    EXPECT_EQ(env.prompter.texts(),
              QStringList{QStringLiteral("フォーラム登録情報の作成が完了しました。")});
}

TEST(ProgressWindow, ClosingItGivesUpAWaitThatNeverEnds)
{
    App();
    TestEnv env;
    JunkaicontDialog progress(env.ctx, NoInput{}, nullptr);
    QTimer::singleShot(80, [&] { progress.reject(); });
    const SessionEnd end = progress.run();
    EXPECT_EQ(end.wait, WaitResult::Cancelled);
    EXPECT_FALSE(end.offerResults);
    EXPECT_FALSE(QFile::exists(env.programDir() + QStringLiteral("/newrept.dat")));
}
