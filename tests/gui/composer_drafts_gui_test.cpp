// A response being written survives Esc (kept on the user's word) and a kill (kept as typed),
// and comes back in the composer opened on the same note.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "app/response_request.h"
#include "compose/compose_messages.h"
#include "compose/drafts.h"
#include "compose/ui/post_composers_dialogs.h"
#include "desktop/ui/form_table.h"
#include "gui_support.h"

namespace nuv
{
namespace
{

using namespace nuv::test;

void Type(QWidget *box, const QString &text)
{
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(box, &typed);
}

void PressEscape(QWidget *dialog)
{
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog, &esc);
}

QString DraftFileText(const AppContext &ctx)
{
    const QStringList files = FindFiles(DraftDirectory(ctx), QStringLiteral("*"));
    return files.size() == 1
               ? QString::fromUtf8(ReadAll(JoinPath(DraftDirectory(ctx), files.first())))
               : QString();
}

TEST(ComposerDraftsGui, AResponseSurvivesEscapeAndAKill)
{
    App();
    TestEnv env;
    env.ctx.settings.header = 0;
    DesktopForms forms;
    env.ctx.setForms(&forms);
    ResponseRequest request;
    request.forumText = S("コンピュータ(FCOMP)");
    request.forumCode = QStringLiteral("FCOMP");
    request.noteNumber = 12;
    request.noteTitle = S("質問");

    // Esc with text typed: the question, kept.
    env.prompter.queueAnswer(Answer::Yes);
    WhenModal(QStringLiteral("resmake"), [&](QDialog *d) {
        Type(Find<QPlainTextEdit>(d, QStringLiteral("restxt1")), S("途中まで"));
        PressEscape(d);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_FALSE(OpenForm<Form::resmake>(env.ctx, request));
    EXPECT_EQ(env.prompter.texts(), QStringList{kKeepDraft.text});

    // Taken up again; what is typed next reaches the file a moment later, and the window
    // then goes without any close of its own, as in a kill.
    env.prompter.clear();
    env.prompter.queueAnswer(Answer::Yes);
    WhenModal(QStringLiteral("resmake"), [&](QDialog *d) {
        auto *box = Find<QPlainTextEdit>(d, QStringLiteral("restxt1"));
        EXPECT_EQ(box->toPlainText(), S("途中まで"));
        Type(box, S("、続き"));
        QElapsedTimer waited;
        waited.start();
        while (!DraftFileText(env.ctx).endsWith(S("途中まで、続き")) && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        d->done(QDialog::Rejected);
    });
    OpenForm<Form::resmake>(env.ctx, request);
    EXPECT_EQ(env.prompter.texts(), QStringList{kTakeUpDraft.text});

    // The next opening offers it; discarding it at the close leaves no draft.
    env.prompter.clear();
    env.prompter.queueAnswer(Answer::Yes);
    env.prompter.queueAnswer(Answer::No);
    WhenModal(QStringLiteral("resmake"), [&](QDialog *d) {
        EXPECT_EQ(Find<QPlainTextEdit>(d, QStringLiteral("restxt1"))->toPlainText(),
                  S("途中まで、続き"));
        Click(d, "swrescan");
        EXPECT_FALSE(d->isVisible());
    });
    OpenForm<Form::resmake>(env.ctx, request);
    EXPECT_EQ(env.prompter.texts(), (QStringList{kTakeUpDraft.text, kKeepDraft.text}));
    EXPECT_TRUE(FindFiles(DraftDirectory(env.ctx), QStringLiteral("*")).isEmpty());
    env.ctx.setForms(nullptr);
}

// The message answered is offered to quote, within the line width; without one the composer
// looks as it always did.
TEST(ComposerDraftsGui, TheResponseComposerOffersToQuoteTheMessageAnswered)
{
    App();
    TestEnv env;
    env.ctx.settings.header = 0;
    env.ctx.settings.limitline = 12;
    ResponseRequest request;
    request.forumCode = QStringLiteral("FCOMP");
    request.noteNumber = 12;
    {
        ResmakeDialog plain(env.ctx, request);
        EXPECT_FALSE(Find<QPushButton>(&plain, QStringLiteral("swquote")));
    }
    request.quote = S("ごはんを炊きました。\r\n\r\nおいしい");
    ResmakeDialog d(env.ctx, request);
    auto *box = Find<QPlainTextEdit>(&d, QStringLiteral("restxt1"));
    Type(box, S("はい。"));
    Click(&d, "swquote");
    EXPECT_EQ(box->toPlainText(), S("はい。\n> ごはんを炊\n> きました。\n>\n> おいしい\n"));
    box->undo();
    EXPECT_EQ(box->toPlainText(), S("はい。"));
}

} // namespace
} // namespace nuv
