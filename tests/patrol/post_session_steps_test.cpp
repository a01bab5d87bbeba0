#include <QFile>

#include <gtest/gtest.h>

#include "patrol/latest_results.h"
#include "patrol/post_session.h"
#include "patrol/sent_marks.h"
#include "platform/paths.h"
#include "support/test_support.h"

using namespace nuv;
using nuv::test::ReadAll;
using nuv::test::TestEnv;
using nuv::test::WriteAll;

TEST(LatestResults, SecondCaptureAppendsUntilViewed)
{
    TestEnv env;
    const QString capture = env.ctx.settings.logDir + QStringLiteral("/C34.log");
    const QString latest = env.programDir() + QStringLiteral("/C34/C34.log");
    const QByteArray noisy("first \x82\r\nline", 13);
    WriteAll(capture, noisy);
    WriteAll(latest, "stale\r\n");
    ASSERT_TRUE(FileLatestResult(env.ctx, QStringLiteral("C34"), capture, latest));
    EXPECT_EQ(ReadAll(latest), noisy);
    EXPECT_FALSE(QFile::exists(capture));

    WriteAll(capture, "second\r\n");
    ASSERT_TRUE(FileLatestResult(env.ctx, QStringLiteral("C34"), capture, latest));
    // The kept file ended without a line end: the appended capture starts on a line of its own.
    EXPECT_EQ(ReadAll(latest), noisy + "\r\nsecond\r\n");
    const auto rows = LatestResultList::read(env.ctx);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].key, QStringLiteral("C34"));
    EXPECT_EQ(rows[0].path, latest);
    EXPECT_EQ(ReadAll(LatestResultList::filePath(env.ctx)),
              (QStringLiteral("\"C34\",\"") + latest + QStringLiteral("\"\r\n")).toUtf8());

    // Viewed: the line is gone, so the next capture replaces the file.
    ASSERT_TRUE(LatestResultList::write(env.ctx, {}));
    WriteAll(capture, "third\r\n");
    ASSERT_TRUE(FileLatestResult(env.ctx, QStringLiteral("C34"), capture, latest));
    EXPECT_EQ(ReadAll(latest), QByteArray("third\r\n"));

    // A latest file that cannot be written keeps the capture.
    WriteAll(capture, "kept\r\n");
    EXPECT_FALSE(FileLatestResult(env.ctx, QStringLiteral("mail"), capture,
                                  env.path(QStringLiteral("nodir/x/ascmail.log"))));
    EXPECT_EQ(ReadAll(capture), QByteArray("kept\r\n"));
}

TEST(SentMarks, QueuesAreMarkedOnlyWhenDelivered)
{
    TestEnv env;
    const QString comment = env.programDir() + QStringLiteral("/comment.dat");
    const QString email = env.programDir() + QStringLiteral("/email.dat");
    const QString userid = env.programDir() + QStringLiteral("/userid.dat");
    const QByteArray posts = nuv::test::Ansi(QStringLiteral(
        "\"C34\",\"BASE\",\"新しい話題\",0,\"noup\",#2026-12-10#,\"base1.txt\",\"\"\r\n"
        "\"C34\",\"RES\",\"古い話題\",12,\"NOUP\",\" \",\"res1.txt\",\" \"\r\n"
        "\"C34\",\"RES\",\"前回\",3,\"updt\",\"2026-11-01\",\"res0.txt\",\" \"\r\n"));
    WriteAll(comment, posts);
    WriteAll(email, "\"ABC00001\",\"mail1.txt\",\"hi\",\"nosend\",\"2026-12-10\"\r\n"
                    "\"ABC00002\",\"mail0.txt\",\"old\",\"send\",\"2026/11/01\"\r\n");
    WriteAll(userid, "\"ABC00001\",\"Taro\",\"NOSEND\"\r\n\"ABC00002\",\"Jiro\",\"send\"\r\n");

    // The terminal left its copies: nothing was delivered.
    WriteAll(env.ctx.settings.uploadDir + QStringLiteral("/upload.txt"), "x");
    WriteAll(env.ctx.settings.uploadDir + QStringLiteral("/sendmail.txt"), "x");
    MarkSentPosts(env.ctx);
    MarkSentMail(env.ctx);
    EXPECT_EQ(ReadAll(comment), posts);

    QFile::remove(env.ctx.settings.uploadDir + QStringLiteral("/upload.txt"));
    QFile::remove(env.ctx.settings.uploadDir + QStringLiteral("/sendmail.txt"));
    MarkSentPosts(env.ctx);
    MarkSentMail(env.ctx);
    EXPECT_EQ(
        ReadAll(comment),
        nuv::test::Ansi(QStringLiteral(
            "\"C34\",\"BASE\",\"新しい話題\",\"0\",\"updt\",\"2026-12-13\",\"base1.txt\",\"\"\r\n"
            "\"C34\",\"RES\",\"古い話題\",\"12\",\"updt\",\"2026-12-13\",\"res1.txt\",\" \"\r\n"
            "\"C34\",\"RES\",\"前回\",\"3\",\"updt\",\"2026-11-01\",\"res0.txt\",\" \"\r\n")));
    EXPECT_EQ(ReadAll(email),
              QByteArray("\"ABC00001\",\"mail1.txt\",\"hi\",\"send\",\"2026/12/13\"\r\n"
                         "\"ABC00002\",\"mail0.txt\",\"old\",\"send\",\"2026/11/01\"\r\n"));
    EXPECT_EQ(ReadAll(userid),
              QByteArray("\"ABC00001\",\"Taro\",\"send\"\r\n\"ABC00002\",\"Jiro\",\"send\"\r\n"));

    // The read check: ABC00002 has read, ABC00001 not yet; a queued mail stays queued.
    WriteAll(email, "\"ABC00001\",\"mail1.txt\",\"hi\",\"send\",\"2026/12/13\"\r\n"
                    "\"ABC00002\",\"mail0.txt\",\"old\",\"send\",\"2026/11/01\"\r\n"
                    "\"ABC00001\",\"mail2.txt\",\"new\",\"nosend\",\"2026-12-13\"\r\n");
    WriteAll(
        env.ctx.settings.logDir + QStringLiteral("/rcvchk.log"),
        "ABC00001 [12/13 09:00] [--/-- --:--] hi\r\nABC00002 [11/01 09:00] [11/02 10:00] old\r\n");
    ApplyReadStatus(env.ctx);
    EXPECT_EQ(ReadAll(email),
              QByteArray("\"ABC00001\",\"mail1.txt\",\"hi\",\"send\",\"2026/12/13\"\r\n"
                         "\"ABC00002\",\"mail0.txt\",\"old\",\"rcv\",\"2026/11/01\"\r\n"
                         "\"ABC00001\",\"mail2.txt\",\"new\",\"nosend\",\"2026-12-13\"\r\n"));
    EXPECT_EQ(ReadAll(userid),
              QByteArray("\"ABC00001\",\"Taro\",\"send\"\r\n\"ABC00002\",\"Jiro\",\"rcv\"\r\n"));
}

// nuvlib/downfile.txt is a request file that the work after a session clears away; but with
// nuvlib as the download directory a file of that name there is one the user downloaded.
TEST(PostSessionCleanUp, ADownloadedFileNamedLikeTheRequestStays)
{
    TestEnv env;
    const QString lib = JoinPath(env.programDir(), QStringLiteral("nuvlib"));
    ASSERT_TRUE(MakeDir(lib));
    const QString named = JoinPath(lib, QStringLiteral("downfile.txt"));
    const QString elsewhere = env.ctx.settings.downloadDir;
    for (const bool downloadsThere : {false, true}) {
        env.ctx.settings.downloadDir = downloadsThere ? lib : elsewhere;
        WriteAll(named, "downloaded");
        RunPostSession(env.ctx);
        EXPECT_EQ(FileExists(named), downloadsThere) << downloadsThere;
    }
}

// The latest results follow a session unless its last capture filed gave nothing to show: a
// mail capture without mail shuts them even though it is stored.
TEST(PostSession, TheLastCaptureFiledDecidesWhetherTheLatestResultsAreOffered)
{
    const struct {
        const char *mail; // nullptr: no mail capture
        bool offered;
    } cases[] = {
        {nullptr, true},
        {"From: A\r\nTo: B\r\nSubject: hi\r\n\r\nbody\r\n", true},
        {"no mail today\r\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mail ? c.mail : "none");
        TestEnv env;
        if (c.mail)
            WriteAll(JoinPath(env.ctx.settings.logDir, QStringLiteral("ascmail.log")), c.mail);
        const PostSessionEnd end = RunPostSession(env.ctx);
        EXPECT_TRUE(end.written);
        EXPECT_EQ(end.offerResults, c.offered);
    }
}
