#include "patrol/sent_marks.h"

#include <QSet>

#include "app/app_context.h"
#include "compose/mail_queue.h"
#include "compose/post_queue.h"
#include "patrol/patrol_plan.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "registry/user_id_table.h"

namespace nuv
{
namespace
{

bool delivered(const AppContext &ctx, const QString &copy)
{
    // The terminal deletes its copy in the upload directory once everything in it went out.
    return !FileExists(JoinPath(ctx.settings.uploadDir, copy));
}

// Applies `change` to every row of userid.dat; nothing when it is missing or damaged (rewriting
// it from what could be read would drop the rest; the filing and the check tell of it).
void updateUserIds(const AppContext &ctx, const std::function<void(UserIdRow &)> &change)
{
    UserIdTable table;
    if (!UserIdTableDamage(ctx).isEmpty() || !table.load(ctx))
        return;
    for (UserIdRow &row : table.rows)
        change(row);
    table.save(ctx);
}

} // namespace

void MarkSentPosts(AppContext &ctx)
{
    if (delivered(ctx, kPostQueueFile))
        PostQueue(ctx).markAllSent(ctx.clock.today());
}

void MarkSentMail(AppContext &ctx)
{
    const MailQueue queue(ctx);
    if (!delivered(ctx, kMailQueueFile) || !FileExists(queue.logPath()))
        return;
    // The short date form of a Japanese desktop.
    queue.markAllSent(ctx.clock.now().date().toString(QStringLiteral("yyyy/MM/dd")));
    updateUserIds(ctx, [](UserIdRow &row) {
        if (row.status == QLatin1String("nosend") || row.status == QLatin1String("NOSEND"))
            row.status = QStringLiteral("send");
    });
}

void ApplyReadStatus(AppContext &ctx)
{
    QSet<QString> unread;
    LineReader r(JoinPath(ctx.settings.logDir, kReadCheckCapture));
    QString line;
    while (r.readLine(line)) {
        if (line.contains(QStringLiteral("] [--/-- --:--]")))
            unread.insert(line.left(8));
    }
    // Only mail that went out changes: a queued "nosend" mail to someone who has not read an
    // earlier one is still unsent.
    auto apply = [&](const QString &id, QString &status) {
        const QString s = status.toLower();
        if (unread.contains(id) && (s == QLatin1String("send") || s == QLatin1String("rcv")))
            status = QStringLiteral("send");
        else if (s == QLatin1String("send") && !unread.contains(id))
            status = QStringLiteral("rcv");
    };
    MailQueue(ctx).updateRecords([&](MailRecord &rec) { apply(rec.recipients, rec.status); });
    updateUserIds(ctx, [&](UserIdRow &row) { apply(row.id, row.status); });
}

} // namespace nuv
