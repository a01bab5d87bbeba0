#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

// The forums that are due today (next patrol date, as text, not after today; "none" never is),
// in forum.dat order, as list items "(" + code + ")" + name: positive schedule codes in
// oneStep, negative ones in twoStep; code 0 goes nowhere. At most `limit` items per list
// (-1: no limit).
struct DueForums {
    QStringList oneStep;
    QStringList twoStep;
    bool isEmpty() const { return oneStep.isEmpty() && twoStep.isEmpty(); }
};
DueForums CollectDueForums(const AppContext &ctx, int limit = -1);

// The list item of a forum: "(" + code + ")" + name.
QString ForumListItem(const QString &code, const QString &name);

// The unread date of a list item: the text between its first "<" and first ">" (with no "<",
// the text before ">"); empty text when there is none.
QString UnreadDateOf(const QString &item);

// True for a date as the service's "-o" option takes it: MM/DD/YY.
bool IsUnreadDate(const QString &text);

// The line of nuvforum.txt for a 1-step list item: the code, or -o "MM/DD/YY" code, then
// "," + file base + ".log".
QString ForumPlanLine(const AppContext &ctx, const QString &item);

// Writes nuvforum.txt (1-step items, then "bye"), nuvinit.txt (2-step items) and, when
// readCheck is set, rcvchk.txt into the upload directory, removes a plan file whose list is
// empty, and copies the send queues. Each file is replaced atomically. False, with the reason
// in *error, when a file could not be written; the terminal must not be started then.
bool WritePatrolPlan(AppContext &ctx, const QStringList &oneStep, const QStringList &twoStep,
                     bool readCheck, QString *error = nullptr);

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

// The time of the last call of the host entry from the terminal's call record phone.txt: the
// 19 characters after column 30 of the last line whose first 30 characters, trimmed, are
// "nuvascii" or "NUVASCII"; empty text when no line is; "未巡回" when phone.txt is missing.
QString LastCallTime(const AppContext &ctx);

// ---- the patrol choice dialog junkaicmnt, without its window ----

// It opens forumtoroku (forum registration), FRMSET (forum choice: StatusFlag 0 with
// CurrentForumCode/CurrentForumName set), scheduleshow (calendar: year, month, day in DialogArgs
// 1..3) and starttime (the timed start); a form the program does not have is skipped.
class PatrolChoice
{
public:
    explicit PatrolChoice(AppContext &ctx);

    // Loading: the last call time, StatusFlag 0, the due forums. False when forum.dat is
    // missing (after the message and the registration dialog): the dialog stops loading.
    bool load();

    QString lastCallText;   // lblpastdate
    QStringList forums;     // lstforum, kept sorted
    QStringList baseNotes;  // lstbasenote, kept sorted
    bool readCheck = false; // swmail pressed (and disabled)

    // swaddfrm / swaddbase. The index of the added item, or -1.
    int addForum();
    int addBaseNoteForum();
    // swdeltfrm / swdeltbase with the selected row (-1: none). True when one was removed.
    bool removeForum(int selected);
    bool removeBaseNoteForum(int selected);
    // swdatefrm with the selected row of lstforum (-1: none). The item's new index, or -1.
    int toggleUnreadDate(int selected);
    // swmail.
    void requestReadCheck() { readCheck = true; }

    // swaccess: writes the plan and starts the terminal. True when the terminal runs: the
    // dialog then closes and the flow that opened it runs the session (RunPatrolFromMenu).
    // False keeps it open.
    bool access();
    // swaccesstime: writes the plan and opens the timed start. True when the timed start started
    // the terminal: the dialog then closes and the session follows, as after access(); false
    // keeps it open.
    bool timedStart();
    // swcan.
    void cancel();

private:
    bool listed(const QString &code) const;
    int addTo(QStringList &list);
    bool removeFrom(QStringList &list, int selected);
    bool writePlan();

    AppContext &m_ctx;
};

// Inserts an item into a list kept sorted by item text; its index.
int InsertSorted(QStringList &list, const QString &item);

} // namespace nuv
