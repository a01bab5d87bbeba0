#pragma once

#include <QString>
#include <QStringList>

namespace nuv
{

struct AppContext;

// Told whenever the log store changes: a note log, mail log or notice log was written, or a
// forum's directory or old logs were removed. The search index listens here, so that what is
// filed is found in the same run; the filing code knows nothing of how it is indexed.
class StoreUpdates
{
public:
    virtual ~StoreUpdates() = default;
    // Paths are files or directories of the store; a path that no longer exists was removed.
    // Whatever the listener took up in the background is finished when this returns.
    virtual void storeChanged(AppContext &ctx, const QStringList &paths) = 0;
    // Told while a filing goes on: these paths have what this filing gives them for now, and
    // the listener may take them up in the background. storeChanged follows when the filing
    // ends, for these paths too.
    virtual void storeGrowing(AppContext & /*ctx*/, const QStringList & /*paths*/) {}
};

// Tells the context's listener, when there is one, that these store paths changed.
void NoteStoreChanged(AppContext &ctx, const QStringList &paths);
// How many times this run changed the store (from any thread), so that a window showing it can
// tell whether to read it again.
int StoreChangeCount();
// Tells the context's listener, when there is one, that a filing still going on is done
// with these store paths for now.
void NoteStoreGrowing(AppContext &ctx, const QStringList &paths);

} // namespace nuv
