// Sessions that go wrong at the terminal's end: never connected, line dropped mid-forum, items
// left unsent, line noise in the captures. Whatever happens, the store stays whole and every
// queued item reaches the service exactly once.

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/settings.h"
#include "compose/composer.h"
#include "e2e/demo_fixture.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "support/test_support.h"

namespace nuv::e2e
{
namespace
{

using nuv::test::AnsiLines;
using nuv::test::ReadAll;
using nuv::test::S;

int PostsTitled(const Demo &demo, const QString &forum, const QString &title)
{
    return ServiceFilesWithLine(demo.service(QStringLiteral("forums/") + forum),
                                QStringLiteral("000.txt"), QStringLiteral("Title: ") + title);
}

int GuideMail(const Demo &demo)
{
    return ServiceFilesWithLine(demo.service(QStringLiteral("mail/nuvbot01")), {},
                                S("Subject: はじめまして"));
}

// Every response of the forum is filed exactly once.
void ExpectEachResponseOnce(const Demo &demo, const QString &forum)
{
    const QMap<QString, int> responses = FiledResponses(demo.program(forum));
    EXPECT_FALSE(responses.isEmpty()) << forum.toStdString();
    for (const auto &[header, count] : responses.asKeyValueRange())
        EXPECT_EQ(count, 1) << forum.toStdString() << ": " << header.toStdString();
}

// The response byte lines in a capture, as FiledResponses finds them in the store.
QSet<QString> CapturedResponses(const QString &capture)
{
    QSet<QString> out;
    const QStringList lines = Lines(capture);
    for (qsizetype i = 0; i + 2 < lines.size(); ++i)
        if (lines.at(i).startsWith(QLatin1String("[ RESPONSE")) &&
            lines.at(i + 2).startsWith(QLatin1String("Bytes:")))
            out.insert(lines.at(i + 2));
    return out;
}

QString ForumRow(const QString &code, const char *name, const char *rule, const QString &last,
                 const QString &next)
{
    return QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"%5\"")
        .arg(code, S(name), QLatin1String(rule), last, next);
}

const QByteArray kUploadQueueLine = nuv::test::Ansi(S("ryori,B,N,\"はじめまして\",base1.txt,\r\n"));

TEST(PatrolFaults, ATerminalThatNeverConnectsEndsThePatrolAndFilesNothing)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const QByteArray forums = ReadAll(demo.program(QStringLiteral("forum.dat")));
    const QByteArray posts = ReadAll(demo.program(QStringLiteral("comment.dat")));
    const QByteArray mail = ReadAll(demo.program(QStringLiteral("email.dat")));

    // The terminal gives up without ever connecting: the patrol does not wait for a marker
    // that cannot come (the time limit here is only a guard).
    const PatrolRun run = demo.patrol({QStringLiteral("HIDETERM_FAULT=noconnect")}, 60);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains(
        S("[NUVからの指摘] "
          "既に秀termが起動しているか、秀termのホスト名がnuvasciiで登録されていません。")));
    // The summary ends the run.
    EXPECT_EQ(run.err.value(run.err.size() - 1),
              S("[巡回の結果] 巡回は最後まで終わりませんでした。"));
    EXPECT_TRUE(run.out.isEmpty());

    // Nothing filed, nothing advanced, nothing marked.
    EXPECT_FALSE(QFile::exists(demo.program(QStringLiteral("newrept.dat"))));
    EXPECT_TRUE(MonthlyLogs(demo.program(QStringLiteral("ryori"))).isEmpty());
    EXPECT_TRUE(FileNames(demo.log()).isEmpty());
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("forum.dat"))), forums);
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("comment.dat"))), posts);
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("email.dat"))), mail);
    // The queued items moved into the terminal's copies when the plan was written, and the plan
    // with those copies stays where the terminal would have read it: nothing after the wait
    // touches them, and the next patrol sends each item once.
    EXPECT_FALSE(QFile::exists(demo.program(QStringLiteral("upload.txt"))));
    EXPECT_FALSE(QFile::exists(demo.program(QStringLiteral("sendmail.txt"))));
    EXPECT_EQ(FileNames(demo.upload()),
              QStringList({QStringLiteral("base1.txt"), QStringLiteral("mail1.txt"),
                           QStringLiteral("nuvforum.txt"), QStringLiteral("nuvinit.txt"),
                           QStringLiteral("sendmail.txt"), QStringLiteral("upload.txt")}));
    EXPECT_EQ(ReadAll(demo.upload(QStringLiteral("upload.txt"))), kUploadQueueLine);
    EXPECT_EQ(PostsTitled(demo, QStringLiteral("ryori"), S("はじめまして")), 0);
    EXPECT_EQ(GuideMail(demo), 0);
}

TEST(PatrolFaults, AfterAnUnprocessedSessionTheNextPatrolSendsEachQueuedItemOnce)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    ASSERT_EQ(demo.patrol({QStringLiteral("HIDETERM_FAULT=noconnect")}, 60).exitCode, 3);

    ASSERT_EQ(demo.patrol().exitCode, 0);
    EXPECT_EQ(PostsTitled(demo, QStringLiteral("ryori"), S("はじめまして")), 1);
    EXPECT_EQ(GuideMail(demo), 1);
    EXPECT_EQ(Records(demo.program(QStringLiteral("comment.dat"))).value(0).value(4),
              QStringLiteral("updt"));
}

TEST(PatrolFaults, DroppedLineFilesWhatCameAndTheNextPatrolCompletesOnce)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const QString today = Today();
    const QByteArray posts = ReadAll(demo.program(QStringLiteral("comment.dat")));
    const QByteArray mail = ReadAll(demo.program(QStringLiteral("email.dat")));

    // The stand-in fails (its own status 4) after the line dropped in ryori, but it removed the
    // session marker, so the patrol goes on to the processing; it ends saying that the session
    // ended early.
    const PatrolRun run = demo.patrol({QStringLiteral("HIDETERM_FAULT=drop")});
    ASSERT_EQ(run.exitCode, 7) << run.err.join(QLatin1Char('\n')).toStdString();

    // Mail and notices came before the forums; ryori was cut; nothing after it was done.
    EXPECT_EQ(run.out,
              QStringList({QStringLiteral("\"ryori\",\"%1\"")
                               .arg(demo.program(QStringLiteral("ryori/ryori.log"))),
                           QStringLiteral("\"mail\",\"%1\"")
                               .arg(demo.program(QStringLiteral("mail/ascmail.log"))),
                           QStringLiteral("\"sysinfo\",\"%1\"")
                               .arg(demo.program(QStringLiteral("sysinfo/ascinfo.log")))}));
    EXPECT_TRUE(FileNames(demo.log()).isEmpty());
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("forum.dat"))),
              AnsiLines({ForumRow(QStringLiteral("ryori"), "料理と台所", "1", today, today),
                         ForumRow(QStringLiteral("tabi"), "旅と写真", "1", QStringLiteral("none"),
                                  kDemoDueDate),
                         ForumRow(QStringLiteral("pcsodan"), "パソコン相談室", "-1",
                                  QStringLiteral("none"), kDemoDueDate)}));

    // What was captured is filed: every response header of the cut capture, once.
    const QSet<QString> captured =
        CapturedResponses(demo.program(QStringLiteral("ryori/ryori.log")));
    ASSERT_FALSE(captured.isEmpty());
    const QMap<QString, int> filed = FiledResponses(demo.program(QStringLiteral("ryori")));
    EXPECT_EQ(QSet<QString>(filed.keyBegin(), filed.keyEnd()), captured);
    ExpectEachResponseOnce(demo, QStringLiteral("ryori"));

    // Nothing was sent: the queues stay queued in their copies.
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("comment.dat"))), posts);
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("email.dat"))), mail);
    EXPECT_EQ(ReadAll(demo.upload(QStringLiteral("upload.txt"))), kUploadQueueLine);
    EXPECT_TRUE(QFile::exists(demo.upload(QStringLiteral("sendmail.txt"))));
    EXPECT_EQ(PostsTitled(demo, QStringLiteral("ryori"), S("はじめまして")), 0);
    EXPECT_EQ(GuideMail(demo), 0);

    // The line dropped inside the capture's last message: its header came, its body did not.
    const QStringList cutLines = Lines(demo.program(QStringLiteral("ryori/ryori.log")));
    QString cutHeader;
    for (qsizetype i = 0; i + 2 < cutLines.size(); ++i)
        if (cutLines.at(i).startsWith(QLatin1String("[ RESPONSE")) &&
            cutLines.at(i + 2).startsWith(QLatin1String("Bytes:")))
            cutHeader = cutLines.at(i + 2);
    ASSERT_FALSE(cutHeader.isEmpty());

    // The next patrol brings ryori whole again (it was never marked read): no response twice,
    // but the one that was cut, which is now filed whole beside the part that came before;
    // and the queued items go out once.
    const PatrolRun next = demo.patrol();
    ASSERT_EQ(next.exitCode, 0) << next.err.join(QLatin1Char('\n')).toStdString();
    // All nine responses of ryori (the guide's answer to the post comes only next time).
    const QMap<QString, int> refiled = FiledResponses(demo.program(QStringLiteral("ryori")));
    EXPECT_EQ(refiled.size(), 9);
    for (const auto &[header, count] : refiled.asKeyValueRange())
        EXPECT_EQ(count, header == cutHeader ? 2 : 1) << header.toStdString();
    ExpectEachResponseOnce(demo, QStringLiteral("tabi"));
    EXPECT_EQ(PostsTitled(demo, QStringLiteral("ryori"), S("はじめまして")), 1);
    EXPECT_EQ(GuideMail(demo), 1);
    EXPECT_EQ(Records(demo.program(QStringLiteral("comment.dat"))).value(0).value(4),
              QStringLiteral("updt"));
    EXPECT_EQ(Records(demo.program(QStringLiteral("email.dat"))).value(0).value(3),
              QStringLiteral("send"));
    EXPECT_EQ(FileNames(demo.upload()), QStringList({QStringLiteral("nuvinit.txt")}));
}

TEST(PatrolFaults, UnsentPostStaysQueuedAndGoesOutOnceNextTime)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const QByteArray posts = ReadAll(demo.program(QStringLiteral("comment.dat")));

    const PatrolRun run = demo.patrol({QStringLiteral("HIDETERM_FAULT=unsent"),
                                       QStringLiteral("HIDETERM_UNSENT_POSTS=1"),
                                       QStringLiteral("HIDETERM_UNSENT_MAIL=0")});
    ASSERT_EQ(run.exitCode, 0) << run.err.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ReadAll(demo.program(QStringLiteral("comment.dat"))), posts); // still "noup"
    EXPECT_EQ(Records(demo.program(QStringLiteral("comment.dat"))).value(0).value(4),
              QStringLiteral("noup"));
    EXPECT_EQ(Records(demo.program(QStringLiteral("email.dat"))).value(0).value(3),
              QStringLiteral("send"));
    // The terminal's copy holds exactly the item it did not send, with its text.
    EXPECT_EQ(ReadAll(demo.upload(QStringLiteral("upload.txt"))), kUploadQueueLine);
    EXPECT_TRUE(QFile::exists(demo.upload(QStringLiteral("base1.txt"))));
    EXPECT_FALSE(QFile::exists(demo.program(QStringLiteral("upload.txt"))));
    EXPECT_EQ(PostsTitled(demo, QStringLiteral("ryori"), S("はじめまして")), 0);

    // A new post queued meanwhile joins the leftover one.
    {
        ScriptedPrompter prompter;
        FixedClock clock(QDateTime::currentDateTime());
        AppContext ctx(prompter, clock);
        ctx.WindowsDir = demo.windows();
        ASSERT_TRUE(LoadSettings(ctx));
        const ComposeResult r = RegisterBaseNote(ctx, QStringLiteral("tabi"), S("冬の温泉"),
                                                 S("おすすめの温泉を教えてください。"), false, {});
        ASSERT_TRUE(r.ok) << prompter.texts().join(QLatin1Char('|')).toStdString();
    }

    const PatrolRun next = demo.patrol();
    ASSERT_EQ(next.exitCode, 0) << next.err.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(PostsTitled(demo, QStringLiteral("ryori"), S("はじめまして")), 1);
    EXPECT_EQ(PostsTitled(demo, QStringLiteral("tabi"), S("冬の温泉")), 1);
    const QList<QStringList> marked = Records(demo.program(QStringLiteral("comment.dat")));
    ASSERT_EQ(marked.size(), 2);
    for (const QStringList &r : marked)
        EXPECT_EQ(r.value(4), QStringLiteral("updt")) << r.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(FileNames(demo.upload()), QStringList({QStringLiteral("nuvinit.txt")}));

    // And a third patrol sends nothing again.
    ASSERT_EQ(demo.patrol().exitCode, 0);
    EXPECT_EQ(PostsTitled(demo, QStringLiteral("ryori"), S("はじめまして")), 1);
    EXPECT_EQ(PostsTitled(demo, QStringLiteral("tabi"), S("冬の温泉")), 1);
}

TEST(PatrolFaults, LineNoiseIsFiledByteForByte)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    const PatrolRun run = demo.patrol({QStringLiteral("HIDETERM_FAULT=garble"),
                                       QStringLiteral("HIDETERM_GARBLE_PERCENT=30"),
                                       QStringLiteral("HIDETERM_SEED=7")});
    ASSERT_EQ(run.exitCode, 0) << run.err.join(QLatin1Char('\n')).toStdString();

    // Each source: its capture as kept in the latest file, and its store directory.
    struct Source {
        const char *latest;
        const char *store;
    };
    int garbled = 0;
    for (const Source &s : {Source{"ryori/ryori.log", "ryori"}, Source{"tabi/tabi.log", "tabi"},
                            Source{"mail/ascmail.log", "mail"}}) {
        QSet<QByteArray> stored;
        for (const QString &name : MonthlyLogs(demo.program(QLatin1String(s.store))))
            for (const QByteArray &line :
                 RawLines(demo.program(QLatin1String(s.store) + QLatin1Char('/') + name)))
                stored.insert(line);
        const QList<QByteArray> captured = RawLines(demo.program(QLatin1String(s.latest)));
        ASSERT_FALSE(captured.isEmpty()) << s.latest;
        // The prompt lines are the service's, and the capture's very last line is never filed.
        for (qsizetype i = 0; i + 1 < captured.size(); ++i) {
            const QByteArray &line = captured.at(i);
            if (!HasInvalidBytes(line) || line.startsWith("FORUM(") || line.startsWith("MAIL>>"))
                continue;
            ++garbled;
            EXPECT_TRUE(stored.contains(line))
                << s.latest << " line " << i + 1 << ": " << line.toHex(' ').toStdString();
        }
    }
    EXPECT_GT(garbled, 0) << "the noise should have hit some filed lines";
    ExpectEachResponseOnce(demo, QStringLiteral("ryori"));
    ExpectEachResponseOnce(demo, QStringLiteral("tabi"));
}

} // namespace
} // namespace nuv::e2e
