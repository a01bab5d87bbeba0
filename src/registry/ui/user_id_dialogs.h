#pragma once

#include "app/ui/nuv_dialog.h"
#include "registry/user_id_dialogs.h"

class QLineEdit;

namespace nuv
{

class TextList;

// useridinsertfrm "ユーザーIDの登録": a new ID and its handle.
class UseridinsertfrmDialog : public NuvDialog
{
    Q_OBJECT
public:
    UseridinsertfrmDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
    void reject() override; // 取消(&C), Escape and the window's frame: nothing given
    std::optional<UserRef> formResult() const { return m_model.entered; }

public Q_SLOTS:
    void acceptEntry(); // 決定(&S)

private:
    UserIdEntry m_model;
    QLineEdit *m_id = nullptr;
    QLineEdit *m_handle = nullptr;
};

// useridupdt "ユーザーID情報" (one row at a time: add, delete, profile) and useridsel
// "ユーザーIDを指定" (up to 16 rows for a mail). A double click on a row composes a mail to it.
class UserIdListDialog : public NuvDialog
{
    Q_OBJECT
public Q_SLOTS:
    void addRow();      // 追加(&I)
    void showProfile(); // ﾌﾟﾛﾌｨｰﾙ(&P)
    void deleteRows();  // 削除(&D) of useridupdt
    void choose();      // 決定(&S) of useridsel

protected:
    UserIdListDialog(AppContext &ctx, QWidget *parent, Form form, const QString &caption,
                     bool choosing);

    UserIdList m_model;
    TextList *m_list = nullptr;
};

class UseridupdtDialog : public UserIdListDialog
{
    Q_OBJECT
public:
    explicit UseridupdtDialog(AppContext &ctx, QWidget *parent = nullptr);
};

class UseridselDialog : public UserIdListDialog
{
    Q_OBJECT
public:
    UseridselDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
    void reject() override; // 取消(&C), Escape and the window's frame: nothing chosen
    std::optional<QList<UserRef>> formResult() const { return m_model.chosen; }
};

} // namespace nuv
