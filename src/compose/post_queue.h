#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace nuv
{

struct AppContext;

// Appends lines (each followed by CR LF) to a queue or log file through an atomic replace, so
// that a crash never leaves half a record behind. A file whose last line lost its line end
// first gets one. The twin is the file's ".new" name.
bool AppendLinesAtomically(const QString &path, const QStringList &lines, QString *error = nullptr);

// Registers one queued item all or nothing: instructionLines are appended to the instruction
// file, then record to the log; when the record cannot be appended the instruction file gets
// its previous bytes back (or is removed when it did not exist) and false is returned.
bool AppendQueuePair(const QString &instructionPath, const QStringList &instructionLines,
                     const QString &logPath, const QString &record, QString *error = nullptr);

// Takes every group of groupSize lines that matches out of the instruction files, deleting a
// file when nothing is left in it. Every file is read before any is rewritten, so a file that
// is there but cannot be read changes none of them. A missing file (or an empty path) is
// nothing to do; a file that cannot be read or rewritten gives false with its path in *error.
bool RemoveQueuedLines(const QStringList &paths, int groupSize,
                       const std::function<bool(const QStringList &)> &matches,
                       QString *error = nullptr);

// The comment directory under the program directory: the texts of queued posts and mail.
QString CommentDirectory(const AppContext &ctx);

// A text with its line breaks made blanks: one line of an instruction file must stay one line.
QString OneLine(const QString &text);

// A title as it goes into upload.txt and comment.dat. Neither file can escape a double quote
// (the terminal script and the field reader both end the title at the first one), so every
// double quote becomes the full-width "”" and the title keeps its look; a comma, which the
// script would take for a field end, becomes the full-width "，"; a line break becomes a blank.
QString QueueTitle(const QString &title);

// One record of comment.dat.
struct PostRecord {
    QString forumCode;
    QString kind; // "BASE"/"base" or "RES"/"res"
    QString title;
    qint64 baseNumber = 0;
    QString status; // "noup"/"NOUP" unsent, "updt" sent
    QString date;   // yyyy-mm-dd, or " " for a response not yet sent
    QString postFile;
    QString secondFile; // the response queued with a base note, or "" / " "

    bool isResponse() const;
    bool isUnsent() const;
};

// The upload.txt lines of a base note and of a response.
QString UploadBaseLine(const QString &forumCode, bool refuseComments, const QString &title,
                       const QString &baseFile, const QString &responseFile);
QString UploadResponseLine(const QString &forumCode, qint64 baseNumber,
                           const QString &responseFile);

inline const QString kPostQueueFile = QStringLiteral("upload.txt");
inline const QString kPostLogFile = QStringLiteral("comment.dat");

// PostQueue: upload.txt (instructions for the terminal script) and comment.dat (the post log)
// in the program directory, and the texts in the comment directory. Writing a patrol plan
// moves the queued lines into the terminal's copy of upload.txt in the upload directory (with
// copies of the texts), so a delete removes the post from there too.
class PostQueue
{
public:
    explicit PostQueue(const AppContext &ctx);
    // uploadDir empty: no terminal copy is looked at.
    explicit PostQueue(QString programDir, QString uploadDir = QString());

    QString uploadPath() const;
    // The terminal's copy of upload.txt in the upload directory ("" without one).
    QString terminalUploadPath() const;
    QString logPath() const;
    QString commentDir() const;

    // Registering writes the upload.txt line and the comment.dat record together: when the
    // record cannot be appended, upload.txt gets its previous bytes back (or is removed when
    // it did not exist), so a failed registration leaves nothing queued.
    // A base note (with the file of its attached response, or empty text) registered on date.
    bool appendBaseNote(const QString &forumCode, bool refuseComments, const QString &title,
                        const QString &baseFile, const QString &responseFile, const QString &date,
                        QString *error = nullptr) const;
    // A standalone response to a base note of the forum.
    bool appendResponse(const QString &forumCode, qint64 baseNumber, const QString &baseTitle,
                        const QString &responseFile, QString *error = nullptr) const;

    // Every record of comment.dat in file order; false when the file cannot be read.
    bool readRecords(QList<PostRecord> &records) const;
    // The unsent records; *readable is false when comment.dat cannot be read.
    QList<PostRecord> unsentRecords(bool *readable = nullptr) const;
    int unsentCount() const;

    enum class DeleteResult { Deleted, NotFound, Failed };
    // Removes the unsent post whose post file is key. Its line goes out of upload.txt and out of
    // the terminal's copy first (each file is deleted when nothing is left in it); an
    // instruction file that is there but cannot be read or rewritten stops the delete with
    // Failed and *error naming it, before the record is touched. Then its comment.dat records
    // go, the text copies in the upload directory are deleted, and with deleteTextFiles its text
    // and that of the response queued with it.
    DeleteResult deletePost(const QString &key, bool deleteTextFiles,
                            QString *error = nullptr) const;

    // After a session that delivered the queue: every unsent record becomes "updt" with date
    // in field 6; every field is written back quoted. Nothing when comment.dat is missing.
    bool markAllSent(const QString &date, QString *error = nullptr) const;

private:
    QString m_dir;
    QString m_uploadDir;
};

// ---- editfilesellect without its window ----

// The list item of an unsent post: code + " " + kind label + " " + title.
QString UnsentPostItem(const PostRecord &record);
// The unsent posts with their list items. Messages: "発言の履歴ファイルが存在していません。"
// when comment.dat cannot be read, "現在、未送信の発言は存在していません。" when it holds none.
QList<PostRecord> ListUnsentPosts(AppContext &ctx, QStringList *items);
// 削除(&D) on a selected record (nullptr: none selected), with the messages of the dialog;
// true when the post was deleted.
bool DeleteUnsentPost(AppContext &ctx, const PostRecord *selected);

} // namespace nuv
