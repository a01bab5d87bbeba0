#pragma once

#include <QString>

#include <functional>

#include "app/progress.h"

namespace nuv
{

struct AppContext;

// How the filing of one forum capture ended.
enum class CaptureFiling {
    Filed,     // the capture held at least one header; its messages are in the store
    NoHeaders, // the capture held no header
    NotStored, // the store could not be written (told): nothing is recorded as filed
    Abandoned, // the user stopped it: the filing step is back at its start (FileJournal), the
               // capture stays
};

// Files a forum capture into the store: registers the forums, base notes and user IDs met in
// its headers, then files every message into its base note's monthly log, leaving out
// responses filed before. Its count goes to `progress` in bytes of the capture; a stop asked
// for there abandons the filing step (see FileJournal::abandonStep).
CaptureFiling SplitForumLog(AppContext &ctx, const QString &capturePath,
                            Progress &progress = NoProgress());

// How the filing pass ended.
enum class MessageFiling {
    Whole,     // every message of the capture was filed
    Stopped,   // the user chose to stop at an overlong message: what came before it is filed
    Failed,    // the capture could not be read or a note log could not be written (the response
               // marks are then left as they were)
    Abandoned, // a stop was asked for: nothing more is written, and the filing step goes back
               // to its start
};

// The filing pass alone (also used when a log file chosen by the user is registered). Asks
// whether to go on when one message grows past 99 pieces of logmaxline characters; a No ends
// the filing there.
// `progress` hears how far the pass is (bytes of the capture, or, with `secondPass`, the second
// half of a count whose first half was the registration pass) and may ask it to stop.
MessageFiling FileForumMessages(AppContext &ctx, const QString &capturePath,
                                Progress &progress = NoProgress(), bool secondPass = false);

// How the registration pass reads the headers.
struct HeaderRegistration {
    // false: the capture rule (code = ForumCodeOf, title up to "(" + code, base-note rows added
    // or updated). true: the rule for a log file the user chose (code = the first parentheses,
    // title up to the first "(", existing base-note rows left as they are).
    bool fromLogFile = false;
    // Called with each header's forum code (for a progress label); may be empty.
    std::function<void(const QString &code)> onHeader;
    // Hears how far the pass is, as the first half of the capture's count (the filing pass
    // reads it again).
    Progress *progress = nullptr;
};

// The registration pass: registers new forums, records base notes in B.dat and new (ID,
// handle) pairs in userid.dat. Gives the number of headers found; each file it changes is
// written once.
int RegisterLogHeaders(AppContext &ctx, const QString &capturePath,
                       const HeaderRegistration &how = {});

} // namespace nuv
