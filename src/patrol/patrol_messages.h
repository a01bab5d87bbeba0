#pragma once

#include "app/message.h"
#include "app/titles.h"

// The patrol's messages that more than one place shows.
namespace nuv
{

// No registered forum is due for a patrol today.
inline const Message kNothingDue{QStringLiteral("巡回するフォーラムがありません。"),
                                 Icon::Information, kTitleReport};
// The patrol choice holds no forum to start with.
inline const Message kNothingChosen{QStringLiteral("巡回すべきフォーラムがないようです。"),
                                    Icon::Information, kTitleQuestion};

} // namespace nuv
