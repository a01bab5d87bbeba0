/*
 * Holds what the user-ID dialogs do, without their windows. UserIdEntry checks and keeps a typed
 * ID and handle. UserIdList holds the rows of userid.dat in the order the list shows them, and
 * maps the selected list indices to those rows. From there it calls the table functions to add,
 * delete, choose, open a profile or compose a mail. Its rows stay sorted by their shown text, so
 * an index in the list box is an index into rows.
 */
#include "registry/user_id_dialogs.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/mail_request.h"
#include "app/unencodable_text.h"
#include "app/user_ref.h"
#include "registry/user_id_table.h"

namespace nuv
{

bool UserIdEntry::accept(const QString &newId, const QString &newHandle)
{
    // The length is checked before the encoding prompt, and the members are set only after both
    // checks pass, so a refused entry changes nothing.
    if (!AcceptNewUserId(m_ctx, newId))
        return false;
    if (!ConfirmEncodable(m_ctx, {{QStringLiteral("ユーザーID"), newId},
                                  {QStringLiteral("ハンドル"), newHandle}}))
        return false;
    id = newId;
    handle = newHandle;
    // entered is what the dialog's formResult() gives.
    entered = UserRef{newId, newHandle};
    return true;
}

// Whether the profile dialog and the mail composer exist is read once, when the list is made.
UserIdList::UserIdList(AppContext &ctx)
    : canShowProfile(ctx.hasForm(Form::profileshow)), canCompose(ctx.hasForm(Form::mailmake)),
      m_ctx(ctx)
{
}

namespace
{

// The list box sorts its rows by their text without regard to case, a new one after the rows
// of equal text.
bool ShownBefore(const UserIdListRow &a, const UserIdListRow &b)
{
    return QString::compare(a.shown(), b.shown(), Qt::CaseInsensitive) < 0;
}

} // namespace

void UserIdList::load()
{
    // Each text is made once: the table can hold tens of thousands of rows.
    const QList<UserIdListRow> read = LoadUserIdList(m_ctx);
    // Each shown text is built once and sorted with its index. stable_sort keeps file order among
    // texts equal without regard to case, such as "ABC12345(x) なし" and "abc12345(x) なし".
    QList<std::pair<QString, qsizetype>> order;
    order.reserve(read.size());
    for (qsizetype i = 0; i < read.size(); ++i)
        order.append({read[i].shown(), i});
    std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    rows.clear();
    rows.reserve(read.size());
    for (const auto &o : std::as_const(order))
        rows.append(read[o.second]);
}

QStringList UserIdList::items() const
{
    QStringList shown;
    shown.reserve(rows.size());
    for (const UserIdListRow &r : rows)
        shown.append(r.shown());
    return shown;
}

QList<UserIdListRow> UserIdList::rowsAt(const QList<int> &selected) const
{
    QList<UserIdListRow> out;
    for (int r : selected) {
        // Indices outside the rows are dropped, so a stale selection yields fewer rows, possibly
        // none.
        if (r >= 0 && r < rows.size())
            out.append(rows.at(r));
    }
    return out;
}

bool UserIdList::anySelected(const QList<UserIdListRow> &selectedRows)
{
    if (!selectedRows.isEmpty())
        return true;
    Tell(m_ctx, kNoUserIdSelected);
    return false;
}

int UserIdList::add()
{
    const auto user = OpenForm<Form::useridinsertfrm>(m_ctx);
    if (!user)
        return -1;
    const auto row = AddUserIdFromDialog(m_ctx, rows, *user);
    if (!row)
        return -1;
    // upper_bound puts the new row after every row of equal text, which is the same order load()
    // gives.
    const qsizetype at =
        std::upper_bound(rows.cbegin(), rows.cend(), *row, ShownBefore) - rows.cbegin();
    rows.insert(at, *row);
    return int(at);
}

int UserIdList::remove(const QList<int> &selected)
{
    const QList<UserIdListRow> chosenRows = rowsAt(selected);
    if (!anySelected(chosenRows))
        return 0;
    const int removed = DeleteUserIdRows(m_ctx, chosenRows);
    // The indices are sorted and removed from the highest down, so each removal shifts only rows
    // already handled: {4,1} becomes {1,4}, and 4 goes before 1.
    QList<int> gone = selected;
    std::sort(gone.begin(), gone.end());
    for (qsizetype i = gone.size() - 1; i >= 0; --i) {
        if (gone[i] >= 0 && gone[i] < rows.size())
            rows.removeAt(gone[i]);
    }
    return removed;
}

void UserIdList::showProfile(const QList<int> &selected)
{
    const QList<UserIdListRow> chosenRows = rowsAt(selected);
    if (!canShowProfile || !anySelected(chosenRows))
        return;
    // Only the first row of the selection is shown.
    OpenForm<Form::profileshow>(m_ctx, chosenRows.first().user);
}

void UserIdList::compose(int row)
{
    if (!canCompose || row < 0 || row >= rows.size())
        return;
    // The mail request's first field is left empty; the ID and handle come from the row.
    OpenForm<Form::mailmake>(m_ctx, {QString(), rows.at(row).user.id, rows.at(row).user.handle});
}

bool UserIdList::choose(const QList<int> &selected)
{
    const QList<UserIdListRow> chosenRows = rowsAt(selected);
    if (!anySelected(chosenRows))
        return false;
    // chosen stays empty when more than 16 rows were selected.
    chosen = ChooseUserIds(m_ctx, chosenRows);
    return chosen.has_value();
}

} // namespace nuv
