#include "patrol/latest_results.h"

#include <QFile>

#include "app/app_context.h"
#include "app/titles.h"
#include "patrol/session.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"

namespace nuv
{

QString LatestResultList::filePath(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, QStringLiteral("newrept.dat"));
}

QList<LatestResult> LatestResultList::read(const AppContext &ctx)
{
    QList<LatestResult> rows;
    FieldReader r(filePath(ctx));
    if (!r.isOpen())
        return rows;
    while (!r.atEnd()) {
        LatestResult row;
        row.key = r.readText();
        row.path = r.readText();
        if (!row.key.isEmpty())
            rows.append(row);
    }
    return rows;
}

bool LatestResultList::write(const AppContext &ctx, const QList<LatestResult> &rows)
{
    QStringList lines;
    for (const LatestResult &row : rows)
        lines << RecordWriter().text(row.key).text(row.path).line();
    return WriteLines(filePath(ctx), lines);
}

bool FileLatestResult(AppContext &ctx, const QString &key, const QString &capturePath,
                      const QString &latestPath)
{
    bool listed = false;
    for (const LatestResult &row : LatestResultList::read(ctx)) {
        if (row.key == key) {
            listed = true;
            break;
        }
    }

    if (!listed) {
        // The capture replaces an old latest file in one step, so the old one is never lost
        // without the new one in its place.
        if (!CopyFileBytes(capturePath, latestPath))
            return false;
        if (!AppendLines(LatestResultList::filePath(ctx),
                         {RecordWriter().text(key).text(latestPath).line()}))
            return false;
    } else {
        // Line by line, each with CR LF, byte for byte as captured; a kept file whose last line
        // has no line end gets one first, so the two captures do not run into one line.
        LineReader r(capturePath);
        if (!r.isOpen())
            return false;
        QByteArray bytes;
        QFile kept(latestPath);
        if (kept.open(QIODevice::ReadOnly) && kept.size() > 0 && kept.seek(kept.size() - 1) &&
            kept.read(1) != "\n")
            bytes += kCrLf;
        kept.close();
        QByteArray line;
        while (r.readRawLine(line))
            bytes += line + kCrLf;
        if (!AppendBytes(latestPath, bytes))
            return false;
    }
    return RemoveFile(capturePath);
}

void ShowLatestResults(AppContext &ctx)
{
    ctx.dialog.StatusFlag = 0;
    ShowLatestResultsLoop(ctx);
}

void ShowUnreadResults(AppContext &ctx)
{
    const QString path = LatestResultList::filePath(ctx);
    if (!FileExists(path)) {
        ctx.prompter.tell(QStringLiteral("最新のｱｸｾｽ情報ﾌｧｲﾙが存在しませんでした。"),
                          Icon::Exclamation, kTitleIssue);
        return;
    }
    if (ReadLines(path).isEmpty()) {
        ctx.prompter.tell(QStringLiteral("最新のｱｸｾｽ結果が存在しませんでした。"), Icon::Exclamation,
                          kTitleIssue);
        return;
    }
    ShowLatestResults(ctx);
}

} // namespace nuv
