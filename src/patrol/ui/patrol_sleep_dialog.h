#pragma once

#include "app/ui/nuv_dialog.h"
#include "patrol/patrol_sleep.h"
#include "schedule/timed_start.h"

class QLabel;
class QTimer;

namespace nuv
{

// junkaisleep "ぐーぐーぐーぐー": counts down to the start time of a prepared patrol and then
// starts it. It waits on a timer, so a night-long wait costs next to nothing.
class JunkaisleepDialog : public NuvDialog
{
    Q_OBJECT
public:
    JunkaisleepDialog(AppContext &ctx, const QDateTime &start, QWidget *parent = nullptr);
    const PatrolSleep &model() const { return m_model; }
    std::optional<Done> formResult() const
    {
        return m_model.started ? std::optional(Done{}) : std::nullopt;
    }

public Q_SLOTS:
    void tick(); // one look at the clock

private:
    PatrolSleep m_model;
    QLabel *m_left = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace nuv
