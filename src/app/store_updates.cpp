#include "app/store_updates.h"

#include "app/app_context.h"

namespace nuv
{

void NoteStoreChanged(AppContext &ctx, const QStringList &paths)
{
    if (ctx.storeUpdates && !paths.isEmpty())
        ctx.storeUpdates->storeChanged(ctx, paths);
}

void NoteStoreGrowing(AppContext &ctx, const QStringList &paths)
{
    if (ctx.storeUpdates && !paths.isEmpty())
        ctx.storeUpdates->storeGrowing(ctx, paths);
}

} // namespace nuv
