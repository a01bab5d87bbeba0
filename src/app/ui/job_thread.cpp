#include "app/ui/job_thread.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QProgressBar>
#include <QThread>

namespace nuv
{

void RunOffWindowThread(const std::function<void()> &job)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        job();
        return;
    }
    std::exception_ptr thrown;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            job();
        } catch (...) {
            // Thrown on, on the caller's thread (a program end by the program's own rules).
            thrown = std::current_exception();
        }
    }));
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    worker->start();
    loop.exec();
    // The loop ends early only when the application is asked to quit: it still waits for the
    // job, which holds the store.
    worker->wait();
    if (thrown)
        std::rethrow_exception(thrown);
}

void ProgressRelay::stage(const QString &text)
{
    m_lastPermille = -1;
    m_lastTotal = -1;
    m_since.invalidate();
    Q_EMIT stageChanged(text);
}

void ProgressRelay::step(qint64 done, qint64 total, ProgressUnit unit)
{
    const int permille = total > 0 ? int(qBound(qint64(0), done * 1000 / total, qint64(1000))) : 0;
    if (permille == m_lastPermille && total == m_lastTotal && total > 0)
        return;
    // A count whose total keeps growing (responses counted) changes on every call: such counts
    // go at most every 20 ms, the end of a count always.
    const bool end = total > 0 && done >= total;
    if (!end && m_lastTotal >= 0 && m_since.isValid() && m_since.elapsed() < 20)
        return;
    m_since.start();
    m_lastPermille = permille;
    m_lastTotal = total;
    Q_EMIT stepped(done, total, int(unit));
}

void ProgressRelay::setCancellable(bool on)
{
    Q_EMIT cancellableChanged(on);
}

void ProgressRelay::reset()
{
    m_stop.store(false);
    m_lastPermille = -1;
    m_lastTotal = -1;
    m_since.invalidate();
}

void PrepareWatchWindow(QDialog *dialog, bool closable)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (closable)
        flags |= Qt::WindowCloseButtonHint;
    dialog->setWindowFlags(flags);
}

void ShowCount(QProgressBar *bar, qint64 done, qint64 total, const QString &text)
{
    bar->setRange(0, total > 0 ? 1000 : 0);
    if (total > 0)
        bar->setValue(int(qBound(qint64(0), done * 1000 / total, qint64(1000))));
    bar->setFormat(text);
    bar->setTextVisible(true);
}

} // namespace nuv
