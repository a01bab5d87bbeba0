/*
 * Covers the user-ID table userid.dat: adding, replacing and removing rows, the batch writer, mail
 * status words and their display texts, and status updates. It also covers handle lookup, the list
 * loading, choosing, deleting and adding behind the dialogs, and how a damaged file is handled.
 * Each test prepares userid.dat in a fresh TestEnv and then compares the file's bytes, so row
 * order, quoting and CRLF line ends are all part of what is checked. Messages are checked through
 * the prompter's records.
 */
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "platform/paths.h"
#include "registry/user_id_table.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

QString useridPath(const TestEnv &env)
{
    return JoinPath(env.programDir(), QStringLiteral("userid.dat"));
}

} // namespace

TEST(UserIdTable, AddReplacesTheIdsRowAtTheEnd)
{
    TestEnv env;
    AddUserId(env.ctx, QStringLiteral("net00001"), QStringLiteral("さくら"),
              QStringLiteral("none"));
    AddUserId(env.ctx, QStringLiteral("net00002"), QStringLiteral("たろう"),
              QStringLiteral("send"));
    // Adding net00001 again moves its row to the end with the new handle. The following add, whose
    // handle holds double quotes, leaves no row at all.
    AddUserId(env.ctx, QStringLiteral("net00001"), QStringLiteral("桜"), QStringLiteral("none"));
    AddUserId(env.ctx, QStringLiteral("net00003"), QStringLiteral("\"quoted\""),
              QStringLiteral("none"));
    EXPECT_EQ(ReadAll(useridPath(env)), Ansi(QStringLiteral("\"net00002\",\"たろう\",\"send\"\r\n"
                                                            "\"net00001\",\"桜\",\"none\"\r\n")));

    // RemoveUserId returns false for an ID with no row and true when a row was removed.
    EXPECT_FALSE(RemoveUserId(env.ctx, QStringLiteral("net00009")));
    EXPECT_TRUE(RemoveUserId(env.ctx, QStringLiteral("net00002")));
    EXPECT_EQ(ReadAll(useridPath(env)), Ansi(QStringLiteral("\"net00001\",\"桜\",\"none\"\r\n")));
}

TEST(UserIdTable, BatchLeavesTheFileAsSingleAddsWould)
{
    // The start has an unquoted row with spaces around its commas and a last line with no line
    // end. Any add rewrites it as quoted rows, each ending in CRLF.
    const QByteArray start = Ansi(QStringLiteral("\"net00001\",\"さくら\",\"NOSEND\"\r\n"
                                                 "net00002 , たろう , rcv\r\n"
                                                 "\"net00003\",\"はなこ\",\"none\""));
    // These adds mix a new ID, a replaced ID, a handle with a quote (never stored), a second add
    // of the same ID within the batch and an ID containing a quote. The stored form of that last
    // ID has a space in place of the quote.
    const QList<QStringList> adds = {
        {QStringLiteral("net00004"), QStringLiteral("じろう")},
        {QStringLiteral("net00002"), QStringLiteral("太郎")},
        {QStringLiteral("net00005"), QStringLiteral("a\"b")},
        {QStringLiteral("net00004"), QStringLiteral("次郎")},
        {QStringLiteral("net0\"006"), QStringLiteral("ろく")},
    };
    TestEnv one;
    TestEnv batch;
    WriteAll(useridPath(one), start);
    WriteAll(useridPath(batch), start);
    UserIdBatch b(batch.ctx);
    for (const QStringList &a : adds) {
        AddUserId(one.ctx, a[0], a[1], QStringLiteral("none"));
        b.add(a[0], a[1], QStringLiteral("none"));
    }
    // finish writes the batch at once, and the result must equal five single adds: net00002 moves
    // to the end and net00004 keeps only its later handle.
    ASSERT_TRUE(b.finish());
    EXPECT_EQ(ReadAll(useridPath(batch)), ReadAll(useridPath(one)));
    EXPECT_EQ(ReadAll(useridPath(one)), Ansi(QStringLiteral("\"net00001\",\"さくら\",\"NOSEND\"\r\n"
                                                            "\"net00003\",\"はなこ\",\"none\"\r\n"
                                                            "\"net00002\",\"太郎\",\"none\"\r\n"
                                                            "\"net00004\",\"次郎\",\"none\"\r\n"
                                                            "\"net0 006\",\"ろく\",\"none\"\r\n")));

    // Nothing added: the file is not touched at all.
    TestEnv idle;
    WriteAll(useridPath(idle), start);
    UserIdBatch none(idle.ctx);
    // The only add is dropped for its quote, so finish leaves the file untouched.
    none.add(QStringLiteral("net00009"), QStringLiteral("\""), QStringLiteral("none"));
    ASSERT_TRUE(none.finish());
    EXPECT_EQ(ReadAll(useridPath(idle)), start);
}

TEST(UserIdTable, StatusWordsAndDisplay)
{
    // Lower and upper case words map to the same code, while mixed case "Send" and the empty word
    // fall back to 0 and なし.
    const struct {
        const char *word;
        int code;
        const char16_t *text;
    } cases[] = {
        {"none", 0, u"なし"},   {"nosend", 1, u"未送信"}, {"NOSEND", 1, u"未送信"},
        {"send", 2, u"送信済"}, {"SEND", 2, u"送信済"},   {"rcv", 3, u"受領済"},
        {"RCV", 3, u"受領済"},  {"Send", 0, u"なし"},     {"", 0, u"なし"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MailStatusCode(QLatin1String(c.word)), c.code) << c.word;
        EXPECT_EQ(MailStatusText(QLatin1String(c.word)), QString::fromUtf16(c.text)) << c.word;
    }
    EXPECT_EQ(UserIdListText(QStringLiteral("net00001"), QStringLiteral("さくら"),
                             QStringLiteral("nosend")),
              QStringLiteral("net00001(さくら) 未送信"));
}

TEST(UserIdTable, SetStatusAndHandleLookup)
{
    TestEnv env;
    WriteAll(useridPath(env), Ansi(QStringLiteral("\"net00002\",\"たろう\",\"none\"\r\n"
                                                  "\"net00001\",\"さくら\",\"nosend\"\r\n")));
    EXPECT_TRUE(SetUserIdStatus(env.ctx, QStringLiteral("net00001"), QStringLiteral("nosend")));
    // After this call, net00002's row also reads nosend although the call returns false.
    EXPECT_FALSE(SetUserIdStatus(env.ctx, QStringLiteral("net00002"), QStringLiteral("nosend")));
    EXPECT_EQ(ReadAll(useridPath(env)),
              Ansi(QStringLiteral("\"net00002\",\"たろう\",\"nosend\"\r\n"
                                  "\"net00001\",\"さくら\",\"nosend\"\r\n")));
    // The first row in file order wins, not the first ID in the text.
    EXPECT_EQ(HandleForIdIn(env.ctx, QStringLiteral("net00001 net00002")),
              QStringLiteral("たろう"));
    // An ID with no row yields the text 該当なし, not an empty string.
    EXPECT_EQ(HandleForIdIn(env.ctx, QStringLiteral("net00009")), QStringLiteral("該当なし"));

    TestEnv missing;
    // With no userid.dat, setting a status ends the program after one critical message and creates
    // no file.
    EXPECT_THROW(SetUserIdStatus(missing.ctx, QStringLiteral("net00001"), QStringLiteral("nosend")),
                 ProgramEnd);
    ASSERT_EQ(missing.prompter.records.size(), 1);
    EXPECT_EQ(missing.prompter.records[0].icon, Icon::Critical);
    EXPECT_EQ(missing.prompter.records[0].title, QStringLiteral("NUVの緊急停止報告"));
    EXPECT_FALSE(FileExists(useridPath(missing)));
}

TEST(UserIdDialogs, ChooseDeleteAndAdd)
{
    TestEnv env;
    QList<UserIdListRow> rows;
    // This adds 17 rows, net00001 to net00017, with handles h1 to h17.
    for (int i = 1; i <= 17; ++i) {
        const QString id = QStringLiteral("net%1").arg(i, 5, 10, QLatin1Char('0'));
        AddUserId(env.ctx, id, QStringLiteral("h%1").arg(i), QStringLiteral("none"));
    }
    rows = LoadUserIdList(env.ctx);
    ASSERT_EQ(rows.size(), 17);
    EXPECT_EQ(rows[0].shown(), QStringLiteral("net00001(h1) なし"));

    // Seventeen rows exceed the limit of 16, so choosing is refused with one message, while the
    // first 16 are handed back in order.
    EXPECT_FALSE(ChooseUserIds(env.ctx, rows));
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              QStringLiteral("同時に送信できるユーザーID数は16までです。"));
    EXPECT_EQ(env.prompter.records[0].title, QStringLiteral("NUVからのお願い"));

    const auto chosen = ChooseUserIds(env.ctx, rows.mid(0, 16));
    ASSERT_TRUE(chosen);
    ASSERT_EQ(chosen->size(), 16);
    EXPECT_EQ(chosen->first(), (UserRef{QStringLiteral("net00001"), QStringLiteral("h1")}));
    EXPECT_EQ(chosen->last(), (UserRef{QStringLiteral("net00016"), QStringLiteral("h16")}));

    env.prompter.clear();
    // Rows 1 and 3 (net00002 and net00004) are deleted, one message reports the count, and 15 rows
    // remain.
    EXPECT_EQ(DeleteUserIdRows(env.ctx, {rows[1], rows[3]}), 2);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text, QStringLiteral(" 2ユーザーを削除しました。"));
    EXPECT_EQ(LoadUserIdList(env.ctx).size(), 15);

    env.prompter.clear();
    // AcceptNewUserId checks only the form of the ID. AddUserIdFromDialog refuses an ID already
    // among the rows and shows an empty handle as "()".
    EXPECT_FALSE(AcceptNewUserId(env.ctx, QStringLiteral("net0001")));
    EXPECT_TRUE(AcceptNewUserId(env.ctx, QStringLiteral("net00099")));
    EXPECT_FALSE(
        AddUserIdFromDialog(env.ctx, rows, {QStringLiteral("net00001"), QStringLiteral("x")}));
    const auto added = AddUserIdFromDialog(env.ctx, rows, {QStringLiteral("net00099"), QString()});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->shown(), QStringLiteral("net00099() なし"));
    ASSERT_EQ(env.prompter.records.size(), 2);
    EXPECT_EQ(env.prompter.records[0].text, QStringLiteral("ユーザーIDが不正です。"));
    EXPECT_EQ(env.prompter.records[1].text, QStringLiteral("既にあるユーザーIDです。"));

    TestEnv empty;
    // With no table the list is empty, and one message explains why.
    EXPECT_TRUE(LoadUserIdList(empty.ctx).isEmpty());
    ASSERT_EQ(empty.prompter.records.size(), 1);
    EXPECT_EQ(empty.prompter.records[0].title, QStringLiteral("NUVからの言訳"));
}

// Every writer tells of a damaged table and leaves it as it is; the batch of a filing reads it
// but writes nothing.
TEST(UserIdTable, DamagedTableIsToldAndNeverRewritten)
{
    // The last row is cut off inside its handle, with no closing quote and no line end.
    const QByteArray damaged = Ansi(QStringLiteral("\"net00001\",\"さくら\",\"nosend\"\r\n"
                                                   "\"net00002\",\"たろ"));
    // Each writer runs against its own fresh copy of the damaged file.
    const std::pair<const char *, void (*)(AppContext &)> writers[] = {
        {"add",
         [](AppContext &c) {
             AddUserId(c, QStringLiteral("net00003"), QStringLiteral("花"), QStringLiteral("none"));
         }},
        {"remove", [](AppContext &c) { RemoveUserId(c, QStringLiteral("net00001")); }},
        {"status",
         [](AppContext &c) {
             EXPECT_FALSE(SetUserIdStatus(c, QStringLiteral("net00001"), QStringLiteral("nosend")));
         }},
        {"batch",
         [](AppContext &c) {
             UserIdBatch batch(c);
             // The batch reports the damage before any add, and finish still returns true without
             // writing.
             EXPECT_EQ(batch.damage(), QStringLiteral("最後の行が途中で切れています"));
             batch.add(QStringLiteral("net00004"), QStringLiteral("月"), QStringLiteral("none"));
             EXPECT_TRUE(batch.finish());
         }},
    };
    for (const auto &[name, write] : writers) {
        SCOPED_TRACE(name);
        TestEnv env;
        WriteAll(useridPath(env), damaged);
        write(env.ctx);
        EXPECT_EQ(ReadAll(useridPath(env)), damaged);
        // The batch shows no message, while every other writer shows exactly one naming the file,
        // the damage and a repair command.
        if (QByteArray(name) != "batch") {
            ASSERT_EQ(env.prompter.records.size(), 1);
            EXPECT_EQ(env.prompter.records[0].text,
                      useridPath(env) +
                          QStringLiteral(" が壊れています: 最後の行が途中で切れています。\r\n"
                                         "このファイルは書き換えずに処理を続けます。"
                                         "nuvkirmo check --repair でログから作り直してください。"));
        }
    }
}
