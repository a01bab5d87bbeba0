#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <functional>

#include "app/progress.h"

class QDialog;
class QProgressBar;

namespace nuv
{

// Runs a long job on a worker thread and returns when it is done. Meanwhile the window's
// events go on (it paints, it can be moved, a Cancel can be pressed); message boxes the job asks
// for are shown on the window's thread (GuiPrompter). The job is the only user of the context
// while it runs: the caller's window is modal. Called off the window's thread (or without an
// application), the job runs right there.
void RunOffWindowThread(const std::function<void()> &job);

// The frame of a progress window: a title and, when closing it asks the job to stop, a close
// box; no minimise or maximise, which a window of fixed size that blocks the others cannot use.
void PrepareWatchWindow(QDialog *dialog, bool closable = false);

// Shows a count on a progress window's bar: in thousandths of the total, with the text given (the
// count in the job's own unit); busy while there is no total yet.
void ShowCount(QProgressBar *bar, qint64 done, qint64 total, const QString &text);

// The bridge from a job's progress to a window: the job calls it on its thread, the window
// hears the signals on its own (queued). Counts are passed on only when they move the bar (a
// thousandth) and at most every 20 ms, so a fast job cannot flood the window's queue.
class ProgressRelay : public QObject, public Progress
{
    Q_OBJECT
public:
    explicit ProgressRelay(QObject *parent = nullptr) : QObject(parent) {}

    void stage(const QString &text) override;
    void step(qint64 done, qint64 total, ProgressUnit unit) override;
    void setCancellable(bool on) override;
    bool stopRequested() const override { return m_stop.load(); }

    // Asks the job to stop at its next safe boundary (any thread).
    void requestStop() { m_stop.store(true); }
    // Ready for the next job.
    void reset();

Q_SIGNALS:
    void stageChanged(const QString &text);
    void stepped(qint64 done, qint64 total, int unit);
    void cancellableChanged(bool on);

private:
    std::atomic<bool> m_stop{false};
    int m_lastPermille = -1;
    qint64 m_lastTotal = -1;
    QElapsedTimer m_since; // since the last count passed on
};

} // namespace nuv
