/*
 * Does day arithmetic directly on yyyy-mm-dd texts, using QDate only to check a date and find its
 * weekday. NextDay, and the flag searches built on walk, find the next calendar day and the first
 * flagged weekday or day of the month. DayRuleOf, WeekdaysOf and WeeklyCode decode and encode the
 * integer schedule code. PatrolDayAfter joins the two to give the next patrol day.
 */
#include "schedule/next_patrol_date.h"

#include <QDate>

#include <cstdlib>

#include "platform/quoted_fields.h"

namespace nuv
{

namespace
{

bool isLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

QString dateText(int y, int mo, int d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(mo, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'));
}

// Fields are read by position, so any separator works. An impossible date such as month 13 yields
// an invalid QDate.
QDate toDate(const QString &date)
{
    if (date.size() < 10)
        return {};
    const int y = int(LeadingInteger(QStringView(date).left(4)));
    const int mo = int(LeadingInteger(QStringView(date).mid(5, 2)));
    const int d = int(LeadingInteger(QStringView(date).right(2)));
    return QDate(y, mo, d);
}

// Walks forward from start with NextDay until accept() holds. Every flagged weekday or day of
// the month comes round within a few months; the bound only guards against texts that are no
// dates at all.
template <typename Accept> QString walk(const QString &start, Accept accept)
{
    QString d = start;
    for (int i = 0; i < 1000 && !d.isEmpty(); ++i) {
        if (accept(d))
            return d;
        d = NextDay(d);
    }
    return {};
}

} // namespace

int MonthLength(int year, int month)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    default:
        return 0;
    }
}

// Rolls over only at the month end, so "1999-12-31" gives "2000-01-01" and "2000-02-28" gives
// "2000-02-29".
QString NextDay(const QString &date)
{
    if (date.size() < 10)
        return {};
    int y = int(LeadingInteger(QStringView(date).left(4)));
    int mo = int(LeadingInteger(QStringView(date).mid(5, 2)));
    int d = int(LeadingInteger(QStringView(date).right(2))) + 1;
    if (d > MonthLength(y, mo)) {
        d = 1;
        ++mo;
        if (mo > 12) {
            mo = 1;
            ++y;
        }
    }
    return dateText(y, mo, d);
}

int WeekdayOf(const QString &date)
{
    const QDate q = toDate(date);
    if (!q.isValid())
        return 0;
    // Qt's 7 (Sunday) becomes 1, 1 (Monday) becomes 2, and 6 (Saturday) becomes 7.
    return q.dayOfWeek() % 7 + 1; // Qt: 1 = Monday ... 7 = Sunday
}

int DayOfMonthOf(const QString &date)
{
    if (date.size() < 2)
        return 0;
    return int(LeadingInteger(QStringView(date).right(2)));
}

QString FirstFlaggedWeekday(const QString &start, const WeekdayFlags &weekdays)
{
    bool any = false;
    for (int k = 1; k <= 7; ++k)
        any = any || weekdays[k];
    // These checks come first, so walk is never started for a day that cannot come.
    if (!any || !toDate(start).isValid())
        return {};
    return walk(start, [&](const QString &d) { return weekdays[WeekdayOf(d)]; });
}

QString FirstFlaggedMonthDay(const QString &start, const MonthDayFlags &days)
{
    bool any = false;
    for (int k = 1; k <= 31; ++k)
        any = any || days[k];
    if (!any || !toDate(start).isValid())
        return {};
    return walk(start, [&](const QString &d) {
        const int day = DayOfMonthOf(d);
        // A flagged 31 is passed over in shorter months. From "2001-02-01" with only 31 flagged,
        // the walk ends on "2001-03-31".
        return day >= 1 && day <= 31 && days[day];
    });
}

// Odd magnitudes are daily whatever other bits are set, even magnitudes below 256 are weekly, and
// 256 or more is monthly. For example, 3 is daily, 130 is weekly (Sunday and Saturday), and 256 is
// monthly.
DayRule DayRuleOf(int scheduleCode)
{
    const int m = std::abs(scheduleCode);
    if (m == 0)
        return DayRule::None;
    if (m % 2 == 1)
        return DayRule::Daily;
    return m < 256 ? DayRule::Weekly : DayRule::Monthly;
}

WeekdayFlags WeekdaysOf(int scheduleCode)
{
    const int m = std::abs(scheduleCode);
    WeekdayFlags flags{};
    for (int k = 1; k <= 7; ++k)
        flags[k] = (m & (1 << k)) != 0;
    return flags;
}

int WeeklyCode(const WeekdayFlags &weekdays)
{
    int code = 0;
    for (int k = 1; k <= 7; ++k) {
        if (weekdays[k])
            code += 1 << k;
    }
    return code;
}

// Plain text comparison works because both sides are zero-padded yyyy-mm-dd, so "2001-03-05" <=
// "2001-03-10". An empty next date sorts first and counts as due.
bool IsForumDue(const QString &nextDate, const QString &today)
{
    return nextDate <= today;
}

QString PatrolDayAfter(const QString &day, int scheduleCode, const MonthDayFlags &monthDays)
{
    if (!toDate(day).isValid())
        return {};
    // The search starts the day after, so day itself is never returned: a weekly Monday rule on a
    // Monday gives the next Monday.
    const QString next = NextDay(day);
    switch (DayRuleOf(scheduleCode)) {
    case DayRule::None:
        return {};
    case DayRule::Daily:
        return next;
    case DayRule::Weekly:
        return FirstFlaggedWeekday(next, WeekdaysOf(scheduleCode));
    case DayRule::Monthly:
        return FirstFlaggedMonthDay(next, monthDays);
    }
    return {};
}

} // namespace nuv
