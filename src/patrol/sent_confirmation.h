#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "compose/sent_checks.h"

namespace nuv
{

struct AppContext;

// The text files of the posts and mail still queued, taken before the sent marks are set:
// whatever of them is marked sent afterwards went out with this session.
struct QueuedKeys {
    QSet<QString> posts;
    QSet<QString> mail;
};
QueuedKeys QueuedSentKeys(const AppContext &ctx);

// After the sent marks: records in sentchk.dat what this session sent, looks for every item not
// seen yet in what came back (the forum's monthly logs for a post, by the user's ID, a base note's
// title or a response's note; the read check's list of sent mail in the log directory, and the
// mailbox, for mail) and writes the states; an item is looked for during a month after its sending.
// Gives the items this session sent, those it found and every item still looked for, in the file's
// order; written false when sentchk.dat could not be written (*error names it).
struct SentConfirmation {
    QList<SentCheck> items;
    bool written = true;
};
SentConfirmation ConfirmSentItems(AppContext &ctx, const QueuedKeys &before,
                                  QString *error = nullptr);

} // namespace nuv
