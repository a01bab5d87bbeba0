#include "patrol/latest_results.h"

#include <QFile>

#include "app/app_context.h"
#include "app/writer_lock.h"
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
        // A capture of any size goes over in pieces, so that only a piece is held at a time.
        constexpr qsizetype kPiece = qsizetype(1) << 20;
        QByteArray line;
        while (r.readRawLine(line)) {
            bytes += line;
            bytes += kCrLf;
            if (bytes.size() >= kPiece) {
                if (!AppendBytes(latestPath, bytes))
                    return false;
                bytes.clear();
            }
        }
        if (!AppendBytes(latestPath, bytes))
            return false;
    }
    return RemoveFile(capturePath);
}

bool RemoveLatestResult(AppContext &ctx, const QString &key)
{
    const QString path = LatestResultList::filePath(ctx);
    if (!FileExists(path))
        return true;
    // Never beside another run that is filing into the list (a timer's patrol while the user
    // reads): the entry then stays, to be read again, rather than a new one being lost.
    WriterLock lock(ctx, QStringLiteral("NUV Kirmo（最新のアクセス結果）"));
    if (!lock.acquire())
        return false;
    // Line by line, so that every other line stays exactly as it was.
    QStringList lines;
    if (!ReadLines(path, lines))
        return false;
    QStringList kept;
    bool changed = false;
    for (const QString &line : std::as_const(lines)) {
        FieldReader fields(QStringList{line});
        if (fields.readText() == key) {
            changed = true;
            continue;
        }
        kept << line;
    }
    return !changed || WriteLines(path, kept);
}

} // namespace nuv
