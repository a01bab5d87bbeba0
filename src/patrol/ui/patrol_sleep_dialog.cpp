/*
 * Counts down to a start time and then starts the patrol. A precise timer calls tick once a
 * second; tick asks the PatrolSleep model for the next step, where Waiting redraws the countdown,
 * Woken closes the window with reject, and Start stops the timer, accepts and starts the patrol.
 * The wake button asks the model to wake and closes the window. The timer is stopped before each
 * close, so no tick runs afterwards.
 */
#include "patrol/ui/patrol_sleep_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_context.h"

namespace nuv
{

JunkaisleepDialog::JunkaisleepDialog(AppContext &ctx, const QDateTime &start, QWidget *parent)
    : NuvDialog(ctx, parent, Form::junkaisleep, QStringLiteral("ぐーぐーぐーぐー"), 0),
      m_model(ctx, start)
{
    // Opened before the countdown label is made, since the label starts from the model's countdown
    // text.
    m_model.open();
    auto *sleep = new QLabel(
        QStringLiteral("　NUV Kirmoは冬眠中です。　私を起こしたい時は、右のｽｲｯﾁを押して下さい。"),
        this);
    sleep->setObjectName(QStringLiteral("lblsleep"));
    // One line: wrapped, the text broke in the middle of its sentences.
    m_left = new QLabel(m_model.countdown, this);
    m_left->setObjectName(QStringLiteral("lbllasttime"));
    m_left->setAlignment(Qt::AlignCenter);
    keepOwnFont(m_left);
    QFont large = m_left->font();
    // The countdown is drawn at 1.5 times its own font size: 10 points become 15.
    large.setPointSizeF(large.pointSizeF() * 1.5);
    m_left->setFont(large);
    auto *texts = new QVBoxLayout;
    texts->addWidget(sleep);
    texts->addWidget(m_left);
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(texts, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swgetup"), QStringLiteral("無理に起こす(&S)"), Role::Action,
                    [this] {
                        m_model.wake();
                        // Stopped before closing, so no later tick can run against the closed
                        // window.
                        m_timer->stop();
                        reject();
                    },
                    true}},
                  Qt::Vertical));

    // One look a second keeps the countdown current to the second.
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(1000);
    connectGuarded(m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer->start();
}

void JunkaisleepDialog::tick()
{
    // The switch covers all three steps, and each case returns.
    switch (m_model.tick()) {
    case PatrolSleep::Step::Waiting:
        m_left->setText(m_model.countdown);
        return;
    case PatrolSleep::Step::Woken:
        m_timer->stop();
        reject();
        return;
    case PatrolSleep::Step::Start:
        m_timer->stop();
        // The window closes before the terminal starts; the progress window follows.
        accept();
        // Started after accept, so the window is already closed when the patrol begins.
        m_model.startPatrol();
        return;
    }
}

} // namespace nuv
