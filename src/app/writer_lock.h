#pragma once

#include <QString>

#include <functional>

#include "app/progress.h"

namespace nuv
{

struct AppContext;

inline const QString kWriterLockFile = QStringLiteral("nuvkirmo.lck");

// One run at a time changes the program directory: a patrol and its filing, the other terminal
// sessions, log registration, the old-version migration, an index rebuild, the composers'
// queues. Two of them at once would file a capture twice, send a queued mail twice, or roll back
// each other's filing. Each holds this lock for its whole run; reading needs none.
//
//   WriterLock lock(ctx, QStringLiteral("nuvkirmo patrol"));
//   if (!lock.acquire()) { lock.tellBusy(); return; }
//
// Holds nest: a flow that holds the lock may call another that takes it too. The lock is the
// file nuvkirmo.lck in the program directory; the system drops it when the holder ends, however
// it ends.
class WriterLock
{
public:
    WriterLock(AppContext &ctx, QString what);
    ~WriterLock();
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

    // Takes the lock; with waitSeconds > 0 waits up to that long for another run to finish,
    // telling `progress` once, as a stage that says so, when it starts to wait.
    bool acquire(double waitSeconds = 0, Progress &progress = NoProgress());
    bool held() const { return m_held; }

    // Why acquire() failed, naming the run that holds the lock (what, process id, since when) or
    // the lock file that could not be opened.
    QString busyText() const;
    // Tells the user busyText().
    void tellBusy() const;

private:
    AppContext &m_ctx;
    QString m_what;
    bool m_held = false;
    QString m_busy;
};

// Runs `work` under the writer lock; tells the user and returns false when another run holds it.
bool RunAsWriter(AppContext &ctx, const QString &what, const std::function<void()> &work);

} // namespace nuv
