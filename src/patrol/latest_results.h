#pragma once

#include <QList>
#include <QString>

#include "app/forms.h"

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

// How frmnewrept was left: by 取消 (or 指定 without a row), after which it is not shown
// again; or by closing the window, after which the caller shows it again.
enum class LatestResultsEnd { Left, Closed };

// frmnewrept "最新のアクセス結果を参照": the sources with captures not looked at yet.
class LatestResultsChoice
{
public:
    explicit LatestResultsChoice(AppContext &ctx);

    // Fills the list from newrept.dat (sorted); says so when there is nothing.
    void load();
    QList<LatestResultRow> lstnewrept;
    int current = -1; // the current row; -1: none

    // 指定 or a double click on `row`: false when no row is current (the list is left), and the
    // dialog closes; otherwise the source's values are set (CurrentForumCode, CurrentForumName,
    // ReaderLogPath) and the dialog is to hide while openChosen() runs.
    bool choose(int row);
    // Opens the chosen source's reader and takes its line off newrept.dat; the list is then
    // shown again.
    void openChosen();
    // 取消: the list is left.
    void cancel() { m_left = true; }
    // How the list ended: Left after cancel() or choose() without a row, else Closed.
    LatestResultsEnd result() const
    {
        return m_left ? LatestResultsEnd::Left : LatestResultsEnd::Closed;
    }

private:
    AppContext &m_ctx;
    QString m_key;
    bool m_left = false;
};

template <> struct FormIo<Form::frmnewrept> {
    using Input = NoInput;
    using Result = LatestResultsEnd;
};

} // namespace nuv
