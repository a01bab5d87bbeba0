/*
 * Loads the registered forums for the picker, in the order its list shows them, and turns a chosen
 * row into a forum. load fills both the sorted list and the table-order copy that choose searches,
 * so it must run before items or choose. Each call starts over from empty.
 */
#include "registry/forum_choice.h"

#include <algorithm>

#include "app/app_context.h"
#include "platform/paths.h"
#include "registry/forum_table.h"
#include "registry/registry_messages.h"

namespace nuv
{

ForumChoice::ForumChoice(AppContext &ctx) : m_ctx(ctx)
{
}

void ForumChoice::load()
{
    forums.clear();
    m_tableOrder.clear();
    ForumTable table;
    if (!table.load(m_ctx)) {
        // Something is there that cannot be read as the table (not a file, no access).
        const QString path = ForumTable::path(m_ctx);
        if (FileExists(path) || DirExists(path)) {
            Tell(m_ctx, kForumTableBroken);
            m_ctx.endProgram();
        }
        Tell(m_ctx, kNoForumRegistered);
        return;
    }
    if (table.rows.isEmpty()) {
        Tell(m_ctx, kNoForumRegistered);
        return;
    }
    for (const ForumEntry &e : table.rows)
        m_tableOrder.append({e.code, e.name});
    // The list box sorts its rows by their text, without regard to case.
    forums = m_tableOrder;
    // A stable sort keeps forums whose texts differ only in letter case in their table order.
    std::stable_sort(forums.begin(), forums.end(), [](const ForumRef &a, const ForumRef &b) {
        return QString::compare(a.shown(), b.shown(), Qt::CaseInsensitive) < 0;
    });
}

QStringList ForumChoice::items() const
{
    QStringList shown;
    for (const ForumRef &f : forums)
        shown.append(f.shown());
    return shown;
}

void ForumChoice::choose(int row, bool exactCase)
{
    chosen.reset();
    if (row < 0 || row >= forums.size())
        return;
    const QString code = forums.at(row).code;
    const Qt::CaseSensitivity cs = exactCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    ForumRef forum{code, {}};
    // The name comes from the first row in table order whose code matches; with no match the forum
    // keeps an empty name.
    for (const ForumRef &r : std::as_const(m_tableOrder)) {
        if (r.code.compare(code, cs) == 0) {
            forum.name = r.name;
            break;
        }
    }
    chosen = forum;
}

} // namespace nuv
