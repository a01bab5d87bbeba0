#pragma once

#include "app/ui/nuv_dialog.h"
#include "schedule/start_time_choice.h"

class QComboBox;
class QLabel;
class QTimer;

namespace nuv
{

// starttime "起動時刻設定": the date and time at which the prepared patrol starts by itself.
class StarttimeDialog : public NuvDialog
{
    Q_OBJECT
public:
    StarttimeDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
    const StartTimeChoice &model() const { return m_model; }
    std::optional<QDateTime> formResult() const { return m_model.chosen; }

public Q_SLOTS:
    void tick(); // timstart

private:
    StartTimeChoice m_model;
    QLabel *m_date = nullptr, *m_time = nullptr;
    QComboBox *m_dates = nullptr, *m_times = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace nuv
