#include "patrol/sent_marks.h"

#include <QSet>

#include <functional>

#include "app/app_context.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"

namespace nuv {
namespace {

// Rewrites a file of fixed-size records, every field written back as quoted text; `change`
// may alter a record's fields. A file that cannot be read or replaced stays as it was.
bool rewriteRecords(const QString &path, int fieldCount,
                    const std::function<void(QStringList &)> &change)
{
    FieldReader r(path);
    if (!r.isOpen())
        return false;
    QStringList lines;
    while (!r.atEnd()) {
        QStringList fields;
        for (int i = 0; i < fieldCount; ++i)
            fields << r.readText();
        change(fields);
        RecordWriter w;
        for (const QString &f : fields)
            w.text(f);
        lines << w.line();
    }
    return WriteLines(path, lines);
}

QString programFile(const AppContext &ctx, const char *name)
{
    return JoinPath(ctx.settings.programDir, QLatin1String(name));
}

} // namespace

void MarkSentPosts(AppContext &ctx)
{
    const QString log = programFile(ctx, "comment.dat");
    if (FileExists(JoinPath(ctx.settings.uploadDir, QStringLiteral("upload.txt"))) || !FileExists(log))
        return;
    const QString today = ctx.clock.today();
    rewriteRecords(log, 8, [&](QStringList &f) {
        if (f[4] == QLatin1String("noup") || f[4] == QLatin1String("NOUP")) {
            f[4] = QStringLiteral("updt");
            f[5] = today;
        }
    });
}

void MarkSentMail(AppContext &ctx)
{
    const QString log = programFile(ctx, "email.dat");
    if (FileExists(JoinPath(ctx.settings.uploadDir, QStringLiteral("sendmail.txt"))) || !FileExists(log))
        return;
    // The short date form of a Japanese desktop.
    const QString sentDate = ctx.clock.now().date().toString(QStringLiteral("yyyy/MM/dd"));
    auto sent = [](QStringList &f, int status) {
        if (f[status] == QLatin1String("nosend") || f[status] == QLatin1String("NOSEND")) {
            f[status] = QStringLiteral("send");
            return true;
        }
        return false;
    };
    rewriteRecords(log, 5, [&](QStringList &f) {
        if (sent(f, 3))
            f[4] = sentDate;
    });
    const QString ids = programFile(ctx, "userid.dat");
    if (FileExists(ids))
        rewriteRecords(ids, 3, [&](QStringList &f) { sent(f, 2); });
}

void ApplyReadStatus(AppContext &ctx)
{
    QSet<QString> unread;
    LineReader r(JoinPath(ctx.settings.logDir, QStringLiteral("rcvchk.log")));
    QString line;
    while (r.readLine(line)) {
        if (line.contains(QStringLiteral("] [--/-- --:--]")))
            unread.insert(line.left(8));
    }
    // Only mail that went out changes: a queued "nosend" mail to someone who has not read an
    // earlier one is still unsent.
    auto apply = [&](QStringList &f, int id, int status) {
        const QString s = f[status].toLower();
        if (unread.contains(f[id]) && (s == QLatin1String("send") || s == QLatin1String("rcv")))
            f[status] = QStringLiteral("send");
        else if (s == QLatin1String("send") && !unread.contains(f[id]))
            f[status] = QStringLiteral("rcv");
    };
    const QString log = programFile(ctx, "email.dat");
    if (FileExists(log))
        rewriteRecords(log, 5, [&](QStringList &f) { apply(f, 0, 3); });
    const QString ids = programFile(ctx, "userid.dat");
    if (FileExists(ids))
        rewriteRecords(ids, 3, [&](QStringList &f) { apply(f, 0, 2); });
}

} // namespace nuv
