#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

#include <QString>
#include <QStringList>

#include "app/forms.h"

namespace nuv
{

struct AppContext;

// Number of NextDay steps from start to target (start not after target); 0 when start is not
// before target or either text is no date.
qint64 DaysBetween(const QString &target, const QString &start);

// first - second in seconds for two times hh:mm:ss (negative when first is earlier).
int SecondsBetween(const QString &first, const QString &second);

// hh:mm:ss for 0 <= seconds < 86400 (other values are taken modulo one day).
QString ClockText(int seconds);

// ---- starttime ----

// The four days of cmbdate: today and the three following days.
QList<QDate> StartDates(const QDate &today);
// The 288 times of cmbtime: 00:00:00 to 23:55:00 in steps of five minutes.
QList<QTime> StartTimes();
// How cmbdate and cmbtime show them ("2026-12-13", "10:05:00").
QString StartDateText(const QDate &date);
QString StartTimeText(const QTime &time);
// Index of the time shown at opening: the first one later than now (to the second); -1 after
// 23:55:00.
int FirstStartTimeAfter(const QTime &now);
// "決定(&S)": no day or time chosen (invalid), a date before today, or today with a time before
// now, is refused with "未来日付しか許されません。" (nothing). Otherwise the start.
std::optional<QDateTime> AcceptStartTime(AppContext &ctx, const QDate &date, const QTime &time);

// ---- junkaisleep ----

// junkaisleep waits for a start. Its caller starttime stands below the patrol, so its types live
// here.
template <> struct FormIo<Form::junkaisleep> {
    using Input = QDateTime; // the start, to the second
    using Result = Done;     // given when the time came (not when woken)
    // A start one day ahead of now.
    static Input standalone(AppContext &ctx);
};

// True once the target has passed: the target date before today, or today with the target
// time before now. The patrol therefore starts in the first second after the target time.
bool StartTimeReached(const QString &targetDate, const QString &targetTime, const QString &today,
                      const QString &now);
// The text of lbllasttime: ClockText of the seconds left in the day, preceded by the whole
// days left and "日 " when there is at least one.
QString CountdownText(const QString &targetDate, const QString &targetTime, const QString &today,
                      const QString &now);

// ---- scheduleshow ----

// One month of the calendar grid: rows 1..6 of 7 columns (0 = Sunday), 0 for an empty cell.
struct MonthGrid {
    int year = 0;
    int month = 0;
    int cells[7][7] = {}; // [row][column]; row 0 is the header row and stays 0
    int selectedRow = 0;
    int selectedColumn = 0;
};

// The header row of grdcal: "日曜" ... "土曜".
QStringList CalendarHeaderItems();
// The caption of lblcal: year and month each with one leading sign position (" 1997年 3月").
QString CalendarCaption(int year, int month);
// Draws a month; the selected cell is the input day when the month is the input month, day 1
// otherwise.
MonthGrid BuildMonthGrid(int year, int month, int inputYear, int inputMonth, int inputDay);
// The month before and after (December of the previous year before January, and so on).
void PreviousMonth(int &year, int &month);
void FollowingMonth(int &year, int &month);
// "指定(&S)" on a day of the month shown: day 0 (no cell) is refused with
// "日付が指定されていません", a date after `latest` with "未来日付の指定はできません。"; otherwise
// the date.
std::optional<QDate> AcceptCalendarDate(AppContext &ctx, int year, int month, int day,
                                        const QDate &latest);

} // namespace nuv
