#include "registry/user_id_dialogs.h"

#include "app/app_context.h"
#include "app/mail_request.h"
#include "app/unencodable_text.h"
#include "app/user_ref.h"
#include "registry/user_id_table.h"

namespace nuv
{

bool UserIdEntry::accept(const QString &newId, const QString &newHandle)
{
    if (!AcceptNewUserId(m_ctx, newId))
        return false;
    if (!ConfirmEncodable(m_ctx, {{QStringLiteral("ユーザーID"), newId},
                                  {QStringLiteral("ハンドル"), newHandle}}))
        return false;
    id = newId;
    handle = newHandle;
    m_ctx.dialog.StatusFlag = 0;
    m_ctx.dialog.CurrentForumCode = newId;
    m_ctx.dialog.CurrentForumName = newHandle;
    return true;
}

void UserIdEntry::cancel()
{
    m_ctx.dialog.StatusFlag = 1;
    m_ctx.dialog.CurrentForumCode.clear();
    m_ctx.dialog.CurrentForumName.clear();
}

UserIdList::UserIdList(AppContext &ctx)
    : canShowProfile(ctx.hasForm(Form::profileshow)), canCompose(ctx.hasForm(Form::mailmake)),
      m_ctx(ctx)
{
}

QStringList UserIdList::load()
{
    return LoadUserIdList(m_ctx);
}

bool UserIdList::anySelected(const QStringList &selectedRows)
{
    if (!selectedRows.isEmpty())
        return true;
    Tell(m_ctx, kNoUserIdSelected);
    return false;
}

QString UserIdList::add(const QStringList &listRows)
{
    m_ctx.dialog.StatusFlag = 1; // a form that is not there counts as cancelled
    m_ctx.openForm(Form::useridinsertfrm);
    if (m_ctx.dialog.StatusFlag == 1)
        return {};
    return AddUserIdFromDialog(m_ctx, listRows, m_ctx.dialog.CurrentForumCode,
                               m_ctx.dialog.CurrentForumName);
}

int UserIdList::remove(const QStringList &selectedRows)
{
    if (!anySelected(selectedRows))
        return 0;
    return DeleteUserIdRows(m_ctx, selectedRows);
}

void UserIdList::showProfile(const QStringList &selectedRows)
{
    if (!canShowProfile || !anySelected(selectedRows))
        return;
    OpenForm<Form::profileshow>(
        m_ctx, {UserIdOfListRow(selectedRows.first()), HandleOfListRow(selectedRows.first())});
}

void UserIdList::compose(const QString &row)
{
    if (!canCompose || row.isEmpty())
        return;
    OpenForm<Form::mailmake>(m_ctx, {QString(), UserIdOfListRow(row), HandleOfListRow(row)});
}

bool UserIdList::choose(const QStringList &selectedRows)
{
    return anySelected(selectedRows) && ChooseUserIds(m_ctx, selectedRows);
}

void UserIdList::cancel()
{
    m_ctx.dialog.StatusFlag = 1;
}

} // namespace nuv
