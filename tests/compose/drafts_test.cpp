// Drafts of the composers: kept as typed and on a close that keeps them, offered at the next
// opening on the same thing (also after a crash, when no close ran), gone once registered.
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "compose/compose_messages.h"
#include "compose/drafts.h"
#include "compose/mail_composer.h"
#include "compose/post_composers.h"
#include "platform/paths.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

struct DraftEnv : TestEnv {
    DraftEnv()
    {
        WriteAll(JoinPath(ctx.WindowsDir, QStringLiteral("nuvkirmo.ini")), QByteArray());
        ctx.settings.userid = QStringLiteral("ABC12345");
        ctx.settings.hndl = S("たろう");
        ctx.settings.header = 1;
        ctx.settings.headerres = S("こんにちは。");
        ctx.settings.footer = 0;
        ctx.settings.nuvadvok = 0;
        ctx.settings.editseikei = 0;
        ctx.dialog.CurrentForumCode = QStringLiteral("FCOMP");
        ctx.dialog.CurrentForumName = S("コンピュータ");
    }
    ResponseRequest answering(qint64 note) const
    {
        ResponseRequest r;
        r.forumText = S("コンピュータ(FCOMP)");
        r.forumCode = QStringLiteral("FCOMP");
        r.noteNumber = note;
        r.noteTitle = S("質問");
        r.addressee = S("はなこ");
        return r;
    }
    QStringList drafts() const { return FindFiles(DraftDirectory(ctx), QStringLiteral("*")); }
};

} // namespace

TEST(ComposerDrafts, ClosingWithTextAsksAndEachAnswerDoesWhatItSays)
{
    const DraftText typed{S("お知らせ"), S("本文の一行目\r\n二行目")};
    struct Case {
        Answer answer;
        bool closes;
        bool kept;
    };
    for (const Case &c : {Case{Answer::Yes, true, true}, Case{Answer::No, true, false},
                          Case{Answer::Cancel, false, false}}) {
        SCOPED_TRACE(int(c.answer));
        DraftEnv env;
        BaseNoteComposer first(env.ctx);
        env.prompter.queueAnswer(c.answer);
        EXPECT_EQ(first.draft.mayClose(typed), c.closes);
        EXPECT_EQ(env.prompter.texts(), QStringList{kKeepDraft.text});
        EXPECT_EQ(env.prompter.records.value(0).buttons, Buttons::YesNoCancel);
        EXPECT_EQ(env.drafts().size(), c.kept ? 1 : 0);

        // The next opening in the same forum offers what was kept, and only that.
        env.prompter.clear();
        BaseNoteComposer next(env.ctx);
        env.prompter.queueAnswer(Answer::Yes);
        const std::optional<DraftText> offered = next.draft.offer();
        EXPECT_EQ(offered.has_value(), c.kept);
        if (offered) {
            EXPECT_EQ(*offered, typed);
        }
        EXPECT_EQ(env.prompter.texts(), c.kept ? QStringList{kTakeUpDraft.text} : QStringList{});
    }
}

TEST(ComposerDrafts, AComposerHoldingOnlyItsStartTextClosesWithoutAQuestion)
{
    DraftEnv env;
    ResponseComposer res(env.ctx, env.answering(12));
    ASSERT_EQ(res.startText, S("はなこさん、こんにちは。"));
    // The box gives the text back with its own line ends; that is no change either.
    EXPECT_TRUE(res.draft.mayClose({QString(), res.startText}));
    BaseNoteComposer base(env.ctx);
    EXPECT_TRUE(base.draft.mayClose({}));
    MailComposer mail(env.ctx, {S("Re: 集まり"), QStringLiteral("net00001"), QString()});
    EXPECT_TRUE(mail.draft.mayClose({S("Re: 集まり"), mail.startText}));
    EXPECT_TRUE(env.prompter.texts().isEmpty());
    EXPECT_TRUE(env.drafts().isEmpty());
}

TEST(ComposerDrafts, TextKeptAsTypedSurvivesACrashAndGoesWhenRegistered)
{
    DraftEnv env;
    const QString body = S("はなこさん、こんにちは。\r\n途中まで書いた返事 🍣");
    {
        ResponseComposer res(env.ctx, env.answering(12));
        EXPECT_TRUE(res.draft.keep({QString(), body}));
        // The program dies here: no close, no question.
    }
    ASSERT_EQ(env.drafts().size(), 1);

    // Another note's response and a mail know nothing of it.
    ResponseComposer other(env.ctx, env.answering(3));
    EXPECT_FALSE(other.draft.offer());
    EXPECT_TRUE(env.prompter.texts().isEmpty());

    ResponseComposer again(env.ctx, env.answering(12));
    const std::optional<DraftText> offered = again.draft.offer();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->body, body); // every character, the code page's or not
    EXPECT_TRUE(again.registerResponse(S("はなこさん、こんにちは。\r\n書き上げた返事")).ok);
    EXPECT_TRUE(env.drafts().isEmpty());
    // A keep still pending on the window's timer writes nothing after the registration.
    EXPECT_TRUE(again.draft.keep({QString(), body}));
    EXPECT_TRUE(env.drafts().isEmpty());
}

TEST(ComposerDrafts, ADeclinedDraftIsDiscarded)
{
    DraftEnv env;
    MailComposer first(env.ctx, {QString(), QStringLiteral("net00001"), QString()});
    EXPECT_TRUE(first.draft.keep({S("集まり"), S("来週の")}));
    MailComposer next(env.ctx, {QString(), QStringLiteral("net00001"), QString()});
    env.prompter.queueAnswer(Answer::No);
    EXPECT_FALSE(next.draft.offer());
    EXPECT_TRUE(env.drafts().isEmpty());
}

TEST(ComposerDrafts, ADraftThatCannotBeWrittenKeepsTheWindowOpen)
{
    DraftEnv env;
    // A file where the draft folder should be.
    WriteAll(DraftDirectory(env.ctx), QByteArray("x"));
    BaseNoteComposer base(env.ctx);
    const DraftText typed{S("題"), S("本文")};
    EXPECT_FALSE(base.draft.keep(typed));
    EXPECT_FALSE(base.draft.keep(typed)); // told once per opening, not at every pause
    ASSERT_EQ(env.prompter.texts().size(), 1);
    EXPECT_TRUE(env.prompter.texts().first().startsWith(S("下書きを保存できませんでした。")));

    env.prompter.clear();
    env.prompter.queueAnswer(Answer::Yes);
    EXPECT_FALSE(base.draft.mayClose(typed));
    EXPECT_EQ(env.prompter.texts().size(), 2); // the question, then why it failed
    // Discarding still closes.
    env.prompter.queueAnswer(Answer::No);
    EXPECT_TRUE(base.draft.mayClose(typed));
}
