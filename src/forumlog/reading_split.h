#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "app/forms.h"
#include "app/progress.h"

namespace nuv
{

struct AppContext;

// --- the work of the two dialogs --------------------------------------------------------------

// How a split ended.
enum class SplitOutcome {
    Done,         // every response of the forum is in the view
    LimitReached, // the view holds the first ResponseLimit responses (the user was told)
    NothingFound, // no header of the forum in the file (told)
    Failed,       // the file could not be read or a temporary file not written (told)
};

// The split itself: ctx.reader.view is rebuilt from the file for CurrentForumCode. The texts go
// to memory (logmemorycheck = 1) or to one temporary file per response in the program
// directory; leftovers of an earlier split there are removed first. `progress` counts the
// responses split of those counted (the count grows while the file is first read).
SplitOutcome SplitLogIntoView(AppContext &ctx, const QString &path,
                              Progress &progress = NoProgress());

// The progress text of frmlogshow: both counts with a leading blank, joined by "/".
QString SplitProgressText(int split, int counted);

// A note as a thread across months: the monthly log at logPath and every other log of the note
// beside it. The title and creator of its base note (empty when no log holds it) and how many
// responses the logs hold (each number once).
struct ThreadHead {
    QString title;
    QString creatorId;
    QString creatorHandle;
    int responses = 0;
};
ThreadHead ReadThreadHead(const QString &logPath, qint64 note);

// frmlogshow "ログの分割状況": what its labels show while it splits the file for
// CurrentForumCode.
class LogSplit
{
public:
    // path: the log file to split; empty (opened by itself), the labels only.
    LogSplit(AppContext &ctx, const QString &path);

    QString lblfrmname; // forum name + "(" + code + ")"
    QString lblfrmcap;  // "ログ分割処理中"
    QString lblfrmcnt;  // the progress text

    // Splits the file; lblfrmcnt follows the count, which also goes to `progress`.
    SplitOutcome run(Progress &progress = NoProgress());
    bool hasFile() const { return !m_path.isEmpty(); }

private:
    AppContext &m_ctx;
    QString m_path;
};

// The two steps of a registration, as frmupdate shows them.
inline const QString kRegisteringForums = QStringLiteral("フォーラム登録中");
inline const QString kRegisteringLog = QStringLiteral("ログ登録中");

// A run of registrations as frmupdate takes it: the log files, in order, and what the caller
// does once a file is through (the migration removes the old log and ends its journal's step).
struct LogFileBatch {
    QStringList files; // empty: nothing to register (the window opened by itself)
    // Called on the job's thread after each file with whether all its messages were filed;
    // its answer is whether the file counts as registered. None: as filed.
    std::function<bool(const QString &file, bool filed)> afterEach;
};

// How a run of registrations ended.
struct RegisteredLogs {
    QStringList registered; // every message filed (and the caller's afterEach agreed)
    QStringList failed;     // tried, not (wholly) registered
    QStringList notReached; // never started: the user stopped the run before them
    bool stopped() const { return !notReached.isEmpty(); }
};

// frmupdate "フォーラム登録処理": what its labels show while it registers the files.
class LogFileRegistration
{
public:
    LogFileRegistration(AppContext &ctx, LogFileBatch batch);

    QString lblfilename; // the path of the file being registered
    QString lblfrminsrt; // "フォーラム登録中", then "ログ登録中"
    QString lblfrmname;  // the forum code being registered

    // Registers and files each file. `progress` hears, as stages, each file's path as it
    // begins, each step (kRegisteringForums, then kRegisteringLog) and each forum code met
    // while registering, after the labels changed; the count is the bytes read over all the
    // files (each file is read twice: each pass is half its share). A stop is asked for between
    // two files only.
    RegisteredLogs run(Progress &progress = NoProgress());
    const QStringList &files() const { return m_batch.files; }

private:
    // Registers and files one file; true when every message was filed.
    bool runOne(const QString &path, Progress &progress);

    AppContext &m_ctx;
    LogFileBatch m_batch;
};

template <> struct FormIo<Form::frmlogshow> {
    using Input = QString;       // the log file; empty: nothing to split
    using Result = SplitOutcome; // how the split ended
};
template <> struct FormIo<Form::frmupdate> {
    using Input = LogFileBatch;
    using Result = RegisteredLogs;
};

} // namespace nuv
