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
    dates = StartDateItems(dateNow);
    times = StartTimeItems();
    dateIndex = 0;
    timeIndex = FirstStartTimeAfter(timeNow);
}

void StartTimeChoice::tick()
{
    dateNow = m_ctx.clock.today();
    timeNow = m_ctx.clock.timeText();
}

bool StartTimeChoice::decide()
{
    tick();
    const QString date = dates.value(dateIndex);
    const QString time = times.value(timeIndex);
    if (!AcceptStartTime(m_ctx, date, time))
        return false;
    m_ctx.openForm(Form::junkaisleep);
    return true;
}

} // namespace nuv
