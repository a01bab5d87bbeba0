/*
 * Turns what the compose and edit dialogs hold into files and queue entries, and builds the texts
 * and setups those dialogs open with. Each Register function runs the same chain: blank checks, a
 * code-page confirmation, a file name taken from the current counter, the text file written into
 * the comment directory, the queue entry, and only then the counter advance with a settings save.
 * A failure at any step returns early with ok false, so the counter stays put and the next attempt
 * reuses the same file name. The editor path rewrites an existing file and touches neither queue
 * nor counter, and the base-note readers list a forum's index file so the user can choose a note
 * to answer.
 */
#include "compose/composer.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/number_text.h"
#include "app/settings.h"
#include "app/unencodable_text.h"
#include "compose/compose_messages.h"
#include "compose/mail_queue.h"
#include "compose/post_queue.h"
#include "compose/text_formatter.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"
#include "platform/text_codec.h"
#include "registry/forum_table.h"
#include "registry/user_id_table.h"

namespace nuv
{

namespace
{

const QString kCrLfText = QStringLiteral("\r\n");
const QString kNoContent = QStringLiteral("内容がないよう");
const QString kNoContentResponse = QStringLiteral("内容がないようです。");
const QString kNoMailTitle = QStringLiteral("電子メールにタイトルがないのは不適切です。");

// Always gives false; the callers ignore it and return their own unfinished result right after.
bool refuse(AppContext &ctx, const QString &text)
{
    ctx.prompter.tell(text, Icon::Exclamation, QStringLiteral("NUVからのおせっかい"));
    return false;
}

// The typed texts of a registration, footer included, checked before anything is written: a
// character the code page lacks is saved only when the user says so.
bool confirmTexts(AppContext &ctx, const QString &title, const QString &body, const QString &footer)
{
    // A null title leaves the title out, which is how a response, having no title, is checked; the
    // footer is checked only when it will be written, matching the pieces the callers write.
    QList<TypedText> texts;
    if (!title.isNull())
        texts.append({QStringLiteral("タイトル"), title});
    texts.append({QStringLiteral("本文"), body});
    if (ctx.settings.footer == 1)
        texts.append({QStringLiteral("フッター"), footer});
    return ConfirmEncodable(ctx, texts);
}

QString headerText(const AppContext &ctx, const QString &name, const QString &header)
{
    // Empty when headers are off or the chosen header is the "(なし)" entry, so the composer starts
    // blank rather than with a bare salutation.
    if (ctx.settings.header != 1 || header == QStringLiteral("(なし)"))
        return {};
    return Salutation(ctx, name) + header;
}

// The body as the dialog hands it over, reflowed when the settings ask for it.
QString preparedBody(const AppContext &ctx, const QString &body)
{
    return ctx.settings.editseikei == 1 ? ReflowText(body, ctx.settings.limitline) : body;
}

// Writes the pieces of a composed text, each followed by CR LF, replacing the file.
bool writeText(AppContext &ctx, const QString &fileName, const QStringList &pieces)
{
    // The directory is created first; when that fails, its path becomes the error text, so the
    // message names the folder rather than a file.
    const QString dir = CommentDirectory(ctx);
    QString error;
    if (MakeDir(dir)) {
        QString text;
        // Each piece gets its line ends normalized and then one closing CR LF, so the footer and
        // advertisement line each start on a fresh line: a body "a\nb" with footer "f" gives
        // "a\r\nb\r\nf\r\n".
        for (const QString &piece : pieces)
            text += WithCrLf(piece) + kCrLfText;
        // The text is encoded to the code page here, which is why confirmTexts runs before
        // anything is written.
        if (ReplaceFileAtomically(JoinPath(dir, fileName), EncodeAnsi(text), &error))
            return true;
    } else {
        error = dir;
    }
    ctx.prompter.tell(QStringLiteral("ファイルを書き込めませんでした。\r") + error, Icon::Critical,
                      kTitleScream);
    return false;
}

void queueFailed(AppContext &ctx, const QString &error)
{
    ctx.prompter.tell(QStringLiteral("送信待ちファイルに登録できませんでした。\r") + error,
                      Icon::Critical, kTitleScream);
}

void wrapMessage(AppContext &ctx, const QString &what, const QString &limit, const QString &past)
{
    ctx.prompter.tell(
        what + QStringLiteral("の作成ファイル数が累計で") + limit +
            QStringLiteral("を越えました。\rこれからは過去の") + past +
            QStringLiteral("を書替えていくことになります。\r必要ならバックアップをしてください。"),
        Icon::Exclamation, kTitleNotice);
}

int advanced(AppContext &ctx, int count, int limit, const QString &what, const QString &past)
{
    // Increments, then wraps: a stored 9999 with limit 9999 becomes 10000, which is over the
    // limit, so it restarts at 1 and the user is warned that old files will be overwritten; a
    // negative stored value also restarts at 1.
    ++count;
    if (count > limit || count < 0) {
        count = 1;
        wrapMessage(ctx, what, QString::number(limit), past);
    }
    return count;
}

QString today(const AppContext &ctx)
{
    return ctx.clock.today();
}

QString authorLine(const AppContext &ctx)
{
    return ctx.settings.userid + QLatin1Char('(') + ctx.settings.hndl + QStringLiteral(") ") +
           today(ctx);
}

// A counter as it names a file: never negative (a hand-edited settings file could hold one).
QString countText(int count)
{
    // For example, a stored -3 names the file base0.txt.
    return QString::number(count < 0 ? 0 : count);
}

} // namespace

QString StripBlanks(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x3000));
    return t;
}

QString Salutation(const AppContext &ctx, const QString &name)
{
    const AppSettings &s = ctx.settings;
    // The length test counts UTF-16 units: "たろうくん" (5) with the くん setting on gives "たろうくん、",
    // while "あくん" (3) falls through and gives "あくんさん、".
    if (s.nuvbuster == 1 && name.size() > 3) {
        if ((s.nuvbusterkun == 1 && name.endsWith(QStringLiteral("くん"))) ||
            (s.nuvbustersun == 1 && name.endsWith(QStringLiteral("さん"))) ||
            (s.nuvbusterchan == 1 && name.endsWith(QStringLiteral("ちゃん"))))
            return name + QStringLiteral("、");
    }
    return name + QStringLiteral("さん、");
}

QString ResponseStartText(const AppContext &ctx, const QString &addressee)
{
    return headerText(ctx, addressee, ctx.settings.headerres);
}

QString MailStartText(const AppContext &ctx, const QString &recipientName)
{
    return headerText(ctx, recipientName, ctx.settings.headermail);
}

QString AdvertisementLine(const AppContext &ctx)
{
    return QString(14, QLatin1Char(' ')) + QStringLiteral("Presented by ") + ctx.ProgramVersion;
}

QString WithCrLf(const QString &text)
{
    // Existing CR LF pairs are collapsed first so they are not doubled: "a\r\nb\nc" becomes
    // "a\nb\nc" and then "a\r\nb\r\nc". A lone CR is left as it is.
    QString t = text;
    t.replace(kCrLfText, QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), kCrLfText);
    return t;
}

void AdvanceBaseCount(AppContext &ctx)
{
    ctx.settings.basecount = advanced(ctx, ctx.settings.basecount, 9999,
                                      QStringLiteral("ベースノート"), QStringLiteral("発言"));
    // The advanced counter is saved at once, so the next program start continues from the new
    // value.
    SaveSettings(ctx);
}

void AdvanceResCount(AppContext &ctx)
{
    // Responses wrap at 32767 rather than 9999, so their file names run up to res32767.txt.
    ctx.settings.rescount = advanced(ctx, ctx.settings.rescount, 32767,
                                     QStringLiteral("レスポンス"), QStringLiteral("発言"));
    SaveSettings(ctx);
}

void AdvanceMailCount(AppContext &ctx)
{
    ctx.settings.mailcount = advanced(ctx, ctx.settings.mailcount, 9999,
                                      QStringLiteral("電子メール"), QStringLiteral("メール"));
    SaveSettings(ctx);
}

ComposeResult RegisterBaseNote(AppContext &ctx, const QString &forumCode, const QString &title,
                               const QString &body, bool refuseComments,
                               const QString &attachedResponseFile)
{
    ComposeResult r;
    // r.body starts as the typed text, so an early return leaves the dialog's box unchanged; it
    // becomes the reflowed text only once the checks pass.
    r.body = body;
    // StripBlanks makes a title of only half-width or full-width blanks count as empty.
    if (StripBlanks(title).isEmpty()) {
        refuse(ctx, QStringLiteral("ベースノートにタイトルがないのは不適切です。"));
        return r;
    }
    if (StripBlanks(body).isEmpty()) {
        refuse(ctx, kNoContent);
        return r;
    }
    if (!confirmTexts(ctx, title, body, ctx.settings.footerbase))
        return r;
    // The current counter names the file, and it advances only after the queue entry succeeds; a
    // failed write or queue step leaves the same name for the next try, which overwrites the
    // half-done file.
    r.fileName =
        QStringLiteral("base") + countText(ctx.settings.basecount) + QStringLiteral(".txt");
    // Reflow comes after the confirmation, so the check sees the typed body and the file holds the
    // reflowed one.
    r.body = preparedBody(ctx, body);
    QStringList pieces{r.body};
    if (ctx.settings.footer == 1)
        pieces.append(ctx.settings.footerbase);
    if (!writeText(ctx, r.fileName, pieces))
        return r;
    QString error;
    // The queue entry carries the attached response's file name, or the empty text when there is
    // none, together with today's date.
    if (!PostQueue(ctx).appendBaseNote(forumCode, refuseComments, title, r.fileName,
                                       attachedResponseFile, today(ctx), &error)) {
        queueFailed(ctx, error);
        return r;
    }
    AdvanceBaseCount(ctx);
    r.ok = true;
    return r;
}

ComposeResult RegisterResponse(AppContext &ctx, ResponseMode mode, const QString &forumCode,
                               qint64 baseNumber, const QString &baseTitle, const QString &body)
{
    ComposeResult r;
    r.body = body;
    if (StripBlanks(body).isEmpty()) {
        refuse(ctx, kNoContentResponse);
        return r;
    }
    // A null title skips the title check; the response footer is the one checked.
    if (!confirmTexts(ctx, QString(), body, ctx.settings.footerres))
        return r;
    r.fileName = QStringLiteral("res") + countText(ctx.settings.rescount) + QStringLiteral(".txt");
    r.body = preparedBody(ctx, body);
    QStringList pieces{r.body};
    if (ctx.settings.footer == 1)
        pieces.append(ctx.settings.footerres);
    // The advertisement line, when enabled, comes after the footer and closes the file.
    if (ctx.settings.nuvadvok == 1)
        pieces.append(AdvertisementLine(ctx));
    if (!writeText(ctx, r.fileName, pieces))
        return r;
    // An attached response is only written to its file; its name comes back in r.fileName, and the
    // base note dialog passes it to RegisterBaseNote.
    if (mode == ResponseMode::Standalone) {
        QString error;
        if (!PostQueue(ctx).appendResponse(forumCode, baseNumber, baseTitle, r.fileName, &error)) {
            queueFailed(ctx, error);
            return r;
        }
    }
    // The counter advances in both modes, so the next response cannot overwrite an attached
    // response's file before its base note is queued.
    AdvanceResCount(ctx);
    r.ok = true;
    return r;
}

ComposeResult RegisterMail(AppContext &ctx, const QString &recipients, const QString &title,
                           const QString &body)
{
    ComposeResult r;
    r.body = body;
    if (StripBlanks(title).isEmpty()) {
        refuse(ctx, kNoMailTitle);
        return r;
    }
    if (StripBlanks(body).isEmpty()) {
        refuse(ctx, kNoContent);
        return r;
    }
    if (!confirmTexts(ctx, title, body, ctx.settings.footermail))
        return r;
    r.body = preparedBody(ctx, body);
    r.fileName =
        QStringLiteral("mail") + countText(ctx.settings.mailcount) + QStringLiteral(".txt");
    QStringList pieces{r.body};
    if (ctx.settings.footer == 1)
        pieces.append(ctx.settings.footermail);
    if (!writeText(ctx, r.fileName, pieces))
        return r;
    QString error;
    if (!MailQueue(ctx).appendMail(recipients, title, r.fileName, today(ctx), &error)) {
        queueFailed(ctx, error);
        return r;
    }
    // The counter moves on before the recipients' statuses: setting a status may end the
    // program (no user-ID table), and the next mail must not overwrite this queued one.
    AdvanceMailCount(ctx);
    // Each recipient ID is marked "nosend"; a true result from SetUserIdStatus brings a report
    // naming that ID, while the mail stays queued and r.ok still becomes true.
    for (const QString &id : RecipientIds(recipients)) {
        if (SetUserIdStatus(ctx, id, QStringLiteral("nosend"))) {
            ctx.prompter.tell(id + QStringLiteral("に対する複数のメールが存在しています。"),
                              Icon::Question, kTitleReport);
        }
    }
    r.ok = true;
    return r;
}

QString LoadComposedText(const AppContext &ctx, const QString &fileName)
{
    // The lines joined by CR LF without one after the last: saving puts the line end back, so
    // opening and saving a text leaves it as it was.
    QStringList lines;
    // The same SafeFileName mapping is used when SaveEditedText writes, so loading and saving
    // reach the same file.
    ReadLines(JoinPath(CommentDirectory(ctx), SafeFileName(fileName)), lines);
    return lines.join(kCrLfText);
}

ComposeResult SaveEditedText(AppContext &ctx, EditorKind kind, const QString &fileName,
                             const QString &title, const QString &body)
{
    ComposeResult r;
    r.body = body;
    // r.fileName keeps the name as given, while the write below goes through SafeFileName.
    r.fileName = fileName;
    // Only the mail editor checks its title; a base note editor's title is not checked here.
    if (kind == EditorKind::Mail && StripBlanks(title).isEmpty()) {
        refuse(ctx, kNoMailTitle);
        return r;
    }
    if (StripBlanks(body).isEmpty()) {
        // A response editor gets the response wording of the empty-body message; base notes and
        // mail share the other.
        refuse(ctx, kind == EditorKind::Response ? kNoContentResponse : kNoContent);
        return r;
    }
    // The editor writes the text alone: its footer went into the file when it was composed.
    if (!ConfirmEncodable(ctx, {{QStringLiteral("本文"), body}}))
        return r;
    r.body = preparedBody(ctx, body);
    // A single piece, so the file is the body plus one CR LF; no counter or queue entry changes.
    if (!writeText(ctx, SafeFileName(fileName), {r.body}))
        return r;
    r.ok = true;
    return r;
}

QString ForumText(const QString &name, const QString &code)
{
    return name + QLatin1Char('(') + code + QLatin1Char(')');
}

ResponseRequest MenuResponseRequest(const AppContext &ctx, const ForumRef &forum,
                                    const BaseNoteChoice &note)
{
    ResponseRequest r;
    r.mode = ResponseMode::Standalone;
    r.forumText = ForumText(forum.name, forum.code);
    // For example, note 12 titled T by creator X gives "Notes" + SignedNumberText(12) + " T X".
    r.baseLine = QStringLiteral("Notes") + SignedNumberText(note.number) + QLatin1Char(' ') +
                 note.title + QLatin1Char(' ') + note.creatorId;
    r.authorLine = authorLine(ctx);
    r.addressee = ctx.settings.hndl;
    r.forumCode = forum.code;
    r.noteNumber = note.number;
    r.noteTitle = note.title;
    return r;
}

ResponseRequest AttachedResponseRequest(const AppContext &ctx, const QString &forumText,
                                        const QString &typedTitle)
{
    ResponseRequest r;
    // Sets no forum code, note number or addressee: the queue entry for this response is made
    // later, by the base note that carries its file.
    r.mode = ResponseMode::Attached;
    r.forumText = forumText;
    r.baseLine = typedTitle + QLatin1Char(' ') + ctx.settings.userid + QLatin1Char('(') +
                 ctx.settings.hndl + QLatin1Char(')');
    r.authorLine = authorLine(ctx);
    return r;
}

bool PostEditorFor(AppContext &ctx, const PostRecord *selected, PostEditorSetup &out)
{
    // Reset first, so a false return hands back a default setup rather than leftovers from an
    // earlier call.
    out = PostEditorSetup{};
    if (!selected) {
        Tell(ctx, kNoPostSelected);
        return false;
    }
    out.file = selected->postFile;
    // A response shows the bare forum code and the base note, a base note the code in parentheses;
    // only base notes carry a title and a second file.
    if (selected->isResponse()) {
        out.kind = EditorKind::Response;
        out.forumText = selected->forumCode;
        out.baseLine = selected->title;
        return true;
    }
    out.kind = EditorKind::BaseNote;
    out.forumText = QLatin1Char('(') + selected->forumCode + QLatin1Char(')');
    out.title = selected->title;
    // Trimmed so that a second-file field holding only blanks counts as none and leaves the
    // response editor unavailable.
    out.secondFile = selected->secondFile.trimmed();
    out.canEditResponse = !out.secondFile.isEmpty();
    return true;
}

PostEditorSetup AttachedResponseEditorFor(const AppContext &ctx, const PostEditorSetup &base)
{
    PostEditorSetup r;
    r.kind = EditorKind::Response;
    r.forumText = base.forumText;
    // Rebuilt from the base note's title with the user's ID and handle, the same shape
    // AttachedResponseRequest gives when composing; the author line takes today's date.
    r.baseLine = base.title + QLatin1Char(' ') + ctx.settings.userid + QLatin1Char('(') +
                 ctx.settings.hndl + QLatin1Char(')');
    r.authorLine = authorLine(ctx);
    r.file = base.secondFile;
    return r;
}

QList<BaseNoteChoice> ReadBaseNoteChoices(const AppContext &ctx, const QString &forumCode,
                                          bool *allowed)
{
    QList<BaseNoteChoice> choices;
    // The index name is the forum's file base cut to 8 characters plus ".dat", looked up in the
    // program directory.
    const QString path = JoinPath(ctx.settings.programDir,
                                  ForumFileBase(ctx, forumCode).left(8) + QStringLiteral(".dat"));
    QStringList lines;
    ReadLines(path, lines);
    // The first line is a header whose second field must read "basemakeok"; a missing or empty
    // file counts as not allowed.
    const bool ok =
        !lines.isEmpty() && SplitFields(lines.first()).value(1) == QLatin1String("basemakeok");
    if (allowed)
        *allowed = ok;
    if (!ok)
        return choices;
    // Data rows start at the second line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = SplitFields(lines.at(i));
        BaseNoteChoice c;
        c.number = LeadingInteger(f.value(0));
        // A row whose leading number is 0 is skipped.
        if (c.number == 0)
            continue;
        c.title = f.value(1);
        c.readOnly = f.value(2) == QLatin1String("readonly");
        c.creatorId = f.value(3);
        // Right-aligned in four by padding with four blanks and keeping the last four characters:
        // 7 gives "   7", 12345 gives "2345".
        const QString number = QStringLiteral("    ") + QString::number(c.number);
        // Padded with 20 blanks and cut to 20, so a long title is shortened only in the item;
        // c.title keeps the full text.
        const QString title = (c.title + QString(20, QLatin1Char(' '))).left(20);
        c.item = QStringLiteral("Note") + number.right(4) + title + c.creatorId + QLatin1Char(' ') +
                 (c.readOnly ? QStringLiteral("書込不可") : QStringLiteral("書込可"));
        choices.append(c);
    }
    // By number: the item shows only the last four digits, so its text would put 12345
    // among the 2345s.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const BaseNoteChoice &a, const BaseNoteChoice &b) {
                         // Ties on number fall back to the item text; stable_sort keeps file order
                         // for rows whose items are also equal.
                         return a.number != b.number ? a.number < b.number : a.item < b.item;
                     });
    return choices;
}

bool HasBaseNotesToAnswer(const AppContext &ctx, const QString &forumCode)
{
    bool allowed = false;
    // True only when the header allows base notes and at least one row gave a choice.
    return !ReadBaseNoteChoices(ctx, forumCode, &allowed).isEmpty() && allowed;
}

QList<BaseNoteChoice> LoadBaseNoteChoices(AppContext &ctx, const QString &forumCode)
{
    bool allowed = false;
    const QList<BaseNoteChoice> choices = ReadBaseNoteChoices(ctx, forumCode, &allowed);
    // When the index disallows base notes, the list is already empty; this remark is shown instead
    // of the no-base-note message.
    if (!allowed) {
        ctx.prompter.tell(QStringLiteral("このフォーラムはベースノート作成ができません。"),
                          Icon::Exclamation, kTitleRemark);
        return choices;
    }
    if (choices.isEmpty()) {
        Tell(ctx, kNoBaseNote);
        return choices;
    }
    return choices;
}

} // namespace nuv
