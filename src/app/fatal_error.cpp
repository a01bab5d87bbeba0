#include "app/fatal_error.h"

#include "app/app_context.h"

namespace nuv
{

void FatalErrorPrompt(AppContext &ctx)
{
    const Answer a = ctx.prompter.message(
        QStringLiteral(
            "致命的なエラーが発生し、現状では状況を分析できません。処理を中断してもいいですか?"),
        Icon::Critical, Buttons::YesNo, QStringLiteral("NUVからの緊急通告"));
    if (a != Answer::Yes) {
        ctx.prompter.tell(
            QStringLiteral("極めて厳しい状況です。一度処理を中断することをお勧めします。"),
            Icon::Exclamation, QStringLiteral("NUVからの推奨"));
        return;
    }
    ctx.prompter.tell(QStringLiteral("トラブル報告として、タロポまで報告することをお勧めします。"),
                      Icon::Exclamation, QStringLiteral("NUVからの推奨"));
    ctx.forms().closeHelp();
    ctx.endProgram(1);
}

} // namespace nuv
