/*
 * Reads and rewrites the schedule columns of the forum table, and backs the schedule dialog. Rows
 * come from ForumTable through ReadForumScheduleRows. SetForumSchedule and AdvanceForumSchedule
 * rebuild every row with RecordWriter and hand the whole list to writeRows. The dialog side turns
 * a stored code into a ShownSchedule (LoadShownSchedule) and back (ShownScheduleCode), and keeps
 * monthly days in forum.sch through the patrol_schedule functions. SaveShownSchedule writes
 * forum.sch before the table row, so a failure on forum.sch leaves the table as it was.
 */
#include "schedule/forum_schedule.h"

#include <cstdlib>

#include "app/app_context.h"
#include "app/fatal_error.h"
#include "app/text_cleanup.h"
#include "app/titles.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "registry/forum_table.h"
#include "schedule/patrol_schedule.h"

namespace nuv
{

namespace
{

// Replaces the whole table at once. The lines go through AtomicFile with a second path
// (kForumTableTwin in the program directory), and only commit() decides success. On failure, error
// gets the AtomicFile message.
bool writeRows(const AppContext &ctx, const QStringList &lines, QString *error)
{
    const QString path = ForumTable::path(ctx);
    AtomicFile f(path, JoinPath(ctx.settings.programDir, kForumTableTwin));
    f.write(EncodeLines(lines));
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// Turns each decimal digit into its full-width form by offsetting from U+FF10, the full-width
// zero, so 12 gives "１２". The callers pass 1..31.
QString fullWidthNumber(int n)
{
    QString s;
    for (QChar c : QString::number(n))
        s += QChar(0xFF10 + (c.unicode() - u'0'));
    return s;
}

} // namespace

// The list is cleared first, so a failed load leaves the caller with no rows. Entries keep their
// stored text and their table order.
bool ReadForumScheduleRows(const AppContext &ctx, QList<ForumScheduleRow> &rows)
{
    rows.clear();
    ForumTable table;
    if (!table.load(ctx))
        return false;
    for (const ForumEntry &e : table.rows) {
        // A stray blank line at the end is no forum; writing it back would add a row.
        if (e.code.isEmpty() && e.name.isEmpty() && e.schedule.isEmpty() && e.lastDate.isEmpty() &&
            e.nextDate.isEmpty())
            continue;
        rows.append({e.code, e.name, e.schedule, e.lastDate, e.nextDate});
    }
    return true;
}

// Values outside 16 bits read as 0, which DayRuleOf treats as no rule. For example, "70000" gives
// 0 and "-2" stays -2.
int ScheduleCodeValue(const QString &stored)
{
    const qint64 v = LeadingInteger(stored);
    return (v < -32768 || v > 32767) ? 0 : int(v);
}

bool SetForumSchedule(AppContext &ctx, const QString &code, const QString &name, int scheduleCode,
                      const QString &lastDate, const QString &nextDate, QString *error)
{
    // The read result is not checked. An unreadable table gives no rows, which ends in the
    // no-such-forum message rather than a write.
    QList<ForumScheduleRow> rows;
    ReadForumScheduleRows(ctx, rows);
    QStringList lines;
    bool matched = false;
    for (const ForumScheduleRow &row : rows) {
        RecordWriter w;
        if (row.code == code) {
            matched = true;
            // The matched row takes the new values. The code goes through number() and the dates
            // through text(), so the code is bare and the dates are quoted, as the header states.
            w.text(QuotesToSpaces(code)).text(QuotesToSpaces(name)).number(scheduleCode);
            w.text(lastDate).text(nextDate);
        } else {
            // Other rows keep their stored code text as it stands, so a word such as "always"
            // survives the rewrite.
            w.text(QuotesToSpaces(row.code)).text(QuotesToSpaces(row.name)).text(row.scheduleCode);
            w.text(row.lastDate).text(row.nextDate);
        }
        lines.append(w.line());
    }
    // With no match nothing is written, and the file keeps every row.
    if (!matched) {
        ctx.prompter.tell(QStringLiteral("更新先のフォーラム情報が存在しません。"),
                          Icon::Information, kTitleScream);
        return false;
    }
    return writeRows(ctx, lines, error);
}

// Works from today, not from the stored next date, so a forum patrolled late moves on from the day
// it was actually patrolled.
QString AdvancedNextDate(const AppContext &ctx, const QString &code, int scheduleCode,
                         const QString &storedNextDate)
{
    const QString today = ctx.clock.today();
    const DayRule rule = DayRuleOf(scheduleCode);
    // A daily forum may be patrolled again the same day unless once a day is set.
    if (rule == DayRule::Daily && ctx.settings.junkaionce != 1)
        return today;
    MonthDayFlags days{};
    // A monthly rule reads its days from forum.sch. While the leftover .sch file exists, the
    // stored date comes back untouched.
    if (rule == DayRule::Monthly) {
        if (FileExists(LeftoverSchedulePath(ctx, code)))
            return storedNextDate;
        ReadMonthlyDays(ctx, code, days);
    }
    // PatrolDayAfter starts the day after today. For example, weekly code 4 (the Monday bit) on a
    // Monday gives the following Monday. An empty result is stored as "none", which IsForumDue
    // never treats as due.
    const QString next = PatrolDayAfter(today, scheduleCode, days);
    return next.isEmpty() ? QStringLiteral("none") : next;
}

bool AdvanceForumSchedule(AppContext &ctx, const QString &code, QString *error)
{
    QList<ForumScheduleRow> rows;
    // Unlike SetForumSchedule, a failed read puts the table path into error, and a missing forum
    // returns false without a message.
    if (!ReadForumScheduleRows(ctx, rows)) {
        if (error)
            *error = ForumTable::path(ctx);
        return false;
    }
    QStringList lines;
    bool matched = false;
    // row is a copy, so only the matched forum's dates change. Every field is written back with
    // text() as stored, without QuotesToSpaces.
    for (ForumScheduleRow row : rows) {
        if (row.code == code) {
            matched = true;
            row.nextDate =
                AdvancedNextDate(ctx, code, ScheduleCodeValue(row.scheduleCode), row.nextDate);
            row.lastDate = ctx.clock.today();
        }
        lines.append(RecordWriter()
                         .text(row.code)
                         .text(row.name)
                         .text(row.scheduleCode)
                         .text(row.lastDate)
                         .text(row.nextDate)
                         .line());
    }
    if (!matched)
        return false;
    return writeRows(ctx, lines, error);
}

// Item k stands for WeekdayFlags index k+1, with Sunday first.
QStringList WeekdayListItems()
{
    return {QStringLiteral("毎週日曜日"), QStringLiteral("毎週月曜日"),
            QStringLiteral("毎週火曜日"), QStringLiteral("毎週水曜日"),
            QStringLiteral("毎週木曜日"), QStringLiteral("毎週金曜日"),
            QStringLiteral("毎週土曜日")};
}

// Item d-1 stands for day d; for example, day 15 is "毎月１５日".
QStringList MonthDayListItems()
{
    QStringList items;
    for (int d = 1; d <= 31; ++d)
        items.append(QStringLiteral("毎月") + fullWidthNumber(d) + QStringLiteral("日"));
    return items;
}

// Every row becomes an entry in file order, including rows without a schedule.
QList<ForumRef> ScheduleForums(const AppContext &ctx)
{
    QList<ForumScheduleRow> rows;
    ReadForumScheduleRows(ctx, rows);
    QList<ForumRef> forums;
    for (const ForumScheduleRow &row : rows)
        forums.append({row.code, row.name});
    return forums;
}

// Daily shows today itself, and both flag searches include today. AdvancedNextDate, by contrast,
// starts tomorrow. A rule with no flagged day gives empty text, which SaveShownSchedule refuses.
QString DialogNextDate(const ShownSchedule &s, const QString &today)
{
    if (s.method == AccessMethod::None)
        return {};
    switch (s.kind) {
    case DayKind::Daily:
        return today;
    case DayKind::Weekly:
        return FirstFlaggedWeekday(today, s.weekdays);
    case DayKind::Monthly:
        return FirstFlaggedMonthDay(today, s.monthDays);
    case DayKind::NotChosen:
        break;
    }
    return {};
}

// Only the first row with the code is used.
bool LoadShownSchedule(const AppContext &ctx, const QString &code, const QString &name,
                       ShownSchedule &out)
{
    out = ShownSchedule{};
    out.code = code;
    out.name = name;
    QList<ForumScheduleRow> rows;
    ReadForumScheduleRows(ctx, rows);
    for (const ForumScheduleRow &row : rows) {
        if (row.code != code)
            continue;
        const int c = ScheduleCodeValue(row.scheduleCode);
        // The sign picks the method before the rule is looked at. For example, -2 gives TwoStep
        // and Weekly with Sunday flagged. A code of 0 then overrides the method to None and leaves
        // kind NotChosen.
        out.method = c < 0 ? AccessMethod::TwoStep : AccessMethod::OneStep;
        switch (DayRuleOf(c)) {
        case DayRule::None:
            out.method = AccessMethod::None;
            break;
        case DayRule::Daily:
            out.kind = DayKind::Daily;
            break;
        case DayRule::Weekly:
            out.kind = DayKind::Weekly;
            out.weekdays = WeekdaysOf(c);
            break;
        case DayRule::Monthly:
            out.kind = DayKind::Monthly;
            // A missing forum.sch line leaves no day flagged, so the shown next date stays empty.
            ReadMonthlyDays(ctx, code, out.monthDays);
            break;
        }
        out.lastDate = row.lastDate;
        // The stored next date is not shown; it is recomputed from the rule and today.
        out.nextDate = DialogNextDate(out, ctx.clock.today());
        return true;
    }
    return false;
}

bool ShowForumItem(AppContext &ctx, const ForumRef &forum, ShownSchedule &out)
{
    // out is reset first, so a false return leaves an empty schedule. The forum becomes current
    // before the load, even when the load then fails.
    out = ShownSchedule{};
    if (forum.code.isEmpty() || !FileExists(ForumTable::path(ctx)))
        return false;
    ctx.dialog.setCurrentForum(forum);
    return LoadShownSchedule(ctx, forum.code, forum.name, out);
}

// Reverses LoadShownSchedule's decoding: daily is 1, monthly is 256, and weekly is the weekday bit
// sum. For example, Monday and Friday give 4+64 = 68, or -68 for two steps. No method gives 0.
int ShownScheduleCode(const ShownSchedule &s)
{
    int code = 0;
    if (s.method != AccessMethod::None) {
        switch (s.kind) {
        case DayKind::Daily:
            code = 1;
            break;
        case DayKind::Weekly:
            code = WeeklyCode(s.weekdays);
            break;
        case DayKind::Monthly:
            code = 256;
            break;
        case DayKind::NotChosen:
            break;
        }
    }
    return s.method == AccessMethod::TwoStep ? -code : code;
}

bool SaveShownSchedule(AppContext &ctx, const ShownSchedule &s, bool &savedOnce)
{
    // An empty next date blocks the save unless no patrol is chosen. The message appears only
    // after an earlier save went through; before that the refusal is silent.
    if (s.nextDate.isEmpty() && s.method != AccessMethod::None) {
        if (savedOnce) {
            ctx.prompter.tell(
                QStringLiteral(
                    "次回巡回日が算出出来ないので、このデータで登録を行う事ができません。"),
                Icon::Information, QStringLiteral("NUVからの泣き言"));
        }
        return false;
    }
    // savedOnce is set before the writes, so it stays set even when a write then fails.
    savedOnce = true;
    const int code = ShownScheduleCode(s);
    // forum.sch changes first: the old line is removed and the new one appended, so the forum
    // keeps a single line. Either failure stops before forum.dat is touched.
    if (s.method != AccessMethod::None && s.kind == DayKind::Monthly) {
        QString error;
        if (!RemoveMonthlyDays(ctx, s.code, &error) ||
            !AppendMonthlyDays(ctx, s.code, s.name, s.monthDays, &error)) {
            FatalErrorPrompt(ctx);
            return false;
        }
    }
    QString error;
    // A missing row returns false after SetForumSchedule's own message. The fatal prompt follows
    // only a write failure, which fills error.
    if (!SetForumSchedule(ctx, s.code, s.name, code, s.lastDate, s.nextDate, &error)) {
        if (!error.isEmpty())
            FatalErrorPrompt(ctx);
        return false;
    }
    // Deleting the leftover file after a successful save lets AdvancedNextDate advance this
    // monthly forum from then on.
    RemoveFile(LeftoverSchedulePath(ctx, s.code));
    return true;
}

bool CheckScheduleForums(AppContext &ctx)
{
    QList<ForumScheduleRow> rows;
    if (!FileExists(ForumTable::path(ctx))) {
        ctx.prompter.tell(
            QStringLiteral(
                "フォーラム登録が完了していません。フォーラム登録画面に移らせていただきます。"),
            Icon::Information, QStringLiteral("NUVのお節介"));
        return false;
    }
    // Blank rows are skipped by ReadForumScheduleRows, so a table holding only blank lines counts
    // as empty here.
    ReadForumScheduleRows(ctx, rows);
    if (rows.isEmpty()) {
        ctx.prompter.tell(QStringLiteral("登録フォーラム情報が０件です。お節介にもフォーラム登録画"
                                         "面に移らせていただきます。"),
                          Icon::Exclamation, kTitleComplaint);
        return false;
    }
    return true;
}

} // namespace nuv
