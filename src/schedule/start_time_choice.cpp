#include "schedule/start_time_choice.h"

#include "app/app_context.h"
#include "app/forms.h"
#include "app/sleep_form.h"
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
    OpenForm<Form::junkaisleep>(m_ctx,
                                QDateTime(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")),
                                          QTime::fromString(time, QStringLiteral("HH:mm:ss"))));
    return true;
}

} // namespace nuv
