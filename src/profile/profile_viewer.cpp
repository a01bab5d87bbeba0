/*
 * Builds the profile view model: standalone chooses whom to show when the form opens alone, the
 * constructor loads the last fetched profile text and its file time, and request files a fetch for
 * the next connection.
 */
#include "profile/profile_viewer.h"

#include <QFileInfo>

#include "app/app_context.h"
#include "app/message.h"
#include "app/titles.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "profile/profile_files.h"
#include "profile/profile_messages.h"
#include "registry/user_id_table.h"

namespace nuv
{

FormIo<Form::profileshow>::Input FormIo<Form::profileshow>::standalone(AppContext &ctx)
{
    UserRef shown;
    UserIdTable ids;
    ids.load(ctx);
    for (const UserIdRow &row : ids.rows) {
        // The first row is kept as a fallback, and the first row whose profile file exists
        // replaces it and stops the scan. Rows A (no file) and B (file) give B, and no rows at all
        // give an empty UserRef.
        if (shown.id.isEmpty() || FileExists(FetchedProfilePath(ctx, row.id))) {
            shown = {row.id, row.handle};
            if (FileExists(FetchedProfilePath(ctx, row.id)))
                break;
        }
    }
    return shown;
}

ProfileViewer::ProfileViewer(AppContext &ctx, const UserRef &user)
    : userId(user.id), handle(user.handle), m_ctx(ctx)
{
    canRequest = !userId.isEmpty() && !ProfileRequested(ctx, userId);
    const QString path = FetchedProfilePath(ctx, userId);
    QStringList lines;
    if (userId.isEmpty() || !ReadLines(path, lines)) {
        text = kProfileNotFetched;
        return;
    }
    fetchedAt = QFileInfo(path).lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) +
                QStringLiteral("に取得");
    // The first two lines are the service's command and heading; its prompts are left out.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (!lines[i].contains(QStringLiteral("<リターンキーを押してください>")))
            text += lines[i] + QStringLiteral("\r\n");
    }
}

void ProfileViewer::request()
{
    if (!canRequest)
        return;
    QString error;
    // On failure canRequest stays true, so the button remains usable for another try.
    if (!RequestProfile(m_ctx, userId, &error)) {
        Tell(m_ctx, {error, Icon::Exclamation, kTitleProblem});
        return;
    }
    m_ctx.prompter.tell(
        userId + QLatin1Char('(') + handle +
            QStringLiteral(")のプロフィールを次回ASCII netに接続した時に取得します。"),
        Icon::Exclamation, kTitleReport);
    canRequest = false;
}

} // namespace nuv
