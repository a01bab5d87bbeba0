// The composing menu flows through the form recorder.
#include <gtest/gtest.h>

#include "app/mail_request.h"
#include "compose/compose_flows.h"
#include "compose/post_composers.h"
#include "registry/forum_choice.h"
#include "registry/user_id_dialogs.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

// The recorder's count already includes the opening being answered, so the forum answer gives a
// forum on the first and second choice and nullopt on the third. That yields two basemake openings
// between three forum choices.
TEST(ComposeFlows, BaseNotesUntilTheForumChoiceIsCancelled)
{
    TestEnv env;
    FormRecorder forms(env.ctx);
    forms.answer<Form::FRMSET>([&](AppContext &, NoInput) -> std::optional<ForumRef> {
        if (forms.count(Form::FRMSET) == 3)
            return std::nullopt;
        return ForumRef{S("FCOMP"), S("コンピュータ")};
    });
    // basemake gets an empty answer, so each of its openings is only recorded and the flow goes
    // back to the forum choice.
    forms.on(Form::basemake, {});
    ComposeBaseNotes(env.ctx);
    EXPECT_EQ(forms.opened, (QList<Form>{Form::FRMSET, Form::basemake, Form::FRMSET, Form::basemake,
                                         Form::FRMSET}));

    // Without a forum choice the loop ends at once instead of running for ever.
    TestEnv bare;
    ComposeBaseNotes(bare.ctx);
    // Ending with no forum choice shows nothing through the prompter.
    EXPECT_TRUE(bare.prompter.texts().isEmpty());
}

TEST(ComposeFlows, MailAfterTheRecipientChoice)
{
    // Both outcomes of the recipient choice run in a fresh environment each, so no recorder state
    // carries over.
    for (const bool chosen : {true, false}) {
        TestEnv env;
        FormRecorder forms(env.ctx);
        forms.answer<Form::useridsel>([chosen](AppContext &, NoInput) {
            return chosen ? std::optional(QList<UserRef>{{S("net00001"), S("さくら")},
                                                         {S("net00002"), S("ひろし")}})
                          : std::nullopt;
        });
        QStringList requests;
        forms.answer<Form::mailmake>([&](AppContext &, const MailRequest &in) {
            // Title, recipients and name are joined with '|' so one comparison checks all three
            // fields of the request.
            requests << in.title + QLatin1Char('|') + in.recipients + QLatin1Char('|') +
                            in.recipientName;
            return std::optional<Done>();
        });
        ComposeMail(env.ctx);
        // With two chosen users the recipients become "net00001 net00002 ", each id followed by
        // one space, and the name is the second user's; the title starts empty. When the choice is
        // cancelled, mailmake never opens and requests stays empty.
        EXPECT_EQ(requests, chosen ? QStringList{S("|net00001 net00002 |ひろし")} : QStringList());
    }
}

TEST(ComposeFlows, ResponsesNeedTheirChoicesAndEndWithTheForumChoice)
{
    // Without the base-note choice the flow does not start (the entry is greyed anyway).
    TestEnv env;
    FormRecorder forms(env.ctx);
    forms.answer<Form::FRMSET>([](AppContext &, NoInput) { return ForumRef{S("FCOMP"), {}}; });
    ComposeResponses(env.ctx);
    // Not even the forum choice opens, so the check for a base-note choice comes before any form.
    EXPECT_TRUE(forms.opened.isEmpty());

    // A base-note choice that gives nothing to answer goes back to the forum choice.
    forms.answer<Form::FRMSET>([&](AppContext &, NoInput) -> std::optional<ForumRef> {
        // Here the second forum choice cancels, which ends the flow.
        if (forms.count(Form::FRMSET) == 2)
            return std::nullopt;
        return ForumRef{S("FCOMP"), {}};
    });
    forms.answer<Form::baseselmk>(
        [](AppContext &, NoInput) { return std::optional<BaseNoteChoice>(); });
    // resmake must never open, because the base-note choice returns an empty result.
    forms.on(Form::resmake, nullptr);
    ComposeResponses(env.ctx);
    EXPECT_EQ(forms.opened, (QList<Form>{Form::FRMSET, Form::baseselmk, Form::FRMSET}));
}
