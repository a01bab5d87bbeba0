#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "app/forms.h"

#include "schedule/patrol_calendar.h"
#include "schedule/timed_start.h"

namespace nuv
{

struct AppContext;

// scheduleshow "巡回カレンダーの参照" without its widgets: a month view from which a date not
// after the input date is chosen.
class CalendarChoice
{
public:
    // latest: the last day that may be chosen, shown first; an invalid date is today.
    CalendarChoice(AppContext &ctx, const QDate &latest);

    // Draws the latest day's month with that day selected.
    void open();

    MonthGrid grid;      // grdcal, rows 1..6
    QString caption;     // lblcal
    int selectedDay = 0; // the remembered day; 0 when none
    int selectedRow = 0; // its cell (row 0 when none)
    int selectedColumn = 0;

    void previousMonth();  // swpastmonth "前月(&P)"
    void followingMonth(); // swfuturemonth "翌月(&F)"
    // A click in the grid: a cell with a day selects it, an empty one forgets the selection.
    void pick(int row, int column);
    // swscheduleend "指定(&S)": true (and `chosen` set) when the day may be chosen; otherwise
    // the refusal was shown and the calendar stays.
    bool accept();
    // swschedulehelp "取消(&C)": nothing chosen.
    void cancel() { chosen.reset(); }

    std::optional<QDate> chosen;

    // The patrols the schedule plans in the month shown, redrawn with it.
    PatrolMonth patrols;
    // A cell's text: the day, with a mark when a patrol is planned that day.
    QString dayText(int day) const;
    // The planned patrols of the month shown, one line per day ("15日(火) (ryori)料理").
    QStringList patrolLines() const;
    // The line under the calendar that names the next patrol day.
    QString nextPatrolText() const;

private:
    void draw(int year, int month);

    AppContext &m_ctx;
    QDate m_latest;
};

template <> struct FormIo<Form::scheduleshow> {
    using Input = QDate;  // the last day that may be chosen
    using Result = QDate; // the day chosen
    static QDate standalone(AppContext &ctx);
};

} // namespace nuv
