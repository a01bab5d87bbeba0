#pragma once

#include <QList>
#include <QString>

namespace nuv
{

// A row of a chooser's directory list: the root and each directory down the path to the shown
// one (onPath), one step further in each (depth), then the shown directory's subdirectories one
// step further still.
struct DirRow {
    QString name;
    QString path;
    int depth = 0;
    bool onPath = false;
};

// The rows for an existing directory (absolute, clean); the shown directory is the last row
// with onPath. Subdirectories sort by name without regard to case, as the file system they
// show does.
QList<DirRow> DirectoryRows(const QString &dir);

} // namespace nuv
