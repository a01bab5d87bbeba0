#pragma once

#include <QList>
#include <QString>

namespace nuv
{

struct AppContext;

// newrept.dat in the program directory: one line per source with captures the user has not
// looked at yet, two quoted fields: the key (a forum code, "mail" or "sysinfo") and the file that
// collects that source's latest captures.
inline const QString kMailKey = QStringLiteral("mail");
inline const QString kInfoKey = QStringLiteral("sysinfo");

struct LatestResult {
    QString key;
    QString path;
};

class LatestResultList
{
public:
    static QString filePath(const AppContext &ctx);
    static QList<LatestResult> read(const AppContext &ctx);
    // Rewrites the list (through its twin); the latest-results dialog removes viewed lines.
    static bool write(const AppContext &ctx, const QList<LatestResult> &rows);
};

// Keeps a capture as its source's latest result: with no line for the key yet, the capture
// replaces the latest file and a line is added; with a line, the capture's lines are appended to
// the latest file. The capture is deleted only once its text is safely in the latest file; when
// any step fails it stays where it is (false) and nothing is lost.
bool FileLatestResult(AppContext &ctx, const QString &key, const QString &capturePath,
                      const QString &latestPath);

// Takes every line of that key off newrept.dat (through its twin); true when the file is as
// asked afterwards (also when it had no such line or is missing).
bool RemoveLatestResult(AppContext &ctx, const QString &key);

} // namespace nuv
