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
    ScheduleshowDialog(AppContext &ctx, const QDate &latest, QWidget *parent = nullptr);
    const CalendarChoice &model() const { return m_model; }
    std::optional<QDate> formResult() const { return m_model.chosen; }

private:
    void showMonth();
    void acceptDate();

    CalendarChoice m_model;
    QLabel *m_caption = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_nextPatrol = nullptr;
    class TextList *m_patrols = nullptr;
};

} // namespace nuv
