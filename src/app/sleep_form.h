#pragma once

#include <QDateTime>

#include "app/forms.h"

namespace nuv
{

// junkaisleep, the countdown to a timed start (its core class is the patrol's PatrolSleep). The
// schedule's start-time choice opens it, and the schedule stands below the patrol, so its types
// live here.
template <> struct FormIo<Form::junkaisleep> {
    using Input = QDateTime; // when the patrol starts; not valid: nothing to wait for
    using Result = Done;     // the terminal was started
    // A start one day ahead, at this time of day.
    static Input standalone(AppContext &ctx);
};

} // namespace nuv
