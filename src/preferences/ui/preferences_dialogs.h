/*
 * Declares three settings dialogs built on NuvDialog: log, posting and system. Each holds its own
 * preferences value next to raw pointers to the widgets that show it. Every pointer starts null
 * and every array starts with null entries, so a widget is there only after the dialog has built
 * it.
 */
#pragma once

#include <array>

#include "app/ui/nuv_dialog.h"
#include "preferences/preferences.h"

// Forward declarations are enough here because the dialogs keep only pointers to these widgets.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSlider;

namespace nuv
{

// envirnmentfrm "ログ動作環境".
class EnvirnmentfrmDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit EnvirnmentfrmDialog(AppContext &ctx, QWidget *parent = nullptr);

private:
    void showModel();
    void takeInput();

    LogPreferences m_model;
    QCheckBox *m_memory = nullptr, *m_editorOnOverflow = nullptr;
    // Four line check boxes, paired by index with the four combo boxes in m_left.
    std::array<QCheckBox *, 4> m_lines{};
    std::array<QComboBox *, 4> m_left{};
    // The number of combo boxes follows LogPreferences::kStringLists, so a change to that constant
    // resizes this array with it.
    std::array<QComboBox *, LogPreferences::kStringLists> m_strings{};
    QLabel *m_editor = nullptr, *m_resLabel = nullptr, *m_priorityLabel = nullptr;
    QLineEdit *m_maxLength = nullptr;
    QSlider *m_res = nullptr, *m_priority = nullptr;
};

// editenvironment "発言動作環境".
class EditenvironmentDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit EditenvironmentDialog(AppContext &ctx, QWidget *parent = nullptr);

private:
    void showModel();

    PostPreferences m_model;
    QCheckBox *m_delete = nullptr, *m_header = nullptr, *m_footer = nullptr;
    QCheckBox *m_reflow = nullptr, *m_advertise = nullptr;
    std::array<QCheckBox *, 4> m_busters{};
    QComboBox *m_resHead = nullptr, *m_mailHead = nullptr;
    // Three radio buttons form one group of footer choices; m_footerText holds the footer's own
    // text.
    std::array<QRadioButton *, 3> m_footers{};
    QPlainTextEdit *m_footerText = nullptr;
    QSlider *m_width = nullptr;
    QLabel *m_widthLabel = nullptr;
};

// systemenvironment "システム動作環境".
class SystemenvironmentDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit SystemenvironmentDialog(AppContext &ctx, QWidget *parent = nullptr);

private:
    void showSample();

    SystemPreferences m_model;
    QComboBox *m_family = nullptr, *m_size = nullptr;
    QLineEdit *m_sample = nullptr;
    QRadioButton *m_middle = nullptr, *m_past = nullptr;
};

} // namespace nuv
