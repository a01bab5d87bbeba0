/*
 * Declares a dialog that keeps its own ScheduleSetting in m_model, which callers read through
 * model(). Its widgets are a forum combo box, two group boxes, two sets of three radio buttons,
 * two labels and a TextList; showModel is the one private method.
 */
#pragma once

#include "app/ui/nuv_dialog.h"
#include "schedule/schedule_setting.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace nuv
{

class TextList;

// junkaisetting "巡回設定": each forum's access method and the days it is patrolled on.
class JunkaisettingDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit JunkaisettingDialog(AppContext &ctx, QWidget *parent = nullptr);
    const ScheduleSetting &model() const { return m_model; }

private:
    void showModel();

    ScheduleSetting m_model;
    QComboBox *m_forum = nullptr;
    QGroupBox *m_method = nullptr, *m_days = nullptr;
    QRadioButton *m_all = nullptr, *m_base = nullptr, *m_none = nullptr;
    QRadioButton *m_daily = nullptr, *m_weekly = nullptr, *m_monthly = nullptr;
    QLabel *m_past = nullptr, *m_next = nullptr;
    TextList *m_list = nullptr;
};

} // namespace nuv
