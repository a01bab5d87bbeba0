#include "patrol/post_session.h"

#include "app/app_context.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{

// For now only the first step: newrept.dat exists after every session, so that the latest
// results and the headless patrol can read it. Filing the captures comes next.
void RunPostSession(AppContext &ctx, const ProgressLabel &)
{
    const QString latest = JoinPath(ctx.settings.programDir, QStringLiteral("newrept.dat"));
    if (!FileExists(latest))
        AppendBytes(latest, QByteArray());
}

} // namespace nuv
