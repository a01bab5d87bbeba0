/*
 * Builds a month's patrol plan for the calendar from forum.dat. Each forum starts at its stored
 * next date, and PatrolDayAfter repeats a patrol's advance until the month ends. PlannedForumsText
 * turns one day's list into caption text.
 */
#include "schedule/patrol_calendar.h"

#include <QStringList>

#include "app/app_context.h"
#include "platform/paths.h"
#include "registry/forum_table.h"
#include "schedule/next_patrol_date.h"
#include "schedule/patrol_schedule.h"

namespace nuv
{
namespace
{

QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dateOf(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

} // namespace

PatrolMonth PlanPatrolMonth(const AppContext &ctx, int year, int month)
{
    PatrolMonth plan;
    plan.year = year;
    plan.month = month;
    ForumTable table;
    if (!table.load(ctx))
        return plan;

    const QDate first(year, month, 1);
    // An invalid year or month leaves last invalid, so the walk below places no day.
    const QDate last = first.isValid() ? first.addDays(first.daysInMonth() - 1) : QDate();
    const QString today = ctx.clock.today();
    const QDate todayDate = dateOf(today);
    for (const ForumEntry &row : table.rows) {
        const int rule = row.scheduleValue();
        QDate day = dateOf(row.nextDate);
        if (rule == 0 || !day.isValid())
            continue;
        // A next date that has passed means the forum waits for the next patrol: today.
        if (day < todayDate)
            day = todayDate;
        // With the leftover file, a monthly forum places only its start day, just as
        // AdvancedNextDate keeps the stored date.
        MonthDayFlags monthDays{};
        bool advances = true;
        if (DayRuleOf(rule) == DayRule::Monthly) {
            advances = !FileExists(LeftoverSchedulePath(ctx, row.code));
            ReadMonthlyDays(ctx, row.code, monthDays);
        }
        const PlannedForum planned{ForumRef{row.code, row.name}, rule < 0};
        // nextPatrol is the earliest start over all forums, even one that falls outside the month
        // shown.
        if (!plan.nextPatrol.isValid() || day < plan.nextPatrol)
            plan.nextPatrol = day;
        // Each step moves at least one day on, so the walk ends after the month.
        while (day.isValid() && last.isValid() && day <= last) {
            // Days before the month are stepped through but not recorded. For example, a weekly
            // Monday forum due 2001-03-26 is stepped to 2001-04-02 when April is shown.
            if (day >= first)
                plan.days[day.day()].append(planned);
            if (!advances)
                break;
            // An empty result gives an invalid date, which ends the walk.
            day = dateOf(PatrolDayAfter(dateText(day), rule, monthDays));
        }
    }
    return plan;
}

QString PlannedForumsText(const QList<PlannedForum> &forums)
{
    QStringList names;
    for (const PlannedForum &f : forums)
        names.append(f.forum.shown() + (f.twoStep ? QStringLiteral("［２段階］") : QString()));
    return names.join(QStringLiteral("、"));
}

} // namespace nuv
