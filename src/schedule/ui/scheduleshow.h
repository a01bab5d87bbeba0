#pragma once

#include "app/ui/nuv_dialog.h"
#include "schedule/calendar_choice.h"

class QLabel;
class QTableWidget;

namespace nuv
{

// scheduleshow "巡回カレンダーの参照": picks a date not after the one it was opened with.
class ScheduleshowDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit ScheduleshowDialog(AppContext &ctx, QWidget *parent = nullptr);
    const CalendarChoice &model() const { return m_model; }

private:
    void showMonth();
    void acceptDate();

    CalendarChoice m_model;
    QLabel *m_caption = nullptr;
    QTableWidget *m_grid = nullptr;
    bool m_showing = false;
};

} // namespace nuv
