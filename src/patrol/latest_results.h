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

// One row of frmnewrept's list: the source's key, its label (the forum's name, or the text of
// mail and information) and its kept file.
struct LatestResultRow {
    QString key;
    QString label;
    QString path;
    QString text; // as listed: "(" + key + ")" + forum name, or the text of mail / information
};

// frmnewrept "最新のアクセス結果を参照": the sources with captures not looked at yet.
class LatestResultsChoice
{
public:
    explicit LatestResultsChoice(AppContext &ctx);

    // Fills the list from newrept.dat (sorted); says so when there is nothing.
    void load();
    QList<LatestResultRow> lstnewrept;
    int current = -1; // the current row; -1: none

    // 指定 or a double click on `row`: false (StatusFlag 1) when no row is current, and the
    // dialog closes; otherwise the source's values are set (CurrentForumCode, CurrentForumName,
    // ReaderLogPath; StatusFlag 0) and the dialog is to hide while openChosen() runs.
    bool choose(int row);
    // Opens the chosen source's reader and takes its line off newrept.dat. StatusFlag is 0
    // afterwards, so that the list is shown again.
    void openChosen();
    // 取消.
    void cancel();

private:
    AppContext &m_ctx;
    QString m_key;
};

// The toolbar's Image3: StatusFlag 0, then frmnewrept again and again until it leaves
// StatusFlag at 1.
void ShowLatestResults(AppContext &ctx);
// The menu entry "未読発言を参照(&N)...": says so when newrept.dat is missing or empty,
// otherwise ShowLatestResults.
void ShowUnreadResults(AppContext &ctx);

} // namespace nuv
