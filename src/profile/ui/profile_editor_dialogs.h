/*
 * Declares the profile editor dialog, which keeps one input and one publish checkbox per field
 * indexed by field, and the self-introduction editor dialog.
 */
#pragma once

#include <array>

#include "app/ui/nuv_dialog.h"
#include "profile/profile_editor.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace nuv
{

// envprof "プロフィールの変更".
class EnvprofDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit EnvprofDialog(AppContext &ctx, QWidget *parent = nullptr);

private:
    void takeInput();

    ProfileEditor m_model;
    // Value-initialized to nullptr; the sex slot of m_fields stays null since that row has radio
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

} // namespace nuv
