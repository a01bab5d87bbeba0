#pragma once

#include <QString>
#include <QStringList>

#include "app/forum_ref.h"
#include "app/response_request.h"

namespace nuv
{

struct AppContext;

// What the composers and editors of posts and mail do, without their windows. Each Register
// function does everything its 登録(&U) button does: the emptiness checks (with their
// messages), the reflow when editseikei is 1, the text file, the queue entries, the counter
// and the settings save. The dialog shows result.body in its text box and closes when ok.

// The text without any half-width or full-width blank; a field is empty when this is empty.
QString StripBlanks(const QString &text);

// The salutation of a name: name + "、" when nuvbuster is 1, the name is longer than 3
// characters and ends in an honorific whose own setting is 1 ("くん", "さん", "ちゃん");
// otherwise name + "さん、".
QString Salutation(const AppContext &ctx, const QString &name);

// The text a composer starts with: Salutation(name) + the header text, when header is 1 and
// the header text is not "(なし)"; otherwise empty.
QString ResponseStartText(const AppContext &ctx, const QString &addressee);
QString MailStartText(const AppContext &ctx, const QString &recipientName);

// The line that closes a response when nuvadvok is 1: 14 blanks, "Presented by ", version.
QString AdvertisementLine(const AppContext &ctx);

// A text box's text with every line end made CR LF.
QString WithCrLf(const QString &text);

// The counters: each registration uses the current value, then advances it and saves the
// settings. basecount and mailcount pass 9999 to 1 with their messages; rescount, which has no
// limit of its own, passes 32767 to 1 with a message of the same kind (its file names would
// otherwise turn negative).
void AdvanceBaseCount(AppContext &ctx);
void AdvanceResCount(AppContext &ctx);
void AdvanceMailCount(AppContext &ctx);

struct ComposeResult {
    bool ok = false;  // registered; the dialog closes
    QString body;     // the text as written (reflowed when editseikei is 1)
    QString fileName; // the text file in the comment directory
};

// basemake 登録(&U). attachedResponseFile is the file of the response registered from this
// dialog (RegisterResponse in attached mode), or empty text.
ComposeResult RegisterBaseNote(AppContext &ctx, const QString &forumCode, const QString &title,
                               const QString &body, bool refuseComments,
                               const QString &attachedResponseFile);

// resmake 登録(&U). Standalone, the response is queued by itself under the forum and base note;
// attached, only its file is written (the base note carries it).
ComposeResult RegisterResponse(AppContext &ctx, ResponseMode mode, const QString &forumCode,
                               qint64 baseNumber, const QString &baseTitle, const QString &body);

// mailmake 登録(&U): the text file, the queue entries, the counter, and "nosend" for every
// recipient (reporting an ID that already had a queued mail).
ComposeResult RegisterMail(AppContext &ctx, const QString &recipients, const QString &title,
                           const QString &body);

// The editors (baserepl, resrepl, mailrepl): the file's lines, each followed by CR LF.
QString LoadComposedText(const AppContext &ctx, const QString &fileName);
enum class EditorKind { BaseNote, Response, Mail };
// 登録(&U) of an editor: the emptiness check of its kind, the reflow when editseikei is 1, and
// the file overwritten with the text followed by CR LF. Queue files do not change.
ComposeResult SaveEditedText(AppContext &ctx, EditorKind kind, const QString &fileName,
                             const QString &title, const QString &body);

// The forum text of the composers: name + "(" + code + ")".
QString ForumText(const QString &name, const QString &code);
struct BaseNoteChoice;
// resmake opened from the menu after baseselmk: the forum text; "Notes" + the number with one
// leading sign position + " " + title + " " + creator ID; the user's ID and handle with today's
// date; the user's own handle as addressee. The response answers that note of the forum.
ResponseRequest MenuResponseRequest(const AppContext &ctx, const ForumRef &forum,
                                    const BaseNoteChoice &note);
// resmake opened from basemake (attached): the forum text; the title typed so far + " " + user
// ID + "(" + handle + ")"; the author line; an empty addressee.
ResponseRequest AttachedResponseRequest(const AppContext &ctx, const QString &forumText,
                                        const QString &typedTitle);

// ---- editfilesellect: what 修正(&S) opens ----

struct PostRecord;

// The editor for an unsent post and what it shows. A response opens resrepl with the forum
// code as forum text and the record's title as base note line; a base note opens baserepl with
// "(" + code + ")", its title and its second file (whose response editor is offered only when
// there is one).
struct PostEditorSetup {
    EditorKind kind = EditorKind::BaseNote;
    QString forumText;
    QString baseLine;   // resrepl: restitle
    QString authorLine; // resrepl: resttl
    QString title;      // baserepl: ttltxt (disabled)
    QString file;
    QString secondFile;
    bool canEditResponse = false; // baserepl: swresmake enabled
};
// With no record selected shows "何も発言が選択されていません。" and gives false.
bool PostEditorFor(AppContext &ctx, const PostRecord *selected, PostEditorSetup &out);
// The response editor that baserepl's "ﾚｽﾎﾟﾝｽ変更(&R)" opens on the second file.
PostEditorSetup AttachedResponseEditorFor(const AppContext &ctx, const PostEditorSetup &base);

// ---- baseselmk ----

// One base note of the forum's index as baseselmk lists it.
struct BaseNoteChoice {
    qint64 number = 0;
    QString title;
    QString creatorId;
    bool readOnly = false;
    // "Note" + number right-aligned in 4 + title in 20 + creator + " " + 書込可/不可. Only for
    // showing: a number of five digits shows its last four.
    QString item;
};
// The base notes of the forum's index B.dat, in ascending number order. With an index whose
// first line does not allow base notes, or without any base note, shows the dialog's message
// and gives nothing.
QList<BaseNoteChoice> LoadBaseNoteChoices(AppContext &ctx, const QString &forumCode);
// The same without messages; allowed receives whether the index allows base notes.
QList<BaseNoteChoice> ReadBaseNoteChoices(const AppContext &ctx, const QString &forumCode,
                                          bool *allowed = nullptr);
// True when the forum's index allows new posts and lists at least one base note.
bool HasBaseNotesToAnswer(const AppContext &ctx, const QString &forumCode);

} // namespace nuv
