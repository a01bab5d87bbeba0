#pragma once

#include <QHash>

#include <functional>
#include <memory>

#include "app/forms.h"

class QWidget;

namespace nuv
{

class HelpWindow;

// The desktop program's forms: the one table from form to dialog class, and the help window.
// A form without a row here is not opened (and the menu entries that need it stay disabled).
class DesktopForms : public Forms
{
public:
    // Opens the form's dialog modally over `parent` and returns when it has closed, with the
    // dialog's result in call.result.
    using Opener = std::function<void(AppContext &ctx, QWidget *parent, FormCall &call)>;

    DesktopForms();
    ~DesktopForms() override;

    void open(AppContext &ctx, Form form, FormCall &call) override;
    bool has(Form form) const override;
    void showHelp(AppContext &ctx, int context) override;
    void closeHelp() override;

    // Replaces (or with an empty opener removes) one row; tests put stand-ins in.
    void setOpener(Form form, Opener opener);
    // The help window once help was shown; nullptr before.
    HelpWindow *helpWindow() const { return m_help.get(); }

private:
    QHash<Form, Opener> m_table;
    std::unique_ptr<HelpWindow> m_help;
};

} // namespace nuv
