#pragma once

#include <QString>

#include "app/forms.h"

namespace nuv
{

// Where the reading window frmreading opens: at a forum message, or (no forum) at the first
// unread message. The search dialog opens its hits there and does not use the reader, so the
// type lives below both.
struct ReadingPlace {
    QString forumCode;
    int note = 0;
    int response = 0; // 0: the base note
};

template <> struct FormIo<Form::frmreading> {
    using Input = ReadingPlace;
    using Result = Done;
};

} // namespace nuv
