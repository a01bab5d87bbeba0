// Composing a mail to a chosen user ID, changing it and deleting it, from the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/ui/text_list.h"
#include "desktop/ui/form_table.h"
#include "desktop/ui/main_window.h"
#include "gui_support.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

// Fixture for the mail path: an application, a valid program tree, mail settings chosen for the
// checks, a form table and a main window, plus a user ID file with two users.
class MailComposeGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        App();
        MakeValidTree(env);
        // The mail count names the new mail's body file: with 7 here the test expects
        // comment/mail7.txt, and a count of 8 once the mail is stored.
        env.ctx.settings.mailcount = 7;
        // These settings are set here so the file contents checked below do not depend on the
        // tree's own values.
        env.ctx.settings.header = 0;
        env.ctx.settings.footer = 0;
        env.ctx.settings.editseikei = 0;
        env.ctx.settings.deleteflg = 1;
        // The form table is handed to the context before the window is built from it; TearDown
        // clears it again because forms is destroyed with the fixture while env.ctx still holds
        // the pointer.
        env.ctx.setForms(&forms);
        window = std::make_unique<MainWindow>(env.ctx);
        // Each userid.dat row is id, handle and state: the first user's "none" becomes "nosend"
        // while a mail to them waits, and turns back to "none" when that mail is deleted.
        WriteAll(pd(QStringLiteral("userid.dat")),
                 AnsiLines({S("\"net00001\",\"さくら\",\"none\""),
                            S("\"net00002\",\"ひろし\",\"rcv\"")}));
    }
    void TearDown() override { env.ctx.setForms(nullptr); }
    // Path of a file directly under the program directory.
    QString pd(const QString &name) const { return JoinPath(env.programDir(), name); }

    TestEnv env;
    DesktopForms forms;
    // Held by pointer so the window can be made in SetUp, after the form table is in place.
    std::unique_ptr<MainWindow> window;
};

TEST_F(MailComposeGuiTest, ComposingChangingAndDeletingAMail)
{
    QAction *compose = window->entry(QStringLiteral("mnuMailMake"));
    ASSERT_TRUE(compose->isEnabled());
    // Counts the dialogs that actually opened: two are expected for each trigger below.
    int seen = 0;
    WhenModal(QStringLiteral("useridsel"), [&](QDialog *d) {
        ++seen;
        auto *list = Find<TextList>(d, QStringLiteral("userlist"));
        // Row 0 is the first row of userid.dat.
        list->selectRow(0);
        Click(d, "swusersel");
    });
    WhenModal(QStringLiteral("mailmake"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("電子メールの作成"));
        EXPECT_EQ(Find<QLabel>(d, QStringLiteral("sendidname"))->text(), S("送り先"));
        // The ID is shown with a trailing space, and the same padded form is written to
        // sendmail.txt and email.dat.
        EXPECT_EQ(Find<QLabel>(d, QStringLiteral("netid"))->text(), S("net00001 "));
        EXPECT_EQ(Find<QLabel>(d, QStringLiteral("handle"))->text(), S("さくら"));
        auto *title = Find<QLineEdit>(d, QStringLiteral("ttlcmnt"));
        auto *text = Find<QPlainTextEdit>(d, QStringLiteral("mailtxt"));
        ASSERT_TRUE(title && text);
        // Text committed by an input method lands in the box.
        QInputMethodEvent typed;
        // A commit string is text the input method has finished composing, so the box takes it
        // like typed text.
        typed.setCommitString(S("来週の集まりは土曜日です。"));
        QApplication::sendEvent(text, &typed);
        EXPECT_EQ(text->toPlainText(), S("来週の集まりは土曜日です。"));
        text->appendPlainText(S("よろしく"));
        // Without a title the mail is refused, and nothing typed is lost.
        Click(d, "swmailupdate");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(text->toPlainText(), S("来週の集まりは土曜日です。\nよろしく"));
        title->setText(S("集まり"));
        Click(d, "swmailupdate");
    });
    // The checks that follow assume both dialogs have closed by the time trigger returns.
    compose->trigger();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(env.prompter.texts(), QStringList{S("電子メールにタイトルがないのは不適切です。")});
    // The body goes to comment/ under the name built from the mail count, one line per text line.
    EXPECT_EQ(ReadAll(pd(QStringLiteral("comment/mail7.txt"))),
              AnsiLines({S("来週の集まりは土曜日です。"), S("よろしく")}));
    // The send queue holds the padded ID, the title and the body file name, in that order.
    EXPECT_EQ(ReadAll(pd(QStringLiteral("sendmail.txt"))),
              AnsiLines({QStringLiteral("net00001 "), S("集まり"), QStringLiteral("mail7.txt")}));
    // The mail log gets one quoted row for the mail, with state "nosend".
    EXPECT_EQ(ReadAll(pd(QStringLiteral("email.dat"))),
              AnsiLines({S("\"net00001 \",\"mail7.txt\",\"集まり\",\"nosend\",\"2026-12-13\"")}));
    EXPECT_EQ(
        ReadAll(pd(QStringLiteral("userid.dat"))),
        AnsiLines({S("\"net00001\",\"さくら\",\"nosend\""), S("\"net00002\",\"ひろし\",\"rcv\"")}));
    // Advanced by one so the next mail gets a different file name.
    EXPECT_EQ(env.ctx.settings.mailcount, 8);

    // Changing the text: the queue files stay as they are.
    const QByteArray sendmail = ReadAll(pd(QStringLiteral("sendmail.txt")));
    const QByteArray log = ReadAll(pd(QStringLiteral("email.dat")));
    env.prompter.clear();
    seen = 0;
    // The edit dialog lists each unsent mail as padded ID, two spaces and title, with the first
    // row chosen.
    WhenModal(QStringLiteral("maileditfrm"), [&](QDialog *d) {
        ++seen;
        EXPECT_EQ(d->windowTitle(), S("未送信メールの修正"));
        auto *list = Find<TextList>(d, QStringLiteral("mailfilelist"));
        EXPECT_EQ(list->items(), QStringList{S("net00001  集まり")});
        EXPECT_EQ(list->selectedRow(), 0);
        // Registered before swmailsel is clicked, because that click opens the change dialog.
        WhenModal(QStringLiteral("mailrepl"), [&](QDialog *r) {
            ++seen;
            EXPECT_EQ(r->windowTitle(), S("電子メールの変更"));
            EXPECT_EQ(Find<QLabel>(r, QStringLiteral("netid"))->text(), S("net00001 "));
            auto *title = Find<QLineEdit>(r, QStringLiteral("ttlcmnt"));
            EXPECT_EQ(title->text(), S("集まり"));
            // In the change dialog only the text can be changed; the title is shown but disabled.
            EXPECT_FALSE(title->isEnabled());
            auto *text = Find<QPlainTextEdit>(r, QStringLiteral("mailtxt"));
            EXPECT_EQ(text->toPlainText(), S("来週の集まりは土曜日です。\nよろしく"));
            text->setPlainText(S("来週の集まりは日曜日になりました。"));
            Click(r, "swmailupdate");
        });
        Click(d, "swmailsel");
        EXPECT_EQ(ReadAll(pd(QStringLiteral("comment/mail7.txt"))),
                  AnsiLines({S("来週の集まりは日曜日になりました。")}));
        EXPECT_EQ(ReadAll(pd(QStringLiteral("sendmail.txt"))), sendmail);
        EXPECT_EQ(ReadAll(pd(QStringLiteral("email.dat"))), log);
        // Deleting the only mail: the list is empty again and says so.
        Click(d, "swmaildelt");
        EXPECT_EQ(list->count(), 0);
        Click(d, "swmailcan");
    });
    window->entry(QStringLiteral("mnuMailEdit"))->trigger();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(env.prompter.texts(), QStringList{S("現在、未送信の電子メールは存在していません。")});
    // Deleting removes the queue file and the body, empties the log and puts the user's state back
    // to "none".
    EXPECT_FALSE(FileExists(pd(QStringLiteral("sendmail.txt"))));
    EXPECT_EQ(ReadAll(pd(QStringLiteral("email.dat"))), QByteArray());
    EXPECT_FALSE(FileExists(pd(QStringLiteral("comment/mail7.txt"))));
    EXPECT_EQ(
        ReadAll(pd(QStringLiteral("userid.dat"))),
        AnsiLines({S("\"net00001\",\"さくら\",\"none\""), S("\"net00002\",\"ひろし\",\"rcv\"")}));
}

} // namespace
} // namespace nuv
