/*
 * Reads the terminal's call record to find when the host entry was last called.
 */
#include "patrol/phone_book.h"

#include "app/app_context.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace nuv
{

QString LastCallTime(const AppContext &ctx)
{
    const QString phone = JoinPath(ctx.settings.terminalDir, QStringLiteral("phone.txt"));
    if (!FileExists(phone))
        return QStringLiteral("未巡回");
    QString last;
    LineReader reader(phone);
    QString line;
    // Later matching lines overwrite earlier ones; a matching line of 30 characters or fewer gives
    // empty text.
    while (reader.readLine(line)) {
        const QString host = line.left(30).trimmed();
        if (host == QLatin1String("nuvascii") || host == QLatin1String("NUVASCII"))
            last = line.mid(30, 19);
    }
    return last;
}

} // namespace nuv
