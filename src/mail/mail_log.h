#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "app/mail_list.h"
#include "app/mail_request.h"
#include "mail/log_scanner.h"

namespace nuv
{

struct AppContext;

// ---- Recognising mail in a capture ----

// The mail header rule over three consecutive lines, oldest first: "From:" then "To:"; or
// "To:", "Subject:", "From:"; or "From:", "Subject:", "To:" (each text anywhere in its line).
bool IsMailHeader(const QString &l1, const QString &l2, const QString &l3);
// Applied to the "From:" line: the text between "<" and ">", or the 8 characters after
// "From:" and one blank; empty when fewer than 7 characters follow the start of "From:" or
// the brackets are out of order.
QString MailSenderId(const QString &line);
// The text between "(" and ")" (when they enclose at least one character), else the words
// between "From: " and the blank before "<"; empty otherwise.
QString MailSenderName(const QString &line);
// The line without its first 8 characters when it holds "Subject:"; else empty.
QString MailSubjectOf(const QString &line);

// ---- Filing captures ----

// The terminal's mail capture in the log directory.
inline const QString kMailCaptureName = QStringLiteral("ascmail.log");

// Outcome of filing a capture.
enum class FileOutcome {
    Filed,      // stored, and it held at least one mail (notice)
    FiledEmpty, // stored, but it held none
    NotStored,  // the capture could not be read or the store could not be written
};

// "%" + YY + "-" + MM + ".log" of a date text yyyy-mm-dd.
QString MonthlyLogName(const QString &date);

// Appends a capture to a monthly log, byte for byte, through an atomic replace: afterwards the
// log holds either all of the capture or none of it. A capture whose last line has no line end
// gets CR LF, so that the next capture starts on a line of its own.
bool AppendCaptureToLog(const QString &capturePath, const QString &logPath, QString *error);

// Files the capture `captureName` of the log directory into `dir`/%YY-MM.log of today's month,
// byte for byte. `kind` tells whether the capture held any mail (notice) and names them in the
// messages.
FileOutcome FileMonthlyCapture(AppContext &ctx, const QString &dir, const QString &captureName,
                               const CaptureItemKind &kind);

// Files logdir/ascmail.log into mail/%YY-MM.log (today's month), creating the mail directory
// when missing: Filed when the stored capture held a mail header. A capture without mail is
// stored too and reported with "電子メールが０件です。" (FiledEmpty). A capture that could not be
// stored is reported with a message and stays where it is (NotStored).
FileOutcome SplitMailLog(AppContext &ctx);

// ---- Reading ----

QString MailDirectory(const AppContext &ctx);

// Builds ctx.reader.ReceivedMailList from the file at ctx.reader.ReaderLogPath (mailsel on load).
// Messages: a missing file, a file without mail, and once per build the over-length question;
// answered No, the build ends with the mails gathered so far.
void BuildReceivedMailList(AppContext &ctx);

// The items of emaillist: senderId + "(" + senderName + ") " + subject.
QStringList MailListItems(const MailList &list);

// mailsel 指定(&S) on the item with the given index (from 0; -1 when none is selected): with
// none, "メールが選択されていません。" and false; otherwise the mail becomes current.
bool ChooseMail(AppContext &ctx, int index);
// mailshow 返事(&M): the composer's input for a reply to the current mail: "Re:" + subject, to
// the sender's ID, naming the sender, offering the mail's text to quote. Nothing when no mail
// is current.
std::optional<MailRequest> MailReplyRequest(const AppContext &ctx);
// mailshow/sysshow 前へ(&B) and 次へ(&N) are enabled when there is a mail before / after.
bool HasPreviousMail(const MailList &list);
bool HasNextMail(const MailList &list);

// ---- Month lists (mailhistory, syshistory) ----

inline const QString kLatestResultItem = QStringLiteral("最新のアクセス結果");

// One entry of a month list: the item shown and the file it stands for.
struct MonthEntry {
    QString item;
    QString path;

    bool operator==(const MonthEntry &) const = default;
};

// The month list of a directory: "YY年MM月" for each "%YY-MM.log", in time order (two-digit
// years through FullYear, so 2000 follows 1999), then "最新のアクセス結果" when the latest file
// exists. The list shows them in this order and selects the last one.
QList<MonthEntry> MonthList(const QString &dir, const QString &latestFileName);
// Choosing in the month list the entry of this file: with none (empty path), "何か履歴を選択して
// 下さい。" and false; otherwise ReaderLogPath is set.
bool ChooseMonthFile(AppContext &ctx, const QString &path);

} // namespace nuv
