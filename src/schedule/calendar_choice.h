#pragma once

#include <QString>

#include "schedule/timed_start.h"

namespace nuv
{

struct AppContext;

// scheduleshow "巡回カレンダーの参照" without its widgets: a month view from which a date not
// after the input date (DialogArgs 1..3: year, month, day) is chosen.
class CalendarChoice
{
public:
    explicit CalendarChoice(AppContext &ctx);

    // Reads the input date and draws its month with the input day selected.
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
    // swscheduleend "指定(&S)": true (DialogArgs 1..3 and StatusFlag 0) when the day may be
    // chosen; otherwise the refusal was shown and the calendar stays.
    bool accept();
    // swschedulehelp "取消(&C)": StatusFlag 1.
    void cancel();

private:
    void draw(int year, int month);

    AppContext &m_ctx;
    int m_inputYear = 0, m_inputMonth = 0, m_inputDay = 0;
};

} // namespace nuv
