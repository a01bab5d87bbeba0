/*
 * Keeps the state of a month calendar for picking a day up to a latest date, with the patrols
 * planned in the shown month. draw() rebuilds the grid, caption, initial selection and patrol plan
 * for a year and month. open(), previousMonth() and followingMonth() all go through it, and the
 * text methods read the plan it left. pick() moves the selection and accept() asks
 * AcceptCalendarDate for the chosen date.
 */
#include "schedule/calendar_choice.h"

#include <QDate>
#include <QStringList>

#include "app/app_context.h"

namespace nuv
{

CalendarChoice::CalendarChoice(AppContext &ctx, const QDate &latest) : m_ctx(ctx), m_latest(latest)
{
    // An input that names no day shows today's month; every day up to today stays open.
    if (!m_latest.isValid())
        m_latest = ctx.clock.now().date();
}

void CalendarChoice::open()
{
    draw(m_latest.year(), m_latest.month());
}

void CalendarChoice::draw(int year, int month)
{
    grid = BuildMonthGrid(year, month, m_latest.year(), m_latest.month(), m_latest.day());
    caption = CalendarCaption(year, month);
    selectedRow = grid.selectedRow;
    selectedColumn = grid.selectedColumn;
    // Row 0 is taken as no selection, so selectedDay is 0.
    selectedDay = selectedRow > 0 ? grid.cells[selectedRow][selectedColumn] : 0;
    patrols = PlanPatrolMonth(m_ctx, year, month);
}

namespace
{

// "12月15日(火)": the weekday as the calendar's header names it ("火曜"), Sunday first.
QString dayCaption(const QDate &d)
{
    static const QStringList weekdays = CalendarHeaderItems();
    // dayOfWeek() runs from Monday 1 to Sunday 7, so % 7 makes Sunday index 0; a Tuesday gives
    // index 2, and left(1) keeps the header's first character.
    return QStringLiteral("%1月%2日(%3)")
        .arg(d.month())
        .arg(d.day())
        .arg(weekdays.at(d.dayOfWeek() % 7).left(1));
}

} // namespace

QString CalendarChoice::dayText(int day) const
{
    if (day <= 0)
        return {};
    // A day with a planned patrol is marked, as "15●"; zero or less gives empty text.
    return QString::number(day) + (patrols.days.contains(day) ? QStringLiteral("●") : QString());
}

QStringList CalendarChoice::patrolLines() const
{
    QStringList lines;
    // Each planned day gives one line: its caption, then the forums planned for it.
    for (auto it = patrols.days.cbegin(); it != patrols.days.cend(); ++it)
        lines.append(dayCaption(QDate(patrols.year, patrols.month, it.key())) + QLatin1Char(' ') +
                     PlannedForumsText(it.value()));
    return lines;
}

QString CalendarChoice::nextPatrolText() const
{
    if (!patrols.nextPatrol.isValid())
        return QStringLiteral("巡回の予定はありません");
    const QDate d = patrols.nextPatrol;
    return QStringLiteral("次の巡回: %1年").arg(d.year()) + dayCaption(d);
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
    // Only rows 1 to 6 and columns 0 to 6 holding a day count; anything else clears the selection
    // to zeros.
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
    // With nothing picked, day 0 is passed on.
    chosen = AcceptCalendarDate(m_ctx, grid.year, grid.month, selectedDay, m_latest);
    return chosen.has_value();
}

QDate FormIo<Form::scheduleshow>::standalone(AppContext &ctx)
{
    // Opened on its own, the calendar's latest open day is today.
    return ctx.clock.now().date(); // the calendar up to today
}

} // namespace nuv
