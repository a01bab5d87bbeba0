#pragma once

#include <QString>
#include <QStringList>

namespace nuv
{

struct AppContext;
struct ForumEntry;

// Orders the items of a sorted list as the lists show them: by text without regard to case,
// equal texts in the order given.
void SortListItems(QStringList &items);

// How a forum is patrolled, as frmjunkai lists it after its name: " 巡回せず " for a forum that
// is not patrolled, otherwise "1 Step" or "2 Step" followed by " 毎日巡回 ", " 毎週巡回 " or
// " 毎月巡回 ".
QString ForumModeText(int schedule);
// The row of frmjunkai: "(" + code + ")" + name + the mode text.
QString ForumSettingsItem(const ForumEntry &entry);

// frmjunkai "フォーラムの設定" without its window: the registered forums with their access mode
// and patrol rule, and their deletion. With no forum registered it offers the registration
// dialog forumtoroku.
class ForumSettings
{
public:
    explicit ForumSettings(AppContext &ctx) : m_ctx(ctx) {}

    // Fills the list; with no table, or a table without rows, the message and forumtoroku, then
    // the list as the table stands after it.
    void load();

    QStringList forums; // frmlist, sorted
    int selected = -1;  // the row chosen at load (the first), -1 with none
    // The forum code of each row of `forums`, in the same order.
    QStringList codes;

    // swfrmdelete with the selected row (-1: none): DeleteForum (it asks about the logs) and
    // the row leaves the list. False with no row chosen.
    bool remove(int row);

private:
    void fill();

    AppContext &m_ctx;
};

} // namespace nuv
