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
    // A new entry starts with the ID text "net".
    EXPECT_EQ(entry.id, QStringLiteral("net"));
    // "net0001", one digit short of the accepted "net00001", is refused with the invalid-ID
    // message and leaves entered empty.
    EXPECT_FALSE(entry.accept(QStringLiteral("net0001"), S("さくら")));
    EXPECT_EQ(env.prompter.texts(), QStringList{S("ユーザーIDが不正です。")});
    EXPECT_FALSE(entry.entered);
    ASSERT_TRUE(entry.accept(QStringLiteral("net00001"), S("さくら")));
    EXPECT_EQ(entry.entered, (UserRef{QStringLiteral("net00001"), S("さくら")}));
    // A handle that the user-ID table cannot hold whole: asked first, kept on "yes".
    env.prompter.clear();
    env.prompter.queueAnswer(Answer::No);
    // The message names the first character the table cannot hold, giving its position and code
    // point, between the shared head and tail texts.
    EXPECT_FALSE(entry.accept(QStringLiteral("net00002"), S("\u00e9mile")));
    EXPECT_EQ(env.prompter.texts(),
              QStringList{kUnencodableHead + S("ハンドル 1文字目 「\u00e9」(U+00E9)") +
                          kUnencodableSaveAnyway});
    // A declined entry leaves entered as the last accepted one.
    EXPECT_EQ(entry.entered->id, QStringLiteral("net00001"));
    EXPECT_TRUE(entry.accept(QStringLiteral("net00002"), S("\u00e9mile")));
    EXPECT_EQ(entry.entered->handle, S("\u00e9mile"));
    entry.cancel();
    EXPECT_FALSE(entry.entered);
}

TEST(UserIdDialogs, ButtonsOnNoRowAreRefused)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    // Both forms are given answers, so any form that opened would be recorded in forms.opened.
    forms.answer<Form::profileshow>([](AppContext &, const UserRef &) { return Done{}; });
    forms.answer<Form::mailmake>(
        [](AppContext &, const MailRequest &) { return std::optional<Done>(); });
    AddUserId(env.ctx, QStringLiteral("net00001"), S("さくら"), QStringLiteral("none"));
    UserIdList list(env.ctx);
    list.load();
    // An empty selection is refused by remove, showProfile and choose alike. That makes three
    // identical complaints, no row removed and no form opened.
    EXPECT_EQ(list.remove({}), 0);
    list.showProfile({});
    EXPECT_FALSE(list.choose({}));
    EXPECT_FALSE(list.chosen) << "nothing handed back";
    EXPECT_EQ(list.rows.size(), 1);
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
    std::optional<UserRef> entered;
    // The faked entry form hands back whatever entered holds for the current case, with nothing
    // meaning cancelled.
    forms.answer<Form::useridinsertfrm>([&](AppContext &, NoInput) { return entered; });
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
    // Both the profile and compose buttons are enabled on a new list.
    EXPECT_TRUE(list.canShowProfile && list.canCompose);
    list.load();
    EXPECT_EQ(list.items(), QStringList{S("net00001(さくら) なし")});

    const QByteArray before = ReadAll(table);
    const struct {
        bool entered;
        const char *id, *handle;
        int row;
        const char *message;
    } adds[] = {
        {false, "net00002", "x", -1, nullptr},                   // cancelled
        {true, "net00001", "y", -1, "既にあるユーザーIDです。"}, // there already
        {true, "net00003", "a\"b", -1, nullptr},                 // never stored: not listed
        {true, "net00002", "ひろし", 1, nullptr},                // added
        {true, "NET00000", "大文字", 0, nullptr}, // its place in a list sorted without case
    };
    // row is the index the new ID takes in the list, or -1 when nothing is added. A handle
    // containing a double quote is never stored, so add returns -1 with no message. For each -1
    // case the file must stay byte for byte.
    for (const auto &a : adds) {
        env.prompter.clear();
        entered.reset();
        if (a.entered)
            entered = UserRef{QLatin1String(a.id), S(a.handle)};
        EXPECT_EQ(list.add(), a.row) << a.id;
        EXPECT_EQ(env.prompter.texts(), a.message ? QStringList{S(a.message)} : QStringList())
            << a.id;
        if (a.row < 0) {
            EXPECT_EQ(ReadAll(table), before) << a.id;
        }
    }
    EXPECT_EQ(list.items(), (QStringList{S("NET00000(大文字) なし"), S("net00001(さくら) なし"),
                                         S("net00002(ひろし) なし")}));
    // The file gains the two added rows in the order they were added, while the list shows them
    // sorted without regard to case.
    EXPECT_EQ(ReadAll(table), before + Ansi(S("\"net00002\",\"ひろし\",\"none\"\r\n"
                                              "\"NET00000\",\"大文字\",\"none\"\r\n")));

    // Given two indices, showProfile opens only the profile of row 1.
    list.showProfile({1, 2});
    EXPECT_EQ(profiles, QStringList{S("net00001|さくら")});
    // compose passes an empty title, the row's ID as recipients and its handle as recipientName.
    list.compose(2);
    EXPECT_EQ(mails, QStringList{S("|net00002|ひろし")});

    // choose hands back the chosen rows as UserRefs, in the order of the given indices.
    ASSERT_TRUE(list.choose({0, 2}));
    EXPECT_EQ(list.chosen,
              (QList<UserRef>{{S("NET00000"), S("大文字")}, {S("net00002"), S("ひろし")}}));
    list.cancel();
    EXPECT_FALSE(list.chosen);
}

// A handle may hold parentheses: the row shows it as it is, and the profile, the composer and
// the choice get the whole handle, never a part cut out of the row's text.
TEST(UserIdDialogs, HandlesWithParenthesesReachTheOtherFormsWhole)
{
    TestEnv env;
    AddUserId(env.ctx, QStringLiteral("net00001"), S("ひろ(旧)し"), QStringLiteral("none"));
    AddUserId(env.ctx, QStringLiteral("net00002"), S("a)b"), QStringLiteral("send"));
    FormRecorder forms(env.ctx);
    QList<UserRef> profiles;
    forms.answer<Form::profileshow>([&](AppContext &, const UserRef &user) {
        profiles << user;
        return Done{};
    });
    QStringList mails;
    forms.answer<Form::mailmake>([&](AppContext &, const MailRequest &in) {
        mails << in.recipientName;
        return std::optional<Done>();
    });
    UserIdList list(env.ctx);
    list.load();
    EXPECT_EQ(list.items(),
              (QStringList{S("net00001(ひろ(旧)し) なし"), S("net00002(a)b) 送信済")}));
    list.showProfile({1});
    list.compose(0);
    ASSERT_TRUE(list.choose({0, 1}));
    EXPECT_EQ(profiles, (QList<UserRef>{{S("net00002"), S("a)b")}}));
    EXPECT_EQ(mails, QStringList{S("ひろ(旧)し")});
    EXPECT_EQ(list.chosen->last().handle, S("a)b"));
    // 削除 takes the row of the index, and the list loses it too.
    EXPECT_EQ(list.remove({0}), 1);
    EXPECT_EQ(list.items(), QStringList{S("net00002(a)b) 送信済")});
    UserIdTable table;
    ASSERT_TRUE(table.load(env.ctx));
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0].id, S("net00002"));
}
