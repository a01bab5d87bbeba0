#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "app/forms.h"
#include "app/message.h"
#include "app/titles.h"
#include "app/user_ref.h"
#include "registry/user_id_table.h"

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
    // a character the code page lacks is kept only when the user says so. Gives the member.
    bool accept(const QString &newId, const QString &newHandle);
    // 取消(&C) and the window's frame: nothing given.
    void cancel() { entered.reset(); }

    std::optional<UserRef> entered;

private:
    AppContext &m_ctx;
};

template <> struct FormIo<Form::useridinsertfrm> {
    using Input = NoInput;
    using Result = UserRef;
};

// The list of useridupdt "ユーザーID情報" and useridsel "ユーザーIDを指定": the rows of
// userid.dat, shown as "ID(handle) status", and what their buttons do. Rows are addressed by
// their index in the list.
class UserIdList
{
public:
    explicit UserIdList(AppContext &ctx);

    // Reads the rows in the order the list shows them (by their text, without regard to case);
    // the message when there is no table.
    void load();
    QList<UserIdListRow> rows; // userlist, one row each
    QStringList items() const;

    bool canShowProfile = false; // ﾌﾟﾛﾌｨｰﾙ(&P): the profile dialog is there
    bool canCompose = false;     // a double click: the mail composer is there

    // 追加(&I): the entry dialog, then the new row at its place in the list; gives its index, or
    // -1 when the entry was cancelled or the ID is there already.
    int add();
    // 削除(&D) of useridupdt: removes the rows from the table and the list and reports how
    // many; with none, the message. Gives the number removed.
    int remove(const QList<int> &selected);
    // ﾌﾟﾛﾌｨｰﾙ(&P): the profile of the topmost chosen row.
    void showProfile(const QList<int> &selected);
    // A double click on a row: the mail composer addressed to it.
    void compose(int row);
    // 決定(&S) of useridsel: at most 16 rows, given as the chosen members; with none, the
    // message. False keeps the dialog open.
    bool choose(const QList<int> &selected);
    // 取消(&C) of useridsel, and its window's frame: nothing chosen.
    void cancel() { chosen.reset(); }

    std::optional<QList<UserRef>> chosen;

private:
    QList<UserIdListRow> rowsAt(const QList<int> &selected) const;
    bool anySelected(const QList<UserIdListRow> &selectedRows);

    AppContext &m_ctx;
};

// useridsel: the members a mail goes to, in list order.
template <> struct FormIo<Form::useridsel> {
    using Input = NoInput;
    using Result = QList<UserRef>;
};

} // namespace nuv
