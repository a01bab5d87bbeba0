#pragma once

#include "app/ui/nuv_dialog.h"
#include "forumlog/log_registration.h"

namespace nuv
{

class TextList;

// forumsetting "ログの登録": log files chosen by the user are registered and filed.
class ForumsettingDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit ForumsettingDialog(AppContext &ctx, QWidget *parent = nullptr);
    const LogRegistration &model() const { return m_model; }

private:
    LogRegistration m_model;
    TextList *m_logs = nullptr;
};

} // namespace nuv
