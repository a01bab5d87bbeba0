#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/forms.h"
#include "compose/composer.h"
#include "compose/drafts.h"

namespace nuv
{

struct AppContext;

// What the post composers and the base-note choice before a response show and do, without
// their windows.

// The title as the title box keeps it: a typed (or pasted) comma is discarded.
QString TitleWithoutCommas(const QString &typed);

// basemake "ベースノートの作成": a new base note in the forum of CurrentForumCode and
// CurrentForumName, with a response attached to it if the user writes one.
class BaseNoteComposer
{
public:
    explicit BaseNoteComposer(AppContext &ctx);

    QString forumCode;
    QString forumText; // basetitle: name + "(" + code + ")"
    // The file of the response registered from this dialog; empty while there is none.
    QString attachedResponse;
    bool canAttachResponse() const { return attachedResponse.isEmpty(); } // swresmake enabled

    QString reflow(const QString &body) const; // 整形(&F)
    // ﾚｽﾎﾟﾝｽ登録(&R): resmake in attached mode, addressed to nobody, headed by the title typed so
    // far. True when a response was registered: it is queued with this base note.
    bool attachResponse(const QString &typedTitle);
    // 登録(&U): queues the base note (RegisterBaseNote) with the attached response. Not ok: a
    // message refused it, and the dialog stays open with the text as typed.
    ComposeResult registerBaseNote(const QString &title, const QString &body, bool refuseComments);

    ComposerDraft draft; // of this forum's new base note

private:
    AppContext &m_ctx;
};

// resmake "レスポンスの作成": a response, queued by itself under the note of its request or
// attached to the base note being composed. Gives Done once registered.
class ResponseComposer
{
public:
    ResponseComposer(AppContext &ctx, const ResponseRequest &request);

    QString forumText;  // resforum
    QString baseLine;   // restitle
    QString authorLine; // resttl
    QString startText;  // restxt1 as it opens: the salutation and the header, when set
    bool attached = false;
    // 引用(&Q), shown only when the request brings a message to quote: that message with
    // "> " before each line, within the line width.
    bool canQuote() const { return !m_request.quote.isEmpty(); }
    QString quoted() const;

    QString reflow(const QString &body) const; // 整形(&F), 編集 › 全文整形(&A)
    // 編集 › 部分整形(&P): the box's text (LF line ends) with the lines of the selection from
    // start to end reflowed (ReflowLines); the span of the reflowed lines comes back.
    QString reflowPart(const QString &boxText, int start, int end, int *newStart,
                       int *newEnd) const;
    // 登録(&U): the response file and, standalone, its queue entries (RegisterResponse); the
    // result is then Done. Not ok: a message refused it and the dialog stays open.
    ComposeResult registerResponse(const QString &body);
    // 取消(&C) and the window's frame: nothing registered.
    void cancel() { result.reset(); }

    std::optional<Done> result;
    ComposerDraft draft; // of a response to this note (or to the base note being composed)

private:
    AppContext &m_ctx;
    ResponseRequest m_request;
};

// baseselmk "ベースノートの選択": the base notes of the current forum's index, one to respond
// to. Gives the chosen note.
class BaseNoteChooser
{
public:
    explicit BaseNoteChooser(AppContext &ctx);

    QString forumText; // NOTEFILE
    // Reads the index (LoadBaseNoteChoices, with its messages).
    void load();
    // In the order the list shows them: by their text, without regard to case. A number of
    // five digits shows its last four, so 12345 stands among the 2345s.
    QList<BaseNoteChoice> choices;
    QStringList items() const; // NOTELIST

    // 決定(&S) or a double click on the row shown (-1: none selected, with its message and
    // false): the note of the row is chosen.
    bool choose(int row);
    // 取消(&C) and the window's frame: nothing chosen.
    void cancel() { chosen.reset(); }

    std::optional<BaseNoteChoice> chosen;

private:
    AppContext &m_ctx;
};

template <> struct FormIo<Form::baseselmk> {
    using Input = NoInput;
    using Result = BaseNoteChoice;
    // The first forum whose index allows new posts becomes the current forum.
    static Input standalone(AppContext &ctx);
};

} // namespace nuv
