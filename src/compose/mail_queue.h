#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace nuv
{

struct AppContext;

// The user IDs of a recipient text: 8-character IDs separated by one character each. While
// the text is longer than 7 characters its first 8 characters are an ID; then a text of at
// most 16 characters is used up, a longer one loses its first 9.
QStringList RecipientIds(const QString &recipients);

// One record of email.dat.
struct MailRecord {
    QString recipients;
    QString file;
    QString title;
    QString status; // "nosend" / "send" / "rcv", upper case read too
    QString date;

    bool isUnsent() const; // "nosend" or "NOSEND"
};

inline const QString kMailQueueFile = QStringLiteral("sendmail.txt");
inline const QString kMailLogFile = QStringLiteral("email.dat");

// MailQueue: sendmail.txt (three lines per mail for the terminal script) and email.dat (the
// mail log) in the program directory, and the mail texts in the comment directory. Writing a
// patrol plan moves the queued groups into the terminal's copy of sendmail.txt in the upload
// directory (with copies of the texts), so a delete removes the mail from there too.
class MailQueue
{
public:
    explicit MailQueue(const AppContext &ctx);
    // uploadDir empty: no terminal copy is looked at.
    explicit MailQueue(QString programDir, QString uploadDir = QString());

    QString sendPath() const;
    // The terminal's copy of sendmail.txt in the upload directory ("" without one).
    QString terminalSendPath() const;
    QString logPath() const;
    QString commentDir() const;

    // Queues a mail: recipient text, title and file name in sendmail.txt; the record (every
    // text through QuotesToSpaces, status "nosend", date) in email.dat. All or nothing: when
    // the record cannot be appended, sendmail.txt gets its previous bytes back.
    bool appendMail(const QString &recipients, const QString &title, const QString &file,
                    const QString &date, QString *error = nullptr) const;

    bool readRecords(QList<MailRecord> &records) const;
    QList<MailRecord> unsentRecords(bool *readable = nullptr) const;
    int unsentCount() const;

    enum class DeleteResult { Deleted, NotFound, Failed };
    // Removes the unsent mail whose file is key. Its three lines go out of sendmail.txt and out
    // of the terminal's copy first (each file is deleted when nothing is left); an instruction
    // file that is there but cannot be read or rewritten stops the delete with Failed and
    // *error naming it, before the record is touched. Then its email.dat records go, the text
    // copy in the upload directory is deleted, and with deleteTextFile its text.
    // idsNoLongerQueued gets every ID of the removed mail that no other unsent mail addresses.
    DeleteResult deleteMail(const QString &key, bool deleteTextFile, QStringList *idsNoLongerQueued,
                            QString *error = nullptr) const;

    // After a session that delivered the queue: every unsent record becomes "send" with date
    // in field 5; every field is written back quoted. Nothing when email.dat is missing.
    bool markAllSent(const QString &date, QString *error = nullptr) const;
    // Rewrites email.dat with `change` applied to every record (all fields written back
    // quoted); lines that are no records are kept as they stand. Nothing when it is missing.
    bool updateRecords(const std::function<void(MailRecord &)> &change,
                       QString *error = nullptr) const;

private:
    QString m_dir;
    QString m_uploadDir;
};

// ---- maileditfrm without its window ----

// The list item of an unsent mail: recipient text + " " + title.
QString UnsentMailItem(const MailRecord &record);
// The unsent mail with their list items. Messages: "電子メールの履歴ファイルが存在していません。"
// when email.dat cannot be read, "現在、未送信の電子メールは存在していません。" when none is
// unsent.
QList<MailRecord> ListUnsentMail(AppContext &ctx, QStringList *items);
// 削除(&D) on a selected record (nullptr: none selected), with the dialog's messages; the
// recipients that no other queued mail addresses get the status "none". True when deleted.
bool DeleteUnsentMail(AppContext &ctx, const MailRecord *selected);

} // namespace nuv
