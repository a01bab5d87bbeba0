/*
 * Counts every store change of the run, across threads, and forwards each non-empty batch of
 * changed or still-growing paths to the context's listener when one is set.
 */
#include "app/store_updates.h"

#include "app/app_context.h"

#include <atomic>

namespace nuv
{

namespace
{
std::atomic<int> s_storeChanges{0};
} // namespace

int StoreChangeCount()
{
    return s_storeChanges.load();
}

void NoteStoreChanged(AppContext &ctx, const QStringList &paths)
{
    // An empty batch is neither counted nor passed on.
    if (paths.isEmpty())
        return;
    ++s_storeChanges;
    if (ctx.storeUpdates)
        ctx.storeUpdates->storeChanged(ctx, paths);
}

void NoteStoreGrowing(AppContext &ctx, const QStringList &paths)
{
    if (ctx.storeUpdates && !paths.isEmpty())
        ctx.storeUpdates->storeGrowing(ctx, paths);
}

} // namespace nuv
