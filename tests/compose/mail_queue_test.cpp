/*
 * Tests the mail send queue end to end. RegisterMail writes a body under comment/, appends three
 * lines to sendmail.txt and a row to email.dat, marks each recipient nosend in userid.dat and
 * advances mailcount. ListUnsentMail and DeleteUnsentMail undo that, including the copies that
 * CopySendQueues puts in the upload directory, and MailQueue counts unsent rows and marks them
 * sent. The same file also checks the recipient parser, salutations, start texts and response
 * requests. usersWith builds the whole expected userid.dat for three given statuses, so each check
 * compares complete files.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "support/print_qstring.h"

#include "app/app_context.h"
#include "compose/composer.h"
#include "compose/mail_queue.h"
#include "patrol/patrol_plan.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

struct MailEnv : TestEnv {
    MailEnv()
    {
        WriteAll(JoinPath(ctx.WindowsDir, QStringLiteral("nuvkirmo.ini")), QByteArray());
        // Starting at 5 makes the first body mail5.txt and each later registration take the next
        // number.
        ctx.settings.mailcount = 5;
        // All three users start with status none; registration and deletion move them between none
        // and nosend.
        WriteAll(pd(QStringLiteral("userid.dat")),
                 AnsiLines({QStringLiteral("\"AAA00001\",\"Taro\",\"none\""),
                            QStringLiteral("\"BBB00002\",\"Hana\",\"none\""),
                            QStringLiteral("\"CCC00003\",\"Jiro\",\"none\"")}));
    }
    QString pd(const QString &name) const { return JoinPath(programDir(), name); }
    // CopySendQueues puts the terminal's copies of sendmail.txt and the bodies in the upload
    // directory; up builds paths there.
    QString up(const QString &name) const { return JoinPath(ctx.settings.uploadDir, name); }
    QByteArray users() const { return ReadAll(pd(QStringLiteral("userid.dat"))); }
    QByteArray usersWith(const char *a, const char *b, const char *c) const
    {
        return AnsiLines({QStringLiteral("\"AAA00001\",\"Taro\",\"%1\"").arg(QLatin1String(a)),
                          QStringLiteral("\"BBB00002\",\"Hana\",\"%1\"").arg(QLatin1String(b)),
                          QStringLiteral("\"CCC00003\",\"Jiro\",\"%1\"").arg(QLatin1String(c))});
    }
};

} // namespace

// The recipient text is read in slots of nine characters, an eight-character id and a space, with
// the space optional after the last id. A slot counts only when all eight characters are there:
// "AAA0000" has seven and gives nothing, and "AAA00001 BBB" gives only the first id.
TEST(MailQueue, RecipientTextRule)
{
    const struct {
        const char *text;
        QStringList ids;
    } cases[] = {
        {"", {}},
        {"AAA0000", {}},
        {"AAA00001", {QStringLiteral("AAA00001")}},
        {"AAA00001 ", {QStringLiteral("AAA00001")}},
        {"AAA00001 BBB", {QStringLiteral("AAA00001")}}, // 12 characters: the first only
        {"AAA00001 BBB00002", {QStringLiteral("AAA00001"), QStringLiteral("BBB00002")}},
        {"AAA00001 BBB00002 ", {QStringLiteral("AAA00001"), QStringLiteral("BBB00002")}},
        {"AAA00001 BBB00002 CCC00003",
         {QStringLiteral("AAA00001"), QStringLiteral("BBB00002"), QStringLiteral("CCC00003")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecipientIds(QLatin1String(c.text)), c.ids) << c.text;
}

TEST(MailQueue, RegisteringMail)
{
    MailEnv env;
    // The title's double quotes test how each file stores it.
    const ComposeResult r = RegisterMail(env.ctx, QStringLiteral("AAA00001"),
                                         QStringLiteral("Re: \"hi\""), QStringLiteral("本文"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.fileName, QStringLiteral("mail5.txt"));
    // The body is written with a trailing CRLF.
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("comment/mail5.txt"))),
              Ansi(QStringLiteral("本文\r\n")));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("sendmail.txt"))),
              AnsiLines({QStringLiteral("AAA00001"), QStringLiteral("Re: \"hi\""),
                         QStringLiteral("mail5.txt")}));
    // sendmail.txt keeps the quotes, but in the quoted email.dat row each quote becomes a space:
    // `Re: "hi"` is stored as `Re:  hi `.
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("email.dat"))),
              Ansi(QStringLiteral(
                  "\"AAA00001\",\"mail5.txt\",\"Re:  hi \",\"nosend\",\"2026-12-13\"\r\n")));
    EXPECT_EQ(env.users(), env.usersWith("nosend", "none", "none"));
    EXPECT_EQ(env.ctx.settings.mailcount, 6);
    // A first mail to a user shows no message.
    EXPECT_TRUE(env.prompter.records.isEmpty());

    // A second mail to the same user is queued and reported; a mail to two users sets both.
    ASSERT_TRUE(
        RegisterMail(env.ctx, QStringLiteral("AAA00001"), QStringLiteral("2"), QStringLiteral("x"))
            .ok);
    // A second mail to a user already marked nosend is still registered, but is reported once,
    // with a question icon and a title.
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              QStringLiteral("AAA00001に対する複数のメールが存在しています。"));
    EXPECT_EQ(env.prompter.records[0].icon, Icon::Question);
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVからの報告"));
    ASSERT_TRUE(RegisterMail(env.ctx, QStringLiteral("BBB00002 CCC00003"), QStringLiteral("3"),
                             QStringLiteral("x"))
                    .ok);
    EXPECT_EQ(env.users(), env.usersWith("nosend", "nosend", "nosend"));
    // A line break in a title would shift every later group of three lines.
    ASSERT_TRUE(RegisterMail(env.ctx, QStringLiteral("CCC00003"), QStringLiteral("a\r\nb"),
                             QStringLiteral("x"))
                    .ok);
    EXPECT_TRUE(ReadAll(env.pd(QStringLiteral("sendmail.txt")))
                    .endsWith(QByteArrayLiteral("CCC00003\r\na  b\r\nmail8.txt\r\n")));
    // MailQueueFiles picks the file name from each three-line group, in queue order.
    EXPECT_EQ(MailQueueFiles(ReadLines(env.pd(QStringLiteral("sendmail.txt")))),
              (QStringList{QStringLiteral("mail5.txt"), QStringLiteral("mail6.txt"),
                           QStringLiteral("mail7.txt"), QStringLiteral("mail8.txt")}));
}

TEST(MailQueue, CounterWrapAndRefusals)
{
    MailEnv env;
    // The counter stands at its last value, 9999.
    env.ctx.settings.mailcount = 9999;
    EXPECT_FALSE(
        RegisterMail(env.ctx, QStringLiteral("AAA00001"), QStringLiteral(" "), QStringLiteral("x"))
            .ok);
    EXPECT_FALSE(
        RegisterMail(env.ctx, QStringLiteral("AAA00001"), QStringLiteral("t"), QStringLiteral("　"))
            .ok);
    // The two refusals above must leave the counter alone; this registration uses 9999 and wraps
    // the counter to 1.
    ASSERT_TRUE(
        RegisterMail(env.ctx, QStringLiteral("AAA00001"), QStringLiteral("t"), QStringLiteral("x"))
            .ok);
    EXPECT_EQ(env.ctx.settings.mailcount, 1);
    // Both refusals are reported in order, then the wrap notice as the third message.
    EXPECT_EQ(env.prompter.texts(),
              (QStringList{QStringLiteral("電子メールにタイトルがないのは不適切です。"),
                           QStringLiteral("内容がないよう"),
                           QStringLiteral("電子メールの作成ファイル数が累計で9999を越えました。\r"
                                          "これからは過去のメールを書替えていくことになります。\r"
                                          "必要ならバックアップをしてください。")}));
}

TEST(MailQueue, DeletingMailFollowsRecipientStatus)
{
    MailEnv env;
    // deleteflg 1 makes a deletion also remove the body under comment/.
    env.ctx.settings.deleteflg = 1;
    ASSERT_TRUE(
        RegisterMail(env.ctx, QStringLiteral("AAA00001"), QStringLiteral("1"), QStringLiteral("x"))
            .ok);
    ASSERT_TRUE(
        RegisterMail(env.ctx, QStringLiteral("AAA00001"), QStringLiteral("2"), QStringLiteral("x"))
            .ok);
    ASSERT_TRUE(RegisterMail(env.ctx, QStringLiteral("AAA00001 BBB00002"), QStringLiteral("3"),
                             QStringLiteral("x"))
                    .ok);
    env.prompter.clear();

    QStringList items;
    QList<MailRecord> unsent = ListUnsentMail(env.ctx, &items);
    // Items are the recipient text, one space and the title, in queue order.
    EXPECT_EQ(items, (QStringList{QStringLiteral("AAA00001 1"), QStringLiteral("AAA00001 2"),
                                  QStringLiteral("AAA00001 BBB00002 3")}));
    // One of several queued mails to a user: the user stays "nosend".
    ASSERT_TRUE(DeleteUnsentMail(env.ctx, &unsent[0]));
    // AAA00001 still has mails 6 and 7 queued, so only the body and its sendmail.txt group go and
    // the status stays.
    EXPECT_EQ(env.users(), env.usersWith("nosend", "nosend", "none"));
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("comment/mail5.txt"))));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("sendmail.txt"))),
              AnsiLines({QStringLiteral("AAA00001"), QStringLiteral("2"),
                         QStringLiteral("mail6.txt"), QStringLiteral("AAA00001 BBB00002"),
                         QStringLiteral("3"), QStringLiteral("mail7.txt")}));
    // The mail to two users was the last one to B (and, after it, A still has mail 6).
    ASSERT_TRUE(DeleteUnsentMail(env.ctx, &unsent[2]));
    EXPECT_EQ(env.users(), env.usersWith("nosend", "none", "none"));
    // With the last mail gone, sendmail.txt is removed, while email.dat is left as an empty file.
    ASSERT_TRUE(DeleteUnsentMail(env.ctx, &unsent[1]));
    EXPECT_EQ(env.users(), env.usersWith("none", "none", "none"));
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("sendmail.txt"))));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("email.dat"))), QByteArray());
    EXPECT_TRUE(env.prompter.records.isEmpty());

    // Deleting the same record again finds nothing and a null record counts as no selection.
    // Listing an empty queue shows a third message, so all three messages appear in that order.
    EXPECT_FALSE(DeleteUnsentMail(env.ctx, &unsent[1]));
    EXPECT_FALSE(DeleteUnsentMail(env.ctx, nullptr));
    ListUnsentMail(env.ctx, &items);
    EXPECT_EQ(
        env.prompter.texts(),
        (QStringList{QStringLiteral("削除対象のデータが発見できませんでした。処理を中止します。"),
                     QStringLiteral("何も電子メールが選択されていません。"),
                     QStringLiteral("現在、未送信の電子メールは存在していません。")}));
}

TEST(MailQueue, StatusWordsAndMarkingSent)
{
    MailEnv env;
    WriteAll(
        env.pd(QStringLiteral("email.dat")),
        AnsiLines({QStringLiteral("\"AAA00001\",\"mail1.txt\",\"a\",\"nosend\",\"2026-12-01\""),
                   QStringLiteral("\"AAA00001\",\"mail2.txt\",\"b\",\"NOSEND\",\"2026-12-01\""),
                   QStringLiteral("\"AAA00001\",\"mail3.txt\",\"c\",\"SEND\",\"2026/12/01\""),
                   QStringLiteral("\"AAA00001\",\"mail4.txt\",\"d\",\"rcv\",\"2026/12/01\"")}));
    // Both "nosend" and "NOSEND" count as unsent; "SEND" and "rcv" do not.
    EXPECT_EQ(MailQueue(env.ctx).unsentCount(), 2);
    // Only the unsent rows are rewritten, to lowercase "send" with the date passed in; the other
    // rows keep their status and date.
    ASSERT_TRUE(MailQueue(env.ctx).markAllSent(QStringLiteral("2026/12/13")));
    EXPECT_EQ(
        ReadAll(env.pd(QStringLiteral("email.dat"))),
        AnsiLines({QStringLiteral("\"AAA00001\",\"mail1.txt\",\"a\",\"send\",\"2026/12/13\""),
                   QStringLiteral("\"AAA00001\",\"mail2.txt\",\"b\",\"send\",\"2026/12/13\""),
                   QStringLiteral("\"AAA00001\",\"mail3.txt\",\"c\",\"SEND\",\"2026/12/01\""),
                   QStringLiteral("\"AAA00001\",\"mail4.txt\",\"d\",\"rcv\",\"2026/12/01\"")}));
    EXPECT_EQ(MailQueue(env.ctx).unsentCount(), 0);
}

TEST(Composer, SalutationAndHeaders)
{
    TestEnv env;
    AppSettings &s = env.ctx.settings;
    // nuvbuster enables recognising a name that already ends in a suffix, and the other three
    // flags enable each suffix.
    s.nuvbuster = s.nuvbusterkun = s.nuvbustersun = s.nuvbusterchan = 1;
    const struct {
        const char16_t *name;
        int sun;
        const char16_t *want;
    } cases[] = {
        {u"", 1, u"さん、"},
        {u"田中さん", 1, u"田中さん、"},
        {u"田中さん", 0, u"田中さんさん、"},
        {u"aさん", 1, u"aさんさん、"}, // not longer than 3 characters
        {u"花子ちゃん", 1, u"花子ちゃん、"},
        {u"太郎くん", 1, u"太郎くん、"},
        {u"Taro", 1, u"Taroさん、"},
    };
    for (const auto &c : cases) {
        s.nuvbustersun = c.sun;
        EXPECT_EQ(Salutation(env.ctx, QString::fromUtf16(c.name)), QString::fromUtf16(c.want));
    }
    // With nuvbuster off, no ending is recognised, so even ちゃん gets さん added.
    s.nuvbuster = 0;
    EXPECT_EQ(Salutation(env.ctx, QStringLiteral("花子ちゃん")),
              QStringLiteral("花子ちゃんさん、"));

    s.nuvbuster = 1;
    s.header = 1;
    s.headermail = QStringLiteral("こんにちは。\r\n");
    s.headerres = QStringLiteral("(なし)");
    // The mail start text is the salutation followed by headermail as given, including its CRLF.
    EXPECT_EQ(MailStartText(env.ctx, QStringLiteral("花子ちゃん")),
              QStringLiteral("花子ちゃん、こんにちは。\r\n"));
    // A headerres of (なし) yields no response start text even with header on; with header off the
    // mail start text is empty too.
    EXPECT_EQ(ResponseStartText(env.ctx, QStringLiteral("x")), QString());
    s.header = 0;
    EXPECT_EQ(MailStartText(env.ctx, QStringLiteral("花子ちゃん")), QString());

    // Half-width and full-width spaces are removed while line ends stay.
    EXPECT_EQ(StripBlanks(QStringLiteral(" a　b \r\n")), QStringLiteral("ab\r\n"));
}

TEST(Composer, ResponseComposerInput)
{
    TestEnv env;
    env.ctx.settings.userid = QStringLiteral("MYID0001");
    env.ctx.settings.hndl = QStringLiteral("me");
    BaseNoteChoice note;
    note.number = 12;
    note.title = QStringLiteral("Title");
    note.creatorId = QStringLiteral("CRE00001");
    const ResponseRequest menu =
        MenuResponseRequest(env.ctx, {QStringLiteral("FC"), QStringLiteral("Forum")}, note);
    // A response from the menu is standalone: the forum text is name(code), and the base line
    // joins "Notes", number, title and creator id.
    EXPECT_EQ(menu.mode, ResponseMode::Standalone);
    EXPECT_EQ(menu.forumText, QStringLiteral("Forum(FC)"));
    EXPECT_EQ(menu.baseLine, QStringLiteral("Notes 12 Title CRE00001"));
    EXPECT_EQ(menu.authorLine, QStringLiteral("MYID0001(me) 2026-12-13"));
    // Here the addressee comes out as the user's own handle.
    EXPECT_EQ(menu.addressee, QStringLiteral("me"));
    EXPECT_EQ(menu.forumCode, QStringLiteral("FC"));
    EXPECT_EQ(menu.noteNumber, 12);
    EXPECT_EQ(menu.noteTitle, QStringLiteral("Title"));
    const ResponseRequest attached =
        AttachedResponseRequest(env.ctx, QStringLiteral("Forum(FC)"), QStringLiteral("New"));
    // An attached response uses the new note's title followed by id(handle) and has no addressee.
    EXPECT_EQ(attached.mode, ResponseMode::Attached);
    EXPECT_EQ(attached.baseLine, QStringLiteral("New MYID0001(me)"));
    EXPECT_EQ(attached.addressee, QString());
}

TEST(MailQueue, DeletingTakesTheMailOutOfTheTerminalCopy)
{
    MailEnv env;
    for (const char *title : {"1", "2"})
        ASSERT_TRUE(RegisterMail(env.ctx, QStringLiteral("AAA00001"), QLatin1String(title),
                                 QStringLiteral("x"))
                        .ok);
    // From here the first two mails also exist in the upload directory; the third mail, to
    // BBB00002, is only queued locally.
    ASSERT_TRUE(CopySendQueues(env.ctx));
    ASSERT_TRUE(
        RegisterMail(env.ctx, QStringLiteral("BBB00002"), QStringLiteral("3"), QStringLiteral("x"))
            .ok);
    QList<MailRecord> unsent = ListUnsentMail(env.ctx, nullptr);
    ASSERT_EQ(unsent.size(), 3);
    env.prompter.clear(); // the second mail to A was reported

    // Deleting mail 5 takes its group out of the uploaded sendmail.txt and removes the uploaded
    // body.
    ASSERT_TRUE(DeleteUnsentMail(env.ctx, &unsent[0]));
    EXPECT_EQ(
        ReadAll(env.up(QStringLiteral("sendmail.txt"))),
        AnsiLines({QStringLiteral("AAA00001"), QStringLiteral("2"), QStringLiteral("mail6.txt")}));
    EXPECT_FALSE(FileExists(env.up(QStringLiteral("mail5.txt"))));
    EXPECT_TRUE(FileExists(env.up(QStringLiteral("mail6.txt"))));
    EXPECT_TRUE(FileExists(env.pd(QStringLiteral("comment/mail5.txt")))); // deleteflg 0
    ASSERT_TRUE(DeleteUnsentMail(env.ctx, &unsent[1]));
    // Once the uploaded queue is empty, the copy is removed, while the local queue keeps
    // BBB00002's mail, which was never copied.
    EXPECT_FALSE(FileExists(env.up(QStringLiteral("sendmail.txt"))));
    EXPECT_FALSE(FileExists(env.up(QStringLiteral("mail6.txt"))));
    EXPECT_EQ(
        ReadAll(env.pd(QStringLiteral("sendmail.txt"))),
        AnsiLines({QStringLiteral("BBB00002"), QStringLiteral("3"), QStringLiteral("mail7.txt")}));
    EXPECT_EQ(env.users(), env.usersWith("none", "nosend", "none"));
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST(MailQueue, FailedDeleteKeepsTheRecord)
{
    MailEnv env;
    ASSERT_TRUE(
        RegisterMail(env.ctx, QStringLiteral("AAA00001"), QStringLiteral("1"), QStringLiteral("x"))
            .ok);
    ASSERT_TRUE(CopySendQueues(env.ctx));
    // The terminal's copy is there but cannot be read: no success, the record and the user's
    // status stay.
    const QString copy = env.up(QStringLiteral("sendmail.txt"));
    // A directory at the copy's path makes it unreadable while it still exists.
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_TRUE(MakeDir(copy));
    const QByteArray log = ReadAll(env.pd(QStringLiteral("email.dat")));
    const QList<MailRecord> unsent = ListUnsentMail(env.ctx, nullptr);
    ASSERT_EQ(unsent.size(), 1);
    // The failed delete leaves email.dat byte for byte as it was and AAA00001 still nosend, and
    // shows one message ending with the copy's path after a CR.
    EXPECT_FALSE(DeleteUnsentMail(env.ctx, &unsent[0]));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("email.dat"))), log);
    EXPECT_EQ(env.users(), env.usersWith("nosend", "none", "none"));
    EXPECT_EQ(env.prompter.texts(),
              QStringList{QStringLiteral("電子メールの削除に失敗しました。\r") + copy});
}

TEST(MailQueue, FailedRegistrationLeavesNothingQueued)
{
    MailEnv env;
    ASSERT_TRUE(
        RegisterMail(env.ctx, QStringLiteral("AAA00001"), QStringLiteral("1"), QStringLiteral("x"))
            .ok);
    const QString sendmail = env.pd(QStringLiteral("sendmail.txt"));
    const QByteArray queued = ReadAll(sendmail);
    // email.dat cannot be replaced: a directory stands in the way of its twin.
    ASSERT_TRUE(MakeDir(env.pd(QStringLiteral("email.new"))));
    EXPECT_FALSE(
        RegisterMail(env.ctx, QStringLiteral("BBB00002"), QStringLiteral("2"), QStringLiteral("y"))
            .ok);
    // The failure leaves sendmail.txt, the counter and BBB00002's status unchanged, with exactly
    // one message.
    EXPECT_EQ(ReadAll(sendmail), queued);
    EXPECT_EQ(env.ctx.settings.mailcount, 6);
    EXPECT_EQ(env.users(), env.usersWith("nosend", "none", "none"));
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_TRUE(env.prompter.records[0].text.startsWith(
        QStringLiteral("送信待ちファイルに登録できませんでした。\r")));

    ASSERT_TRUE(QDir(env.pd(QStringLiteral("email.new"))).removeRecursively());
    // Because the counter did not advance, the retry takes mail6.txt and appends its group after
    // the first mail's.
    ASSERT_TRUE(
        RegisterMail(env.ctx, QStringLiteral("BBB00002"), QStringLiteral("2"), QStringLiteral("y"))
            .ok);
    EXPECT_EQ(ReadAll(sendmail),
              queued + AnsiLines({QStringLiteral("BBB00002"), QStringLiteral("2"),
                                  QStringLiteral("mail6.txt")}));
    EXPECT_EQ(ListUnsentMail(env.ctx, nullptr).size(), 2);
}
