#pragma once

#include <QString>

#include <array>

namespace nuv
{

// Calendar arithmetic on the date texts yyyy-mm-dd that the program compares as plain text.

// The date text of the following day. The year is read from characters 1-4, the month from
// 6-7 and the day from the last two characters, so "1997/03/30" is accepted too. A text
// shorter than 10 characters gives empty text. Gregorian leap years.
QString NextDay(const QString &date);

// Days in a month of the Gregorian calendar; 0 for a month outside 1..12.
int MonthLength(int year, int month);

// Weekday of a date text: 1 = Sunday ... 7 = Saturday; 0 when the text is no valid date.
int WeekdayOf(const QString &date);
// Day of the month of a date text (its last two characters); 0 when there is none.
int DayOfMonthOf(const QString &date);

// Weekdays and days of the month as flags: index 1..7 (1 = Sunday) and 1..31; index 0 unused.
using WeekdayFlags = std::array<bool, 8>;
using MonthDayFlags = std::array<bool, 32>;

// The first date from start on (start included) whose weekday is flagged; empty text when no
// weekday is flagged or start is no date.
QString FirstFlaggedWeekday(const QString &start, const WeekdayFlags &weekdays);
// The first date from start on whose day of the month is flagged (a flagged 31 is found only in
// a month that has one); empty text when no day is flagged or start is no date, so that a hand-
// edited line without any day can never make the walk run forever.
QString FirstFlaggedMonthDay(const QString &start, const MonthDayFlags &days);

// The kind of day rule in the magnitude of a schedule code.
enum class DayRule { None, Daily, Weekly, Monthly };
DayRule DayRuleOf(int scheduleCode);
// The weekdays whose bits (2^1 = Sunday ... 2^7 = Saturday) are set in a weekly code.
WeekdayFlags WeekdaysOf(int scheduleCode);
// The weekly code of a set of weekdays: the sum of 2^k over the flagged weekdays k.
int WeeklyCode(const WeekdayFlags &weekdays);

// The first patrol day after `day` that a rule gives, as a patrol on that day would set it:
// daily the following day, weekly the first flagged weekday after it, monthly the first day
// flagged in `monthDays` after it. Empty text for no rule, no flagged day, or no date.
QString PatrolDayAfter(const QString &day, int scheduleCode, const MonthDayFlags &monthDays);

// A forum is due on a day when its next patrol date, compared as text, is not after that day.
// "none" is never due (letters sort after digits). Whether a due forum is patrolled at all
// depends on its schedule code (0 goes nowhere).
bool IsForumDue(const QString &nextDate, const QString &today);

} // namespace nuv
