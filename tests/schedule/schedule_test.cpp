/*
 * Tests the forum patrol schedule: stepping dates across calendar edges, advancing each forum's
 * row in forum.dat after a patrol, saving and reloading the schedule dialog's choice, and planning
 * a month of coming patrols. ScheduleEnv keeps every file in the program directory and fixes the
 * clock at 10:00 on a chosen day. Each test therefore writes forum.dat and forum.sch first, sets
 * today, calls the code under test and compares the files byte for byte. A forum.dat row holds
 * code, name, schedule code, last date and next date, and forum.sch holds monthly day flags. An
 * empty CODE.sch file left beside them changes how that monthly forum advances.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

#include "support/print_qstring.h"

#include "app/app_context.h"
#include "platform/paths.h"
#include "schedule/forum_schedule.h"
#include "schedule/next_patrol_date.h"
#include "schedule/patrol_calendar.h"
#include "schedule/patrol_schedule.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

namespace
{

struct ScheduleEnv : TestEnv {
    QString pd(const QString &name) const { return JoinPath(programDir(), name); }
    // Fixes the clock at 10:00:00 of the given day; the schedule code reads today from ctx.clock.
    void setToday(int y, int m, int d) { clock.set(QDateTime(QDate(y, m, d), QTime(10, 0, 0))); }
    void forums(const QStringList &rows)
    {
        // AnsiLines gives the byte form of the rows, so forumDat() can be compared with AnsiLines
        // of the expected rows.
        WriteAll(pd(QStringLiteral("forum.dat")), AnsiLines(rows));
    }
    QByteArray forumDat() const { return ReadAll(pd(QStringLiteral("forum.dat"))); }
};

// Flags are indexed by the day number itself, so days({31}) sets f[31], nothing sets index 0, and
// days({}) is all false.
MonthDayFlags days(std::initializer_list<int> list)
{
    MonthDayFlags f{};
    for (int d : list)
        f[d] = true;
    return f;
}

// Indexed 1 for Sunday to 7 for Saturday, the numbering WeekdayOf returns, so weekdays({2, 6}) is
// Monday and Friday.
WeekdayFlags weekdays(std::initializer_list<int> list)
{
    WeekdayFlags f{};
    for (int d : list)
        f[d] = true;
    return f;
}

} // namespace

TEST(NextDay, CalendarTable)
{
    // 1900 and 2100 are not leap years and 2000 is; a slash-separated date is accepted but
    // answered with dashes, while a one-digit day or an empty string gives an empty result.
    const struct {
        const char *in, *out;
    } cases[] = {
        {"2000-02-28", "2000-02-29"},
        {"2000-02-29", "2000-03-01"},
        {"1900-02-28", "1900-03-01"},
        {"2100-02-28", "2100-03-01"},
        {"2024-02-28", "2024-02-29"},
        {"2026-02-28", "2026-03-01"},
        {"1996-12-31", "1997-01-01"},
        {"1999-12-31", "2000-01-01"},
        {"1997-04-30", "1997-05-01"},
        {"1997-03-30", "1997-03-31"},
        {"1997/03/31", "1997-04-01"},
        {"1997-03-3", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextDay(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
    EXPECT_EQ(WeekdayOf(QStringLiteral("2026-12-13")), 1); // a Sunday
    EXPECT_EQ(WeekdayOf(QStringLiteral("1997-03-29")), 7); // a Saturday
}

TEST(NextPatrolDate, Walks)
{
    // 1997-03-26 is a Wednesday, 1997-03-28 a Friday.
    const WeekdayFlags monFri = weekdays({2, 6});
    // The start date is returned as it is when its own weekday is flagged, else the first later
    // flagged day; with no flags the walk gives an empty string.
    EXPECT_EQ(FirstFlaggedWeekday(QStringLiteral("1997-03-26"), monFri),
              QStringLiteral("1997-03-28"));
    EXPECT_EQ(FirstFlaggedWeekday(QStringLiteral("1997-03-29"), monFri),
              QStringLiteral("1997-03-31"));
    EXPECT_EQ(FirstFlaggedWeekday(QStringLiteral("1997-03-28"), monFri),
              QStringLiteral("1997-03-28"));
    EXPECT_EQ(FirstFlaggedWeekday(QStringLiteral("1997-03-28"), WeekdayFlags{}), QString());

    // A month too short for the flagged day is skipped: from 1 April, day 31 passes over 30-day
    // April to 31 May.
    const struct {
        const char *start;
        MonthDayFlags flags;
        const char *next;
    } monthly[] = {
        {"1997-04-01", days({31}), "1997-05-31"}, {"1997-02-01", days({30}), "1997-03-30"},
        {"2100-02-01", days({29}), "2100-03-29"}, // no 29 February in 2100
        {"2000-02-01", days({29}), "2000-02-29"}, {"1997-12-20", days({1, 15}), "1998-01-01"},
        {"1997-04-01", MonthDayFlags{}, ""}, // a line without any day ends the walk at once
    };
    for (const auto &c : monthly)
        EXPECT_EQ(FirstFlaggedMonthDay(QLatin1String(c.start), c.flags), QLatin1String(c.next))
            << c.start;
}

// Every advanced row gets today as its last date and is written back with all fields quoted,
// schedule codes included.
TEST(ForumSchedule, AdvanceAfterPatrol)
{
    ScheduleEnv env;
    // Like -130 below for weekdays 1 and 7 (2 + 128), -68 carries the bits of weekdays 2 and 6, 4
    // + 64, which are Monday and Friday; 256 rows take their days from forum.sch.
    env.forums({QStringLiteral("\"DAY\",\"Daily\",1,\"none\",\"none\""),
                QStringLiteral("\"WEEK\",\"Weekly\",-68,\"1997-03-21\",\"1997-03-28\""),
                QStringLiteral("\"MON\",\"Monthly\",256,\"none\",\"1997-03-31\""),
                QStringLiteral("\"NONE\",\"Off\",\"always\",\"none\",\"\""),
                QStringLiteral("\"EMPTY\",\"No days\",256,\"none\",\"1997-03-31\"")});
    WriteAll(
        env.pd(QStringLiteral("forum.sch")),
        AnsiLines({MonthlyDaysLine(QStringLiteral("MON"), QStringLiteral("Monthly"), days({31})),
                   MonthlyDaysLine(QStringLiteral("EMPTY"), QStringLiteral("No days"), {})}));
    // On Friday 28 March WEEK moves to Monday 31, MON (day 31) to 31 March, and DAY keeps 28
    // March. NONE and EMPTY have no day to find, so they get none.
    env.setToday(1997, 3, 28); // a Friday
    for (const char *code : {"DAY", "WEEK", "MON", "NONE", "EMPTY"})
        EXPECT_TRUE(AdvanceForumSchedule(env.ctx, QLatin1String(code))) << code;
    EXPECT_EQ(
        env.forumDat(),
        AnsiLines({QStringLiteral("\"DAY\",\"Daily\",\"1\",\"1997-03-28\",\"1997-03-28\""),
                   QStringLiteral("\"WEEK\",\"Weekly\",\"-68\",\"1997-03-28\",\"1997-03-31\""),
                   QStringLiteral("\"MON\",\"Monthly\",\"256\",\"1997-03-28\",\"1997-03-31\""),
                   QStringLiteral("\"NONE\",\"Off\",\"always\",\"1997-03-28\",\"none\""),
                   QStringLiteral("\"EMPTY\",\"No days\",\"256\",\"1997-03-28\",\"none\"")}));

    // Day 31 only, patrolled on 31 March: the next 31st is in May.
    env.setToday(1997, 3, 31);
    // With junkaionce at 1, DAY's next date becomes the day after, 1 April, where above it stayed
    // on today; MON, patrolled on its own 31st, passes 30-day April for 31 May.
    env.ctx.settings.junkaionce = 1;
    EXPECT_TRUE(AdvanceForumSchedule(env.ctx, QStringLiteral("MON")));
    EXPECT_TRUE(AdvanceForumSchedule(env.ctx, QStringLiteral("DAY")));
    QList<ForumScheduleRow> rows;
    ASSERT_TRUE(ReadForumScheduleRows(env.ctx, rows));
    // Rows come back in forum.dat order: index 0 is DAY, index 2 is MON.
    EXPECT_EQ(rows[2].nextDate, QStringLiteral("1997-05-31"));
    EXPECT_EQ(rows[0].nextDate, QStringLiteral("1997-04-01"));

    // While the leftover per-forum file exists, a monthly forum keeps its next date.
    WriteAll(env.pd(QStringLiteral("MON.sch")), QByteArray());
    env.setToday(1997, 5, 31);
    EXPECT_TRUE(AdvanceForumSchedule(env.ctx, QStringLiteral("MON")));
    ReadForumScheduleRows(env.ctx, rows);
    EXPECT_EQ(rows[2].nextDate, QStringLiteral("1997-05-31"));
    // The last date still moves to today while the next date is held.
    EXPECT_EQ(rows[2].lastDate, QStringLiteral("1997-05-31"));

    // A code that differs only in case matches no row, so the advance fails.
    EXPECT_FALSE(AdvanceForumSchedule(env.ctx, QStringLiteral("mon"))) << "codes match exactly";
    // None of these advances shows a message, the failed one included.
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST(ForumSchedule, DialogSaves)
{
    ScheduleEnv env;
    env.setToday(1997, 3, 26); // a Wednesday
    // A's name is Forum "A, written with a doubled quote. forum.sch holds two stale A lines around
    // B's line, and A.sch is a leftover per-forum file.
    env.forums({QStringLiteral("\"A\",\"Forum \"\"A\",0,\"none\",\"none\""),
                QStringLiteral("\"B\",\"Forum B\",0,\"none\",\"none\"")});
    WriteAll(env.pd(QStringLiteral("forum.sch")),
             AnsiLines({MonthlyDaysLine(QStringLiteral("A"), QStringLiteral("old"), days({1})),
                        MonthlyDaysLine(QStringLiteral("B"), QStringLiteral("Forum B"), days({2})),
                        MonthlyDaysLine(QStringLiteral("A"), QStringLiteral("older"), days({3}))}));
    WriteAll(env.pd(QStringLiteral("A.sch")), QByteArray());
    bool savedOnce = false;

    // Two steps, Sunday and Saturday: code -130, next date that Saturday.
    ShownSchedule s;
    // ScheduleForums lists forums in forum.dat order, so B is second.
    EXPECT_EQ(ScheduleForums(env.ctx).at(1),
              (ForumRef{QStringLiteral("B"), QStringLiteral("Forum B")}));
    // Showing a forum makes its code and name the dialog's current forum; code 0 shows as no
    // access method.
    ASSERT_TRUE(
        ShowForumItem(env.ctx, ForumRef{QStringLiteral("A"), QStringLiteral("Forum A")}, s));
    EXPECT_EQ(env.ctx.dialog.CurrentForumCode, QStringLiteral("A"));
    EXPECT_EQ(env.ctx.dialog.CurrentForumName, QStringLiteral("Forum A"));
    EXPECT_EQ(s.method, AccessMethod::None);
    s.method = AccessMethod::TwoStep;
    s.kind = DayKind::Weekly;
    s.weekdays = weekdays({1, 7});
    // From Wednesday 26 March with Sunday and Saturday flagged, the first flagged day is Saturday
    // 29.
    s.nextDate = DialogNextDate(s, env.ctx.clock.today());
    EXPECT_EQ(s.nextDate, QStringLiteral("1997-03-29"));
    // The first successful save sets savedOnce and deletes A.sch. It writes the name passed to
    // ShowForumItem, not the one read from forum.dat, and leaves A's new code unquoted while B's
    // row is rewritten with "0".
    ASSERT_TRUE(SaveShownSchedule(env.ctx, s, savedOnce));
    EXPECT_TRUE(savedOnce);
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("A.sch"))));
    EXPECT_EQ(env.forumDat(),
              AnsiLines({QStringLiteral("\"A\",\"Forum A\",-130,\"none\",\"1997-03-29\""),
                         QStringLiteral("\"B\",\"Forum B\",\"0\",\"none\",\"none\"")}));

    // Weekly with no weekday after a save went through: refused with the message, nothing kept.
    s.weekdays = {};
    // With no weekday flagged DialogNextDate finds nothing, and because savedOnce is already true
    // the refusal is shown as a message.
    s.nextDate = DialogNextDate(s, env.ctx.clock.today());
    EXPECT_FALSE(SaveShownSchedule(env.ctx, s, savedOnce));
    EXPECT_EQ(env.prompter.texts(),
              QStringList{QStringLiteral(
                  "次回巡回日が算出出来ないので、このデータで登録を行う事ができません。")});
    EXPECT_EQ(ScheduleCodeValue(QStringLiteral("-130")), -130);

    // Monthly: exactly one forum.sch line for the forum afterwards.
    s.method = AccessMethod::OneStep;
    s.kind = DayKind::Monthly;
    s.monthDays = days({30, 31});
    // Days 30 and 31 counted from 26 March give 30 March.
    s.nextDate = DialogNextDate(s, env.ctx.clock.today());
    EXPECT_EQ(s.nextDate, QStringLiteral("1997-03-30"));
    ASSERT_TRUE(SaveShownSchedule(env.ctx, s, savedOnce));
    // Both earlier A lines are dropped and one new A line follows B's, which keeps its place.
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("forum.sch"))),
              AnsiLines({MonthlyDaysLine(QStringLiteral("B"), QStringLiteral("Forum B"), days({2})),
                         MonthlyDaysLine(QStringLiteral("A"), QStringLiteral("Forum A"),
                                         days({30, 31}))}));
    ShownSchedule back;
    ASSERT_TRUE(LoadShownSchedule(env.ctx, QStringLiteral("A"), QStringLiteral("Forum A"), back));
    EXPECT_EQ(back.kind, DayKind::Monthly);
    EXPECT_EQ(back.monthDays, days({30, 31}));

    // Not patrolled: code 0 and an empty next date.
    s.method = AccessMethod::None;
    s.nextDate = DialogNextDate(s, env.ctx.clock.today());
    ASSERT_TRUE(SaveShownSchedule(env.ctx, s, savedOnce));
    QList<ForumScheduleRow> rows;
    ReadForumScheduleRows(env.ctx, rows);
    // A forum that is not patrolled is stored with code 0 and reads back with an empty next date.
    EXPECT_EQ(rows[0].scheduleCode, QStringLiteral("0"));
    EXPECT_EQ(rows[0].nextDate, QString());

    // A forum that is not in the table.
    env.prompter.clear();
    // Only the code changes, to one missing from forum.dat, so the save finds no row and says so.
    s.code = QStringLiteral("GONE");
    EXPECT_FALSE(SaveShownSchedule(env.ctx, s, savedOnce));
    EXPECT_EQ(env.prompter.texts(),
              QStringList{QStringLiteral("更新先のフォーラム情報が存在しません。")});
}

TEST(ForumSchedule, FirstRefusalIsSilentAndListsAreFixed)
{
    ScheduleEnv env;
    bool savedOnce = false;
    ShownSchedule s;
    s.code = QStringLiteral("A");
    s.method = AccessMethod::OneStep;
    s.kind = DayKind::Monthly;
    // A monthly schedule with no days is refused here without a message, and savedOnce stays
    // false; the message above appeared only after a save had gone through.
    EXPECT_FALSE(SaveShownSchedule(env.ctx, s, savedOnce));
    EXPECT_TRUE(env.prompter.records.isEmpty());
    EXPECT_FALSE(savedOnce);

    // A missing forum.dat and one with no rows each fail with their own message, shown in that
    // order.
    EXPECT_FALSE(CheckScheduleForums(env.ctx));
    env.forums({});
    EXPECT_FALSE(CheckScheduleForums(env.ctx));
    EXPECT_EQ(
        env.prompter.texts(),
        (QStringList{
            QStringLiteral(
                "フォーラム登録が完了していません。フォーラム登録画面に移らせていただきます。"),
            QStringLiteral("登録フォーラム情報が０件です。お節介にもフォーラム登録画面に移らせてい"
                           "ただきます。")}));

    // List items count from 0: item 0 is day 1, item 30 is day 31, and weekday item 6 is Saturday,
    // one below its weekday number.
    EXPECT_EQ(MonthDayListItems().at(0), QStringLiteral("毎月１日"));
    EXPECT_EQ(MonthDayListItems().at(30), QStringLiteral("毎月３１日"));
    EXPECT_EQ(WeekdayListItems().at(6), QStringLiteral("毎週土曜日"));
    // IsForumDue(next date, today) holds on an exact match only; a later date or none is not due.
    EXPECT_TRUE(IsForumDue(QStringLiteral("2026-12-13"), QStringLiteral("2026-12-13")));
    EXPECT_FALSE(IsForumDue(QStringLiteral("2026-12-14"), QStringLiteral("2026-12-13")));
    EXPECT_FALSE(IsForumDue(QStringLiteral("none"), QStringLiteral("2026-12-13")));
}

TEST(PatrolSchedule, LinesAndRemoval)
{
    ScheduleEnv env;
    // A name holding a comma keeps the flags in place.
    MonthlyDays md;
    // The name a,b contains a comma, yet it parses back with day 5 intact.
    ASSERT_TRUE(ParseMonthlyDaysLine(
        MonthlyDaysLine(QStringLiteral("X"), QStringLiteral("a,b"), days({5})), md));
    EXPECT_EQ(md.name, QStringLiteral("a,b"));
    EXPECT_EQ(md.days, days({5}));
    EXPECT_FALSE(ParseMonthlyDaysLine(QStringLiteral("X,name,1,0"), md));

    // No file: nothing happens, nothing is shown.
    EXPECT_TRUE(RemoveMonthlyDays(env.ctx, QStringLiteral("X")));
    EXPECT_FALSE(FileExists(env.pd(QStringLiteral("forum.sch"))));
    // No line for the code: the file unchanged.
    const QByteArray one =
        AnsiLines({MonthlyDaysLine(QStringLiteral("Y"), QStringLiteral("y"), days({1}))});
    WriteAll(env.pd(QStringLiteral("forum.sch")), one);
    EXPECT_TRUE(RemoveMonthlyDays(env.ctx, QStringLiteral("X")));
    EXPECT_EQ(ReadAll(env.pd(QStringLiteral("forum.sch"))), one);
    EXPECT_TRUE(env.prompter.records.isEmpty());
}

TEST(PatrolCalendar, PlansTheDaysThatPatrolsWouldAdvanceThrough)
{
    ScheduleEnv env;
    // OFF has code 0 and NEVER has none for its date, so neither is ever planned. LATER's 4 is the
    // Monday bit, 1 << 2, first due on Monday 7 April.
    env.forums({QStringLiteral("\"DAY\",\"Daily\",1,\"none\",\"1997-03-10\""),
                QStringLiteral("\"WEEK\",\"Mon+Fri\",-68,\"none\",\"1997-03-14\""),
                QStringLiteral("\"MON\",\"Monthly\",256,\"none\",\"1997-03-15\""),
                QStringLiteral("\"OFF\",\"Off\",0,\"none\",\"1997-03-12\""),
                QStringLiteral("\"NEVER\",\"No date\",1,\"none\",\"none\""),
                QStringLiteral("\"LEFT\",\"Leftover\",256,\"none\",\"1997-03-20\""),
                QStringLiteral("\"LATER\",\"Later\",4,\"none\",\"1997-04-07\"")});
    WriteAll(
        env.pd(QStringLiteral("forum.sch")),
        AnsiLines(
            {MonthlyDaysLine(QStringLiteral("MON"), QStringLiteral("Monthly"), days({1, 15, 31})),
             MonthlyDaysLine(QStringLiteral("LEFT"), QStringLiteral("Leftover"), days({20, 25}))}));
    // LEFT.sch makes LEFT keep its 20 March date, so it is planned on the 20th but not on the
    // 25th.
    WriteAll(env.pd(QStringLiteral("LEFT.sch")), QByteArray());
    env.setToday(1997, 3, 12); // a Wednesday; DAY's date has passed: it is due today

    const PatrolMonth march = PlanPatrolMonth(env.ctx, 1997, 3);
    auto codesOn = [](const PatrolMonth &plan, int day) {
        QStringList codes;
        // Each day's forums come in forum.dat order.
        for (const PlannedForum &f : plan.days.value(day))
            codes.append(f.forum.code);
        return codes.join(QLatin1Char(' '));
    };
    // DAY's date, 10 March, has passed, so it starts on today, which is also the next patrol.
    EXPECT_EQ(march.nextPatrol, QDate(1997, 3, 12));
    EXPECT_FALSE(march.days.contains(11)) << "the past is not planned";
    EXPECT_EQ(codesOn(march, 12), S("DAY"));
    EXPECT_EQ(codesOn(march, 14), S("DAY WEEK"));
    EXPECT_EQ(codesOn(march, 15), S("DAY MON"));
    EXPECT_EQ(codesOn(march, 17), S("DAY WEEK"));
    EXPECT_EQ(codesOn(march, 20), S("DAY LEFT"));
    EXPECT_EQ(codesOn(march, 25), S("DAY")) << "a leftover schedule file holds its forum";
    EXPECT_EQ(codesOn(march, 31), S("DAY WEEK MON"));
    // Days 12 to 31 each hold DAY, giving 20 planned days.
    EXPECT_EQ(march.days.size(), 20);
    EXPECT_TRUE(march.days.value(14).at(1).twoStep);
    // Each forum appears as (code)name, separated by 、, and a two-step forum is marked ［２段階］.
    EXPECT_EQ(PlannedForumsText(march.days.value(14)), S("(DAY)Daily、(WEEK)Mon+Fri［２段階］"));

    const PatrolMonth april = PlanPatrolMonth(env.ctx, 1997, 4);
    EXPECT_EQ(codesOn(april, 1), S("DAY MON"));
    EXPECT_EQ(codesOn(april, 4), S("DAY WEEK"));
    EXPECT_EQ(codesOn(april, 7), S("DAY WEEK LATER"));
    EXPECT_EQ(codesOn(april, 14), S("DAY WEEK LATER"));
    EXPECT_EQ(april.nextPatrol, QDate(1997, 3, 12)) << "the next patrol wherever it falls";

    // The plan is the patrol's own arithmetic: patrolling WEEK and MON on each planned day moves
    // their next date to the following planned day.
    for (const char *code : {"WEEK", "MON"}) {
        // QMap keys run upward, so this collects the forum's planned dates in order through March
        // and April.
        QList<QDate> planned;
        for (const PatrolMonth &plan : {march, april})
            for (auto it = plan.days.cbegin(); it != plan.days.cend(); ++it)
                if (codesOn(plan, it.key()).contains(QLatin1String(code)))
                    planned.append(QDate(plan.year, plan.month, it.key()));
        // On each planned date but the last, a patrol must move the next date to the following
        // planned date; MON patrolled on 31 March, for example, must reach 1 April.
        for (qsizetype i = 0; i + 1 < planned.size(); ++i) {
            env.setToday(planned[i].year(), planned[i].month(), planned[i].day());
            ASSERT_TRUE(AdvanceForumSchedule(env.ctx, QLatin1String(code)));
            QList<ForumScheduleRow> rows;
            ReadForumScheduleRows(env.ctx, rows);
            const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const auto &r) {
                return r.code == QLatin1String(code);
            });
            EXPECT_EQ(row->nextDate, planned[i + 1].toString(QStringLiteral("yyyy-MM-dd")))
                << code << " patrolled on " << planned[i].toString(Qt::ISODate).toStdString();
        }
    }

    // No table: nothing planned, no next patrol.
    QFile::remove(env.pd(QStringLiteral("forum.dat")));
    // Without forum.dat, nothing is planned and nextPatrol is an invalid QDate.
    const PatrolMonth none = PlanPatrolMonth(env.ctx, 1997, 3);
    EXPECT_TRUE(none.days.isEmpty());
    EXPECT_FALSE(none.nextPatrol.isValid());
}
