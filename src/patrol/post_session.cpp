#include "patrol/post_session.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include "app/app_context.h"
#include "app/titles.h"
#include "compose/mail_queue.h"
#include "compose/post_queue.h"
#include "forumlog/forumlog_messages.h"
#include "forumlog/splitter.h"
#include "mail/info_log.h"
#include "mail/mail_log.h"
#include "maintenance/old_log_handling.h"
#include "patrol/index_capture.h"
#include "patrol/latest_results.h"
#include "patrol/patrol_messages.h"
#include "patrol/patrol_plan.h"
#include "patrol/sent_confirmation.h"
#include "patrol/sent_marks.h"
#include "platform/file_journal.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "registry/forum_table.h"
#include "schedule/forum_schedule.h"

namespace nuv
{
namespace
{

// (first, second) field pairs of an instruction file, up to "bye" or the end.
QList<QPair<QString, QString>> fieldPairs(const QString &path)
{
    QList<QPair<QString, QString>> out;
    FieldReader r(path);
    if (!r.isOpen())
        return out;
    while (!r.atEnd()) {
        const QString first = r.readText();
        if (first == QLatin1String("bye"))
            break;
        const QString second = r.readText();
        out.append({first, second});
    }
    return out;
}

} // namespace

namespace
{

QString filingFailureText(const FileJournal::Failure &f)
{
    QString text = kFilingFailed;
    if (f.error == ENOSPC || f.error == EDQUOT)
        text += kDiskFull;
    else if (f.error == EBADMSG) // a store file that the filing cannot trust (told before)
        text += kStoreFileDamaged;
    else
        text += QString::fromLocal8Bit(std::strerror(f.error));
    text += QStringLiteral("\r\n") + f.path + QStringLiteral("\r\n");
    text += f.rolledBack ? kFilingKeptForNextRun : kFilingNotRolledBack;
    return text;
}

// A step that could not be written has been rolled back (or could not be): the run stops here,
// and the journal, still there, has the next run file the rest.
bool stopFiling(AppContext &ctx, const FileJournal &journal)
{
    ctx.session.filingFailed = true;
    ctx.prompter.tell(filingFailureText(journal.failure()), Icon::Critical, kTitleScream);
    return false;
}

} // namespace

std::optional<CaptureTally> TallyCapture(const QString &path, CaptureKind kind)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The header lines of each kind, as the service writes them; only their start and a mark
    // or two is looked at, so the bytes need no decoding.
    auto isHeader = [kind](const QByteArray &before, const QByteArray &line) {
        switch (kind) {
        case CaptureKind::Forum:
            return line.startsWith("Bytes:") && line.contains("Author:") &&
                   before.startsWith("Title:");
        case CaptureKind::Mail:
            return line.startsWith("To: ") && before.startsWith("From: ");
        case CaptureKind::Notices:
            return line.startsWith("Bytes: ") && before.startsWith("Title: ");
        }
        return false;
    };
    CaptureTally tally;
    QByteArray before;
    QByteArray last; // the last line that is not blank
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (isHeader(before, line))
            ++tally.messages;
        if (!line.trimmed().isEmpty())
            last = line;
        before = std::move(line);
    }
    // The service closes every listing with its prompt ("FORUM(FCOMP)>> ", "MAIL>> "); line
    // noise may follow it on its line.
    const qsizetype prompt = last.indexOf(">>");
    tally.complete = prompt > 0 && !last.left(prompt).contains(' ');
    return tally;
}

bool SessionReport::endedEarly() const
{
    for (const ForumTally &f : forums)
        if (f.state == ForumTally::State::Cut || f.state == ForumTally::State::NotCaptured)
            return true;
    return (mail && !mail->complete) || (notices && !notices->complete);
}

namespace
{

// What a stopped filing leaves for the next run, as the user is told it: the captures not yet
// filed (their forum codes, the mail, the information), then the work after them.
QStringList workLeft(const QList<QPair<QString, QString>> &forums, qsizetype nextForum,
                     const QString &logDir, bool mailFiled, bool infoFiled)
{
    QStringList left;
    for (qsizetype i = nextForum; i < forums.size(); ++i) {
        const QString trimmed = forums[i].first.trimmed();
        if (FileExists(JoinPath(logDir, SafeFileName(forums[i].second))))
            left << trimmed.mid(trimmed.lastIndexOf(QLatin1Char(' ')) + 1);
    }
    if (!mailFiled && FileExists(JoinPath(logDir, kMailCaptureName)))
        left << kMailCaptureName;
    if (!infoFiled && FileExists(JoinPath(logDir, kInfoCaptureName)))
        left << kInfoCaptureName;
    left << kFilingRestOfWork;
    return left;
}

} // namespace

PostSessionEnd RunPostSession(AppContext &ctx, Progress &progress)
{
    auto show = [&](const QString &t) { progress.stage(t); };
    const AppSettings &s = ctx.settings;
    const QString P = s.programDir;
    const QString L = s.logDir;
    const QString U = s.uploadDir;
    ctx.session.filingFailed = false;
    bool offerResults = true;
    SessionReport report;

    // Each step below (one capture filed, the sent marks set, ...) changes several files; the
    // journal makes every step whole or nothing as the next run sees it, and its presence tells
    // the next run that this work was cut short (see ResumeInterruptedFiling).
    FileJournal journal(FileJournal::pathIn(P));
    if (!journal.open())
        return {stopFiling(ctx, journal), offerResults, report};
    auto stepDone = [&] { return journal.commitStep(); };
    // Every step is whole or nothing: a stop at any step boundary, or inside a capture's filing
    // (which abandons its step), loses nothing.
    progress.setCancellable(true);
    struct NotCancellable {
        Progress &p;
        ~NotCancellable() { p.setCancellable(false); }
    } notCancellable{progress};

    const QString latestList = LatestResultList::filePath(ctx);
    if (!FileExists(latestList))
        AppendBytes(latestList, {});

    // The bar counts the bytes of the captures, the only work whose length is known.
    const QList<QPair<QString, QString>> forumPlan = fieldPairs(JoinPath(U, kForumPlanFile));
    qint64 totalBytes = 0;
    for (const auto &pair : forumPlan)
        totalBytes += QFileInfo(JoinPath(L, SafeFileName(pair.second))).size();
    const qint64 mailBytes = QFileInfo(JoinPath(L, kMailCaptureName)).size();
    const qint64 infoBytes = QFileInfo(JoinPath(L, kInfoCaptureName)).size();
    totalBytes += mailBytes + infoBytes;
    qint64 doneBytes = 0;
    bool mailFiled = false;
    bool infoFiled = false;
    qsizetype nextForum = 0;
    auto stopped = [&] {
        if (!progress.stopRequested())
            return false;
        Tell(ctx, {kFilingStopped + QStringLiteral("\r\n") +
                       workLeft(forumPlan, nextForum, L, mailFiled, infoFiled)
                           .join(QStringLiteral("\r\n")),
                   Icon::Information, kTitleReport});
        return true;
    };
    auto stopEnd = [&] {
        PostSessionEnd end{true, offerResults, report};
        end.stopped = true;
        return end;
    };
    progress.step(0, totalBytes, ProgressUnit::Bytes);

    // Forum captures.
    for (; nextForum < forumPlan.size(); ++nextForum) {
        if (stopped())
            return stopEnd();
        const auto &[spec, captureName] = forumPlan[nextForum];
        // Names from an instruction file never leave the log or program directory.
        const QString capture = SafeFileName(captureName);
        const QString capturePath = JoinPath(L, capture);
        const QString trimmed = spec.trimmed();
        const QString code = trimmed.mid(trimmed.lastIndexOf(QLatin1Char(' ')) + 1);
        const std::optional<CaptureTally> tally = TallyCapture(capturePath, CaptureKind::Forum);
        if (!tally) {
            // Not captured: the schedule is not advanced either.
            report.forums.append({code, 0, ForumTally::State::NotCaptured});
            continue;
        }
        const QString B = capture.endsWith(QStringLiteral(".log"), Qt::CaseInsensitive)
                              ? capture.left(capture.size() - 4)
                              : capture;
        show(QStringLiteral("取得したﾛｸﾞを整理しています(") + code + QLatin1Char(')'));
        MakeDir(JoinPath(P, B));
        const qint64 captureBytes = QFileInfo(capturePath).size();
        ProgressPart part(progress, doneBytes, totalBytes);
        const CaptureFiling filing = SplitForumLog(ctx, capturePath, part);
        if (filing == CaptureFiling::Abandoned) {
            // Neither filed nor failed: the user is told it waits for the next run.
            stopped();
            return stopEnd();
        }
        doneBytes += captureBytes;
        offerResults = filing != CaptureFiling::NotStored;
        report.forums.append({code, tally->messages,
                              filing == CaptureFiling::NotStored ? ForumTally::State::NotStored
                              : tally->complete                  ? ForumTally::State::Filed
                                                                 : ForumTally::State::Cut});
        if (filing == CaptureFiling::Filed)
            FileLatestResult(ctx, code, capturePath, JoinPath(JoinPath(P, B), capture));
        AdvanceForumSchedule(ctx, code);
        if (!stepDone())
            return {stopFiling(ctx, journal), offerResults, report};
        progress.step(doneBytes, totalBytes, ProgressUnit::Bytes);
    }

    // Mail and information.
    if (stopped())
        return stopEnd();
    if (FileExists(JoinPath(L, kMailCaptureName))) {
        show(QStringLiteral("取得した電子メールを登録しています"));
        report.mail = TallyCapture(JoinPath(L, kMailCaptureName), CaptureKind::Mail);
        offerResults = SplitMailLog(ctx) == FileOutcome::Filed;
        if (offerResults)
            FileLatestResult(ctx, kMailKey, JoinPath(L, kMailCaptureName),
                             JoinPath(MailDirectory(ctx), kMailCaptureName));
        if (!stepDone())
            return {stopFiling(ctx, journal), offerResults, report};
        mailFiled = true;
        doneBytes += mailBytes;
        progress.step(doneBytes, totalBytes, ProgressUnit::Bytes);
    }
    if (stopped())
        return stopEnd();
    if (FileExists(JoinPath(L, kInfoCaptureName))) {
        show(QStringLiteral("インフォメーションを登録しています"));
        report.notices = TallyCapture(JoinPath(L, kInfoCaptureName), CaptureKind::Notices);
        offerResults = SplitInfoLog(ctx) == FileOutcome::Filed;
        if (offerResults)
            FileLatestResult(ctx, kInfoKey, JoinPath(L, kInfoCaptureName),
                             JoinPath(InfoDirectory(ctx), kInfoCaptureName));
        if (!stepDone())
            return {stopFiling(ctx, journal), offerResults, report};
        infoFiled = true;
        doneBytes += infoBytes;
        progress.step(doneBytes, totalBytes, ProgressUnit::Bytes);
    }
    // The rest is short: it runs to its end once the captures are filed.
    progress.setCancellable(false);

    // Profiles.
    const QString profiles = JoinPath(P, kProfileRequestFile);
    if (FileExists(profiles)) {
        show(QStringLiteral("プロフィール情報を設定しています"));
        for (const auto &[id, fileName] : fieldPairs(profiles)) {
            Q_UNUSED(id);
            const QString name = SafeFileName(fileName);
            const QString installed = JoinPath(JoinPath(P, QStringLiteral("profile")), name);
            const QString fetched = JoinPath(L, name);
            // The fetched profile replaces the old one in one step; without one, the old goes.
            if (!FileExists(fetched))
                RemoveFile(installed);
            else if (CopyFileBytes(fetched, installed))
                RemoveFile(fetched);
        }
        if (!stepDone())
            return {stopFiling(ctx, journal), offerResults, report};
    }

    show(QStringLiteral("状況コードを設定します"));
    const PostQueue posts(ctx);
    const MailQueue mail(ctx);
    const int postsBefore = posts.unsentCount();
    const int mailBefore = mail.unsentCount();
    const QueuedKeys queued = QueuedSentKeys(ctx);
    // The terminal deletes its copy of a queue once everything in it went out.
    report.postsNotTaken = FileExists(posts.terminalUploadPath());
    report.mailNotTaken = FileExists(mail.terminalSendPath());
    MarkSentPosts(ctx);
    MarkSentMail(ctx);
    report.postsQueued = posts.unsentCount();
    report.mailQueued = mail.unsentCount();
    report.postsSent = std::max(0, postsBefore - report.postsQueued);
    report.mailSent = std::max(0, mailBefore - report.mailQueued);
    const QString readCheck = JoinPath(L, kReadCheckCapture);
    report.sentMailListed = FileExists(readCheck);
    if (report.sentMailListed)
        ApplyReadStatus(ctx);
    // Before the read check goes: its list of sent mail is what came back of the mail.
    const SentConfirmation confirmed = ConfirmSentItems(ctx, queued, &report.sentCheckError);
    report.sentChecks = confirmed.items;
    if (report.sentMailListed)
        RemoveFile(readCheck);
    if (!stepDone())
        return {stopFiling(ctx, journal), offerResults, report};

    // The instruction files of this session. The queues are not among them: the plan moved
    // their items into the terminal's copies, and whatever is queued now came after the plan
    // and goes with the next one.
    RemoveFile(JoinPath(U, kForumPlanFile));
    for (const QString &f :
         {kNewForumInfoFile, QStringLiteral("nuvliblt.txt"), kProfileRequestFile})
        RemoveFile(JoinPath(P, f));
    // A download request left in nuvlib; but with nuvlib as the download directory a file of
    // that name there is one the user downloaded (the download removes its own request).
    const QString oldRequest = JoinPath(P, QStringLiteral("nuvlib/downfile.txt"));
    const QString downloaded =
        QFileInfo(JoinPath(ctx.settings.downloadDir, QStringLiteral("downfile.txt")))
            .canonicalFilePath();
    if (downloaded.isEmpty() || QFileInfo(oldRequest).canonicalFilePath() != downloaded)
        RemoveFile(oldRequest);
    if (!stepDone())
        return {stopFiling(ctx, journal), offerResults, report};

    // Index captures of 2-step forums; they and nuvinit.txt stay for the base-note choice.
    const QString indexPlan = JoinPath(U, kIndexPlanFile);
    for (const auto &[code, captureName] : fieldPairs(indexPlan)) {
        ProcessIndexCapture(ctx, JoinPath(L, SafeFileName(captureName)));
        if (!stepDone())
            return {stopFiling(ctx, journal), offerResults, report};
        show(QStringLiteral("フォーラム情報を登録しています(") + code + QLatin1Char(')'));
    }

    RunOldLogHandling(ctx, progress);
    if (!journal.finish())
        return {stopFiling(ctx, journal), offerResults, report};

    if (!FileExists(indexPlan))
        Tell(ctx, kMigrationDone);
    return {true, offerResults, report};
}

bool ResumeInterruptedFiling(AppContext &ctx, Progress &progress)
{
    const QString P = ctx.settings.programDir;
    const QString journal = FileJournal::pathIn(P);
    // The caller holds the writer lock: a journal found now was left by a run that has ended
    // (or by a step of this run that could not be written).
    ctx.session.filingFailed = false;
    const bool cut = FileExists(journal);
    if (cut) {
        QString error;
        FileJournal::rollBack(journal, &error);
        if (!error.isEmpty()) {
            // The store could not be put back: leave it and the journal for a later run rather
            // than file anything over half a step.
            ctx.session.filingFailed = true;
            ctx.prompter.tell(QStringLiteral("前回中断した整理を元に戻せませんでした。\r\n") +
                                  error,
                              Icon::Critical, kTitleScream);
            return true;
        }
    }
    RemoveLeftoverFiles(P);
    if (cut)
        RunPostSession(ctx, progress);
    return cut;
}

} // namespace nuv
