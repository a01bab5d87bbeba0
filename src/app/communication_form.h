#pragma once

#include "app/forms.h"

namespace nuv
{

// hidecntrolsetting, the communication settings (the terminal's host entry; its core class is
// the patrol's CommunicationSettings). Declared on this floor because loading the settings
// opens it after a version change. Required: only registering (or the window's close box) leaves
// it; 取消 is greyed. It gives Done once the settings were registered.
enum class CommunicationSetup { Optional, Required };
template <> struct FormIo<Form::hidecntrolsetting> {
    using Input = CommunicationSetup;
    using Result = Done;
};

} // namespace nuv
