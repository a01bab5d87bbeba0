#pragma once

#include <QList>
#include <QString>

namespace nuv
{

struct AppContext;

// newrept.dat in the program directory: one line per source with captures the user has not
// looked at yet, two quoted fields: the key (a forum code, "mail" or "sysinfo") and the file that
// collects that source's latest captures.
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

// The toolbar's Image3: StatusFlag 0, then frmnewrept again and again until it leaves
// StatusFlag at 1.
void ShowLatestResults(AppContext &ctx);
// The menu entry "未読発言を参照(&N)...": says so when newrept.dat is missing or empty,
// otherwise ShowLatestResults.
void ShowUnreadResults(AppContext &ctx);

} // namespace nuv
