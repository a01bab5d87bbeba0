#pragma once

#include "app/ui/job_thread.h"
#include "app/ui/nuv_dialog.h"
#include "patrol/session.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace nuv
{

// The small progress window of a session: it follows the session marker, shows the state in
// its label, and when the marker has come and gone files what the terminal captured on a worker
// thread, with a bar counting the captures' bytes. Closing it (or キャンセル) while the terminal
// still works gives up the wait, and nothing is filed then; during the filing it stops the
// filing at a safe point (the step under way goes back, the captures stay for the next run).
class JunkaicontDialog : public NuvDialog
{
    Q_OBJECT
public:
    JunkaicontDialog(AppContext &ctx, SessionWindowWork work, QWidget *parent);

    // Shows the window, runs the session's wait and its processing (or only the filing an
    // earlier run left undone), and closes.
    SessionEnd run();
    QString labelText() const;

public Q_SLOTS:
    void reject() override;

private:
    void showCount(qint64 done, qint64 total, int unit);

    QLabel *m_label;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    ProgressRelay m_progress;
    bool m_cancelled = false;
    bool m_running = false;
    bool m_filing = false; // the wait is over: the close box and Cancel stop the filing
    SessionWindowWork m_work;
};

} // namespace nuv
