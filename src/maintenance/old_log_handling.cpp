/*
 * Moves, copies, archives or deletes old monthly note logs once a month, following the old-log
 * settings. RunOldLogHandling returns early until the month after the last run has begun. It then
 * lists the forum directories, works out a year-month cutoff from the configured age, and applies
 * one plan from planFor to each log at or before the cutoff. A source log is removed only when its
 * action reports success. The last-run date is stored only when every target directory was usable,
 * so a failed run is tried again later.
 */
#include "maintenance/old_log_handling.h"

#include <QDir>

#include "app/app_context.h"
#include "app/century.h"
#include "app/number_text.h"
#include "app/store_updates.h"
#include "app/titles.h"
#include "platform/lha_writer.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{

QString LhaAdd(AppContext &ctx, const QString &source, const QString &archive, bool *ok)
{
    // Cleared first, so a caller sees false when the archiver is missing as well as when adding
    // fails.
    if (ok)
        *ok = false;
    if (ctx.LhaAvailable == 0)
        return QStringLiteral("Not exist lha.dll !!");
    QString output;
    const bool added = LhaAddFile(archive, source, &output);
    if (ok)
        *ok = added;
    return output;
}

QString OldLogDueDate(const QString &pastlogmove)
{
    // The year is the first four characters and the month is characters 5 and 6. "2024-12-15"
    // gives 2025-01-01 and "2024-03-07" gives 2024-04-01; December rolls over to January of the
    // next year.
    int y = int(LeadingWhole(QStringView(pastlogmove).left(4)));
    int m = int(LeadingWhole(QStringView(pastlogmove).mid(5, 2)));
    if (m >= 12) {
        ++y;
        m = 1;
    } else {
        ++m;
    }
    return NumText(y) + QLatin1Char('-') + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) +
           QStringLiteral("-01");
}

namespace
{

enum class Action { None, Copy, ArchiveByRun, ArchiveByLog, Delete };

struct Plan {
    Action action = Action::None;
    bool removeAfter = false;
    QString label;
};

// flag is logmoveflg (1 move, 2 delete, 3 copy) and cmp is logmovecmp (0 plain copy, 1 archive
// named by run month, 2 archive named by log month). Move and delete remove the source afterwards
// and copy keeps it. Any other pair gives Action::None, which processes no log.
Plan planFor(int flag, int cmp)
{
    switch (flag) {
    case 1:
        switch (cmp) {
        case 0:
            return {Action::Copy, true, QStringLiteral("過去のログを移動しています(")};
        case 1:
            return {Action::ArchiveByRun, true,
                    QStringLiteral("過去のログを作成日の名前で圧縮して移動しています(")};
        case 2:
            return {Action::ArchiveByLog, true,
                    QStringLiteral("過去のログを発言日の名前で圧縮して移動しています(")};
        default:
            return {};
        }
    case 2:
        return {Action::Delete, true, QStringLiteral("過去のログを削除しています(")};
    case 3:
        switch (cmp) {
        case 0:
            return {Action::Copy, false, QStringLiteral("過去のログを複写しています(")};
        case 1:
            return {Action::ArchiveByRun, false,
                    QStringLiteral("過去のログを作成日の名前で圧縮して複写しています(")};
        case 2:
            return {Action::ArchiveByLog, false,
                    QStringLiteral("過去のログを発言日の名前で圧縮して複写しています(")};
        default:
            return {};
        }
    default:
        return {};
    }
}

} // namespace

void RunOldLogHandling(AppContext &ctx, Progress &progress)
{
    AppSettings &s = ctx.settings;
    auto show = [&](const QString &t) { progress.stage(t); };
    const QString today = ctx.clock.today();
    // Off when logmoveflg is 0, and nothing is done before the first day of the month after the
    // last run.
    if (s.logmoveflg == 0 || today < OldLogDueDate(s.pastlogmove))
        return;

    const QString P = s.programDir;
    QStringList forums;
    const QStringList skipped{QStringLiteral("sysinfo"), QStringLiteral("mail"),
                              QStringLiteral("profile"), QStringLiteral("comment")};
    // Every subdirectory except the four listed names, compared in lower case, is treated as a
    // forum; symbolic links are not followed.
    for (const QString &name :
         QDir(P).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        show(QStringLiteral("過去のログを探しています(") + name + QLatin1Char(')'));
        if (!skipped.contains(name.toLower()))
            forums << name;
    }

    const QDate now = ctx.clock.now().date();
    int cy = now.year() - s.logmoveyear;
    int cm = now.month() - s.logmovemonth;
    // Subtracts the age from the current month, borrowing from the year. In March 2026 with 1 year
    // and 5 months, cy is 2025 and cm is -2, which becomes 10 of 2024, so the cutoff is 202410.
    // With an age of 0 and 0, the cutoff is the current month.
    while (cm < 1) {
        cm += 12;
        --cy;
    }
    // Logs carry two-digit years; both sides go through the one century rule, so a log of
    // 1997 is older than one of 2026.
    const int cut = cy * 100 + cm;
    const QString runMonth = now.toString(QStringLiteral("yyyyMM"));

    const Plan plan = planFor(s.logmoveflg, s.logmovecmp);
    const QString T = s.logmovedir;
    // Delete needs no target directory, and None does nothing, so only copies and archives must
    // create one.
    const bool needsTarget = plan.action != Action::Delete && plan.action != Action::None;
    QStringList unusable;

    for (const QString &D : forums) {
        const QString targetDir = JoinPath(T, D);
        // An empty or uncreatable target skips this forum's logs entirely; the other forums are
        // still processed.
        if (needsTarget && (T.isEmpty() || !MakeDir(targetDir))) {
            unusable << targetDir;
            continue;
        }
        const QString dir = JoinPath(P, D);
        for (const QString &F : FindFiles(dir, QStringLiteral("%*.log"))) {
            const QString n = F.left(F.size() - 4);
            // The key comes from the last four characters of the name without ".log"; a negative
            // key means no month could be read, and the log is left alone.
            const int key = YearMonthKeyOf(QStringView(n).right(4));
            if (key < 0 || key > cut || plan.action == Action::None)
                continue;
            show(plan.label + D + QLatin1Char('/') + F + QLatin1Char(')'));
            const QString source = JoinPath(dir, F);
            bool safe = false;
            switch (plan.action) {
            case Action::Copy:
                safe = CopyFileBytes(source, JoinPath(targetDir, F));
                break;
            case Action::ArchiveByRun:
                // Archives named by the run month collect every log moved in that run into one "D"
                // file per forum. Archives named by the log month get a "C" file per log month.
                LhaAdd(ctx, source,
                       JoinPath(targetDir, QStringLiteral("D") + runMonth + QStringLiteral(".lzh")),
                       &safe);
                break;
            case Action::ArchiveByLog:
                LhaAdd(
                    ctx, source,
                    JoinPath(targetDir, QStringLiteral("C") + n.right(4) + QStringLiteral(".lzh")),
                    &safe);
                break;
            case Action::Delete:
                safe = true;
                break;
            case Action::None:
                break;
            }
            // Never delete a log that did not reach its target.
            if (plan.removeAfter && safe)
                RemoveFile(source);
        }
        // Reported per forum whenever logs may have been removed, even if none qualified.
        if (plan.removeAfter)
            NoteStoreChanged(ctx, {dir});
    }

    if (!unusable.isEmpty()) {
        // Tried again at the next patrol, once the directory is usable.
        ctx.prompter.tell(QStringLiteral("過去のログの移動先ディレクトリー(") +
                              (T.isEmpty() ? QStringLiteral("未設定") : T) +
                              QStringLiteral(")が使えないため、過去のログはそのままにしてあります。"
                                             "過去ログの設定を確認してください。"),
                          Icon::Exclamation, kTitleWarning);
        return;
    }
    // Reached only when no target was unusable; otherwise the early return keeps the due date
    // unchanged, so the step runs again at the next patrol.
    s.pastlogmove = today;
}

} // namespace nuv
