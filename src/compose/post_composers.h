#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "compose/composer.h"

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

private:
    AppContext &m_ctx;
};

// resmake "レスポンスの作成": a response. Its inputs are in DialogArgs slots 1 to 4 (forum text,
// base note line, author line, addressee) and ComposeMode (0: queued by itself under
// CurrentForumCode and the current note of the reader's table; -1: attached to the base note
// being composed).
class ResponseComposer
{
public:
    explicit ResponseComposer(AppContext &ctx);

    QString forumText;  // resforum
    QString baseLine;   // restitle
    QString authorLine; // resttl
    QString startText;  // restxt1 as it opens: the salutation and the header, when set
    bool attached = false;

    QString reflow(const QString &body) const; // 整形(&F), 編集 › 全文整形(&A)
    // 編集 › 部分整形(&P): the box's text (LF line ends) with the lines of the selection from
    // start to end reflowed (ReflowLines); the span of the reflowed lines comes back.
    QString reflowPart(const QString &boxText, int start, int end, int *newStart,
                       int *newEnd) const;
    // 登録(&U): the response file and, standalone, its queue entries (RegisterResponse);
    // StatusFlag 0. Not ok: a message refused it and the dialog stays open.
    ComposeResult registerResponse(const QString &body);
    // 取消(&C) and the window's frame: StatusFlag 1.
    void cancel();

private:
    AppContext &m_ctx;
};

// baseselmk "ベースノートの選択": the base notes of the chosen forum's index, one to respond
// to.
class BaseNoteChooser
{
public:
    explicit BaseNoteChooser(AppContext &ctx);

    QString forumText; // NOTEFILE
    // Reads the index (LoadBaseNoteChoices, with its messages and StatusFlag).
    void load();
    QList<BaseNoteChoice> choices; // ascending numbers
    QStringList items;             // NOTELIST

    // 決定(&S) or a double click on the row shown (-1: none selected, with its message and
    // false). The note of the row becomes the current note of the reader's table, which then
    // holds the forum's index notes; StatusFlag 0.
    bool choose(int row);
    // 取消(&C) and the window's frame: StatusFlag 1.
    void cancel();

private:
    AppContext &m_ctx;
};

} // namespace nuv
