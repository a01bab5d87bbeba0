#pragma once

#include <QString>

#include <functional>

namespace nuv
{

struct AppContext;

// Splits the log file for the current forum (CurrentForumCode) into ctx.reader.view while the
// progress dialog frmlogshow is shown. StatusFlag is 1 afterwards when nothing usable was
// found; otherwise it is left as the caller set it.
void SplitLogForReading(AppContext &ctx, const QString &path);

// Registers the forums, base notes and user IDs found in a log file the user chose and files
// its messages into the store, while the dialog frmupdate is shown. True (StatusFlag 0) when
// every message of the file was filed; false (StatusFlag 1) when the filing stopped early or
// could not start, so that the caller keeps the file.
bool RegisterFromLogFile(AppContext &ctx, const QString &path);

// --- the work of the two dialogs --------------------------------------------------------------

// How a split ended.
enum class SplitOutcome {
    Done,         // every response of the forum is in the view
    LimitReached, // the view holds the first ResponseLimit responses (the user was told)
    NothingFound, // no header of the forum in the file (told; StatusFlag = 1)
    Failed,       // the file could not be read or a temporary file not written (told;
                  // StatusFlag = 1)
};

// Called while splitting: responses split so far and responses counted.
using SplitProgress = std::function<void(int split, int counted)>;

// The split itself: ctx.reader.view is rebuilt from the file for CurrentForumCode. The texts go
// to memory (logmemorycheck = 1) or to one temporary file per response in the program
// directory; leftovers of an earlier split there are removed first.
SplitOutcome SplitLogIntoView(AppContext &ctx, const QString &path,
                              const SplitProgress &progress = {});

// The progress text of frmlogshow: both counts with a leading blank, joined by "/".
QString SplitProgressText(int split, int counted);

// frmlogshow "ログの分割状況": what its labels show while it splits DialogText.
class LogSplitProgress
{
public:
    explicit LogSplitProgress(AppContext &ctx);

    QString lblfrmname; // forum name + "(" + code + ")"
    QString lblfrmcap;  // "ログ分割処理中"
    QString lblfrmcnt;  // the progress text

    // Splits DialogText; refresh is called after lblfrmcnt changed.
    SplitOutcome run(const std::function<void()> &refresh = {});

private:
    AppContext &m_ctx;
};

// frmupdate "フォーラム登録処理": what its labels show while it registers DialogText.
class LogFileRegistration
{
public:
    explicit LogFileRegistration(AppContext &ctx);

    QString lblfilename; // the file's path
    QString lblfrminsrt; // "フォーラム登録中", then "ログ登録中"
    QString lblfrmname;  // the forum code being registered

    // Registers and files DialogText; refresh is called after a label changed. True (StatusFlag
    // 0) when every message was filed.
    bool run(const std::function<void()> &refresh = {});

private:
    AppContext &m_ctx;
};

} // namespace nuv
