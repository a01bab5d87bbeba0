/*
 * Shows shared message and question boxes by passing their text, icon, buttons and title to the
 * context's prompter.
 */
#include "app/message.h"

#include "app/app_context.h"

namespace nuv
{

void Tell(AppContext &ctx, const Message &message)
{
    ctx.prompter.tell(message.text, message.icon, message.title);
}

Answer Ask(AppContext &ctx, const Question &question)
{
    return ctx.prompter.message(question.text, question.icon, question.buttons, question.title);
}

} // namespace nuv
