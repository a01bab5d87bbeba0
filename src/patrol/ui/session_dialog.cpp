#include "patrol/ui/session_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "app/app_context.h"

namespace nuv
{

JunkaicontDialog::JunkaicontDialog(AppContext &ctx, NoInput, QWidget *parent)
    : NuvDialog(ctx, parent, Form::junkaicont, kProgressCaption, 0)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_label = new QLabel(SessionStateLabel(SessionState::WaitingForConnection), this);
    m_label->setObjectName(QStringLiteral("lblforum"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setMinimumWidth(m_label->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 34);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(m_label);
    setFixedSize(sizeHint());
}

QString JunkaicontDialog::labelText() const
{
    return m_label->text();
}

void JunkaicontDialog::reject()
{
    // The close box gives up a wait that will not end (a terminal that never connects); once
    // the processing has started the window stays until it is done.
    if (m_running)
        m_cancelled = true;
    else
        NuvDialog::reject();
}

SessionEnd JunkaicontDialog::run()
{
    setModal(true);
    show();
    m_running = true;
    WaitOptions options;
    options.cancelled = [this] { return m_cancelled; };
    const SessionEnd result = RunPatrolSession(m_ctx, options, [this](const QString &text) {
        m_label->setText(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_running = false;
    accept();
    return result;
}

} // namespace nuv
