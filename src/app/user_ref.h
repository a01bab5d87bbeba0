#pragma once

#include <QString>

#include "app/forms.h"

namespace nuv
{

// A member of the service as forms hand one to each other: the user ID and the handle.
struct UserRef {
    QString id;
    QString handle;

    bool operator==(const UserRef &) const = default;
};

// profileshow: the member whose profile is shown. It is opened from the reader and from the
// user-ID list, which stand below the profile, so its types live here.
template <> struct FormIo<Form::profileshow> {
    using Input = UserRef;
    using Result = Done;
    // The first member of the user-ID table whose profile was fetched, else the first member.
    static Input standalone(AppContext &ctx);
};

} // namespace nuv
