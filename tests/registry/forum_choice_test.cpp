// The forum picker FRMSET without its window: the list, the forum it hands back, and a table
// that is missing, empty or unreadable.
#include <gtest/gtest.h>

#include <QDir>

#include "support/print_qstring.h"

#include "app/app_context.h"
#include "platform/paths.h"
#include "registry/forum_choice.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

TEST(ForumChoice, HandsBackTheChosenForum)
{
    TestEnv env;
    const QString pd = env.programDir();
    WriteAll(JoinPath(pd, QStringLiteral("forum.dat")),
             AnsiLines({S("\"FPC\",\"パソコン\",1,\"none\",\"none\""),
                        S("\"fcomp\",\"コンピュータ\",-6,\"none\",\"none\"")}));
    ForumChoice choice(env.ctx);
    choice.load();
    // Shown sorted by their text, without regard to case.
    EXPECT_EQ(choice.items(), (QStringList{S("(fcomp)コンピュータ"), S("(FPC)パソコン")}));

    choice.choose(1, true);
    EXPECT_EQ(choice.chosen, (ForumRef{S("FPC"), S("パソコン")}));
    EXPECT_TRUE(env.ctx.reader.ReaderLogPath.isEmpty()) << "the reader's flow decides what to read";

    // A double click takes the name of the first forum of the table with the code in any case.
    WriteAll(JoinPath(pd, QStringLiteral("forum.dat")),
             AnsiLines({S("\"FCOMP\",\"旧名\",1,\"none\",\"none\""),
                        S("\"fcomp\",\"コンピュータ\",-6,\"none\",\"none\"")}));
    choice.load();
    EXPECT_EQ(choice.items(), (QStringList{S("(fcomp)コンピュータ"), S("(FCOMP)旧名")}));
    choice.choose(0, true);
    EXPECT_EQ(choice.chosen, (ForumRef{S("fcomp"), S("コンピュータ")}));
    choice.choose(0, false);
    EXPECT_EQ(choice.chosen, (ForumRef{S("fcomp"), S("旧名")}));

    // Nothing current, or cancelled.
    choice.choose(-1, true);
    EXPECT_FALSE(choice.chosen);
    choice.choose(0, true);
    choice.cancel();
    EXPECT_FALSE(choice.chosen);
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST(ForumChoice, MissingEmptyOrUnreadableTable)
{
    TestEnv env;
    const QString table = JoinPath(env.programDir(), QStringLiteral("forum.dat"));
    ForumChoice choice(env.ctx);
    choice.load(); // missing
    WriteAll(table, QByteArray());
    choice.load(); // no row
    EXPECT_TRUE(choice.items().isEmpty());
    ASSERT_EQ(env.prompter.records.size(), 2);
    for (const auto &r : env.prompter.records) {
        EXPECT_EQ(r.text, S("フォーラムが１つも登録されていません。"));
        EXPECT_EQ(r.icon, Icon::Exclamation);
        EXPECT_EQ(r.title, S("NUVからの通告"));
    }

    // A table that is there but cannot be read ends the program.
    env.prompter.records.clear();
    RemoveFile(table);
    ASSERT_TRUE(QDir().mkpath(table));
    EXPECT_THROW(choice.load(), ProgramEnd);
    ASSERT_EQ(env.prompter.records.size(), 1);
    EXPECT_EQ(env.prompter.records[0].text,
              S("致命的なエラーが生じました。処理の続行を断念します。"));
    EXPECT_EQ(env.prompter.records[0].icon, Icon::Critical);
    EXPECT_EQ(env.prompter.records[0].title, S("NUVからの叫び"));
}
