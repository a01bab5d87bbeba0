#pragma once

#include "app/ui/nuv_dialog.h"
#include "patrol/session.h"

class QLabel;

namespace nuv
{

// The small progress window of a session: it follows the session marker, shows the state in
// its one label, and when the marker has come and gone files what the terminal captured,
// showing that progress too. Closing it while the terminal still works gives up the wait;
// nothing is filed then.
class JunkaicontDialog : public NuvDialog
{
    Q_OBJECT
public:
    JunkaicontDialog(AppContext &ctx, NoInput, QWidget *parent);

    // Shows the window, runs the session's wait and its processing, and closes.
    SessionEnd run();
    QString labelText() const;

public Q_SLOTS:
    void reject() override;

private:
    QLabel *m_label;
    bool m_cancelled = false;
    bool m_running = false;
};

} // namespace nuv
