/*
 * Asks whether to stop after an unexpected error; only a yes ends the run, by throwing ProgramEnd
 * through endProgram.
 */
#include "app/fatal_error.h"

#include "app/app_context.h"
#include "app/app_messages.h"

namespace nuv
{

void FatalErrorPrompt(AppContext &ctx)
{
    if (Ask(ctx, kFatalErrorQuestion) != Answer::Yes) {
        Tell(ctx, kStopAdvice);
        return;
    }
    ctx.prompter.tell(QStringLiteral("トラブル報告として、タロポまで報告することをお勧めします。"),
                      Icon::Exclamation, kTitleRecommendation);
    // The help viewer is closed first because nothing after endProgram runs.
    ctx.forms().closeHelp();
    ctx.endProgram(1);
}

} // namespace nuv
