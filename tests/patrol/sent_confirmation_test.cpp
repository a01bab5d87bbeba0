// What a patrol sent is matched against what came back: a post by the user's ID, forum, note and
// title in the forum's logs; a mail by its first recipient and subject in the read check's list
// or the user's own mailbox.
#include <gtest/gtest.h>

#include <QDir>

#include "compose/mail_queue.h"
#include "compose/post_queue.h"
#include "patrol/patrol_summary.h"
#include "patrol/sent_confirmation.h"
#include "platform/paths.h"
#include "support/test_support.h"

using namespace nuv;
using nuv::test::AnsiLines;
using nuv::test::S;
using nuv::test::TestEnv;
using nuv::test::WriteAll;

namespace
{

const QString kOwnId = QStringLiteral("nuv00001");

// One message as the store files it: header and a line of text.
QStringList ForumMessage(const QString &code, int note, int response, const QString &title,
                         const QString &author, const QString &date = QStringLiteral("12/13/26"))
{
    return {
        QStringLiteral(" Note %1 料理と台所 (%2)").arg(note).arg(code),
        response == 0 ? QStringLiteral("[ BASENOTE ]")
                      : QStringLiteral("[ RESPONSE: %1 of %2 ]").arg(response).arg(note),
        QStringLiteral("Title: ") + title,
        QStringLiteral("Bytes: 20 Author:%1 (ゆうき)  Date : Sun     %2 10:00").arg(author, date),
        QStringLiteral("本文です。"),
        QString()};
}

void FileMessage(const TestEnv &env, const QString &code, int note, const QStringList &lines,
                 const QString &yymm = QStringLiteral("2612"))
{
    const QString name =
        u'%' + QStringLiteral("%1%2.log").arg(note, 3, 10, QLatin1Char('0')).arg(yymm);
    WriteAll(JoinPath(JoinPath(env.programDir(), code), name), AnsiLines(lines));
}

SentCheck Pending(SentCheck::Kind kind, const QString &place, const QString &title, qint64 note = 0)
{
    SentCheck c;
    c.kind = kind;
    c.key = QStringLiteral("sent1.txt");
    c.place = place;
    c.title = title;
    c.sentDate = QStringLiteral("2026-12-12");
    c.note = note;
    return c;
}

TEST(SentConfirmation, MatchesByOwnIdForumNoteAndTitle)
{
    using K = SentCheck::Kind;
    const QString rcvchk = QStringLiteral("rcvchk.log");
    struct Case {
        const char *name;
        SentCheck sent;
        std::function<void(const TestEnv &)> cameBack;
        bool seen;
        QString text; // as the summary and the sent history show it
    };
    const QList<Case> cases = {
        {"base note in its forum", Pending(K::Post, S("ryori"), S("冬の鍋")),
         [](const TestEnv &e) {
             FileMessage(e, S("ryori"), 4, ForumMessage(S("ryori"), 4, 0, S("冬の鍋"), kOwnId));
         },
         true, S("確認済み（4番）")},
        {"same title in another forum", Pending(K::Post, S("ryori"), S("冬の鍋")),
         [](const TestEnv &e) {
             FileMessage(e, S("tabi"), 4, ForumMessage(S("tabi"), 4, 0, S("冬の鍋"), kOwnId));
         },
         false, S("まだ確認できません")},
        {"a response does not confirm a base note", Pending(K::Post, S("ryori"), S("冬の鍋")),
         [](const TestEnv &e) {
             FileMessage(e, S("ryori"), 4, ForumMessage(S("ryori"), 4, 2, S("冬の鍋"), kOwnId));
         },
         false, S("まだ確認できません")},
        {"response under its note", Pending(K::Post, S("ryori"), S("煮物"), 1),
         [](const TestEnv &e) {
             FileMessage(e, S("ryori"), 1,
                         ForumMessage(S("ryori"), 1, 0, S("煮物"), S("tkm12345")) +
                             ForumMessage(S("ryori"), 1, 3, S("Re:煮物"), kOwnId));
         },
         true, S("確認済み（1番の返答 3）")},
        {"response under another note", Pending(K::Post, S("ryori"), S("煮物"), 1),
         [](const TestEnv &e) {
             FileMessage(e, S("ryori"), 2, ForumMessage(S("ryori"), 2, 3, S("煮物"), kOwnId));
         },
         false, S("まだ確認できません")},
        {"another author", Pending(K::Post, S("ryori"), S("冬の鍋")),
         [](const TestEnv &e) {
             FileMessage(e, S("ryori"), 4,
                         ForumMessage(S("ryori"), 4, 0, S("冬の鍋"), S("tkm12345")));
         },
         false, S("まだ確認できません")},
        {"own ID in capitals, title padded", Pending(K::Post, S("ryori"), S("冬の鍋")),
         [](const TestEnv &e) {
             FileMessage(e, S("ryori"), 4,
                         ForumMessage(S("ryori"), 4, 0, S("冬の鍋  "), S("NUV00001")));
         },
         true, S("確認済み（4番）")},
        {"an older note of the same title", Pending(K::Post, S("ryori"), S("冬の鍋")),
         [](const TestEnv &e) {
             FileMessage(e, S("ryori"), 4,
                         ForumMessage(S("ryori"), 4, 0, S("冬の鍋"), kOwnId, S("11/20/26")),
                         S("2611"));
         },
         false, S("まだ確認できません")},
        {"mail in the read check", Pending(K::Mail, S("tkm12345"), S("オフ会")),
         [&](const TestEnv &e) {
             WriteAll(JoinPath(e.ctx.settings.logDir, rcvchk),
                      AnsiLines({S("MAIL>> check"),
                                 S("tkm12345 [12/13 10:00] [--/-- --:--] オフ会"), S("MAIL>> ")}));
         },
         true, S("確認済み（開封確認）")},
        {"read check lists another recipient", Pending(K::Mail, S("tkm12345"), S("オフ会")),
         [&](const TestEnv &e) {
             WriteAll(JoinPath(e.ctx.settings.logDir, rcvchk),
                      AnsiLines({S("MAIL>> check"),
                                 S("hnk20417 [12/13 10:00] [--/-- --:--] オフ会"), S("MAIL>> ")}));
         },
         false, S("まだ確認できません")},
        {"mail to oneself in the mailbox", Pending(K::Mail, kOwnId, S("覚え書き")),
         [](const TestEnv &e) {
             WriteAll(JoinPath(e.programDir(), S("mail/%26-12.log")),
                      AnsiLines({S("MAIL>> read"), S("From: nuv00001 (ゆうき)"), S("To: nuv00001"),
                                 S("Subject: 覚え書き"), S("Date: 12/13/26 10:00"), QString(),
                                 S("牛乳")}));
         },
         true, S("確認済み（受信メール）")},
        {"someone else's mail of that subject", Pending(K::Mail, kOwnId, S("覚え書き")),
         [](const TestEnv &e) {
             WriteAll(JoinPath(e.programDir(), S("mail/%26-12.log")),
                      AnsiLines({S("MAIL>> read"), S("From: tkm12345 (たけ)"), S("To: nuv00001"),
                                 S("Subject: 覚え書き"), S("Date: 12/13/26 10:00"), QString(),
                                 S("牛乳")}));
         },
         false, S("まだ確認できません")},
    };
    for (const Case &c : cases) {
        TestEnv env;
        env.ctx.settings.userid = kOwnId;
        ASSERT_TRUE(WriteSentChecks(env.ctx, {c.sent}));
        c.cameBack(env);
        const SentConfirmation got = ConfirmSentItems(env.ctx, {});
        ASSERT_TRUE(got.written) << c.name;
        ASSERT_EQ(got.items.size(), 1) << c.name;
        EXPECT_EQ(got.items[0].seen, c.seen) << c.name;
        EXPECT_EQ(SentCheckText(got.items[0]), c.text) << c.name;
        // The state is kept for the sent history and the next patrol.
        QList<SentCheck> stored;
        ASSERT_TRUE(ReadSentChecks(env.ctx, stored));
        ASSERT_EQ(stored.size(), 1) << c.name;
        EXPECT_EQ(SentCheckText(stored[0]), c.text) << c.name;
    }
}

// The session's own sending: what went out is followed from then on, a post its own session
// already brought back is confirmed at once, one message confirms one post, and what is still
// not seen is looked for again by the next patrol.
TEST(SentConfirmation, FollowsWhatTheSessionSentUntilItComesBack)
{
    TestEnv env;
    env.ctx.settings.userid = kOwnId;
    const PostQueue posts(env.ctx);
    const MailQueue mail(env.ctx);
    ASSERT_TRUE(
        posts.appendBaseNote(S("ryori"), false, S("冬の鍋"), S("b1.txt"), {}, S("2026-12-13")));
    ASSERT_TRUE(
        posts.appendBaseNote(S("ryori"), false, S("冬の鍋"), S("b2.txt"), {}, S("2026-12-13")));
    ASSERT_TRUE(mail.appendMail(S("tkm12345"), S("オフ会"), S("m1.txt"), S("2026-12-13")));
    const QueuedKeys before = QueuedSentKeys(env.ctx);
    ASSERT_TRUE(posts.markAllSent(S("2026-12-13")));
    ASSERT_TRUE(mail.markAllSent(S("2026/12/13")));
    // The same session's capture held one of the two notes.
    FileMessage(env, S("ryori"), 4, ForumMessage(S("ryori"), 4, 0, S("冬の鍋"), kOwnId));

    auto states = [](const SentConfirmation &c) {
        QStringList out;
        for (const SentCheck &s : c.items)
            out << s.key + u' ' + SentCheckText(s);
        return out;
    };
    SentConfirmation first = ConfirmSentItems(env.ctx, before);
    EXPECT_EQ(states(first),
              (QStringList{S("b1.txt 確認済み（4番）"), S("b2.txt まだ確認できません"),
                           S("m1.txt まだ確認できません")}));

    // The next patrol sends nothing; the second note and the read check come.
    FileMessage(env, S("ryori"), 5, ForumMessage(S("ryori"), 5, 0, S("冬の鍋"), kOwnId));
    WriteAll(JoinPath(env.ctx.settings.logDir, S("rcvchk.log")),
             AnsiLines({S("tkm12345 [12/13 10:00] [12/13 11:00] オフ会")}));
    const SentConfirmation next = ConfirmSentItems(env.ctx, QueuedSentKeys(env.ctx));
    EXPECT_EQ(states(next),
              (QStringList{S("b2.txt 確認済み（5番）"), S("m1.txt 確認済み（開封確認）")}));
    // Then nothing is left to tell.
    EXPECT_TRUE(ConfirmSentItems(env.ctx, QueuedSentKeys(env.ctx)).items.isEmpty());

    // A post a month gone without coming back is no longer looked for nor told, and stays not
    // seen.
    QList<SentCheck> stored;
    ASSERT_TRUE(ReadSentChecks(env.ctx, stored));
    SentCheck old = Pending(SentCheck::Kind::Post, S("ryori"), S("秋の味覚"));
    old.sentDate = S("2026-11-12");
    ASSERT_TRUE(WriteSentChecks(env.ctx, stored + QList<SentCheck>{old}));
    FileMessage(env, S("ryori"), 6, ForumMessage(S("ryori"), 6, 0, S("秋の味覚"), kOwnId));
    EXPECT_TRUE(ConfirmSentItems(env.ctx, {}).items.isEmpty());
    ASSERT_TRUE(ReadSentChecks(env.ctx, stored));
    EXPECT_EQ(SentCheckText(stored.last()), S("まだ確認できません"));

    // The summary counts them, names each, and says where mail can come back.
    PatrolSummary summary;
    SessionReport report;
    report.sentChecks = first.items;
    summary.sessions = {report};
    const QStringList lines = summary.lines();
    const qsizetype at =
        lines.indexOf(S("送信した発言の確認: 確認済み 1件、まだ確認できません 1件"));
    ASSERT_GE(at, 0) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.mid(at, 7),
              (QStringList{S("送信した発言の確認: 確認済み 1件、まだ確認できません 1件"),
                           S("　確認済み（4番）: (ryori) 冬の鍋（12/13 送信）"),
                           S("　まだ確認できません: (ryori) 冬の鍋（12/13 送信）"),
                           S("送信した電子メールの確認: 確認済み 0通、まだ確認できません 1通"),
                           S("　まだ確認できません: tkm12345 オフ会（12/13 送信）"),
                           S("　電子メールは「電子ﾒｰﾙ開封確認」を付けた巡回で確認できます。"),
                           S("巡回は最後まで終わりました。")}));
}

// A line that is no record (a hand edit, a cut write) stays in the file; a file that cannot be
// written or read is named, and one that cannot be read is not written over.
TEST(SentConfirmation, AForeignLineIsKeptAndAFileThatFailsIsNamed)
{
    TestEnv env;
    const QString path = SentCheckPath(env.ctx);
    SentCheck c = Pending(SentCheck::Kind::Post, S("ryori"), S("冬の鍋"));
    ASSERT_TRUE(WriteSentChecks(env.ctx, {c}, {S("\"post\",\"cut")}));
    FileMessage(env, S("ryori"), 4, ForumMessage(S("ryori"), 4, 0, S("冬の鍋"), kOwnId));
    env.ctx.settings.userid = kOwnId;
    ASSERT_TRUE(ConfirmSentItems(env.ctx, {}).written);
    EXPECT_EQ(nuv::test::ReadAll(path),
              AnsiLines({S("\"post\",\"sent1.txt\",\"ryori\",\"冬の鍋\",\"2026-12-12\",0,"
                           "\"seen\",4,0,\"\""),
                         S("\"post\",\"cut")}));

    // A file that cannot be written is named in the summary; nothing claims the items were kept.
    {
        TestEnv blocked;
        const QString at = SentCheckPath(blocked.ctx);
        ASSERT_TRUE(QDir().mkpath(at));
        const PostQueue posts(blocked.ctx);
        ASSERT_TRUE(
            posts.appendBaseNote(S("ryori"), false, S("冬の鍋"), S("b1.txt"), {}, S("2026-12-13")));
        const QueuedKeys before = QueuedSentKeys(blocked.ctx);
        ASSERT_TRUE(posts.markAllSent(S("2026-12-13")));
        QString error;
        const SentConfirmation got = ConfirmSentItems(blocked.ctx, before, &error);
        EXPECT_FALSE(got.written);
        EXPECT_TRUE(error.contains(at)) << error.toStdString();
        SessionReport report;
        report.sentCheckError = error;
        PatrolSummary summary;
        summary.sessions = {report};
        EXPECT_TRUE(summary.lines().contains(
            S("送信した発言と電子メールの確認を記録できませんでした（%1）").arg(error)));
    }

    WriteAll(path, QByteArray("\"post\",\"b1.txt\""));
    QFile::setPermissions(path, QFileDevice::Permissions{});
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    QString error;
    const SentConfirmation got = ConfirmSentItems(env.ctx, {}, &error);
    EXPECT_FALSE(got.written);
    EXPECT_EQ(error, path + S(": 読み込めません"));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(nuv::test::ReadAll(path), QByteArray("\"post\",\"b1.txt\""));
}

} // namespace
