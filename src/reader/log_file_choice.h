#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "app/directory_rows.h"
#include "app/forms.h"

namespace nuv
{

struct AppContext;

// The log file picked in FILESELG and how it is to be read: by forum (the forum list FRMSET2)
// or whole (the continuous display cmntnt2).
enum class LogFileUse { ByForum, Continuous };
struct PickedLogFile {
    QString path; // absolute and clean
    LogFileUse use = LogFileUse::ByForum;
};

// FILESELG "ログファイルの指定": a log file anywhere, read by forum (FRMSET2) or whole
// (cmntnt2). Without its window. The directory shown is the dialog's own: the process's current
// directory is left alone.
class LogFileChoice
{
public:
    explicit LogFileChoice(AppContext &ctx);

    QString directory; // DIRNAME: opens on the log directory
    QString fileName;  // filename
    QString pattern;   // the file list's pattern
    QStringList types{QStringLiteral("*.LOG"), QStringLiteral("*.TXT"), QStringLiteral("*.DOC"),
                      QStringLiteral("*.*")}; // FILETYPECMB

    // Filesel: the directory's files matching the pattern.
    QStringList files() const;
    // Dirsel: the directories down to the shown one, then its subdirectories.
    QList<DirRow> directoryRows() const;
    // A path that is no directory (any more) leaves the shown one.
    void setDirectory(const QString &path);

    // 決定(&U) (continuous: 連続表示(&V)), or a double click on a file: a name with "*" or "?"
    // becomes the pattern and the dialog stays (false). Otherwise a readable file becomes
    // the chosen file and the dialog closes (true); a name that names none gives the message
    // and an empty name box (false).
    bool decide(bool continuous);
    // 取消(&C): nothing chosen.
    void cancel() { chosen.reset(); }

    std::optional<PickedLogFile> chosen;

private:
    AppContext &m_ctx;
};

// cmntnt2 "ログの連続表示": the picked file as plain text, up to the display's limit; a longer
// file opens in the user's editor.
class ContinuousDisplay
{
public:
    explicit ContinuousDisplay(AppContext &ctx);

    QString title;          // titlelabel: the picked file (ChosenLogFile)
    QString text;           // cmntTxt2, CR LF line ends
    bool truncated = false; // longer than logmaxline
    bool editorStarted = false;
};

template <> struct FormIo<Form::FILESELG> {
    using Input = NoInput;
    using Result = PickedLogFile;
};

} // namespace nuv
