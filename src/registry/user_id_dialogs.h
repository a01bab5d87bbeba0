#pragma once

#include <QString>
#include <QStringList>

#include "app/message.h"
#include "app/titles.h"

namespace nuv
{

struct AppContext;

// A button of the user-ID lists that works on a chosen row, pressed with none.
inline const Message kNoUserIdSelected{QStringLiteral("ユーザーIDが選択されていません。"),
                                       Icon::Exclamation, kTitleComplaint};

// useridinsertfrm "ユーザーIDの登録": one new ID and handle.
class UserIdEntry
{
public:
    explicit UserIdEntry(AppContext &ctx) : m_ctx(ctx) {}

    QString id = QStringLiteral("net"); // txtuserid, as it opens
    QString handle;                     // txtusername

    // 決定(&S): an ID of exactly 8 characters, else the message and false (the dialog stays);
    // a character the code page lacks is kept only when the user says so.
    // Hands back StatusFlag 0, the ID in CurrentForumCode and the handle in CurrentForumName.
    bool accept(const QString &newId, const QString &newHandle);
    // 取消(&C) and the window's frame: StatusFlag 1, both values emptied.
    void cancel();

private:
    AppContext &m_ctx;
};

// The list of useridupdt "ユーザーID情報" and useridsel "ユーザーIDを指定": the rows of
// userid.dat, "ID(handle) status", and what their buttons do. The rows the buttons work on are
// given in list order, as the list shows them.
class UserIdList
{
public:
    explicit UserIdList(AppContext &ctx);

    // The rows in file order (the list sorts them); the message when there is no table.
    QStringList load();

    bool canShowProfile = false; // ﾌﾟﾛﾌｨｰﾙ(&P): the profile dialog is there
    bool canCompose = false;     // a double click: the mail composer is there

    // 追加(&I): the entry dialog, then the new row, which the list adds; empty text when the
    // entry was cancelled or the ID is there already. listRows: every row of the list.
    QString add(const QStringList &listRows);
    // 削除(&D) of useridupdt: removes the rows from the table and reports how many; with none,
    // the message. Gives the number removed.
    int remove(const QStringList &selectedRows);
    // ﾌﾟﾛﾌｨｰﾙ(&P): the profile of the topmost chosen row.
    void showProfile(const QStringList &selectedRows);
    // A double click on a row: the mail composer addressed to it.
    void compose(const QString &row);
    // 決定(&S) of useridsel: at most 16 rows, handed back for the composer; with none, the
    // message. False keeps the dialog open.
    bool choose(const QStringList &selectedRows);
    // 取消(&C) of useridsel, and its window's frame: StatusFlag 1.
    void cancel();

private:
    bool anySelected(const QStringList &selectedRows);

    AppContext &m_ctx;
};

} // namespace nuv
