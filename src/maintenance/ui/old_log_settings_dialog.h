/*
 * Declares the patrol-settings dialog. It owns its OldLogSettings model by value and hands it out
 * read-only through model(), so a caller can read the settings once the dialog has closed.
 */
#pragma once

#include "app/ui/nuv_dialog.h"
#include "maintenance/old_log_settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace nuv
{

// envjunkaisetting "巡回設定": the patrol options and the handling of old logs.
class EnvjunkaisettingDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit EnvjunkaisettingDialog(AppContext &ctx, QWidget *parent = nullptr);
    const OldLogSettings &model() const { return m_model; }

private:
    void showModel();

    // The widget pointers below stay null until the constructor creates them as children.
    OldLogSettings m_model;
    QCheckBox *m_once = nullptr, *m_firstMonth = nullptr, *m_logMove = nullptr;
    QCheckBox *m_now = nullptr, *m_compress = nullptr;
    QGroupBox *m_pastLog = nullptr, *m_target = nullptr, *m_names = nullptr;
    QComboBox *m_year = nullptr, *m_month = nullptr;
    QRadioButton *m_move = nullptr, *m_delete = nullptr, *m_copy = nullptr;
    QRadioButton *m_runMonth = nullptr, *m_logMonth = nullptr;
    QLineEdit *m_dir = nullptr;
};

} // namespace nuv
