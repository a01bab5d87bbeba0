// The forum settings list (frmjunkai) without its window.
#include <gtest/gtest.h>

#include "platform/line_file.h"
#include "platform/paths.h"
#include "registry/forum_settings.h"
#include "registry/forum_table.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

// Each case pairs a schedule field with the text forum "FA" named "Alpha" gets in the list. In
// these rows a negative code gives the "2 Step" form and a positive one gives the "1 Step" form.
// Zero and the word "always" both give the text with no step count, and every text ends with a
// space.
TEST(ForumSettings, ModeTextOfEachScheduleCode)
{
    const struct {
        const char *schedule;
        const char *text;
    } cases[] = {
        {"-3", "(FA)Alpha2 Step 毎日巡回 "},   {"0", "(FA)Alpha 巡回せず "},
        {"always", "(FA)Alpha 巡回せず "},     {"4", "(FA)Alpha1 Step 毎週巡回 "},
        {"256", "(FA)Alpha1 Step 毎月巡回 "},  {"257", "(FA)Alpha1 Step 毎日巡回 "},
        {"-130", "(FA)Alpha2 Step 毎週巡回 "}, {"-512", "(FA)Alpha2 Step 毎月巡回 "},
    };
    for (const auto &c : cases) {
        // The schedule goes in as text, the form the table stores, so a non-numeric word such as
        // "always" reaches the same formatter as the numbers.
        const ForumEntry e{S("FA"), S("Alpha"), S(c.schedule), S("none"), S("none")};
        EXPECT_EQ(ForumSettingsItem(e), S(c.text)) << c.schedule;
    }
}

TEST(ForumSettings, WithoutForumsRegistrationIsOfferedAndItsForumsAreListed)
{
    // There are two starts with no usable forum, each naming its own message: a null table writes
    // no forum.dat at all, and an empty string writes a file with no row.
    const struct {
        const char *table; // nullptr: no forum.dat
        const char *message;
    } cases[] = {
        {nullptr, "フォーラム登録がまだ終了していません。なんと親切にもフォーラム登録画面をだして"
                  "上げます。"},
        {"",
         "有効なフォーラムがまだありません。なんと親切にもフォーラム登録画面をだして上げます。"},
    };
    for (const auto &c : cases) {
        TestEnv env;
        FormRecorder forms(env.ctx);
        const QString table = ForumTable::path(env.ctx);
        if (c.table)
            WriteAll(table, c.table);
        // The registration form is faked so that opening it writes one forum row. The list then
        // shows "FB" only because load reads the table again after the form returns.
        forms.on(Form::forumtoroku, [&](AppContext &) {
            WriteAll(table, Ansi(S("\"FB\",\"Beta\",0,\"none\",\"none\"\r\n")));
        });
        ForumSettings list(env.ctx);
        list.load();
        EXPECT_EQ(forms.opened, QList<Form>{Form::forumtoroku});
        ASSERT_EQ(env.prompter.records.size(), 1);
        EXPECT_EQ(env.prompter.records[0].text, S(c.message));
        EXPECT_EQ(env.prompter.records[0].title, S("NUVのお節介"));
        EXPECT_EQ(env.prompter.records[0].icon, Icon::Exclamation);
        // Once a forum exists, the first row of the list is selected.
        EXPECT_EQ(list.forums, QStringList{S("(FB)Beta 巡回せず ")});
        EXPECT_EQ(list.selected, 0);
    }
}

TEST(ForumSettings, DeletesTheChosenForumOnly)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    // The rows are out of order and mixed in case so that the sort below is visible. Their
    // schedules differ, so every row's text is distinct.
    WriteAll(
        ForumTable::path(env.ctx),
        Ansi(S("\"fb\",\"beta\",1,\"none\",\"none\"\r\n\"FA\",\"Alpha\",-2,\"none\",\"none\"\r\n"
               "\"FC\",\"Gamma\",256,\"none\",\"none\"\r\n")));
    // FA gets a log directory with a log in it and an index file, so deleting FA shows which of
    // its files go and which stay.
    MakeDir(JoinPath(env.programDir(), S("FA")));
    WriteAll(JoinPath(env.programDir(), S("FA/2612.log")), "x");
    WriteAll(JoinPath(env.programDir(), S("FA.dat")), "x");

    ForumSettings list(env.ctx);
    list.load();
    EXPECT_TRUE(forms.opened.isEmpty());
    // Sorted without regard to case, as the list shows them.
    EXPECT_EQ(list.forums,
              (QStringList{S("(FA)Alpha2 Step 毎週巡回 "), S("(fb)beta1 Step 毎日巡回 "),
                           S("(FC)Gamma1 Step 毎月巡回 ")}));

    // An index of -1 means no row is selected, so remove refuses, complains once and keeps all
    // three rows.
    EXPECT_FALSE(list.remove(-1));
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text, S("フォーラムが選択されていません。"));
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの文句"));
    EXPECT_EQ(list.forums.size(), 3);

    env.prompter.clear();
    env.prompter.queueAnswer(Answer::No); // keep the logs
    // After the case-insensitive sort, index 0 is FA and not the table's first row "fb". The table
    // must therefore lose FA and keep fb and FC in their file order.
    EXPECT_TRUE(list.remove(0));
    EXPECT_EQ(list.forums.size(), 2);
    ForumTable after;
    after.load(env.ctx);
    EXPECT_EQ(after.codes(), (QStringList{S("fb"), S("FC")}));
    // The index file FA.dat is removed, while the log survives because the answer to the log
    // question was No.
    EXPECT_FALSE(FileExists(JoinPath(env.programDir(), S("FA.dat"))));
    EXPECT_TRUE(FileExists(JoinPath(env.programDir(), S("FA/2612.log"))));
    EXPECT_EQ(env.prompter.texts().last(),
              S("ログファイルは削除しませんでした。このログファイル情報からフォーラム情報の登録を再"
                "度行うこともできます。"));
}

// The row's forum is its own record: a forum whose code starts with a digit and whose name holds
// another forum's code in parentheses deletes itself, not that one (read back from the row's
// text, the digits looked like a number before the code).
TEST(ForumSettings, DeletesTheForumOfTheRowWhateverItsNameHolds)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    WriteAll(ForumTable::path(env.ctx), Ansi(S("\"1ST\",\"Alpha (FC)\",1,\"none\",\"none\"\r\n"
                                               "\"FC\",\"Gamma\",1,\"none\",\"none\"\r\n")));
    ForumSettings list(env.ctx);
    list.load();
    ASSERT_EQ(list.forums.first(), S("(1ST)Alpha (FC)1 Step 毎日巡回 "));
    env.prompter.queueAnswer(Answer::No); // keep the logs
    EXPECT_TRUE(list.remove(0));
    ForumTable after;
    after.load(env.ctx);
    // Only FC remains, so the forum removed is the record behind row 0 ("1ST") and not the "(FC)"
    // that appears in its name.
    EXPECT_EQ(after.codes(), QStringList{S("FC")});
}
