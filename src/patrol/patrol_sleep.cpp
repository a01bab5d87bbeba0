/*
 * Counts down to a timed patrol start: the constructor keeps a valid start as date and time texts,
 * open() resets the flags and sets the first countdown, each tick() compares those texts with the
 * clock's, and after Start, startPatrol() launches the terminal.
 */
#include "patrol/patrol_sleep.h"

#include "app/app_context.h"
#include "patrol/session.h"
#include "schedule/timed_start.h"

namespace nuv
{

PatrolSleep::PatrolSleep(AppContext &ctx, const QDateTime &start) : m_ctx(ctx)
{
    if (start.isValid()) {
        m_date = StartDateText(start.date());
        m_time = StartTimeText(start.time());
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
    // Once Start has been given, ticks only wait, so Start comes at most once per open().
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
    return true;
}

} // namespace nuv
