#pragma once

#include <QString>

namespace nuv
{

struct AppContext;

// junkaisleep "ぐーぐーぐーぐー" without its window: waits for the start date and time of
// DialogArgs 1 and 2, then starts the terminal and the session as an immediate start does.
class PatrolSleep
{
public:
    explicit PatrolSleep(AppContext &ctx);

    enum class Step {
        Waiting, // the countdown goes on
        Start,   // the time has come: the window closes and startPatrol() follows
        Woken,   // woken up: the window closes, nothing starts
    };

    // Takes the target from DialogArgs 1 and 2 and sets StatusFlag to 0.
    void open();
    // One look at the clock: updates the countdown. Start once the target has passed (the
    // first second after it; a machine that slept past it starts at its next look); Start is
    // given once only.
    Step tick();
    // swgetup "無理に起こす(&S)": StatusFlag 1; the next tick gives Woken.
    void wake();
    // After Start: starts the terminal (a failure is shown and nothing else happens). The
    // session itself runs in the flow that opened the patrol choice, once the windows of the
    // timed start have closed: the started terminal has armed the marker watch for it.
    bool startPatrol();

    QString countdown; // lbllasttime
    bool started = false;

private:
    AppContext &m_ctx;
    QString m_date;
    QString m_time;
};

} // namespace nuv
