#pragma once

#include <QString>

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

// frmupdate "フォーラム登録処理": what its labels show while it registers the file.
class LogFileRegistration
{
public:
    // path: the log file to register; empty (opened by itself), the labels only.
    LogFileRegistration(AppContext &ctx, const QString &path);

    QString lblfilename; // the file's path
    QString lblfrminsrt; // "フォーラム登録中", then "ログ登録中"
    QString lblfrmname;  // the forum code being registered

    // Registers and files the file. `progress` hears each step (kRegisteringForums, then
    // kRegisteringLog) and each forum code met while registering as a stage, after the labels
    // changed, and the bytes of the file read (it is read twice: each pass is half the count).
    // True when every message was filed.
    bool run(Progress &progress = NoProgress());

private:
    AppContext &m_ctx;
    QString m_path;
};

template <> struct FormIo<Form::frmlogshow> {
    using Input = QString;       // the log file; empty: nothing to split
    using Result = SplitOutcome; // how the split ended
};
template <> struct FormIo<Form::frmupdate> {
    using Input = QString; // the log file; empty: nothing to register
    using Result = Done;   // every message of the file was filed
};

} // namespace nuv
