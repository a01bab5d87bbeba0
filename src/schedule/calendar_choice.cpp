#include "schedule/calendar_choice.h"

#include <QDate>

#include "app/app_context.h"

namespace nuv
{

CalendarChoice::CalendarChoice(AppContext &ctx) : m_ctx(ctx)
{
}

void CalendarChoice::open()
{
    m_inputYear = m_ctx.dialog.DialogArgs[1].trimmed().toInt();
    m_inputMonth = m_ctx.dialog.DialogArgs[2].trimmed().toInt();
    m_inputDay = m_ctx.dialog.DialogArgs[3].trimmed().toInt();
    // An input that names no month shows today's month; every day up to the input stays open.
    if (m_inputMonth < 1 || m_inputMonth > 12 || m_inputYear < 1) {
        const QDate today = m_ctx.clock.now().date();
        m_inputYear = today.year();
        m_inputMonth = today.month();
        m_inputDay = today.day();
    }
    draw(m_inputYear, m_inputMonth);
}

void CalendarChoice::draw(int year, int month)
{
    grid = BuildMonthGrid(year, month, m_inputYear, m_inputMonth, m_inputDay);
    caption = CalendarCaption(year, month);
    selectedRow = grid.selectedRow;
    selectedColumn = grid.selectedColumn;
    selectedDay = selectedRow > 0 ? grid.cells[selectedRow][selectedColumn] : 0;
}

void CalendarChoice::previousMonth()
{
    int y = grid.year, m = grid.month;
    PreviousMonth(y, m);
    draw(y, m);
}

void CalendarChoice::followingMonth()
{
    int y = grid.year, m = grid.month;
    FollowingMonth(y, m);
    draw(y, m);
}

void CalendarChoice::pick(int row, int column)
{
    if (row >= 1 && row <= 6 && column >= 0 && column <= 6 && grid.cells[row][column] > 0) {
        selectedRow = row;
        selectedColumn = column;
        selectedDay = grid.cells[row][column];
    } else {
        selectedRow = selectedColumn = selectedDay = 0;
    }
}

bool CalendarChoice::accept()
{
    return AcceptCalendarDate(m_ctx, grid.year, grid.month, selectedDay, m_inputYear, m_inputMonth,
                              m_inputDay);
}

void CalendarChoice::cancel()
{
    m_ctx.dialog.StatusFlag = 1;
}

} // namespace nuv
