/*
 * Reads and writes userid.dat, the table of member IDs, handles and mail states, which sits in the
 * program directory. Every full rewrite goes through writeRows, which writes userid.new and
 * commits it over the table. AddUserId instead removes the old rows of an ID and then appends the
 * new one. A writer first checks the table with UserIdTableDamage and leaves a damaged table as it
 * is. UserIdBatch repeats many AddUserId calls in memory and writes once. The dialog helpers at
 * the end build the rows the lists show and apply the 追加, 削除 and 決定 rules.
 */
#include "registry/user_id_table.h"

#include "app/app_context.h"
#include "app/app_messages.h"
#include "app/text_cleanup.h"
#include "app/titles.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/quoted_fields.h"
#include "registry/forum_table.h"

namespace nuv
{
namespace
{

// The second file AtomicFile writes first, beside userid.dat in the program directory.
QString twinPath(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, QStringLiteral("userid.new"));
}

bool writeRows(const AppContext &ctx, const QList<UserIdRow> &rows, QString *error)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const UserIdRow &r : rows)
        lines.append(r.recordLine());
    AtomicFile f(UserIdTable::path(ctx), twinPath(ctx));
    // commit() runs only when the whole text was written; the error text is filled only for a
    // caller that passed a pointer.
    const bool ok = f.write(EncodeLines(lines)) && f.commit();
    if (!ok && error)
        *error = f.errorString();
    return ok;
}

// The text HandleForIdIn gives when no ID matches.
const QString &kNotFound = kNoSuchHandle;

// A damaged table is told and left as it is: a rewrite from what could be read of it would make
// its losses final (check --repair rebuilds it from the logs).
bool refusedAsDamaged(AppContext &ctx)
{
    // Empty text means the table is as the program writes it, or missing.
    const QString damage = UserIdTableDamage(ctx);
    if (damage.isEmpty())
        return false;
    TellDamaged(ctx, kDerivedFileDamaged, UserIdTable::path(ctx), damage);
    return true;
}

bool removeRows(AppContext &ctx, const QString &id)
{
    // A table that cannot be read is left as it is, and nothing is written.
    UserIdTable t;
    if (!t.load(ctx))
        return false;
    // Both sides pass through QuotesToSpaces, so an ID given with a double quote matches the
    // stored form with a space.
    const QString wanted = QuotesToSpaces(id);
    QList<UserIdRow> kept;
    for (const UserIdRow &r : std::as_const(t.rows)) {
        if (QuotesToSpaces(r.id) != wanted)
            kept.append(r);
    }
    // The count is compared before the write, so the result says whether a row matched.
    const bool removed = kept.size() < t.rows.size();
    writeRows(ctx, kept, nullptr);
    return removed;
}

} // namespace

QString UserIdRow::recordLine() const
{
    // Only the ID and handle are filtered; the status word is written as it is.
    return RecordWriter().text(QuotesToSpaces(id)).text(QuotesToSpaces(handle)).text(status).line();
}

int MailStatusCode(const QString &status)
{
    // Only the all-lower-case and all-upper-case words are recognized: "Send" gives 0 and shows as
    // "なし".
    if (status == QLatin1String("nosend") || status == QLatin1String("NOSEND"))
        return 1;
    if (status == QLatin1String("send") || status == QLatin1String("SEND"))
        return 2;
    if (status == QLatin1String("rcv") || status == QLatin1String("RCV"))
        return 3;
    return 0;
}

QString MailStatusText(const QString &status)
{
    switch (MailStatusCode(status)) {
    case 1:
        return QStringLiteral("未送信");
    case 2:
        return QStringLiteral("送信済");
    case 3:
        return QStringLiteral("受領済");
    default:
        return QStringLiteral("なし");
    }
}

QString UserIdTable::path(const AppContext &ctx)
{
    return JoinPath(ctx.settings.programDir, QStringLiteral("userid.dat"));
}

bool UserIdTable::load(const AppContext &ctx)
{
    // Rows are emptied first, so a false return always leaves none.
    rows.clear();
    FieldReader r;
    if (!FileExists(path(ctx)) || !r.open(path(ctx)))
        return false;
    while (!r.atEnd()) {
        // Each record is read as three texts, in the order recordLine() writes them.
        UserIdRow row;
        row.id = r.readText();
        row.handle = r.readText();
        row.status = r.readText();
        rows.append(row);
    }
    return true;
}

QString UserIdTableDamage(const AppContext &ctx)
{
    return RecordFileDamage(UserIdTable::path(ctx),
                            [](qsizetype lineNo, const QStringList &f) -> QString {
                                if (lineNo == 0)
                                    return {}; // every ID removed
                                // A line counts as sound only when it has exactly three fields and
                                // a non-blank ID.
                                if (f.size() != 3)
                                    return FieldCountProblem(3, f.size());
                                if (f[0].trimmed().isEmpty())
                                    return QStringLiteral("ユーザーIDがありません");
                                return {};
                            });
}

bool UserIdTable::save(const AppContext &ctx, QString *error) const
{
    return writeRows(ctx, rows, error);
}

bool RemoveUserId(AppContext &ctx, const QString &id)
{
    // A missing file gives false with no message; a damaged one is also told.
    if (!FileExists(UserIdTable::path(ctx)) || refusedAsDamaged(ctx))
        return false;
    return removeRows(ctx, id);
}

void AddUserId(AppContext &ctx, const QString &id, const QString &handle, const QString &status)
{
    // A handle with a double quote is dropped with no message.
    if (handle.contains(QLatin1Char('"')) || refusedAsDamaged(ctx))
        return;
    // The old rows of the ID are rewritten away first and the new row is appended, so it ends up
    // last: with rows A, x, C, adding x gives A, C, x.
    removeRows(ctx, id);
    AppendRecords(UserIdTable::path(ctx), {UserIdRow{id, handle, status}.recordLine()});
}

bool SetUserIdStatus(AppContext &ctx, const QString &id, const QString &status)
{
    UserIdTable t;
    if (!t.load(ctx)) {
        ctx.prompter.message(
            QStringLiteral(
                "ユーザーID情報がありません。ファイル間の不整合が生じた可能性があるので、"
                "一度終了します。参照中のログからフォーラム設定を行ってから、もう一度メー"
                "ル編集を行って下さい。"),
            Icon::Critical, Buttons::Ok, QStringLiteral("NUVの緊急停止報告"));
        ctx.endProgram();
    }
    // Damage is checked after the load, so a missing table gets the emergency message first.
    if (refusedAsDamaged(ctx))
        return false;
    bool already = false;
    // Every row of the ID is set. With two rows of it holding "send" and "none", setting "send"
    // gives true and both rows end up "send".
    for (UserIdRow &r : t.rows) {
        if (r.id == id) {
            already = already || r.status == status;
            r.status = status;
        }
    }
    // The table is rewritten even when no row matched.
    t.save(ctx);
    return already;
}

QString HandleForIdIn(const AppContext &ctx, const QString &text)
{
    UserIdTable t;
    // A table that cannot be read leaves no rows, so the answer is kNoSuchHandle.
    t.load(ctx);
    return HandleForIdIn(t.rows, text);
}

QString HandleForIdIn(const QList<UserIdRow> &rows, const QString &text)
{
    for (const UserIdRow &r : rows) {
        // The ID may occur anywhere in the text, and the first match in file order wins.
        if (text.contains(r.id))
            return r.handle;
    }
    return kNotFound;
}

// Damage is judged once, when the batch is made. m_initial keeps the rows as read, while m_rows
// grows.
UserIdBatch::UserIdBatch(const AppContext &ctx) : m_ctx(ctx), m_damage(UserIdTableDamage(ctx))
{
    UserIdTable t;
    m_exists = t.load(ctx);
    m_initial = t.rows;
    m_rows = t.rows;
    m_alive.fill(true, m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_byId[QuotesToSpaces(m_rows[i].id)].append(i);
}

void UserIdBatch::add(const QString &id, const QString &handle, const QString &status)
{
    if (handle.contains(QLatin1Char('"')))
        return;
    // As AddUserId: every row of the ID goes, then the new row is appended at the end.
    const QString key = QuotesToSpaces(id);
    // The old rows are only marked dead, not removed, so every index held in m_byId stays valid;
    // the ID's list is then emptied for the new row.
    auto it = m_byId.find(key);
    if (it != m_byId.end()) {
        for (qsizetype i : std::as_const(*it))
            m_alive[i] = false;
        it->clear();
    }
    // The stored ID and handle are the filtered ones that recordLine() would write.
    m_rows.append(UserIdRow{key, QuotesToSpaces(handle), status});
    m_alive.append(true);
    m_byId[key].append(m_rows.size() - 1);
    m_changed = true;
}

bool UserIdBatch::finish(QString *error)
{
    // Rewriting a damaged table from what could be read of it would make its losses final.
    if (!m_changed || !m_damage.isEmpty())
        return true;
    QList<UserIdRow> rows;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_alive[i])
            rows.append(m_rows[i]);
    }
    // The flag is cleared before the write, so calling finish() again with no add writes nothing,
    // even after a failed write.
    m_changed = false;
    return writeRows(m_ctx, rows, error);
}

QString UserIdListText(const QString &id, const QString &handle, const QString &status)
{
    // For ID "net12345", handle "Taro" and status "send" this gives "net12345(Taro) 送信済".
    return id + QLatin1Char('(') + handle + QStringLiteral(") ") + MailStatusText(status);
}

QList<UserIdListRow> LoadUserIdList(AppContext &ctx)
{
    UserIdTable t;
    // A missing or unreadable table is taken as no forum having been registered yet.
    if (!t.load(ctx)) {
        ctx.prompter.message(
            QStringLiteral(
                "フォーラム情報の登録を行っていません。ユーザーID情報は、フォーラムの登録"
                "後に行われます。"),
            Icon::Exclamation, Buttons::Ok, QStringLiteral("NUVからの言訳"));
        return {};
    }
    QList<UserIdListRow> out;
    out.reserve(t.rows.size());
    for (const UserIdRow &r : std::as_const(t.rows))
        out.append({{r.id, r.handle}, r.status});
    return out;
}

bool AcceptNewUserId(AppContext &ctx, const QString &id)
{
    // Only the length is checked: exactly 8 characters of any kind.
    if (id.size() == 8)
        return true;
    ctx.prompter.message(QStringLiteral("ユーザーIDが不正です。"), Icon::Exclamation, Buttons::Ok,
                         kTitleComplaint);
    return false;
}

std::optional<UserIdListRow>
AddUserIdFromDialog(AppContext &ctx, const QList<UserIdListRow> &listRows, const UserRef &user)
{
    for (const UserIdListRow &row : listRows) {
        // The shown text begins with the ID, so "net12345(Taro) なし" refuses "net12345". An ID that
        // only begins another row's text is refused too.
        if (row.shown().startsWith(user.id)) {
            ctx.prompter.message(QStringLiteral("既にあるユーザーIDです。"), Icon::Exclamation,
                                 Buttons::Ok, kTitleComplaint);
            return std::nullopt;
        }
    }
    // The table never stores a handle with a double quote; the list must not show a row that
    // the file does not hold.
    if (user.handle.contains(QLatin1Char('"')))
        return std::nullopt;
    // A new row starts with "none", which the list shows as "なし".
    const QString status = QStringLiteral("none");
    AddUserId(ctx, user.id, user.handle, status);
    return UserIdListRow{user, status};
}

int DeleteUserIdRows(AppContext &ctx, const QList<UserIdListRow> &selectedRows)
{
    int removed = 0;
    // Each given row is counted as it is passed to RemoveUserId, going from the last to the first.
    for (qsizetype i = selectedRows.size() - 1; i >= 0; --i) {
        RemoveUserId(ctx, selectedRows[i].user.id);
        ++removed;
    }
    if (removed > 0) {
        // The report reads as a space, the count, then the text, for example " 2ユーザーを削除しました。".
        ctx.prompter.message(QLatin1Char(' ') + QString::number(removed) +
                                 QStringLiteral("ユーザーを削除しました。"),
                             Icon::Exclamation, Buttons::Ok, kTitleReport);
    }
    return removed;
}

std::optional<QList<UserRef>> ChooseUserIds(AppContext &ctx,
                                            const QList<UserIdListRow> &selectedRows)
{
    // Seventeen rows or more give the message and no members; up to 16 pass in the order given.
    if (selectedRows.size() > 16) {
        ctx.prompter.message(QStringLiteral("同時に送信できるユーザーID数は16までです。"),
                             Icon::Exclamation, Buttons::Ok, kTitleRequest);
        return std::nullopt;
    }
    QList<UserRef> users;
    for (const UserIdListRow &row : selectedRows)
        users.append(row.user);
    return users;
}

} // namespace nuv
