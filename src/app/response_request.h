#pragma once

#include <QString>

#include "app/forms.h"

namespace nuv
{

// How a response being composed is queued: by itself, answering a note of a forum, or with the
// base note being composed, whose registration queues it.
enum class ResponseMode { Standalone, Attached };

// What the response composer resmake is opened with. The composing menu, the base-note composer
// and the message window of the reader open it; the reader does not use the composing subsystem,
// so the type lives below both.
struct ResponseRequest {
    ResponseMode mode = ResponseMode::Standalone;
    QString forumText;  // resforum
    QString baseLine;   // restitle
    QString authorLine; // resttl
    QString addressee;  // the handle the salutation names; empty: none
    // The note answered (Standalone): the response is queued under it.
    QString forumCode;
    qint64 noteNumber = 0;
    QString noteTitle;
    // The text of the message answered, which the composer offers to quote; empty: nothing.
    QString quote = {};
};

template <> struct FormIo<Form::resmake> {
    using Input = ResponseRequest;
    using Result = Done; // registered
    // A response to the first base note of the first forum whose index allows new posts.
    static Input standalone(AppContext &ctx);
};

} // namespace nuv
