#pragma once

#include <QDateTime>
#include <QString>

namespace nuv
{

struct AppContext;

// junkaisleep "ぐーぐーぐーぐー" without its window: waits for the start it was opened with,
// then starts the terminal and the session as an immediate start does.
class PatrolSleep
{
public:
    PatrolSleep(AppContext &ctx, const QDateTime &start);

    enum class Step {
        Waiting, // the countdown goes on
        Start,   // the time has come: the window closes and startPatrol() follows
        Woken,   // woken up: the window closes, nothing starts
    };

    // Starts the countdown (an invalid start: nothing to wait for, the first tick gives Woken).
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

private:
    AppContext &m_ctx;
    QString m_date; // the start as the countdown compares it with the clock's texts
    QString m_time;
    bool m_woken = false;
};

} // namespace nuv
