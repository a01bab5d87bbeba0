/*
 * Takes the program directory's lock file once per session and counts nested holds in the session
 * values. The first WriterLock to acquire opens the RunLock and keeps it in ctx.session; later
 * ones only raise writerHolds, and the destructor of each held lock lowers it, dropping the
 * RunLock when the count reaches zero. acquire retries every 200 ms until its wait runs out and
 * keeps the reason for a failure in m_busy for busyText and tellBusy. RunAsWriter wraps the usual
 * acquire, tell and run.
 */
#include "app/writer_lock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

#include "app/app_context.h"
#include "app/titles.h"
#include "platform/paths.h"

namespace nuv
{
namespace
{

// "nuvkirmo patrol（プロセス 1234、2026-12-14 03:00:00から）", or empty when unknown.
QString holderText(const RunLockHolder &h)
{
    // Without a process id the holder is unknown, and the messages fall back to a generic wording.
    if (h.pid <= 0)
        return {};
    QString text = h.what + QStringLiteral("（プロセス ") + QString::number(h.pid);
    if (!h.since.isEmpty())
        text += QStringLiteral("、") + h.since + QStringLiteral("から");
    return text + QStringLiteral("）");
}

QString busyMessage(const QString &holder)
{
    QString text = QStringLiteral("別のNUV Kirmoがプログラムディレクトリーを使用中です。\r\n");
    if (!holder.isEmpty())
        text += holder + QStringLiteral("\r\n");
    return text + QStringLiteral("終わってからもう一度実行してください。");
}

QString waitingMessage(const QString &holder)
{
    return (holder.isEmpty() ? QStringLiteral("別のNUV Kirmo") : holder) +
           QStringLiteral("が終わるのを待っています。");
}

} // namespace

WriterLock::WriterLock(AppContext &ctx, QString what) : m_ctx(ctx), m_what(std::move(what))
{
}

WriterLock::~WriterLock()
{
    if (!m_held)
        return;
    // Only the last hold to end drops the RunLock from the session.
    if (--m_ctx.session.writerHolds == 0)
        m_ctx.session.writerLock.reset();
}

bool WriterLock::acquire(double waitSeconds, Progress &progress)
{
    if (m_held)
        return true;
    SessionValues &s = m_ctx.session;
    // The lock is already held in this session: nesting only counts, and no file is touched, so a
    // run never waits on itself.
    if (s.writerHolds > 0) {
        ++s.writerHolds;
        return m_held = true;
    }
    auto lock = std::make_unique<RunLock>(JoinPath(m_ctx.settings.programDir, kWriterLockFile));
    // The real time, not the run's clock (which a test or demo may pin): it names a process.
    const QString since =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    while (!lock->tryLock(m_what, since)) {
        // An error string means the file could not be opened; waiting would not help, so acquire
        // fails at once.
        if (!lock->errorString().isEmpty()) {
            m_busy = QStringLiteral("プログラムディレクトリーのロックファイルを開けませんでした。"
                                    "\r\n") +
                     lock->errorString();
            return false;
        }
        const QString holder = holderText(lock->holder());
        m_busy = busyMessage(holder);
        // With waitSeconds 0 the first busy try fails at once, before any progress stage or sleep;
        // with 5 there are about 25 tries.
        if (waited.elapsed() >= waitSeconds * 1000.0)
            return false;
        // Progress hears of the wait only once, however many tries follow.
        if (!told) {
            progress.stage(waitingMessage(holder));
            told = true;
        }
        QThread::msleep(200);
    }
    // On success no reason is left over from failed tries.
    m_busy.clear();
    s.writerLock = std::move(lock);
    s.writerHolds = 1;
    return m_held = true;
}

QString WriterLock::busyText() const
{
    return m_busy;
}

void WriterLock::tellBusy() const
{
    m_ctx.prompter.tell(m_busy, Icon::Exclamation, kTitleNotice);
}

bool RunAsWriter(AppContext &ctx, const QString &what, const std::function<void()> &work)
{
    WriterLock lock(ctx, what);
    if (!lock.acquire()) {
        lock.tellBusy();
        return false;
    }
    // work runs with the lock held; the lock is released when the lock object goes out of scope,
    // also if work throws.
    work();
    return true;
}

} // namespace nuv
