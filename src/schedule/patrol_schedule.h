#pragma once

#include <QString>

#include "schedule/next_patrol_date.h"

namespace nuv
{

struct AppContext;

// forum.sch in the program directory: the days of the month of every forum with a monthly
// rule, one line per forum: code, name and 31 flags (1 = patrolled on that day), joined by
// single commas, no quotes, no blanks.
//
// The line is read as the code (first field), the 31 flags (the last 31 fields) and the name
// (whatever stands between them), so that a forum name that holds a comma does not shift the
// flags.
struct MonthlyDays {
    QString code;
    QString name;
    MonthDayFlags days{};
};

QString PatrolSchedulePath(const AppContext &ctx);

// Parses one line; false when it has fewer than 33 fields.
bool ParseMonthlyDaysLine(const QString &line, MonthlyDays &out);
// The line for a forum: code + "," + name + "," + the 31 flags joined by ",".
QString MonthlyDaysLine(const QString &code, const QString &name, const MonthDayFlags &days);

// The flags of the first line for the code; false (and no day flagged) when the file or the
// line is missing.
bool ReadMonthlyDays(const AppContext &ctx, const QString &code, MonthDayFlags &days);

// Removes the forum's lines from forum.sch (rewritten atomically, the other lines rebuilt).
// A forum without lines, or a missing forum.sch, changes nothing and shows nothing.
// False only when the file could not be rewritten (it then keeps its old content).
bool RemoveMonthlyDays(AppContext &ctx, const QString &code, QString *error = nullptr);

// Appends the forum's line to forum.sch (created when missing).
bool AppendMonthlyDays(AppContext &ctx, const QString &code, const QString &name,
                       const MonthDayFlags &days, QString *error = nullptr);

// The per-forum leftover of earlier versions: the forum's file base + ".sch" in the program
// directory. Nothing creates it; while it exists a monthly forum's next date is not advanced.
QString LeftoverSchedulePath(const AppContext &ctx, const QString &code);

} // namespace nuv
