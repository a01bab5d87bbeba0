#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "app/forms.h"
#include "app/forum_ref.h"

namespace nuv
{

struct AppContext;

// The patrol plan: the instruction files that the terminal script reads in the upload
// directory, and the copies of the send queues beside them.
inline const QString kForumPlanFile = QStringLiteral("nuvforum.txt");
inline const QString kIndexPlanFile = QStringLiteral("nuvinit.txt");
inline const QString kReadCheckFile = QStringLiteral("rcvchk.txt");
// The profiles to fetch: kept in the program directory, copied beside the plan.
inline const QString kProfileRequestFile = QStringLiteral("getprof.txt");
// What the read check captured, in the log directory.
inline const QString kReadCheckCapture = QStringLiteral("rcvchk.log");
inline const QString kReadCheckLine = QStringLiteral("メール開封確認");
inline const QString kPlanEndLine = QStringLiteral("bye");

// A forum of this patrol, and for a 1-step forum the day from which only the unread messages
// are fetched (not valid: all of them).
struct PatrolForum {
    ForumRef forum;
    QDate unreadSince;
    // As the lists show it: "(" + code + ")" + name, with "<MM/dd/yy>" after it for a day.
    QString text() const;
    bool operator==(const PatrolForum &) const = default;
};
// The texts of the forums, in their order.
QStringList PatrolForumTexts(const QList<PatrolForum> &forums);

// The forums that are due today (next patrol date, as text, not after today; "none" never is),
// in forum.dat order: positive schedule codes in oneStep, negative ones in twoStep; code 0
// goes nowhere. At most `limit` forums per list (-1: no limit).
struct DueForums {
    QList<PatrolForum> oneStep;
    QList<PatrolForum> twoStep;
    bool isEmpty() const { return oneStep.isEmpty() && twoStep.isEmpty(); }
};
DueForums CollectDueForums(const AppContext &ctx, int limit = -1);

// True for a date as the service's "-o" option takes it: MM/DD/YY.
bool IsUnreadDate(const QString &text);

// The line of nuvforum.txt for a 1-step forum: the code, or -o "MM/DD/YY" code, then
// "," + file base + ".log".
QString ForumPlanLine(const AppContext &ctx, const PatrolForum &forum);

// Writes nuvforum.txt (1-step items, then "bye"), nuvinit.txt (2-step items) and, when
// readCheck is set, rcvchk.txt into the upload directory, removes a plan file whose list is
// empty, and copies the send queues. Each file is replaced atomically. False, with the reason
// in *error, when a file could not be written; the terminal must not be started then.
bool WritePatrolPlan(AppContext &ctx, const QList<PatrolForum> &oneStep,
                     const QList<PatrolForum> &twoStep, bool readCheck, QString *error = nullptr);

// Tells that the plan could not be written: the file and the cause (a full disk says so).
void TellPlanNotWritten(AppContext &ctx, const QString &error);

// Copies upload.txt, sendmail.txt (appended to copies a former session left unsent) and
// getprof.txt from the program directory into the upload directory, with the text files that
// the queues name. A text file missing from the comment directory is skipped.
bool CopySendQueues(AppContext &ctx, QString *error = nullptr);

// Appends the source's lines to the target, or copies the source when the target does not
// exist; nothing when the source does not exist. Lines are copied byte for byte; a target whose
// last line lost its line end gets one first. The target is replaced atomically.
bool AppendOrCopyFile(const QString &source, const QString &target, QString *error = nullptr);

// The text files named by the lines of an upload.txt: a base-note line names its note and the
// response queued with it, a response line its response.
QStringList UploadQueueFiles(const QStringList &uploadLines);
// The text files named by a sendmail.txt: the third line of each three-line group.
QStringList MailQueueFiles(const QStringList &sendmailLines);

} // namespace nuv
