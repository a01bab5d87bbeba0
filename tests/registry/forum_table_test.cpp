/*
 * Covers the forum registry kept in the program directory: reading a forum code out of a list
 * line, turning a code into a file base name, and registering and deleting forums. Registering and
 * deleting work on each forum's index file, its log directory and the replacement-name table
 * forum.chg; reading the forum table and the shipped forum list is covered too. Every test builds
 * a fresh TestEnv and inspects the files left behind with ReadAll, FileExists and DirExists. Many
 * expectations are the exact bytes of forum.dat, forum.chg or a forum's .dat file, quoting and
 * CRLF line ends included. Prompts are answered ahead of time through the prompter queue and
 * checked afterwards through its records.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "platform/paths.h"
#include "registry/forum_table.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

// Every forum file lives in the program directory, so paths are built relative to it.
QString prog(const TestEnv &env, const QString &name)
{
    return JoinPath(env.programDir(), name);
}

} // namespace

TEST(ForumCodeOf, Table)
{
    // The cases pin which parenthesized group gives the code: a group at the start followed
    // directly by text wins, as "(0)name(X)" shows. Otherwise the trailing group wins, as with
    // "(1) Forum (FCODE)". Lines with no matched pair, or only an empty one, give an empty code.
    const struct {
        const char16_t *in;
        const char16_t *out;
    } cases[] = {
        {u"(FCODE)Forum name", u"FCODE"},
        {u"Forum name(FCODE)", u"FCODE"},
        {u"(1) Forum (FCODE)", u"FCODE"},
        {u"(FCODE)Name<03/30/97>", u"FCODE"},
        {u"(12)", u"12"},
        {u"Forum name", u""},
        {u"a)b(c", u""},
        {u"()", u""},
        {u"(CHAT)パソコン通信談話室 2 Step 毎日巡回 ", u"CHAT"},
        {u"パソコン通信談話室(CHAT)", u"CHAT"},
        {u"(0)name(X)", u"0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ForumCodeOf(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

TEST(ForumFileBase, DropsCharactersAndStaysInsideTheDirectory)
{
    TestEnv env;
    // Path separators, dots, spaces, wildcards and control characters are removed before the cut
    // to eight characters. A code with nothing left becomes "_", and a device name such as CON or
    // lpt1 gets "_" appended in any case. As "../../etc" shows, the result never climbs out of the
    // program directory.
    const struct {
        const char16_t *code;
        const char16_t *base;
    } cases[] = {
        {u"f.a b*cdefghij", u"fabcdefg"}, // dropped characters do not count toward the 8
        {u"CHAT", u"CHAT"},
        {u"CHATROOM1", u"CHATROOM"},
        {u"談話室", u"談話室"},
        {u"../../etc", u"etc"},
        {u"..\\..\\win", u"win"},
        {u"a/b:c*d?e<f>g|h\"i", u"abcdefgh"},
        {u"..", u"_"},
        {u"", u"_"},
        {u" . ", u"_"},
        {u"CON", u"CON_"},
        {u"lpt1", u"lpt1_"},
        {u"tab\there", u"tabhere"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ForumFileBase(env.ctx, QString::fromUtf16(c.code)), QString::fromUtf16(c.base))
            << QString::fromUtf16(c.code).toStdString();

    // A replacement row matches without regard to case, and what it names is cleaned the same.
    WriteAll(prog(env, QStringLiteral("forum.chg")),
             Ansi(QStringLiteral("\"other\",\"x\"\r\n\"ChatRoom2\",\"CHATRO~1\"\r\n"
                                 "\"evil\",\"../../x\"\r\n")));
    // The forum.chg row "ChatRoom2" serves both "CHATROOM2" and "chatroom2", so replacement lookup
    // ignores case here.
    EXPECT_EQ(ForumFileBase(env.ctx, QStringLiteral("CHATROOM2")), QStringLiteral("CHATRO~1"));
    EXPECT_EQ(ForumFileBase(env.ctx, QStringLiteral("chatroom2")), QStringLiteral("CHATRO~1"));
    // The replacement "../../x" is cleaned the same way as a code and becomes "x".
    EXPECT_EQ(ForumFileBase(env.ctx, QStringLiteral("evil")), QStringLiteral("x"));
}

TEST(ForumRegistration, CollidingFileBasesGetReplacementNames)
{
    TestEnv env;
    // CHATROOM1 is cut to the base CHATROOM. CHATROOM2 and CHAT.ROOM3 clean to that same base, so
    // each gets the next free "~n" name and a row in forum.chg. Registering from a log writes the
    // schedule "always" instead of 0.
    RegisterForum(env.ctx, QStringLiteral("CHATROOM1"), QStringLiteral("談話室一"));
    RegisterForum(env.ctx, QStringLiteral("CHATROOM2"), QStringLiteral("談話室二"));
    RegisterForumFromLog(env.ctx, QStringLiteral("CHAT.ROOM3"), QStringLiteral("談話室三"));

    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("forum.dat"))),
              Ansi(QStringLiteral("\"CHATROOM1\",\"談話室一\",0,\"none\",\"none\"\r\n"
                                  "\"CHATROOM2\",\"談話室二\",0,\"none\",\"none\"\r\n"
                                  "\"CHAT.ROOM3\",\"談話室三\",\"always\",\"none\",\"none\"\r\n")));
    EXPECT_EQ(
        ReadAll(prog(env, QStringLiteral("forum.chg"))),
        Ansi(QStringLiteral("\"CHATROOM2\",\"CHATRO~1\"\r\n\"CHAT.ROOM3\",\"CHATRO~2\"\r\n")));
    // A forum's index file holds its name followed by "basemakeok", and CHATROOM2's index file
    // sits under its replacement base.
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHATRO~1.dat"))),
              Ansi(QStringLiteral("\"談話室二\",\"basemakeok\"\r\n")));
    // Log directories are made under the base names: CHATROOM for CHATROOM1, and CHATRO~2 for the
    // forum registered from a log.
    EXPECT_TRUE(DirExists(prog(env, QStringLiteral("CHATROOM"))));
    EXPECT_TRUE(DirExists(prog(env, QStringLiteral("CHATRO~2"))));
    // ForumFileBase reads the replacement back from forum.chg, so later lookups find the files
    // registration made.
    EXPECT_EQ(ForumFileBase(env.ctx, QStringLiteral("CHAT.ROOM3")), QStringLiteral("CHATRO~2"));

    // Registering a code that is in the table changes no file.
    const QByteArray before = ReadAll(prog(env, QStringLiteral("forum.dat")));
    // The code is already in the table, so the new name is ignored and neither forum.dat nor the
    // forum's index file changes.
    RegisterForum(env.ctx, QStringLiteral("CHATROOM2"), QStringLiteral("別名"));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("forum.dat"))), before);
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("CHATRO~1.dat"))),
              Ansi(QStringLiteral("\"談話室二\",\"basemakeok\"\r\n")));
}

TEST(ForumRegistration, ReplacementNamesGoOnSafelyAfterTheLastDigit)
{
    TestEnv env;
    // Leftover index files of every one-digit replacement, one of them in other letter case.
    WriteAll(prog(env, QStringLiteral("CHATROOM.dat")), "x\r\n");
    // Every one-character suffix is taken, 1 to 9 and then A to Z. At n == 20 ("K") the name is
    // written in lower case, so the free-name search only passes it if names are compared without
    // regard to case.
    for (int n = 1; n <= 35; ++n) {
        const QString digit = n < 10 ? QString::number(n) : QString(QChar(u'A' + n - 10));
        WriteAll(prog(env, (n == 20 ? QStringLiteral("chatro~") : QStringLiteral("CHATRO~")) +
                               digit + QStringLiteral(".dat")),
                 "x\r\n");
    }
    // Once one-character suffixes run out, the two-digit suffix ~10 takes a character from the
    // prefix so the base stays eight long. After CHATR~10.dat exists, the next free name is ~11.
    EXPECT_EQ(UniqueFileBase(env.ctx, QStringLiteral("CHATROOM9")), QStringLiteral("CHATR~10"));
    WriteAll(prog(env, QStringLiteral("CHATR~10.dat")), "x\r\n");
    EXPECT_EQ(UniqueFileBase(env.ctx, QStringLiteral("CHATROOM8")), QStringLiteral("CHATR~11"));
}

TEST(DeleteForum, KeepsOrRemovesTheLogsAsAnswered)
{
    // Runs once keeping and once removing the logs, each time in a fresh environment.
    for (const bool removeLogs : {false, true}) {
        TestEnv env;
        RegisterForum(env.ctx, QStringLiteral("CHATROOM1"), QStringLiteral("一"));
        RegisterForum(env.ctx, QStringLiteral("CHATROOM2"), QStringLiteral("二"));
        // The log sits in CHATRO~1, CHATROOM2's directory, so the directory's survival shows what
        // the answer did.
        WriteAll(prog(env, QStringLiteral("CHATRO~1/%0012612.log")), "log\r\n");
        env.prompter.queueAnswer(removeLogs ? Answer::Yes : Answer::No);

        // Deleting CHATROOM2 also drops its only forum.chg row, leaving that file empty, and
        // removes CHATRO~1.dat. No forum.new file may remain afterwards.
        EXPECT_TRUE(DeleteForum(env.ctx, QStringLiteral("CHATROOM2")));

        EXPECT_EQ(ReadAll(prog(env, QStringLiteral("forum.dat"))),
                  Ansi(QStringLiteral("\"CHATROOM1\",\"一\",0,\"none\",\"none\"\r\n")));
        EXPECT_EQ(ReadAll(prog(env, QStringLiteral("forum.chg"))), QByteArray());
        EXPECT_FALSE(FileExists(prog(env, QStringLiteral("CHATRO~1.dat"))));
        EXPECT_FALSE(FileExists(prog(env, QStringLiteral("forum.new"))));
        EXPECT_EQ(DirExists(prog(env, QStringLiteral("CHATRO~1"))), !removeLogs);
        // There is one question, and only after No a second message saying the logs were kept.
        ASSERT_EQ(env.prompter.records.size(), removeLogs ? 1 : 2);
        EXPECT_EQ(
            env.prompter.records[0].text,
            QStringLiteral("フォーラム情報に含まれているログファイルを全て削除していいですか?"));
        EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVからの質問状"));
        EXPECT_EQ(env.prompter.records[0].buttons, Buttons::YesNo);
        if (!removeLogs) {
            EXPECT_EQ(
                env.prompter.records[1].text,
                QStringLiteral("ログファイルは削除しませんでした。このログファイル情報からフォ"
                               "ーラム情報の登録を再度行うこともできます。"));
            EXPECT_EQ(env.prompter.records[1].title, QStringLiteral("NUVからの親切な報告"));
        }
    }
}

TEST(DeleteForum, UnknownCodeChangesNothing)
{
    TestEnv env;
    RegisterForum(env.ctx, QStringLiteral("CHAT"), QStringLiteral("談話室"));
    const QByteArray before = ReadAll(prog(env, QStringLiteral("forum.dat")));
    // Codes are matched with case here: "chat" does not find "CHAT". The table and the index file
    // stay as they were, and one information message is shown.
    EXPECT_FALSE(DeleteForum(env.ctx, QStringLiteral("chat")));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("forum.dat"))), before);
    EXPECT_TRUE(FileExists(prog(env, QStringLiteral("CHAT.dat"))));
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              QStringLiteral("削除先のフォーラム情報が存在しません。"));
    EXPECT_EQ(env.prompter.records[0].icon, Icon::Information);
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVからの悲鳴"));
}

TEST(ForumTable, LookupsAndRewriteKeepRows)
{
    TestEnv env;
    // With no forum.dat, the code is reported unregistered and its name as an empty string.
    EXPECT_FALSE(IsForumRegistered(env.ctx, QStringLiteral("CHAT")));
    EXPECT_EQ(ForumNameOf(env.ctx, QStringLiteral("CHAT")), QString());
    // A schedule written as quoted text and a record broken across lines read the same.
    WriteAll(prog(env, QStringLiteral("forum.dat")),
             Ansi(QStringLiteral("\"CHAT\",\"談話室\",\"-3\",\"2026-12-01\",\"2026-12-14\"\r\n"
                                 "\"LOG\",\"ログ\",\"always\"\r\n\"none\",\"none\"\r\n")));
    // IsForumRegistered compares the code exactly, so "log" misses "LOG" even though the names
    // match without case.
    EXPECT_TRUE(IsForumRegistered(env.ctx, QStringLiteral("LOG")));
    EXPECT_FALSE(IsForumRegistered(env.ctx, QStringLiteral("log")));
    EXPECT_EQ(ForumNameOf(env.ctx, QStringLiteral("LOG")), QStringLiteral("ログ"));
    QList<ForumEntry> shipped;
    // frmlist.txt does not exist yet, so reading the shipped list returns false.
    EXPECT_FALSE(ReadShippedForumList(env.ctx, shipped));
    WriteAll(prog(env, QStringLiteral("frmlist.txt")),
             Ansi(QStringLiteral(
                 "\"CHAT\",\"パソコン通信談話室\"\r\n\"PROG\",\"プログラミング広場\"\r\n")));
    ASSERT_TRUE(ReadShippedForumList(env.ctx, shipped));
    ASSERT_EQ(shipped.size(), 2);
    EXPECT_EQ(shipped[1].code, QStringLiteral("PROG"));
    EXPECT_EQ(shipped[1].name, QStringLiteral("プログラミング広場"));

    ForumTable t;
    ASSERT_TRUE(t.load(env.ctx));
    ASSERT_EQ(t.rows.size(), 2);
    // scheduleValue gives -3 for the quoted "-3" and 0 for "always". save then writes -3 unquoted,
    // keeps "always" quoted and joins the broken record onto one line.
    EXPECT_EQ(t.rows[0].scheduleValue(), -3);
    EXPECT_EQ(t.rows[1].scheduleValue(), 0);
    ASSERT_TRUE(t.save(env.ctx));
    EXPECT_EQ(ReadAll(ForumTable::path(env.ctx)),
              Ansi(QStringLiteral("\"CHAT\",\"談話室\",-3,\"2026-12-01\",\"2026-12-14\"\r\n"
                                  "\"LOG\",\"ログ\",\"always\",\"none\",\"none\"\r\n")));
}

TEST(ForumRegistration, ForumsNeverTakeTheProgramsOwnNamesOrEachOthersFiles)
{
    TestEnv env;
    // A forum named like the mail store gets a name of its own, so deleting it with its logs
    // leaves the mail alone.
    WriteAll(prog(env, QStringLiteral("mail/%26-12.log")), "mail\r\n");
    RegisterForum(env.ctx, QStringLiteral("mail"), QStringLiteral("メール談義"));
    EXPECT_EQ(ForumFileBase(env.ctx, QStringLiteral("mail")), QStringLiteral("mail~1"));
    EXPECT_TRUE(FileExists(prog(env, QStringLiteral("mail~1.dat"))));
    env.prompter.queueAnswer(Answer::Yes); // delete
    env.prompter.queueAnswer(Answer::Yes); // with its logs
    DeleteForum(env.ctx, QStringLiteral("mail"));
    EXPECT_EQ(ReadAll(prog(env, QStringLiteral("mail/%26-12.log"))), QByteArray("mail\r\n"));

    // Codes that differ only in letter case keep their own files.
    RegisterForum(env.ctx, QStringLiteral("fabc"), QStringLiteral("小文字"));
    // "FABC" differs from the registered "fabc" only in case, so it gets "FABC~1" and the two
    // forums never share files.
    RegisterForum(env.ctx, QStringLiteral("FABC"), QStringLiteral("大文字"));
    EXPECT_EQ(ForumFileBase(env.ctx, QStringLiteral("fabc")), QStringLiteral("fabc"));
    EXPECT_EQ(ForumFileBase(env.ctx, QStringLiteral("FABC")), QStringLiteral("FABC~1"));
    // The row of "FABC" is that forum's own: a third spelling does not take its files either.
    EXPECT_EQ(ForumFileBase(env.ctx, QStringLiteral("Fabc")), QStringLiteral("Fabc"));
}

TEST(ForumFileBase, ARowInAnotherCaseCountsUnlessItsCodeIsAForumOfItsOwn)
{
    // A forum.chg row whose code differs in case from the lookup counts only when the row's own
    // code is not itself a forum in forum.dat. An exact match always counts.
    TestEnv env;
    // Stores written with rows whose code differs in case from the registered forum's.
    WriteAll(prog(env, QStringLiteral("forum.dat")),
             Ansi(QStringLiteral("\"FABC\",\"大文字\",0,\"none\",\"none\"\r\n"
                                 "\"Chat\",\"談話\",0,\"none\",\"none\"\r\n"
                                 "\"CHAT\",\"雑談\",0,\"none\",\"none\"\r\n")));
    WriteAll(prog(env, QStringLiteral("forum.chg")),
             Ansi(QStringLiteral("\"fabc\",\"FABCOLD\"\r\n\"CHAT\",\"CHAT~1\"\r\n")));
    const struct {
        const char16_t *code;
        const char16_t *base;
    } cases[] = {
        {u"FABC", u"FABCOLD"}, // registered itself; the row's code "fabc" is no forum
        {u"fabc", u"FABCOLD"}, // the row's own code
        {u"CHAT", u"CHAT~1"},  // exact row
        {u"Chat", u"Chat"},    // the row belongs to "CHAT", registered on its own
        {u"chat", u"chat"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ForumFileBase(env.ctx, QString::fromUtf16(c.code)), QString::fromUtf16(c.base))
            << QString::fromUtf16(c.code).toStdString();
}

TEST(ForumTable, AnUnreadableTableIsReportedAndRegistersNothing)
{
    TestEnv env;
    // A forum.dat that is there but cannot be opened as a file.
    ASSERT_TRUE(QDir().mkpath(prog(env, QStringLiteral("forum.dat"))));
    env.prompter.queueAnswer(Answer::No); // do not stop the program
    // The answer No to stopping brings a second, stronger warning, and the lookup then reports the
    // code as registered.
    EXPECT_TRUE(IsForumRegistered(env.ctx, QStringLiteral("CHAT")));
    ASSERT_EQ(env.prompter.records.size(), 2);
    EXPECT_EQ(env.prompter.records[0].text,
              QStringLiteral("致命的なエラーが発生し、現状では状況を分析できません。"
                             "処理を中断してもいいですか?"));
    EXPECT_EQ(env.prompter.records[1].text,
              QStringLiteral("極めて厳しい状況です。一度処理を中断することをお勧めします。"));

    env.prompter.queueAnswer(Answer::No);
    // With the table unreadable and stopping declined again, registration writes no index file and
    // leaves the directory where forum.dat should be.
    RegisterForum(env.ctx, QStringLiteral("CHAT"), QStringLiteral("談話室"));
    EXPECT_FALSE(FileExists(prog(env, QStringLiteral("CHAT.dat"))));
    EXPECT_TRUE(DirExists(prog(env, QStringLiteral("forum.dat"))));
}

TEST(ForumCodeOf, AGarbledLineOfManyGroupsIsReadInOneWalk)
{
    // This builds 300000 characters of "(1)" groups.
    QString line;
    for (int i = 0; i < 100000; ++i)
        line += QStringLiteral("(1)");
    // With " name (CODE)" after the groups, the trailing group wins, as with "(1) Forum (FCODE)".
    // The groups alone give "1".
    EXPECT_EQ(ForumCodeOf(line + QStringLiteral(" name (CODE)")), QStringLiteral("CODE"));
    EXPECT_EQ(ForumCodeOf(line), QStringLiteral("1"));
}
