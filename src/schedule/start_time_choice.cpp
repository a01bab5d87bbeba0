/*
 * Prepares the start date and time of a timed patrol. open() fills the date and time lists and
 * preselects the first time after now. decide() checks the chosen pair and, if it is accepted,
 * records it and opens the sleeping window with it.
 */
#include "schedule/start_time_choice.h"

#include "app/app_context.h"
#include "app/forms.h"
#include "schedule/timed_start.h"

namespace nuv
{

StartTimeChoice::StartTimeChoice(AppContext &ctx) : m_ctx(ctx)
{
}

void StartTimeChoice::open()
{
    tick();
    const QDateTime now = m_ctx.clock.now();
    dates = StartDates(now.date());
    times = StartTimes();
    dateIndex = 0;
    // After 23:55:00 this is -1, so decide() gets an invalid QTime from value() and is refused.
    timeIndex = FirstStartTimeAfter(now.time());
}

QStringList StartTimeChoice::dateItems() const
{
    QStringList items;
    for (const QDate &d : dates)
        items.append(StartDateText(d));
    return items;
}

QStringList StartTimeChoice::timeItems() const
{
    QStringList items;
    for (const QTime &t : times)
        items.append(StartTimeText(t));
    return items;
}

void StartTimeChoice::tick()
{
    dateNow = m_ctx.clock.today();
    timeNow = m_ctx.clock.timeText();
}

bool StartTimeChoice::decide()
{
    tick();
    const auto start = AcceptStartTime(m_ctx, dates.value(dateIndex), times.value(timeIndex));
    if (!start)
        return false;
    chosen = start;
    OpenForm<Form::junkaisleep>(m_ctx, *start);
    return true;
}

} // namespace nuv
