/*
 * Checks how a patrol's captures are tallied and how a patrol summary becomes the lines shown to
 * the user. TallyCapture reads a log written to the test's log directory and reports how many
 * messages it holds and whether it reached its closing prompt; a missing file gives no tally.
 * WholeSession builds one finished session that the failure cases bend into each fault. The last
 * test stores a summary through ShowPatrolSummary and reads it back from the window opened alone.
 */
#include <gtest/gtest.h>

#include "patrol/patrol_summary.h"
#include "platform/paths.h"
#include "support/test_support.h"

using namespace nuv;
using nuv::test::S;
using nuv::test::TestEnv;
using nuv::test::WriteAll;

namespace
{

// A forum response as a capture holds it: note header, response line, title, byte/author/date
// line, one body line and a blank line.
const char kForumMessage[] = " Note 12 料理と台所 (ryori)\r\n"
                             "[ RESPONSE: 3 of 12 ]\r\n"
                             "Title: 煮物\r\n"
                             "Bytes: 40 Author:nuv00002 (はな)  Date : Sun 12/13/26     10:00\r\n"
                             "だしは昆布から\r\n"
                             "\r\n";

TEST(CaptureTally, CountsMessagesAndTellsACaptureCutBeforeItsPrompt)
{
    TestEnv env;
    const QByteArray message(kForumMessage);
    struct Case {
        const char *name;
        CaptureKind kind;
        QByteArray bytes;
        int messages;
        bool complete;
    };
    // A capture is complete only when it ends on its own prompt; a mail body line starting with
    // From: is not a second message, and a quoted line containing >> is not a prompt. In the cut
    // case indexOf gives the byte offset of だし, and +3 keeps only its first three-byte UTF-8
    // character, so the capture stops mid-body after the second header came.
    const QList<Case> cases = {
        {"whole forum", CaptureKind::Forum,
         "FORUM(ryori)>> read ryori\r\n" + message + message + "FORUM(ryori)>> \r\n", 2, true},
        {"nothing unread", CaptureKind::Forum,
         QByteArray("FORUM(ryori)>> read\r\n") + S("未読はありません。\r\n").toUtf8() +
             "FORUM(ryori)>> \r\n",
         0, true},
        // The line dropped in the body of the second message: its header came.
        {"cut forum", CaptureKind::Forum,
         "FORUM(ryori)>> read ryori\r\n" + message + message.left(message.indexOf("だし") + 3), 2,
         false},
        {"mail", CaptureKind::Mail,
         "MAIL>> read\r\nFrom: nuv00002 (hana)\r\nTo: nuv00001\r\nSubject: a\r\n\r\nbody\r\n"
         "From: in the body\r\n\r\nMAIL>> \r\n",
         1, true},
        {"noise after the prompt", CaptureKind::Forum,
         "FORUM(ryori)>> read ryori\r\n" + message + "FORUM(ryori)>> \xFF\x80\r\n", 1, true},
        {"a quote cut", CaptureKind::Forum, message + "> >> quoted", 1, false},
        {"notices cut", CaptureKind::Notices,
         "INFO>> read\r\nTitle: x\r\nBytes: 10  Date: 12/13/26 10:00\r\n\r\nha", 1, false},
    };
    for (const Case &c : cases) {
        // Every case reuses one file name, so each write must replace the previous case's bytes
        // for the tallies to stay independent.
        const QString path = JoinPath(env.ctx.settings.logDir, QStringLiteral("c.log"));
        WriteAll(path, c.bytes);
        const std::optional<CaptureTally> tally = TallyCapture(path, c.kind);
        ASSERT_TRUE(tally) << c.name;
        EXPECT_EQ(tally->messages, c.messages) << c.name;
        EXPECT_EQ(tally->complete, c.complete) << c.name;
    }
    // A log that was never written yields an empty optional, not a zero tally.
    EXPECT_FALSE(TallyCapture(JoinPath(env.ctx.settings.logDir, QStringLiteral("none.log")),
                              CaptureKind::Forum));
}

// One normal session: two forums filed with 9 and 0 new, two mails captured whole, one post and
// one mail sent.
PatrolSummary WholeSession()
{
    PatrolSummary s;
    s.started = QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0));
    // 125 seconds shows as 10:02:05 and as 2分5秒 in the first line.
    s.ended = s.started.addSecs(125);
    SessionReport r;
    r.forums = {{QStringLiteral("ryori"), 9, ForumTally::State::Filed},
                {QStringLiteral("tabi"), 0, ForumTally::State::Filed}};
    r.mail = CaptureTally{2, true};
    r.postsSent = 1;
    r.mailSent = 1;
    s.sessions = {r};
    return s;
}

TEST(PatrolSummary, AWholeSessionTellsWhatCameAndWentAndThatItEnded)
{
    const PatrolSummary s = WholeSession();
    EXPECT_FALSE(s.failed());
    EXPECT_EQ(s.lines(), (QStringList{S("巡回の時間: 10:00:00 ～ 10:02:05（2分5秒）"),
                                      S("(ryori) 新着 9件"), S("(tabi) 新着 0件"),
                                      S("電子メール 2通"), S("送信: 発言 1件、電子メール 1通"),
                                      S("巡回は最後まで終わりました。")}));
}

TEST(PatrolSummary, EachFailureIsNamedInALineOfItsOwn)
{
    struct Case {
        const char *name;
        std::function<void(PatrolSummary &)> fault;
        QString line;
    };
    // Each fault starts from WholeSession and changes only what makes that failure; every one must
    // set failed() and end the lines with the unfinished verdict.
    const QList<Case> cases = {
        {"dropped line",
         [](PatrolSummary &s) {
             s.sessions[0].forums[0].state = ForumTally::State::Cut;
             s.sessions[0].forums[1].state = ForumTally::State::NotCaptured;
             // Posts not taken, with one queued and none sent, yield both the unsent count line
             // and the line promising them to the next patrol.
             s.sessions[0].postsNotTaken = true;
             s.sessions[0].postsSent = 0;
             s.sessions[0].postsQueued = 1;
         },
         S("セッションが途中で終わりました。ASCII netからのログオフの前に回線が切れたようです。")},
        {"refused start",
         [](PatrolSummary &s) {
             s.sessions.clear();
             s.outcome = PatrolOutcome::TerminalNotStarted;
         },
         S("秀termが接続しないまま終了しました。既に秀termが起動しているか、回線がつながりません"
           "でした。")},
        {"start failed",
         [](PatrolSummary &s) {
             s.sessions.clear();
             s.outcome = PatrolOutcome::TerminalNotStarted;
             // TerminalNotStarted alone reads as a terminal that never connected; clearing
             // terminalStarted switches to the line that it could not be launched.
             s.terminalStarted = false;
         },
         S("秀termを起動できませんでした。")},
        {"timed out",
         [](PatrolSummary &s) {
             s.sessions.clear();
             s.outcome = PatrolOutcome::TimedOut;
             // terminalEnded adds its own line that the terminal was closed, checked below through
             // cases[3].
             s.terminalEnded = true;
         },
         S("待ち時間を過ぎたので、セッションの終わりを待つのをやめました。何も整理していません。")},
        {"cancelled",
         [](PatrolSummary &s) {
             s.sessions.clear();
             s.outcome = PatrolOutcome::Cancelled;
         },
         S("セッションの終わりを待つのを取り消しました。何も整理していません。")},
    };
    for (const Case &c : cases) {
        PatrolSummary s = WholeSession();
        c.fault(s);
        const QStringList lines = s.lines();
        EXPECT_TRUE(s.failed()) << c.name;
        EXPECT_TRUE(lines.contains(c.line)) << c.name << ": " << lines.join(u'|').toStdString();
        EXPECT_EQ(lines.last(), S("巡回は最後まで終わりませんでした。")) << c.name;
    }

    // The dropped-line fault is rerun to check per-forum wording: a Cut forum keeps its count, a
    // NotCaptured forum shows none.
    PatrolSummary dropped = WholeSession();
    cases[0].fault(dropped);
    const QStringList lines = dropped.lines();
    EXPECT_TRUE(
        lines.contains(S("(ryori) 新着 9件（取得の途中で切れました。届いた分を整理しました）")));
    EXPECT_TRUE(lines.contains(S("(tabi) 取得できませんでした（次回の巡回で取得します）")));
    EXPECT_TRUE(lines.contains(S("未送信: 発言 1件、電子メール 0通")));
    EXPECT_TRUE(lines.contains(S("送信待ちの発言が送られていません。次回の巡回で送ります。")));

    PatrolSummary ended = WholeSession();
    cases[3].fault(ended);
    EXPECT_TRUE(ended.lines().contains(S("秀termを終了しました。")));
}

// Opened by itself the window shows what the last patrol showed; before any patrol, an example.
TEST(PatrolSummary, TheWindowByItselfShowsTheLastPatrol)
{
    TestEnv env;
    // With no stored patrol the window builds an example whose told list is empty and which reads
    // as finished.
    const PatrolSummary example = FormIo<Form::patrolsummary>::standalone(env.ctx);
    EXPECT_TRUE(example.told.isEmpty());
    EXPECT_EQ(example.lines().last(), S("巡回は最後まで終わりました。"));

    PatrolSummary last = WholeSession();
    last.sessions[0].forums[1].state = ForumTally::State::NotCaptured;
    ShowPatrolSummary(env.ctx, last);
    // The read-back lines match only once ended is the test clock's time, so the stored end is
    // that time, not WholeSession's.
    last.ended = env.clock.now();
    EXPECT_EQ(FormIo<Form::patrolsummary>::standalone(env.ctx).lines(), last.lines());
    EXPECT_TRUE(last.lines().contains(S("(tabi) 取得できませんでした（次回の巡回で取得します）")));
}

} // namespace
