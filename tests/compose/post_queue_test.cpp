/*
 * Checks the post queue below the composers. Registering a base note or a response writes its text
 * into the comment folder, appends a line to upload.txt and one to the comment.dat log, and
 * advances basecount or rescount. ListUnsentPosts reads the log back and markAllSent stamps it.
 * DeleteUnsentPost takes a post out of the log, out of the program directory's queue and out of
 * the copy CopySendQueues puts in the upload directory. Several tests place a directory where a
 * file must be written, to show that a failed step leaves log, queues and counters as they were.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "support/print_qstring.h"

#include "app/app_context.h"
#include "compose/composer.h"
#include "compose/post_queue.h"
#include "patrol/patrol_plan.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// The counters start at 12 and 7, so the first names are base12.txt and res7.txt. The comment
// folder exists before any registration.
struct PostEnv : TestEnv {
    PostEnv()
    {
        WriteAll(JoinPath(ctx.WindowsDir, QStringLiteral("nuvkirmo.ini")), QByteArray());
        ctx.settings.basecount = 12;
        ctx.settings.rescount = 7;
        ctx.settings.limitline = 60;
        MakeDir(JoinPath(programDir(), QStringLiteral("comment")));
    }
    QString pd(const QString &name) const { return JoinPath(programDir(), name); }
    QString comment(const QString &name) const { return pd(QStringLiteral("comment/") + name); }
    // Builds paths in the upload directory, where CopySendQueues puts the terminal's copy of the
    // queue and texts.
    QString up(const QString &name) const { return JoinPath(ctx.settings.uploadDir, name); }
    QByteArray commentDat() const { return ReadAll(pd(QStringLiteral("comment.dat"))); }
};

} // namespace

TEST(PostQueue, BaseNoteWithAttachedResponse)
{
    PostEnv env;
    // An attached response gets a forum code but no note number or title. It is written, but left
    // out of upload.txt until a base note names it.
    const ComposeResult res =
        RegisterResponse(env.ctx, ResponseMode::Attached, QStringLiteral("FCODE"), 0, QString(),
                         QStringLiteral("返事です"));
    ASSERT_TRUE(res.ok);
    EXPECT_EQ(res.fileName, QStringLiteral("res7.txt"));
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("upload.txt")))) << "attached: not queued alone";

    // Passing res.fileName ties the response to the base note. Both counters advance, and no
    // dialog is shown.
    const ComposeResult base =
        RegisterBaseNote(env.ctx, QStringLiteral("FCODE"), QStringLiteral("初めまして"),
                         QStringLiteral("本文"), false, res.fileName);
    ASSERT_TRUE(base.ok);
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("upload.txt"))),
              Ansi(QStringLiteral("FCODE,B,N,\"初めまして\",base12.txt,res7.txt\r\n")));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("comment.dat"))),
              Ansi(QStringLiteral("\"FCODE\",\"BASE\",\"初めまして\",0,\"noup\",#2026-12-13#,"
                                  "\"base12.txt\",\"res7.txt\"\r\n")));
    EXPECT_EQ(ReadAll(env.comment(QStringLiteral("base12.txt"))), Ansi(QStringLiteral("本文\r\n")));
    EXPECT_EQ(env.ctx.settings.basecount, 13);
    EXPECT_EQ(env.ctx.settings.rescount, 8);
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST(PostQueue, UploadAndLogLines)
{
    PostEnv env;
    // Without an attached response the line ends with a comma; a checked box writes Y.
    ASSERT_TRUE(RegisterBaseNote(env.ctx, QStringLiteral("X"), QStringLiteral("T1"),
                                 QStringLiteral("b"), true, QString())
                    .ok);
    // A response line carries the note number instead of a title. In the log, each double quote of
    // its title becomes a space, so Base "q" is stored as "Base  q ".
    ASSERT_TRUE(RegisterResponse(env.ctx, ResponseMode::Standalone, QStringLiteral("X"), 123,
                                 QStringLiteral("Base \"q\""), QStringLiteral("r"))
                    .ok);
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("upload.txt"))),
              AnsiLines({QStringLiteral("X,B,Y,\"T1\",base12.txt,"),
                         QStringLiteral("X,R,123,res7.txt")}));
    // The base note's log line holds noup and its date between # signs. The response's holds NOUP,
    // with a blank for both the date and the second file.
    EXPECT_EQ(
        ReadAll(env.pd(QStringLiteral("comment.dat"))),
        AnsiLines({QStringLiteral("\"X\",\"BASE\",\"T1\",0,\"noup\",#2026-12-13#,"
                                  "\"base12.txt\",\"\""),
                   QStringLiteral("\"X\",\"RES\",\"Base  q \",123,\"NOUP\",\" \",\"res7.txt\","
                                  "\" \"")}));
    // UploadQueueFiles lists the text files named in the queue in line order. It skips the empty
    // field after a base note with no attached response.
    EXPECT_EQ(UploadQueueFiles(ReadLines(env.pd(QStringLiteral("upload.txt")))),
              (QStringList{QStringLiteral("base12.txt"), QStringLiteral("res7.txt")}));
}

TEST(PostQueue, TitleWithQuotesAndCommasStaysOneField)
{
    PostEnv env;
    const QString title = QStringLiteral("He said \"hi\", twice");
    ASSERT_TRUE(RegisterBaseNote(env.ctx, QStringLiteral("X"), title, QStringLiteral("b"), false,
                                 QStringLiteral("res3.txt"))
                    .ok);
    // The title's quotes and comma are stored as full-width ” and ，, so no separator is left
    // inside the quoted field.
    const QString kept = QStringLiteral("He said ”hi”， twice");
    EXPECT_EQ(
        ReadAll(env.pd(QStringLiteral("upload.txt"))),
        Ansi(QStringLiteral("X,B,N,\"") + kept + QStringLiteral("\",base12.txt,res3.txt\r\n")));
    // Both readers see the whole title and every field after it.
    const QStringList upload = SplitFields(ReadLines(env.pd(QStringLiteral("upload.txt"))).first());
    EXPECT_EQ(upload,
              (QStringList{QStringLiteral("X"), QStringLiteral("B"), QStringLiteral("N"), kept,
                           QStringLiteral("base12.txt"), QStringLiteral("res3.txt")}));
    QList<PostRecord> records;
    // readRecords parses the log and keeps the title and both file names whole.
    ASSERT_TRUE(PostQueue(env.ctx).readRecords(records));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().title, kept);
    EXPECT_EQ(records.first().postFile, QStringLiteral("base12.txt"));
    EXPECT_EQ(records.first().secondFile, QStringLiteral("res3.txt"));
}

TEST(PostQueue, TextFilePiecesAndCounterWrap)
{
    PostEnv env;
    env.ctx.settings.footer = 1;
    // A footer given with a trailing \r\n gets no further line break. nuvadvok adds a blank line
    // and a credit line after it.
    env.ctx.settings.footerres = QStringLiteral("-- foot\r\n");
    env.ctx.settings.footerbase = QStringLiteral("-- base\r\n");
    env.ctx.settings.nuvadvok = 1;
    // 9999 is the last base number. The note is still written as base9999.txt, then the counter
    // wraps to 1, and an exclamation warning is shown once. The next base note is base1.txt.
    env.ctx.settings.basecount = 9999;
    ASSERT_TRUE(RegisterResponse(env.ctx, ResponseMode::Standalone, QStringLiteral("X"), 5,
                                 QStringLiteral("t"), QStringLiteral("line1\nline2"))
                    .ok);
    // A body with \n line ends is written with \r\n, followed by the footer.
    EXPECT_EQ(ReadAll(env.comment(QStringLiteral("res7.txt"))),
              Ansi(QStringLiteral("line1\r\nline2\r\n-- foot\r\n\r\n"
                                  "              Presented by NUV Kirmo ver1.00\r\n")));
    ASSERT_TRUE(RegisterBaseNote(env.ctx, QStringLiteral("X"), QStringLiteral("t"),
                                 QStringLiteral("b"), false, QString())
                    .ok);
    EXPECT_TRUE(FileExists(env.comment(QStringLiteral("base9999.txt"))));
    EXPECT_EQ(env.ctx.settings.basecount, 1);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              QStringLiteral("ベースノートの作成ファイル数が累計で9999を越えました。\r"
                             "これからは過去の発言を書替えていくことになります。\r"
                             "必要ならバックアップをしてください。"));
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVからの通告"));
    EXPECT_EQ(env.prompter.records[0].icon, Icon::Exclamation);
    ASSERT_TRUE(RegisterBaseNote(env.ctx, QStringLiteral("X"), QStringLiteral("t"),
                                 QStringLiteral("b"), false, QString())
                    .ok);
    EXPECT_TRUE(FileExists(env.comment(QStringLiteral("base1.txt"))));
}

TEST(PostQueue, ReflowOnRegistration)
{
    PostEnv env;
    // With editseikei on, the body is reflowed to limitline before it is written.
    env.ctx.settings.editseikei = 1;
    env.ctx.settings.limitline = 20;
    const ComposeResult r =
        RegisterBaseNote(env.ctx, QStringLiteral("X"), QStringLiteral("t"),
                         QString(25, QLatin1Char('a')) + QStringLiteral("\n\nb"), false, QString());
    ASSERT_TRUE(r.ok);
    // Twenty-five a's at width 20 become 20 and 5, and the empty line before b is dropped. r.body
    // hands back the reflowed text, and the file gets one more \r\n after it.
    const QString reflowed = QString(20, QLatin1Char('a')) + QStringLiteral("\r\naaaaa\r\nb\r\n");
    EXPECT_EQ(r.body, reflowed);
    EXPECT_EQ(ReadAll(env.comment(QStringLiteral("base12.txt"))),
              Ansi(reflowed + QStringLiteral("\r\n")));
}

TEST(PostQueue, EmptyTextsAreRefused)
{
    // Each case builds a fresh env, so the queue and counter checks see only that case.
    struct Case {
        QString title, body, message;
    } cases[] = {
        {QStringLiteral(" 　 "), QStringLiteral("x"),
         QStringLiteral("ベースノートにタイトルがないのは不適切です。")},
        {QStringLiteral("t"), QStringLiteral(" 　\t"), QString()}, // a tab is content
        {QStringLiteral("t"), QStringLiteral(" 　 　"), QStringLiteral("内容がないよう")},
        {QStringLiteral("t"), QStringLiteral("\r\n"), QString()}, // a line break is content
    };
    for (const Case &c : cases) {
        PostEnv env;
        const bool ok =
            RegisterBaseNote(env.ctx, QStringLiteral("X"), c.title, c.body, false, QString()).ok;
        EXPECT_EQ(ok, c.message.isEmpty()) << c.body.toStdString();
        // A refusal shows one dialog with its own title, queues nothing, and leaves basecount at
        // 12.
        if (!c.message.isEmpty()) {
            ASSERT_EQ(env.prompter.records.size(), 1);
            EXPECT_EQ(env.prompter.records[0].text, c.message);
            EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVからのおせっかい"));
            EXPECT_FALSE(FileExists(env.pd(QStringLiteral("upload.txt"))));
            EXPECT_EQ(env.ctx.settings.basecount, 12);
        }
    }
    PostEnv env;
    // The standalone response's refusal uses a longer wording than the base note's.
    EXPECT_FALSE(RegisterResponse(env.ctx, ResponseMode::Standalone, QStringLiteral("X"), 1,
                                  QString(), QStringLiteral("　"))
                     .ok);
    EXPECT_EQ(env.prompter.texts(), QStringList{QStringLiteral("内容がないようです。")});
}

TEST(PostQueue, StatusAndKindWordsInEitherCase)
{
    PostEnv env;
    // The kind words BASE/base and RES/res, and the status noup/NOUP, match in either case. Only
    // updt counts as sent.
    WriteAll(
        env.pd(QStringLiteral("comment.dat")),
        AnsiLines(
            {QStringLiteral("\"A\",\"BASE\",\"t1\",0,\"noup\",#2026-12-01#,\"base1.txt\",\"\""),
             QStringLiteral("\"A\",\"base\",\"t2\",0,\"NOUP\",#2026-12-01#,\"base2.txt\",\"\""),
             QStringLiteral("\"A\",\"res\",\"t3\",1234,\"noup\",\" \",\"res1.txt\",\" \""),
             QStringLiteral("\"A\",\"RES\",\"t4\",5,\"updt\",\"2026-12-02\",\"res2.txt\",\" \"")}));
    QStringList items;
    const QList<PostRecord> unsent = ListUnsentPosts(env.ctx, &items);
    EXPECT_EQ(unsent.size(), 3);
    // A response row shows its number in three characters: 1234 is listed as 234.
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("A ﾍﾞｰｽﾉｰﾄ     t1"), QStringLiteral("A ﾍﾞｰｽﾉｰﾄ     t2"),
                           QStringLiteral("A ﾚｽﾎﾟﾝｽ 234 t3")}));
    EXPECT_TRUE(env.prompter.records.isEmpty());

    // markAllSent rewrites every line with all fields quoted, the number included. Unsent lines
    // get updt and the given date. The sent line keeps its own date, and the kind words keep their
    // case.
    ASSERT_TRUE(PostQueue(env.ctx).markAllSent(QStringLiteral("2026-12-13")));
    EXPECT_EQ(
        ReadAll(env.pd(QStringLiteral("comment.dat"))),
        AnsiLines({QStringLiteral(
                       "\"A\",\"BASE\",\"t1\",\"0\",\"updt\",\"2026-12-13\",\"base1.txt\",\"\""),
                   QStringLiteral(
                       "\"A\",\"base\",\"t2\",\"0\",\"updt\",\"2026-12-13\",\"base2.txt\",\"\""),
                   QStringLiteral(
                       "\"A\",\"res\",\"t3\",\"1234\",\"updt\",\"2026-12-13\",\"res1.txt\",\" \""),
                   QStringLiteral(
                       "\"A\",\"RES\",\"t4\",\"5\",\"updt\",\"2026-12-02\",\"res2.txt\",\" \"")}));
    // With no unsent line left, listing prompts that there are none.
    ListUnsentPosts(env.ctx, &items);
    EXPECT_EQ(env.prompter.texts(),
              QStringList{QStringLiteral("現在、未送信の発言は存在していません。")});
}

TEST(PostQueue, DeletingPosts)
{
    PostEnv env;
    // With deleteflg 1, deleting also removes the post's texts from the comment folder.
    env.ctx.settings.deleteflg = 1;
    ASSERT_TRUE(RegisterResponse(env.ctx, ResponseMode::Attached, QStringLiteral("X"), 0, QString(),
                                 QStringLiteral("r"))
                    .ok);
    ASSERT_TRUE(RegisterBaseNote(env.ctx, QStringLiteral("X"), QStringLiteral("t"),
                                 QStringLiteral("b"), false, QStringLiteral("res7.txt"))
                    .ok);
    ASSERT_TRUE(RegisterResponse(env.ctx, ResponseMode::Standalone, QStringLiteral("X"), 9,
                                 QStringLiteral("u"), QStringLiteral("r"))
                    .ok);
    // A sent post of the history that bears the same name as the queued base note.
    AppendLinesAtomically(
        env.pd(QStringLiteral("comment.dat")),
        {QStringLiteral("\"X\",\"BASE\",\"old\",0,\"updt\",#2026-01-01#,\"base12.txt\",\"\"")});

    // unsent[0] is the base note with attached res7.txt, and unsent[1] is the standalone res8.txt.
    // The appended sent line is not listed.
    const QList<PostRecord> unsent = ListUnsentPosts(env.ctx, nullptr);
    ASSERT_EQ(unsent.size(), 2);
    // Only the unsent record goes. The sent line naming the same base12.txt stays, but both
    // base12.txt and the attached res7.txt are removed.
    ASSERT_TRUE(DeleteUnsentPost(env.ctx, &unsent[0]));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("upload.txt"))),
              Ansi(QStringLiteral("X,R,9,res8.txt\r\n")));
    EXPECT_EQ(
        ReadAll(env.pd(QStringLiteral("comment.dat"))),
        AnsiLines({QStringLiteral("\"X\",\"RES\",\"u\",9,\"NOUP\",\" \",\"res8.txt\",\" \""),
                   QStringLiteral(
                       "\"X\",\"BASE\",\"old\",0,\"updt\",#2026-01-01#,\"base12.txt\",\"\"")}));
    EXPECT_FALSE(FileExists(env.comment(QStringLiteral("base12.txt"))));
    EXPECT_FALSE(FileExists(env.comment(QStringLiteral("res7.txt"))));
    EXPECT_TRUE(FileExists(env.comment(QStringLiteral("res8.txt"))));

    // Deleting the last queued post removes upload.txt.
    ASSERT_TRUE(DeleteUnsentPost(env.ctx, &unsent[1]));
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("upload.txt"))));
    EXPECT_TRUE(env.prompter.records.isEmpty());

    // A post that is no longer there, and no selection.
    EXPECT_FALSE(DeleteUnsentPost(env.ctx, &unsent[1]));
    EXPECT_FALSE(DeleteUnsentPost(env.ctx, nullptr));
    EXPECT_EQ(
        env.prompter.texts(),
        (QStringList{QStringLiteral("削除対象のデータが発見できませんでした。処理を中止します。"),
                     QStringLiteral("何も発言が選択されていません。")}));
}

TEST(PostQueue, MissingLogIsReported)
{
    PostEnv env;
    // With no comment.dat, the list is empty and a message says the log is missing. unsentCount
    // then gives 0.
    EXPECT_TRUE(ListUnsentPosts(env.ctx, nullptr).isEmpty());
    EXPECT_EQ(env.prompter.texts(),
              QStringList{QStringLiteral("発言の履歴ファイルが存在していません。")});
    EXPECT_EQ(PostQueue(env.ctx).unsentCount(), 0);
}

TEST(PostQueue, DeletingTakesThePostOutOfTheTerminalCopy)
{
    PostEnv env;
    ASSERT_TRUE(RegisterResponse(env.ctx, ResponseMode::Attached, QStringLiteral("X"), 0, QString(),
                                 QStringLiteral("r"))
                    .ok);
    ASSERT_TRUE(RegisterBaseNote(env.ctx, QStringLiteral("X"), QStringLiteral("t"),
                                 QStringLiteral("b"), false, QStringLiteral("res7.txt"))
                    .ok);
    ASSERT_TRUE(RegisterResponse(env.ctx, ResponseMode::Standalone, QStringLiteral("X"), 9,
                                 QStringLiteral("u"), QStringLiteral("r"))
                    .ok);
    // A plan moves both lines into the terminal's copy; a response queued after it stays here.
    ASSERT_TRUE(CopySendQueues(env.ctx));
    // CopySendQueues has moved both queued lines and their texts to the upload directory. The
    // program directory's queue therefore starts again with the response to note 4, res9.txt.
    ASSERT_TRUE(RegisterResponse(env.ctx, ResponseMode::Standalone, QStringLiteral("X"), 4,
                                 QStringLiteral("v"), QStringLiteral("s"))
                    .ok);
    ASSERT_EQ(ReadAll(env.up(QStringLiteral("upload.txt"))),
              AnsiLines({QStringLiteral("X,B,N,\"t\",base12.txt,res7.txt"),
                         QStringLiteral("X,R,9,res8.txt")}));
    ASSERT_TRUE(FileExists(env.up(QStringLiteral("res7.txt"))));

    // The log still lists all three as unsent: the two that were copied and the one queued here.
    const QList<PostRecord> unsent = ListUnsentPosts(env.ctx, nullptr);
    ASSERT_EQ(unsent.size(), 3);
    // deleteflg 0: the texts in the comment directory stay, the terminal's copies go.
    ASSERT_TRUE(DeleteUnsentPost(env.ctx, &unsent[0]));
    // The terminal's copy loses the base note's line and both of its texts. The program
    // directory's queue, holding only res9, keeps its bytes.
    EXPECT_EQ(ReadAll(env.up(QStringLiteral("upload.txt"))),
              Ansi(QStringLiteral("X,R,9,res8.txt\r\n")));
    EXPECT_FALSE(FileExists(env.up(QStringLiteral("base12.txt"))));
    EXPECT_FALSE(FileExists(env.up(QStringLiteral("res7.txt"))));
    EXPECT_TRUE(FileExists(env.up(QStringLiteral("res8.txt"))));
    EXPECT_TRUE(FileExists(env.comment(QStringLiteral("base12.txt"))));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("upload.txt"))),
              Ansi(QStringLiteral("X,R,4,res9.txt\r\n")));

    // The last line of the copy: the copy goes; the program directory's queue is kept.
    ASSERT_TRUE(DeleteUnsentPost(env.ctx, &unsent[1]));
    // With the copy's last line gone, the copy file itself is removed. The log keeps only the
    // response to note 4.
    EXPECT_FALSE(FileExists(env.up(QStringLiteral("upload.txt"))));
    EXPECT_FALSE(FileExists(env.up(QStringLiteral("res8.txt"))));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("upload.txt"))),
              Ansi(QStringLiteral("X,R,4,res9.txt\r\n")));
    EXPECT_EQ(env.commentDat(),
              Ansi(QStringLiteral("\"X\",\"RES\",\"v\",4,\"NOUP\",\" \",\"res9.txt\",\" \"\r\n")));
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST(PostQueue, FailedDeleteKeepsTheRecord)
{
    // Something in the way of an instruction file: a copy that is there but cannot be read, or
    // a rewrite whose twin cannot be written. The record stays, and the user is told.
    const struct {
        const char *name;
        bool inUploadDir;
    } blockers[] = {{"upload.txt", true}, {"upload.new", true}, {"upload.new", false}};
    for (const auto &b : blockers) {
        PostEnv env;
        ASSERT_TRUE(RegisterResponse(env.ctx, ResponseMode::Standalone, QStringLiteral("X"), 9,
                                     QStringLiteral("u"), QStringLiteral("r"))
                        .ok);
        ASSERT_TRUE(RegisterResponse(env.ctx, ResponseMode::Standalone, QStringLiteral("X"), 8,
                                     QStringLiteral("w"), QStringLiteral("r"))
                        .ok);
        if (b.inUploadDir && QLatin1String(b.name) == QLatin1String("upload.new")) {
            ASSERT_TRUE(CopySendQueues(env.ctx));
        }
        const QString blocker =
            b.inUploadDir ? env.up(QLatin1String(b.name)) : env.pd(QLatin1String(b.name));
        // A directory is made at the blocker's path, where a file has to be read or written.
        ASSERT_TRUE(MakeDir(blocker));
        const QByteArray log = env.commentDat();
        const QString queue = env.pd(QStringLiteral("upload.txt"));
        // After CopySendQueues, the program directory has no upload.txt, so queued may be false.
        const bool queued = FileExists(queue);
        const QByteArray queueBytes = queued ? ReadAll(queue) : QByteArray();
        const QList<PostRecord> unsent = ListUnsentPosts(env.ctx, nullptr);
        ASSERT_EQ(unsent.size(), 2);

        // The delete fails, the log keeps its bytes, and one error dialog is shown.
        EXPECT_FALSE(DeleteUnsentPost(env.ctx, &unsent[0])) << b.name;
        EXPECT_EQ(env.commentDat(), log) << b.name;
        // Every instruction file is read before any is rewritten: an unreadable copy leaves the
        // program directory's queue as it was.
        ASSERT_EQ(FileExists(queue), queued) << b.name;
        if (queued) {
            EXPECT_EQ(ReadAll(queue), queueBytes) << b.name;
        }
        ASSERT_EQ(env.prompter.records.size(), 1) << b.name;
        EXPECT_TRUE(
            env.prompter.records[0].text.startsWith(QStringLiteral("発言の削除に失敗しました。\r")))
            << b.name;
        EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVの悲鳴"));

        // Out of the way, the same delete goes through and nothing of the post is queued.
        ASSERT_TRUE(QDir(blocker).removeRecursively());
        env.prompter.clear();
        ASSERT_TRUE(DeleteUnsentPost(env.ctx, &unsent[0])) << b.name;
        for (const QString &queue :
             {env.pd(QStringLiteral("upload.txt")), env.up(QStringLiteral("upload.txt"))}) {
            if (FileExists(queue)) {
                // Whichever queue exists holds only the response to note 8, res8.txt, the second
                // one registered.
                EXPECT_EQ(ReadAll(queue), Ansi(QStringLiteral("X,R,8,res8.txt\r\n"))) << b.name;
            }
        }
        // With the blocker gone, one unsent post is left: the delete took effect exactly once.
        EXPECT_EQ(ListUnsentPosts(env.ctx, nullptr).size(), 1);
    }
}

TEST(PostQueue, FailedRegistrationLeavesNothingQueued)
{
    // comment.dat cannot be appended (a directory stands in the way of the atomic replace):
    // upload.txt keeps its bytes, or stays missing, and the counter does not move.
    const QByteArray before[] = {QByteArray(), QByteArrayLiteral("Y,R,1,res1.txt")};
    for (const QByteArray &old : before) {
        PostEnv env;
        const QString upload = env.pd(QStringLiteral("upload.txt"));
        if (!old.isEmpty())
            WriteAll(upload, old);
        ASSERT_TRUE(MakeDir(env.pd(QStringLiteral("comment.dat"))));
        // With the log blocked, both registrations fail, and each gives one error dialog.
        EXPECT_FALSE(RegisterBaseNote(env.ctx, QStringLiteral("X"), QStringLiteral("t"),
                                      QStringLiteral("b"), false, QString())
                         .ok);
        EXPECT_FALSE(RegisterResponse(env.ctx, ResponseMode::Standalone, QStringLiteral("X"), 3,
                                      QStringLiteral("u"), QStringLiteral("r"))
                         .ok);
        EXPECT_EQ(FileExists(upload), !old.isEmpty());
        if (!old.isEmpty()) {
            EXPECT_EQ(ReadAll(upload), old);
        }
        // The counters have not moved, so the retry below reuses base12.txt.
        EXPECT_EQ(env.ctx.settings.basecount, 12);
        EXPECT_EQ(env.ctx.settings.rescount, 7);
        ASSERT_EQ(env.prompter.records.size(), 2);
        for (const auto &m : env.prompter.records) {
            EXPECT_TRUE(
                m.text.startsWith(QStringLiteral("送信待ちファイルに登録できませんでした。\r")));
            EXPECT_EQ(m.title, QStringLiteral("NUVの悲鳴"));
        }

        // Once comment.dat can be written, the same file name is queued exactly once.
        ASSERT_TRUE(QDir(env.pd(QStringLiteral("comment.dat"))).removeRecursively());
        ASSERT_TRUE(RegisterBaseNote(env.ctx, QStringLiteral("X"), QStringLiteral("t"),
                                     QStringLiteral("b"), false, QString())
                        .ok);
        const QByteArray line = Ansi(QStringLiteral("X,B,N,\"t\",base12.txt,\r\n"));
        // The new line goes after the old bytes, with a line break added between them because the
        // old line lacked one.
        EXPECT_EQ(ReadAll(upload), old.isEmpty() ? line : old + "\r\n" + line);
        EXPECT_EQ(env.commentDat(),
                  Ansi(QStringLiteral("\"X\",\"BASE\",\"t\",0,\"noup\",#2026-12-13#,"
                                      "\"base12.txt\",\"\"\r\n")));
    }
}
