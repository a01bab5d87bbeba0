#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "app/forms.h"

namespace nuv
{

struct AppContext;

// What the mail and notice reading dialogs show and do, without their windows.

// mailhistory and syshistory: the months of the mail (information) directory and the latest
// access result.
class MonthChoice
{
public:
    static MonthChoice forMail(AppContext &ctx);
    static MonthChoice forNotices(AppContext &ctx);

    QStringList items; // maillist / syslist, in the order shown
    int selected = -1; // selected on load: the last item

    // 決定(&S) or a double click on the item with this index (-1: none selected): with none,
    // the message and false (the dialog stays open); otherwise ReaderLogPath names the file
    // and `chosen` is set.
    bool choose(int index);
    // 取消(&C), and closing the window by its frame: nothing chosen, so that the caller opens
    // no list over a file nobody chose.
    void cancel() { chosen.reset(); }

    std::optional<Done> chosen;

private:
    MonthChoice(AppContext &ctx, QString dir, QString latestFileName);

    AppContext &m_ctx;
    QString m_dir;
    QString m_latest;
    QStringList m_paths; // the file of each item
};

// mailsel and syssel: the mails (notices) of the file at ReaderLogPath.
class MailChoice
{
public:
    enum class Kind { ReceivedMail, Notices };
    MailChoice(AppContext &ctx, Kind kind);

    // Builds ReceivedMailList from the file (with the messages of a missing or empty file) and
    // the items: "ID(name) subject" for mail, the titles for notices.
    void load();
    QStringList items; // emaillist / syslist
    int selected = -1; // selected on load: the last item

    // 指定(&S) or a double click (-1: none selected): with none, the message and false;
    // otherwise the mail (notice) becomes current and the display opens.
    bool choose(int index);

private:
    AppContext &m_ctx;
    Kind m_kind;
};

// mailshow and sysshow: the current entry of ReceivedMailList, with previous and next.
class MailDisplay
{
public:
    explicit MailDisplay(AppContext &ctx);

    QString subject;           // ttlcmnt
    QString senderId;          // netid
    QString senderName;        // handle
    QString body;              // mailtxt, as stored
    bool canGoBack = false;    // swmailback
    bool canGoForward = false; // swmailnext
    bool canReply = false;     // swmailupdate: the composer is there and a mail is shown

    // Reads the current entry into the members above.
    void refresh();
    void back(); // 前へ(&B)
    void next(); // 次へ(&N)
    // 返事(&M): the composer, with "Re:" + subject and the sender as recipient.
    void reply();

private:
    AppContext &m_ctx;
};

// The month chosen is the file the list after it reads: ReaderLogPath, which the reader's
// position shares with every form that follows it.
template <> struct FormIo<Form::mailhistory> : GoesOnOrCancels {
};
template <> struct FormIo<Form::syshistory> : GoesOnOrCancels {
};

// The lists and the displays read the file at ReaderLogPath and the shared ReceivedMailList
// (the displays step through it; a search hit or the sent-mail history hand over its current
// entry). Opened by themselves, they read the newest file of their directory, the displays
// its last entry, as if chosen in the dialogs before them. Each gives Done once closed.
template <> struct FormIo<Form::mailsel> : GoesOnOrCancels {
    static NoInput standalone(AppContext &ctx);
};
template <> struct FormIo<Form::syssel> : GoesOnOrCancels {
    static NoInput standalone(AppContext &ctx);
};
template <> struct FormIo<Form::mailshow> : GoesOnOrCancels {
    static NoInput standalone(AppContext &ctx);
};
template <> struct FormIo<Form::sysshow> : GoesOnOrCancels {
    static NoInput standalone(AppContext &ctx);
};

} // namespace nuv
