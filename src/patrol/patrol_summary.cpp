/*
 * Builds the text of a patrol's end report from its session reports and outcome, and keeps it for
 * later. lines() gives per-forum, mail and notice lines, sums what was sent, takes what still
 * waits from the last session, adds the sent-item checks and one line per problem, and ends with
 * the verdict failed() decides. ShowPatrolSummary stamps the end time, saves those lines and opens
 * the window; the window opened alone reads them back or builds an example.
 */
#include "patrol/patrol_summary.h"

#include "app/app_context.h"
#include "compose/mail_queue.h"
#include "compose/post_queue.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{
namespace
{

// Formats a span in the largest fitting units, clamping a negative span to zero: 45 s gives "45秒",
// 125 s gives "2分5秒", 3725 s gives "1時間2分" with the seconds dropped.
QString duration(const QDateTime &from, const QDateTime &to)
{
    const qint64 seconds = std::max<qint64>(0, from.secsTo(to));
    if (seconds < 60)
        return QStringLiteral("%1秒").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1分%2秒").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1時間%2分").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

// Names the forum by its code in parentheses, then its state; a state outside the switch leaves
// only the code.
QString forumLine(const ForumTally &f)
{
    const QString head = QLatin1Char('(') + f.code + QStringLiteral(") ");
    switch (f.state) {
    case ForumTally::State::Filed:
        return head + QStringLiteral("新着 %1件").arg(f.messages);
    case ForumTally::State::Cut:
        return head + QStringLiteral("新着 %1件（取得の途中で切れました。届いた分を整理しました）")
                          .arg(f.messages);
    case ForumTally::State::NotCaptured:
        return head + QStringLiteral("取得できませんでした（次回の巡回で取得します）");
    case ForumTally::State::NotStored:
        return head + QStringLiteral("取得しましたが、保存できませんでした");
    }
    return head;
}

// Dereferences the tally unchecked: the callers in lines() pass it only when it is set.
QString capturedLine(const QString &what, const std::optional<CaptureTally> &tally,
                     const QString &unit)
{
    QString line = what + QStringLiteral(" %1%2").arg(tally->messages).arg(unit);
    if (!tally->complete)
        line += QStringLiteral("（取得の途中で切れました）");
    return line;
}

const QString kSentMailHint =
    QStringLiteral("　電子メールは「電子ﾒｰﾙ開封確認」を付けた巡回で確認できます。");

// Whether what was sent came back: a count per kind, then each item with where it was seen, or
// that it was not, by its title, so that the user knows which one to look for.
QStringList sentCheckLines(const QList<SessionReport> &sessions)
{
    QStringList out;
    // A patrol of two sessions: what the first sent or found stays in the list, with the state
    // the second left it in.
    QList<SentCheck> items;
    // Items are matched by kind and key; a later session's report replaces the earlier one in
    // place, so a post not seen in the first session but seen in the second appears once, as seen,
    // at its first position.
    for (const SessionReport &s : sessions) {
        for (const SentCheck &c : s.sentChecks) {
            auto same = [&](const SentCheck &o) { return o.kind == c.kind && o.key == c.key; };
            const auto at = std::find_if(items.begin(), items.end(), same);
            if (at == items.end())
                items << c;
            else
                *at = c;
        }
    }
    bool mailListed = false;
    // mailListed becomes true when any session brought the list of sent mail; each session's
    // recording error gets its own line before the counts.
    for (const SessionReport &s : sessions) {
        mailListed = mailListed || s.sentMailListed;
        if (!s.sentCheckError.isEmpty())
            out << QStringLiteral("送信した発言と電子メールの確認を記録できませんでした（%1）")
                       .arg(s.sentCheckError);
    }
    // Posts first, then mail; each kind gets a count line followed by one line per item, and a
    // kind with no items adds nothing.
    for (const bool posts : {true, false}) {
        int seen = 0, notSeen = 0;
        QStringList each;
        for (const SentCheck &c : items) {
            if (c.isPost() != posts)
                continue;
            ++(c.seen ? seen : notSeen);
            const QDate sent = QDate::fromString(c.sentDate, Qt::ISODate);
            each << QStringLiteral("　%1: %2 %3（%4 送信）")
                        .arg(SentCheckText(c),
                             posts ? QLatin1Char('(') + c.place + QLatin1Char(')') : c.place,
                             c.title, sent.toString(QStringLiteral("MM/dd")));
        }
        if (seen + notSeen == 0)
            continue;
        const QString unit = posts ? QStringLiteral("件") : QStringLiteral("通");
        out << (posts ? QStringLiteral("送信した発言の確認: ")
                      : QStringLiteral("送信した電子メールの確認: ")) +
                   QStringLiteral("%1 %2%3、%4 %5%3")
                       .arg(kSentSeenText)
                       .arg(seen)
                       .arg(unit, kSentNotSeenText)
                       .arg(notSeen)
            << each;
        // Mail comes back only in the service's list of sent mail, which the patrol brings when
        // asked for the read check (or in one's own mailbox, for mail to oneself).
        if (!posts && notSeen > 0 && !mailListed)
            out << kSentMailHint;
    }
    return out;
}

} // namespace

bool PatrolSummary::failed() const
{
    // Anything but a completed outcome fails, and so does a completed one where any session ended
    // early.
    if (outcome != PatrolOutcome::Done)
        return true;
    for (const SessionReport &s : sessions)
        if (s.endedEarly())
            return true;
    return false;
}

QStringList PatrolSummary::lines() const
{
    if (!told.isEmpty())
        return told;
    QStringList out;
    if (started.isValid() && ended.isValid())
        out << QStringLiteral("巡回の時間: %1 ～ %2（%3）")
                   .arg(started.toString(QStringLiteral("HH:mm:ss")),
                        ended.toString(QStringLiteral("HH:mm:ss")), duration(started, ended));

    int postsSent = 0, mailSent = 0;
    bool endedEarly = false, postsNotTaken = false, mailNotTaken = false;
    // Forum, mail and notice lines come session by session; sent counts add up, and each problem
    // flag is set if any session raised it.
    for (const SessionReport &s : sessions) {
        for (const ForumTally &f : s.forums)
            out << forumLine(f);
        if (s.mail)
            out << capturedLine(QStringLiteral("電子メール"), s.mail, QStringLiteral("通"));
        if (s.notices)
            out << capturedLine(QStringLiteral("インフォメーション"), s.notices,
                                QStringLiteral("件"));
        postsSent += s.postsSent;
        mailSent += s.mailSent;
        endedEarly = endedEarly || s.endedEarly();
        postsNotTaken = postsNotTaken || s.postsNotTaken;
        mailNotTaken = mailNotTaken || s.mailNotTaken;
    }
    if (!sessions.isEmpty()) {
        // Sent counts are totals, but the queued counts come from the last session only, since
        // they describe what still waits after the whole patrol.
        const SessionReport &last = sessions.constLast();
        out << QStringLiteral("送信: 発言 %1件、電子メール %2通").arg(postsSent).arg(mailSent);
        if (last.postsQueued > 0 || last.mailQueued > 0)
            out << QStringLiteral("未送信: 発言 %1件、電子メール %2通")
                       .arg(last.postsQueued)
                       .arg(last.mailQueued);
    }

    out << sentCheckLines(sessions);

    // What went wrong, each in a line of its own.
    if (endedEarly)
        out << QStringLiteral("セッションが途中で終わりました。ASCII netからのログオフの前に"
                              "回線が切れたようです。");
    if (postsNotTaken)
        out << QStringLiteral("送信待ちの発言が送られていません。次回の巡回で送ります。");
    if (mailNotTaken)
        out << QStringLiteral("送信待ちの電子メールが送られていません。次回の巡回で送ります。");
    switch (outcome) {
    case PatrolOutcome::TerminalNotStarted:
        // terminalStarted tells apart a terminal that started but never connected from one that
        // could not be started.
        out << (terminalStarted ? QStringLiteral("秀termが接続しないまま終了しました。既に秀termが"
                                                 "起動しているか、回線がつながりませんでした。")
                                : QStringLiteral("秀termを起動できませんでした。"));
        break;
    case PatrolOutcome::TimedOut:
        out << QStringLiteral("待ち時間を過ぎたので、セッションの終わりを待つのをやめました。"
                              "何も整理していません。");
        break;
    case PatrolOutcome::Cancelled:
        out << QStringLiteral("セッションの終わりを待つのを取り消しました。何も整理していません。");
        break;
    case PatrolOutcome::FilingFailed:
        out << QStringLiteral("取得したログを整理できませんでした。次回の起動時に整理します。");
        break;
    default:
        break;
    }
    if (terminalEnded)
        out << QStringLiteral("秀termを終了しました。");
    out << (failed() ? QStringLiteral("巡回は最後まで終わりませんでした。")
                     : QStringLiteral("巡回は最後まで終わりました。"));
    return out;
}

PatrolSummary FormIo<Form::patrolsummary>::standalone(AppContext &ctx)
{
    PatrolSummary summary;
    QStringList last;
    // Blank lines are dropped, so a file of only blank lines counts as no summary.
    if (ReadLines(JoinPath(ctx.settings.programDir, kLastSummaryFile), last)) {
        last.removeAll(QString());
        if (!last.isEmpty()) {
            summary.told = last;
            return summary;
        }
    }
    // With no saved summary, an example: ended now, started 95 seconds earlier, one empty session
    // with the queued counts; lines() then shows 1分35秒, zero sent, an unsent line only when
    // something waits, and the completed verdict.
    summary.ended = ctx.clock.now();
    summary.started = summary.ended.addSecs(-95);
    SessionReport report;
    report.postsQueued = PostQueue(ctx).unsentCount();
    report.mailQueued = MailQueue(ctx).unsentCount();
    summary.sessions << report;
    return summary;
}

void ShowPatrolSummary(AppContext &ctx, PatrolSummary summary)
{
    // The end time is set before writing, so the saved lines and the window show the same span.
    summary.ended = ctx.clock.now();
    // Only a look back: a file that cannot be written costs the next look, not this patrol.
    WriteLines(JoinPath(ctx.settings.programDir, kLastSummaryFile), summary.lines());
    if (ctx.hasForm(Form::patrolsummary))
        OpenForm<Form::patrolsummary>(ctx, summary);
}

} // namespace nuv
