#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "app/sleep_form.h"

namespace nuv
{

struct AppContext;

// junkaisleep "ぐーぐーぐーぐー" without its window: waits for the start date and time it is
// opened with, then starts the terminal and the session as an immediate start does.
class PatrolSleep
{
public:
    // start: when the patrol starts; not valid: nothing to wait for.
    PatrolSleep(AppContext &ctx, const QDateTime &start);

    enum class Step {
        Waiting, // the countdown goes on
        Start,   // the time has come: the window closes and startPatrol() follows
        Woken,   // woken up: the window closes, nothing starts
    };

    // Starts the countdown afresh.
    void open();
    // One look at the clock: updates the countdown. Start once the target has passed (the
    // first second after it; a machine that slept past it starts at its next look); Start is
    // given once only.
    Step tick();
    // swgetup "無理に起こす(&S)": the next tick gives Woken.
    void wake() { m_woken = true; }
    // After Start: starts the terminal (a failure is shown and nothing else happens). The
    // session itself runs in the flow that opened the patrol choice, once the windows of the
    // timed start have closed: the started terminal has armed the marker watch for it.
    bool startPatrol();

    QString countdown; // lbllasttime
    bool started = false;
    // Done once the terminal was started.
    std::optional<Done> terminalStarted;

private:
    AppContext &m_ctx;
    QString m_date; // yyyy-mm-dd, as the clock gives today
    QString m_time; // hh:mm:ss
    bool m_woken = false;
};

} // namespace nuv
