// The mail composer, the list of unsent mail and the mail editor without their windows: what
// they take from their caller and hand to the next form.
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "compose/mail_composer.h"
#include "platform/paths.h"
#include "registry/user_id_table.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

struct ComposerEnv : TestEnv {
    ComposerEnv()
    {
        // Starting the counter at 5 makes the first registered body mail5.txt.
        ctx.settings.mailcount = 5;
        ctx.settings.header = 1;
        ctx.settings.headermail = S("こんにちは。");
        ctx.settings.limitline = 20;
        AddUserId(ctx, QStringLiteral("net00001"), S("さくら"), QStringLiteral("none"));
        AddUserId(ctx, QStringLiteral("net00002"), S("ひろし"), QStringLiteral("none"));
    }
    QString pd(const QString &name) const { return JoinPath(programDir(), name); }
};

} // namespace

TEST(MailComposer, TakesItsInputsAndQueuesTheMail)
{
    ComposerEnv env;
    // The recipient text keeps its trailing space in the composer's fields.
    MailComposer mail(env.ctx, {S("Re: 集まり"), QStringLiteral("net00001 "), S("さくら")});
    EXPECT_EQ(mail.recipients, QStringLiteral("net00001 "));
    EXPECT_EQ(mail.recipientName, S("さくら"));
    EXPECT_EQ(mail.title, S("Re: 集まり"));
    // The start text is the name with its salutation followed by headermail, since header is on.
    EXPECT_EQ(mail.startText, S("さくらさん、こんにちは。"));
    // With limitline 20, a line of fifteen of these characters breaks after ten. The blank line is
    // dropped and the result ends with CRLF.
    EXPECT_EQ(mail.reflow(S("あいうえおかきくけこさしすせそ\r\n\r\nx")),
              S("あいうえおかきくけこ\r\nさしすせそ\r\nx\r\n"));

    // A title made of a full-width and a half-width space counts as blank: nothing is queued and
    // email.dat is not created.
    EXPECT_FALSE(mail.registerMail(S("　 "), S("本文")).ok);
    EXPECT_FALSE(mail.queued);
    EXPECT_EQ(env.prompter.texts(), QStringList{S("電子メールにタイトルがないのは不適切です。")});
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("email.dat"))));

    // A registration writes three things: the body file, three lines in sendmail.txt (recipients,
    // title, file name) and a quoted row in email.dat with status nosend.
    const ComposeResult r = mail.registerMail(S("Re: 集まり"), S("本文\r\n二行目"));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(mail.queued);
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("comment/mail5.txt"))),
              AnsiLines({S("本文"), S("二行目")}));
    EXPECT_EQ(
        ReadAll(env.pd(QStringLiteral("sendmail.txt"))),
        AnsiLines({QStringLiteral("net00001 "), S("Re: 集まり"), QStringLiteral("mail5.txt")}));
    EXPECT_EQ(
        ReadAll(env.pd(QStringLiteral("email.dat"))),
        AnsiLines({S("\"net00001 \",\"mail5.txt\",\"Re: 集まり\",\"nosend\",\"2026-12-13\"")}));
}

TEST(MailComposer, UnsentListHandsTheMailToItsEditorAndDeletes)
{
    ComposerEnv env;
    // Only the last two rows are unsent, and only they have lines in sendmail.txt; the first,
    // marked send, must not be listed.
    WriteAll(env.pd(QStringLiteral("email.dat")),
             AnsiLines({S("\"net00001 \",\"mail1.txt\",\"一通目\",\"send\",\"2026-12-01\""),
                        S("\"net00002 \",\"mail2.txt\",\"二通目\",\"nosend\",\"2026-12-02\""),
                        S("\"net00001 \",\"mail3.txt\",\"三通目\",\"NOSEND\",\"2026-12-03\"")}));
    WriteAll(env.pd(QStringLiteral("sendmail.txt")),
             AnsiLines({QStringLiteral("net00002 "), S("二通目"), QStringLiteral("mail2.txt"),
                        QStringLiteral("net00001 "), S("三通目"), QStringLiteral("mail3.txt")}));
    WriteAll(env.pd(QStringLiteral("comment/mail3.txt")),
             AnsiLines({S("三通目の本文"), S("以上")}));
    FormRecorder forms(env.ctx);
    QString edited;
    forms.answer<Form::mailrepl>([&](AppContext &ctx, const MailRecord &mail) {
        MailEditor editor(ctx, mail);
        edited = editor.recipients + QLatin1Char('|') + editor.title + QLatin1Char('|') +
                 editor.file + QLatin1Char('|') + editor.text;
        // A blank body is refused with a message and leaves saved false; the next save succeeds.
        EXPECT_FALSE(editor.save(S("　 ")).ok);
        EXPECT_FALSE(editor.saved);
        EXPECT_TRUE(editor.save(S("書き直し")).ok);
        // The form's result is whether the editor saved, which change passes back as its own
        // result.
        return editor.saved;
    });

    UnsentMailList list(env.ctx);
    list.load();
    // Each item is the recipient text, one space, then the title; the recipients' own trailing
    // space gives the double space.
    EXPECT_EQ(list.items, (QStringList{S("net00002  二通目"), S("net00001  三通目")}));
    EXPECT_EQ(list.selected, 0);
    // Index -1 means nothing is selected: each call is refused with a message and no form opens.
    EXPECT_FALSE(list.change(-1));
    EXPECT_FALSE(list.remove(-1));
    EXPECT_EQ(env.prompter.texts(), (QStringList{S("何も電子メールが選択されていません。"),
                                                 S("何も電子メールが選択されていません。")}));
    EXPECT_TRUE(forms.opened.isEmpty());

    env.prompter.clear();
    ASSERT_TRUE(list.change(1));
    EXPECT_EQ(edited, S("net00001 |三通目|mail3.txt|三通目の本文\r\n以上"));
    EXPECT_EQ(env.prompter.texts(), QStringList{S("内容がないよう")});
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("comment/mail3.txt"))), AnsiLines({S("書き直し")}));

    // Removing the first item also takes its three lines out of sendmail.txt, leaving the other
    // mail's group intact.
    ASSERT_TRUE(list.remove(0));
    EXPECT_EQ(list.items, QStringList{S("net00001  三通目")});
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("sendmail.txt"))),
              AnsiLines({QStringLiteral("net00001 "), S("三通目"), QStringLiteral("mail3.txt")}));
}
