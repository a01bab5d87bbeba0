#include "patrol/ui/session_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "patrol/patrol_messages.h"
#include "patrol/post_session.h"

namespace nuv
{

JunkaicontDialog::JunkaicontDialog(AppContext &ctx, SessionWindowWork work, QWidget *parent)
    : NuvDialog(ctx, parent, Form::junkaicont, kProgressCaption, 0), m_work(work)
{
    PrepareWatchWindow(this, true); // the close box asks the filing to stop
    m_label = new QLabel(work == SessionWindowWork::ResumeFiling
                             ? kFilingResumed
                             : SessionStateLabel(SessionState::WaitingForConnection),
                         this);
    m_label->setObjectName(QStringLiteral("lblforum"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setMinimumWidth(m_label->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 34);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgfiling"));
    // Until the filing counts, the bar only says the program is at work.
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addLayout(buttonRow({{QStringLiteral("cmdcancel"), QStringLiteral("キャンセル"),
                                  Role::Action, [this] { reject(); }}}));
    m_cancel = button(QStringLiteral("cmdcancel"));
    setFixedSize(sizeHint());

    connect(&m_progress, &ProgressRelay::stageChanged, this,
            [this](const QString &text) { m_label->setText(text); });
    connect(&m_progress, &ProgressRelay::stepped, this, &JunkaicontDialog::showCount);
    connect(&m_progress, &ProgressRelay::cancellableChanged, this, [this](bool on) {
        // During the wait Cancel gives up the wait; during the filing only where a stop is safe.
        if (m_filing)
            m_cancel->setEnabled(on && !m_progress.stopRequested());
    });
}

QString JunkaicontDialog::labelText() const
{
    return m_label->text();
}

void JunkaicontDialog::showCount(qint64 done, qint64 total, int unit)
{
    if (total > 0)
        ShowCount(m_bar, done, total, ProgressCountText(done, total, ProgressUnit(unit)));
    else
        m_bar->setRange(0, 0);
}

void JunkaicontDialog::reject()
{
    if (!m_running) {
        NuvDialog::reject();
        return;
    }
    if (!m_filing) {
        // Gives up a wait that will not end (a terminal that never connects).
        m_cancelled = true;
        return;
    }
    // The filing stops at its next safe point; the window stays until it has.
    m_progress.requestStop();
    m_cancel->setEnabled(false);
}

SessionEnd JunkaicontDialog::run()
{
    setModal(true);
    show();
    m_running = true;
    m_progress.reset();
    if (m_work == SessionWindowWork::ResumeFiling) {
        // No wait: the filing alone, stoppable as after a session.
        m_filing = true;
        m_cancel->setEnabled(false);
        RunOffWindowThread([this] { ResumeInterruptedFiling(m_ctx, m_progress); });
        m_running = false;
        m_filing = false;
        accept();
        return {};
    }
    WaitOptions options;
    options.cancelled = [this] { return m_cancelled; };
    options.onState = [this](SessionState s) {
        if (s != SessionState::Disconnecting)
            return;
        m_filing = true;
        m_cancel->setEnabled(false); // until the filing says a stop is safe
    };
    const SessionEnd result = RunPatrolSession(m_ctx, options, m_progress, RunOffWindowThread);
    m_running = false;
    m_filing = false;
    accept();
    return result;
}

} // namespace nuv
