#pragma once

#include <QString>

#include <functional>

namespace nuv
{

struct AppContext;

// How the filing of one forum capture ended.
enum class CaptureFiling {
    Filed,     // the capture held at least one header; its messages are in the store
    NoHeaders, // the capture held no header
    NotStored, // the store could not be written (told): nothing is recorded as filed
};

// Files a forum capture into the store: registers the forums, base notes and user IDs met in
// its headers, then files every message into its base note's monthly log, leaving out
// responses filed before.
CaptureFiling SplitForumLog(AppContext &ctx, const QString &capturePath);

// How the filing pass ended.
enum class MessageFiling {
    Whole,   // every message of the capture was filed
    Stopped, // the user chose to stop at an overlong message: what came before it is filed
    Failed,  // the capture could not be read or a note log could not be written (the response
             // marks are then left as they were)
};

// The filing pass alone (also used when a log file chosen by the user is registered). Asks
// whether to go on when one message grows past 99 pieces of logmaxline characters; a No ends
// the filing there.
MessageFiling FileForumMessages(AppContext &ctx, const QString &capturePath);

// How the registration pass reads the headers.
struct HeaderRegistration {
    // false: the capture rule (code = ForumCodeOf, title up to "(" + code, base-note rows added
    // or updated). true: the rule for a log file the user chose (code = the first parentheses,
    // title up to the first "(", existing base-note rows left as they are).
    bool fromLogFile = false;
    // Called with each header's forum code (for a progress label); may be empty.
    std::function<void(const QString &code)> onHeader;
};

// The registration pass: registers new forums, records base notes in B.dat and new (ID,
// handle) pairs in userid.dat. Gives the number of headers found; each file it changes is
// written once.
int RegisterLogHeaders(AppContext &ctx, const QString &capturePath,
                       const HeaderRegistration &how = {});

} // namespace nuv
