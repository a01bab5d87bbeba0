/*
 * Tests the patrol planning code. It covers the text of a forum entry, which forums in forum.dat
 * are due, the plan files written to the upload directory, how send queues and their text files
 * are moved there, the last call time from the terminal's phone record, and the PatrolChoice
 * dialog logic. The tests use files in fixed formats in the program, upload and terminal
 * directories, and compare results byte for byte. PatrolChoice runs against a FormRecorder: forms
 * are opened only through the answers and handlers the test registers, and messages go to the
 * environment's prompter, so every branch can be checked without a window.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "patrol/patrol_choice.h"
#include "patrol/patrol_plan.h"
#include "patrol/patrol_test_support.h"
#include "patrol/phone_book.h"
#include "platform/paths.h"
#include "registry/forum_choice.h"
#include "schedule/calendar_choice.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

QString upload(const TestEnv &env, const char *name)
{
    return JoinPath(env.ctx.settings.uploadDir, QString::fromLatin1(name));
}

QString program(const TestEnv &env, const char *name)
{
    return JoinPath(env.programDir(), QString::fromLatin1(name));
}

} // namespace

// A forum of the lists, from its code and name, with an unread day.
PatrolForum Forum(const char *code, const char *name, QDate since = {})
{
    // A null QDate means the forum has no unread day.
    return {ForumRef{S(code), S(name)}, since};
}

TEST(PatrolPlan, ForumTextsShowTheUnreadDay)
{
    EXPECT_EQ(Forum("FCODE", "Forum name").text(), S("(FCODE)Forum name"));
    // The unread day is added as <MM/DD/YY> after the name.
    EXPECT_EQ(Forum("FCODE", "Forum name", QDate(1997, 3, 30)).text(),
              S("(FCODE)Forum name<03/30/97>"));
    // Brackets and parentheses inside a name are kept as they are; only the date added at the end
    // comes from the unread day.
    EXPECT_EQ(Forum("F", "Name (old) <x>", QDate(2001, 1, 2)).text(),
              S("(F)Name (old) <x><01/02/01>"));
}

TEST(PatrolPlan, DueForumsFollowTheTableOrderAndTheScheduleSign)
{
    TestEnv env; // today is 2026-12-13
    // Fields: code, name, schedule sign, another date field, next patrol date. Per the results
    // below, a date up to today with sign 1 or 256 is one-step and a negative sign is two-step.
    // FB's date is tomorrow, FD has sign 0, and FE and FF are not due.
    writeForumTable(env, {
                             S("\"FA\",\"A forum\",1,\"2026-12-01\",\"2026-12-13\""),
                             S("\"FB\",\"Tomorrow\",1,\"none\",\"2026-12-14\""),
                             S("\"FC\",\"Two step\",-3,\"none\",\"2026-12-10\""),
                             S("\"FD\",\"Not patrolled\",0,\"none\",\"2026-12-01\""),
                             S("\"FE\",\"From a log\",\"always\",\"none\",\"2026-12-01\""),
                             S("\"FF\",\"Never planned\",1,\"none\",\"none\""),
                             S("\"FG\",\"Monthly\",\"256\",\"none\",\"2026-11-30\""),
                         });
    const DueForums due = CollectDueForums(env.ctx);
    EXPECT_EQ(due.oneStep, (QList<PatrolForum>{Forum("FA", "A forum"), Forum("FG", "Monthly")}));
    EXPECT_EQ(due.twoStep, (QList<PatrolForum>{Forum("FC", "Two step")}));
    // With 1 as the second argument, FG is left out and only FA stays in the one-step list.
    EXPECT_EQ(CollectDueForums(env.ctx, 1).oneStep, (QList<PatrolForum>{Forum("FA", "A forum")}));

    QFile::remove(program(env, "forum.dat"));
    // Without a forum table nothing is due.
    EXPECT_TRUE(CollectDueForums(env.ctx).isEmpty());
}

TEST(PatrolPlan, PlanFilesAreWrittenByteForByte)
{
    TestEnv env;
    // forum.chg maps a long code to the short file name used in its place.
    WriteAll(program(env, "forum.chg"), AnsiLines({S("\"LONGCODE99\",\"LONGCO~1\"")}));
    ASSERT_TRUE(WritePatrolPlan(
        env.ctx,
        {Forum("FCODE", "Forum name"), Forum("FDATE", "Dated", QDate(1997, 3, 30)),
         Forum("ABCDEFGHIJK", "Long"), Forum("longcode99", "Replaced"),
         // Names that try to smuggle options into the service command.
         Forum("FEVIL", "x<\" -s 1 -e 9 -n OTHER>"), Forum("FLOOKS", "Dated<12/31/99>")},
        {Forum("FTWO", "Two step"), Forum("ABCDEFGHIJK", "Long")}, true));
    // Each line is code,FILE.log. A dated forum is prefixed with -o and the date. A code with no
    // forum.chg entry is cut to eight characters for the file name. longcode99 matches its entry
    // in the other case and takes LONGCO~1. Names never appear in the file, so option text or a
    // date inside a name cannot reach the command. bye ends the list.
    EXPECT_EQ(ReadAll(upload(env, "nuvforum.txt")), QByteArray("FCODE,FCODE.log\r\n"
                                                               "-o \"03/30/97\" FDATE,FDATE.log\r\n"
                                                               "ABCDEFGHIJK,ABCDEFGH.log\r\n"
                                                               "longcode99,LONGCO~1.log\r\n"
                                                               "FEVIL,FEVIL.log\r\n"
                                                               "FLOOKS,FLOOKS.log\r\n"
                                                               "bye\r\n"));
    // The two-step requests use the same naming with .ini and have no bye line.
    EXPECT_EQ(ReadAll(upload(env, "nuvinit.txt")),
              QByteArray("FTWO,FTWO.ini\r\nABCDEFGHIJK,ABCDEFGH.ini\r\n"));
    // rcvchk.txt is written only when the last argument is true.
    EXPECT_EQ(ReadAll(upload(env, "rcvchk.txt")), AnsiLines({S("メール開封確認")}));

    // An empty list leaves no file at all (an old one is removed); rcvchk.txt is never removed.
    ASSERT_TRUE(WritePatrolPlan(env.ctx, {}, {Forum("FTWO", "Two step")}, false));
    EXPECT_FALSE(QFile::exists(upload(env, "nuvforum.txt")));
    EXPECT_EQ(ReadAll(upload(env, "nuvinit.txt")), QByteArray("FTWO,FTWO.ini\r\n"));
    EXPECT_TRUE(QFile::exists(upload(env, "rcvchk.txt")));
    ASSERT_TRUE(WritePatrolPlan(env.ctx, {Forum("FCODE", "Forum name")}, {}, false));
    EXPECT_EQ(ReadAll(upload(env, "nuvforum.txt")), QByteArray("FCODE,FCODE.log\r\nbye\r\n"));
    EXPECT_FALSE(QFile::exists(upload(env, "nuvinit.txt")));
    // No *.new files are left in the upload directory after the writes.
    EXPECT_TRUE(QDir(env.ctx.settings.uploadDir).entryList({QStringLiteral("*.new")}).isEmpty());
}

TEST(PatrolPlan, SendQueuesAreAppendedToLeftoverCopiesWithTheirTexts)
{
    TestEnv env;
    const QString comment = JoinPath(env.programDir(), QStringLiteral("comment"));
    // B rows name a base-note text file and an optional response file; R rows name one response
    // file. missing.txt does not exist, and ../escape.txt points outside the comment directory.
    WriteAll(program(env, "upload.txt"),
             AnsiLines({S("FCODE,B,N,\"Title, with comma\",base1.txt,res1.txt"),
                        S("FCODE,B,Y,\"Alone\",base2.txt,"), S("FCODE,R,12,res2.txt"),
                        S("FCODE,R,13,missing.txt"), S("FCODE,R,14,../escape.txt")}));
    for (const char *name : {"base1.txt", "res1.txt", "base2.txt", "res2.txt"})
        WriteAll(JoinPath(comment, QString::fromLatin1(name)), QByteArray("text of ") + name);
    WriteAll(env.path(QStringLiteral("nuv/escape.txt")), "outside");
    // A copy left by a session that did not post everything, without its last line end.
    WriteAll(upload(env, "upload.txt"), "OLD,R,1,old.txt");
    // The stale copy must be replaced by the queued text.
    WriteAll(upload(env, "res2.txt"), "stale copy");

    // Mail is queued in groups of three lines: recipients, subject, text file. mail2.txt is never
    // written, so its text file is missing.
    WriteAll(program(env, "sendmail.txt"),
             AnsiLines({S("USER0001"), S("件名"), S("mail1.txt"), S("USER0002 USER0003"),
                        S("Second"), S("mail2.txt")}));
    WriteAll(JoinPath(comment, QStringLiteral("mail1.txt")), "mail one");
    WriteAll(program(env, "getprof.txt"), "\"USER0001\",\"prof1.txt\"\r\n");
    // The profile request replaces the old copy instead of being appended to it.
    WriteAll(upload(env, "getprof.txt"), "old request\r\n");

    const QByteArray queuedPosts = ReadAll(program(env, "upload.txt"));
    const QByteArray queuedMail = ReadAll(program(env, "sendmail.txt"));
    ASSERT_TRUE(CopySendQueues(env.ctx));
    EXPECT_EQ(ReadAll(upload(env, "upload.txt")), QByteArray("OLD,R,1,old.txt\r\n") + queuedPosts);
    for (const char *name : {"base1.txt", "res1.txt", "base2.txt", "res2.txt", "mail1.txt"})
        EXPECT_EQ(ReadAll(upload(env, name)), ReadAll(JoinPath(comment, QString::fromLatin1(name))))
            << name;
    // A missing text file is not copied, and a path outside the comment directory is not followed.
    EXPECT_FALSE(QFile::exists(upload(env, "missing.txt")));
    EXPECT_FALSE(QFile::exists(upload(env, "mail2.txt")));
    EXPECT_FALSE(QFile::exists(upload(env, "escape.txt")));
    EXPECT_EQ(ReadAll(upload(env, "sendmail.txt")), queuedMail);
    EXPECT_EQ(ReadAll(upload(env, "getprof.txt")), ReadAll(program(env, "getprof.txt")));
    // The items moved: a session that never comes to its processing cannot send them twice.
    EXPECT_FALSE(QFile::exists(program(env, "upload.txt")));
    EXPECT_FALSE(QFile::exists(program(env, "sendmail.txt")));

    // The next plan appends what was queued since, and nothing twice.
    WriteAll(program(env, "sendmail.txt"), AnsiLines({S("USER0004"), S("Third"), S("mail3.txt")}));
    ASSERT_TRUE(CopySendQueues(env.ctx));
    EXPECT_EQ(ReadAll(upload(env, "sendmail.txt")),
              queuedMail + AnsiLines({S("USER0004"), S("Third"), S("mail3.txt")}));
    // The posting queue was moved by the first call, so the leftover copy stays as it was.
    EXPECT_EQ(ReadAll(upload(env, "upload.txt")), QByteArray("OLD,R,1,old.txt\r\n") + queuedPosts);
}

TEST(PatrolPlan, QueueFileNames)
{
    // B and b rows give their fifth and sixth fields, skipping an empty one. R rows give their
    // fourth field. Rows too short for a file name give nothing.
    EXPECT_EQ(UploadQueueFiles({S("F,B,N,\"T\",a.txt,b.txt"), S("F,b,N,\"T\",c.txt,"),
                                S("F,R,3,d.txt"), S("F"), S("F,R")}),
              (QStringList{S("a.txt"), S("b.txt"), S("c.txt"), S("d.txt")}));
    // Every third line of a complete group is a file name; the unfinished second group gives
    // nothing.
    EXPECT_EQ(MailQueueFiles({S("U"), S("T"), S("m1.txt"), S("U"), S("T")}),
              (QStringList{S("m1.txt")}));
}

TEST(PatrolPlan, AppendOrCopyFile)
{
    TestEnv env;
    const QString src = env.path(QStringLiteral("src.txt"));
    const QString dst = env.path(QStringLiteral("dst.txt"));
    // A missing source counts as success and creates nothing.
    EXPECT_TRUE(AppendOrCopyFile(src, dst)); // no source: nothing
    EXPECT_FALSE(QFile::exists(dst));
    WriteAll(src, QByteArray("a\r\nb\n\x82\xa0"));
    ASSERT_TRUE(AppendOrCopyFile(src, dst));
    // With no destination the bytes are copied as they are, including the bare LF.
    EXPECT_EQ(ReadAll(dst), QByteArray("a\r\nb\n\x82\xa0")); // a plain copy
    ASSERT_TRUE(AppendOrCopyFile(src, dst));
    // When appending, a CRLF first ends the destination's unfinished last line. Each source line
    // is then written with CRLF, so the bare LF becomes CRLF and a final CRLF is added.
    EXPECT_EQ(ReadAll(dst), QByteArray("a\r\nb\n\x82\xa0\r\na\r\nb\r\n\x82\xa0\r\n"));
}

TEST(PatrolPlan, LastCallTimeFromThePhoneRecord)
{
    TestEnv env;
    // Without phone.txt the result is a fixed text, not an empty string.
    EXPECT_EQ(LastCallTime(env.ctx), S("未巡回"));
    const QString phone = JoinPath(env.ctx.settings.terminalDir, QStringLiteral("phone.txt"));
    const QString pad = QString(22, QLatin1Char(' '));
    // The entry name fills the first 30 columns, and the timestamp starts at column 30. The name
    // matches in either case and with leading spaces. Per the result, the last matching line gives
    // the 19-character timestamp, and anything after it is dropped.
    WriteAll(
        phone,
        AnsiLines({S("nuvascii") + pad + S("1997/03/01 10:00:00 60"),
                   S("other") + QString(25, QLatin1Char(' ')) + S("1997/03/02 10:00:00"),
                   S("  NUVASCII") + QString(20, QLatin1Char(' ')) + S("1997/03/03 11:22:33 extra"),
                   S("nuvasci")}));
    EXPECT_EQ(LastCallTime(env.ctx), S("1997/03/03 11:22:33"));
    WriteAll(phone, AnsiLines({S("other")}));
    // A file with no matching line gives an empty string, unlike a missing file.
    EXPECT_EQ(LastCallTime(env.ctx), QString());
}

TEST(PatrolChoice, ButtonsKeepTheListsAndShowTheirMessages)
{
    TestEnv env;
    auto &p = env.prompter;
    FormRecorder dialogs(env.ctx);
    int registrations = 0;
    // The registration form only counts how often it was opened.
    dialogs.on(Form::forumtoroku, [&](AppContext &) { ++registrations; });
    QString chosen = S("FB");
    dialogs.answer<Form::FRMSET>([&](AppContext &, NoInput) { return ForumRef{chosen, S("Bee")}; });
    int calendarStatus = 0;
    // The calendar gets today as the latest day it may return, and gives back 1997-03-05 unless
    // calendarStatus is nonzero, which stands for a cancelled calendar.
    dialogs.answer<Form::scheduleshow>(
        [&](AppContext &, const QDate &latest) -> std::optional<QDate> {
            EXPECT_EQ(latest, QDate(2026, 12, 13));
            if (calendarStatus != 0)
                return std::nullopt;
            return QDate(1997, 3, 5);
        });
    int timedStarts = 0;
    dialogs.on(Form::starttime, [&](AppContext &) { ++timedStarts; });
    PatrolChoice choice(env.ctx);

    // No forum table yet.
    EXPECT_FALSE(choice.load());
    // With no forum table, load opens the registration form once, shows one message and returns
    // false.
    EXPECT_EQ(registrations, 1);
    ASSERT_EQ(p.records.size(), 1);
    EXPECT_EQ(p.records[0].text,
              S("フォーラム情報がまだ登録されていません。「設定－フォーラム登録」でフォーラム登録を"
                "行ってください。今はちょうど気分がいいから画面を出して上げますね。"));
    EXPECT_EQ(p.records[0].icon, Icon::Exclamation);
    EXPECT_EQ(p.records[0].title, S("NUVからの親切"));
    EXPECT_EQ(choice.lastCallText, S("未巡回"));

    writeForumTable(env, {S("\"FZ\",\"Zed\",1,\"none\",\"2026-12-01\""),
                          S("\"FA\",\"Ay\",1,\"none\",\"2026-12-01\"")});
    p.clear();
    EXPECT_TRUE(choice.load());
    EXPECT_TRUE(p.records.isEmpty());
    // The entries are listed sorted by code, not in table order.
    EXPECT_EQ(PatrolForumTexts(choice.forums), (QStringList{S("(FA)Ay"), S("(FZ)Zed")})); // sorted

    // addForum returns the sorted index where the chosen forum was put.
    EXPECT_EQ(choice.addForum(), 1);
    EXPECT_EQ(PatrolForumTexts(choice.forums),
              (QStringList{S("(FA)Ay"), S("(FB)Bee"), S("(FZ)Zed")}));
    // A forum already in either list is refused with -1 and a message.
    EXPECT_EQ(choice.addBaseNoteForum(), -1); // FB is listed already
    EXPECT_EQ(p.texts(), (QStringList{S("このフォーラムは既に巡回指定されています。")}));
    EXPECT_EQ(p.records.last().title, S("NUVからのお願い"));

    // The unread date comes and goes again.
    EXPECT_EQ(choice.toggleUnreadDate(1), 1);
    EXPECT_EQ(choice.forums.at(1).text(), S("(FB)Bee<03/05/97>"));
    EXPECT_EQ(choice.toggleUnreadDate(1), 1);
    EXPECT_EQ(choice.forums.at(1).text(), S("(FB)Bee"));
    calendarStatus = 1; // calendar cancelled: the item goes back unchanged
    EXPECT_EQ(choice.toggleUnreadDate(1), 1);
    EXPECT_EQ(choice.forums.at(1).text(), S("(FB)Bee"));

    p.clear();
    // -1 means no entry is selected, and each call shows its own message.
    EXPECT_EQ(choice.toggleUnreadDate(-1), -1);
    EXPECT_FALSE(choice.removeBaseNoteForum(-1));
    EXPECT_EQ(p.texts(), (QStringList{S("フォーラムが指定されていません。"),
                                      S("削除する巡回フォーラムが指定されていません。")}));
    EXPECT_EQ(p.records[0].icon, Icon::Information);
    EXPECT_EQ(p.records[0].title, S("NUVからの文句"));
    EXPECT_EQ(p.records[1].icon, Icon::Exclamation);
    EXPECT_EQ(p.records[1].title, S("NUVからの文句"));

    // A timed start refuses 2-step forums and writes nothing.
    chosen = S("FT");
    // The chosen code FT goes into the two-step list at index 0.
    ASSERT_EQ(choice.addBaseNoteForum(), 0);
    p.clear();
    // A timed start with any two-step forum shows a message, opens no start form and writes no
    // plan.
    choice.timedStart();
    EXPECT_EQ(p.texts(), (QStringList{S("2ｽﾃｯﾌﾟｱｸｾｽは予約実行では使えません。")}));
    EXPECT_EQ(timedStarts, 0);
    EXPECT_FALSE(QFile::exists(upload(env, "nuvforum.txt")));
    ASSERT_TRUE(choice.removeBaseNoteForum(0));
    // requestReadCheck makes the next plan include rcvchk.txt.
    choice.requestReadCheck();
    choice.timedStart();
    EXPECT_EQ(timedStarts, 1);
    EXPECT_EQ(ReadAll(upload(env, "nuvforum.txt")),
              QByteArray("FA,FA.log\r\nFB,FB.log\r\nFZ,FZ.log\r\nbye\r\n"));
    EXPECT_TRUE(QFile::exists(upload(env, "rcvchk.txt")));

    // Empty lists: nothing to start.
    for (int i = 2; i >= 0; --i)
        ASSERT_TRUE(choice.removeForum(i));
    p.clear();
    // With both lists empty, access and timedStart each show the same message.
    EXPECT_FALSE(choice.access());
    choice.timedStart();
    EXPECT_EQ(p.texts(), (QStringList{S("巡回すべきフォーラムがないようです。"),
                                      S("巡回すべきフォーラムがないようです。")}));
    EXPECT_EQ(p.records[0].title, S("NUVからの質問"));

    EXPECT_TRUE(choice.result());
    choice.cancel();
    // result stays true until cancel.
    EXPECT_FALSE(choice.result());
}

TEST(PatrolChoice, NothingDueIsReportedAtLoad)
{
    TestEnv env;
    // The only forum's next date is after today, so load succeeds but reports that nothing is due.
    writeForumTable(env, {S("\"FA\",\"Ay\",1,\"none\",\"2027-01-01\"")});
    PatrolChoice choice(env.ctx);
    EXPECT_TRUE(choice.load());
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text, S("巡回するフォーラムがありません。"));
    EXPECT_EQ(env.prompter.records[0].icon, Icon::Information);
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの報告"));
}
