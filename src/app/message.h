#pragma once

#include <QString>

#include "platform/prompter.h"

namespace nuv
{

struct AppContext;

// A message box that more than one place shows: text, icon and title kept together, so that
// every place shows the same box.
struct Message {
    QString text;
    Icon icon = Icon::None;
    QString title;
};

// A question box that more than one place asks, with its buttons.
struct Question {
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title;
};

// Shows the message with the OK button.
void Tell(AppContext &ctx, const Message &message);
// Asks the question and gives the button chosen.
Answer Ask(AppContext &ctx, const Question &question);

} // namespace nuv
