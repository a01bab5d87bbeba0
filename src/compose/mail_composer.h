#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/forms.h"
#include "app/mail_request.h"
#include "compose/composer.h"
#include "compose/drafts.h"
#include "compose/mail_queue.h"

namespace nuv
{

struct AppContext;

// What the mail composer, the list of unsent mail and the mail editor show and do, without
// their windows.

// mailmake "電子メールの作成": a new mail with the title and to the recipients it is opened
// with. Gives Done once the mail is queued.
class MailComposer
{
public:
    MailComposer(AppContext &ctx, const MailRequest &request);

    QString recipients;    // netid
    QString recipientName; // handle
    QString title;         // ttlcmnt
    QString startText;     // mailtxt as it opens: the salutation and the header, when set
    // 引用(&Q), shown only when the request brings a message to quote: that message with
    // "> " before each line, within the line width.
    bool canQuote() const { return !m_quote.isEmpty(); }
    QString quoted() const;

    // 整形(&F): the text reflowed at the setting's width.
    QString reflow(const QString &body) const;
    // 登録(&U): queues the mail (RegisterMail). Not ok: a message refused it, and the dialog
    // stays open with the text as typed.
    ComposeResult registerMail(const QString &typedTitle, const QString &body);
    std::optional<Done> queued;
    ComposerDraft draft; // of a mail to these recipients

private:
    AppContext &m_ctx;
    QString m_quote;
};

// maileditfrm "未送信メールの修正": the unsent mail of email.dat.
class UnsentMailList
{
public:
    explicit UnsentMailList(AppContext &ctx);

    // Reads the unsent mail (with the messages of a missing log and of none unsent).
    void load();
    QList<MailRecord> records;
    QStringList items; // mailfilelist: recipients + " " + title
    int selected = -1; // the first item after a load

    // 指定(&S) or a double click (-1: none selected): the editor mailrepl on the mail's record.
    bool change(int index);
    // 削除(&D): takes the mail out of the queue (DeleteUnsentMail) and lists the rest again.
    bool remove(int index);

private:
    const MailRecord *recordAt(int index) const;

    AppContext &m_ctx;
};

// mailrepl "電子メールの変更": the text of an unsent mail. Gives Done once the text is saved.
class MailEditor
{
public:
    MailEditor(AppContext &ctx, const MailRecord &mail);

    QString recipients; // netid
    QString title;      // ttlcmnt, not editable
    QString file;
    QString text; // mailtxt: the file's lines

    QString reflow(const QString &body) const; // 整形(&F)
    // 登録(&U): the file overwritten (SaveEditedText); the queue files do not change.
    ComposeResult save(const QString &body);
    std::optional<Done> saved;
    ComposerDraft draft; // of the changes to this queued mail

private:
    AppContext &m_ctx;
};

template <> struct FormIo<Form::mailrepl> {
    using Input = MailRecord;
    using Result = Done; // saved
    // The first mail waiting to be sent, as the list of unsent mail offers it first.
    static Input standalone(AppContext &ctx);
};

} // namespace nuv
