#pragma once

#include <QString>

#include "app/forms.h"

namespace nuv
{

// What the mail composer mailmake is opened with. The composing menu, the mail reader, the
// reader's message window and the user-ID list open it; the mail reader, the reader and the
// user-ID list do not use the composing subsystem, so the type lives below all of them.
struct MailRequest {
    QString title;         // ttlcmnt: "Re:" + what is answered; empty for a new mail
    QString recipients;    // netid: the recipients' IDs, as the recipient choice wrote them
    QString recipientName; // handle: whom the salutation names; empty: no salutation
    // The text of the message answered, which the composer offers to quote; empty: nothing.
    QString quote = {};
};

template <> struct FormIo<Form::mailmake> {
    using Input = MailRequest;
    using Result = Done; // the mail was queued
    // To the first member of the user-ID table, as the composing menu's recipient choice
    // would hand it over.
    static Input standalone(AppContext &ctx);
};

} // namespace nuv
