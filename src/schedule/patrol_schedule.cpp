/*
 * Reads and writes forum.sch, which holds one line per monthly forum with 31 day flags.
 * ParseMonthlyDaysLine and MonthlyDaysLine are the two directions of the line format.
 * ReadMonthlyDays takes the first matching line. RemoveMonthlyDays and AppendMonthlyDays replace a
 * forum's line when called in that order. LeftoverSchedulePath names the per-forum file whose
 * presence keeps a monthly forum on its stored date.
 */
#include "schedule/patrol_schedule.h"

#include <QStringList>

#include "app/app_context.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "registry/forum_table.h"

namespace nuv
{

QString PatrolSchedulePath(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, QStringLiteral("forum.sch"));
}

bool ParseMonthlyDaysLine(const QString &line, MonthlyDays &out)
{
    const QStringList f = line.split(QLatin1Char(','));
    if (f.size() < 33)
        return false;
    out.code = f.first();
    // Everything between the first field and the last 31 joins back with commas into the name. For
    // example, "A1,x,y," followed by 31 flags gives the name "x,y".
    out.name = f.mid(1, f.size() - 32).join(QLatin1Char(','));
    out.days = {};
    for (int k = 1; k <= 31; ++k)
        out.days[k] = f.at(f.size() - 32 + k).trimmed() == QLatin1String("1");
    return true;
}

QString MonthlyDaysLine(const QString &code, const QString &name, const MonthDayFlags &days)
{
    QString line = code + QLatin1Char(',') + name;
    for (int k = 1; k <= 31; ++k)
        line += days[k] ? QStringLiteral(",1") : QStringLiteral(",0");
    return line;
}

bool ReadMonthlyDays(const AppContext &ctx, const QString &code, MonthDayFlags &days)
{
    days = {};
    LineReader r;
    if (!r.open(PatrolSchedulePath(ctx)))
        return false;
    QString line;
    MonthlyDays md;
    while (r.readLine(line)) {
        if (ParseMonthlyDaysLine(line, md) && md.code == code) {
            days = md.days;
            return true;
        }
    }
    return false;
}

bool RemoveMonthlyDays(AppContext &ctx, const QString &code, QString *error)
{
    const QString path = PatrolSchedulePath(ctx);
    QStringList lines;
    // A failed read is treated as a missing file: nothing is written and true is returned.
    if (!ReadLines(path, lines))
        return true; // no file: nothing to remove
    QStringList kept;
    bool matched = false;
    MonthlyDays md;
    for (const QString &line : lines) {
        if (!ParseMonthlyDaysLine(line, md)) {
            // Not a schedule line; keep it as it stands rather than lose it.
            if (line.section(QLatin1Char(','), 0, 0) == code) {
                matched = true;
                continue;
            }
            kept.append(line);
            continue;
        }
        if (md.code == code) {
            matched = true;
            continue;
        }
        // Parsed lines of other forums are rebuilt from their fields, so blanks around the flags
        // disappear.
        kept.append(MonthlyDaysLine(md.code, md.name, md.days));
    }
    // Without a match the file is not rewritten.
    if (!matched)
        return true;
    return WriteLines(path, kept, error);
}

bool AppendMonthlyDays(AppContext &ctx, const QString &code, const QString &name,
                       const MonthDayFlags &days, QString *error)
{
    return AppendBytesAtomically(PatrolSchedulePath(ctx),
                                 EncodeLines({MonthlyDaysLine(code, name, days)}), error);
}

QString LeftoverSchedulePath(const AppContext &ctx, const QString &code)
{
    return JoinPath(ctx.settings.programDir, ForumFileBase(ctx, code) + QStringLiteral(".sch"));
}

} // namespace nuv
