// The reading dialogs of mail and notices without their windows: the month choice, the list of
// a file and the display with previous, next and reply.
#include <gtest/gtest.h>

#include "app/mail_request.h"
#include "mail/info_log.h"
#include "mail/mail_log.h"
#include "mail/mail_reader.h"
#include "platform/paths.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

// Runs the same checks on the mail and the notice month choice. Each case gives the factory, the
// folder under the program directory and the file that holds the latest access.
TEST(MailReader, MonthChoiceOfMailAndNotices)
{
    struct Case {
        MonthChoice (*make)(AppContext &);
        const char *dir;
        const char *latest;
    };
    for (const Case &c : {Case{MonthChoice::forMail, "mail", "ascmail.log"},
                          Case{MonthChoice::forNotices, "sysinfo", "ascinfo.log"}}) {
        TestEnv env;
        const QString dir = JoinPath(env.programDir(), QLatin1String(c.dir));
        // The monthly files are written newest first, yet the items come back oldest first, with
        // the latest-access entry last. That last entry, index 2, is the one preselected.
        for (const char *name : {"%97-03.log", "%97-02.log", c.latest})
            WriteAll(JoinPath(dir, QLatin1String(name)), "x\r\n");
        MonthChoice month = c.make(env.ctx);
        EXPECT_EQ(month.items,
                  (QStringList{S("97年02月"), S("97年03月"), S("最新のアクセス結果")}));
        EXPECT_EQ(month.selected, 2);

        // Index -1 stands for no row selected. choose fails and raises exactly one prompt, with
        // the request title.
        EXPECT_FALSE(month.choose(-1));
        EXPECT_EQ(env.prompter.texts(), QStringList{S("何か履歴を選択して下さい。")});
        EXPECT_EQ(env.prompter.records.last().title, S("NUVからの要請"));

        EXPECT_FALSE(month.chosen);
        // Items run 97-02, 97-03, latest, so index 1 maps to %97-03.log. The path goes into the
        // shared reader state, where the display reads it.
        ASSERT_TRUE(month.choose(1));
        EXPECT_EQ(env.ctx.reader.ReaderLogPath, JoinPath(dir, QStringLiteral("%97-03.log")));
        EXPECT_TRUE(month.chosen);
        ASSERT_TRUE(month.choose(2));
        EXPECT_EQ(env.ctx.reader.ReaderLogPath, JoinPath(dir, QLatin1String(c.latest)));
        // cancel clears chosen, even after a successful choose.
        month.cancel();
        EXPECT_FALSE(month.chosen);
    }
}

// Each case loads a fixture log, then checks the item texts built from it, the display form it
// opens and the message shown when nothing is selected.
TEST(MailReader, ListOpensTheChosenEntryInItsDisplay)
{
    struct Case {
        MailChoice::Kind kind;
        const char *file;
        QStringList items;
        Form display;
        const char *noneText;
    };
    const Case cases[] = {
        {MailChoice::Kind::ReceivedMail,
         "mail/three_mails.log",
         {S("ABC12345(Taro)  hello"), S("hanako@example.jp(Hanako Yamada)  second"),
          S("in text()  third?")},
         Form::mailshow,
         "メールが選択されていません。"},
        {MailChoice::Kind::Notices,
         "mail/notices.log",
         {S(" Maintenance")},
         Form::sysshow,
         "インフォメーションが選択されていません。"},
    };
    for (const Case &c : cases) {
        TestEnv env;
        env.ctx.settings.logmaxline = 20000;
        // The recorder notes each form that is opened. Giving c.display an empty handler makes its
        // opening visible without any window.
        FormRecorder forms(env.ctx);
        forms.on(c.display, [](AppContext &) {});
        env.ctx.reader.ReaderLogPath = DataPath(QLatin1String(c.file));
        MailChoice list(env.ctx, c.kind);
        list.load();
        EXPECT_EQ(list.items, c.items);
        // The last row is preselected.
        EXPECT_EQ(list.selected, c.items.size() - 1);

        EXPECT_FALSE(list.choose(-1));
        EXPECT_EQ(env.prompter.texts(), QStringList{S(c.noneText)});
        EXPECT_TRUE(forms.opened.isEmpty());

        // Rows are zero-based and ReceivedMailList.current is one-based, for notices too. Choosing
        // row 2 of three sets current to 3, and row 0 of one sets it to 1.
        ASSERT_TRUE(list.choose(int(c.items.size()) - 1));
        EXPECT_EQ(env.ctx.reader.ReceivedMailList.current, c.items.size());
        EXPECT_EQ(forms.opened, QList<Form>{c.display});
    }
}

// The list is built straight from the fixture. current = 1 is the first mail, because the index is
// one-based.
TEST(MailReader, DisplayMovesAndReplies)
{
    TestEnv env;
    env.ctx.settings.logmaxline = 20000;
    env.ctx.reader.ReaderLogPath = DataPath(QStringLiteral("mail/three_mails.log"));
    BuildReceivedMailList(env.ctx);
    env.ctx.reader.ReceivedMailList.current = 1;

    // Without a composer there is nothing to reply with.
    {
        // This display is built before any Form::mailmake answer is registered, which is why
        // canReply is false.
        MailDisplay shown(env.ctx);
        EXPECT_FALSE(shown.canReply);
    }

    FormRecorder forms(env.ctx);
    QString replyTitle, replyTo, replyName;
    // The handler captures the request fields a reply fills in. It returns an empty optional, so
    // no Done comes back.
    forms.answer<Form::mailmake>([&](AppContext &, const MailRequest &request) {
        replyTitle = request.title;
        replyTo = request.recipients;
        replyName = request.recipientName;
        return std::optional<Done>();
    });
    MailDisplay shown(env.ctx);
    // The subject keeps the leading blank it has in the log.
    EXPECT_EQ(shown.subject, S(" hello"));
    EXPECT_EQ(shown.senderId, S("ABC12345"));
    EXPECT_EQ(shown.senderName, S("Taro"));
    EXPECT_EQ(shown.body, env.ctx.reader.ReceivedMailList.at(1).body);
    EXPECT_TRUE(shown.canReply);

    // Each step moves through a member pointer, then checks the one-based index and both move
    // flags. At either end the move leaves current unchanged.
    const struct {
        void (MailDisplay::*move)();
        int current;
        bool back, forward;
    } steps[] = {
        {&MailDisplay::back, 1, false, true}, // nothing before the first
        {&MailDisplay::next, 2, true, true},  {&MailDisplay::next, 3, true, false},
        {&MailDisplay::next, 3, true, false}, // nothing after the last
        {&MailDisplay::back, 2, true, true},
    };
    for (const auto &s : steps) {
        (shown.*s.move)();
        EXPECT_EQ(env.ctx.reader.ReceivedMailList.current, s.current);
        EXPECT_EQ(shown.canGoBack, s.back) << s.current;
        EXPECT_EQ(shown.canGoForward, s.forward) << s.current;
    }
    // The steps end on mail 2, so the sender fields follow each move.
    EXPECT_EQ(shown.senderId, S("hanako@example.jp"));

    // The reply request takes "Re:" with mail 2's subject as its title. It is addressed to mail
    // 2's sender id, under that sender's name.
    shown.reply();
    EXPECT_EQ(forms.opened, QList<Form>{Form::mailmake});
    EXPECT_EQ(replyTitle, S("Re: second"));
    EXPECT_EQ(replyTo, S("hanako@example.jp"));
    EXPECT_EQ(replyName, S("Hanako Yamada"));
}
