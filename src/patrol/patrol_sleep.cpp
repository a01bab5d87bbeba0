#include "patrol/patrol_sleep.h"

#include "app/app_context.h"
#include "patrol/session.h"
#include "schedule/timed_start.h"

namespace nuv
{

PatrolSleep::PatrolSleep(AppContext &ctx, const QDateTime &start) : m_ctx(ctx)
{
    // The countdown compares texts in the clock's own forms.
    if (start.isValid()) {
        m_date = start.date().toString(QStringLiteral("yyyy-MM-dd"));
        m_time = start.time().toString(QStringLiteral("HH:mm:ss"));
    }
}

void PatrolSleep::open()
{
    m_woken = false;
    started = false;
    countdown = CountdownText(m_date, m_time, m_ctx.clock.today(), m_ctx.clock.timeText());
}

PatrolSleep::Step PatrolSleep::tick()
{
    if (started)
        return Step::Waiting;
    // Without a target there is nothing to wait for: the window closes and nothing starts.
    if (m_woken || m_date.isEmpty() || m_time.isEmpty())
        return Step::Woken;
    const QString today = m_ctx.clock.today();
    const QString now = m_ctx.clock.timeText();
    if (StartTimeReached(m_date, m_time, today, now)) {
        started = true;
        return Step::Start;
    }
    countdown = CountdownText(m_date, m_time, today, now);
    return Step::Waiting;
}

bool PatrolSleep::startPatrol()
{
    if (!StartTerminal(m_ctx)) {
        ShowTerminalStartFailure(m_ctx);
        return false;
    }
    terminalStarted = Done{};
    return true;
}

FormIo<Form::junkaisleep>::Input FormIo<Form::junkaisleep>::standalone(AppContext &ctx)
{
    const QDateTime now = ctx.clock.now();
    const QTime time = now.time();
    return QDateTime(now.date().addDays(1), QTime(time.hour(), time.minute(), time.second()));
}

} // namespace nuv
