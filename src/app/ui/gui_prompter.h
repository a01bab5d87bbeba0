#pragma once

#include "platform/prompter.h"

namespace nuv
{

// The desktop's message and input boxes: QMessageBox and QInputDialog over the active window.
class GuiPrompter : public Prompter
{
public:
    Answer message(const QString &text, Icon icon, Buttons buttons, const QString &title) override;
    QString input(const QString &prompt, const QString &title, const QString &defaultText,
                  bool *ok) override;
};

} // namespace nuv
