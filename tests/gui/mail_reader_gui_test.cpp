// Reading received mail and notices from the main window: the month choice, the list of the
// month and the display with previous, next and reply.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/mail_request.h"
#include "app/ui/text_list.h"
#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "gui_support.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// Fixture for reading mail and notices through the main window, with the window's form table.
class MailReaderGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
        env.ctx.settings.logmaxline = 20000;
        env.ctx.setForms(&forms);
        window = std::make_unique<MainWindow>(env.ctx);
    }
    void TearDown() override { env.ctx.setForms(nullptr); }

    // Returns a placeholder when the label is absent, so a missing label fails the comparison
    // instead of dereferencing null.
    QString text(QWidget *w, const char *name) const
    {
        auto *label = Find<QLabel>(w, QLatin1String(name));
        return label ? label->text() : QStringLiteral("(missing)");
    }
    // False both for a disabled button and for one that is not there.
    bool enabled(QWidget *w, const char *name) const
    {
        auto *b = Find<QPushButton>(w, QLatin1String(name));
        return b && b->isEnabled();
    }

    TestEnv env;
    DesktopForms forms;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MailReaderGuiTest, ReadingAReceivedMailAndAnsweringIt)
{
    const QString mailDir = JoinPath(env.programDir(), QStringLiteral("mail"));
    // Month logs are named by year and month; the list shows one entry per file, so the November
    // file only needs to exist.
    WriteAll(JoinPath(mailDir, QStringLiteral("%26-11.log")), "nothing\r\n");
    WriteAll(JoinPath(mailDir, QStringLiteral("%26-12.log")),
             ReadAll(DataPath(QStringLiteral("mail/three_mails.log"))));
    // The composer is a stand-in that notes what the reply hands it.
    QStringList replies;
    // The composer is replaced by an opener that records title, recipients and recipient name
    // joined with "|".
    forms.setOpener(Form::mailmake, [&](AppContext &ctx, QWidget *, FormCall &call) {
        const MailRequest in = InputOf<Form::mailmake>(ctx, call);
        replies << in.title + QLatin1Char('|') + in.recipients + QLatin1Char('|') +
                       in.recipientName;
    });
    // Called after the opener changed, so the window checks its entries against the table again.
    window->updateEntries();
    QAction *entry = window->entry(QStringLiteral("mnuMailView"));
    ASSERT_TRUE(entry->isEnabled());
    // Toolbar picture 6 is available together with the mail entry.
    EXPECT_TRUE(window->image(6)->isAvailable());

    int seen = 0;
    WhenModal(QStringLiteral("mailhistory"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("メールの履歴指定"));
        auto *months = Find<TextList>(d, QStringLiteral("maillist"));
        ASSERT_TRUE(months);
        // Months are listed oldest first, with the newest month chosen.
        EXPECT_EQ(months->items(), (QStringList{S("26年11月"), S("26年12月")}));
        EXPECT_EQ(months->selectedRow(), 1);
        Click(d, "swset");
    });
    WhenModal(QStringLiteral("mailsel"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("電子メールの選択"));
        auto *mails = Find<TextList>(d, QStringLiteral("emaillist"));
        ASSERT_TRUE(mails);
        // Each row is sender ID, the name in parentheses, two spaces and the title; the third mail
        // has an empty name.
        EXPECT_EQ(mails->items(), (QStringList{S("ABC12345(Taro)  hello"),
                                               S("hanako@example.jp(Hanako Yamada)  second"),
                                               S("in text()  third?")}));
        // The last mail starts out chosen; the test picks the first one instead.
        EXPECT_EQ(mails->selectedRow(), 2);
        mails->selectRow(0);
        WhenModal(QStringLiteral("mailshow"), [&](QDialog *show) {
            ++seen;
            EXPECT_EQ(show->windowTitle(), S("電子メールの表示"));
            EXPECT_EQ(text(show, "sendidname"), S("送り先"));
            EXPECT_EQ(text(show, "mailtitle"), S("タイトル:"));
            EXPECT_EQ(text(show, "netid"), S("ABC12345"));
            EXPECT_EQ(text(show, "handle"), S("Taro"));
            // The title keeps the leading space it has in the log.
            EXPECT_EQ(text(show, "ttlcmnt"), S(" hello"));
            auto *body = Find<QPlainTextEdit>(show, QStringLiteral("mailtxt"));
            ASSERT_TRUE(body);
            EXPECT_TRUE(body->isReadOnly());
            EXPECT_TRUE(body->toPlainText().contains(S("Hi there. こんにちは")));
            // On the first mail there is no previous one, so only "next" is enabled.
            EXPECT_FALSE(enabled(show, "swmailback"));
            EXPECT_TRUE(enabled(show, "swmailnext"));
            Click(show, "swmailnext");
            EXPECT_EQ(text(show, "netid"), S("hanako@example.jp"));
            EXPECT_EQ(text(show, "ttlcmnt"), S(" second"));
            EXPECT_TRUE(enabled(show, "swmailback") && enabled(show, "swmailnext"));
            Click(show, "swmailnext");
            // On the third and last mail "next" is off; "back" returns to the second, which the
            // reply then uses.
            EXPECT_FALSE(enabled(show, "swmailnext"));
            Click(show, "swmailback");
            ASSERT_TRUE(enabled(show, "swmailupdate"));
            // The reply hands the composer "Re: " plus the title without its leading space, and
            // the sender's ID and name.
            Click(show, "swmailupdate");
            Click(show, "swmailcan");
        });
        // Opens the display for the chosen row; the handler registered above runs inside it.
        Click(d, "swemailsel");
        Click(d, "swemailcan");
    });
    entry->trigger();
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(replies, QStringList{S("Re: second|hanako@example.jp|Hanako Yamada")});
    // A run without refusals records no prompt.
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST_F(MailReaderGuiTest, ReplyIsOffNoneChosenIsRefusedAndCancelledMonthOpensNoList)
{
    // ascmail.log is offered as a single entry for the latest access result rather than as a
    // month.
    WriteAll(JoinPath(env.programDir(), QStringLiteral("mail/ascmail.log")),
             ReadAll(DataPath(QStringLiteral("mail/three_mails.log"))));
    // With no composer in the table, the display's reply button is disabled.
    forms.setOpener(Form::mailmake, nullptr);
    QStringList opened;
    WhenModal(QStringLiteral("mailhistory"), [&](QDialog *d) {
        opened << d->objectName();
        EXPECT_EQ(Find<TextList>(d, QStringLiteral("maillist"))->items(),
                  QStringList{S("最新のアクセス結果")});
        Click(d, "swset");
    });
    WhenModal(QStringLiteral("mailsel"), [&](QDialog *d) {
        opened << d->objectName();
        // Row -1 leaves no row chosen, so the select button is refused with a prompt.
        Find<TextList>(d, QStringLiteral("emaillist"))->selectRow(-1);
        Click(d, "swemailsel"); // nothing chosen: a message, and the list stays
        EXPECT_TRUE(d->isVisible());
        Find<TextList>(d, QStringLiteral("emaillist"))->selectRow(1);
        WhenModal(QStringLiteral("mailshow"), [&](QDialog *show) {
            opened << show->objectName();
            EXPECT_FALSE(enabled(show, "swmailupdate"));
            // Closing the display by reject returns to the mail list, which is then rejected too.
            show->reject();
        });
        Click(d, "swemailsel");
        d->reject();
    });
    window->entry(QStringLiteral("mnuMailView"))->trigger();
    // Each dialog opened once, in this order, and the refusal prompt is the only prompt.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("mailhistory"), QStringLiteral("mailsel"),
                                   QStringLiteral("mailshow")}));
    EXPECT_EQ(env.prompter.texts(), QStringList{S("メールが選択されていません。")});

    // Closing the month choice by its frame counts as cancelled.
    opened.clear();
    WhenModal(QStringLiteral("mailhistory"), [&](QDialog *d) {
        opened << d->objectName();
        // close() with no choice made: the mail list is not opened.
        d->close();
    });
    window->entry(QStringLiteral("mnuMailView"))->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("mailhistory")});
}

TEST_F(MailReaderGuiTest, ReadingANotice)
{
    // Notices are read from sysinfo/ with the same month naming as mail.
    WriteAll(JoinPath(env.programDir(), QStringLiteral("sysinfo/%97-03.log")),
             ReadAll(DataPath(QStringLiteral("mail/notices.log"))));
    QAction *entry = window->entry(QStringLiteral("mnuInfo"));
    ASSERT_TRUE(entry->isEnabled());
    int seen = 0;
    WhenModal(QStringLiteral("syshistory"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("ｲﾝﾌｫﾒｰｼｮﾝの履歴指定"));
        EXPECT_EQ(Find<TextList>(d, QStringLiteral("syslist"))->items(),
                  QStringList{S("97年03月")});
        Click(d, "swset");
    });
    WhenModal(QStringLiteral("syssel"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("インフォメーションの選択"));
        auto *notices = Find<TextList>(d, QStringLiteral("syslist"));
        // A notice row shows only its title, keeping the leading space.
        EXPECT_EQ(notices->items(), QStringList{S(" Maintenance")});
        EXPECT_EQ(notices->selectedRow(), 0);
        WhenModal(QStringLiteral("sysshow"), [&](QDialog *show) {
            ++seen;
            EXPECT_EQ(show->windowTitle(), S("インフォメーションの表示"));
            EXPECT_EQ(text(show, "mailtitle"), S("タイトル:"));
            EXPECT_EQ(text(show, "ttlcmnt"), S(" Maintenance"));
            // A notice display has no sender label and no reply button at all.
            EXPECT_FALSE(Find<QLabel>(show, QStringLiteral("netid")));
            EXPECT_FALSE(Find<QPushButton>(show, QStringLiteral("swmailupdate")));
            auto *body = Find<QPlainTextEdit>(show, QStringLiteral("mailtxt"));
            // The body starts with an empty line, then the title, size and date lines and the
            // text.
            EXPECT_TRUE(body->toPlainText().startsWith(
                S("\nTitle: Maintenance\nBytes: 120  Date: 97/03/30\ntext1\n")));
            // With one notice there is nothing before or after it, so both navigation buttons are
            // off.
            EXPECT_FALSE(enabled(show, "swmailback"));
            EXPECT_FALSE(enabled(show, "swmailnext"));
            Click(show, "swmailcan");
        });
        Click(d, "swsyssel");
        Click(d, "swsyscan");
    });
    entry->trigger();
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

} // namespace
} // namespace nuv
