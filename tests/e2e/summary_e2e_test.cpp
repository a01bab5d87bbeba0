// The summary a patrol gives when it ends, against the stand-in: each way a session goes wrong
// has its line and (headless) its exit status; a wait given up ends the terminal it started;
// the account session says what the service made of each change; what was sent is confirmed
// once it comes back, and what the service lost is told as not seen.

#include <QDialog>
#include <QFile>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "compose/mail_queue.h"
#include "compose/post_queue.h"
#include "compose/sent_history.h"
#include "desktop/ui/main_window.h"
#include "e2e/demo_context.h"
#include "e2e/demo_fixture.h"
#include "gui/gui_support.h"
#include "patrol/patrol_flows.h"
#include "patrol/patrol_messages.h"
#include "patrol/session.h"
#include "platform/paths.h"
#include "reader/ui/reading_form_dialog.h"
#include "support/test_support.h"

namespace nuv::e2e
{
namespace
{

using namespace nuv::test;

const QString kSummaryTag = QStringLiteral("[巡回の結果] ");

QString SummaryOf(const PatrolRun &run)
{
    QStringList lines;
    for (const QString &l : run.err)
        if (l.startsWith(kSummaryTag))
            lines << l.mid(kSummaryTag.size());
    return lines.join(u'\n');
}

TEST(PatrolSummaryE2e, EachFailureGivesItsLineAndStatus)
{
    struct Case {
        const char *name;
        QStringList env;
        double timeout;
        int exitCode;
        QStringList lines;
        // Holds what the case needs while the patrol runs (another terminal's lock).
        std::function<std::shared_ptr<void>(const Demo &)> setUp = {};
    };
    const QList<Case> cases = {
        {"dropped line",
         {QStringLiteral("HIDETERM_FAULT=drop")},
         60,
         7,
         {S("セッションが途中で終わりました。ASCII netからのログオフの前に回線が切れたようです。"),
          S("(tabi) 取得できませんでした（次回の巡回で取得します）"),
          S("送信待ちの発言が送られていません。次回の巡回で送ります。"),
          S("巡回は最後まで終わりませんでした。")}},
        {"hung terminal",
         {QStringLiteral("HIDETERM_FAULT=hang")},
         2,
         4,
         {S("待ち時間を過ぎたので、セッションの終わりを待つのをやめました。何も整理していません。"),
          S("秀termを終了しました。"), S("巡回は最後まで終わりませんでした。")}},
        {"refused start",
         {},
         60,
         3,
         {S("秀termが接続しないまま終了しました。既に秀termが起動しているか、回線がつながりません"
            "でした。"),
          S("巡回は最後まで終わりませんでした。")},
         [](const Demo &demo) -> std::shared_ptr<void> {
             // Another terminal holds the line.
             auto lock =
                 std::make_shared<QLockFile>(demo.windows() + QStringLiteral("/hideterm.lck"));
             EXPECT_TRUE(lock->tryLock(0));
             return lock;
         }},
    };
    for (const Case &c : cases) {
        Demo demo;
        ASSERT_TRUE(demo.ok());
        PatrolRun run;
        {
            const std::shared_ptr<void> held = c.setUp ? c.setUp(demo) : nullptr;
            run = demo.patrol(c.env, c.timeout);
        }
        const QString summary = SummaryOf(run);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << summary.toStdString();
        for (const QString &line : c.lines)
            EXPECT_TRUE(summary.split(u'\n').contains(line))
                << c.name << ": " << line.toStdString() << "\n"
                << summary.toStdString();
        // Whatever went wrong, the terminal is gone and the next patrol runs to its end.
        EXPECT_FALSE(QFile::exists(demo.log(QStringLiteral("nuv.txt")))) << c.name;
        const PatrolRun next = demo.patrol();
        EXPECT_EQ(next.exitCode, 0) << c.name << "\n" << next.err.join(u'\n').toStdString();
        EXPECT_TRUE(SummaryOf(next).endsWith(S("巡回は最後まで終わりました。"))) << c.name;
    }
}

TEST(PatrolSummaryE2e, AWholePatrolCountsWhatCameAndWent)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const PatrolRun run = demo.patrol();
    ASSERT_EQ(run.exitCode, 0) << run.err.join(u'\n').toStdString();
    const QStringList lines = SummaryOf(run).split(u'\n');
    EXPECT_TRUE(lines.first().startsWith(S("巡回の時間: "))) << lines.first().toStdString();
    EXPECT_TRUE(lines.contains(S("送信: 発言 1件、電子メール 1通")))
        << lines.join(u'|').toStdString();
    // Each forum's count is the number of message headers in what it fetched.
    for (const QString &forum : {QStringLiteral("ryori"), QStringLiteral("tabi")}) {
        int headers = 0;
        for (const QString &l : Lines(demo.program(forum + u'/' + forum + QStringLiteral(".log"))))
            headers +=
                l.startsWith(QLatin1String("Bytes:")) && l.contains(QLatin1String("Author:"));
        EXPECT_GT(headers, 0) << forum.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("(%1) ").arg(forum) + S("新着 ") +
                                   QString::number(headers) + S("件")))
            << lines.join(u'|').toStdString();
    }
    EXPECT_FALSE(lines.filter(S("電子メール ")).filter(S("通")).isEmpty());
    EXPECT_EQ(lines.last(), S("巡回は最後まで終わりました。"));
}

// The desktop program's patrol with a stand-in fault set for the terminals it starts.
struct FaultyTerminal {
    explicit FaultyTerminal(const char *fault, int hangSeconds = 20)
    {
        qputenv("HIDETERM_FAULT", fault);
        // A terminal left running ends by itself after the test.
        qputenv("HIDETERM_HANG_SECONDS", QByteArray::number(hangSeconds));
    }
    ~FaultyTerminal() { clear(); }
    static void clear()
    {
        qunsetenv("HIDETERM_FAULT");
        qunsetenv("HIDETERM_HANG_SECONDS");
    }
};

// Plays the windows a desktop patrol opens while it lives: the summary is read and closed with
// OK, the latest results and the base-note choice are left; `onProgress` sees the progress
// window.
struct PatrolWindows {
    PatrolWindows() { poll(); }
    ~PatrolWindows() { *m_on = false; }

    QStringList order; // the windows played, in order
    QStringList shown; // the summaries' texts
    std::function<void(QDialog *)> onProgress;

private:
    void poll()
    {
        QTimer::singleShot(10, [this, on = m_on] {
            if (!*on)
                return;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *d = qobject_cast<QDialog *>(top);
                if (!d || !d->isVisible() || !d->isModal())
                    continue;
                const QString name = d->objectName();
                if (name == QLatin1String("junkaicont")) {
                    if (onProgress)
                        onProgress(d);
                    continue;
                }
                if (name == QLatin1String("patrolsummary")) {
                    shown << Find<QPlainTextEdit>(d, QStringLiteral("txtsummary"))->toPlainText();
                    Click(d, "swok");
                } else if (name == QLatin1String("frmnewrept")) {
                    Click(d, "swnewreptcan");
                } else if (name == QLatin1String("junkaiset")) {
                    Click(d, "swcan");
                } else {
                    continue;
                }
                order << name;
            }
            poll();
        });
    }
    std::shared_ptr<bool> m_on = std::make_shared<bool>(true);
};

TEST(PatrolSummaryE2e, TheDesktopShowsTheSummaryBeforeTheLatestResults)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    DemoContext run(demo);
    const FaultyTerminal drop("drop");
    PatrolWindows windows;
    EXPECT_EQ(RunScheduledPatrol(run.ctx), PatrolOutcome::Done);
    EXPECT_EQ(windows.order.filter(QStringLiteral("patrolsummary")).size(), 1);
    EXPECT_LT(windows.order.indexOf(QStringLiteral("patrolsummary")),
              windows.order.indexOf(QStringLiteral("frmnewrept")))
        << windows.order.join(u' ').toStdString();
    const QString text = windows.shown.value(0);
    EXPECT_TRUE(text.contains(
        S("セッションが途中で終わりました。ASCII netからのログオフの前に回線が切れたようです。")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(S("巡回は最後まで終わりませんでした。")));
}

TEST(PatrolSummaryE2e, CancellingTheWaitOffersToEndTheTerminalAndDoes)
{
    for (const bool endIt : {true, false}) {
        Demo demo;
        ASSERT_TRUE(demo.ok());
        DemoContext run(demo);
        const QString marker = demo.log(QStringLiteral("nuv.txt"));
        PatrolWindows windows;
        {
            const FaultyTerminal hang("hang", 8);
            // The progress window is closed once the terminal is connected (and hangs).
            windows.onProgress = [&](QDialog *d) {
                if (QFile::exists(marker))
                    d->reject();
            };
            run.prompter.queueAnswer(endIt ? Answer::Yes : Answer::No);
            EXPECT_EQ(RunScheduledPatrol(run.ctx), PatrolOutcome::Cancelled);
            windows.onProgress = nullptr;
        }
        EXPECT_EQ(run.prompter.texts(), QStringList{kEndTerminalQuestion.text});
        ASSERT_EQ(windows.shown.size(), 1);
        const QString text = windows.shown[0];
        EXPECT_TRUE(
            text.contains(S("セッションの終わりを待つのを取り消しました。何も整理していません。")))
            << text.toStdString();
        EXPECT_EQ(text.contains(S("秀termを終了しました。")), endIt) << text.toStdString();
        EXPECT_EQ(QFile::exists(marker), !endIt);

        // The next patrol: with the terminal ended it runs; with it left running the start is
        // refused, and the summary says so.
        run.prompter.clear();
        const PatrolOutcome next = RunScheduledPatrol(run.ctx);
        EXPECT_EQ(next, endIt ? PatrolOutcome::Done : PatrolOutcome::TerminalNotStarted);
        ASSERT_EQ(windows.shown.size(), 2);
        if (endIt) {
            EXPECT_TRUE(windows.shown[1].endsWith(S("巡回は最後まで終わりました。")))
                << windows.shown[1].toStdString();
        } else {
            EXPECT_TRUE(windows.shown[1].contains(S("既に秀termが起動しているか")))
                << windows.shown[1].toStdString();
            // The hung terminal gives up by itself; the demo goes only after it.
            for (int i = 0; i < 200 && QFile::exists(marker); ++i)
                QThread::msleep(50);
        }
    }
}

// The toolbar's patrol opens the reading window after it when the window's option says so, with
// what the patrol filed unread; without the option it leaves the window closed.
TEST(PatrolSummaryE2e, TheReadingWindowFollowsAPatrolWhenAskedTo)
{
    for (const bool asked : {false, true}) {
        Demo demo;
        ASSERT_TRUE(demo.ok());
        DemoContext run(demo);
        if (asked)
            WriteAll(JoinPath(run.ctx.settings.programDir, QStringLiteral("nuvreadw.dat")),
                     "\nafterpatrol\n");
        MainWindow window(run.ctx);
        {
            PatrolWindows windows;
            Q_EMIT window.findChild<ToolImage *>(QStringLiteral("Image1"))->clicked();
            EXPECT_EQ(windows.order.filter(QStringLiteral("patrolsummary")).size(), 1);
        }
        const QList<FrmreadingDialog *> readers = window.findChildren<FrmreadingDialog *>();
        if (!asked) {
            EXPECT_TRUE(readers.isEmpty());
            continue;
        }
        ASSERT_EQ(readers.size(), 1);
        EXPECT_TRUE(readers[0]->isVisible());
        EXPECT_FALSE(readers[0]->isModal());
        EXPECT_GT(readers[0]->model().unreadTotal(), 0);
        readers[0]->reject();
    }
}

// The demo's post and mail go out with a second post and mail that the service takes and loses.
// The next patrol (asked for the read check, as the patrol dialog's button asks) brings back
// the post and the mail that arrived; the lost ones are still not seen, in the summary and in
// the sent history.
TEST(PatrolSummaryE2e, OwnPostsAndMailAreConfirmedAndLostOnesAreNot)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    {
        DemoContext run(demo);
        const QString comments = CommentDirectory(run.ctx);
        nuv::test::WriteAll(JoinPath(comments, QStringLiteral("base2.txt")),
                            nuv::test::AnsiLines({S("二度目の書き込みです。")}));
        nuv::test::WriteAll(JoinPath(comments, QStringLiteral("mail2.txt")),
                            nuv::test::AnsiLines({S("届くでしょうか。")}));
        ASSERT_TRUE(PostQueue(run.ctx).appendBaseNote(QStringLiteral("ryori"), false,
                                                      S("二度目の発言"),
                                                      QStringLiteral("base2.txt"), {}, Today()));
        ASSERT_TRUE(MailQueue(run.ctx).appendMail(QStringLiteral("tkm12345"), S("届かない便り"),
                                                  QStringLiteral("mail2.txt"), Today()));
    }
    const QString sent = QDate::fromString(Today(), Qt::ISODate).toString(QStringLiteral("MM/dd"));
    auto line = [&](const QString &state, const QString &item) {
        return QStringLiteral("　%1: %2（%3 送信）").arg(state, item, sent);
    };

    // What came back counts from the day it was sent on: the service's clock keeps the PC's
    // time here, as a real one does.
    const QString now =
        QStringLiteral("HIDETERM_NOW=") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    PatrolRun run = demo.patrol({now, QStringLiteral("HIDETERM_FAULT=lose")});
    ASSERT_EQ(run.exitCode, 0) << run.err.join(u'\n').toStdString();
    QStringList lines = SummaryOf(run).split(u'\n');
    EXPECT_TRUE(lines.contains(S("送信: 発言 2件、電子メール 2通")))
        << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(S("送信した発言の確認: 確認済み 0件、まだ確認できません 2件")))
        << lines.join(u'|').toStdString();

    nuv::test::WriteAll(demo.upload(QStringLiteral("rcvchk.txt")),
                        nuv::test::AnsiLines({S("メール開封確認")}));
    run = demo.patrol({now});
    ASSERT_EQ(run.exitCode, 0) << run.err.join(u'\n').toStdString();
    lines = SummaryOf(run).split(u'\n');
    // The demo's base note came back as the forum's fourth note.
    const qsizetype at =
        lines.indexOf(S("送信した発言の確認: 確認済み 1件、まだ確認できません 1件"));
    ASSERT_GE(at, 0) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.mid(at, 6),
              (QStringList{S("送信した発言の確認: 確認済み 1件、まだ確認できません 1件"),
                           line(S("確認済み（4番）"), S("(ryori) はじめまして")),
                           line(S("まだ確認できません"), S("(ryori) 二度目の発言")),
                           S("送信した電子メールの確認: 確認済み 1通、まだ確認できません 1通"),
                           line(S("確認済み（開封確認）"), S("nuvbot01 はじめまして")),
                           line(S("まだ確認できません"), S("tkm12345 届かない便り"))}));

    // The sent history marks each mail beside its status.
    DemoContext after(demo);
    SentMailHistory history(after.ctx);
    history.load();
    QStringList checks;
    for (const SentMailRow &r : history.rows)
        checks << r.title + u' ' + r.check;
    EXPECT_EQ(checks, (QStringList{S("はじめまして 確認済み（開封確認）"),
                                   S("届かない便り まだ確認できません")}));

    // The patrol after that looks again and still tells the lost ones.
    run = demo.patrol({now});
    ASSERT_EQ(run.exitCode, 0) << run.err.join(u'\n').toStdString();
    lines = SummaryOf(run).split(u'\n');
    EXPECT_TRUE(lines.contains(line(S("まだ確認できません"), S("(ryori) 二度目の発言"))))
        << lines.join(u'|').toStdString();
    EXPECT_FALSE(lines.contains(line(S("確認済み（4番）"), S("(ryori) はじめまして"))));
}

} // namespace
} // namespace nuv::e2e
