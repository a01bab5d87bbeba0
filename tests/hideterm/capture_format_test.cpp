// The captures the stand-in writes are read by the program's own recognisers, exactly as a real
// session's would be.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "app/settings.h"
#include "forumlog/log_format.h"
#include "mail/info_log.h"
#include "mail/mail_log.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "stand_in_fixture.h"
#include "support/test_support.h"

namespace nuv::test
{
namespace
{

using standin::Forum;

struct Key {
    int note, response;
    bool operator==(const Key &) const = default;
};

QList<Key> keysOf(const QList<SeenMessage> &seen)
{
    QList<Key> out;
    for (const SeenMessage &m : seen)
        out.append({m.note, m.response});
    return out;
}

// Every message of a forum comes out of the capture with the fields the service holds.
TEST(HidetermCapture, ForumMessagesAreRecognisedWithTheirFields)
{
    StandIn t;
    // Brackets in a forum name or a handle would break the header lines: they come out wide.
    const Forum f = t.addForum(QStringLiteral("cook.jp"), QStringLiteral("料理の広場(和食)"));
    for (int i = 0; i < 11; ++i) // numbers of one and two digits
        t.addThread(f, StandIn::kUser, QStringLiteral("2026-09-0%1 21:15").arg(i % 9 + 1),
                    QStringLiteral("題%1").arg(i),
                    {QStringLiteral("abc00001"), QStringLiteral("xyz00002")});
    t.writeUpload(QStringLiteral("nuvforum.txt"),
                  {QStringLiteral("cook.jp,cookjp.log"), QStringLiteral("bye")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);

    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(t.logPath(QStringLiteral("cookjp.log")), bytes));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CR LF";
    EXPECT_EQ(EncodeAnsi(DecodeAnsi(bytes)), bytes);

    const QList<SeenMessage> seen =
        RecognisedMessages(t.lines(t.logPath(QStringLiteral("cookjp.log"))));
    const QList<standin::ForumMessage> all = t.store().messages(f);
    ASSERT_EQ(seen.size(), all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        const standin::ForumMessage &m = all[i];
        EXPECT_EQ(seen[i].note, m.note);
        EXPECT_EQ(seen[i].response, m.response);
        EXPECT_EQ(seen[i].code, QStringLiteral("cook.jp"));
        EXPECT_EQ(seen[i].forumTitle, QStringLiteral("料理の広場（和食）"));
        EXPECT_EQ(seen[i].title, QStringLiteral(" ") + m.title);
        EXPECT_EQ(seen[i].author, m.author);
        EXPECT_EQ(seen[i].date, m.date.toString(QStringLiteral("MM/dd/yy")));
        qint64 body = 0;
        for (const QString &l : m.body)
            body += AnsiLength(l) + 2;
        EXPECT_EQ(seen[i].bytes, body);
    }
    EXPECT_EQ(seen[1].handle, QStringLiteral("あおい（青）"));
    EXPECT_EQ(seen[0].handle, QStringLiteral("ゆうき"));

    // The reader's rule with its fresh settings finds the same headers, no more.
    TestEnv env;
    SetFreshSettingValues(env.ctx);
    HeaderWindow w;
    qsizetype tuned = 0;
    for (const QString &line : t.lines(t.logPath(QStringLiteral("cookjp.log")))) {
        w.push(line);
        tuned += PassesLineChecks(env.ctx.settings, w) == kOn ? 1 : 0;
    }
    EXPECT_EQ(tuned, all.size());
}

// Each kind of forum line reads what it names; the capture is named on the line.
TEST(HidetermCapture, EachForumLineKindReadsItsMessages)
{
    struct Case {
        const char *line;
        QList<Key> expected;
    };
    const QList<Case> cases = {
        // all unread (nothing read yet: everything)
        {"fa,fa.log", {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}},
        // since a date: responses of note 1 are dated 09/18 and 10/05, note 2 is from 10/01
        {"-o \"10/01/26\" fa,fa.log", {{1, 2}, {2, 0}, {2, 1}}},
        // second step: one base note with all its responses
        {" -s  1  -e  1  -n fa,fa.log", {{1, 0}, {1, 1}, {1, 2}}},
        // second step with the date of the last filed response
        {" -o \"09/20/26\"  -s  1  -e  1  -n fa,fa.log", {{1, 2}}},
        // an unknown forum: a capture without messages
        {"nosuch,nosuch.log", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        StandIn t;
        const Forum f = t.addForum(QStringLiteral("fa"), QStringLiteral("フォーラムA"));
        t.addThread(f, QStringLiteral("abc00001"), QStringLiteral("2026-09-01 10:00"),
                    QStringLiteral("一"), {QStringLiteral("xyz00002"), QStringLiteral("abc00001")});
        t.addThread(f, QStringLiteral("xyz00002"), QStringLiteral("2026-10-01 10:00"),
                    QStringLiteral("二"), {StandIn::kUser});
        const QString line = QString::fromUtf8(c.line);
        t.writeUpload(QStringLiteral("nuvforum.txt"), {line, QStringLiteral("bye")});
        ASSERT_EQ(t.runSession(), standin::kExitDone);
        const QString capture = line.mid(line.lastIndexOf(QLatin1Char(',')) + 1);
        ASSERT_TRUE(FileExists(t.logPath(capture)));
        EXPECT_EQ(keysOf(RecognisedMessages(t.lines(t.logPath(capture)))), c.expected);
    }
}

// "All unread" means unread since this user's last read of the forum; lines after "bye" are not
// read, and a second line for the same capture appends to it.
TEST(HidetermCapture, UnreadMeansSinceTheLastSession)
{
    StandIn t;
    const Forum f = t.addForum(QStringLiteral("fa"), QStringLiteral("フォーラムA"));
    const Forum g = t.addForum(QStringLiteral("fb"), QStringLiteral("フォーラムB"));
    t.addThread(f, QStringLiteral("abc00001"), QStringLiteral("2026-09-01 10:00"),
                QStringLiteral("一"), {QStringLiteral("xyz00002")});
    t.addThread(g, QStringLiteral("abc00001"), QStringLiteral("2026-09-01 10:00"),
                QStringLiteral("別"), {});
    t.writeUpload(
        QStringLiteral("nuvforum.txt"),
        {QStringLiteral("fa,fa.log"), QStringLiteral("bye"), QStringLiteral("fb,fb.log")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_EQ(RecognisedMessages(t.lines(t.logPath(QStringLiteral("fa.log")))).size(), 2);
    EXPECT_FALSE(FileExists(t.logPath(QStringLiteral("fb.log"))));

    RemoveFile(t.logPath(QStringLiteral("fa.log")));
    t.store().postResponse(f, 1, QStringLiteral("abc00001"), {QStringLiteral("新しい返事")},
                           QDateTime(QDate(2026, 12, 12), QTime(8, 0)));
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_EQ(keysOf(RecognisedMessages(t.lines(t.logPath(QStringLiteral("fa.log"))))),
              (QList<Key>{{1, 2}}));

    // Nothing new: the capture still comes (so the program sees the forum was read), without
    // messages, appended to what was there.
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_EQ(RecognisedMessages(t.lines(t.logPath(QStringLiteral("fa.log")))).size(), 1);
}

// The index listing is read by the program's INDEX scanner: the forum, and one row per base
// note with its number, creator and title.
TEST(HidetermCapture, IndexListingIsReadByTheIndexScanner)
{
    StandIn t;
    const Forum f = t.addForum(QStringLiteral("pc.help"), QStringLiteral("パソコン(相談)"));
    for (int i = 0; i < 12; ++i)
        t.addThread(f, i % 2 ? QStringLiteral("abc00001") : QStringLiteral("xyz00002"),
                    QStringLiteral("2026-11-01 10:00"), QStringLiteral("質問その%1").arg(i + 1),
                    {StandIn::kUser});
    t.writeUpload(QStringLiteral("nuvinit.txt"),
                  {QStringLiteral("pc.help,pchelp.ini"), QStringLiteral("unknown,#1.ini")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_FALSE(FileExists(t.logPath(QStringLiteral("#1.ini"))));
    EXPECT_TRUE(FileExists(t.uploadPath(QStringLiteral("nuvinit.txt")))) << "left for the program";

    IndexListingScanner scan;
    QString code, name;
    QList<IndexRow> rows;
    for (const QString &line : t.lines(t.logPath(QStringLiteral("pchelp.ini")))) {
        const auto e = scan.feed(line);
        if (e.kind == IndexListingScanner::Kind::Start) {
            code = e.code;
            name = e.name;
        } else if (e.kind == IndexListingScanner::Kind::Row && e.validRow) {
            rows.append(e.row);
        }
    }
    EXPECT_EQ(code, QStringLiteral("pc.help"));
    EXPECT_EQ(name, QStringLiteral("パソコン（相談）"));
    ASSERT_EQ(rows.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(rows[i].number, i + 1);
        EXPECT_EQ(rows[i].creator, i % 2 ? QStringLiteral("abc00001") : QStringLiteral("xyz00002"));
        EXPECT_EQ(rows[i].title, QStringLiteral("質問その%1").arg(i + 1));
    }
}

// Mail and notices are read by the mail and information recognisers; each comes once.
TEST(HidetermCapture, MailAndNoticesAreRecognisedAndComeOnce)
{
    StandIn t;
    standin::ServiceStore s = t.store();
    const QDateTime at(QDate(2026, 12, 1), QTime(9, 30));
    ASSERT_TRUE(s.deliverMail(QStringLiteral("abc00001"), {StandIn::kUser},
                              QStringLiteral("こんにちは"), {QStringLiteral("本文です。")}, at));
    ASSERT_TRUE(s.deliverMail(QStringLiteral("xyz00002"),
                              {StandIn::kUser, QStringLiteral("abc00001")},
                              QStringLiteral("二人へ"),
                              {QStringLiteral("一行目"), QString(), QStringLiteral("三行目")}, at));
    t.writeService(QStringLiteral("info/0001.txt"),
                   {QStringLiteral("Seq: 50"), QStringLiteral("Title: 保守のお知らせ"),
                    QStringLiteral("Date: 2026-12-01 09:00"), QString(),
                    QStringLiteral("明日は保守です。")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);

    const QStringList mail = t.lines(t.logPath(QStringLiteral("ascmail.log")));
    QStringList ids, names, subjects;
    for (qsizetype i = 2; i < mail.size(); ++i) {
        if (IsMailHeader(mail[i - 2], mail[i - 1], mail[i])) {
            ids.append(MailSenderId(mail[i - 2]));
            names.append(MailSenderName(mail[i - 2]));
            subjects.append(MailSubjectOf(mail[i]));
        }
    }
    EXPECT_EQ(ids, (QStringList{QStringLiteral("abc00001"), QStringLiteral("xyz00002")}));
    EXPECT_EQ(names, (QStringList{QStringLiteral("あおい（青）"), QStringLiteral("みどり")}));
    EXPECT_EQ(subjects, (QStringList{QStringLiteral(" こんにちは"), QStringLiteral(" 二人へ")}));

    const QStringList info = t.lines(t.logPath(QStringLiteral("ascinfo.log")));
    QStringList titles;
    for (qsizetype i = 1; i < info.size(); ++i) {
        if (IsInfoHeader(info[i - 1], info[i]))
            titles.append(InfoTitleOf(info[i - 1]));
    }
    EXPECT_EQ(titles, QStringList{QStringLiteral(" 保守のお知らせ")});

    // Read once: the next session brings neither again (and leaves the captures alone).
    RemoveFile(t.logPath(QStringLiteral("ascmail.log")));
    RemoveFile(t.logPath(QStringLiteral("ascinfo.log")));
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_FALSE(FileExists(t.logPath(QStringLiteral("ascmail.log"))));
    EXPECT_FALSE(FileExists(t.logPath(QStringLiteral("ascinfo.log"))));
}

// The call record: host in 30 columns, the time of the call from the 31st; profiles as asked.
TEST(HidetermCapture, CallRecordAndProfiles)
{
    StandIn t;
    t.writeService(QStringLiteral("members/abc00001/proffile.txt"),
                   {QStringLiteral("青井"), QStringLiteral("あおい"), QStringLiteral("あおい"),
                    QStringLiteral("f"), QStringLiteral("19800101"), QStringLiteral("学生"),
                    QStringLiteral("読書"), QStringLiteral("PC"), QStringLiteral("1000001"),
                    QStringLiteral("東京都"), QStringLiteral("千代田区"),
                    QStringLiteral("秘密の番地"), QStringLiteral("0300000000")});
    QStringList show;
    for (int i = 1; i <= 13; ++i)
        show.append(QStringLiteral("%1,").arg(i) +
                    (i == 7 ? QStringLiteral("y") : QStringLiteral("n")));
    t.writeService(QStringLiteral("members/abc00001/profshow.txt"), show);
    t.writeUpload(QStringLiteral("getprof.txt"), {QStringLiteral("abc00001,abc00001.prf"),
                                                  QStringLiteral("nobody00,nobody00.prf")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);

    const QStringList phone = t.lines(JoinPath(t.terminal, QStringLiteral("phone.txt")));
    ASSERT_EQ(phone.size(), 1);
    EXPECT_EQ(phone[0].left(30).trimmed(), QStringLiteral("nuvascii"));
    EXPECT_EQ(phone[0].mid(30, 19), QStringLiteral("2026/12/13 10:00:00"));

    const QStringList prof = t.lines(t.logPath(QStringLiteral("abc00001.prf")));
    EXPECT_TRUE(prof.contains(QStringLiteral("趣味: 読書")));
    EXPECT_FALSE(prof.join(QString()).contains(QStringLiteral("秘密の番地")))
        << "private fields stay private";
    EXPECT_EQ(prof.last(), QStringLiteral("<リターンキーを押してください>"));
    EXPECT_FALSE(FileExists(t.logPath(QStringLiteral("nobody00.prf"))));
    EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("getprof.txt"))));
}

// Names read from instruction files never leave the log directory.
TEST(HidetermCapture, CaptureNamesStayInTheLogDirectory)
{
    StandIn t;
    const Forum f = t.addForum(QStringLiteral("fa"), QStringLiteral("フォーラムA"));
    t.addThread(f, QStringLiteral("abc00001"), QStringLiteral("2026-09-01 10:00"),
                QStringLiteral("一"), {});
    t.writeUpload(QStringLiteral("nuvforum.txt"),
                  {QStringLiteral("fa,../escape.log"), QStringLiteral("bye")});
    t.writeUpload(QStringLiteral("getprof.txt"), {QStringLiteral("abc00001,../../prof.prf")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_FALSE(QFileInfo::exists(t.root.path() + QStringLiteral("/escape.log")));
    EXPECT_FALSE(QFileInfo::exists(t.root.path() + QStringLiteral("/../prof.prf")));
    EXPECT_TRUE(FileExists(t.logPath(SafeFileName(QStringLiteral("../escape.log")))));
}

} // namespace
} // namespace nuv::test
