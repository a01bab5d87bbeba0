#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/user_ref.h"

namespace nuv
{

struct AppContext;

// One row of userid.dat: the member's ID, the handle it wrote under, and the state of the mail
// last addressed to it ("none", "nosend", "send", "rcv"; upper-case words are read too).
struct UserIdRow {
    QString id;
    QString handle;
    QString status;

    QString recordLine() const; // ID and handle through QuotesToSpaces, status as it is
};

// The status words as the lists show them: "なし" 0, "未送信" 1, "送信済" 2, "受領済" 3. Any
// word that is none of the four reads as "none".
int MailStatusCode(const QString &status);
QString MailStatusText(const QString &status);

// userid.dat as a whole, for readers and for callers that change many rows at once.
class UserIdTable
{
public:
    static QString path(const AppContext &ctx);

    // False when the file is missing or unreadable (rows are then empty).
    bool load(const AppContext &ctx);
    // Rewrites userid.dat through userid.new.
    bool save(const AppContext &ctx, QString *error = nullptr) const;

    QList<UserIdRow> rows;
};

// Why userid.dat is not as the program writes it, or empty text when it is or is missing: every
// line one row of three fields with an ID.
QString UserIdTableDamage(const AppContext &ctx);

// The writers below tell of a damaged userid.dat (see UserIdTableDamage) and leave it as it is.

// Appends (id, handle, status) as the one row of this ID; refuses a handle holding a double
// quote.
void AddUserId(AppContext &ctx, const QString &id, const QString &handle, const QString &status);
// Drops every row of this ID. True when a row went; false when none did, the file is missing or
// it is damaged (told).
bool RemoveUserId(AppContext &ctx, const QString &id);
// Sets the status of every row of this ID; true when one of them already held exactly it. Ends
// the program with a message when userid.dat is missing.
bool SetUserIdStatus(AppContext &ctx, const QString &id, const QString &status);
// The handle of the first row (in file order) whose ID occurs in the text; kNoSuchHandle when
// none.
inline const QString kNoSuchHandle = QStringLiteral("該当なし");
QString HandleForIdIn(const AppContext &ctx, const QString &text);
// The same over rows already read, for a caller that looks up many texts.
QString HandleForIdIn(const QList<UserIdRow> &rows, const QString &text);

// Many AddUserId calls done in memory: the rows end up exactly as the same calls would leave
// them, and the file is written once by finish() (only when a row was added).
class UserIdBatch
{
public:
    // A damaged userid.dat (see UserIdTableDamage) is read for look-ups but never written:
    // finish() then writes nothing, and damage() says what is wrong.
    explicit UserIdBatch(const AppContext &ctx);

    const QString &damage() const { return m_damage; }

    // The rows read at the start, for the caller's own look-ups.
    const QList<UserIdRow> &initialRows() const { return m_initial; }

    void add(const QString &id, const QString &handle, const QString &status);
    bool finish(QString *error = nullptr);

private:
    const AppContext &m_ctx;
    bool m_exists = false;
    bool m_changed = false;
    QString m_damage;
    QList<UserIdRow> m_initial;
    QList<UserIdRow> m_rows;
    QList<bool> m_alive;
    QHash<QString, QList<qsizetype>> m_byId;
};

// --- what the user-ID dialogs do, without their windows ------------------------------------

// A list row: ID + "(" + handle + ") " + display text.
QString UserIdListText(const QString &id, const QString &handle, const QString &status);

// One row of the user-ID lists: the member and the state of the mail last addressed to it. The
// lists keep these beside the texts they show, so that a chosen row is never read back out of
// its text.
struct UserIdListRow {
    UserRef user;
    QString status;

    QString shown() const { return UserIdListText(user.id, user.handle, status); }
};

// The rows of userid.dat in file order. When the file cannot be read, shows the dialogs'
// message and gives no rows.
QList<UserIdListRow> LoadUserIdList(AppContext &ctx);

// The entry dialog's check: exactly 8 characters, else the message "ユーザーIDが不正です。".
bool AcceptNewUserId(AppContext &ctx, const QString &id);

// 追加 after the entry dialog returned a member: refuses an ID some row's text already begins
// with (message) and gives nothing; a handle with a double quote, which the table never stores,
// adds nothing either; otherwise adds it and gives the new row.
std::optional<UserIdListRow>
AddUserIdFromDialog(AppContext &ctx, const QList<UserIdListRow> &listRows, const UserRef &user);

// 削除 of useridupdt: removes the selected rows (given in list order) and reports how many.
// Gives the number removed.
int DeleteUserIdRows(AppContext &ctx, const QList<UserIdListRow> &selectedRows);

// 決定 of useridsel on the selected rows (in list order): at most 16, else the message and
// nothing. Gives the members in list order.
std::optional<QList<UserRef>> ChooseUserIds(AppContext &ctx,
                                            const QList<UserIdListRow> &selectedRows);

} // namespace nuv
