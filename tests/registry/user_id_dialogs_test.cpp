// The user-ID dialogs without their windows: the entry of a new ID and the buttons of the two
// lists.
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/mail_request.h"
#include "app/user_ref.h"
#include "platform/paths.h"
#include "registry/user_id_dialogs.h"
#include "registry/user_id_table.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

TEST(UserIdDialogs, EntryHandsBackTheIdAndHandle)
{
    TestEnv env;
    UserIdEntry entry(env.ctx);
    EXPECT_EQ(entry.id, QStringLiteral("net"));
    EXPECT_FALSE(entry.accept(QStringLiteral("net0001"), S("さくら")));
    EXPECT_EQ(env.prompter.texts(), QStringList{S("ユーザーIDが不正です。")});
    ASSERT_TRUE(entry.accept(QStringLiteral("net00001"), S("さくら")));
    EXPECT_EQ(env.ctx.dialog.StatusFlag, 0);
    EXPECT_EQ(env.ctx.dialog.CurrentForumCode, QStringLiteral("net00001"));
    EXPECT_EQ(env.ctx.dialog.CurrentForumName, S("さくら"));
    // A handle that the user-ID table cannot hold whole: asked first, kept on "yes".
    env.prompter.clear();
    env.prompter.queueAnswer(Answer::No);
    EXPECT_FALSE(entry.accept(QStringLiteral("net00002"), S("\u00e9mile")));
    EXPECT_EQ(env.prompter.texts(),
              QStringList{kUnencodableHead + S("ハンドル 1文字目 「\u00e9」(U+00E9)") +
                          kUnencodableSaveAnyway});
    EXPECT_EQ(env.ctx.dialog.CurrentForumCode, QStringLiteral("net00001"));
    EXPECT_TRUE(entry.accept(QStringLiteral("net00002"), S("\u00e9mile")));
    EXPECT_EQ(env.ctx.dialog.CurrentForumName, S("\u00e9mile"));
    entry.cancel();
    EXPECT_EQ(env.ctx.dialog.StatusFlag, 1);
    EXPECT_TRUE(env.ctx.dialog.CurrentForumCode.isEmpty());
    EXPECT_TRUE(env.ctx.dialog.CurrentForumName.isEmpty());
}

TEST(UserIdDialogs, ButtonsOnNoRowAreRefused)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    forms.answer<Form::profileshow>([](AppContext &, const UserRef &) { return Done{}; });
    forms.answer<Form::mailmake>(
        [](AppContext &, const MailRequest &) { return std::optional<Done>(); });
    UserIdList list(env.ctx);
    env.ctx.dialog.StatusFlag = 7;
    EXPECT_EQ(list.remove({}), 0);
    list.showProfile({});
    EXPECT_FALSE(list.choose({}));
    EXPECT_EQ(env.ctx.dialog.StatusFlag, 7) << "nothing handed back";
    ASSERT_EQ(env.prompter.records.size(), 3);
    for (const PromptRecord &r : env.prompter.records) {
        EXPECT_EQ(r.text, S("ユーザーIDが選択されていません。"));
        EXPECT_EQ(r.icon, Icon::Exclamation);
        EXPECT_EQ(r.title, S("NUVからの文句"));
    }
    EXPECT_TRUE(forms.opened.isEmpty());
}

TEST(UserIdDialogs, AddProfileAndCompose)
{
    TestEnv env;
    const QString table = JoinPath(env.programDir(), QStringLiteral("userid.dat"));
    AddUserId(env.ctx, QStringLiteral("net00001"), S("さくら"), QStringLiteral("none"));
    FormRecorder forms(env.ctx);
    QString id, handle;
    int entryStatus = 1;
    forms.on(Form::useridinsertfrm, [&](AppContext &ctx) {
        ctx.dialog.StatusFlag = entryStatus;
        ctx.dialog.CurrentForumCode = id;
        ctx.dialog.CurrentForumName = handle;
    });
    QStringList profiles, mails;
    forms.answer<Form::profileshow>([&](AppContext &, const UserRef &user) {
        profiles << user.id + QLatin1Char('|') + user.handle;
        return Done{};
    });
    forms.answer<Form::mailmake>([&](AppContext &, const MailRequest &in) {
        mails << in.title + QLatin1Char('|') + in.recipients + QLatin1Char('|') + in.recipientName;
        return std::optional<Done>();
    });
    UserIdList list(env.ctx);
    EXPECT_TRUE(list.canShowProfile && list.canCompose);
    const QStringList rows = list.load();
    EXPECT_EQ(rows, QStringList{S("net00001(さくら) なし")});

    const QByteArray before = ReadAll(table);
    const struct {
        int status;
        const char *id, *handle, *row;
        const char *message;
    } adds[] = {
        {1, "net00002", "x", "", nullptr},                           // cancelled
        {0, "net00001", "y", "", "既にあるユーザーIDです。"},        // there already
        {0, "net00003", "a\"b", "", nullptr},                        // never stored: not listed
        {0, "net00002", "ひろし", "net00002(ひろし) なし", nullptr}, // added
    };
    for (const auto &a : adds) {
        env.prompter.clear();
        entryStatus = a.status;
        id = QLatin1String(a.id);
        handle = S(a.handle);
        EXPECT_EQ(list.add(rows), S(a.row)) << a.id;
        EXPECT_EQ(env.prompter.texts(), a.message ? QStringList{S(a.message)} : QStringList())
            << a.id;
        if (a.row[0] == '\0') {
            EXPECT_EQ(ReadAll(table), before) << a.id;
        }
    }
    EXPECT_EQ(ReadAll(table), before + Ansi(S("\"net00002\",\"ひろし\",\"none\"\r\n")));

    list.showProfile({S("net00001(さくら) なし"), S("net00002(ひろし) なし")});
    EXPECT_EQ(profiles, QStringList{S("net00001|さくら")});
    env.ctx.dialog.DialogText = QStringLiteral("stale");
    list.compose(S("net00002(ひろし) なし"));
    EXPECT_EQ(mails, QStringList{S("|net00002|ひろし")});

    list.cancel();
    EXPECT_EQ(env.ctx.dialog.StatusFlag, 1);
}
