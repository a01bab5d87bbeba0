/*
 * Declares the communication settings dialog, whose access and reject share the m_waiting and
 * m_cancelled flags, and the password change dialog; each holds its model by value.
 */
#pragma once

#include "app/ui/nuv_dialog.h"
#include "profile/account.h"

class QCheckBox;
class QLineEdit;

namespace nuv
{

// envcomprof "通信環境設定": what to send, and the account session.
class EnvcomprofDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit EnvcomprofDialog(AppContext &ctx, QWidget *parent = nullptr);

private:
    void access();

    AccountSession m_model;
    QCheckBox *m_profile = nullptr;
    QCheckBox *m_password = nullptr;
    // True only while access runs the session; it turns reject into a cancel request.
    bool m_waiting = false;
    bool m_cancelled = false;

protected:
    void reject() override;
};

// passwordchg "パスワードの変更".
class PasswordchgDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit PasswordchgDialog(AppContext &ctx, QWidget *parent = nullptr);

private:
    PasswordChange m_model;
    QLineEdit *m_userId = nullptr;
    QLineEdit *m_password = nullptr;
};

} // namespace nuv
