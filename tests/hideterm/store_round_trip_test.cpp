// What the stand-in captures is filed whole by the program's splitter.
#include <gtest/gtest.h>

#include <QDir>

#include "forumlog/splitter.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "registry/forum_table.h"
#include "stand_in_fixture.h"
#include "support/test_support.h"

namespace nuv::test
{
namespace
{

TEST(HidetermRoundTrip, SplitterFilesEveryCapturedMessage)
{
    StandIn t;
    const standin::Forum f = t.addForum(QStringLiteral("cook.jp"), QStringLiteral("料理の広場"));
    // Four threads, each with three responses, give the forum 16 messages in the store.
    for (int i = 0; i < 4; ++i)
        t.addThread(f, QStringLiteral("abc00001"), QStringLiteral("2026-09-10 20:00"),
                    QStringLiteral("話題%1").arg(i),
                    {QStringLiteral("xyz00002"), StandIn::kUser, QStringLiteral("abc00001")});
    t.writeUpload(QStringLiteral("nuvforum.txt"),
                  {QStringLiteral("cook.jp,cookjp.log"), QStringLiteral("bye")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    // The count is taken after the patrol, so it covers everything the service holds for the
    // forum.
    const qsizetype messages = t.store().messages(f).size();

    // The capture is copied into a separate TestEnv's log directory, and the program's splitter
    // files it there.
    TestEnv env;
    const QString capture = JoinPath(env.ctx.settings.logDir, QStringLiteral("cookjp.log"));
    ASSERT_TRUE(CopyFileBytes(t.logPath(QStringLiteral("cookjp.log")), capture));
    EXPECT_EQ(SplitForumLog(env.ctx, capture), CaptureFiling::Filed);

    const QString base = ForumFileBase(env.ctx, QStringLiteral("cook.jp"));
    QStringList numbers;
    const QStringList index = ReadLines(JoinPath(env.programDir(), base + QStringLiteral(".dat")));
    // The first row of the .dat index is skipped. The first field of each remaining row is a note
    // number, expected to be 1 to 4.
    for (const QString &row : index.mid(1))
        numbers.append(SplitFields(row).value(0));
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                    QStringLiteral("4")}));

    qsizetype filed = 0;
    const QString dir = JoinPath(env.programDir(), base);
    // Each line starting with " Note " counts as one filed message. The total over all the forum's
    // log files must equal the store's count.
    for (const QString &name : FindFiles(dir, QStringLiteral("%*.log"))) {
        for (const QString &line : ReadLines(JoinPath(dir, name)))
            filed += line.startsWith(QStringLiteral(" Note ")) ? 1 : 0;
    }
    EXPECT_EQ(filed, messages);
}

} // namespace
} // namespace nuv::test
