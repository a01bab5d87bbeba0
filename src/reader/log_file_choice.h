#pragma once

#include <QString>
#include <QStringList>

namespace nuv
{

struct AppContext;

// FILESELG "ログファイルの指定": a log file anywhere, read by forum (FRMSET2) or whole
// (cmntnt2). Without its window. The directory shown is the dialog's own: the process's current
// directory is left alone.
class LogFileChoice
{
public:
    // StatusFlag after the dialog: 1 cancelled, kToForums the forum list, kToContinuous the
    // continuous display; ChosenLogFile names the file.
    static constexpr int kToForums = 0;
    static constexpr int kToContinuous = 2;

    explicit LogFileChoice(AppContext &ctx);

    QString directory; // DIRNAME and Dirsel: opens on the log directory
    QString fileName;  // filename
    QString pattern;   // the file list's pattern
    QStringList types{QStringLiteral("*.LOG"), QStringLiteral("*.TXT"), QStringLiteral("*.DOC"),
                      QStringLiteral("*.*")}; // FILETYPECMB

    QStringList files() const;       // Filesel: the directory's files matching the pattern
    QStringList directories() const; // Dirsel: ".." and the subdirectories
    void setDirectory(const QString &path);
    void enterDirectory(const QString &name); // a row of directories()

    // 決定(&U) (continuous: 連続表示(&V)), or a double click on a file: a name with "*" or "?"
    // becomes the pattern and the dialog stays (false). Otherwise a readable file becomes
    // ChosenLogFile and the dialog closes (true); a name that names none gives the message and
    // an empty name box (false).
    bool decide(bool continuous);
    // 取消(&C): StatusFlag 1.
    void cancel();

private:
    AppContext &m_ctx;
};

// cmntnt2 "ログの連続表示": the picked file as plain text, up to the display's limit; a longer
// file opens in the user's editor.
class ContinuousDisplay
{
public:
    explicit ContinuousDisplay(AppContext &ctx);

    QString title;          // titlelabel: ChosenLogFile
    QString text;           // cmntTxt2, CR LF line ends
    bool truncated = false; // longer than logmaxline
    bool editorStarted = false;
};

} // namespace nuv
