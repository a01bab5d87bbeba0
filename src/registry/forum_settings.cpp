/*
 * Builds the rows of the forum settings list from forum.dat and deletes forums from it. fill loads
 * the table, formats each row and sorts the rows together with their codes, so forums and codes
 * stay index-aligned. load calls fill and, when there is no table or no row, opens the
 * registration form and fills again.
 */
#include "registry/forum_settings.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/yield.h"
#include "platform/paths.h"
#include "registry/forum_table.h"
#include "registry/registry_messages.h"

namespace nuv
{

void SortListItems(QStringList &items)
{
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

QString ForumModeText(int schedule)
{
    // The sign picks the step and the magnitude picks the period: -3 gives "2 Step 毎日巡回 ", 4 gives
    // "1 Step 毎週巡回 " and 256 gives "1 Step 毎月巡回 ".
    const int m = schedule < 0 ? -schedule : schedule;
    if (m == 0)
        return QStringLiteral(" 巡回せず ");
    const QString step = schedule < 0 ? QStringLiteral("2 Step") : QStringLiteral("1 Step");
    if (m % 2 == 1)
        return step + QStringLiteral(" 毎日巡回 ");
    if (m >= 256)
        return step + QStringLiteral(" 毎月巡回 ");
    return step + QStringLiteral(" 毎週巡回 ");
}

QString ForumSettingsItem(const ForumEntry &entry)
{
    return QLatin1Char('(') + entry.code + QLatin1Char(')') + entry.name +
           ForumModeText(entry.scheduleValue());
}

void ForumSettings::fill()
{
    forums.clear();
    codes.clear();
    selected = -1;
    ForumTable table;
    // The result is not checked: a missing or unreadable table simply gives an empty list.
    table.load(m_ctx);
    // The rows in the order SortListItems gives their texts, each with its forum's code.
    QList<std::pair<QString, QString>> rows;
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        YieldEvery(i);
        rows.append({ForumSettingsItem(table.rows[i]), table.rows[i].code});
    }
    // Sorting text and code as pairs keeps codes[i] the code of forums[i].
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto &[shown, code] : std::as_const(rows)) {
        forums << shown;
        codes << code;
    }
    if (!forums.isEmpty())
        selected = 0;
}

void ForumSettings::load()
{
    if (!FileExists(ForumTable::path(m_ctx))) {
        Tell(m_ctx, kNoForumTableYet);
    } else {
        fill();
        if (!forums.isEmpty())
            return;
        Tell(m_ctx, kNoForumRowsYet);
    }
    m_ctx.openForm(Form::forumtoroku);
    // What the registration registered is listed at once.
    fill();
}

bool ForumSettings::remove(int row)
{
    if (row < 0 || row >= forums.size()) {
        Tell(m_ctx, kNoForumChosen);
        return false;
    }
    // The row leaves both lists whatever DeleteForum returns.
    DeleteForum(m_ctx, codes[row]);
    forums.removeAt(row);
    codes.removeAt(row);
    return true;
}

} // namespace nuv
