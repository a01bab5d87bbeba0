// Posts and mail from the upload directory reach the service; the queue copies go when all went
// out and otherwise hold exactly what was not sent.
#include <gtest/gtest.h>

#include "platform/line_file.h"
#include "platform/paths.h"
#include "stand_in_fixture.h"

namespace nuv::test
{
namespace
{

using standin::Forum;

struct QueueCase : StandIn {
    Forum forum = addForum(QStringLiteral("fa"), QStringLiteral("フォーラムA"));
    int note = addThread(forum, QStringLiteral("abc00001"), QStringLiteral("2026-11-01 10:00"),
                         QStringLiteral("既存"), {});

    void queuePosts()
    {
        writeUpload(QStringLiteral("upload.txt"),
                    {QStringLiteral("fa,B,N,\"新しい話題\",base1.txt,res1.txt"),
                     QStringLiteral("fa,R,1,res2.txt"),
                     QStringLiteral("fa,B,Y,\"書き込み禁止の話題\",base2.txt,")});
        writeUpload(QStringLiteral("base1.txt"), {QStringLiteral("新しい話題の本文")});
        writeUpload(QStringLiteral("res1.txt"), {QStringLiteral("自分への返事")});
        writeUpload(QStringLiteral("res2.txt"), {QStringLiteral("既存への返事")});
        writeUpload(QStringLiteral("base2.txt"), {QStringLiteral("読むだけの話題")});
    }
    void queueMail()
    {
        writeUpload(QStringLiteral("sendmail.txt"),
                    {QStringLiteral("abc00001"), QStringLiteral("一通目"),
                     QStringLiteral("mail1.txt"), QStringLiteral("abc00001 xyz00002"),
                     QStringLiteral("二人へ"), QStringLiteral("mail2.txt")});
        writeUpload(QStringLiteral("mail1.txt"), {QStringLiteral("一通目の本文")});
        writeUpload(QStringLiteral("mail2.txt"), {QStringLiteral("二通目の本文")});
    }
    QStringList titlesIn(const QString &id) const
    {
        QStringList out;
        for (const standin::Mail &m : store().mailbox(id))
            out.append(m.subject);
        return out;
    }
};

TEST(HidetermQueues, PostsBecomeMessagesAndComeBackInTheNextPatrol)
{
    QueueCase t;
    t.queuePosts();
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("upload.txt"))));
    for (const char *name : {"base1.txt", "res1.txt", "res2.txt", "base2.txt"})
        EXPECT_FALSE(FileExists(t.uploadPath(QString::fromLatin1(name)))) << name;

    QStringList got;
    for (const standin::ForumMessage &m : t.store().messages(t.forum))
        got.append(QStringLiteral("%1.%2 %3 %4 %5")
                       .arg(m.note)
                       .arg(m.response)
                       .arg(m.author, m.title, m.body.join(u'|')));
    EXPECT_EQ(got, (QStringList{QStringLiteral("1.0 abc00001 既存 既存について。||二行目です。"),
                                QStringLiteral("1.1 nuv00001 既存 既存への返事"),
                                QStringLiteral("2.0 nuv00001 新しい話題 新しい話題の本文"),
                                QStringLiteral("2.1 nuv00001 新しい話題 自分への返事"),
                                QStringLiteral("3.0 nuv00001 書き込み禁止の話題 読むだけの話題")}));
    EXPECT_TRUE(t.store().messages(t.forum).last().readOnly);

    // The next patrol reads what was posted (it is newer than the forum's read mark).
    t.writeUpload(QStringLiteral("nuvforum.txt"),
                  {QStringLiteral("fa,fa.log"), QStringLiteral("bye")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    QStringList authors;
    for (const SeenMessage &m : RecognisedMessages(t.lines(t.logPath(QStringLiteral("fa.log")))))
        authors.append(QStringLiteral("%1.%2 %3").arg(m.note).arg(m.response).arg(m.author));
    EXPECT_EQ(authors, (QStringList{QStringLiteral("1.0 abc00001"), QStringLiteral("1.1 nuv00001"),
                                    QStringLiteral("2.0 nuv00001"), QStringLiteral("2.1 nuv00001"),
                                    QStringLiteral("3.0 nuv00001")}));
}

// A service with a guide member answers the user's posts and mail, so a first patrol has
// something to bring back.
TEST(HidetermQueues, TheGuideAnswersPostsAndMail)
{
    QueueCase t;
    t.writeService(QStringLiteral("service.ini"),
                   {QStringLiteral("[Service]"), QStringLiteral("DefaultUser=nuv00001"),
                    QStringLiteral("Echo=xyz00002")});
    t.queuePosts();
    t.queueMail();
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    QStringList answers;
    for (const standin::ForumMessage &m : t.store().messages(t.forum)) {
        if (m.author == u"xyz00002")
            answers.append(QStringLiteral("%1.%2").arg(m.note).arg(m.response));
    }
    // Base note 3 takes no responses from others, the guide included.
    EXPECT_EQ(answers, (QStringList{QStringLiteral("1.2"), QStringLiteral("2.2")}));
    const QList<standin::Mail> box = t.store().mailbox(StandIn::kUser);
    ASSERT_EQ(box.size(), 1);
    EXPECT_EQ(box[0].subject, QStringLiteral("Re:二人へ"));
}

// A post the service refuses stays in the copy, alone; the rest goes out.
TEST(HidetermQueues, RefusedPostsStayInTheCopy)
{
    QueueCase t;
    t.store().postBaseNote(t.forum, QStringLiteral("abc00001"), QStringLiteral("閉じた話題"), true,
                           {QStringLiteral("本文")}, QDateTime(QDate(2026, 11, 2), QTime(9, 0)));
    const QStringList lines = {QStringLiteral("fa,R,1,ok.txt"), QStringLiteral("nosuch,R,1,a.txt"),
                               QStringLiteral("fa,R,99,b.txt"), QStringLiteral("fa,R,2,c.txt"),
                               QStringLiteral("fa,R,1,missing.txt")};
    t.writeUpload(QStringLiteral("upload.txt"), lines);
    for (const char *name : {"ok.txt", "a.txt", "b.txt", "c.txt"})
        t.writeUpload(QString::fromLatin1(name), {QStringLiteral("本文")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_EQ(t.lines(t.uploadPath(QStringLiteral("upload.txt"))), lines.mid(1));
    EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("ok.txt"))));
    EXPECT_TRUE(FileExists(t.uploadPath(QStringLiteral("a.txt"))));
}

TEST(HidetermQueues, MailReachesTheMailboxesAndTheReadCheckReportsIt)
{
    QueueCase t;
    t.queueMail();
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("sendmail.txt"))));
    EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("mail1.txt"))));
    EXPECT_EQ(t.titlesIn(QStringLiteral("abc00001")),
              (QStringList{QStringLiteral("一通目"), QStringLiteral("二人へ")}));
    EXPECT_EQ(t.titlesIn(QStringLiteral("xyz00002")), QStringList{QStringLiteral("二人へ")});
    EXPECT_EQ(t.store().mailbox(QStringLiteral("abc00001")).first().body,
              QStringList{QStringLiteral("一通目の本文")});

    // abc00001 has not read anything, xyz00002 reads at once.
    t.writeUpload(QStringLiteral("rcvchk.txt"), {QStringLiteral("メール開封確認")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("rcvchk.txt"))));
    QStringList unread, read;
    for (const QString &line : t.lines(t.logPath(QStringLiteral("rcvchk.log")))) {
        if (line.contains(QStringLiteral("] [--/-- --:--]")))
            unread.append(line.left(8));
        else if (line.contains(QStringLiteral("] [")))
            read.append(line.left(8));
    }
    EXPECT_EQ(unread, (QStringList{QStringLiteral("abc00001"), QStringLiteral("abc00001")}));
    EXPECT_EQ(read, QStringList{QStringLiteral("xyz00002")});
}

// Mail to an ID the service does not know is sent all the same and comes back as a notice.
TEST(HidetermQueues, MailToAnUnknownIdComesBack)
{
    QueueCase t;
    t.writeUpload(
        QStringLiteral("sendmail.txt"),
        {QStringLiteral("zzz99999"), QStringLiteral("宛先違い"), QStringLiteral("m.txt")});
    t.writeUpload(QStringLiteral("m.txt"), {QStringLiteral("本文")});
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("sendmail.txt"))));
    const QList<standin::Mail> box = t.store().mailbox(StandIn::kUser);
    ASSERT_EQ(box.size(), 1);
    EXPECT_EQ(box[0].from, QStringLiteral("postmast"));
    EXPECT_TRUE(box[0].body.join(u'\n').contains(QStringLiteral("zzz99999")));
}

// The unsent fault leaves the last items, and only those, in the copies.
TEST(HidetermQueues, UnsentFaultKeepsExactlyTheUnsentItems)
{
    struct Case {
        int posts, mail;
    };
    for (const Case c : {Case{1, 1}, Case{2, 0}, Case{3, 2}}) {
        SCOPED_TRACE(c.posts);
        QueueCase t;
        t.queuePosts();
        t.queueMail();
        const QStringList posts = t.lines(t.uploadPath(QStringLiteral("upload.txt")));
        const QStringList mail = t.lines(t.uploadPath(QStringLiteral("sendmail.txt")));
        t.env.insert(QStringLiteral("HIDETERM_FAULT"), QStringLiteral("unsent"));
        t.env.insert(QStringLiteral("HIDETERM_UNSENT_POSTS"), QString::number(c.posts));
        t.env.insert(QStringLiteral("HIDETERM_UNSENT_MAIL"), QString::number(c.mail));
        ASSERT_EQ(t.runSession(), standin::kExitDone);
        EXPECT_EQ(t.lines(t.uploadPath(QStringLiteral("upload.txt"))), posts.mid(3 - c.posts));
        if (c.mail == 0)
            EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("sendmail.txt"))));
        else
            EXPECT_EQ(t.lines(t.uploadPath(QStringLiteral("sendmail.txt"))),
                      mail.mid(6 - 3 * c.mail));
        // The texts of what stayed are still there for the next try.
        EXPECT_TRUE(FileExists(t.uploadPath(QStringLiteral("base2.txt"))));
        EXPECT_EQ(t.store().messages(t.forum).size(), 1 + (c.posts == 1   ? 3
                                                           : c.posts == 2 ? 2
                                                                          : 0));
    }
}

// The lose fault takes the last items as sent (the copies and texts go, as for a delivery) and
// never lets them arrive: what the program then reports sent can be shown not coming back.
TEST(HidetermQueues, LoseFaultTakesTheLastItemsAndDeliversNone)
{
    QueueCase t;
    t.queuePosts();
    t.queueMail();
    t.env.insert(QStringLiteral("HIDETERM_FAULT"), QStringLiteral("lose"));
    ASSERT_EQ(t.runSession(), standin::kExitDone);
    EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("upload.txt"))));
    EXPECT_FALSE(FileExists(t.uploadPath(QStringLiteral("sendmail.txt"))));
    for (const char *name : {"base1.txt", "res2.txt", "base2.txt", "mail1.txt", "mail2.txt"})
        EXPECT_FALSE(FileExists(t.uploadPath(QString::fromLatin1(name)))) << name;
    // The existing note, the new one with its response and the response to note 1; not the
    // read-only note queued last.
    QStringList titles;
    for (const standin::ForumMessage &m : t.store().messages(t.forum))
        titles << m.title;
    EXPECT_FALSE(titles.contains(QStringLiteral("書き込み禁止の話題")));
    EXPECT_EQ(titles.size(), 4);
    EXPECT_EQ(t.titlesIn(QStringLiteral("abc00001")), QStringList{QStringLiteral("一通目")});
    EXPECT_TRUE(t.titlesIn(QStringLiteral("xyz00002")).isEmpty());
}

} // namespace
} // namespace nuv::test
