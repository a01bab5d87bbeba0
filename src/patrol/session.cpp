#include "patrol/session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/message.h"
#include "app/text_cleanup.h"
#include "forumlog/note_store.h"
#include "patrol/patrol_messages.h"
#include "patrol/post_session.h"
#include "platform/file_journal.h"
#include "platform/file_watch.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace nuv
{
namespace
{

} // namespace

QString SessionMarker::path(const AppContext &ctx)
{
    return JoinPath(ctx.settings.logDir, kSessionMarkerName);
}

bool SessionMarker::exists(const AppContext &ctx)
{
    return FileExists(path(ctx));
}

QString TerminalProgramPath(const AppSettings &settings)
{
    return JoinPath(StripTrailingBackslash(settings.terminalDir),
                    ExecutableName(QStringLiteral("hideterm")));
}

bool StartTerminal(AppContext &ctx, QString *error, qint64 *pid)
{
    const QString dir = StripTrailingBackslash(ctx.settings.terminalDir);
    // The watch starts before the terminal does, so that the wait that follows also knows about
    // a marker that came while the progress window was still opening.
    ctx.session.markerWatch =
        std::make_unique<FileArrivalWatch>(ctx.settings.logDir, kSessionMarkerName);
    ctx.session.TerminalPid = 0;
    if (!StartProgram(TerminalProgramPath(ctx.settings), {kTerminalHostName}, dir, error,
                      &ctx.session.TerminalPid)) {
        ctx.session.markerWatch.reset();
        return false;
    }
    if (pid)
        *pid = ctx.session.TerminalPid;
    return true;
}

QString SessionStateLabel(SessionState state)
{
    switch (state) {
    case SessionState::WaitingForConnection:
        return QStringLiteral("ASCII netに接続しています");
    case SessionState::Connected:
        return QStringLiteral("ASCII netからログを取得しています");
    case SessionState::Disconnecting:
        return QStringLiteral("ASCII netを切断しています");
    }
    return {};
}

WaitResult WaitForSession(AppContext &ctx, const WaitOptions &options)
{
    std::unique_ptr<FileArrivalWatch> events = std::move(ctx.session.markerWatch);
    // The terminal started for this wait, if known: one that ends without ever connecting (a
    // second start refused, a line that never came) leaves nothing to wait for.
    const qint64 terminal = std::exchange(ctx.session.TerminalPid, 0);
    if (!events || events->dir() != ctx.settings.logDir)
        events = std::make_unique<FileArrivalWatch>(ctx.settings.logDir, kSessionMarkerName);

    const QString marker = SessionMarker::path(ctx);
    const int pollMs = std::max(1, options.pollMilliseconds);
    QElapsedTimer elapsed;
    elapsed.start();
    bool connected = false;
    auto tell = [&](SessionState s) {
        if (options.onState)
            options.onState(s);
    };
    tell(SessionState::WaitingForConnection);

    // A marker that was there before our terminal could make one belongs to another terminal
    // (one still hanging): only a new arrival is our connection.
    events->drain();
    const bool leftOver =
        terminal > 0 && events->fd() >= 0 && FileExists(marker) && !events->appeared();

    // One look: the result when the wait is over, nothing while it goes on.
    auto look = [&]() -> std::optional<WaitResult> {
        events->drain();
        const bool present = FileExists(marker);
        if (!connected && ((present && !leftOver) || events->appeared())) {
            connected = true;
            tell(SessionState::Connected);
        }
        if (connected && !present)
            return WaitResult::Finished;
        if (!connected && terminal > 0 && !ProcessAlive(terminal)) {
            events->drain(); // a marker that came just before the end still counts
            if (!events->appeared() && (leftOver || !FileExists(marker)))
                return WaitResult::TerminalEnded;
        }
        if (options.cancelled && options.cancelled())
            return WaitResult::Cancelled;
        if (options.timeoutSeconds > 0 && elapsed.elapsed() >= options.timeoutSeconds * 1000.0)
            return WaitResult::TimedOut;
        return std::nullopt;
    };

    if (auto r = look())
        return *r;

    if (!QCoreApplication::instance()) {
        // No event loop to keep alive: sleep on the notifications.
        for (;;) {
            events->waitFor(pollMs);
            if (auto r = look())
                return *r;
        }
    }

    QEventLoop loop;
    WaitResult result = WaitResult::Finished;
    bool done = false;
    auto check = [&] {
        if (done)
            return;
        if (auto r = look()) {
            result = *r;
            done = true;
            loop.exit();
        }
    };
    QTimer poll;
    poll.setInterval(pollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start();
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QFileSystemWatcher> watcher;
    if (events->fd() >= 0) {
        notifier = std::make_unique<QSocketNotifier>(events->fd(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, check);
    } else {
        watcher = std::make_unique<QFileSystemWatcher>(QStringList{ctx.settings.logDir});
        QObject::connect(watcher.get(), &QFileSystemWatcher::directoryChanged, &loop, check);
    }
    loop.exec();
    // The loop ends early only when the whole application is asked to quit: give up the wait
    // rather than keep the program alive, and file nothing.
    return done ? result : WaitResult::Cancelled;
}

bool FilingCaughtUp(AppContext &ctx)
{
    // A filing that failed or was stopped earlier (a full disk, a Cancel, a kill) left its
    // captures and journal: they are filed before a new session could write over them.
    const QString journal = FileJournal::pathIn(ctx.settings.programDir);
    if (FileExists(journal) && ctx.hasForm(Form::junkaicont)) {
        OpenForm<Form::junkaicont>(ctx, SessionWindowWork::ResumeFiling);
        // Stopped again (the user was told what is left): a new session would write its
        // captures over the ones still waiting.
        if (FileExists(journal))
            return false;
    } else {
        ResumeInterruptedFiling(ctx);
    }
    return !ctx.session.filingFailed;
}

bool PatrolSessionRunning(const AppContext &ctx)
{
    return ctx.session.SessionRunning;
}

SessionEnd RunPatrolSession(AppContext &ctx, const WaitOptions &options, Progress &progress,
                            const JobRunner &runFiling)
{
    if (ctx.session.SessionRunning)
        return {ctx.session.SessionResult = WaitResult::Cancelled};
    ctx.session.SessionRunning = true;
    struct Reset {
        bool &running;
        ~Reset() { running = false; }
    } reset{ctx.session.SessionRunning};

    const qint64 terminal = ctx.session.TerminalPid;
    WaitOptions wait = options;
    wait.onState = [&](SessionState s) {
        progress.stage(SessionStateLabel(s));
        if (options.onState)
            options.onState(s);
    };
    const WaitResult r = WaitForSession(ctx, wait);
    if (r != WaitResult::Finished) {
        // Nothing is filed while the terminal may still be writing; the latest results stay shut.
        SessionEnd end{ctx.session.SessionResult = r};
        if (r == WaitResult::Cancelled || r == WaitResult::TimedOut)
            end.terminalEnded = OfferToEndTerminal(ctx, terminal);
        return end;
    }
    wait.onState(SessionState::Disconnecting);
    PostSessionEnd filed;
    runFiling([&] { filed = RunPostSession(ctx, progress); });
    SessionEnd end{ctx.session.SessionResult = WaitResult::Finished, filed.offerResults,
                   filed.report};
    end.filingStopped = filed.stopped;
    return end;
}

bool SessionDirectoriesValid(const AppSettings &settings)
{
    return FileExists(TerminalProgramPath(settings)) && DirExists(settings.uploadDir) &&
           DirExists(settings.logDir);
}

bool CheckSessionDirectories(AppContext &ctx)
{
    if (SessionDirectoriesValid(ctx.settings))
        return true;
    ctx.prompter.tell(QStringLiteral("秀term関係のディレクトリー指定が正しくありません。"
                                     "「設定-環境設定-ディレクトリーの指定」を確認してください。"),
                      Icon::Information, kTitleProblem);
    return false;
}

bool OfferToEndTerminal(AppContext &ctx, qint64 terminalPid)
{
    if (terminalPid <= 0 || !ProcessAlive(terminalPid))
        return false;
    if (Ask(ctx, kEndTerminalQuestion) != Answer::Yes)
        return false;
    if (!EndProgram(terminalPid)) {
        Tell(ctx, kTerminalNotEnded);
        return false;
    }
    // Its marker would read as a connection to the next wait, which would then never end.
    RemoveFile(SessionMarker::path(ctx));
    return true;
}

void ShowTerminalStartFailure(AppContext &ctx)
{
    ctx.prompter.tell(QStringLiteral("既に秀termが起動しているか、秀termのホスト名がnuvasciiで"
                                     "登録されていません。"),
                      Icon::Exclamation, kTitlePointOut);
}

} // namespace nuv
