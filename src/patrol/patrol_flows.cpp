#include "patrol/patrol_flows.h"

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/message.h"
#include "app/titles.h"
#include "forumlog/note_store.h"
#include "patrol/latest_results.h"
#include "patrol/latest_results_choice.h"
#include "patrol/patrol_choice.h"
#include "patrol/patrol_messages.h"
#include "patrol/patrol_plan.h"
#include "patrol/patrol_summary.h"
#include "patrol/session.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "registry/forum_table.h"

namespace nuv
{
namespace
{

void ShowSessionSummary(AppContext &ctx, PatrolSummary summary, const StartedSession &session)
{
    summary.outcome = session.outcome;
    summary.sessions = session.reports;
    summary.terminalEnded = session.terminalEnded;
    ShowPatrolSummary(ctx, summary);
}

} // namespace

StartedSession RunStartedSession(AppContext &ctx)
{
    StartedSession started;
    const auto ended = [&](PatrolOutcome outcome) {
        started.outcome = outcome;
        return started;
    };
    for (;;) {
        SessionEnd end;
        if (ctx.hasForm(Form::junkaicont)) {
            // A window that never ran gave up.
            end = OpenForm<Form::junkaicont>(ctx).value_or(SessionEnd{WaitResult::Cancelled});
        } else {
            end = RunPatrolSession(ctx);
        }
        // The wait has taken the watch; one left over (a window that never ran) is not ours.
        ctx.session.markerWatch.reset();
        started.terminalEnded = started.terminalEnded || end.terminalEnded;
        if (end.wait == WaitResult::TimedOut)
            return ended(PatrolOutcome::TimedOut);
        if (end.wait == WaitResult::Cancelled)
            return ended(PatrolOutcome::Cancelled);
        if (end.wait == WaitResult::TerminalEnded) {
            ShowTerminalStartFailure(ctx);
            return ended(PatrolOutcome::TerminalNotStarted);
        }
        started.reports.append(end.report);
        started.offerResults = end.offerResults;
        if (ctx.session.filingFailed)
            return ended(PatrolOutcome::FilingFailed);
        if (!FileExists(JoinPath(ctx.settings.uploadDir, kIndexPlanFile)))
            return ended(PatrolOutcome::Done);
        // 2-step forums were indexed: the base-note choice, whose second session follows here.
        if (!OpenHandingOverSession(ctx, [&] { ctx.openForm(Form::junkaiset); }))
            return ended(PatrolOutcome::Done);
    }
}

bool OpenHandingOverSession(AppContext &ctx, const std::function<void()> &open)
{
    // Only a terminal that this form starts counts.
    ctx.session.markerWatch.reset();
    open();
    return ctx.session.markerWatch != nullptr;
}

void ShowLatestResultsLoop(AppContext &ctx)
{
    if (!ctx.hasForm(Form::frmnewrept))
        return;
    while (OpenForm<Form::frmnewrept>(ctx) != LatestResultsEnd::Left) {
    }
}

PatrolOutcome RunScheduledPatrol(AppContext &ctx)
{
    if (!CheckSessionDirectories(ctx))
        return PatrolOutcome::DirectoriesInvalid;
    if (!FilingCaughtUp(ctx))
        return PatrolOutcome::FilingFailed;

    if (!FileExists(ForumTable::path(ctx))) {
        ctx.prompter.tell(
            QStringLiteral("フォーラム情報がまだ登録されていません。"
                           "「設定－フォーラム登録」でフォーラム登録を行ってください。"),
            Icon::Exclamation, kTitleKindness);
        ctx.openForm(Form::forumtoroku);
        return PatrolOutcome::NoForumTable;
    }
    if (const QString damage = ForumTableDamage(ctx); !damage.isEmpty()) {
        // A table read past its damage would say that nothing is due.
        TellDamaged(ctx, kForumTableDamaged, ForumTable::path(ctx), damage);
        return PatrolOutcome::NoForumTable;
    }

    const DueForums due = CollectDueForums(ctx, 999);
    if (due.isEmpty()) {
        Tell(ctx, kNothingDue);
        return PatrolOutcome::NothingDue;
    }
    // What a session fetches for a forum whose response marks are damaged could not be filed
    // exactly once: no session before they are repaired.
    for (const PatrolForum &forum : due.oneStep + due.twoStep) {
        const QString marks = NnnCheckPath(ctx, forum.forum.code);
        if (const QString damage = NnnCheckDamage(marks); !damage.isEmpty()) {
            TellDamaged(ctx, kResponseMarksDamagedNoPatrol, marks, damage);
            return PatrolOutcome::StoreDamaged;
        }
    }

    QString error;
    if (!WritePatrolPlan(ctx, due.oneStep, due.twoStep, false, &error)) {
        // Never start the terminal on a plan that is not complete.
        TellPlanNotWritten(ctx, error);
        return PatrolOutcome::PlanNotWritten;
    }

    PatrolSummary summary;
    summary.started = ctx.clock.now();
    if (!StartTerminal(ctx)) {
        ShowTerminalStartFailure(ctx);
        summary.outcome = PatrolOutcome::TerminalNotStarted;
        summary.terminalStarted = false;
        ShowPatrolSummary(ctx, summary);
        return PatrolOutcome::TerminalNotStarted;
    }

    const StartedSession session = RunStartedSession(ctx);
    ShowSessionSummary(ctx, summary, session);
    if (session.outcome != PatrolOutcome::Done)
        return session.outcome;
    if (session.offerResults)
        ShowLatestResultsLoop(ctx);
    return PatrolOutcome::Done;
}

void RunPatrolFromMenu(AppContext &ctx)
{
    if (!CheckSessionDirectories(ctx) || !FilingCaughtUp(ctx))
        return;
    // junkaicmnt (or the timed start it opens) only starts the terminal and closes; the session
    // runs here, after the window has gone.
    std::optional<Done> wentOn;
    bool offerResults = true; // without a session, the results of an earlier one
    if (OpenHandingOverSession(ctx, [&] { wentOn = OpenForm<Form::junkaicmnt>(ctx); })) {
        // A timed start waited in the window: the patrol's time runs from the terminal's start.
        PatrolSummary summary;
        summary.started = ctx.clock.now();
        const StartedSession session = RunStartedSession(ctx);
        ShowSessionSummary(ctx, summary, session);
        if (session.outcome != PatrolOutcome::Done)
            return;
        offerResults = session.offerResults;
    }
    // A cancelled choice: no results then.
    if (wentOn && offerResults)
        ShowLatestResultsLoop(ctx);
}

void ChooseBaseNotesFromMenu(AppContext &ctx)
{
    if (!FilingCaughtUp(ctx))
        return;
    PatrolSummary summary;
    summary.started = ctx.clock.now();
    if (OpenHandingOverSession(ctx, [&] { ctx.openForm(Form::junkaiset); }))
        ShowSessionSummary(ctx, summary, RunStartedSession(ctx));
}

void ShowLatestResults(AppContext &ctx)
{
    ShowLatestResultsLoop(ctx);
}

void ShowUnreadResults(AppContext &ctx)
{
    const QString path = LatestResultList::filePath(ctx);
    if (!FileExists(path)) {
        ctx.prompter.tell(QStringLiteral("最新のｱｸｾｽ情報ﾌｧｲﾙが存在しませんでした。"),
                          Icon::Exclamation, kTitleIssue);
        return;
    }
    if (ReadLines(path).isEmpty()) {
        Tell(ctx, kNoLatestResults);
        return;
    }
    ShowLatestResults(ctx);
}

} // namespace nuv
