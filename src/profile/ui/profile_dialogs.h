/*
 * Declares the profile and account dialogs. Each owns its model by value and keeps raw pointers to
 * the widgets it reads back, which are created as children of the dialog.
 */
#pragma once

#include <array>

#include "app/ui/nuv_dialog.h"
#include "profile/account.h"
#include "profile/profile_editor.h"
#include "profile/profile_viewer.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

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
    // m_waiting is true only while access runs the session, and reject then sets m_cancelled
    // instead of closing.
    bool m_waiting = false;
    bool m_cancelled = false;

protected:
    void reject() override;
};

// envprof "プロフィールの変更".
class EnvprofDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit EnvprofDialog(AppContext &ctx, QWidget *parent = nullptr);

private:
    void takeInput();

    ProfileEditor m_model;
    // Value-initialized to nullptr; the sex slot of m_fields stays null because that row has radio
    // buttons.
    std::array<QLineEdit *, ProfileFieldCount> m_fields{};
    std::array<QCheckBox *, ProfileFieldCount> m_shown{};
    QRadioButton *m_male = nullptr, *m_female = nullptr, *m_other = nullptr;
};

// selfprofedit "自己紹介の編集".
class SelfprofeditDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit SelfprofeditDialog(AppContext &ctx, QWidget *parent = nullptr);

private:
    SelfIntroEditor m_model;
    QPlainTextEdit *m_text = nullptr;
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

// profileshow "プロフィールの参照".
class ProfileshowDialog : public NuvDialog
{
    Q_OBJECT
public:
    ProfileshowDialog(AppContext &ctx, const UserRef &user, QWidget *parent = nullptr);
    // The profile view has one outcome, so this returns Done{} however the dialog ends.
    std::optional<Done> formResult() const { return Done{}; }

private:
    // Built from the user passed to the constructor, before any widget reads it.
    ProfileViewer m_model;
};

} // namespace nuv
