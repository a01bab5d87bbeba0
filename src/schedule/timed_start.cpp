/*
 * Date and time helpers for three scheduling windows: the start-time lists and their check, the
 * sleeping window's countdown, and the calendar's month grid and month steps. The countdown works
 * on date texts yyyy-MM-dd and time texts hh:mm:ss, read at fixed character positions, so the
 * texts must keep that layout.
 */
#include "schedule/timed_start.h"

#include <QDate>

#include "app/app_context.h"
#include "app/number_text.h"
#include "app/titles.h"
#include "platform/quoted_fields.h"
#include "schedule/next_patrol_date.h"

namespace nuv
{

namespace
{

QDate parseDate(const QString &date)
{
    // A text shorter than yyyy-MM-dd gives a null date, which DaysBetween treats as no date. Year,
    // month and day are read from characters 0-3, 5-6 and the last two.
    if (date.size() < 10)
        return {};
    return QDate(int(LeadingInteger(QStringView(date).left(4))),
                 int(LeadingInteger(QStringView(date).mid(5, 2))),
                 int(LeadingInteger(QStringView(date).right(2))));
}

int part(const QString &time, int from)
{
    // Two digits starting at `from`: 0 for hours, 3 for minutes, 6 for seconds.
    return int(LeadingInteger(QStringView(time).mid(from, 2)));
}

} // namespace

qint64 DaysBetween(const QString &target, const QString &start)
{
    const QDate t = parseDate(target);
    const QDate s = parseDate(start);
    if (!t.isValid() || !s.isValid())
        return 0;
    const qint64 n = s.daysTo(t);
    // A negative count is clamped to 0, so a target day already past gives no whole days.
    return n > 0 ? n : 0;
}

int SecondsBetween(const QString &first, const QString &second)
{
    // Each field is subtracted separately and may go negative. For example, 10:05:00 minus
    // 09:59:30 gives 3600 - 3240 - 30 = 330.
    return (part(first, 0) - part(second, 0)) * 3600 + (part(first, 3) - part(second, 3)) * 60 +
           (part(first, 6) - part(second, 6));
}

QString ClockText(int seconds)
{
    // In C++ the remainder keeps the sign, so -30 stays -30 here and becomes 86370 (23:59:30)
    // after the correction.
    int s = seconds % 86400;
    if (s < 0)
        s += 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QList<QDate> StartDates(const QDate &today)
{
    QList<QDate> days{today};
    // Each day is built from the previous one, so QDate handles month and year ends.
    for (int i = 0; i < 3; ++i)
        days.append(days.last().addDays(1));
    return days;
}

QList<QTime> StartTimes()
{
    QList<QTime> times;
    // Steps of 300 seconds from 0 up to 86100 give 288 times, all within one day.
    for (int s = 0; s < 86400; s += 300)
        times.append(QTime(0, 0).addSecs(s));
    return times;
}

QString StartDateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString StartTimeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

namespace
{

// The clock's time as the lists compare it: to the second.
QTime ToTheSecond(const QTime &t)
{
    return QTime(t.hour(), t.minute(), t.second());
}

} // namespace

int FirstStartTimeAfter(const QTime &now)
{
    const QList<QTime> times = StartTimes();
    // Dropping milliseconds means a time such as 10:05:00.400 does not count as later than
    // 10:05:00, so 10:10:00 is chosen.
    const QTime n = ToTheSecond(now);
    for (int i = 0; i < times.size(); ++i) {
        if (times.at(i) > n)
            return i;
    }
    return -1;
}

std::optional<QDateTime> AcceptStartTime(AppContext &ctx, const QDate &date, const QTime &time)
{
    const QDateTime now = ctx.clock.now();
    const QDate today = now.date();
    // Only an earlier time is refused, so a time equal to now, to the second, is accepted.
    if (!date.isValid() || !time.isValid() || date < today ||
        (date == today && ToTheSecond(time) < ToTheSecond(now.time()))) {
        ctx.prompter.tell(QStringLiteral("未来日付しか許されません。"), Icon::Information,
                          kTitleExplanation);
        return std::nullopt;
    }
    return QDateTime(date, ToTheSecond(time));
}

FormIo<Form::junkaisleep>::Input FormIo<Form::junkaisleep>::standalone(AppContext &ctx)
{
    const QDateTime now = ctx.clock.now();
    // Milliseconds are dropped so this start compares to the second, like the chosen ones.
    return QDateTime(now.date().addDays(1), ToTheSecond(now.time()));
}

bool StartTimeReached(const QString &targetDate, const QString &targetTime, const QString &today,
                      const QString &now)
{
    // Plain text comparison works because zero-padded fixed-width texts sort like the dates and
    // times they show. A target of 10:05:00 is not reached at 10:05:00, but it is at 10:05:01.
    return targetDate < today || (targetDate == today && targetTime < now);
}

QString CountdownText(const QString &targetDate, const QString &targetTime, const QString &today,
                      const QString &now)
{
    // Whole days times 86400 plus the signed time difference. A target of 10:00:00 tomorrow with
    // now at 11:00:00 gives 86400 - 3600 = 82800, so d is 0 and the text is 23:00:00.
    const qint64 s = DaysBetween(targetDate, today) * 86400 + SecondsBetween(targetTime, now);
    const qint64 d = s / 86400;
    const QString clock = ClockText(int(s - d * 86400));
    return d > 0 ? NumText(d) + QStringLiteral("日 ") + clock : clock;
}

QStringList CalendarHeaderItems()
{
    return {QStringLiteral("日曜"), QStringLiteral("月曜"), QStringLiteral("火曜"),
            QStringLiteral("水曜"), QStringLiteral("木曜"), QStringLiteral("金曜"),
            QStringLiteral("土曜")};
}

QString CalendarCaption(int year, int month)
{
    return SignedNumberText(year) + QStringLiteral("年") + SignedNumberText(month) +
           QStringLiteral("月");
}

MonthGrid BuildMonthGrid(int year, int month, int inputYear, int inputMonth, int inputDay)
{
    MonthGrid g;
    g.year = year;
    g.month = month;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return g;
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so % 7 puts Sunday in column 0.
    int column = first.dayOfWeek() % 7; // 0 = Sunday
    // Row 0 holds the header, so days start in row 1.
    int row = 1;
    // Outside the input month the selection falls on day 1.
    const int wanted = (year == inputYear && month == inputMonth) ? inputDay : 1;
    const int length = MonthLength(year, month);
    // The row bound keeps the day cells within rows 1 to 6.
    for (int day = 1; day <= length && row <= 6; ++day) {
        g.cells[row][column] = day;
        if (day == wanted) {
            g.selectedRow = row;
            g.selectedColumn = column;
        }
        if (++column > 6) {
            column = 0;
            ++row;
        }
    }
    return g;
}

void PreviousMonth(int &year, int &month)
{
    if (--month < 1) {
        month = 12;
        --year;
    }
}

void FollowingMonth(int &year, int &month)
{
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

std::optional<QDate> AcceptCalendarDate(AppContext &ctx, int year, int month, int day,
                                        const QDate &latest)
{
    // 0 is what an empty cell holds in MonthGrid.
    if (day <= 0) {
        ctx.prompter.tell(QStringLiteral("日付が指定されていません"), Icon::Information,
                          kTitlePointOut);
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (date > latest) {
        ctx.prompter.tell(QStringLiteral("未来日付の指定はできません。"), Icon::Information,
                          kTitlePointOut);
        return std::nullopt;
    }
    return date;
}

} // namespace nuv
