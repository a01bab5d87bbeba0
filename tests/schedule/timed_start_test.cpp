/*
 * Tests the timed-start helpers: arithmetic on yyyy-MM-dd and hh:mm:ss strings, the five-minute
 * start slots and start dates, accepting a chosen start time against TestEnv's fixed clock, and
 * the calendar picker's month grid. Refusals are read back through TestEnv's prompter.
 */
#include <gtest/gtest.h>

#include "support/print_qstring.h"

#include "app/app_context.h"
#include "schedule/timed_start.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

TEST(TimedStart, Arithmetic)
{
    // Counts calendar days from the second date to the first: 1 March less 28 February is 1 in
    // 1997 and 2 in leap 1996.
    EXPECT_EQ(DaysBetween(QStringLiteral("1997-03-01"), QStringLiteral("1997-02-28")), 1);
    EXPECT_EQ(DaysBetween(QStringLiteral("1996-03-01"), QStringLiteral("1996-02-28")), 2);
    EXPECT_EQ(DaysBetween(QStringLiteral("2000-01-01"), QStringLiteral("1999-12-31")), 1);
    EXPECT_EQ(DaysBetween(QStringLiteral("1997-03-01"), QStringLiteral("1997-03-01")), 0);
    // Subtracts the second time from the first: 10:05:00 - 10:02:30 is 150 seconds, and an earlier
    // first time gives a negative count.
    EXPECT_EQ(SecondsBetween(QStringLiteral("10:05:00"), QStringLiteral("10:02:30")), 150);
    EXPECT_EQ(SecondsBetween(QStringLiteral("08:00:00"), QStringLiteral("10:00:01")), -7201);
    EXPECT_EQ(ClockText(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(ClockText(86399), QStringLiteral("23:59:59"));
    EXPECT_EQ(ClockText(3723), QStringLiteral("01:02:03"));

    const QList<QTime> times = StartTimes();
    // 288 is 24 hours times twelve five-minute slots, so the last is 23:55:00.
    ASSERT_EQ(times.size(), 288);
    EXPECT_EQ(StartTimeText(times.last()), QStringLiteral("23:55:00"));
    // This returns the index of the first slot strictly later, compared in whole seconds:
    // 10:05:00.700 counts as 10:05:00, so 10:10 follows. Past 23:55 it gives -1.
    EXPECT_EQ(times.at(FirstStartTimeAfter(QTime(10, 2, 30))), QTime(10, 5));
    EXPECT_EQ(times.at(FirstStartTimeAfter(QTime(10, 5, 0, 700))), QTime(10, 10))
        << "compared to the second";
    EXPECT_EQ(FirstStartTimeAfter(QTime(23, 57)), -1);
    QStringList days;
    for (const QDate &d : StartDates(QDate(2024, 2, 27)))
        days << StartDateText(d);
    EXPECT_EQ(days, (QStringList{QStringLiteral("2024-02-27"), QStringLiteral("2024-02-28"),
                                 QStringLiteral("2024-02-29"), QStringLiteral("2024-03-01")}));

    // The patrol starts in the first second after the target time.
    const QString today = QStringLiteral("2026-12-13");
    // The target is reached only once now is at least one second past it; an earlier target date
    // is reached whatever the clock says.
    EXPECT_FALSE(
        StartTimeReached(today, QStringLiteral("10:05:00"), today, QStringLiteral("10:05:00")));
    EXPECT_TRUE(
        StartTimeReached(today, QStringLiteral("10:05:00"), today, QStringLiteral("10:05:01")));
    EXPECT_TRUE(StartTimeReached(QStringLiteral("2026-12-12"), QStringLiteral("23:00:00"), today,
                                 QStringLiteral("00:00:00")));
    // Two days ahead at an earlier clock time: one whole day and the rest.
    EXPECT_EQ(CountdownText(QStringLiteral("2026-12-15"), QStringLiteral("08:00:00"), today,
                            QStringLiteral("10:00:00")),
              QStringLiteral("1日 22:00:00"));
    // From 13 December 10:00 to 15 December 08:00 is 46 hours, shown as 1日 22:00:00; under a day
    // no day count is printed.
    EXPECT_EQ(CountdownText(today, QStringLiteral("10:05:00"), today, QStringLiteral("10:02:30")),
              QStringLiteral("00:02:30"));
}

TEST(TimedStart, StartChoice)
{
    TestEnv env; // 2026-12-13 10:00:00
    EXPECT_FALSE(AcceptStartTime(env.ctx, QDate(2026, 12, 13), QTime()));
    EXPECT_FALSE(AcceptStartTime(env.ctx, QDate(), QTime(10, 5)));
    EXPECT_FALSE(AcceptStartTime(env.ctx, QDate(2026, 12, 12), QTime(23, 55)));
    EXPECT_FALSE(AcceptStartTime(env.ctx, QDate(2026, 12, 13), QTime(9, 59, 59)));
    // Each of the four refusals shows the same message.
    EXPECT_EQ(env.prompter.texts(), QStringList(4, QStringLiteral("未来日付しか許されません。")));
    env.prompter.clear();
    EXPECT_EQ(AcceptStartTime(env.ctx, QDate(2026, 12, 13), QTime(10, 0)),
              QDateTime(QDate(2026, 12, 13), QTime(10, 0)))
        << "the very second is still to come";
    EXPECT_EQ(AcceptStartTime(env.ctx, QDate(2026, 12, 13), QTime(10, 5)),
              QDateTime(QDate(2026, 12, 13), QTime(10, 5)));
    EXPECT_TRUE(env.prompter.texts().isEmpty());
}

TEST(Calendar, MonthGridAndChoice)
{
    // March 1997 begins on a Saturday and has 31 days: rows 1 to 6 are used.
    const MonthGrid g = BuildMonthGrid(1997, 3, 1997, 3, 30);
    // Column 0 is Sunday, row 0 is unused, and a 0 cell lies outside the month.
    EXPECT_EQ(g.cells[1][6], 1);
    EXPECT_EQ(g.cells[1][5], 0);
    EXPECT_EQ(g.cells[2][0], 2);
    EXPECT_EQ(g.cells[6][0], 30);
    EXPECT_EQ(g.cells[6][1], 31);
    // When the shown month holds the latest allowed day, that day, 30, is selected; other months
    // select day 1.
    EXPECT_EQ(g.cells[g.selectedRow][g.selectedColumn], 30);
    const MonthGrid feb = BuildMonthGrid(1996, 2, 1997, 3, 30);
    EXPECT_EQ(feb.cells[feb.selectedRow][feb.selectedColumn], 1);
    // 1 February 1996 is a Thursday in row 1, so day 29 lies four rows below, in column 4.
    EXPECT_EQ(feb.cells[5][4], 29); // leap February: 1996-02-29 was a Thursday
    EXPECT_EQ(CalendarCaption(1997, 3), QStringLiteral(" 1997年 3月"));

    int y = 1997, m = 1;
    // Year and month change in place, wrapping across the year.
    PreviousMonth(y, m);
    EXPECT_EQ(y * 100 + m, 199612);
    FollowingMonth(y, m);
    FollowingMonth(y, m);
    EXPECT_EQ(y * 100 + m, 199702);

    TestEnv env;
    const QDate latest(1997, 3, 30);
    // A day after the latest allowed date and a day of 0 are each refused with their own message;
    // the latest day itself is returned.
    EXPECT_FALSE(AcceptCalendarDate(env.ctx, 1997, 4, 1, latest));
    EXPECT_FALSE(AcceptCalendarDate(env.ctx, 1997, 3, 0, latest));
    EXPECT_EQ(env.prompter.texts(), (QStringList{QStringLiteral("未来日付の指定はできません。"),
                                                 QStringLiteral("日付が指定されていません")}));
    EXPECT_EQ(AcceptCalendarDate(env.ctx, 1997, 3, 30, latest), latest);
}
