/*
 * Builds a directory chooser's rows: the root, each component of the shown path, then the shown
 * directory's subdirectories, which are read from disk.
 */
#include "app/directory_rows.h"

#include <QDir>

#include "platform/paths.h"

namespace nuv
{

QList<DirRow> DirectoryRows(const QString &dir)
{
    QList<DirRow> rows;
    QString path = QDir::rootPath();
    rows.append({QDir::rootPath(), path, 0, true});
    int depth = 1;
    // Example: "/a/b" gives "/" at depth 0, "a" at 1 and "b" at 2, and b's subdirectories then get
    // depth 3.
    for (const QString &part : dir.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = JoinPath(path, part);
        rows.append({part, path, depth++, true});
    }
    const QStringList subdirs =
        QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &sub : subdirs)
        rows.append({sub, JoinPath(dir, sub), depth, false});
    return rows;
}

} // namespace nuv
