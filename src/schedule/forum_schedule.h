#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "app/forum_ref.h"

#include "schedule/next_patrol_date.h"

namespace nuv
{

struct AppContext;

// One row of forum.dat as the schedule code reads it: five texts.
struct ForumScheduleRow {
    QString code;
    QString name;
    QString scheduleCode; // as stored; its numeric value is the rule
    QString lastDate;
    QString nextDate;
};

// The rows of forum.dat in file order; false when the file cannot be read.
bool ReadForumScheduleRows(const AppContext &ctx, QList<ForumScheduleRow> &rows);
// The numeric value of a stored schedule code ("always" and other words read as 0).
int ScheduleCodeValue(const QString &stored);

// Replaces the forum's row (exact code) with the given name, code (bare number) and dates
// (quoted); every row is rewritten with code and name through QuotesToSpaces. With no such row:
// "更新先のフォーラム情報が存在しません。" and forum.dat unchanged. False when no row matched or
// the file could not be rewritten.
bool SetForumSchedule(AppContext &ctx, const QString &code, const QString &name, int scheduleCode,
                      const QString &lastDate, const QString &nextDate, QString *error = nullptr);

// The next patrol date after a patrol today (the rule of the post-session step):
// 0 -> "none"; daily -> today, or tomorrow when junkaionce is 1; weekly -> the first flagged
// weekday from tomorrow on; monthly -> the first flagged day of forum.sch from tomorrow on, or
// the stored date unchanged while the forum's leftover ".sch" file exists. A monthly forum
// without a forum.sch line, or whose line flags no day, gets "none": it is not patrolled again
// until its schedule is set anew.
QString AdvancedNextDate(const AppContext &ctx, const QString &code, int scheduleCode,
                         const QString &storedNextDate);

// Records a patrol of the forum today: its row of forum.dat gets today's date as last patrol
// date and the next date above; code, name and schedule code stay. Every field is written
// back quoted. False when the forum is not in the table or forum.dat could not be rewritten
// (it then keeps its old content).
bool AdvanceForumSchedule(AppContext &ctx, const QString &code, QString *error = nullptr);

// ---- The schedule dialog (junkaisetting) without its widgets ----

enum class AccessMethod { None, OneStep, TwoStep };       // optnone, optall, optbase
enum class DayKind { NotChosen, Daily, Weekly, Monthly }; // optdaily, optweekly, optmonthly

// What the dialog shows for one forum.
struct ShownSchedule {
    QString code;
    QString name;
    AccessMethod method = AccessMethod::None;
    DayKind kind = DayKind::NotChosen;
    WeekdayFlags weekdays{};   // used when kind is Weekly
    MonthDayFlags monthDays{}; // used when kind is Monthly
    QString lastDate;          // lblpastdate
    QString nextDate;          // lblnextdate
};

// The items of lstsc: the seven weekdays, or the 31 days ("毎月１日" ... "毎月３１日").
QStringList WeekdayListItems();
QStringList MonthDayListItems();
// The forums of cmbforum, one per row of forum.dat (shown as "(" + code + ")" + name).
QList<ForumRef> ScheduleForums(const AppContext &ctx);

// The next date the dialog shows for the rule on screen, from today on (today included):
// empty for no patrol or a rule that selects no day.
QString DialogNextDate(const ShownSchedule &s, const QString &today);

// Loads a forum's row (and its forum.sch line) into what the dialog shows; the next date is
// computed anew. False when the forum is not in forum.dat.
bool LoadShownSchedule(const AppContext &ctx, const QString &code, const QString &name,
                       ShownSchedule &out);

// Shows a forum of cmbforum: it becomes the current forum and its schedule is loaded. False
// (method frame disabled) when it has no code, forum.dat is missing or the forum is not in it.
bool ShowForumItem(AppContext &ctx, const ForumRef &forum, ShownSchedule &out);

// The schedule code of the rule on screen (negative for two steps).
int ShownScheduleCode(const ShownSchedule &s);

// Saves the shown schedule: refuses a rule without a next date (with
// "次回巡回日が算出出来ないので、このデータで登録を行う事ができません。" once a save has gone
// through, silently before), writes forum.sch for a monthly rule, the row of forum.dat, and
// deletes the leftover ".sch" file. savedOnce tells whether a save went through since the
// dialog opened and is set by a save that goes through. True when saved.
bool SaveShownSchedule(AppContext &ctx, const ShownSchedule &s, bool &savedOnce);

} // namespace nuv

namespace nuv
{

// The dialog's opening check: with no forum.dat, "フォーラム登録が完了していません。..." ; with a
// forum.dat without rows, "登録フォーラム情報が０件です。..."; in both cases false (the caller
// opens the forum registration). True when there is at least one forum.
bool CheckScheduleForums(AppContext &ctx);

} // namespace nuv
