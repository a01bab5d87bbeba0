/*
 * Builds the start-time dialog around a StartTimeChoice model. The model is opened first. Its
 * current date and time fill two labels, and its item lists and indexes fill two combo boxes. Each
 * index change is written straight back to the model. A one-second timer calls tick, which
 * advances the model's clock and refreshes both labels. The decide button closes the dialog only
 * when the model's decide returns true.
 */
#include "schedule/ui/start_time_choice_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_context.h"

namespace nuv
{

StarttimeDialog::StarttimeDialog(AppContext &ctx, NoInput, QWidget *parent)
    : NuvDialog(ctx, parent, Form::starttime, QStringLiteral("起動時刻設定"), 14001), m_model(ctx)
{
    // open has to run first, because the labels and lists below read dateNow, timeNow, the item
    // lists and both indexes from the model.
    m_model.open();
    m_date = new QLabel(m_model.dateNow, this);
    m_date->setObjectName(QStringLiteral("capdate"));
    m_time = new QLabel(m_model.timeNow, this);
    m_time->setObjectName(QStringLiteral("captime"));
    // Both lists only offer their items: nothing can be typed into them.
    m_dates = new QComboBox(this);
    m_dates->setObjectName(QStringLiteral("cmbdate"));
    m_dates->addItems(m_model.dateItems());
    // The index is set before the change handlers are connected, so this initial setting is not
    // written back into the model.
    m_dates->setCurrentIndex(m_model.dateIndex);
    m_times = new QComboBox(this);
    m_times->setObjectName(QStringLiteral("cmbtime"));
    m_times->addItems(m_model.timeItems());
    m_times->setCurrentIndex(m_model.timeIndex);

    auto *now = new QHBoxLayout;
    now->addWidget(m_date);
    now->addSpacing(12);
    now->addWidget(m_time);
    now->addStretch(1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("起動日付"), m_dates);
    form->addRow(QStringLiteral("起動時刻"), m_times);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(now);
    lay->addLayout(form);
    lay->addLayout(buttonRow({{QStringLiteral("swok"), QStringLiteral("決定(&S)"), Role::Action,
                               [this] {
                                   // When decide returns false the dialog stays open with the
                                   // user's choices intact.
                                   if (m_model.decide())
                                       accept();
                               },
                               true},
                              {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));

    // The handlers only copy the index into the model; whether the chosen date and time are
    // acceptable is left to decide.
    connectGuarded(m_dates, &QComboBox::currentIndexChanged,
                   [this](int index) { m_model.dateIndex = index; });
    connectGuarded(m_times, &QComboBox::currentIndexChanged,
                   [this](int index) { m_model.timeIndex = index; });
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("timstart"));
    // The timer fires every 1000 ms, so the shown clock lags the real one by at most a second.
    m_timer->setInterval(1000);
    connectGuarded(m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer->start();
}

void StarttimeDialog::tick()
{
    m_model.tick();
    m_date->setText(m_model.dateNow);
    m_time->setText(m_model.timeNow);
}

} // namespace nuv
